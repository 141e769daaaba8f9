/*
 * Asks three questions in turn and writes the answers straight into Run. Even steps 2, 4 and 6
 * wait for an answer, which SetupKey changes with the arrows and accepts with Enter by going to an
 * odd step. In the odd steps 3, 5 and 7 Draw sends the captions away, and SetupFrame goes on once
 * the question is gone. Step 0 resets the answers and starts the fade-in, step 8 fades out and
 * hands over to play.
 */
#include "scenes/setup.h"

#include <cstring>

#include "audio/music.h"
#include "audio/sound.h"
#include "base/app.h"
#include "base/random.h"
#include "graphics/catalogue.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "platform/vk.h"
#include "scenes/common.h"
#include "scenes/practice.h"
#include "text/caption.h"
#include "text/captions.h"
#include "text/glyph_draw.h"
#include "text/language.h"
#include "text/texts.h"

SetupRecord Setup;

namespace {

constexpr int32_t kSetupFadeSpeed = 8;
constexpr int32_t kFaceSize = 150;
constexpr int32_t kFaceY = 200;
constexpr int32_t kFaceLeftX = 50, kFaceRightX = 370;
constexpr int32_t kPointerX = 218, kPointerY = 192, kPointerRow = 40;

// Under each face, how far that child sees; the girl, who sees farther, is the harder one.
// Each text is centred under its face (another language's line keeps the centre).
void DrawChildLabels() {
  // Takes two bytes as one character of 19 pixels. The first label has 11 characters, so it is 209
  // wide and starts at 50 + 75 - 104 = 21.
  const auto under = [](int32_t faceX, const char* text, int32_t y) {
    const int32_t width = int32_t(std::strlen(text) / 2) * 19;
    DrawText(text, 0, faceX + kFaceSize / 2 - width / 2, y, TextAlign::Centre);
  };
  under(kFaceLeftX, TX("まえ３マス　よこ１マス"), 362);
  under(kFaceRightX, TX("まえ４マス　よこ２マス"), 362);
  under(kFaceRightX, TX("よく　みえるので　むずかしい！"), 386);
}

void DrawChildQuestion() {
  // The timer runs from 0 to 6 before it is reset, so the highlight changes on every seventh frame
  // and its four pictures take 28.
  if (Setup.animTimer > 5) {
    Setup.animFrame = uint32_t(WrapIndex(int32_t(Setup.animFrame) + 1, 4));
    Setup.animTimer = 0;
  } else {
    ++Setup.animTimer;
  }
  const bool asking = Setup.step == 2;
  if (asking) Appear(CapAskChild, Caption::kScatter, Caption::kFlyIn);
  else VanishIfShown(CapAskChild, Caption::kScatter, Caption::kFlyOut);
  const DDRect face{0, 0, kFaceSize, kFaceSize};
  if (Face0) Face0->DrawPart(kFaceLeftX, kFaceY, face, Canvas->Handle(), false);
  if (Face1) Face1->DrawPart(kFaceRightX, kFaceY, face, Canvas->Handle(), false);
  // The highlight's pictures lie one below the other, 150 pixels each. The 320 must stay the
  // distance between the two faces: child 1 gives 320 + 50 = 370, the right face's x.
  if (Face2)
    Face2->AddPart(0, kFaceSize * int32_t(Setup.animFrame), Canvas->Handle(), 320 * Run.child + kFaceLeftX, kFaceY,
                   kFaceSize, kFaceSize);
  for (Caption* c : {CapChildLeft, CapChildRight}) {
    if (asking) Appear(c, Caption::kFan, Caption::kFlyIn);
    else VanishIfShown(c, Caption::kScatter, Caption::kFlyOut);
  }
  // The labels are plain text with no way of flying out, so they go as soon as the answer is
  // taken.
  if (asking) DrawChildLabels();
}

// A question with its answers and the pointer on the chosen one.
void DrawChoice(bool asking, Caption* question, Caption* const* answers, int32_t answerCount, int32_t chosen) {
  // The odd steps must reach the vanishing call for the question, since SetupFrame waits for that
  // caption to be gone.
  if (asking) Appear(question, Caption::kScatter, Caption::kFlyIn);
  else VanishIfShown(question, Caption::kScatter, Caption::kFlyOut);
  for (int32_t i = 0; i < answerCount; ++i) {
    if (asking) Appear(answers[i], Caption::kFan, Caption::kFlyIn);
    else VanishIfShown(answers[i], Caption::kScatter, Caption::kFlyOut);
  }
  AdvancePointerCursor(Setup.animFrame, Setup.animTimer);
  PointerCursor(kPointerX, kPointerRow * chosen + kPointerY, Setup.animFrame);
}

void Draw() {
  DrawBackground(Wnd5);
  switch (Setup.step) {
    case 2:
    case 3: DrawChildQuestion(); break;
    case 4:
    case 5: {
      // The order is that of Run.level, which serves as the pointer's row: 0 easy, 1 normal, 2
      // hard.
      Caption* const answers[3] = {CapLevelEasy, CapLevelNormal, CapLevelHard};
      DrawChoice(Setup.step == 4, CapAskLevel, answers, 3, Run.level);
      break;
    }
    case 6:
    case 7: {
      Caption* const answers[2] = {CapSpeedNormal, CapSpeedFast};
      DrawChoice(Setup.step == 6, CapAskSpeed, answers, 2, Run.speed);
      break;
    }
    default: break;  // steps 1 and 8: the background only
  }
}

}  // namespace

