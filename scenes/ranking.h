// The ranking display: the player picks a level from three sliding level names with the
// pointer, then sees "ハイスコア" and that level's six high-score rows sliding in from both
// sides, and leaves with Enter for the title.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int32_t kRankingLevels = 3;
constexpr int32_t kRankingRows = 6;

struct RankingRecord {
  uint32_t step = 0;
  uint32_t chosenLevel = 0;  // level under the pointer, 0..2
  uint32_t shownLevel = 0;   // level whose table is drawn; copied from chosenLevel on every key
  int32_t titleY = 0;        // y of "ハイスコア"
  int32_t rowX[kRankingRows] = {};
  int32_t rowY[kRankingRows] = {};
  int32_t levelX[kRankingLevels] = {};
  int32_t levelY[kRankingLevels] = {};
  uint32_t pointerFrame = 0;  // pointer animation; kept from visit to visit
  uint32_t pointerTimer = 0;
};
extern RankingRecord RankingState;

// The level names "やさしい", "ふつう", "むずい" and the place suffixes of places 1 to 6.
extern const char* const kRankingLevelNames[kRankingLevels];
extern const char* const kRankingPlaceSuffix[kRankingRows];

void RankingFrame();
// Up and Down choose the level while the names are shown (no sound); Enter takes the level
// (on to the table) and then leaves the table (on to the fade-out). Every key copies the
// chosen level into the shown one.
void RankingKey(uint32_t key, const KeyData& keyData);
