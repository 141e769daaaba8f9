// Bitmap -> container -> memory and bitmap again, over widths that exercise every alignment,
// and the kinds of source bitmap the compressors take or refuse.

#include <cstring>
#include <ostream>

#include "rzp_fixture.h"

using namespace rzptest;

namespace {

// The bitmap CreateBmpFile is expected to write for a picture: fixed headers, 256 colours,
// alignment bytes zero.
Bytes ExpectedBmp(const Picture& p, const Bytes& palette) {
  // Rows are padded to whole groups of four bytes, so a width of 13 gives a stride of 16 and a
  // width of 5 gives 8.
  const uint32_t stride = uint32_t(Stride(p.width));
  const uint32_t size = stride * uint32_t(p.height);
  Bytes b = {'B', 'M'};
  // The pixels start at 1078: 14 bytes of file header, 40 of info header and 256 colours of 4
  // bytes each. The same number is written below as the pixel offset.
  Put32(b, 1078 + size);
  Put32(b, 0);
  Put32(b, 1078);
  for (uint32_t v : {40u, uint32_t(p.width), uint32_t(p.height)}) Put32(b, v);
  Put16(b, 1);
  Put16(b, 8);
  // In order: no compression, the image size with alignment bytes, two zero resolutions, 256
  // colours used and 0 important ones.
  for (uint32_t v : {0u, size, 0u, 0u, 256u, 0u}) Put32(b, v);
  for (int i = 0; i < 256; ++i) {
    // The palette holds red, green, blue, while a bitmap's colour table wants blue, green, red and
    // a zero byte, hence the reversed indices.
    b.push_back(palette[size_t(3 * i + 2)]);
    b.push_back(palette[size_t(3 * i + 1)]);
    b.push_back(palette[size_t(3 * i)]);
    b.push_back(0);
  }
  for (int y = 0; y < p.height; ++y) {
    const auto row = p.rows.begin() + y * int(stride);
    // Only the pixels are copied. The alignment bytes come from the next line, so whatever the
    // picture holds there never reaches the expected file.
    b.insert(b.end(), row, row + p.width);
    b.insert(b.end(), stride - uint32_t(p.width), 0);
  }
  return b;
}

struct Size2 {
  int width, height;
};

class RoundTrip : public ::testing::TestWithParam<Size2> {};

// Takes one picture through every step in turn. Each stage is compared with the source picture or
// with the parsed container, so a failure shows which direction broke.
TEST_P(RoundTrip, BitmapContainerMemoryBitmap) {
  const auto [w, h] = GetParam();
  TempDir dir;
  const Picture pic = TestPicture(w, h, w * 31 + h);
  const Bytes pal = TestPalette(3);
  const std::string bmp = dir.Path("pic.bmp"), rzp = dir.Path("pic.rzp"), out = dir.Path("out.bmp");
  WriteFile(bmp, MakeBmp(pic, pal));
  ASSERT_EQ(CompressBmpFile(rzp.c_str(), bmp.c_str(), 1), RZP_OK);

  const int stride = Stride(w);
  EXPECT_EQ(GetRZPInfo(rzp.c_str(), 0, RZP_INFO_WIDTH), w);
  EXPECT_EQ(GetRZPInfo(rzp.c_str(), 0, RZP_INFO_HEIGHT), h);
  EXPECT_EQ(GetRZPInfo(rzp.c_str(), 0, RZP_INFO_BYTESIZE), stride * h);
  EXPECT_EQ(GetRZPInfo(rzp.c_str(), 0, RZP_INFO_IMAGECOUNT), 1);
  EXPECT_EQ(GetRZPInfo(rzp.c_str(), 0, RZP_INFO_PALETTECOUNT), 1);
  EXPECT_EQ(GetRZPInfo(rzp.c_str(), 0, RZP_INFO_PALETTEINDEX), 0);

  // The layout of a new container, and CalcRZPSize predicting its streams exactly.
  const Bytes file = ReadFile(rzp);
  const Parsed c = ParseContainer(file);
  ASSERT_EQ(c.entries.size(), 1u);
  const ParsedEntry& e = c.entries[0];
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 16), (Bytes{'R', 'Z', 'P', '2', 2, 0, 0, 0, 16, 0, 0, 0, 1, 0, 1, 0}));
  EXPECT_EQ(c.palettes[0], pal);
  EXPECT_EQ(e.name, "pic.bmp");
  EXPECT_EQ(e.mode, 1);
  // The streams follow the 16-byte header, one palette of 768 bytes and one directory entry of 64
  // bytes: 16 + 768 + 64 = 848.
  EXPECT_EQ(e.offset, 848u);
  // The file ends exactly where the two streams do, which rules out gaps and trailing bytes.
  EXPECT_EQ(file.size(), 848u + e.controlLength + e.dataLength);
  const Bytes bmpBytes = MakeBmp(pic, pal);
  RzpBitmapInfoHeader info;
  // The info header sits right behind the 14-byte file header. Copying it out avoids reading a
  // struct at an address that may not be aligned for it.
  std::memcpy(&info, bmpBytes.data() + 14, 40);
  uint32_t cs = 0, ds = 0;
  // The return value is the sum of both stream lengths, and the two out parameters give them
  // singly.
  EXPECT_EQ(CalcRZPSize(bmpBytes.data() + 1078, 1, &info, &cs, &ds), int32_t(e.controlLength + e.dataLength));
  EXPECT_EQ(cs, e.controlLength);
  EXPECT_EQ(ds, e.dataLength);

  // Memory: pixels in place, alignment bytes as the buffer held them, nothing beyond.
  Bytes buffer(size_t(stride * h + stride), 0xCD);
  ASSERT_EQ(ExpandToMemory(rzp.c_str(), 0, buffer.data()), RZP_OK);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < stride; ++x) {
      // The buffer starts as 0xCD throughout, so an alignment byte that no longer holds 0xCD was
      // written by ExpandToMemory.
      const uint8_t want = x < w ? pic.rows[size_t(y * stride + x)] : 0xCD;
      ASSERT_EQ(buffer[size_t(y * stride + x)], want) << "x " << x << " y " << y;
    }
  // The buffer has one row more than the image. For 13x9 that is 144 image bytes and 16 guard
  // bytes, and the guard must come back untouched.
  EXPECT_EQ(Bytes(buffer.end() - stride, buffer.end()), Bytes(size_t(stride), 0xCD));

  // And back to a bitmap, which compresses to the very same streams.
  ASSERT_EQ(CreateBmpFile(rzp.c_str(), 0, out.c_str()), RZP_OK);
  // The written file can differ from the source bitmap in its alignment bytes, so it is compared
  // with ExpectedBmp and not with the bytes of pic.bmp.
  EXPECT_EQ(ReadFile(out), ExpectedBmp(pic, pal));
  ASSERT_EQ(CompressBmpFile(dir.Path("again.rzp").c_str(), out.c_str(), 1), RZP_OK);
  const Parsed again = ParseContainer(ReadFile(dir.Path("again.rzp")));
  ASSERT_EQ(again.entries.size(), 1u);
  EXPECT_EQ(again.entries[0].control, e.control);
  EXPECT_EQ(again.entries[0].data, e.data);
}

