// Glyph tables: loading the two table files (whole, short, missing, too long), the lookup of
// a character's glyph, and the centring of text coordinates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "tests/support/temp_folder.h"
#include "tests/text/text_fixture.h"
#include "text/caption.h"
#include "text/glyphs.h"

namespace {

namespace fs = std::filesystem;

// A glyph table file: the given characters' bytes in text order, then `padTo` bytes of the
// code of "＊" (or nothing more when padTo is 0).
std::string TableBytes(const std::string& sjis, size_t padTo) {
  std::string b = sjis;
  const std::string star = SJW("＊");
  while (b.size() < padTo) b += star;
  return b.substr(0, padTo ? padTo : b.size());
}

struct LoadCase {
  const char* name;
  bool writeSmall, writeLarge;
  std::string small, large;  // file contents
  int smallRead, largeRead;  // whole entries each file supplies (the rest stays 0)
};

class GlyphTableLoad : public TextFixture, public ::testing::WithParamInterface<LoadCase> {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    fs::create_directories(dir_ / "Dat");
    folder_.Enter();
  }
  void Write(const char* name, const std::string& bytes) {
    std::ofstream(dir_ / "Dat" / name, std::ios::binary) << bytes;
  }
  TempFolder folder_{"glyphs"};
  const fs::path dir_ = folder_.Path();
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

const std::string kKana = SJW("ゴ～ル！！あいうえお");  // 10 characters

const LoadCase kLoadCases[] = {
    {"whole_files", true, true, TableBytes(kKana, 528), TableBytes(SJW("ＴＡＳＫ"), 528), 264, 264},
    // 101 bytes: 50 whole entries and the low byte of entry 50, which matches no character.
    {"short_files_leave_zeros", true, true, TableBytes(kKana, 0), TableBytes(kKana, 101), 10, 50},
    {"missing_files_leave_zeros", false, false, "", "", 0, 0},
    {"only_the_large_file", false, true, "", TableBytes(kKana, 528), 0, 264},
    {"longer_file_reads_264_entries", true, true, TableBytes(kKana, 600), TableBytes(kKana, 528), 264, 264},
};

TEST_P(GlyphTableLoad, ReadsEntriesLowByteFirstAndLeavesTheRestZero) {
  const LoadCase& c = GetParam();
  if (c.writeSmall) Write("KanaTbl.dat", c.small);
  if (c.writeLarge) Write("KanaTbl2.dat", c.large);
  // Stale entries from before must not survive a load.
  SetTable(0, SJW("ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"), 240);
  LoadGlyphTables();
  // Entry j is bytes 2j (low) and 2j + 1 (high) of the file; bytes the file lacks are 0.
  const std::string* files[2] = {&c.small, &c.large};
  const int read[2] = {c.smallRead, c.largeRead};
  for (int t = 0; t < 2; ++t) {
    const std::string& f = *files[t];
    auto byte = [&f](size_t at) { return at < f.size() ? uint8_t(f[at]) : uint8_t(0); };
    int whole = 0;
    for (int j = 0; j < kGlyphCount; ++j) {
      const int16_t want = int16_t(uint16_t(byte(2 * size_t(j)) | (byte(2 * size_t(j) + 1) << 8)));
      ASSERT_EQ(GlyphTable[t][j], want) << "table " << t << " entry " << j;
      if (want != 0) whole = j + 1;
    }
    EXPECT_EQ(whole, read[t] + (f.size() % 2 && f.size() < 528 ? 1 : 0)) << "table " << t;
  }
  // The lead byte is the low byte: "ゴ" (83 53) is 0x5383, found at its place.
  if (c.smallRead > 0) {
    EXPECT_EQ(GlyphTable[0][0], int16_t(0x5383));
    EXPECT_EQ(FindGlyph(0, GlyphCode(SJW("ゴ"), 0)), 0);
    EXPECT_EQ(FindGlyph(0, GlyphCode(SJW("お"), 0)), 9);
  } else {
    EXPECT_EQ(FindGlyph(0, GlyphCode(SJW("ゴ"), 0)), kGlyphCount);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, GlyphTableLoad, ::testing::ValuesIn(kLoadCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

using GlyphLookup = TextFixture;

TEST_F(GlyphLookup, FirstOccurrenceWinsAndMissingIs264InEachSize) {
  SetTable(0, SJW("あいうあえ"));  // "あ" at 0 and 3
  SetTable(2, SJW("ＡＢＣ"), 100);
  SetTable(2, SJW("ＣＤ"), 200);  // "Ｃ" at 102 and 200
  struct Case {
    int size;
    const char* ch;
    int glyph;
  } cases[] = {
      {0, SJW("あ"), 0},   {0, SJW("う"), 2},   {0, SJW("え"), 4},
      {0, SJW("ん"), 264}, {0, SJW("Ａ"), 264},  // only in the large table
      {2, SJW("Ｃ"), 102}, {2, SJW("Ｄ"), 201}, {2, SJW("あ"), 264},
  };
  for (const Case& c : cases) EXPECT_EQ(FindGlyph(c.size, GlyphCode(c.ch, 0)), c.glyph) << sjis::ToUtf8(c.ch);
}

TEST_F(GlyphLookup, CellOfTheMissingGlyph) {
  // Glyph 264: column 0, row 24 of the small image; column 4, row 52 of the large one.
  const DDRect small = GlyphSource(GlyphCells(0), kGlyphCount), large = GlyphSource(GlyphCells(2), kGlyphCount);
  EXPECT_EQ(small.left, 0);
  EXPECT_EQ(small.top, 24 * 19);
  EXPECT_EQ(large.left, 4 * 88);
  EXPECT_EQ(large.top, 52 * 88);
  EXPECT_EQ(large.right - large.left, 88);
  EXPECT_EQ(small.bottom - small.top, 19);
}

TEST_F(GlyphLookup, CentringOfTextCoordinates) {
  struct Case {
    const char* text;
    int size, x, y, wantX, wantY;
  } cases[] = {
      {SJW("ゴ～ル！！"), 2, kCentred, kCentred, 100, 196},               // 440 wide, 88 high
      {SJW("リタ－ンキ－をおしてください"), 0, kCentred, 320, 187, 320},  // 266 wide
      {SJW("ふつう"), 0, kCentred, kCentred, 291, 230},
      {SJW("のこりじかん＝"), 0, 200, 90, 200, 90},  // not centred
      {SJW("　"), 0, 9998, 10000, 9998, 10000},      // only 9999 centres
      // Wider than the screen: 40 x 19 = 760 -> -60; 41 x 19 = 779 -> -139 / 2 = -69 (toward 0).
      {SJW("ああああああああああああああああああああああああああああああああああああああああ"), 0, kCentred, 0, -60, 0},
      {SJW("あああああああああああああああああああああああああああああああああああああああああ"), 0, kCentred, 0, -69,
       0},
  };
  for (const Case& c : cases) {
    Caption cap;
    cap.SetText(c.text, c.size, c.x, c.y);
    EXPECT_EQ(cap.X(), c.wantX) << sjis::ToUtf8(c.text);
    EXPECT_EQ(cap.Y(), c.wantY) << sjis::ToUtf8(c.text);
    EXPECT_EQ(cap.GlyphAt(cap.Count() - 1).homeX, IntToFixed(c.wantX + (cap.Count() - 1) * GlyphCells(c.size).width));
  }
}

}  // namespace
