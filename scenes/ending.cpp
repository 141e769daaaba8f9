#include "scenes/ending.h"

#include "audio/music.h"
#include "base/app.h"
#include "base/clock_lead.h"
#include "game/field.h"
#include "game/play.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "platform/platform.h"
#include "scenes/common.h"
#include "text/captions.h"
#include "text/glyphs.h"

EndingRecord EndingState;

const uint8_t kStaffPageNames[kStaffPages][kStaffSlots] = {
    {3, 2, 0, 0, 0},   // ＧＡＭＥ　ＤＥＳＩＧＮ
    {1, 0, 0, 0, 0},   // ＭＡＩＮ　ＰＲＯＧＲＡＭ
    {1, 0, 0, 0, 0},   // ＭＡＰ　ＥＤＩＴＯＲ　ＰＲＯＧＲＡＭ
    {3, 0, 0, 0, 0},   // ＣＨＡＲＡＣＴＥＲ　ＤＥＳＩＧＮ
    {3, 0, 0, 0, 0},   // ＭＡＰ　ＣＨＩＰ　ＤＥＳＩＧＮ
    {5, 2, 0, 0, 0},   // ＳＯＵＮＤ　ＥＦＦＥＣＴ
    {2, 0, 0, 0, 0},   // ＭＵＳＩＣ　ＣＯＭＰＯＳＥ
    {4, 6, 8, 9, 10},  // ＶＯＩＣＥ　ＡＣＴＯＲ　＆　ＡＣＴＲＥＳＳ
    {2, 3, 6, 7, 1},   // ＭＡＰ　ＤＥＳＩＧＮ
    {11, 0, 0, 0, 0},  // ＳＰＥＣＩＡＬ　ＴＨＡＮＫＳ　ＴＯ．．．
};

const char* const kEndingTownPath = "Dat\\Ending.dat";

namespace {

constexpr const char* kPalettes = "Bmp\\Pal.rzp";
constexpr int32_t kGamePalette = 0, kEveningPalette = 1;
constexpr int32_t kChildSheet = 256;  // the child's part of the person sheet

// The ending town: the field, played one frame or only drawn, over the whole screen.
void DrawTown(bool update) {
  DrawField(update);
  if (update) CenterViewOnPlayer();
  PresentField();
}

Caption* StaffName(uint8_t number) { return number >= 1 && number <= kStaffNames ? CapStaffName[number - 1] : nullptr; }

// The page now shown (the step machine keeps it in 0..9 while it uses it).
uint32_t Page() { return EndingState.page < uint32_t(kStaffPages) ? EndingState.page : 0; }

void PutUpPage() {
  const uint8_t* names = kStaffPageNames[Page()];
  for (int32_t slot = 0; slot < kStaffSlots; ++slot)
    if (Caption* name = StaffName(names[slot])) name->MoveTo(kCentred, kStaffSlotTop + kStaffSlotPitch * slot);
  EndingState.pageStart = PlatformTicks() + ClockLead;
}

// Elapsed time on the wrapping millisecond clock since the page was put up.
uint32_t SincePageStart() { return PlatformTicks() + ClockLead - EndingState.pageStart; }

void ShowPage() {
  DrawBackground(Wnd9);
  Caption* heading = CapStaffHeading[Page()];
  const uint8_t* names = kStaffPageNames[Page()];
  if (SincePageStart() <= kStaffPageMs) {
    heading->Appear(Caption::kStagger | Caption::kFan, Caption::kFlyIn);
    for (int32_t slot = 0; slot < kStaffSlots; ++slot)
      if (Caption* name = StaffName(names[slot])) name->Appear(Caption::kFan, Caption::kFlyIn);
  } else {
    heading->Vanish(Caption::kStagger | Caption::kFan, Caption::kFlyOut);
    for (int32_t slot = 0; slot < kStaffSlots; ++slot)
      if (Caption* name = StaffName(names[slot])) name->Vanish(Caption::kFan, Caption::kFlyOut);
    if (heading->Phase() == Caption::kGone) EndingState.step = 10;
  }
}

// The screen palette has just been switched at full brightness while the fade starts from
// black: the frame shows black rather than the old picture lit in the new palette.
void PresentBlack() {
  if (Display.backBuffer) ClearSurface(Display.backBuffer, 0);
}

}  // namespace

