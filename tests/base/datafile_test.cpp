// The binary data file wrapper.
#include "base/datafile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

// Each test starts in a scratch folder holding Dat/x.dat, 1234 bytes where byte i is i * 7 modulo
// 256, so a byte read back tells whether it came from the expected offset.
class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "Dat");
    std::ofstream f(dir / "Dat" / "x.dat", std::ios::binary);
    std::vector<char> bytes(1234);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    // The tests open relative paths, so the scratch folder must be entered before their bodies
    // run; the stream f closes when SetUp returns, which flushes the bytes before a test reads
    // them.
    folder_.Enter();
  }
  TempFolder folder_{"datafile"};
  // Must stay declared after folder_, because members are initialised in declaration order and
  // this one calls folder_.Path().
  const std::filesystem::path dir = folder_.Path();
};

TEST_F(DataFileTest, MissingFileDoesNotOpenAndLaterCallsFail) {
  DataFile f;
  EXPECT_EQ(f.Open("Dat\\missing.dat", DataFileMode::Read), 0);
  char buf[4] = {1, 2, 3, 4};
  EXPECT_EQ(f.Read(buf, 4), 0);
  // A failed read leaves the caller's buffer untouched.
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(f.Seek(0, SeekFrom::End), kSeekFailed);
  EXPECT_EQ(f.Close(), 0);
}

TEST_F(DataFileTest, BackslashPathSeekToEndGivesTheSize) {
  DataFile f;
  ASSERT_EQ(f.Open("Dat\\x.dat", DataFileMode::Read), 1);
  EXPECT_EQ(f.Seek(0, SeekFrom::End), 1234u);
  EXPECT_EQ(f.Seek(0, SeekFrom::Start), 0u);
  EXPECT_EQ(f.Seek(10, SeekFrom::Current), 10u);
  EXPECT_EQ(f.Seek(-20, SeekFrom::Current), kSeekFailed);  // before the start
}

TEST_F(DataFileTest, ShortReadSucceedsAndLeavesTheRestOfTheBuffer) {
  DataFile f;
  ASSERT_EQ(f.Open("Dat\\x.dat", DataFileMode::Read), 1);
  // Leaves 1234 - 1134 = 100 bytes, fewer than the 256 requested below.
  ASSERT_EQ(f.Seek(1134, SeekFrom::Start), 1134u);
  uint8_t buf[256];
  std::memset(buf, 0xAB, sizeof buf);
  uint32_t got = 99;
  EXPECT_NE(f.ReadCounted(buf, 256, &got), 0);
  EXPECT_EQ(got, 100u);
  // 1134 * 7 = 7938, which is 2 modulo 256; the last byte, 1233 * 7 = 8631, gives 183.
  EXPECT_EQ(buf[0], uint8_t(1134 * 7));
  EXPECT_EQ(buf[99], uint8_t(1233 * 7));
  for (int i = 100; i < 256; ++i) ASSERT_EQ(buf[i], 0xAB) << i;
  // At the end of the file a read still succeeds.
  EXPECT_NE(f.Read(buf, 16), 0);
}

TEST_F(DataFileTest, CreateEmptiesAndCloseTwiceClosesOnce) {
  {
    DataFile w;
    ASSERT_EQ(w.Open("Dat\\x.dat", DataFileMode::Create), 1);
    ASSERT_NE(w.Write("abc", 3), 0);
    EXPECT_EQ(w.Open("Dat\\x.dat", DataFileMode::Create), 0);  // already holds a file
    // The result 1 shows that the refused second Open left the first file held.
    EXPECT_EQ(w.Close(), 1);
    EXPECT_EQ(w.Close(), 0);
  }  // the destructor after Close closes nothing
  EXPECT_EQ(std::filesystem::file_size(dir / "Dat" / "x.dat"), 3u);
  DataFile r;
  ASSERT_EQ(r.Open("Dat/x.dat", DataFileMode::Read), 1);
  EXPECT_EQ(r.Write("zz", 2), 0);  // opened for reading
}

}  // namespace
