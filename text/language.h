// The languages the game is played in, and how a text of the game reaches the screen in the
// chosen one.
//
// The game's texts are written in Japanese where they are used (TX("...") in the scenes, the
// caption set, the stage files' titles); Japanese is the source language and needs no table.
// Every other language is one table of Translation lines, keyed by the Japanese text, and one
// entry of the registry (languages.cpp). A language written in the Latin alphabet draws with
// the Latin faces (text/glyphs.h: glyph sizes 4 and 5), its texts in printable ASCII.
//
// A translated text takes the place the Japanese one had on the screen: the same y, and an x
// that keeps its left edge, its centre or its right edge (`align`), so that a text beside a
// number or a cursor stays beside it. `room` is the width the layout has for it there, where
// the picture gives more room than the Japanese text takes (a calm panel, a centred line).
#pragma once

#include <cstdint>
#include <string>

enum class TextAlign : uint8_t { Left, Centre, Right };

struct Translation {
  const char* source;  // the Japanese text as the game writes it (Shift-JIS)
  const char* text;    // the text in this language (printable ASCII for a Latin language)
  TextAlign align = TextAlign::Left;
  int16_t room = 0;  // the width in pixels the layout gives it; 0: the Japanese text's width
};

struct LanguageDef {
  const char* code;  // as in Olv2Ext.ini, --lang and ?lang=: "ja", "en"
  const char* name;  // its own name as the options show it, in its own face's encoding
  bool latin;        // drawn with the Latin faces
  const Translation* lines;
  int32_t count;
};

constexpr int32_t kLanguageJapanese = 0;  // the source language, index 0 of the registry
constexpr int32_t kLanguageEnglish = 1;

int32_t LanguageCount();
const LanguageDef& LanguageAt(int32_t index);
// The language of code `code` (lower case, as registered), or -1.
int32_t FindLanguage(const std::string& code);
// The language for a locale name as the system gives it ("ja_JP.UTF-8", "en-GB", "de"): the
// registered language of its first two letters, English for anything else (also "C").
int32_t LanguageForLocale(const std::string& locale);

// The language texts are drawn in (Japanese until set).
int32_t CurrentLanguage();
// Sets it and sets every caption of the set up again in it (text/captions.h).
void SetCurrentLanguage(int32_t index);

// A text of the game in the current language: what to draw, in which glyph size, from which x
// (kCentred stays centred). A text the language has no line for stays Japanese.
struct LocalText {
  const char* text;
  int32_t size;
  int32_t x;
};
LocalText Localize(const char* source, int32_t size, int32_t x);
// Localize for language `language`.
LocalText LocalizeIn(int32_t language, const char* source, int32_t size, int32_t x);
// The same with the alignment given by the place rather than by the line (a text used in two
// places: "ふつう" is centred in the setup and stands in a column in the ranking).
LocalText LocalizeIn(int32_t language, const char* source, int32_t size, int32_t x, TextAlign align);
// The line of language `language` for `source`, or null (always null for Japanese).
const Translation* FindTranslation(int32_t language, const char* source);

// The glyph size of the current language's face for a Japanese glyph size (0 or 2).
int32_t LocalSize(int32_t size);

// DrawGlyphString of a text of the game, in the current language.
void DrawText(const char* source, int32_t size, int32_t x, int32_t y);
void DrawText(const char* source, int32_t size, int32_t x, int32_t y, TextAlign align);
// The width in pixels of a text drawn in glyph size `size`.
int32_t TextWidth(const char* text, int32_t size);