// The widths cover each possible number of alignment bytes: 1, 5 and 13 need three, 2 needs two, 3
// and 127 need one, and 4, 128 and 256 need none.
INSTANTIATE_TEST_SUITE_P(OddWidths, RoundTrip,
                         ::testing::Values(Size2{1, 1}, Size2{1, 5}, Size2{2, 3}, Size2{3, 7}, Size2{4, 2}, Size2{5, 4},
                                           Size2{13, 9}, Size2{127, 3}, Size2{128, 2}, Size2{129, 2}, Size2{255, 4},
                                           Size2{256, 1}, Size2{257, 3}, Size2{640, 2}),
                         [](const ::testing::TestParamInfo<Size2>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

// Source bitmaps that differ from the plain layout but hold the same picture.
struct SourceCase {
  const char* what;
  BmpOptions options;
};
// GoogleTest prints a parameter through this operator. Without it a failing case would show up as
// raw bytes.
std::ostream& operator<<(std::ostream& o, const SourceCase& c) { return o << c.what; }

class SourceBitmaps : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SourceBitmaps, GiveThePictureAndColours) {
  const SourceCase& c = GetParam();
  TempDir dir;
  const Picture pic = TestPicture(13, 4, 9);
  const Bytes pal = TestPalette(5);
  WriteFile(dir.Path("s.bmp"), MakeBmp(pic, pal, c.options));
  const std::string rzp = dir.Path("s.rzp");
  ASSERT_EQ(CompressBmpFile(rzp.c_str(), dir.Path("s.bmp").c_str(), 1), RZP_OK);
  EXPECT_EQ(GetRZPInfo(rzp.c_str(), 0, RZP_INFO_HEIGHT), 4);
  EXPECT_EQ(GetRZPInfo(rzp.c_str(), 0, RZP_INFO_BYTESIZE), 16 * 4);

  // A count of 0 in the header stands for the full 256 colours of an 8-bit bitmap.
  const uint32_t colours = c.options.coloursUsed == 0 ? 256 : c.options.coloursUsed;
  Bytes wantPal(768, 0);
  // Colours past the end of a short table must read as zero. With 16 colours the first 48 bytes
  // come from the bitmap and the other 720 stay 0.
  std::copy(pal.begin(), pal.begin() + 3 * colours, wantPal.begin());
  // Filled with a value other than zero, so the expected zeros must really have been written by
  // GetPaletteEntry.
  Bytes gotPal(768, 0xEE);
  ASSERT_EQ(GetPaletteEntry(rzp.c_str(), 0, gotPal.data()), RZP_OK);
  EXPECT_EQ(gotPal, wantPal);

  // Rows are stored bottom row first whatever order the bitmap used.
  Bytes buffer(64, 0);
  ASSERT_EQ(ExpandToMemory(rzp.c_str(), 0, buffer.data()), RZP_OK);
  for (int y = 0; y < 4; ++y) {
    // In a top-down bitmap the first row of the file is the top one, which the container stores
    // last. Stored row 0 is then file row 3, and stored row 3 is file row 0.
    const int fileRow = c.options.topDown ? 3 - y : y;
    for (int x = 0; x < 13; ++x)
      ASSERT_EQ(buffer[size_t(y * 16 + x)], pic.rows[size_t(fileRow * 16 + x)]) << "x " << x << " y " << y;
  }
}

// The third option is the image size field and the fourth the number of colours used. The larger
// size is 66 where the rows take 64, and the surplus must not change the stored image.
INSTANTIATE_TEST_SUITE_P(Layouts, SourceBitmaps,
                         ::testing::Values(SourceCase{"plain", {}}, SourceCase{"image size 0", {8, 0, 0, 256, false}},
                                           SourceCase{"image size larger", {8, 0, 16 * 4 + 2, 256, false}},
                                           SourceCase{"colours used 0 means 256", {8, 0, -1, 0, false}},
                                           SourceCase{"short colour table", {8, 0, -1, 16, false}},
                                           SourceCase{"top-down rows", {8, 0, -1, 256, true}}),
                         [](const ::testing::TestParamInfo<SourceCase>& i) {
                           return "case" + std::to_string(i.index);
                         });

// The height is still stored as a positive 2, although the source rows run top-down. Each stream
// consists of a single zero byte even though there are no pixels.
TEST(SourceBitmapsEmpty, TopDownWithoutColumnsIsAnEmptyImage) {
  TempDir dir;
  Picture empty;
  empty.height = 2;  // no columns, so no pixel bytes
  BmpOptions o;
  o.topDown = true;
  WriteFile(dir.Path("e.bmp"), MakeBmp(empty, TestPalette(1), o));
  ASSERT_EQ(CompressBmpFile(dir.Path("e.rzp").c_str(), dir.Path("e.bmp").c_str(), 1), RZP_OK);
  const Parsed c = ParseContainer(ReadFile(dir.Path("e.rzp")));
  ASSERT_EQ(c.entries.size(), 1u);
  EXPECT_EQ(c.entries[0].width, 0);
  EXPECT_EQ(c.entries[0].height, 2);
  EXPECT_EQ(c.entries[0].control, Bytes{0});
  EXPECT_EQ(c.entries[0].data, Bytes{0});
}

TEST(BmpInfoHeader, DescribesTheImage) {
  TempDir dir;
  WriteFile(dir.Path("a.bmp"), MakeBmp(TestPicture(13, 6, 1), TestPalette(1)));
  ASSERT_EQ(CompressBmpFile(dir.Path("a.rzp").c_str(), dir.Path("a.bmp").c_str(), 1), RZP_OK);
  RzpBitmapInfoHeader h;
  // Filling the struct first means that the fields expected to be 0 must have been set by the
  // call.
  std::memset(&h, 0xEE, sizeof h);
  ASSERT_EQ(GetBmpInfoHeader(dir.Path("a.rzp").c_str(), 0, &h), RZP_OK);
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 13);
  EXPECT_EQ(h.biHeight, 6);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 8);
  EXPECT_EQ(h.biCompression, 0u);
  // The image size counts alignment bytes: 13 pixels take 16 bytes a row.
  EXPECT_EQ(h.biSizeImage, 16u * 6u);
  EXPECT_EQ(h.biXPelsPerMeter, 0);
  EXPECT_EQ(h.biYPelsPerMeter, 0);
  EXPECT_EQ(h.biClrUsed, 256u);
  EXPECT_EQ(h.biClrImportant, 0u);
}

