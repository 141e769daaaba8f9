/*
 * Runs the ranking as a step machine: RankingFrame acts on the step once a call, while RankingKey
 * moves the chosen level and raises the step on Enter. Step 0 sets the starting places, 1 fades
 * in, 2 and 3 show the names and then the table, 4 and 5 fade out to the title. Each draw function
 * also slides its items by one frame's distance, so the positions in RankingState advance only
 * when drawn. Leaving puts the step back to 0, without which the next visit would get no fresh
 * layout.
 */
#include "scenes/ranking.h"

#include "audio/sound.h"
#include "base/app.h"
#include "graphics/catalogue.h"
#include "graphics/palette.h"
#include "platform/vk.h"
#include "scenes/common.h"
#include "scenes/highscores.h"
#include "text/glyph_draw.h"
#include "text/language.h"
#include "text/texts.h"

RankingRecord RankingState;

const char* const kRankingLevelNames[kRankingLevels] = {TX("やさしい"), TX("ふつう"), TX("むずい")};
const char* const kRankingPlaceSuffix[kRankingRows] = {TX("ＳＴ"), TX("ＮＤ"), TX("ＲＤ"),
                                                       TX("ＴＨ"), TX("ＴＨ"), TX("ＴＨ")};

namespace {

constexpr int32_t kRankingFadeSpeed = 7;
constexpr int32_t kDigitFont = 1;
const char* const kHighScoreTitle = TX("ハイスコア");

// Level choice: the names come to rest at x 300, y 150 / 190 / 230, 30 pixels a frame.
constexpr int32_t kLevelRestX = 300, kLevelRestY0 = 150, kLevelSpeed = 30;
// The row step equals the spacing of the names, so the pointer stays 10 pixels above each resting
// one: level 2 gives 40 * 2 + 140 = 220 for the name at 230.
constexpr int32_t kPointerX = 245, kPointerY = 140, kPointerRow = 40;
// Table: the title drops to y 100, 50 pixels a frame; the rows meet at x 150, 25 a frame.
constexpr int32_t kTitleX = 272, kTitleRest = 100, kTitleSpeed = 50;
constexpr int32_t kRowRestX = 150, kRowSpeed = 25, kRowTop = 150, kRowPitch = 45;
// Columns of a row, relative to its x: place digit, suffix, name, score.
constexpr int32_t kSuffixDX = 19, kNameDX = 76, kScoreDX = 209;
// In the Latin face the suffix follows its digit (11 pixels wide) closely: "1st".
constexpr int32_t kLatinSuffixDX = 12;

void DrawLevelChoice() {
  RankingRecord& r = RankingState;
  DrawBackground(Wnd8);
  // Each distance from step 0 is a multiple of the speed, so the names stop exactly at rest: 300 /
  // 30 = 10 frames, 450 / 30 = 15 and 420 / 30 = 14.
  if (r.levelY[0] < kLevelRestY0) r.levelY[0] += kLevelSpeed;
  if (r.levelX[1] < kLevelRestX) r.levelX[1] += kLevelSpeed;
  if (r.levelX[2] > kLevelRestX) r.levelX[2] -= kLevelSpeed;
  for (int32_t i = 0; i < kRankingLevels; ++i)
    DrawText(kRankingLevelNames[i], 0, r.levelX[i], r.levelY[i], TextAlign::Left);
  AdvancePointerCursor(r.pointerFrame, r.pointerTimer);
  PointerCursor(kPointerX, kPointerRow * int32_t(r.chosenLevel) + kPointerY, r.pointerFrame);
}

void DrawTable() {
  RankingRecord& r = RankingState;
  DrawBackground(Wnd8);
  if (r.titleY < kTitleRest) r.titleY += kTitleSpeed;
  DrawText(kHighScoreTitle, 0, kTitleX, r.titleY, TextAlign::Centre);
  // A level outside the score table falls back to 0 before it is used as an index.
  const uint32_t level = r.shownLevel < uint32_t(kHighScoreLevels) ? r.shownLevel : 0;
  for (int32_t i = 0; i < kRankingRows; ++i) {
    // The parity must match the starting sides in step 0: an even row started on the left would
    // fail its test and stay off screen.
    if (i % 2 == 1) {
      if (r.rowX[i] < kRowRestX) r.rowX[i] += kRowSpeed;
    } else {
      if (r.rowX[i] > kRowRestX) r.rowX[i] -= kRowSpeed;
    }
    const int32_t x = r.rowX[i], y = r.rowY[i];
    const HighScoreEntry& entry = HighScores[level][i];
    DrawNumber(i + 1, kDigitFont, x, y, 1);
    DrawText(kRankingPlaceSuffix[i], 0, x + (LanguageAt(CurrentLanguage()).latin ? kLatinSuffixDX : kSuffixDX), y);
    DrawNameGlyphs(entry.name, x + kNameDX, y);
    DrawNumber(entry.score, kDigitFont, x + kScoreDX, y, 6);
  }
}

}  // namespace

void RankingFrame() {
  RankingRecord& r = RankingState;
  switch (r.step) {
    case 0:
      r.titleY = -100;
      r.chosenLevel = 0;
      for (int32_t i = 0; i < kRankingRows; ++i) {
        r.rowX[i] = i % 2 == 1 ? -450 : 750;
        r.rowY[i] = kRowTop + kRowPitch * i;
      }
      r.levelX[0] = 300, r.levelX[1] = -150, r.levelX[2] = 720;
      r.levelY[0] = -150, r.levelY[1] = 190, r.levelY[2] = 230;
      SetFadeSpeed(kRankingFadeSpeed);
      BeginFadeIn();
      r.step = 1;
      break;
    case 1:
      if (FadeInStep()) r.step = 2;
      DrawBackground(Wnd8);
      break;
    case 2: DrawLevelChoice(); break;
    case 3: DrawTable(); break;
    case 4:
      BeginFadeOut();
      r.step = 5;
      break;
    case 5:
    default:
      if (FadeOutStep()) {
        App.scene = SceneTitle;
        r.step = 0;
      }
      DrawTable();
      break;
  }
  PresentCanvas();
}

void RankingKey(uint32_t key, const KeyData&) {
  RankingRecord& r = RankingState;
  if (r.step == 2) {
    // The level is unsigned, so it is made signed first: Up on 0 passes -1, which wraps to 2.
    if (key == uint32_t(vk::Up)) r.chosenLevel = uint32_t(WrapIndex(int32_t(r.chosenLevel) - 1, kRankingLevels));
    if (key == uint32_t(vk::Down)) r.chosenLevel = uint32_t(WrapIndex(int32_t(r.chosenLevel) + 1, kRankingLevels));
  }
  r.shownLevel = r.chosenLevel;
  // Enter does nothing in the fading steps, so it cannot push the step past a fade.
  if (key == uint32_t(vk::Return) && (r.step == 2 || r.step == 3)) {
    PlaySound(SndDecide);
    ++r.step;
  }
}
