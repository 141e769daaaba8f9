/*
 * Builds fonts whose cells carry their own number in a few marker pixels, then reads a canvas back
 * to tell which cells were drawn and where. SetUp fills the shared Canvas, Font0 to Font3 and an
 * empty GlyphTable, and TearDown frees the surfaces and clears the table again. In between, a test
 * maps characters to cells with SetTable, lets the text code draw, and calls Glyphs or Digits,
 * which look for the same marker values the font builders wrote.
 */
#include "tests/text/text_fixture.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "graphics/catalogue.h"
#include "graphics/surface.h"
#include "text/caption.h"
#include "text/glyphs.h"

std::ostream& operator<<(std::ostream& os, const DrawnCell& d) {
  return os << "cell " << d.cell << " at (" << d.x << ", " << d.y << ")";
}

namespace {

uint8_t& Px(Surface* s, int x, int y) {
  return s->Handle()->pixels[size_t(y) * size_t(s->Handle()->pitch) + size_t(x)];
}

// A character font of rows x perRow cells of w x h with the markers of its cells.
Surface* MarkerFont(int w, int h, int perRow, int rows) {
  Surface* s = new Surface(w * perRow, h * rows, false);
  for (int j = 0; j < perRow * rows; ++j) {
    const int x0 = (j % perRow) * w, y0 = (j / perRow) * h;
    // Cell 264 gets 1 + 264 % 128 = 9 here and 129 + 264 / 128 = 131 beside it; Glyphs turns them
    // back into 8 + 128 * 2 = 264.
    Px(s, x0, y0) = uint8_t(1 + j % 128);
    Px(s, x0 + 1, y0) = uint8_t(129 + j / 128);
    Px(s, x0 + w - 1, y0 + h - 1) = 255;
  }
  s->SetColorKey(0);
  return s;
}

Surface* DigitFont(int w, int h, uint8_t base) {
  Surface* s = new Surface(w * 10, h, false);
  for (int d = 0; d < 10; ++d) {
    Px(s, d * w, 0) = uint8_t(base + d);
    Px(s, d * w + w - 1, h - 1) = 255;
  }
  s->SetColorKey(0);
  return s;
}

void Drop(Surface*& s) {
  delete s;
  s = nullptr;
}

}  // namespace

void TextFixture::SetUp() {
  game.Boot(false);
  BuildMotionTables();
  std::memset(GlyphTable, 0, sizeof GlyphTable);
  Canvas = new Surface(kCanvasW, kCanvasH, false);
  Font0 = MarkerFont(19, 19, 11, 25);  // 275 cells: cell 264 (column 0, row 24) included
  Font2 = MarkerFont(88, 88, 5, 53);   // 265 cells: cell 264 is column 4, row 52
  Font1 = DigitFont(11, 20, 200);
  Font3 = DigitFont(6, 11, 220);
}

void TextFixture::TearDown() {
  Drop(Canvas);
  Drop(Font0);
  Drop(Font1);
  Drop(Font2);
  Drop(Font3);
  std::memset(GlyphTable, 0, sizeof GlyphTable);
}

void TextFixture::SetTable(int size, const char* sjis, int first) {
  // Takes two bytes per character, so a single-byte character would shift every pair after it.
  const int n = int(std::strlen(sjis) / 2);
  for (int i = 0; i < n && first + i < kGlyphCount; ++i)
    GlyphTable[size == kGlyphLarge ? 1 : 0][first + i] = GlyphCode(sjis, i);
}

void TextFixture::ClearCanvas() { ClearSurface(Canvas->Handle(), 0); }

std::vector<DrawnCell> TextFixture::Glyphs(int size) {
  const FontCells c = GlyphCells(size);
  std::vector<DrawnCell> found;
  for (int y = 0; y + c.height <= kCanvasH; ++y)
    for (int x = 0; x + c.width <= kCanvasW; ++x) {
      const uint8_t lo = Px(Canvas, x, y), hi = Px(Canvas, x + 1, y);
      // 131 is enough: the last cell of Font0, 274, has 274 / 128 = 2.
      if (lo < 1 || lo > 128 || hi < 129 || hi > 131) continue;
      if (Px(Canvas, x + c.width - 1, y + c.height - 1) != 255) continue;
      found.push_back({(lo - 1) + 128 * (hi - 129), x, y});
    }
  return found;
}

std::vector<DrawnCell> TextFixture::Digits(int font) {
  const int w = font == 1 ? 11 : 6, h = font == 1 ? 20 : 11, base = font == 1 ? 200 : 220;
  std::vector<DrawnCell> found;
  for (int y = 0; y + h <= kCanvasH; ++y)
    for (int x = 0; x + w <= kCanvasW; ++x) {
      const int v = Px(Canvas, x, y);
      if (v >= base && v < base + 10 && Px(Canvas, x + w - 1, y + h - 1) == 255) found.push_back({v - base, x, y});
    }
  // The scan runs row by row, so digits at different heights need sorting by x; equal x leaves
  // their order open.
  std::sort(found.begin(), found.end(), [](const DrawnCell& a, const DrawnCell& b) { return a.x < b.x; });
  return found;
}
