// Source names and palettes: Set* then Get*, what each changes in the file, what they refuse,
// and CreateBmpFile's use of the source name.

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "rzp_fixture.h"

using namespace rzptest;

namespace {

struct Container {
  TempDir dir;
  std::string rzp = dir.Path("n.rzp");
  Container() {
    WriteFile(dir.Path("first.bmp"), MakeBmp(TestPicture(5, 2, 1), TestPalette(1)));
    WriteFile(dir.Path("second.bmp"), MakeBmp(TestPicture(6, 3, 2), TestPalette(2)));
    EXPECT_EQ(CompressBmpFile(rzp.c_str(), dir.Path("first.bmp").c_str(), 1), RZP_OK);
    EXPECT_EQ(AddBmpToRZP(rzp.c_str(), dir.Path("second.bmp").c_str(), 1, 1), RZP_OK);
  }
};

// Offsets of the bytes that differ between two files of equal size.
std::vector<size_t> Changed(const Bytes& a, const Bytes& b) {
  std::vector<size_t> at;
  EXPECT_EQ(a.size(), b.size());
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) at.push_back(i);
  return at;
}

struct NameCase {
  const char* name;
  const char* read;  // what GetOrgName gives back
};

class Names : public ::testing::TestWithParam<NameCase> {};

TEST_P(Names, SetThenGet) {
  const NameCase& c = GetParam();
  Container k;
  const Bytes before = ReadFile(k.rzp);
  ASSERT_EQ(SetOrgName(k.rzp.c_str(), 1, c.name), RZP_OK);
  char got[32];
  std::memset(got, 0x5A, sizeof got);
  ASSERT_EQ(GetOrgName(k.rzp.c_str(), 1, got), RZP_OK);
  EXPECT_STREQ(got, c.read);
  EXPECT_EQ(got[21], 0x5A) << "wrote past the 21-byte name buffer";
  char other[21];
  ASSERT_EQ(GetOrgName(k.rzp.c_str(), 0, other), RZP_OK);
  EXPECT_STREQ(other, "first.bmp");
  // Only the 20 name bytes of entry 1 may differ.
  const size_t field = 16 + 768 * 2 + 64;
  for (size_t at : Changed(before, ReadFile(k.rzp))) EXPECT_TRUE(at >= field && at < field + 20) << at;
  const Bytes after = ReadFile(k.rzp);
  const size_t len = std::strlen(c.read);
  // The name and one zero byte are written; the bytes after that zero keep the old name's
  // ("second.bmp"), so that two writers give byte-identical containers.
  if (len < 20) {
    EXPECT_EQ(after[field + len], 0) << "no zero after the name";
  }
  for (size_t i = len + 1; i < 20; ++i) EXPECT_EQ(after[field + i], before[field + i]) << "name byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Lengths, Names,
                         ::testing::Values(NameCase{"title.bmp", "title.bmp"}, NameCase{"", ""},
                                           NameCase{"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
                                           NameCase{"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
                                           NameCase{"a", "a"}),
                         [](const ::testing::TestParamInfo<NameCase>& i) { return "case" + std::to_string(i.index); });

TEST(Palettes, SetThenGetBothLayouts) {
  Container k;
  const Bytes before = ReadFile(k.rzp);
  const Bytes pal = TestPalette(77);
  ASSERT_EQ(SetPaletteEntry(k.rzp.c_str(), 1, pal.data()), RZP_OK);
  const std::vector<size_t> changed = Changed(before, ReadFile(k.rzp));
  ASSERT_FALSE(changed.empty());
  EXPECT_GE(changed.front(), 16u + 768u);
  EXPECT_LT(changed.back(), 16u + 768u * 2u);

  Bytes rgb(768, 0);
  ASSERT_EQ(GetPaletteEntry(k.rzp.c_str(), 1, rgb.data()), RZP_OK);
  EXPECT_EQ(rgb, pal);
  ASSERT_EQ(GetPaletteEntry(k.rzp.c_str(), 0, rgb.data()), RZP_OK);
  EXPECT_EQ(rgb, TestPalette(1));

  Bytes pe(1024);
  for (size_t i = 0; i < pe.size(); ++i) pe[i] = uint8_t(i % 4 == 3 ? 0x40 + i / 4 % 3 : 0xEE);
  ASSERT_EQ(GetPalEntryPE(k.rzp.c_str(), 1, pe.data()), RZP_OK);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(pe[size_t(4 * i)], pal[size_t(3 * i)]);
    EXPECT_EQ(pe[size_t(4 * i + 1)], pal[size_t(3 * i + 1)]);
    EXPECT_EQ(pe[size_t(4 * i + 2)], pal[size_t(3 * i + 2)]);
    EXPECT_EQ(pe[size_t(4 * i + 3)], 0x40 + i % 3) << "flags byte changed";
  }
}

// A palette that the end of the file cuts short is read as far as it goes; the caller's bytes
// beyond that stay as they were (GetPalEntryPE, reading into zeros, gives zeros there).
TEST(Palettes, ShortPaletteLeavesTheRestOfTheBuffer) {
  Container k;
  Bytes file = ReadFile(k.rzp);
  file.resize(16 + 100);
  WriteFile(k.rzp, file);
  Bytes rgb(768, 0xAB);
  ASSERT_EQ(GetPaletteEntry(k.rzp.c_str(), 0, rgb.data()), RZP_OK);
  EXPECT_EQ(Bytes(rgb.begin(), rgb.begin() + 100), Bytes(file.begin() + 16, file.end()));
  EXPECT_EQ(Bytes(rgb.begin() + 100, rgb.end()), Bytes(668, 0xAB));
  Bytes pe(1024, 0xCD);
  ASSERT_EQ(GetPalEntryPE(k.rzp.c_str(), 0, pe.data()), RZP_OK);
  EXPECT_EQ(pe[4 * 40], 0);  // entry 40 lies past the end of the file
  EXPECT_EQ(pe[4 * 40 + 3], 0xCD);
}

// Indices that would write outside the palette table or the directory are refused and
// leave the file as it was.
TEST(SetRefused, OutOfRangeIndicesChangeNothing) {
  Container k;
  const Bytes before = ReadFile(k.rzp);
  const Bytes pal = TestPalette(9);
  for (int32_t i : {-1, 2, 3, 40000})
    EXPECT_EQ(SetPaletteEntry(k.rzp.c_str(), i, pal.data()), RZP_ERR_SEEK_PALETTE) << i;
  for (int32_t i : {-1, 2, 100}) EXPECT_EQ(SetOrgName(k.rzp.c_str(), i, "x.bmp"), RZP_ERR_SEEK_ENTRY) << i;
  EXPECT_EQ(ReadFile(k.rzp), before);
  EXPECT_EQ(ListDir(k.dir.dir()), (std::vector<std::string>{"first.bmp", "n.rzp", "second.bmp"}));
}

TEST(Version, OnlyNameFunctionsRequireTwo) {
  Container k;
  Bytes file = ReadFile(k.rzp);
  file[3] = '1';
  WriteFile(k.rzp, file);
  char name[21] = "unchanged";
  EXPECT_EQ(GetOrgName(k.rzp.c_str(), 0, name), RZP_ERR_VERSION);
  EXPECT_STREQ(name, "unchanged");
  EXPECT_EQ(SetOrgName(k.rzp.c_str(), 0, "new.bmp"), RZP_ERR_VERSION);
  EXPECT_EQ(ReadFile(k.rzp), file);
  EXPECT_EQ(GetRZPInfo(k.rzp.c_str(), 1, RZP_INFO_WIDTH), 6);
  Bytes rgb(768);
  EXPECT_EQ(GetPaletteEntry(k.rzp.c_str(), 0, rgb.data()), RZP_OK);
}

// Runs a body with the current folder changed, and changes it back.
template <typename F>
void InFolder(const std::string& dir, F body) {
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  body();
  ASSERT_EQ(chdir(old), 0);
}

TEST(CreateBmpNamed, NullPathUsesTheSourceName) {
  Container k;
  TempDir out;
  InFolder(out.dir(), [&] {
    EXPECT_EQ(CreateBmpFile(k.rzp.c_str(), 1, nullptr), RZP_OK);
    EXPECT_EQ(SetOrgName(k.rzp.c_str(), 0, "title.bmp"), RZP_OK);
    EXPECT_EQ(CreateBmpFile(k.rzp.c_str(), 0, nullptr), RZP_OK);
  });
  EXPECT_EQ(ListDir(out.dir()), (std::vector<std::string>{"second.bmp", "title.bmp"}));
  EXPECT_EQ(ReadFile(out.Path("second.bmp")).size(), 1078u + 8u * 3u);
}

// A source name from a container may not lead out of the current folder.
class HostileNames : public ::testing::TestWithParam<const char*> {};

TEST_P(HostileNames, AreRefused) {
  Container k;
  TempDir out;
  const std::string sub = out.Path("sub");
  ASSERT_TRUE(std::filesystem::create_directory(sub));
  ASSERT_EQ(SetOrgName(k.rzp.c_str(), 0, GetParam()), RZP_OK);
  InFolder(sub, [&] { EXPECT_EQ(CreateBmpFile(k.rzp.c_str(), 0, nullptr), RZP_ERR_CREATE_OUTPUT); });
  EXPECT_EQ(ListDir(out.dir()), std::vector<std::string>{"sub"});
  EXPECT_TRUE(ListDir(sub).empty());
}

INSTANTIATE_TEST_SUITE_P(Names, HostileNames, ::testing::Values("../up.bmp", "a/b.bmp", "..\\up.bmp", "", "..", "."),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           return "case" + std::to_string(i.index);
                         });

}  // namespace
