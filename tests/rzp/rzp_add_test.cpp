// Appending bitmaps to a container: palettes shared or appended, directory and streams moved,
// every image still decoding to its own pixels.

#include "rzp_fixture.h"

using namespace rzptest;

namespace {

// A negative size is an error code from GetRZPInfo. Returning no bytes then makes the comparison
// with the picture's rows fail, instead of turning the code into a huge allocation.
Bytes Expand(const std::string& rzp, int index) {
  const int32_t size = GetRZPInfo(rzp.c_str(), index, RZP_INFO_BYTESIZE);
  if (size < 0) return {};
  Bytes b(size_t(size), 0xA5);  // the pictures' own alignment filler, so whole rows compare
  EXPECT_EQ(ExpandToMemory(rzp.c_str(), index, b.data()), RZP_OK);
  return b;
}

struct AddFixture {
  TempDir dir;
  std::string rzp = dir.Path("c.rzp");
  Picture first = TestPicture(13, 5, 1);
  Picture second = TestPicture(7, 3, 2);
  Bytes firstPal = TestPalette(1), secondPal = TestPalette(2);
  AddFixture() {
    WriteFile(dir.Path("first.bmp"), MakeBmp(first, firstPal));
    WriteFile(dir.Path("second.bmp"), MakeBmp(second, secondPal));
    // ASSERT_* returns from the function and cannot be used in a constructor, so a failed
    // compression is only recorded here and the test body still runs.
    EXPECT_EQ(CompressBmpFile(rzp.c_str(), dir.Path("first.bmp").c_str(), 1), RZP_OK);
  }
};

// The container starts with one palette: index 0 shares it, and index 1, equal to the count,
// appends the bitmap's own colours as a second one.
struct AddCase {
  int32_t paletteIndex;
  int expectedPalettes;
};

class Append : public ::testing::TestWithParam<AddCase> {};

TEST_P(Append, MovesStreamsAndKeepsOldImages) {
  const AddCase c = GetParam();
  AddFixture f;
  // Parsed before the append, which changes the file under the same path; the old offset and
  // streams are compared further down.
  const Parsed before = ParseContainer(ReadFile(f.rzp));
  ASSERT_EQ(AddBmpToRZP(f.rzp.c_str(), f.dir.Path("second.bmp").c_str(), c.paletteIndex, 1), RZP_OK);
  const Bytes file = ReadFile(f.rzp);
  const Parsed after = ParseContainer(file);

  ASSERT_EQ(after.paletteCount, c.expectedPalettes);
  ASSERT_EQ(after.imageCount, 2);
  EXPECT_EQ(after.palettes[0], f.firstPal);
  if (c.expectedPalettes == 2) {
    EXPECT_EQ(after.palettes[1], f.secondPal);
  }
  // Only the bitmap's colours are dropped when it shares palette 0.
  EXPECT_EQ(file.size(), 16 + 768 * size_t(c.expectedPalettes) + 128 + after.entries[0].controlLength +
                             after.entries[0].dataLength + after.entries[1].controlLength +
                             after.entries[1].dataLength);

  // The old streams moved behind the bigger table and directory, bytes unchanged.
  const uint32_t streamsStart = 16 + 768 * uint32_t(c.expectedPalettes) + 128;
  EXPECT_EQ(after.entries[0].offset, streamsStart);
  // The first stream used to start at 16 + 768 + 64 = 848. Sharing the palette moves it to 912, 64
  // further for the new entry; appending one moves it to 1680, 832 further.
  EXPECT_EQ(after.entries[0].offset - before.entries[0].offset, 768u * uint32_t(c.expectedPalettes - 1) + 64u);
  EXPECT_EQ(after.entries[0].control, before.entries[0].control);
  EXPECT_EQ(after.entries[0].data, before.entries[0].data);
  EXPECT_EQ(after.entries[1].offset, streamsStart + after.entries[0].controlLength + after.entries[0].dataLength);
  EXPECT_EQ(after.entries[1].name, "second.bmp");
  EXPECT_EQ(after.entries[1].palette, c.paletteIndex);
  EXPECT_EQ(GetRZPInfo(f.rzp.c_str(), 1, RZP_INFO_PALETTEINDEX), c.paletteIndex);

  EXPECT_EQ(Expand(f.rzp, 0), f.first.rows);
  EXPECT_EQ(Expand(f.rzp, 1), f.second.rows);
}

INSTANTIATE_TEST_SUITE_P(PaletteIndex, Append, ::testing::Values(AddCase{0, 1}, AddCase{1, 2}),
                         [](const ::testing::TestParamInfo<AddCase>& i) {
                           return "palette" + std::to_string(i.param.paletteIndex);
                         });

TEST(AppendMany, ChainsStreamsInDirectoryOrder) {
  AddFixture f;
  std::vector<Picture> pics = {f.first};
  for (int i = 0; i < 6; ++i) {
    // Widths 1, 18, 35, 52, 69 and 86 leave 3, 2, 1, 0, 3 and 2 alignment bytes per row.
    const Picture p = TestPicture(1 + i * 17, 2 + i, 10 + i);
    const std::string bmp = f.dir.Path("p" + std::to_string(i) + ".bmp");
    WriteFile(bmp, MakeBmp(p, TestPalette(10 + i)));
    const int32_t palettes = GetRZPInfo(f.rzp.c_str(), 0, RZP_INFO_PALETTECOUNT);
    // An odd i passes the current palette count, which appends a palette; an even i shares palette
    // 0. So i = 1, 3 and 5 add palettes 1, 2 and 3, giving the four checked below.
    ASSERT_EQ(AddBmpToRZP(f.rzp.c_str(), bmp.c_str(), i % 2 ? palettes : 0, 1), RZP_OK) << i;
    pics.push_back(p);
  }
  const Parsed c = ParseContainer(ReadFile(f.rzp));
  ASSERT_EQ(c.imageCount, 7);
  EXPECT_EQ(c.paletteCount, 4);
  uint32_t next = 16 + 768 * 4 + 64 * 7;
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(c.entries[size_t(i)].offset, next) << i;
    next += c.entries[size_t(i)].controlLength + c.entries[size_t(i)].dataLength;
    EXPECT_EQ(Expand(f.rzp, i), pics[size_t(i)].rows) << i;
  }
  // After the loop, next is the end of the last stream, so equality rules out trailing bytes.
  EXPECT_EQ(ReadFile(f.rzp).size(), next);
}

