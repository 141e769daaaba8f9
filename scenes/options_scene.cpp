#include "scenes/options_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audio/music.h"
#include "audio/options.h"
#include "audio/sound.h"
#include "base/app.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "platform/ext_config.h"
#include "platform/vk.h"
#include "scenes/common.h"
#include "text/binding_names.h"
#include "text/glyph_draw.h"
#include "text/glyphs.h"
#include "text/language.h"
#include "text/texts.h"

OptionsSceneRecord OptionsScene;

namespace {

constexpr int32_t kOptionsFadeSpeed = 8;
constexpr int32_t kLines = 3;         // the sound switches
constexpr int32_t kLanguageLine = 3;  // then the language
constexpr int32_t kControlsLine = 4;  // the page of the key and button bindings
constexpr int32_t kVolumeLine = 5;    // the page of the volume levels and the pad's layout
constexpr int32_t kCursorLines = 6;
constexpr int32_t kFix = 256;
constexpr int32_t kLabelOut = -100 * kFix, kLabelIn = 200 * kFix;
constexpr int32_t kValueOut = 740 * kFix;
constexpr int32_t kSlide = 50 * kFix;
constexpr int32_t kRowY[kCursorLines] = {200, 230, 260, 290, 320, 350};
constexpr int32_t kCursorX = 164, kCursorY = 194, kCursorRow = 30;

const char* const kHelpLine = TX("ＥＳＣ　＝　もどる　　　ＥＮＴＥＲ　＝　へんこう");
// The labels while sliding in and standing, and while sliding out (the third one is spelt
// with "ー" there instead of "－").
const char* const kLabelsIn[kLines] = {TX("ＢＧＭ　　　　　＝"), TX("ＳＥ　　　　　　＝"), TX("ゴ－ルサウンド　＝")};
const char* const kLabelsOut[kLines] = {TX("ＢＧＭ　　　　　＝"), TX("ＳＥ　　　　　　＝"), TX("ゴールサウンド　＝")};
const char* const kOn = TX("ＯＮ");
const char* const kOff = TX("ＯＦＦ");
// The language line is written in English and in Japanese whatever the language, so that a
// player finds it in either: "Language/" in the Latin face, "ことば" in the kana face, then
// the "=" of the line's language; its value is the language's own name in its own face.
const char* const kLanguageLatin = "Language/";
const char* const kLanguageKana = SJW("ことば");
constexpr int32_t kLanguageKanaDX = 92, kEqualsKanaDX = 152, kEqualsLatinDX = 160;

// The texts of the two pages, all of them here (their lines in other languages are keyed by
// these texts, text/lang_en.cpp).
const char* const kControlsLabel = TX("そうさせってい");
const char* const kVolumeLabel = TX("おんりょうとパッド");
const char* const kKeyboardHead = TX("キ－ボ－ド");
const char* const kPadHead = TX("パッド");
const char* const kResetLine = TX("しょきせっていにもどす");
const char* const kControlsHelp = TX("ＥＮＴＥＲ＝へんこう　ＥＳＣ＝もどる");
const char* const kPressPrompt = TX("キ－かボタンをおしてください");
const char* const kConflictNote = TX("！＝ほかのそうさとおなじキ－");
const char* const kVolumeLabels[3] = {TX("ぜんたい"), TX("ＢＧＭ"), TX("ＳＥ")};
const char* const kPadLayoutLabel = TX("パッドのＡとＢ");
const char* const kPadLayouts[2] = {TX("ふつう"), TX("いれかえ")};
const char* const kVolumeHelp = TX("←→＝かえる　ＥＳＣ＝もどる");
const char* const kConflictMark = TX("！");
const char* const kRowMark = TX("＞");

// The pages' layout: the controls page lists every action (as the controls help does) and a
// last row that restores the defaults; the volume page has the three levels and the layout.
constexpr int32_t kPageMarkX = 18, kPageLabelX = 40, kPageKeysX = 200, kPagePadX = 440, kPageRight = 620;
constexpr int32_t kPageTop = 14, kPageRowsY = 62, kPageRowHeight = 19;
constexpr int32_t kControlsRows = kActionCount + 1;  // the actions, then "restore the defaults"
constexpr int32_t kVolumeRows = 4;                   // master, music, effects, pad layout
constexpr int32_t kVolumeLabelX = 160, kVolumeValueX = 400, kVolumeRowsY = 170, kVolumeRowHeight = 40;

uint32_t* OptionField(uint32_t line) {
  switch (line) {
    case 0: return &Options.bgmOn;
    case 1: return &Options.seOn;
    default: return &Options.goalSoundOn;
  }
}

void DrawBase() {
  DrawBackground(Wnd6);
  DrawText(kHelpLine, 0, 100, 400);
}

void DrawLanguageLine() {
  const int32_t x = OptionsScene.labelX >> 8, y = kRowY[kLanguageLine];
  DrawGlyphString(kLanguageLatin, kGlyphLatinSmall, x, y);
  DrawGlyphString(kLanguageKana, kGlyphSmall, x + kLanguageKanaDX, y);
  const LanguageDef& language = LanguageAt(CurrentLanguage());
  if (language.latin) DrawGlyphString("=", kGlyphLatinSmall, x + kEqualsLatinDX, y);
  else DrawGlyphString(SJW("＝"), kGlyphSmall, x + kEqualsKanaDX, y);
  DrawGlyphString(language.name, language.latin ? kGlyphLatinSmall : kGlyphSmall, OptionsScene.valueX >> 8, y);
}

void DrawLines(const char* const* labels) {
  for (int32_t i = 0; i < kLines; ++i) {
    DrawText(labels[i], 0, OptionsScene.labelX >> 8, kRowY[i]);
    DrawText(*OptionField(uint32_t(i)) ? kOn : kOff, 0, OptionsScene.valueX >> 8, kRowY[i]);
  }
  DrawLanguageLine();
  DrawText(kControlsLabel, 0, OptionsScene.labelX >> 8, kRowY[kControlsLine]);
  DrawText(kVolumeLabel, 0, OptionsScene.labelX >> 8, kRowY[kVolumeLine]);
}

// A number 0..100 in full-width digits, or ASCII digits in a language of the Latin faces.
std::string LevelNumber(int level) {
  const std::string digits = std::to_string(level);
  if (LanguageAt(CurrentLanguage()).latin) return digits;
  std::string wide;
  for (char c : digits) {
    wide += char(0x82);  // Shift-JIS full-width digits are 0x824F..0x8258
    wide += char(0x4F + (c - '0'));
  }
  return wide;
}

// The pages stand on a dark panel over the scene's picture, so that their many lines read
// clearly: the darkest colour of the scene's palette, framed in the brightest.
void DrawPagePanel() {
  static Surface* frame = nullptr;
  static Surface* panel = nullptr;
  DrawBackground(Wnd6);
  if (!Canvas) return;
  if (!frame) {
    int dark = 0, bright = 0, darkSum = 1 << 30, brightSum = -1;
    for (int i = 0; i < 256; ++i) {
      const int sum = Display.basePalette[i][0] + Display.basePalette[i][1] + Display.basePalette[i][2];
      if (sum < darkSum) darkSum = sum, dark = i;
      if (sum > brightSum) brightSum = sum, bright = i;
    }
    frame = new Surface(624, 468, false);
    panel = new Surface(620, 464, false);
    ClearSurface(frame->Handle(), uint8_t(bright));
    ClearSurface(panel->Handle(), uint8_t(dark));
  }
  frame->DrawPart(8, 6, DDRect{0, 0, frame->Width(), frame->Height()}, Canvas->Handle(), false);
  panel->DrawPart(10, 8, DDRect{0, 0, panel->Width(), panel->Height()}, Canvas->Handle(), false);
}

void DrawControlsPage() {
  DrawPagePanel();
  const ExtConfig& c = PlatformExtConfig();
  const int32_t names = LocalSize(kGlyphSmall);
  DrawText(kControlsLabel, 0, kCentred, kPageTop);
  DrawText(kKeyboardHead, 0, kPageKeysX, kPageTop + 28);
  DrawText(kPadHead, 0, kPagePadX, kPageTop + 28);
  const std::vector<BindingRow> rows = BindingRows(c, kPagePadX - kPageKeysX - 16, kPageRight - kPagePadX);
  const std::vector<bool> conflict = ActionsInConflict(c);
  bool anyConflict = false;
  for (int32_t i = 0; i < kControlsRows; ++i) {
    const int32_t y = kPageRowsY + i * kPageRowHeight;
    if (uint32_t(i) == OptionsScene.pageCursor) DrawText(kRowMark, 0, kPageMarkX, y);
    if (i == kActionCount) {
      DrawText(kResetLine, 0, kPageLabelX, y + 4);
      break;
    }
    DrawText(rows[size_t(i)].label, 0, kPageLabelX, y);
    const bool waiting = OptionsScene.waiting && uint32_t(i) == OptionsScene.pageCursor;
    if (!waiting) {
      DrawGlyphString(rows[size_t(i)].keys.c_str(), names, kPageKeysX, y);
      DrawGlyphString(rows[size_t(i)].pad.c_str(), names, kPagePadX, y);
    }
    if (conflict[size_t(i)]) {
      DrawText(kConflictMark, 0, kPageKeysX - 20, y);
      anyConflict = true;
    }
  }
  const int32_t bottom = kPageRowsY + kControlsRows * kPageRowHeight + 10;
  if (OptionsScene.waiting) DrawText(kPressPrompt, 0, kCentred, bottom);
  else if (anyConflict) DrawText(kConflictNote, 0, kCentred, bottom);
  DrawText(kControlsHelp, 0, kCentred, bottom + 22);
}

void DrawVolumePage() {
  DrawPagePanel();
  const ExtConfig& c = PlatformExtConfig();
  const int32_t names = LocalSize(kGlyphSmall);
  DrawText(kVolumeLabel, 0, kCentred, kVolumeRowsY - 70);
  const int levels[3] = {c.master, c.music, c.effects};
  for (int32_t i = 0; i < kVolumeRows; ++i) {
    const int32_t y = kVolumeRowsY + i * kVolumeRowHeight;
    if (uint32_t(i) == OptionsScene.pageCursor) DrawText(kRowMark, 0, kVolumeLabelX - 28, y);
    if (i < 3) {
      DrawText(kVolumeLabels[i], 0, kVolumeLabelX, y);
      DrawGlyphString(LevelNumber(levels[i]).c_str(), names, kVolumeValueX, y);
    } else {
      DrawText(kPadLayoutLabel, 0, kVolumeLabelX, y);
      DrawText(kPadLayouts[c.padLayout == PadLayout::Nintendo ? 1 : 0], 0, kVolumeValueX, y);
    }
  }
  DrawText(kVolumeHelp, 0, kCentred, 400);
}

// Left or Right on the volume page: a level ten up or down, or the other pad layout.
void ChangeVolumeRow(int step) {
  const ExtConfig& c = PlatformExtConfig();
  int levels[3] = {c.master, c.music, c.effects};
  const uint32_t row = OptionsScene.pageCursor;
  if (row < 3) {
    levels[row] = std::clamp((levels[row] / 10 + step) * 10, 0, 100);
    PlatformSetVolumes(levels[0], levels[1], levels[2]);
  } else {
    PlatformSetPadLayout(c.padLayout == PadLayout::Nintendo ? PadLayout::Standard : PadLayout::Nintendo);
  }
}

// A key on one of the pages (OptionsScene.page 1 or 2).
void PageKey(uint32_t key, const KeyData& data) {
  const bool controls = OptionsScene.page == 1;
  const int32_t rows = controls ? kControlsRows : kVolumeRows;
  if (OptionsScene.waiting) {
    // The input to bind; Escape binds nothing (it stays the key that leaves the page).
    if (!data.captured) return;
    OptionsScene.waiting = false;
    if (key != uint32_t(vk::Escape)) PlatformBindInput(int32_t(OptionsScene.pageCursor), int32_t(key));
    PlaySound(SndDecide);
    return;
  }
  switch (key) {
    case vk::Up:
    case vk::Down:
      OptionsScene.pageCursor = uint32_t(WrapIndex(int32_t(OptionsScene.pageCursor) + (key == vk::Up ? -1 : 1), rows));
      PlaySound(SndSelect);
      break;
    case vk::Return:
      if (!controls) {
        ChangeVolumeRow(1);
      } else if (int32_t(OptionsScene.pageCursor) == kActionCount) {
        PlatformResetBindings();
      } else {
        OptionsScene.waiting = true;
        PlatformCaptureInput(true);
      }
      PlaySound(SndDecide);
      break;
    case vk::Left:
    case vk::Right:
      if (!controls) {
        ChangeVolumeRow(key == vk::Left ? -1 : 1);
        PlaySound(SndDecide);
      }
      break;
    case vk::Escape:
      OptionsScene.page = 0;
      PlaySound(SndSelect);
      break;
    default: break;
  }
}

// The next (or previous) registered language, used at once and kept in Olv2Ext.ini.
void StepLanguage(int32_t step) {
  const int32_t next = WrapIndex(CurrentLanguage() + step, LanguageCount());
  SetCurrentLanguage(next);
  PlatformSetLanguage(LanguageAt(next).code);
}

void DrawSlideIn() {
  if (OptionsScene.labelX < kLabelIn) {
    OptionsScene.labelX += kSlide;
    OptionsScene.valueX -= kSlide;
  }
  DrawLines(kLabelsIn);
}

void DrawSlideOut() {
  if (OptionsScene.labelX > kLabelOut) {
    OptionsScene.labelX -= kSlide;
    OptionsScene.valueX += kSlide;
  }
  DrawLines(kLabelsOut);
}

}  // namespace

