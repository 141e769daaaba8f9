// The run/literal streams: what the compressor writes for given pixels, and what
// ExpandToMemory makes of given streams (including damaged ones).

#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "rzp_fixture.h"

using namespace rzptest;

namespace {

struct EncodeCase {
  const char* what;
  Bytes pixels;
  Bytes control;
  Bytes data;
};
std::ostream& operator<<(std::ostream& o, const EncodeCase& c) { return o << c.what; }

Bytes Repeat(size_t n, uint8_t v) { return Bytes(n, v); }
Bytes Iota(size_t n, uint8_t first) {
  Bytes b(n);
  std::iota(b.begin(), b.end(), first);
  return b;
}
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Compresses the pixels as one bitmap row and returns the container's single entry.
ParsedEntry CompressRow(const TempDir& dir, const Bytes& pixels, int height = 1) {
  Picture p;
  p.width = int(pixels.size()) / height;
  p.height = height;
  const int stride = Stride(p.width);
  p.rows.assign(size_t(stride * height), 0xA5);
  for (int y = 0; y < height; ++y)
    std::copy(pixels.begin() + y * p.width, pixels.begin() + (y + 1) * p.width, p.rows.begin() + y * stride);
  WriteFile(dir.Path("row.bmp"), MakeBmp(p, TestPalette(1)));
  EXPECT_EQ(CompressBmpFile(dir.Path("row.rzp").c_str(), dir.Path("row.bmp").c_str(), 1), RZP_OK);
  const Parsed c = ParseContainer(ReadFile(dir.Path("row.rzp")));
  EXPECT_EQ(c.imageCount, 1);
  return c.entries.empty() ? ParsedEntry{} : c.entries[0];
}

class Encoder : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Encoder, WritesTheExpectedStreams) {
  const EncodeCase& c = GetParam();
  TempDir dir;
  const ParsedEntry e = CompressRow(dir, c.pixels);
  EXPECT_EQ(e.control, c.control);
  EXPECT_EQ(e.data, c.data);
  EXPECT_EQ(e.controlLength, c.control.size());
  EXPECT_EQ(e.dataLength, c.data.size());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Encoder,
    ::testing::Values(EncodeCase{"repeat, literal, repeat", {1, 2, 3, 3}, {0x01, 0x81, 0x02}, {1, 2, 3}},
                      EncodeCase{"all different", Iota(8, 1), {0x01, 0x86, 0x01}, Iota(8, 1)},
                      EncodeCase{"mixed", {1, 1, 2, 3, 4, 4, 4, 5}, {0x02, 0x82, 0x03, 0x01}, {1, 2, 3, 4, 5}},
                      EncodeCase{"132 equal: a full run and the rest", Repeat(132, 9), {0x7F, 0x05}, {9, 9}},
                      EncodeCase{"127 equal fill exactly one run", Repeat(127, 4), {0x7F}, {4}},
                      EncodeCase{"128 equal", Repeat(128, 4), {0x7F, 0x01}, {4, 4}},
                      EncodeCase{"one pixel", {7}, {0x01}, {7}},
                      // The look-ahead b starts at 0 and only moves from the third pixel on, so of two
                      // pixels the second opens a literal run unless it is 0.
                      EncodeCase{"two different", {7, 8}, {0x01, 0x81}, {7, 8}},
                      EncodeCase{"two different, the second 0", {7, 0}, {0x01, 0x01}, {7, 0}},
                      // 0 opens a repeat run, 1..127 fill one literal run, 128 starts a new repeat run that
                      // a new literal run follows, and the last pixel forms a run of its own.
                      EncodeCase{"literal longer than 127", Iota(200, 0), {0x01, 0xFF, 0x01, 0xC6, 0x01}, Iota(200, 0)},
                      EncodeCase{
                          "literal ended by two equal pixels", {1, 2, 3, 5, 5, 5}, {0x01, 0x82, 0x03}, {1, 2, 3, 5}},
                      EncodeCase{"no pixels", {}, {0x00}, {0x00}}),
    [](const ::testing::TestParamInfo<EncodeCase>& tc) { return "case" + std::to_string(tc.index); });

