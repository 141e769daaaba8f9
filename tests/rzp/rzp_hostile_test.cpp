// Hostile and damaged containers: every function that reads a container is run on each and
// must give a negative code or stay inside its buffers (nothing past the byte size, the
// alignment bytes untouched, nothing past the 768/1024/21-byte outputs), and appending to
// such a container must either refuse and leave it alone or keep what it held.

#include <cstring>
#include <ostream>

#include "rzp_fixture.h"

using namespace rzptest;

namespace {

constexpr int32_t kAny = 999;  // garbage: any negative code or 1
constexpr uint8_t U = 0xCD;

struct HostileCase {
  const char* what;
  Bytes file;
  int32_t index;
  int32_t expand;  // ExpandToMemory and CreateBmpFile
  int32_t add;     // AddBmpToRZP onto the container
};
std::ostream& operator<<(std::ostream& o, const HostileCase& c) { return o << c.what; }

RawContainer Good() { return OneImage(8, 8, {0x40}, {5}); }

Bytes WithEntry(RawContainer c, void (*change)(RawEntry&)) {
  change(c.entries[0]);
  return MakeContainer(c);
}

Bytes Cut(Bytes b, size_t keep) {
  b.resize(keep);
  return b;
}

Bytes Garbage(uint32_t seed) {
  Bytes b = {'R', 'Z', 'P', '2', 2, 0, 0, 0, 16, 0, 0, 0, 1, 0, 2, 0};
  uint32_t s = seed;
  for (int i = 0; i < 768 + 128 + 300; ++i) {
    s = s * 1664525u + 1013904223u;
    b.push_back(uint8_t(s >> 24));
  }
  return b;
}

std::vector<HostileCase> Cases() {
  std::vector<HostileCase> v;
  {
    RawContainer c = Good();
    c.paletteCount = 32767;
    c.imageCount = 32767;
    // Image 0's entry lies far past the end of the file and reads as zeros: an empty image.
    v.push_back({"huge counts", MakeContainer(c), 0, RZP_OK, RZP_ERR_READ_PALETTE});
  }
  {
    RawContainer c = Good();
    c.paletteCount = -32768;
    c.imageCount = -1;
    v.push_back({"negative counts", MakeContainer(c), 0, RZP_ERR_SEEK_ENTRY, RZP_ERR_SEEK_PALETTE});
  }
  v.push_back({"offset past the end",
               WithEntry(Good(),
                         [](RawEntry& e) {
                           e.absoluteOffset = true;
                           e.offset = 0x80000000u;
                         }),
               0, RZP_ERR_SEEK_STREAMS, RZP_ERR_READ_CONTROL});
  v.push_back({"control length 4 GB", WithEntry(Good(), [](RawEntry& e) { e.controlLength = 0xFFFFFFFFu; }), 0,
               RZP_ERR_READ_CONTROL, RZP_ERR_READ_CONTROL});
  v.push_back({"data length 4 GB", WithEntry(Good(), [](RawEntry& e) { e.dataLength = 0xFFFFFFF0u; }), 0,
               RZP_ERR_READ_DATA, RZP_ERR_READ_DATA});
  v.push_back({"control asks for more data than there is", MakeContainer(OneImage(16, 16, {0xFF, 0xFF}, {1, 2, 3})), 0,
               RZP_ERR_READ_DATA, RZP_OK});
  v.push_back({"negative width",
               WithEntry(Good(),
                         [](RawEntry& e) {
                           e.width = -4;
                           e.byteSize = 64;
                         }),
               0, RZP_ERR_READ_ENTRY, RZP_OK});
  v.push_back({"negative height",
               WithEntry(Good(),
                         [](RawEntry& e) {
                           e.height = -8;
                           e.byteSize = 64;
                         }),
               0, RZP_ERR_READ_ENTRY, RZP_OK});
  v.push_back({"byte size below stride x height",
               WithEntry(OneImage(10, 10, {0x7F}, {3}), [](RawEntry& e) { e.byteSize = 50; }), 0, RZP_ERR_READ_ENTRY,
               RZP_OK});
  v.push_back({"byte size 0", WithEntry(Good(), [](RawEntry& e) { e.byteSize = 0; }), 0, RZP_ERR_READ_ENTRY, RZP_OK});
  v.push_back({"byte size 2 GB for a small image", WithEntry(Good(), [](RawEntry& e) { e.byteSize = 0x7FFFFFFF; }), 0,
               RZP_OK, RZP_OK});
  {
    const Bytes good = MakeContainer(Good());
    v.push_back({"cut inside the data stream", Cut(good, good.size() - 1), 0, RZP_ERR_READ_DATA, RZP_ERR_READ_DATA});
    // The entry ends after its width: height and everything after read as zeros.
    v.push_back({"cut inside the directory", Cut(good, 16 + 768 + 30), 0, RZP_OK, RZP_ERR_READ_ENTRY});
    v.push_back({"cut inside the palettes", Cut(good, 400), 0, RZP_OK, RZP_ERR_READ_PALETTE});
    v.push_back({"only a signature", Cut(good, 3), 0, RZP_OK, RZP_ERR_HEADER});
  }
  v.push_back({"streams inside the header",
               WithEntry(OneImage(4, 4, {}, {}),
                         [](RawEntry& e) {
                           e.absoluteOffset = true;
                           e.offset = 0;
                           e.controlLength = 16;
                           e.dataLength = 16;
                         }),
               0, RZP_OK, RZP_OK});
  v.push_back(
      {"a thousand count-0 control bytes", MakeContainer(OneImage(4, 4, Bytes(1000, 0), {9})), 0, RZP_OK, RZP_OK});
  v.push_back({"index far past the directory", MakeContainer(Good()), 1000000, RZP_OK, RZP_OK});
  v.push_back({"widest image", MakeContainer(OneImage(32767, 1, {0x7F}, {1})), 0, RZP_OK, RZP_OK});
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) v.push_back({"garbage", Garbage(seed), int32_t(seed % 3), kAny, kAny});
  return v;
}

