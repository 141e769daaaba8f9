// The glyph tables of the two character fonts, the lookup of a character's glyph, the cell
// geometry of the four font images, and the centring of text coordinates.
//
// Glyph sizes: 0 small (Font0, 19 x 19 cells, 11 a row), 2 large (Font2, 88 x 88, 5 a row).
// Digit fonts: 1 (Font1, 11 x 20) and 3 (Font3, 6 x 11), the digits 0..9 in one row.
//
// A text is double-byte Shift-JIS: b bytes are b / 2 characters (an odd last byte is
// ignored). A character's code is its two bytes read as a little-endian 16-bit value (the
// lead byte low), the form in which the table files store their entries.
#pragma once

#include <cstdint>

#include "graphics/display.h"

constexpr int32_t kGlyphCount = 264;  // entries per table; index 264 is "not in the table"
constexpr int32_t kGlyphSmall = 0;
constexpr int32_t kGlyphLarge = 2;
constexpr int32_t kCentred = 9999;  // a text coordinate meaning "centred on the screen"

// The Latin faces, for the languages written in the Latin alphabet: printable ASCII, one
// byte a character (not Shift-JIS). Size 4 small (Latin0, 10 x 19 cells, 16 a row), 5 large
// (Latin1, 48 x 88, 8 a row); the character of each glyph comes from Dat\LatinTbl.dat.
constexpr int32_t kGlyphLatinSmall = 4;
constexpr int32_t kGlyphLatinLarge = 5;
constexpr int32_t kLatinGlyphCount = 95;  // entries of the Latin table; 95 is "not in it"
inline bool IsLatinSize(int32_t size) { return size == kGlyphLatinSmall || size == kGlyphLatinLarge; }
// The font surface number (graphics/catalogue.h) of a glyph size.
inline int32_t GlyphFont(int32_t size) { return size == kGlyphLarge || IsLatinSize(size) ? size : kGlyphSmall; }

// [0] the small table (Dat\KanaTbl.dat), [1] the large table (Dat\KanaTbl2.dat). Zero until
// loaded.
extern int16_t GlyphTable[2][kGlyphCount];
// The character code of each Latin glyph (both Latin sizes). Zero until loaded.
extern int16_t LatinTable[kLatinGlyphCount];

// Reads "Dat\KanaTbl.dat" and then "Dat\KanaTbl2.dat" (264 entries of 2 bytes each), then
// "Dat\LatinTbl.dat" (95 entries). A missing or short file leaves the entries it did not
// supply at 0.
void LoadGlyphTables();

// The first glyph of the table of `size` whose code is `code`, or 264 when there is none
// (95 for a Latin size). Any size other than 2, 4 and 5 is the small size.
int32_t FindGlyph(int32_t size, int16_t code);

// The code of character i of a Shift-JIS text (bytes 2i and 2i + 1, lead byte low).
inline int16_t GlyphCode(const char* text, int32_t i) {
  const uint8_t lead = uint8_t(text[2 * i]), trail = uint8_t(text[2 * i + 1]);
  return int16_t(uint16_t(lead | (trail << 8)));
}

// The characters of a text in glyph size `size`: a Shift-JIS text has one per two bytes, a
// Latin text one per byte.
inline int32_t TextLength(const char* text, int32_t size);
// The code of character i of a text in glyph size `size`.
inline int16_t TextCode(const char* text, int32_t size, int32_t i) {
  return IsLatinSize(size) ? int16_t(uint8_t(text[i])) : GlyphCode(text, i);
}

// Cell geometry of a font image.
struct FontCells {
  int32_t width, height, perRow;
};

// The cells of glyph size 0 or 2 (any other size: the small cells).
inline FontCells GlyphCells(int32_t size) {
  switch (size) {
    case kGlyphLarge: return FontCells{88, 88, 5};
    case kGlyphLatinSmall: return FontCells{10, 19, 16};
    case kGlyphLatinLarge: return FontCells{48, 88, 8};
    default: return FontCells{19, 19, 11};
  }
}

// The source rectangle of glyph j in a font image with these cells.
inline DDRect GlyphSource(const FontCells& c, int32_t j) {
  const int32_t left = (j % c.perRow) * c.width, top = (j / c.perRow) * c.height;
  return DDRect{left, top, left + c.width, top + c.height};
}

inline int32_t TextLength(const char* text, int32_t size) {
  if (!text) return 0;
  int32_t bytes = 0;
  while (text[bytes]) ++bytes;
  return IsLatinSize(size) ? bytes : bytes / 2;
}

// A text coordinate with 9999 resolved: x centred for a text `width` pixels wide, y centred
// for a line `height` pixels high (signed division, truncating toward zero).
inline int32_t CentreX(int32_t x, int32_t width) { return x == kCentred ? (screenWidth - width) / 2 : x; }
inline int32_t CentreY(int32_t y, int32_t height) { return y == kCentred ? (screenHeight - height) / 2 : y; }
