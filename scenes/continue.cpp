/*
 * Runs the continue question as a step machine over ContinueState: set up, fade in, slide the
 * texts in and wait, fade out while they slide away, then act on the cursor. ContinueFrame makes
 * every step change but one: ContinueKey moves step 2 to 3 when the player decides. The last step
 * puts the step back to 0, so the next offer is set up afresh.
 */
#include "scenes/continue.h"

#include "audio/music.h"
#include "audio/sound.h"
#include "base/app.h"
#include "graphics/catalogue.h"
#include "graphics/palette.h"
#include "platform/vk.h"
#include "scenes/common.h"
#include "text/glyph_draw.h"
#include "text/language.h"
#include "text/texts.h"

ContinueRecord ContinueState;

namespace {

constexpr int32_t kContinueFadeSpeed = 5;
constexpr int32_t kAnswers = 2;
constexpr int32_t kFix = 256;  // one pixel in fixed point

// Resting and outside places of the sliding texts, in pixels.
constexpr int32_t kQuestionX = 206, kQuestionRest = 100, kQuestionAway = -100, kQuestionSpeed = 25;
constexpr int32_t kYesX = 301, kYesRest = 260;
constexpr int32_t kNoX = 291, kNoRest = 300;
constexpr int32_t kAnswerAway = 500;
// The figure stands at y 254 or 294, 6 pixels above the resting place of its answer.
constexpr int32_t kCursorX = 231, kCursorY = 254, kCursorRow = 40;

const char* const kQuestion = TX("コンティニュ－しますか？");
const char* const kYes = TX("する");
const char* const kNo = TX("しない");
const char* const kScoreLabel = TX("スコア");

int32_t Pixels(int32_t fixed) { return fixed >> 8; }

void DrawScore() {
  DrawText(kScoreLabel, 0, 291, 160, TextAlign::Centre);
  DrawNumber(Run.score, 1, 265, 180, 10);
}

void DrawSlideIn() {
  ContinueRecord& c = ContinueState;
  // Eight calls of 25 pixels lead from -100 to exactly 100; a speed that does not divide the 200
  // pixels would overshoot.
  if (c.questionY < kQuestionRest * kFix) c.questionY += kQuestionSpeed * kFix;
  DrawText(kQuestion, 0, kQuestionX, Pixels(c.questionY));
  // Each call covers a third of the way left: 500, 420, about 366.7. The division truncates, so
  // movement ends up to 2/256 pixel short, which Pixels still shows as 260.
  if (c.yesY > kYesRest * kFix) c.yesY += (kYesRest * kFix - c.yesY) / 3;
  DrawText(kYes, 0, kYesX, Pixels(c.yesY));
  if (c.noY > kNoRest * kFix) c.noY += (kNoRest * kFix - c.noY) / 3;
  DrawText(kNo, 0, kNoX, Pixels(c.noY));
  DrawScore();
  FigureCursor(kCursorX, kCursorRow * int32_t(c.cursor) + kCursorY, c.figureFrame, c.figureTimer);
}

// Starts from wherever the slide-in had brought the texts, and leaves out the figure cursor.
void DrawSlideOut() {
  ContinueRecord& c = ContinueState;
  if (c.questionY > kQuestionAway * kFix) c.questionY -= kQuestionSpeed * kFix;
  DrawText(kQuestion, 0, kQuestionX, Pixels(c.questionY));
  if (c.yesY < kAnswerAway * kFix) c.yesY += (kAnswerAway * kFix - c.yesY) / 3;
  DrawText(kYes, 0, kYesX, Pixels(c.yesY));
  if (c.noY < kAnswerAway * kFix) c.noY += (kAnswerAway * kFix - c.noY) / 3;
  DrawText(kNo, 0, kNoX, Pixels(c.noY));
  DrawScore();
}

}  // namespace

void ContinueFrame() {
  ContinueRecord& c = ContinueState;
  switch (c.step) {
    case 0:
      c.questionY = kQuestionAway * kFix;
      c.yesY = c.noY = kAnswerAway * kFix;
      c.cursor = 0;
      c.figureFrame = 0;
      c.figureTimer = 0;
      SetFadeSpeed(kContinueFadeSpeed);
      BeginFadeIn();
      PlayMusic(kMusicContinue);
      PlaySound(Run.child == 1 ? SndChild2Tada : SndChild1Tada);
      c.step = 1;
      break;
    case 1:
      if (FadeInStep()) c.step = 2;
      DrawBackground(Wnd7);
      break;
    case 2:
      DrawBackground(Wnd7);
      DrawSlideIn();
      break;
    case 3:
      BeginFadeOut();
      c.step = 4;
      break;
    case 4:
      DrawBackground(Wnd7);
      DrawSlideOut();
      // The fade alone ends this step, whether or not the texts have reached their outside places.
      if (FadeOutStep()) c.step = 5;
      break;
    case 5:
    default:
      if (c.cursor == 0) {  // "する": the same stage again, a fresh start without ranking
        Run.lives = 3;
        Run.rankEligible = 0;
        Run.score = 0;
        App.scene = ScenePlay;
      } else {  // "しない": the run ends with its score
        Run.stage = 1;
        Run.lives = 3;
        App.scene = SceneNameEntry;
      }
      c.step = 0;
      break;
  }
  PresentCanvas();
}

void ContinueKey(uint32_t key, const KeyData&) {
  ContinueRecord& c = ContinueState;
  switch (key) {
    case vk::Return:
      // Step 2 includes the slide-in, so Return is taken before the texts rest; a second press
      // during the fade-out is ignored and cannot start it again.
      if (c.step == 2) {
        PlaySound(SndDecide);
        c.step = 3;
      }
      break;
    case vk::Up:
      // The cursor is unsigned, so it is made signed first: 0 becomes -1, which wraps to 1.
      c.cursor = uint32_t(WrapIndex(int32_t(c.cursor) - 1, kAnswers));
      PlaySound(SndSelect);
      break;
    case vk::Down:
      c.cursor = uint32_t(WrapIndex(int32_t(c.cursor) + 1, kAnswers));
      PlaySound(SndSelect);
      break;
    default: break;
  }
}
