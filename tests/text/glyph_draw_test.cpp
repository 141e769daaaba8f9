// Still text and numbers: digit splitting and drawing, glyph strings with the table lookup
// (missing characters, odd bytes, both sizes), and glyph numbers drawn directly.
#include "text/glyph_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "graphics/catalogue.h"
#include "tests/text/text_fixture.h"
#include "text/glyphs.h"

namespace {

using GlyphDraw = TextFixture;

// "0012" style: the digit drawn at each place, '-' where none is.
std::string Places(const std::vector<DrawnCell>& cells, int x0, int step, int digits, int y) {
  std::string s(size_t(digits), '-');
  for (const DrawnCell& d : cells) {
    const int place = (d.x - x0) / step;
    if (d.y != y || (d.x - x0) % step || place < 0 || place >= digits) return "misplaced";
    s[size_t(place)] = char('0' + d.cell);
  }
  return s;
}

TEST_F(GlyphDraw, NumbersInBothDigitFonts) {
  struct Case {
    int32_t value, font, x, y, digits;
    const char* shown;  // '-': a place left empty
  } cases[] = {
      {1234, 1, 340, 90, 10, "0000001234"},  // first digit at 340, last at 439
      {0, 1, 417, 90, 1, "0"},
      {7, 1, 428, 180, 2, "07"},
      {2147483647, 1, 0, 0, 10, "2147483647"},
      {987654321, 1, 0, 0, 10, "0987654321"},  // every digit, 9 included
      {305, 3, 20, 30, 6, "000305"},
      {12345, 1, 100, 100, 3, "-45"},  // too large: the first place is no digit
      {-5, 1, 100, 100, 2, "0-"},      // negative: -5 has no cell
  };
  for (const Case& c : cases) {
    ClearCanvas();
    DrawNumber(c.value, c.font, c.x, c.y, c.digits);
    const int step = c.font == 1 ? 11 : 6;
    EXPECT_EQ(Places(Digits(c.font), c.x, step, c.digits, c.y), c.shown) << c.value << " in " << c.digits;
  }
  ClearCanvas();
  DrawNumber(1234, 1, 340, 90, 10);
  const auto cells = Digits(1);
  ASSERT_EQ(cells.size(), 10u);
  EXPECT_EQ(cells.front().x, 340);
  EXPECT_EQ(cells.back().x, 439);
}

TEST_F(GlyphDraw, NumbersThatDrawNothing) {
  struct Case {
    int32_t font, digits;
  } cases[] = {{0, 3}, {2, 3}, {4, 3}, {1, 0}, {1, -2}};
  for (const Case& c : cases) {
    ClearCanvas();
    DrawNumber(123, c.font, 10, 10, c.digits);
    EXPECT_TRUE(Digits(1).empty() && Digits(3).empty() && Glyphs(0).empty()) << c.font << " " << c.digits;
  }
}

TEST_F(GlyphDraw, SplitDigitsMostSignificantFirst) {
  struct Case {
    int32_t value, digits;
    std::vector<uint8_t> out;
  } cases[] = {
      {1234, 10, {0, 0, 0, 0, 0, 0, 1, 2, 3, 4}},
      {0, 1, {0}},
      {2147483647, 10, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}},
      {42, 25, std::vector<uint8_t>(23, 0)},  // the last two added below
      {1000, 3, {kNoDigit, 0, 0}},
      {-21, 3, {0, kNoDigit, kNoDigit}},
  };
  cases[3].out.push_back(4);
  cases[3].out.push_back(2);
  for (const Case& c : cases) {
    std::vector<uint8_t> out(size_t(c.digits) + 1, 0xAA);
    SplitDigits(c.value, out.data(), c.digits);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end() - 1), c.out) << c.value;
    EXPECT_EQ(out.back(), 0xAA) << "wrote past " << c.digits << " places";
  }
}

TEST_F(GlyphDraw, GlyphStringsLookUpEachCharacter) {
  SetTable(0, SJW("　！？ＡＢ"));
  SetTable(2, SJW("ＡＢＣ"), 30);
  struct Case {
    std::string text;
    int size, x, y;
    std::vector<DrawnCell> cells;
  } cases[] = {
      {SJW("ＡＢ！"), 0, 10, 20, {{3, 10, 20}, {4, 29, 20}, {1, 48, 20}}},
      // A missing character draws cell 264 and still takes its place.
      {SJW("Ａんま！"), 0, 0, 0, {{3, 0, 0}, {264, 19, 0}, {264, 38, 0}, {1, 57, 0}}},
      // An odd last byte is ignored.
      {std::string(SJW("ＢＡ")) + "Z", 0, 100, 100, {{4, 100, 100}, {3, 119, 100}}},
      {SJW("ＣＡ！"), 2, 5, 6, {{32, 5, 6}, {30, 93, 6}, {264, 181, 6}}},
      {"", 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    ClearCanvas();
    DrawGlyphString(c.text.c_str(), c.size, c.x, c.y);
    std::vector<DrawnCell> got = Glyphs(c.size);
    std::sort(got.begin(), got.end(), [](const DrawnCell& a, const DrawnCell& b) { return a.x < b.x; });
    EXPECT_EQ(got, c.cells) << sjis::ToUtf8(c.text);
  }
}

TEST_F(GlyphDraw, GlyphCodesAreDrawnWithoutLookup) {
  struct Case {
    std::vector<int16_t> glyphs;
    int size;
    std::vector<DrawnCell> cells;
  } cases[] = {
      {{12}, 0, {{12, 282, 200}}},  // column 1, row 1: source (19, 19)
      {{198, 5, 223, 0}, 0, {{198, 282, 200}, {5, 301, 200}, {223, 320, 200}, {0, 339, 200}}},
      {{264, 7}, 2, {{264, 282, 200}, {7, 370, 200}}},
      {{-1, 9999, 3}, 0, {{3, 320, 200}}},  // numbers without a cell draw nothing
  };
  for (const Case& c : cases) {
    ClearCanvas();
    DrawGlyphCodes(c.glyphs.data(), int32_t(c.glyphs.size()), c.size, 282, 200);
    std::vector<DrawnCell> got = Glyphs(c.size);
    std::sort(got.begin(), got.end(), [](const DrawnCell& a, const DrawnCell& b) { return a.x < b.x; });
    EXPECT_EQ(got, c.cells);
  }
  // Source rectangle of glyph 12 in the small font.
  const DDRect r = GlyphSource(GlyphCells(0), 12);
  EXPECT_EQ(r.left, 19);
  EXPECT_EQ(r.top, 19);
  EXPECT_EQ(r.right, 38);
  EXPECT_EQ(r.bottom, 38);
}

TEST_F(GlyphDraw, NothingIsDrawnWithoutFontsOrCanvas) {
  SetTable(0, SJW("Ａ"));
  Surface* font = Font0;
  Font0 = nullptr;
  DrawGlyphString(SJW("ＡＡ"), 0, 0, 0);  // no font: nothing, no crash
  Font0 = font;
  Surface* canvas = Canvas;
  Canvas = nullptr;
  DrawGlyphString(SJW("ＡＡ"), 0, 0, 0);
  DrawNumber(5, 1, 0, 0, 2);
  Canvas = canvas;
  EXPECT_TRUE(Glyphs(0).empty());
  DrawGlyphString(nullptr, 0, 0, 0);
  DrawGlyphCodes(nullptr, 3, 0, 0, 0);
  EXPECT_TRUE(Glyphs(0).empty());
}

}  // namespace