TEST(EncoderRows, AlignmentBytesPlayNoPart) {
  // 13 x 3 pixels (stride 16, alignment bytes 0xA5) compress exactly like one row of 39.
  TempDir dir;
  const Picture p = TestPicture(13, 3, 5);
  const Bytes pixels = PixelsOf(p);
  const ParsedEntry rows = CompressRow(dir, pixels, 3);
  const ParsedEntry row = CompressRow(dir, pixels, 1);
  ASSERT_FALSE(rows.control.empty());
  EXPECT_EQ(rows.control, row.control);
  EXPECT_EQ(rows.data, row.data);
  EXPECT_EQ(rows.byteSize, 16u * 3u);
}

struct DecodeCase {
  const char* what;
  int width, height;
  Bytes control, data;
  int32_t result;
  Bytes expected;  // the whole image buffer; 0xCD = untouched
};
std::ostream& operator<<(std::ostream& o, const DecodeCase& c) { return o << c.what; }

constexpr uint8_t U = 0xCD;  // what the buffer held before

class Decoder : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoder, FillsOnlyPixelsAndStaysInsideAndTheExportAgrees) {
  const DecodeCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.Path("d.rzp");
  WriteFile(path, MakeContainer(OneImage(c.width, c.height, c.control, c.data)));
  const int32_t size = GetRZPInfo(path.c_str(), 0, RZP_INFO_BYTESIZE);
  ASSERT_EQ(size_t(size), c.expected.size());
  Bytes buffer(size_t(size) + 16, U);  // 16 guard bytes after the image
  EXPECT_EQ(ExpandToMemory(path.c_str(), 0, buffer.data()), c.result);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + size), c.expected);
  EXPECT_EQ(Bytes(buffer.begin() + size, buffer.end()), Bytes(16, U)) << "wrote past the image";
  // The picture export decodes the same table the same way: the same result, and the same
  // pixels where ExpandToMemory wrote any (the rest of the bitmap, alignment included, 0).
  const std::string bmp = dir.Path("d.bmp");
  EXPECT_EQ(CreateBmpFile(path.c_str(), 0, bmp.c_str()), c.result);
  if (c.result != RZP_OK) return;
  const Bytes file = ReadFile(bmp);
  ASSERT_EQ(file.size(), 1078 + c.expected.size());
  Bytes zeroed = c.expected;
  for (uint8_t& b : zeroed) b = b == U ? 0 : b;
  EXPECT_EQ(Bytes(file.begin() + 1078, file.end()), zeroed);
}

Bytes Row127(uint8_t first) {
  Bytes r = Iota(127, first);
  r.push_back(U);
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, Decoder,
    ::testing::Values(
        DecodeCase{"repeat run crossing a row end", 3, 2, {0x06}, {9}, RZP_OK, {9, 9, 9, U, 9, 9, 9, U}},
        DecodeCase{
            "literal run crossing a row end", 3, 2, {0x86}, {1, 2, 3, 4, 5, 6}, RZP_OK, {1, 2, 3, U, 4, 5, 6, U}},
        DecodeCase{
            "width 1: three alignment bytes per row", 1, 3, {0x03}, {4}, RZP_OK, {4, U, U, U, 4, U, U, U, 4, U, U, U}},
        DecodeCase{"127-pixel repeat and literal runs",
                   127,
                   2,
                   {0x7F, 0xFF},
                   Cat({5}, Iota(127, 0)),
                   RZP_OK,
                   Cat(Cat(Repeat(127, 5), {U}), Row127(0))},
        DecodeCase{"count-0 control bytes write nothing and use one data byte",
                   2,
                   1,
                   {0x00, 0x01, 0x80, 0x01},
                   {1, 2, 3, 4},
                   RZP_OK,
                   {2, 4, U, U}},
        DecodeCase{"stops at width x height", 2, 1, {0x05, 0x03}, {7, 8}, RZP_OK, {7, 7, U, U}},
        DecodeCase{"a literal cut at width x height needs no more data", 2, 1, {0x84}, {1, 2}, RZP_OK, {1, 2, U, U}},
        DecodeCase{"control stream ends early: the rest stays", 4, 2, {0x03}, {6}, RZP_OK, {6, 6, 6, U, U, U, U, U}},
        DecodeCase{"literal asks for more data than there is", 4, 1, {0x84}, {1, 2}, RZP_ERR_READ_DATA, {1, 2, U, U}},
        DecodeCase{"repeat run without a data byte", 4, 1, {0x01, 0x01}, {3}, RZP_ERR_READ_DATA, {3, U, U, U}},
        DecodeCase{"empty image", 0, 0, {0x00}, {0x00}, RZP_OK, {}},
        DecodeCase{"no streams at all", 4, 1, {}, {}, RZP_OK, {U, U, U, U}}),
    [](const ::testing::TestParamInfo<DecodeCase>& tc) { return "case" + std::to_string(tc.index); });

