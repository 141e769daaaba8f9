// How far the game's millisecond clock runs ahead of the platform's. Fast-forward runs
// several frames of play in one wait of the frame loop; each frame it runs early moves this
// on by one frame interval, so that everything timed in milliseconds (the potion and the
// winged shoe, the captions' seeding of the random numbers, the ending's pages) sees the
// same clock at each frame as at normal speed. Read the game's clock as
// PlatformTicks() + ClockLead.
#pragma once

#include <cstdint>

extern uint32_t ClockLead;
