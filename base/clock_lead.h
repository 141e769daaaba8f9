// How far the game's millisecond clock runs ahead of the platform's. Fast-forward runs
// several frames of play in one wait of the frame loop; each frame it runs early moves this
// on by one frame interval, so that everything timed in milliseconds (the potion and the
// winged shoe, the captions' seeding of the random numbers, the ending's pages) sees the
// same clock at each frame as at normal speed. Read the game's clock as
// PlatformTicks() + ClockLead, or as GameClock(PlatformTicks()) where it may be held.
#pragma once

#include <cstdint>

extern uint32_t ClockLead;

// The game's clock held to a count of frames: while `on`, the rules of the town (the potion,
// the winged shoe, the purge) and the captions' reseeding read `ms` in place of the platform's
// clock. Test play's town holds it at its start plus one frame interval a frame, and so does a
// replay measured in process, so that what a recorded solution does depends on its frames
// alone and never on how fast a real window ran them.
struct HeldClockRecord {
  bool on = false;
  uint32_t ms = 0;
};
extern HeldClockRecord HeldClock;

// The game's clock, given the platform's reading (which is taken in any case, so that a
// recording logs the same readings whether the clock is held or not).
inline uint32_t GameClock(uint32_t platformTicks) { return HeldClock.on ? HeldClock.ms : platformTicks + ClockLead; }
