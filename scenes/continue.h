// The continue offer after a miss with no lives left: "する" restarts the lost stage with
// three lives and a score of 0 (the run can no longer enter the high-score table), "しない"
// ends the run and goes to the name entry with the score as it stands.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct ContinueRecord {
  uint32_t step = 0;
  int32_t questionY = 0;  // y of the question, fixed point (pixels << 8)
  int32_t yesY = 0;       // y of "する", fixed point
  int32_t noY = 0;        // y of "しない", fixed point
  uint32_t cursor = 0;    // 0 "する", 1 "しない"
  uint32_t figureFrame = 0;
  uint32_t figureTimer = 0;
};
extern ContinueRecord ContinueState;

void ContinueFrame();
// Enter in the waiting step decides; Up and Down move the cursor in every step (an answer
// changed during the fade-out still counts: the decision is read at its end).
void ContinueKey(uint32_t key, const KeyData& keyData);