TEST(BackslashPaths, AreMappedToFolders) {
  TempDir dir;
  WriteFile(dir.Path("b.bmp"), MakeBmp(TestPicture(3, 3, 2), TestPalette(2)));
  std::string bmp = dir.Path("b.bmp"), rzp = dir.Path("b.rzp");
  // Every separator is turned round, including those of the folder part. The file is then looked
  // up by its ordinary path, which shows that no file with backslashes in its name was made
  // instead.
  for (std::string* s : {&bmp, &rzp})
    for (char& ch : *s)
      if (ch == '/') ch = '\\';
  ASSERT_EQ(CompressBmpFile(rzp.c_str(), bmp.c_str(), 1), RZP_OK);
  EXPECT_TRUE(Exists(dir.Path("b.rzp")));
  EXPECT_EQ(GetRZPInfo(rzp.c_str(), 0, RZP_INFO_WIDTH), 3);
  // A name has at most 20 bytes, and one more is needed for the closing zero.
  char name[21];
  ASSERT_EQ(GetOrgName(rzp.c_str(), 0, name), RZP_OK);
  EXPECT_STREQ(name, "b.bmp");  // the base name after the last separator of either kind
}

struct CalcCase {
  const char* what;
  int32_t mode;
  Bytes pixels;
  uint32_t control, data;
};
std::ostream& operator<<(std::ostream& o, const CalcCase& c) { return o << c.what; }