void ExpectCode(int32_t got, int32_t want, const char* function) {
  if (want == kAny) EXPECT_TRUE(got == RZP_OK || got < 0) << function << " gave " << got;
  else EXPECT_EQ(got, want) << function;
}

class Hostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, ReadersStayInBounds) {
  const HostileCase& c = GetParam();
  TempDir dir;
  const std::string rzp = dir.Path("h.rzp");
  WriteFile(rzp, c.file);
  const char* p = rzp.c_str();

  for (int32_t s = 0; s <= 5; ++s) GetRZPInfo(p, c.index, s);  // only reads fixed-size fields

  // ExpandToMemory into a buffer of the byte size the container declares, as a caller would
  // allocate it (large declarations are capped: the picture itself must then fit the cap).
  const int32_t width = GetRZPInfo(p, c.index, RZP_INFO_WIDTH);
  const int32_t height = GetRZPInfo(p, c.index, RZP_INFO_HEIGHT);
  const uint32_t declared = uint32_t(GetRZPInfo(p, c.index, RZP_INFO_BYTESIZE));
  const size_t cap = size_t(1) << 20;
  const size_t size = std::min<size_t>(declared, cap);
  Bytes buffer(size + 64, U);
  const int32_t rc = ExpandToMemory(p, c.index, buffer.data());
  ExpectCode(rc, c.expand, "ExpandToMemory");
  if (width >= 0 && height >= 0) {
    const size_t stride = size_t(Stride(width));
    const size_t image = std::min(size, stride * size_t(height));
    for (size_t i = 0; i < buffer.size(); ++i) {
      const bool pixel = i < image && i % stride < size_t(width);
      if (!pixel) {
        ASSERT_EQ(buffer[i], U) << "byte " << i << " outside the pixels was written";
      }
    }
  } else {
    EXPECT_EQ(buffer, Bytes(size + 64, U));
  }

  Bytes palette(768 + 16, U);
  const int32_t pr = GetPaletteEntry(p, 0, palette.data());
  EXPECT_TRUE(pr == RZP_OK || pr < 0);
  EXPECT_EQ(Bytes(palette.end() - 16, palette.end()), Bytes(16, U));
  Bytes entries(1024 + 16, U);
  EXPECT_EQ(GetPalEntryPE(p, 0, entries.data()), pr);
  EXPECT_EQ(Bytes(entries.end() - 16, entries.end()), Bytes(16, U));
  RzpBitmapInfoHeader info;
  const int32_t ir = GetBmpInfoHeader(p, c.index, &info);
  EXPECT_TRUE(ir == RZP_OK || ir < 0);
  char name[21 + 16];
  std::memset(name, U, sizeof name);
  const int32_t nr = GetOrgName(p, c.index, name);
  EXPECT_TRUE(nr == RZP_OK || nr < 0);
  for (size_t i = 21; i < sizeof name; ++i) ASSERT_EQ(uint8_t(name[i]), U);

