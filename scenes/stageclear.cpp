/*
 * Plays the tally through eight steps, with StageClearFrame doing one step's work a frame. Step 0
 * copies the time and lives left, 1 wipes the picture in, 2 and 3 turn time and lives into
 * bonuses, 4 counts the total up, 5 waits for Enter, 6 fades out and 7 picks the next scene. The
 * order matters: the bonuses enter Run.score once, at the end of step 3, and step 4 needs that
 * final score as its target.
 */
#include "scenes/stageclear.h"

#include <algorithm>
#include <cstring>

#include "audio/sound.h"
#include "base/app.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "scenes/common.h"
#include "text/captions.h"
#include "text/glyph_draw.h"

StageClearRecord StageClearState;
StageClearWipeRecord StageClearWipe;

namespace {

constexpr int32_t kStageClearFadeSpeed = 5;
constexpr int32_t kDigitFont = 1;
constexpr int32_t kWipeSpeed = 20;   // pixels a line advances per frame
constexpr int32_t kWipeTooth = 7;    // pixels between two lines of one tooth
constexpr int32_t kWipePeriod = 64;  // lines per tooth
constexpr int32_t kWipeWidth = 640;

void DrawTally() {
  StageClearRecord& s = StageClearState;
  DrawBackground(Wnd0);
  CapTallyTime->Appear(Caption::kScatter, Caption::kFlyIn);
  DrawNumber(s.timeLeft, kDigitFont, 417, 90, 3);
  DrawNumber(s.timeBonus, kDigitFont, 340, 130, 10);
  CapTallyCredit->Appear(Caption::kScatter, Caption::kFlyIn);
  DrawNumber(s.livesLeft, kDigitFont, 428, 180, 2);
  DrawNumber(s.livesBonus, kDigitFont, 340, 220, 10);
  CapTallyTotal->Appear(Caption::kScatter, Caption::kFlyIn);
  DrawNumber(s.shownTotal, kDigitFont, 340, 270, 10);
}

}  // namespace

int StageClearWipeStep() {
  StageClearWipeRecord& w = StageClearWipe;
  if (w.needsInit != 0) {
    for (int32_t y = 0; y < kWipeLines; ++y) w.lineOffset[y] = int16_t(-kWipeTooth * (y % kWipePeriod));
    w.needsInit = 0;
    FlipDisplay();
  }
  uint8_t* src = nullptr;
  uint8_t* dst = nullptr;
  int32_t srcPitch = 0, dstPitch = 0;
  DDSurface* canvas = Canvas ? Canvas->Handle() : nullptr;
  DDSurface* back = Display.backBuffer;
  const bool srcLocked = canvas && VidLock(canvas, &src, &srcPitch) == VidResult::Ok;
  const bool dstLocked = back && VidLock(back, &dst, &dstPitch) == VidResult::Ok;
  // A surface that cannot be locked (held locked elsewhere) only misses this frame's copy;
  // the lines go on moving, so the wipe still ends.
  const bool copy = srcLocked && dstLocked;
  // Without both locks these are 0, so the loop below only moves the offsets and never touches the
  // null pointers.
  const int32_t lines = copy ? std::min(std::min(canvas->height, back->height), kWipeLines) : 0;
  const int32_t width = copy ? std::min(std::min(canvas->width, back->width), kWipeWidth) : 0;
  int32_t complete = 0;
  for (int32_t y = 0; y < kWipeLines; ++y) {
    int16_t& offset = w.lineOffset[y];
    if (offset < kWipeWidth) offset = int16_t(offset + kWipeSpeed);
    // Held at 640, a finished line is counted again in every later frame, as the count starts from
    // 0 each time.
    if (offset >= kWipeWidth) {
      offset = int16_t(kWipeWidth);
      ++complete;
    }
    if (offset > 0 && y < lines) {
      const int32_t n = std::min<int32_t>(offset, width);
      std::memcpy(dst + size_t(y) * size_t(dstPitch), src + size_t(y) * size_t(srcPitch), size_t(n));
    }
  }
  // Each surface is unlocked by its own flag, so one that was locked is released even when the
  // other failed.
  if (dstLocked) VidUnlock(back);
  if (srcLocked) VidUnlock(canvas);
  // The slowest lines start at -441 and need 55 frames; all seven finish together, so the count
  // jumps from 473 to 480.
  if (complete >= kWipeLines - 1) {
    w.needsInit = 2;
    return 1;
  }
  return 0;
}