class CalcSize : public ::testing::TestWithParam<CalcCase> {};

TEST_P(CalcSize, CountsBothStreams) {
  const CalcCase& c = GetParam();
  RzpBitmapInfoHeader h{};
  h.biSize = 40;
  // All pixels form a single row. The height stays 0, since the number of rows follows from the
  // image size.
  h.biWidth = int32_t(c.pixels.size());
  h.biSizeImage = uint32_t(Stride(h.biWidth));
  Bytes row = c.pixels;
  // The row is filled up to its stride with 0x77, a value that none of the cases use, so a counted
  // alignment byte would change the sizes.
  row.resize(h.biSizeImage, 0x77);
  uint32_t cs = 0, ds = 0;
  EXPECT_EQ(CalcRZPSize(row.data(), c.mode, &h, &cs, &ds), int32_t(c.control + c.data));
  EXPECT_EQ(cs, c.control);
  EXPECT_EQ(ds, c.data);
  // Both out pointers may be null; the total is still returned.
  EXPECT_EQ(CalcRZPSize(row.data(), c.mode, &h, nullptr, nullptr), int32_t(c.control + c.data));
}

// The first case splits into a run of two 1s, the literals 2 and 3, a run of three 4s and a lone
// 5. That is four control bytes and 1 + 2 + 1 + 1 = 5 data bytes. In the second, 132 equal pixels
// are too many for one run.
INSTANTIATE_TEST_SUITE_P(Modes, CalcSize,
                         ::testing::Values(CalcCase{"mode 1", 1, {1, 1, 2, 3, 4, 4, 4, 5}, 4, 5},
                                           CalcCase{"mode 1, 132 equal", 1, Bytes(132, 9), 2, 2},
                                           CalcCase{"other modes give 1 and 1", 7, {1, 2, 3}, 1, 1},
                                           CalcCase{"negative mode", -1, {1, 2, 3}, 1, 1},
                                           // Plain runs: a run of three, then a new value; one more of each at the end.
                                           CalcCase{"mode 0", 0, {5, 5, 5, 7}, 3, 3},
                                           // 255 counted pixels fill a run; the next one only closes it.
                                           CalcCase{"mode 0, 256 equal", 0, Bytes(256, 3), 3, 2},
                                           CalcCase{"mode 0, no pixels", 0, {}, 1, 1}),
                         [](const ::testing::TestParamInfo<CalcCase>& i) { return "case" + std::to_string(i.index); });