// The decoding the container format describes, one pixel at a time: what ExpandToMemory's
// block-wise decoder must match byte for byte, stop for stop.
int32_t PlainDecode(int width, int height, const Bytes& control, const Bytes& data, Bytes* image) {
  size_t cp = 0, dp = 0;
  unsigned left = 0;
  bool literal = false;
  uint8_t colour = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      while (left == 0) {
        if (cp >= control.size()) return RZP_OK;
        const uint8_t c = control[cp++];
        left = c & 0x7Fu;
        literal = (c & 0x80u) != 0;
        if (left == 0) {
          ++dp;
          continue;
        }
        if (!literal) {
          if (dp >= data.size()) return RZP_ERR_READ_DATA;
          colour = data[dp++];
        }
      }
      uint8_t pixel = colour;
      if (literal) {
        if (dp >= data.size()) return RZP_ERR_READ_DATA;
        pixel = data[dp++];
      }
      (*image)[size_t(y) * size_t(Stride(width)) + size_t(x)] = pixel;
      --left;
    }
  return RZP_OK;
}

// Random streams of every kind (short and long runs of both sorts, empty runs, data streams
// too short or too long, control streams that end early) over widths that cross every
// alignment: the result and every byte of the buffer agree with the plain decoding.
TEST(DecoderRandom, MatchesThePlainDecoding) {
  std::mt19937 rng(16);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  TempDir dir;
  const std::string path = dir.Path("r.rzp");
  int errors = 0, complete = 0;
  constexpr int kPerContainer = 50;
  for (int batch = 0; batch < 8; ++batch) {
    struct Case {
      int width, height;
      Bytes control, data;
      bool covers;
    };
    std::vector<Case> cases;
    RawContainer container;
    container.palettes = TestPalette(0);
    for (int i = 0; i < kPerContainer; ++i) {
      Case c;
      c.width = pick(1, 70) + (i % 4 == 0 ? 200 : 0);
      c.height = pick(1, 12);
      const size_t pixels = size_t(c.width) * size_t(c.height);
      size_t covered = 0;
      const size_t target = pixels + size_t(pick(-int(pixels) / 4, 40));
      while (covered < target) {
        const int kind = pick(0, 9);
        const int n = kind == 0 ? 0 : kind < 3 ? pick(100, 127) : kind < 5 ? pick(13, 20) : pick(1, 12);
        const bool lit = pick(0, 1) == 1;
        c.control.push_back(uint8_t((lit ? 0x80 : 0) | n));
        for (int k = 0; k < (lit ? n : 1); ++k) c.data.push_back(uint8_t(pick(0, 255)));
        covered += size_t(n);
      }
      if (pick(0, 5) == 0) c.data.resize(c.data.size() - std::min<size_t>(c.data.size(), size_t(pick(1, 30))));
      c.covers = covered >= pixels;
      AddImage(&container, c.width, c.height, c.control, c.data);
      cases.push_back(std::move(c));
    }
    WriteFile(path, MakeContainer(container));
    for (int i = 0; i < kPerContainer; ++i) {
      const Case& c = cases[size_t(i)];
      const size_t size = size_t(Stride(c.width)) * size_t(c.height);
      Bytes expected(size + 16, U), buffer(size + 16, U);
      const int32_t want = PlainDecode(c.width, c.height, c.control, c.data, &expected);
      ASSERT_EQ(ExpandToMemory(path.c_str(), i, buffer.data()), want) << "batch " << batch << ", image " << i;
      ASSERT_EQ(buffer, expected) << "batch " << batch << ", image " << i << ", width " << c.width;
      errors += want != RZP_OK;
      complete += want == RZP_OK && c.covers;
    }
  }
  // The random streams reached both ends: pictures decoded whole and streams that ran dry.
  EXPECT_GT(errors, 20);
  EXPECT_GT(complete, 100);
}

