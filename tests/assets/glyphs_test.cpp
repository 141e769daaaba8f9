// The built fonts and glyph tables of the game folder against their sources in assets/glyphs:
// table files, the characters every text needs, the name-entry places, and the font images'
// geometry and cells.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "glyphs/glyph_lists.h"
#include "rzp2.h"

namespace {

const std::string kGame = OLV2_GAME_DIR;
const std::string kAssets = OLV2_ASSETS_DIR;
const std::string kFont = kGame + "/Bmp/Font.rzp";

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A glyph table file as its 264 codes (lead byte * 256 + trail byte); empty when the file
// is not exactly 528 bytes.
std::vector<int> ReadTable(const std::string& name) {
  const std::string b = ReadFile(kGame + "/Dat/" + name);
  std::vector<int> codes;
  if (b.size() != 528) return codes;
  for (size_t i = 0; i < b.size(); i += 2) codes.push_back(uint8_t(b[i]) * 256 + uint8_t(b[i + 1]));
  return codes;
}

std::vector<char32_t> List(const std::string& name) {
  std::vector<char32_t> chars;
  std::string error;
  EXPECT_TRUE(glyphs::ParseCharList(ReadFile(kAssets + "/glyphs/" + name), chars, error)) << name << ": " << error;
  return chars;
}

// One image of Font.rzp, top-down rows.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  uint8_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

Picture Load(int image, const std::string& container = kFont) {
  Picture p;
  p.w = GetRZPInfo(container.c_str(), image, RZP_INFO_WIDTH);
  p.h = GetRZPInfo(container.c_str(), image, RZP_INFO_HEIGHT);
  const int size = GetRZPInfo(container.c_str(), image, RZP_INFO_BYTESIZE);
  if (p.w <= 0 || p.h <= 0 || size <= 0) return Picture{};
  const int stride = (p.w + 3) & ~3;
  std::vector<uint8_t> raw(std::max(size_t(size), size_t(stride) * size_t(p.h)));
  if (ExpandToMemory(container.c_str(), image, raw.data()) != 1) return Picture{};
  p.px.resize(size_t(p.w) * size_t(p.h));
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      p.px[size_t(y) * size_t(p.w) + size_t(x)] = raw[size_t(p.h - 1 - y) * size_t(stride) + size_t(x)];
  return p;
}

// The pixels of cell j (cells of cw x ch, perRow a row), row by row.
std::string Cell(const Picture& p, int j, int cw, int ch, int perRow) {
  std::string s;
  const int x0 = (j % perRow) * cw, y0 = (j / perRow) * ch;
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) s += char(p.at(x0 + x, y0 + y));
  return s;
}

int Opaque(const std::string& cell) {
  int n = 0;
  for (char c : cell) n += c != 0;
  return n;
}

constexpr int kSpace = 0x8140;  // "　", the one character drawn as an empty cell

struct TableCase {
  const char* file;
  const char* list;
  glyphs::Size size;
};
const TableCase kTables[] = {{"KanaTbl.dat", "small.txt", glyphs::kSmall},
                             {"KanaTbl2.dat", "large.txt", glyphs::kLarge}};

// The Latin faces: the table holds printable ASCII in code order (two bytes each, the code
// low); each face has a cell for every character and one for "missing", of 10 x 19 (16 a row)
// and 48 x 88 (8 a row); every character but the space has ink, the two faces' cells of
// different characters differ, and the missing cell is drawn.
TEST(AssetsGlyphs, LatinFacesHoldPrintableAscii) {
  const std::string table = ReadFile(kGame + "/Dat/LatinTbl.dat");
  ASSERT_EQ(table.size(), 2u * 95u);
  for (int j = 0; j < 95; ++j) {
    EXPECT_EQ(uint8_t(table[size_t(2 * j)]), 0x20 + j) << "glyph " << j;
    EXPECT_EQ(uint8_t(table[size_t(2 * j + 1)]), 0) << "glyph " << j;
  }
  const struct { int image, cw, ch, perRow; } faces[] = {{0, 10, 19, 16}, {1, 48, 88, 8}};
  for (const auto& f : faces) {
    SCOPED_TRACE(f.image);
    const Picture p = Load(f.image, kGame + "/Bmp/Latin.rzp");
    ASSERT_EQ(p.w, f.cw * f.perRow);
    ASSERT_EQ(p.h, f.ch * ((96 + f.perRow - 1) / f.perRow));
    std::set<std::string> shapes;
    for (int j = 0; j < 96; ++j) {
      const std::string cell = Cell(p, j, f.cw, f.ch, f.perRow);
      if (j == 0) {
        EXPECT_EQ(Opaque(cell), 0) << "the space";
        continue;
      }
      EXPECT_GT(Opaque(cell), 0) << "glyph " << j << " is empty";
      EXPECT_TRUE(shapes.insert(cell).second) << "glyph " << j << " looks like another";
    }
  }
}