void OptionsFrame() {
  switch (OptionsScene.step) {
    case 0:
      OptionsScene.labelX = kLabelOut;
      OptionsScene.valueX = kValueOut;
      OptionsScene.cursor = 0;
      OptionsScene.page = 0;
      OptionsScene.waiting = false;
      SetFadeSpeed(kOptionsFadeSpeed);
      BeginFadeIn();
      PlayMusic(kMusicOptions);
      OptionsScene.step = 1;
      break;
    case 1:
      DrawBase();
      if (FadeInStep()) OptionsScene.step = 2;
      break;
    case 2:
      DrawBase();
      DrawSlideIn();
      if (OptionsScene.labelX >= kLabelIn) OptionsScene.step = 3;
      break;
    case 3:
      if (OptionsScene.page == 1) {
        DrawControlsPage();
        break;
      }
      if (OptionsScene.page == 2) {
        DrawVolumePage();
        break;
      }
      DrawBase();
      DrawSlideIn();  // standing: the labels are in, nothing moves
      FigureCursor(kCursorX, kCursorRow * int32_t(OptionsScene.cursor) + kCursorY, OptionsScene.figureFrame,
                   OptionsScene.figureTimer);
      break;
    case 4:
      DrawBase();
      DrawSlideOut();
      if (OptionsScene.labelX <= kLabelOut) {
        BeginFadeOut();
        OptionsScene.step = 5;
      }
      break;
    case 5:
      DrawBase();
      if (FadeOutStep()) OptionsScene.step = 6;
      break;
    case 6:
    default:
      SaveSettings();  // every time the scene is left, changed or not
      App.scene = SceneTitle;
      OptionsScene.step = 0;
      break;
  }
  PresentCanvas();
}