  const std::string out = dir.Path("out.bmp");
  const int32_t cr = CreateBmpFile(p, c.index, out.c_str());
  ExpectCode(cr, c.expand == kAny ? kAny : c.expand, "CreateBmpFile");
  if (c.expand != kAny) {
    EXPECT_EQ(cr, rc) << "CreateBmpFile and ExpandToMemory disagree";
  }
  EXPECT_EQ(Exists(out), cr == RZP_OK);
  if (cr == RZP_OK && width >= 0 && height >= 0) {
    EXPECT_EQ(ReadFile(out).size(), 1078 + size_t(Stride(width)) * size_t(height));
  }
}

TEST_P(Hostile, AppendingRefusesOrKeepsTheImages) {
  const HostileCase& c = GetParam();
  TempDir dir;
  const std::string rzp = dir.Path("h.rzp"), bmp = dir.Path("n.bmp");
  WriteFile(rzp, c.file);
  WriteFile(bmp, MakeBmp(TestPicture(5, 3, 1), TestPalette(1)));
  const int32_t before = GetRZPInfo(rzp.c_str(), 0, RZP_INFO_IMAGECOUNT);
  const int32_t rc = AddBmpToRZP(rzp.c_str(), bmp.c_str(), 0, 1);
  ExpectCode(rc, c.add, "AddBmpToRZP");
  if (rc != RZP_OK) {
    EXPECT_EQ(ReadFile(rzp), c.file);
  } else {
    // Old images keep their streams: decoding gives the same result as before.
    ASSERT_GE(before, 0);
    EXPECT_EQ(GetRZPInfo(rzp.c_str(), 0, RZP_INFO_IMAGECOUNT), before + 1);
    Bytes buffer(5 * 8 + 64, U);
    EXPECT_EQ(ExpandToMemory(rzp.c_str(), before, buffer.data()), RZP_OK);
    buffer.resize(24);
    EXPECT_EQ(buffer, TestPicture(5, 3, 1, U).rows);
  }
  EXPECT_EQ(ListDir(dir.dir()), (std::vector<std::string>{"h.rzp", "n.bmp"}));
}

INSTANTIATE_TEST_SUITE_P(Containers, Hostile, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<HostileCase>& i) {
                           return "case" + std::to_string(i.index);
                         });

// The game's way of loading a picture: height, width and byte size, a buffer of byte size +
// stride, then ExpandToMemory. An entry claiming fewer bytes than its rows need must not
// overrun that buffer.
TEST(GameLoad, ByteSizeSmallerThanThePictureCannotOverrun) {
  TempDir dir;
  const std::string rzp = dir.Path("g.rzp");
  WriteFile(rzp, WithEntry(OneImage(30, 20, {0x7F, 0x7F, 0x7F, 0x7F, 0x7F}, {1, 2, 3, 4, 5}),
                           [](RawEntry& e) { e.byteSize = 32 * 2; }));
  const int32_t h = GetRZPInfo(rzp.c_str(), 0, RZP_INFO_HEIGHT);
  const int32_t w = GetRZPInfo(rzp.c_str(), 0, RZP_INFO_WIDTH);
  const int32_t size = GetRZPInfo(rzp.c_str(), 0, RZP_INFO_BYTESIZE);
  ASSERT_EQ(h, 20);
  ASSERT_EQ(w, 30);
  ASSERT_EQ(size, 64);
  const size_t stride = size_t(Stride(w));
  Bytes buffer(size_t(size) + stride + 64, U);  // 64 guard bytes after the game's allocation
  EXPECT_EQ(ExpandToMemory(rzp.c_str(), 0, buffer.data()), RZP_ERR_READ_ENTRY);
  EXPECT_EQ(buffer, Bytes(buffer.size(), U));
}

}  // namespace
