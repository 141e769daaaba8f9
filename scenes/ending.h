// The ending after a completed run (and after the ending cheat word): a short scene in the
// ending town, in which the father walks on by himself, with the ending tune; at its goal
// "おめでとう！" comes up and the picture fades out. Then the staff roll: ten pages of a role
// heading with up to five names, each standing for 7 seconds on the millisecond clock, and
// the maker's name for 9 seconds, before the title returns with the opening music.
#pragma once

#include <cstdint>

struct EndingRecord {
  uint32_t step = 0;
  uint32_t page = 0;       // staff-roll page 0..9
  uint32_t pageStart = 0;  // millisecond clock when the page (or the maker's name) was put up
};
// The ending town plays under autopilot (PlayMode, game/play.h), set at step 0 and cleared
// when the scene hands over to the title; its goal and miss reports raise EndingState.step by
// one (from step 2 to 3) through the StageOutcomeHook the scene installs for that time.
extern EndingRecord EndingState;

constexpr int32_t kStaffPages = 10;
constexpr int32_t kStaffSlots = 5;
// Name numbers (1..11, 0 an empty slot) of each page's slots, top to bottom.
extern const uint8_t kStaffPageNames[kStaffPages][kStaffSlots];
// The slots' y positions: 240 + 35 * slot.
constexpr int32_t kStaffSlotTop = 240, kStaffSlotPitch = 35;
constexpr uint32_t kStaffPageMs = 7000;  // a page stands this long before it vanishes
constexpr uint32_t kMakerNameMs = 9000;  // the maker's name stands this long

extern const char* const kEndingTownPath;  // "Dat\Ending.dat"

void EndingFrame();