void SetupFrame() {
  switch (Setup.step) {
    case 0:
      LeavePractice();  // a game begins: nothing of a practice is left to it
      Run.child = 0;
      // Test play is never asked for a level, so this 0 is what the setup leaves it with.
      Run.level = 0;
      Run.speed = 0;
      Setup.animFrame = 0;
      Setup.animTimer = 0;
      SetFadeSpeed(kSetupFadeSpeed);
      BeginFadeIn();
      PlayMusic(kMusicSetup);
      Setup.step = 1;
      break;
    case 1:
      // The step changes before Draw, so the frame that ends the fade already brings in the first
      // question.
      if (FadeInStep()) Setup.step = 2;
      Draw();
      break;
    case 3:
      Draw();
      if (Gone(CapAskChild)) Setup.step = 4;
      break;
    case 5:
      Draw();
      if (Gone(CapAskLevel)) Setup.step = 6;
      break;
    case 7:
      Draw();
      if (Gone(CapAskSpeed)) {
        BeginFadeOut();
        Setup.step = 8;
      }
      break;
    case 8:
      Draw();
      if (FadeOutStep()) {
        Setup.step = 0;
        Run.rankEligible = 1;
        Run.stage = 1;
        App.scene = ScenePlay;
      }
      break;
    default:  // 2, 4, 6: waiting for an answer
      Draw();
      break;
  }
  PresentCanvas();
}

void SetupKey(uint32_t key, const KeyData&) {
  int32_t move = 0;
  switch (key) {
    case vk::Left:
    case vk::Up: move = -1; break;
    case vk::Right:
    case vk::Down: move = 1; break;
    case vk::Return: {
      const int32_t r = Random() % 2;  // drawn on every Enter, whatever the step
      if (Setup.step == 2) {
        if (Run.child == 0) PlaySound(r == 1 ? SndChild1Hai : SndChild1Itteki);
        else PlaySound(r == 1 ? SndChild2Hai : SndChild2Itteki);
        Setup.step = App.testPlay ? 5 : 3;  // test play has no level question
      } else if (Setup.step == 4 || Setup.step == 6) {
        PlaySound(SndDecide);
        // Even to odd: the answer is now fixed, and a second Enter finds no matching step, so it
        // cannot skip the captions' leaving.
        ++Setup.step;
      }
      return;
    }
    default: return;
  }
  PlaySound(SndSelect);  // in every step
  switch (Setup.step) {
    // With two choices both directions do the same; the level wraps too, so moving back from easy
    // gives hard.
    case 2: Run.child = WrapIndex(Run.child + move, 2); break;
    case 4: Run.level = WrapIndex(Run.level + move, 3); break;
    case 6: Run.speed = WrapIndex(Run.speed + move, 2); break;
    default: break;
  }
}