void EndingFrame() {
  EndingRecord& e = EndingState;
  switch (e.step) {
    case 0:
      PlayMode.autopilot = true;
      StageOutcomeHook = [] { EndingState.step += 1; };
      LoadStage(kEndingTownPath);
      ReloadPalette(kPalettes, kEveningPalette);
      SetFadeSpeed(4);
      BeginFadeIn();
      PlayMusic(kMusicEnding);
      if (Tiles1) {
        Surface* sheet = Run.child == 1 ? Tiles3 : Tiles2;
        if (sheet) sheet->DrawPart(0, 0, DDRect{0, 0, kChildSheet, kChildSheet}, Tiles1->Handle(), false);
      }
      for (uint16_t& slot : PlayState.slots) slot = kSlotEmpty;
      CenterViewOnPlayer();
      e.step = 1;
      PresentBlack();
      return;
    case 1:
      if (FadeInStep()) ++e.step;
      DrawTown(true);
      break;
    case 2:
      DrawTown(true);  // its goal (or a miss) raises the step to 3
      break;
    case 3:
      DrawTown(false);
      CapCongratulations->Appear(Caption::kStagger | Caption::kScatter, Caption::kFlyIn);
      if (CapCongratulations->Phase() == Caption::kShown) e.step = 4;
      break;
    case 4:
      SetFadeSpeed(2);
      BeginFadeOut();
      CapCongratulations->Appear(Caption::kStagger | Caption::kScatter, Caption::kFlyIn);  // over the previous picture
      e.step = 5;
      break;
    case 5:
      if (FadeOutStep()) e.step = 6;
      DrawTown(false);
      CapCongratulations->Appear(Caption::kStagger | Caption::kScatter, Caption::kFlyIn);
      break;
    case 6:
      DrawBackground(Wnd9);
      ReloadPalette(kPalettes, kGamePalette);
      SetFadeSpeed(5);
      BeginFadeIn();
      PlayMusic(kMusicStaff);
      e.page = 0;
      e.step = 7;
      PresentBlack();
      return;
    case 7:
      DrawBackground(Wnd9);
      if (FadeInStep()) e.step = 8;
      break;
    case 8:
      DrawBackground(Wnd9);
      PutUpPage();
      e.step = 9;
      break;
    case 9: ShowPage(); break;
    case 10:
      ++e.page;
      e.step = e.page < uint32_t(kStaffPages) ? 8 : 11;
      break;
    case 11:
      DrawBackground(Wnd9);
      CapMakerName->Appear(Caption::kStagger, Caption::kFlyIn);
      e.pageStart = PlatformTicks() + ClockLead;
      e.step = 12;
      break;
    case 12:
      DrawBackground(Wnd9);
      CapMakerName->Appear(Caption::kStagger, Caption::kFlyIn);
      if (SincePageStart() > kMakerNameMs) e.step = 13;
      break;
    case 13:
      DrawBackground(Wnd9);
      CapMakerName->Appear(Caption::kStagger, Caption::kFlyIn);
      SetFadeSpeed(3);
      BeginFadeOut();
      e.step = 14;
      break;
    case 14:
    default:
      DrawBackground(Wnd9);
      CapMakerName->Appear(Caption::kStagger, Caption::kFlyIn);
      if (FadeOutStep()) {
        PlayMode.autopilot = false;
        StageOutcomeHook = nullptr;
        App.scene = SceneTitle;
        PlayMusic(kMusicOpening);
        e.step = 0;
      }
      break;
  }
  PresentCanvas();
}