int32_t TallyCountStep(int32_t shown, int32_t target) {
  // Expects a target not below the shown value. From 0 to 1234 the steps are 1000, twice 100,
  // three times 10 and four times 1, ten frames in all, and the total never overshoots.
  const int32_t d = target - shown;
  for (int32_t p = 1000000000; p >= 10; p /= 10)
    if (d / p != 0) return p;
  return 1;
}

void StageClearFrame() {
  StageClearRecord& s = StageClearState;
  switch (s.step) {
    case 0:
      s.timeLeft = Stage.timeLimit - Stage.elapsed;
      s.timeBonus = 0;
      // A copy is counted down, so the tally costs the player no lives.
      s.livesLeft = Run.lives;
      s.livesBonus = 0;
      s.shownTotal = 0;
      SetFadeSpeed(kStageClearFadeSpeed);
      BeginFadeOut();  // only prepares the fade-out: the palette stays as play left it
      s.step = 1;
      break;
    case 1:
      DrawTally();
      if (StageClearWipeStep()) s.step = 2;
      return;  // the wipe has put the picture on the back buffer itself
    case 2:
      DrawTally();
      // One unit a frame; the frame that finds none left adds nothing and only moves on.
      if (s.timeLeft > 0) {
        --s.timeLeft;
        s.timeBonus += kTimeUnitBonus;
        PlaySound(SndScore);
      } else {
        s.step = 3;
      }
      break;
    case 3:
      DrawTally();
      if (s.livesLeft > 0) {
        --s.livesLeft;
        s.livesBonus += kLifeBonus;
        PlaySound(SndScore);
      } else {
        // Time 50 and 2 lives give 1000 + 600 = 1600 points here.
        Run.score += s.timeBonus + s.livesBonus;
        s.step = 4;
      }
      break;
    case 4:
      DrawTally();
      if (Run.score == s.shownTotal) {
        s.step = 5;
      } else {
        s.shownTotal += TallyCountStep(s.shownTotal, Run.score);
        PlaySound(SndScore);
      }
      break;
    case 5:
      DrawTally();
      CapTallyPrompt->Appear(Caption::kFan, Caption::kFlyIn);
      // The key's state is read, not a key press, so an Enter already held down is accepted at
      // once.
      if (PlatformKeyHeld(vk::Return)) {
        s.step = 6;
        PlaySound(SndDecide);
      }
      break;
    case 6:
      DrawTally();
      CapTallyPrompt->Vanish(Caption::kFan, Caption::kFlyOut);
      if (FadeOutStep()) s.step = 7;
      break;
    case 7:
    default:
      // Later tests override earlier ones: play is the default, the editor replaces it, and the
      // name entry wins once stage 15 has become 16.
      App.scene = ScenePlay;
      if (!App.testPlay) ++Run.stage;
      if (App.testPlay == 2) App.scene = SceneEditor;  // back to the editor after the tally
      if (Run.stage >= kLastStageDone) {
        Run.lives = 3;
        App.scene = SceneNameEntry;
      }
      // Into their vanishing phase, so that the next tally brings them in anew.
      CapTallyTime->Vanish(Caption::kScatter, Caption::kFlyOut);
      CapTallyCredit->Vanish(Caption::kScatter, Caption::kFlyOut);
      CapTallyTotal->Vanish(Caption::kScatter, Caption::kFlyOut);
      s.step = 0;
      break;
  }
  PresentCanvas();
}