// How a stream of random runs is made and where it ends (see StreamShapes below).
enum class Ending { kComplete, kControlEnds, kDataEnds };
struct StreamShape {
  const char* what;
  std::vector<int> widths;
  int minHeight, maxHeight;
  int emptyPercent, longPercent, middlePercent;  // runs of 0, 33-127, 13-32 pixels; the rest 1-shortest
  int shortest;
  Ending ending;
  int cutPercent;  // kDataEnds: the share of the data stream kept (0: all but the last 1-100 bytes)
};
std::ostream& operator<<(std::ostream& o, const StreamShape& s) { return o << s.what; }

class DecoderShapes : public ::testing::TestWithParam<StreamShape> {};

// Pictures large enough for the block decoding (hundreds of runs), with the streams ending in
// every way: covering the picture and more, the control stream ending mid-picture, the data
// stream ending mid-picture or within its last bytes. Every byte of the buffer, the alignment
// bytes and 16 guard bytes after the picture included, and the result agree with the plain
// decoding.
TEST_P(DecoderShapes, MatchThePlainDecoding) {
  const StreamShape& s = GetParam();
  std::mt19937 rng(uint32_t(std::hash<std::string>()(s.what)));
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  constexpr int kPictures = 16;
  struct Case {
    int width, height;
    Bytes control, data;
    bool covers;
  };
  std::vector<Case> cases;
  RawContainer container;
  container.palettes = TestPalette(0);
  for (int i = 0; i < kPictures; ++i) {
    Case c;
    c.width = s.widths[size_t(i) % s.widths.size()];
    c.height = pick(s.minHeight, s.maxHeight);
    const size_t pixels = size_t(c.width) * size_t(c.height);
    // Streams that cover may run on past the picture; the data stream that is cut ends at it.
    size_t target = pixels;
    if (s.ending == Ending::kControlEnds) target = pixels * size_t(pick(20, 95)) / 100;
    if (s.ending == Ending::kComplete) target = pixels + size_t(pick(0, 300));
    size_t covered = 0;
    while (covered < target) {
      const int r = pick(0, 99);
      const int n = r < s.emptyPercent                                     ? 0
                    : r < s.emptyPercent + s.longPercent                   ? pick(33, 127)
                    : r < s.emptyPercent + s.longPercent + s.middlePercent ? pick(13, 32)
                                                                           : pick(1, s.shortest);
      const bool literal = pick(0, 1) == 1;
      c.control.push_back(uint8_t((literal ? 0x80 : 0) | n));
      // Every run but a literal one of n > 0 pixels uses one data byte.
      for (int k = 0; k < (literal && n > 0 ? n : 1); ++k) c.data.push_back(uint8_t(pick(0, 255)));
      covered += size_t(n);
    }
    if (s.ending == Ending::kDataEnds) {
      const size_t keep = s.cutPercent > 0 ? c.data.size() * size_t(s.cutPercent) / 100
                                           : c.data.size() - std::min(c.data.size(), size_t(pick(1, 100)));
      c.data.resize(keep);
    }
    c.covers = covered >= pixels;
    AddImage(&container, c.width, c.height, c.control, c.data);
    cases.push_back(std::move(c));
  }
  TempDir dir;
  const std::string path = dir.Path("s.rzp");
  WriteFile(path, MakeContainer(container));
  int endedAsMeant = 0;
  for (int i = 0; i < kPictures; ++i) {
    const Case& c = cases[size_t(i)];
    const size_t size = size_t(Stride(c.width)) * size_t(c.height);
    Bytes expected(size + 16, U), buffer(size + 16, U);
    const int32_t want = PlainDecode(c.width, c.height, c.control, c.data, &expected);
    ASSERT_EQ(ExpandToMemory(path.c_str(), i, buffer.data()), want) << "image " << i;
    ASSERT_EQ(buffer, expected) << "image " << i << ", width " << c.width << ", height " << c.height;
    const Ending ended = want != RZP_OK ? Ending::kDataEnds : c.covers ? Ending::kComplete : Ending::kControlEnds;
    endedAsMeant += ended == s.ending;
  }
  // The streams were made to end in the way the shape names, and most did.
  EXPECT_GT(endedAsMeant, kPictures / 2);
}

