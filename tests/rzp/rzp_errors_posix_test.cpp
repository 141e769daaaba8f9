// What a failing file system does to the writers (full files, no descriptors left) and how a
// replacement keeps the container's permissions and links: POSIX limits and symbolic links,
// so these cases stay with the POSIX build.

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <set>

#include "rzp_errors_files.h"

using namespace rzptest;

namespace {

uint8_t g_buffer[1 << 16];

// Limits the size of files this process writes (writes beyond it fail with EFBIG) for the
// lifetime of the guard.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_signal_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit r = old_;
    r.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_signal_);
  }

 private:
  rlimit old_;
  sighandler_t old_signal_;
};

// Lowers the open-file limit so that exactly `free` more descriptors can be opened.
class OpenFileLimit {
 public:
  explicit OpenFileLimit(int free) {
    ::getrlimit(RLIMIT_NOFILE, &old_);
    std::set<int> open;
    if (DIR* d = ::opendir("/proc/self/fd")) {
      const int own = ::dirfd(d);
      while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.' && std::atoi(e->d_name) != own) open.insert(std::atoi(e->d_name));
      ::closedir(d);
    }
    int limit = 0, unused = 0;
    while (unused < free || open.count(limit)) {
      if (!open.count(limit)) ++unused;
      ++limit;
    }
    rlimit r = old_;
    r.rlim_cur = rlim_t(limit);
    ::setrlimit(RLIMIT_NOFILE, &r);
  }
  ~OpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &old_); }

 private:
  rlimit old_;
};

struct WriteFailure {
  const char* what;
  rlim_t limit;  // bytes the output may reach
  int32_t expected;
  std::function<int32_t(const Files&)> call;
  std::string (*target)(const Files&);  // the file that must stay as it was
};
std::ostream& operator<<(std::ostream& o, const WriteFailure& c) { return o << c.what; }

std::string GoodContainer(const Files& f) { return f.rzp; }
std::string OutputBitmap(const Files& f) { return f.dir.Path("out.bmp"); }

// good.rzp: two palettes, two images of 13 x 6; appending writes 16 + 3 x 768 + 3 x 64 bytes
// before the first stream.
const WriteFailure kWriteFailures[] = {
    {"CompressBmpFile header", 10, RZP_ERR_HEADER,
     [](const Files& f) { return CompressBmpFile(C(f.rzp), C(f.bmp), 1); }, GoodContainer},
    {"CompressBmpFile palette", 100, RZP_ERR_WRITE_PALETTE,
     [](const Files& f) { return CompressBmpFile(C(f.rzp), C(f.bmp), 1); }, GoodContainer},
    {"CompressBmpFile entry", 800, RZP_ERR_WRITE_ENTRY,
     [](const Files& f) { return CompressBmpFile(C(f.rzp), C(f.bmp), 1); }, GoodContainer},
    {"CompressBmpFile control", 849, RZP_ERR_WRITE_CONTROL,
     [](const Files& f) { return CompressBmpFile(C(f.rzp), C(f.bmp), 1); }, GoodContainer},
    {"AddBmpToRZP header", 8, RZP_ERR_HEADER, [](const Files& f) { return AddBmpToRZP(C(f.rzp), C(f.bmp), 2, 1); },
     GoodContainer},
    {"AddBmpToRZP palettes", 1000, RZP_ERR_WRITE_PALETTE,
     [](const Files& f) { return AddBmpToRZP(C(f.rzp), C(f.bmp), 2, 1); }, GoodContainer},
    {"AddBmpToRZP directory", 16 + 3 * 768 + 100, RZP_ERR_WRITE_ENTRY,
     [](const Files& f) { return AddBmpToRZP(C(f.rzp), C(f.bmp), 2, 1); }, GoodContainer},
    {"AddBmpToRZP old control stream", 16 + 3 * 768 + 3 * 64 + 1, RZP_ERR_WRITE_CONTROL,
     [](const Files& f) { return AddBmpToRZP(C(f.rzp), C(f.bmp), 2, 1); }, GoodContainer},
    {"SetPaletteEntry", 100, RZP_ERR_WRITE_PALETTE,
     [](const Files& f) { return SetPaletteEntry(C(f.rzp), 1, g_buffer); }, GoodContainer},
    {"SetOrgName", 100, RZP_ERR_WRITE_ENTRY, [](const Files& f) { return SetOrgName(C(f.rzp), 1, "renamed.bmp"); },
     GoodContainer},
    {"CreateBmpFile file header", 5, RZP_ERR_BMP_FILE_HEADER,
     [](const Files& f) { return CreateBmpFile(C(f.rzp), 0, C(OutputBitmap(f))); }, OutputBitmap},
    {"CreateBmpFile colour table", 500, RZP_ERR_BMP_INFO_HEADER,
     [](const Files& f) { return CreateBmpFile(C(f.rzp), 0, C(OutputBitmap(f))); }, OutputBitmap},
    {"CreateBmpFile pixels", 1078 + 10, RZP_ERR_BMP_PIXELS,
     [](const Files& f) { return CreateBmpFile(C(f.rzp), 0, C(OutputBitmap(f))); }, OutputBitmap},
};

class WriteFailures : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(WriteFailures, LeaveTheOldFileAndNoTemporary) {
  const WriteFailure& c = GetParam();
  Files f;
  // The output already exists with content of its own, which must survive.
  const std::string target = c.target(f);
  if (target != f.rzp) WriteFile(target, Bytes(2000, 0x42));
  const Bytes before = ReadFile(target);
  const auto names = ListDir(f.dir.dir());
  int32_t rc;
  {
    FileSizeLimit limit(c.limit);
    rc = c.call(f);
  }
  EXPECT_EQ(rc, c.expected) << c.what;
  EXPECT_EQ(ReadFile(target), before);
  EXPECT_EQ(ListDir(f.dir.dir()), names);
}

INSTANTIATE_TEST_SUITE_P(Table, WriteFailures, ::testing::ValuesIn(kWriteFailures),
                         [](const ::testing::TestParamInfo<WriteFailure>& i) {
                           return "case" + std::to_string(i.index);
                         });

TEST(TemporaryFile, CannotBeCreatedLeavesContainer) {
  Files f;
  const Bytes before = ReadFile(f.rzp);
  const auto names = ListDir(f.dir.dir());
  int32_t rc;
  {
    OpenFileLimit limit(1);  // the bitmap, then the container; none left for the temporary
    rc = AddBmpToRZP(f.rzp.c_str(), f.bmp.c_str(), 0, 1);
  }
  EXPECT_EQ(rc, RZP_ERR_TEMP_FILE);
  EXPECT_EQ(ReadFile(f.rzp), before);
  EXPECT_EQ(ListDir(f.dir.dir()), names);
}

TEST(Replacing, KeepsTheContainersPermissionsAndLinks) {
  Files f;
  ASSERT_EQ(::chmod(f.rzp.c_str(), 0640), 0);
  const std::string link = f.dir.Path("link.rzp");
  ASSERT_EQ(::symlink(f.rzp.c_str(), link.c_str()), 0);
  ASSERT_EQ(AddBmpToRZP(link.c_str(), f.bmp.c_str(), 0, 1), RZP_OK);
  struct stat st;
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(f.rzp.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(GetRZPInfo(f.rzp.c_str(), 0, RZP_INFO_IMAGECOUNT), 3);
}

}  // namespace