void OptionsKey(uint32_t key, const KeyData& data) {
  if (OptionsScene.page != 0 && OptionsScene.step == 3) {
    PageKey(key, data);
    return;
  }
  if (data.captured) return;
  switch (key) {
    case vk::Return:
    case vk::Left:
    case vk::Right: {
      if (OptionsScene.cursor == kControlsLine || OptionsScene.cursor == kVolumeLine) {
        // Only a page's own line opens it, and only once the lines stand.
        if (key != uint32_t(vk::Return) || OptionsScene.step != 3) break;
        OptionsScene.page = OptionsScene.cursor == kControlsLine ? 1 : 2;
        OptionsScene.pageCursor = 0;
        OptionsScene.waiting = false;
        PlaySound(SndDecide);
        break;
      }
      if (OptionsScene.cursor == kLanguageLine) {
        StepLanguage(key == vk::Left ? -1 : 1);
        PlaySound(SndDecide);
        break;
      }
      uint32_t* field = OptionField(OptionsScene.cursor);
      *field = *field ? 0 : 1;
      PlaySound(SndDecide);  // after the toggle: turning the effects off is silent
      break;
    }
    case vk::Up:
      OptionsScene.cursor = uint32_t(WrapIndex(int32_t(OptionsScene.cursor) - 1, kCursorLines));
      PlaySound(SndSelect);
      break;
    case vk::Down:
      OptionsScene.cursor = uint32_t(WrapIndex(int32_t(OptionsScene.cursor) + 1, kCursorLines));
      PlaySound(SndSelect);
      break;
    case vk::Escape:
      // Leaving starts from the fade-in, the slide-in or the standing lines. Once the lines
      // slide out or the picture fades, a further Escape (a held key's auto-repeat) must not
      // start the slide-out and the fade again: the scene would flash back and never end.
      if (OptionsScene.step >= 1 && OptionsScene.step <= 3) OptionsScene.step = 4;
      break;
    default: break;
  }
}