// Only the width and the image size count: the height plays no part.
TEST(CalcSizeRows, ImageSizeAloneGivesTheRows) {
  const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 9};
  struct Case {
    int32_t height;
    uint32_t size, control, data;
  } cases[] = {
      {1, 16, 4, 9},  // both rows: 1, a literal run of 2..7, a run of eight 8s, then 9
      {2, 0, 1, 1},   // no pixel bytes at all
      {-5, 8, 3, 8},  // the first row only: 1, 2..7, 8
  };
  // Eight pixels a row need no alignment bytes, so 16 bytes are two rows even with a height of 1,
  // and 8 bytes are one row even with a height of -5.
  for (const Case& c : cases) {
    RzpBitmapInfoHeader h{};
    h.biWidth = 8;
    h.biHeight = c.height;
    h.biSizeImage = c.size;
    uint32_t cs = 0, ds = 0;
    CalcRZPSize(pixels.data(), 1, &h, &cs, &ds);
    EXPECT_EQ(cs, c.control) << c.height << " " << c.size;
    EXPECT_EQ(ds, c.data) << c.height << " " << c.size;
  }
}

TEST(CalcSizeRows, AlignmentBytesAreNotCounted) {
  // Two rows of three equal pixels with different alignment bytes: one run of six.
  const Bytes pixels = {4, 4, 4, 0x11, 4, 4, 4, 0x22};
  RzpBitmapInfoHeader h{};
  h.biWidth = 3;
  // Three pixels have a stride of 4, so 8 bytes make two rows. The run has to carry on from the
  // first row into the second, past the byte 0x11.
  h.biSizeImage = 8;
  uint32_t cs = 0, ds = 0;
  EXPECT_EQ(CalcRZPSize(pixels.data(), 1, &h, &cs, &ds), 2);
  EXPECT_EQ(cs, 1u);
  EXPECT_EQ(ds, 1u);
}

}  // namespace
