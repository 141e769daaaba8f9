#include "scenes/title.h"

#include "audio/music.h"
#include "audio/sound.h"
#include "base/app.h"
#include "game/play_notes.h"
#include "graphics/catalogue.h"
#include "graphics/palette.h"
#include "platform/vk.h"
#include "scenes/common.h"
#include "scenes/editor_texts.h"
#include "scenes/practice_menu.h"
#include "text/glyph_draw.h"
#include "text/language.h"
#include "text/texts.h"

TitleRecord Title;

// The order is tied to the cursor values in the last step of TitleFrame, so a new or moved entry
// needs the same change there.
const MenuLine kTitleMenu[kTitleEntries] = {
    {TX("ゲ－ムをはじめる"), 244, 320},
    {TX("オプション"), 272, 345},
    {TX("ランキング"), 272, 370},
    {TX("ゲ－ムをやめる"), 253, 395},
};

namespace {

constexpr int32_t kTitleFadeSpeed = 8;
constexpr int32_t kCursorX = 202, kCursorY = 314, kCursorRow = 25;

void DrawMenu() {
  DrawBackground(Wnd4);
  for (const MenuLine& line : kTitleMenu) DrawText(line.text, 0, line.x, line.y);
  // Where the controls are explained, and the practice, in the corners.
  DrawText(TX("Ｆ１：そうさせつめい"), 0, 640 - 10 * 19 - 8, 480 - 19 - 6);
  DrawText(TX("Ｒ：れんしゅう"), 0, 8, 480 - 19 - 6);
  // The stage editor, above it; a refused paste's message for a while in its place (the only
  // line free of the menu's panel that holds it).
  const bool message = Title.message >= 0 && Title.messageFrames > 0;
  DrawText(EdText(message ? Ed(Title.message) : Ed::TitleHint), 0, 8, 480 - 2 * 19 - 10);
  if (PracticeMenu.open) {
    DrawPracticeMenu();
    return;
  }
  FigureCursor(kCursorX, kCursorY + kCursorRow * int32_t(Title.cursor), Title.figureFrame, Title.figureTimer,
               Title.figureFrameCount);
}

}  // namespace

void TitleFrame() {
  switch (Title.step) {
    case 0:
      ForgetMiss();  // a new run starts without the last one's miss
      Title.cursor = 0;
      Title.figureFrame = 0;
      Title.figureFrameCount = 2;
      SetFadeSpeed(kTitleFadeSpeed);
      BeginFadeIn();
      Title.keysEnabled = 0;
      Title.toEditor = 0;
      Title.message = -1;
      Title.messageFrames = 0;
      PlaySound(SndK9Open);  // the title voice; the music of the scene before goes on
      Title.step = 1;
      break;
    case 1:
      if (FadeInStep()) Title.step = 2;
      DrawMenu();
      Title.keysEnabled = 0;
      break;
    case 2:
      Title.keysEnabled = 1;
      if (Title.messageFrames > 0) --Title.messageFrames;
      DrawMenu();
      break;
    case 3:
      Title.keysEnabled = 0;
      BeginFadeOut();
      Title.step = 4;
      break;
    case 4:
      if (FadeOutStep()) Title.step = 5;
      break;
    case 5:
    default:
      if (Title.toEditor) {
        Title.toEditor = 0;
        App.scene = SceneEditor;
        Title.step = 0;
        break;
      }
      if (PracticeMenu.start) {
        BeginChosenPractice();
        Title.step = 0;
        break;
      }
      switch (Title.cursor) {
        case 0: App.scene = SceneSetup; break;
        case 1: App.scene = SceneOptions; break;
        case 2:
          PlayMusic(kMusicHighScores);  // the ranking starts no music of its own
          App.scene = SceneRanking;
          break;
        default: App.scene = SceneQuit; break;
      }
      Title.step = 0;
      break;
  }
  PresentCanvas();
}

bool TitleTakesPaste() { return Title.keysEnabled == 1 && Title.step == 2 && !PracticeMenu.open; }

void TitleLeaveForTestPlay() {
  Title.step = 0;
  Title.keysEnabled = 0;
  Title.toEditor = 0;
  PlaySound(SndDecide);
}

void TitlePasteRefused(int32_t text) {
  constexpr uint32_t kMessageFrames = 150;
  Title.message = text;
  Title.messageFrames = kMessageFrames;
  PlaySound(SndSelect);
}

void TitleKey(uint32_t key, const KeyData& keyData) {
  if (Title.keysEnabled != 1) return;
  if (PracticeMenu.open) {
    PracticeMenuKey(key);
    if (PracticeMenu.start && Title.step == 2) ++Title.step;  // fade out into the practice
    return;
  }
  if (key == kPracticeMenuKey) {
    OpenPracticeMenu();
    PlaySound(SndDecide);
    return;
  }
  if ((keyData.letter == 'E' || keyData.letter == 'e') && Title.step == 2) {
    Title.toEditor = 1;  // the stage editor, beside the practice
    ++Title.step;
    PlaySound(SndDecide);
    return;
  }
  switch (key) {
    case vk::Return:
      // From the waiting step to the fade-out; a second Enter before that frame runs does
      // not skip the fade.
      if (Title.step == 2) {
        ++Title.step;
        PlaySound(SndDecide);
      }
      break;
    case vk::Up:
      Title.cursor = uint32_t(WrapIndex(int32_t(Title.cursor) - 1, kTitleEntries));
      PlaySound(SndSelect);
      break;
    case vk::Down:
      Title.cursor = uint32_t(WrapIndex(int32_t(Title.cursor) + 1, kTitleEntries));
      PlaySound(SndSelect);
      break;
    default: break;
  }
}
