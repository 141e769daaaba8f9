#include "scenes/options_scene.h"

#include "audio/music.h"
#include "audio/options.h"
#include "audio/sound.h"
#include "base/app.h"
#include "graphics/catalogue.h"
#include "graphics/palette.h"
#include "platform/ext_config.h"
#include "platform/vk.h"
#include "scenes/common.h"
#include "text/glyph_draw.h"
#include "text/glyphs.h"
#include "text/language.h"
#include "text/texts.h"

OptionsSceneRecord OptionsScene;

namespace {

constexpr int32_t kOptionsFadeSpeed = 8;
constexpr int32_t kLines = 3;         // the sound switches
constexpr int32_t kLanguageLine = 3;  // then the language
constexpr int32_t kCursorLines = 4;
constexpr int32_t kFix = 256;
constexpr int32_t kLabelOut = -100 * kFix, kLabelIn = 200 * kFix;
constexpr int32_t kValueOut = 740 * kFix;
constexpr int32_t kSlide = 50 * kFix;
constexpr int32_t kRowY[kCursorLines] = {200, 230, 260, 290};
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

void OptionsKey(uint32_t key, const KeyData&) {
  switch (key) {
    case vk::Return:
    case vk::Left:
    case vk::Right: {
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
