/*
 * Draws text and numbers onto Canvas one cell at a time. A string goes through FindGlyph to glyph
 * numbers, and each number becomes a source rectangle in the font surface; glyph codes join that
 * path after the lookup. Numbers bypass the glyph tables, because the digits from SplitDigits
 * index a one-row image directly. Without a font surface or Canvas nothing is drawn.
 */
#include "text/glyph_draw.h"

#include <cstring>
#include <vector>

#include "graphics/catalogue.h"
#include "text/glyphs.h"

namespace {

void DrawCell(int32_t size, int32_t glyph, int32_t x, int32_t y) {
  // GlyphFont and GlyphCells both fall back to the small font for an unknown size, so image and
  // cell geometry always agree.
  Surface* font = FontSurface(GlyphFont(size));
  if (font && Canvas) font->DrawPart(x, y, GlyphSource(GlyphCells(size), glyph), Canvas->Handle(), true);
}

}  // namespace

void DrawGlyphString(const char* text, int32_t size, int32_t x, int32_t y) {
  if (!text) return;
  const int32_t count = TextLength(text, size), cell = GlyphCells(size).width;
  for (int32_t i = 0; i < count; ++i, x += cell) DrawCell(size, FindGlyph(size, TextCode(text, size, i)), x, y);
}

void DrawGlyphCodes(const int16_t* glyphs, int32_t count, int32_t size, int32_t x, int32_t y) {
  if (!glyphs) return;
  const int32_t cell = GlyphCells(size).width;
  for (int32_t i = 0; i < count; ++i, x += cell) DrawCell(size, glyphs[i], x, y);
}

void SplitDigits(int32_t value, uint8_t* out, int32_t digits) {
  if (!out) return;
  // 64-bit, so that ten places (10^9) and more cannot overflow; places above the 19th can
  // only hold 0 for a 32-bit value.
  int64_t v = value;
  for (int32_t i = 0; i < digits; ++i) {
    const int32_t exponent = digits - 1 - i;
    int64_t d = 0;
    if (exponent <= 18) {
      int64_t p = 1;
      for (int32_t k = 0; k < exponent; ++k) p *= 10;
      // 305 in four places gives 0, 3, 0, 5. 1234 in two places gives 123, stored as kNoDigit, and
      // then 4, so the low digit of a too large value still appears.
      d = v / p;
      v -= d * p;
    }
    out[i] = d >= 0 && d <= 9 ? uint8_t(d) : kNoDigit;
  }
}

void DrawNumber(int32_t value, int32_t font, int32_t x, int32_t y, int32_t digits) {
  int32_t w = 0, h = 0;
  if (font == 1) w = 11, h = 20;
  else if (font == 3) w = 6, h = 11;
  else return;
  if (digits <= 0) return;
  Surface* surface = FontSurface(font);
  if (!surface || !Canvas) return;
  uint8_t small[32];
  std::vector<uint8_t> large;
  uint8_t* out = small;
  if (digits + 1 > int32_t(sizeof small)) {
    large.resize(size_t(digits) + 1);
    out = large.data();
  }
  SplitDigits(value, out, digits);
  for (int32_t i = 0; i < digits; ++i, x += w) {
    // The loop header still advances x, so the digits after an empty place keep their columns.
    if (out[i] == kNoDigit) continue;
    surface->DrawPart(x, y, DDRect{out[i] * w, 0, out[i] * w + w, h}, Canvas->Handle(), true);
  }
}