// Each table: 264 codes, every one a double-byte Shift-JIS character, none twice, in the order
// of its list; and every character of every text of its size is in it.
TEST(AssetsGlyphs, TablesHoldEveryTextCharacter) {
  std::vector<glyphs::Text> texts;
  std::string error;
  ASSERT_TRUE(glyphs::ParseTexts(ReadFile(kAssets + "/glyphs/texts.txt"), texts, error)) << error;
  std::map<int, int> perSize;
  for (const TableCase& t : kTables) {
    SCOPED_TRACE(t.file);
    const std::vector<int> codes = ReadTable(t.file);
    ASSERT_EQ(codes.size(), 264u) << "not a 528-byte table";
    const std::vector<char32_t> list = List(t.list);
    ASSERT_EQ(list.size(), 264u);
    std::set<int> seen;
    for (int j = 0; j < 264; ++j) {
      EXPECT_GE(codes[size_t(j)], 0x8140) << "glyph " << j;
      EXPECT_NE(sjis::Decode(uint16_t(codes[size_t(j)])), U'\uFFFD') << "glyph " << j << " is no character";
      EXPECT_TRUE(seen.insert(codes[size_t(j)]).second) << "glyph " << j << " repeats a code";
      EXPECT_EQ(codes[size_t(j)], sjis::Lookup(list[size_t(j)])) << "glyph " << j << " differs from " << t.list;
    }
    for (const glyphs::Text& text : texts) {
      if (text.size != t.size) continue;
      ++perSize[t.size];
      // The text exactly as the game holds it, two bytes a character.
      const std::string sj = sjis::FromUtf8(text.utf8);
      ASSERT_EQ(sj.size(), 2 * text.chars.size()) << text.utf8;
      for (size_t i = 0; i < sj.size(); i += 2) {
        const int code = uint8_t(sj[i]) * 256 + uint8_t(sj[i + 1]);
        EXPECT_TRUE(seen.count(code)) << "\"" << text.utf8 << "\" (texts.txt line " << text.line << ") needs "
                                      << std::hex << code << ", which " << t.file << " lacks";
      }
    }
  }
  // Both sizes have texts (a size word misread would leave one table unchecked).
  EXPECT_GT(perSize[glyphs::kSmall], 40);
  EXPECT_GT(perSize[glyphs::kLarge], 5);
  // The long vowel and wave dash codes the captions use are the bytes of the tables.
  const std::vector<int> small = ReadTable("KanaTbl.dat"), large = ReadTable("KanaTbl2.dat");
  auto has = [](const std::vector<int>& t, int c) { return std::find(t.begin(), t.end(), c) != t.end(); };
  EXPECT_TRUE(has(large, 0x8160));  // "～" of "ゴ～ル！！"
  EXPECT_TRUE(has(large, 0x817C));  // "－" of "ポ－ズ！"
  EXPECT_TRUE(has(small, 0x817C));  // "－" of "リタ－ンキ－..."
  EXPECT_TRUE(has(small, 0x815B));  // "ー" of "ゴールサウンド"
}

// The name entry types Ａ..Ｚ as glyphs 198..223 of the small table and marks an empty place
// with glyph 5, which must show something.
TEST(AssetsGlyphs, NameEntryPlaces) {
  const std::vector<int> small = ReadTable("KanaTbl.dat");
  ASSERT_EQ(small.size(), 264u);
  for (int k = 0; k < 26; ++k) EXPECT_EQ(small[size_t(198 + k)], 0x8260 + k) << "glyph " << 198 + k;
  EXPECT_NE(small[5], kSpace);
  const Picture font0 = Load(0);
  ASSERT_EQ(font0.w, 209);
  EXPECT_GT(Opaque(Cell(font0, 5, 19, 19, 11)), 0);
}

struct ImageCase {
  int image;
  int w, h;            // picture size
  int cw, ch, perRow;  // cell geometry
  int cells;           // cells that must show something
  const char* table;   // glyph table of a character font, or null for digits
};
const ImageCase kImages[] = {
    {0, 11 * 19, 25 * 19, 19, 19, 11, 265, "KanaTbl.dat"},
    {1, 110, 20, 11, 20, 10, 10, nullptr},
    {2, 5 * 88, 53 * 88, 88, 88, 5, 265, "KanaTbl2.dat"},
    {3, 60, 11, 6, 11, 10, 10, nullptr},
};

// Font0..Font3: sizes and cell counts; every cell of a character shows something (only the
// full-width space is empty), so does cell 264, the mark of a missing character; no two cells
// of a font are alike (a cell drawn for the wrong character shows up as a twin); the colour
// key 0 surrounds the shapes.
TEST(AssetsGlyphs, FontImages) {
  ASSERT_GE(GetRZPInfo(kFont.c_str(), 0, RZP_INFO_IMAGECOUNT), 4) << kFont;
  for (const ImageCase& c : kImages) {
    SCOPED_TRACE("Font" + std::to_string(c.image));
    const Picture p = Load(c.image);
    ASSERT_EQ(p.w, c.w);
    ASSERT_EQ(p.h, c.h);
    std::vector<int> codes = c.table ? ReadTable(c.table) : std::vector<int>(10, 0);
    if (c.table) {
      ASSERT_EQ(codes.size(), 264u);
      codes.push_back(-1);  // cell 264
    }
    std::map<std::string, int> seen;
    int keyed = 0, all = 0;
    for (int j = 0; j < c.cells; ++j) {
      const std::string cell = Cell(p, j, c.cw, c.ch, c.perRow);
      if (codes[size_t(j)] == kSpace) {
        EXPECT_EQ(Opaque(cell), 0) << "the space of cell " << j << " shows something";
        continue;
      }
      EXPECT_GT(Opaque(cell), 0) << "cell " << j << " is empty";
      const auto [it, fresh] = seen.emplace(cell, j);
      EXPECT_TRUE(fresh) << "cells " << it->second << " and " << j << " are alike";
      // The top and bottom rows of a character cell are mostly key: the shapes sit inside
      // their cells (a sheet laid out with the wrong pitch cuts through them).
      if (c.table)
        for (int x = 0; x < c.cw; ++x) keyed += (cell[size_t(x)] == 0) + (cell[size_t((c.ch - 1) * c.cw + x)] == 0);
      if (c.table) all += 2 * c.cw;
    }
    EXPECT_GE(keyed * 10, all * 7) << "shapes fill their cells to the edge";
  }
}

}  // namespace
