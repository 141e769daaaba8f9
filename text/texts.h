// The register of every still text the game draws with the glyph fonts, so that one test can
// check each character against the glyph table of its size. A scene writes its texts with
// TX (small glyphs) or TX_LARGE where it would write SJW:
//
//   DrawGlyphString(TX("ゲ－ムをはじめる"), 0, 240, 200);
//   static const char* const kLevelNames[3] = {TX("やさしい"), TX("ふつう"), TX("むずい")};
//
// TX("...") is the same static Shift-JIS text as SJW("...") (a constant); in addition the
// text is put in the register when the program starts, from whatever file uses it. No scene has to list its
// texts anywhere else. AllGameTexts() returns the register together with the caption set's
// texts (text/captions.h).
#pragma once

#include <cstdint>
#include <vector>

#include "base/sjis.h"

struct GameText {
  const char* text;  // Shift-JIS, double-byte characters
  int32_t size;      // glyph size: 0 small, 2 large
};

// Adds a text to the register (done for TX at start-up).
void RegisterGameText(const char* text, int32_t size);

// Every registered text (in no particular order), then every caption text in the set's order.
std::vector<GameText> AllGameTexts();

namespace text_detail {

struct Registrar {
  Registrar(const char* text, int32_t size) { RegisterGameText(text, size); }
};

// One instance per distinct (text, size). Text() is a constant (usable in constant
// initializers, so there is no order of start-up to worry about); naming `registrar` in it
// makes the program register the text during its start-up.
template <sjis::Literal S, int32_t Size>
struct RegisteredText {
  static inline const Registrar registrar{::sjis::kSjisWide<S>.data, Size};
  static constexpr const char* Text() { return (void(&registrar), ::sjis::kSjisWide<S>.data); }
};

}  // namespace text_detail

#define TX(s) (::text_detail::RegisteredText<s, 0>::Text())
#define TX_LARGE(s) (::text_detail::RegisteredText<s, 2>::Text())