TEST(AppendLayout, ReadsOldStreamsAtTheirEntriesOffsets) {
  // A container whose streams are not in directory order (image 1's streams come first):
  // appending keeps every picture.
  TempDir dir;
  RawContainer raw;
  raw.palettes = TestPalette(0);
  RawEntry a;
  a.name = "a.bmp";
  a.width = 2;
  a.height = 1;
  a.controlLength = 1;
  a.dataLength = 1;
  // Offsets here count from the start of raw.streams.
  a.offset = 2;  // after image b's two bytes
  RawEntry b = a;
  b.name = "b.bmp";
  b.offset = 0;
  raw.entries = {a, b};
  // Reading the streams in directory order would give image a the 7s that belong to b.
  raw.streams = {0x02, 0x07, 0x02, 0x05};  // b: two of 7; a: two of 5
  const std::string rzp = dir.Path("r.rzp");
  WriteFile(rzp, MakeContainer(raw));
  WriteFile(dir.Path("n.bmp"), MakeBmp(TestPicture(3, 1, 4), TestPalette(4)));
  ASSERT_EQ(AddBmpToRZP(rzp.c_str(), dir.Path("n.bmp").c_str(), 0, 1), RZP_OK);
  // Two pixels in a stride of 4: the last two bytes keep Expand's filler.
  EXPECT_EQ(Expand(rzp, 0), (Bytes{5, 5, 0xA5, 0xA5}));
  EXPECT_EQ(Expand(rzp, 1), (Bytes{7, 7, 0xA5, 0xA5}));
  EXPECT_EQ(Expand(rzp, 2), TestPicture(3, 1, 4).rows);
}

TEST(AppendRefused, PaletteThatDoesNotExistLeavesContainer) {
  AddFixture f;
  const Bytes before = ReadFile(f.rzp);
  // With one palette, 0 and 1 are the usable indices; 2 would leave a gap in the table.
  for (int32_t index : {-1, 2, 1000})
    EXPECT_EQ(AddBmpToRZP(f.rzp.c_str(), f.dir.Path("second.bmp").c_str(), index, 1), RZP_ERR_SEEK_PALETTE) << index;
  EXPECT_EQ(ReadFile(f.rzp), before);
  EXPECT_EQ(ListDir(f.dir.dir()), (std::vector<std::string>{"c.rzp", "first.bmp", "second.bmp"}));
}

}  // namespace