// One picture's streams cut at every length over a stretch of each: wherever a stream ends,
// what was decoded before the end is there and nothing after it is touched.
TEST(DecoderCuts, EveryEndOfEitherStream) {
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  constexpr int kWidth = 256, kHeight = 16;
  Bytes control, data;
  for (size_t covered = 0; covered < size_t(kWidth * kHeight);) {
    const int r = pick(0, 9);
    const int n = r == 0 ? pick(33, 127) : r == 1 ? 0 : pick(1, 20);
    const bool literal = pick(0, 1) == 1;
    control.push_back(uint8_t((literal ? 0x80 : 0) | n));
    for (int k = 0; k < (literal && n > 0 ? n : 1); ++k) data.push_back(uint8_t(pick(0, 255)));
    covered += size_t(n);
  }
  struct Cut {
    size_t controlLength, dataLength;
  };
  std::vector<Cut> cuts;
  for (size_t k = control.size() / 3; k < control.size() / 3 + 70; ++k) cuts.push_back({k, data.size()});
  for (size_t k = control.size() - 70; k <= control.size(); ++k) cuts.push_back({k, data.size()});
  for (size_t k = data.size() / 2; k < data.size() / 2 + 200; ++k) cuts.push_back({control.size(), k});
  for (size_t k = data.size() - 200; k <= data.size(); ++k) cuts.push_back({control.size(), k});
  RawContainer container;
  container.palettes = TestPalette(0);
  for (const Cut& cut : cuts) {
    AddImage(&container, kWidth, kHeight, control, data, cut.controlLength, cut.dataLength);
  }
  TempDir dir;
  const std::string path = dir.Path("c.rzp");
  WriteFile(path, MakeContainer(container));
  int shortOfData = 0;
  for (size_t i = 0; i < cuts.size(); ++i) {
    const Bytes cutControl(control.begin(), control.begin() + long(cuts[i].controlLength));
    const Bytes cutData(data.begin(), data.begin() + long(cuts[i].dataLength));
    Bytes expected(size_t(kWidth * kHeight) + 16, U), buffer(expected.size(), U);
    const int32_t want = PlainDecode(kWidth, kHeight, cutControl, cutData, &expected);
    ASSERT_EQ(ExpandToMemory(path.c_str(), int32_t(i), buffer.data()), want)
        << "control " << cuts[i].controlLength << ", data " << cuts[i].dataLength;
    ASSERT_EQ(buffer, expected) << "control " << cuts[i].controlLength << ", data " << cuts[i].dataLength;
    shortOfData += want == RZP_ERR_READ_DATA;
  }
  // The cuts of the data stream left runs without their data.
  EXPECT_GT(shortOfData, 200);
}

INSTANTIATE_TEST_SUITE_P(
    StreamShapes, DecoderShapes,
    ::testing::Values(
        StreamShape{"rows without alignment bytes, streams that cover",
                    {640, 256, 64},
                    8,
                    30,
                    2,
                    5,
                    10,
                    12,
                    Ending::kComplete,
                    0},
        StreamShape{"control stream ends mid-picture", {640, 256, 64}, 8, 30, 2, 5, 10, 12, Ending::kControlEnds, 0},
        StreamShape{"data stream ends mid-picture", {640, 256, 64}, 8, 30, 2, 5, 10, 12, Ending::kDataEnds, 60},
        StreamShape{"data stream short by its last bytes", {640, 256}, 8, 30, 2, 5, 10, 12, Ending::kDataEnds, 0},
        StreamShape{"long runs only, crossing rows", {640, 64, 8, 4}, 20, 60, 0, 100, 0, 12, Ending::kComplete, 0},
        StreamShape{"runs of 1-3 pixels", {640, 128}, 4, 12, 0, 0, 0, 3, Ending::kComplete, 0},
        StreamShape{"many empty runs", {320, 64}, 8, 30, 30, 5, 10, 12, Ending::kComplete, 0},
        StreamShape{"rows with alignment bytes", {150, 209, 425, 37}, 8, 30, 2, 5, 10, 12, Ending::kComplete, 0},
        StreamShape{
            "rows with alignment bytes, data ends", {150, 209, 425, 37}, 8, 30, 2, 5, 10, 12, Ending::kDataEnds, 70}),
    [](const ::testing::TestParamInfo<StreamShape>& tc) { return "shape" + std::to_string(tc.index); });

}  // namespace
