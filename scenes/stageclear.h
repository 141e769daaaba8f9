// The stage-clear tally after a won stage: wipes the tally picture in over the last play
// picture, counts the remaining time and the lives into bonus points, adds them to the score,
// counts the shown total up to it, waits for Enter and starts the next stage (the same stage
// in test play), or the name entry after the last stage.
#pragma once

#include <cstdint>

struct StageClearRecord {
  uint32_t step = 0;
  int32_t timeLeft = 0;    // remaining time units, counted down to 0
  int32_t livesLeft = 0;   // copy of Run.lives, counted down to 0
  int32_t timeBonus = 0;   // 20 points per counted time unit
  int32_t livesBonus = 0;  // 300 points per counted life
  int32_t shownTotal = 0;  // the total on screen, counted up to Run.score
};
extern StageClearRecord StageClearState;

constexpr int32_t kTimeUnitBonus = 20;
constexpr int32_t kLifeBonus = 300;
// A run has played its last stage when the stage number reaches this.
constexpr int32_t kLastStageDone = 16;

// The wipe: every screen line is copied from Canvas onto the back buffer up to its own
// offset, which grows by 20 pixels a frame; the offsets start as a sawtooth of period 64
// lines (0, -7, -14, ... -441), so the picture comes in from the left with a ragged edge.
constexpr int32_t kWipeLines = 480;
struct StageClearWipeRecord {
  int16_t lineOffset[kWipeLines] = {};
  uint32_t needsInit = 2;  // nonzero: the next step starts a fresh wipe
};
extern StageClearWipeRecord StageClearWipe;

// One frame of the wipe; 1 on the frame on which every line is complete (the wipe then
// re-arms itself for the next stage clear).
int StageClearWipeStep();

// The step by which the shown total rises towards `target`: the leading decimal place of
// the remaining difference (10^9 .. 10^1), or 1 below 10.
int32_t TallyCountStep(int32_t shown, int32_t target);

void StageClearFrame();
