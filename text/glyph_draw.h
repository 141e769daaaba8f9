// Still text and numbers, drawn into Canvas in one call with the font images (colour key 0).
// Nothing is kept between calls; clipping to Canvas is Surface::DrawPart's.
//
//   DrawGlyphString(SJW("ゲ－ムをはじめる"), 0, 240, 200);  // small glyphs, left to right
//   DrawGlyphCodes(entry.name, 4, 0, 282, 200);             // glyph numbers, no lookup
//   DrawNumber(Run.score, 1, 340, 90, 10);                  // "0000001234" in 11 x 20 digits
#pragma once

#include <cstdint>

// A zero-terminated Shift-JIS text of double-byte characters in glyph size 0 (or 2) from
// (x, y); each character's cell is found in the table of the size (a character missing from
// it draws cell 264). An odd last byte is ignored.
void DrawGlyphString(const char* text, int32_t size, int32_t x, int32_t y);
// `count` glyph numbers of glyph size 0 (or 2) from (x, y).
void DrawGlyphCodes(const int16_t* glyphs, int32_t count, int32_t size, int32_t x, int32_t y);
// `value` as exactly `digits` decimal digits with leading zeros, in digit font 1 (11 x 20) or
// 3 (6 x 11), from (x, y). Values are expected in 0 .. 10^digits - 1: a digit outside 0..9
// (a value too large or negative) is not drawn, its place stays empty.
void DrawNumber(int32_t value, int32_t font, int32_t x, int32_t y, int32_t digits);
// The `digits` decimal digits of `value`, most significant first, into out[0 .. digits - 1].
// A place whose digit would lie outside 0..9 holds kNoDigit.
constexpr uint8_t kNoDigit = 0xFF;
void SplitDigits(int32_t value, uint8_t* out, int32_t digits);
