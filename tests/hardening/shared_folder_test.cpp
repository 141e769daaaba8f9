// The container library's writers and rzptool in a folder other users share (sticky and
// writable by everybody, like /tmp). The other user needs no account: as root the tests make
// links owned by a spare user id (lchown) and run writers under it (a child that drops to it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "rzp2.h"
#include "tests/hardening/child.h"
#include "tests/support/bitmap.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kOther = 54321;  // a user id nobody on the machine uses
const std::string kTools = std::string(OLV2_GAME_DIR) + "/../tools";

class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
    fs::create_directory(shared_);
    fs::create_directory(safe_);
    chmod(root_.c_str(), 0755);
    chmod(shared_.c_str(), 01777);
    chmod(safe_.c_str(), 0755);
    testbmp::Bitmap8 pic(7, 3);
    for (int i = 0; i < 21; ++i) pic.pixels[size_t(i)] = uint8_t(i);
    testbmp::WriteBmp8(safe_ + "/pic.bmp", pic);
    ASSERT_EQ(CompressBmpFile((safe_ + "/pic.rzp").c_str(), (safe_ + "/pic.bmp").c_str(), 1), 1);
    chmod((safe_ + "/pic.rzp").c_str(), 0644);
    chmod((safe_ + "/pic.bmp").c_str(), 0644);
    // The file a planted link would redirect a write into: another user could not write it.
    WriteFile(safe_ + "/victim", "precious");
    chmod((safe_ + "/victim").c_str(), 0644);
  }
  TempFolder dir_{"shared"};
  const std::string root_ = dir_.Path(), shared_ = root_ + "/shared", safe_ = root_ + "/safe";
};

// A link at the destination, by its owner and the kind of folder it is in.
struct LinkCase {
  const char* name;
  mode_t folderMode;
  bool linkByOther;
  int32_t expect;
  bool victimWritten;
};

class PlantedLink : public SharedFolder, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(PlantedLink, IsFollowedOnlyUnderTheProtectedSymlinksRule) {
  const LinkCase& c = GetParam();
  chmod(shared_.c_str(), c.folderMode);
  const std::string link = shared_ + "/out.bmp";
  ASSERT_EQ(symlink((safe_ + "/victim").c_str(), link.c_str()), 0);
  if (c.linkByOther) {
    ASSERT_EQ(lchown(link.c_str(), kOther, kOther), 0);
  }
  // Every writer meets the same rule: a bitmap written out, a container made and one extended.
  EXPECT_EQ(CreateBmpFile((safe_ + "/pic.rzp").c_str(), 0, link.c_str()), c.expect);
  EXPECT_EQ(ReadFile(safe_ + "/victim").substr(0, 2), c.victimWritten ? "BM" : "pr");
  WriteFile(safe_ + "/victim", "precious");
  EXPECT_EQ(CompressBmpFile(link.c_str(), (safe_ + "/pic.bmp").c_str(), 1), c.expect);
  EXPECT_EQ(ReadFile(safe_ + "/victim").substr(0, 3), c.victimWritten ? "RZP" : "pre");
  if (c.victimWritten) {
    EXPECT_EQ(AddBmpToRZP(link.c_str(), (safe_ + "/pic.bmp").c_str(), 0, 1), 1);
  } else {
    EXPECT_EQ(ReadFile(safe_ + "/victim"), "precious");
  }
  EXPECT_TRUE(fs::is_symlink(link)) << "the link is kept";
}

INSTANTIATE_TEST_SUITE_P(
    Links, PlantedLink,
    ::testing::Values(LinkCase{"another users link in a shared folder", 01777, true, RZP_ERR_UNSAFE_TARGET, false},
                      LinkCase{"own link in a shared folder", 01777, false, RZP_OK, true},
                      LinkCase{"another users link in a folder that is not sticky", 0777, true, RZP_OK, true}),
    [](const ::testing::TestParamInfo<LinkCase>& i) {
      std::string n = i.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(SharedFolder, AFileTheUserMayNotWriteIsNotReplaced) {
  // A root-owned 0644 file in a folder everybody may write (not sticky, so the folder alone
  // would let the other user replace it).
  chmod(shared_.c_str(), 0777);
  const std::string target = shared_ + "/theirs.rzp";
  fs::copy_file(safe_ + "/pic.rzp", target);
  chmod(target.c_str(), 0644);
  const std::string before = ReadFile(target);
  const ChildResult r = RunInChild(
      [&] {
        if (setgid(kOther) != 0 || setuid(kOther) != 0) return 100;
        const int32_t add = AddBmpToRZP(target.c_str(), (safe_ + "/pic.bmp").c_str(), 0, 1);
        const int32_t name = SetOrgName(target.c_str(), 0, "changed");
        return add == RZP_ERR_UNSAFE_TARGET && name == RZP_ERR_UNSAFE_TARGET ? 0 : 1;
      },
      30);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFile(target), before);
}

TEST_F(SharedFolder, AReplacedFileKeepsItsPermissionBits) {
  const std::string target = shared_ + "/mine.rzp";
  fs::copy_file(safe_ + "/pic.rzp", target);
  chmod(target.c_str(), 0604);
  ASSERT_EQ(AddBmpToRZP(target.c_str(), (safe_ + "/pic.bmp").c_str(), 0, 1), 1);
  ASSERT_EQ(GetRZPInfo(target.c_str(), 0, RZP_INFO_IMAGECOUNT), 2);
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, mode_t(0604));
}

int RunTool(const std::vector<std::string>& args, const std::string& log) {
  std::string command = "'" + kTools + "/rzptool'";
  for (const std::string& a : args) command += " '" + a + "'";
  return system((command + " > '" + log + "' 2>&1").c_str());
}

TEST_F(SharedFolder, PackBuildsUnderNoNameAnotherUserCouldPlant) {
  // The intermediate name the tool would know in advance: TARGET.rzptool-<its process id>.
  // The tool is started by a child that waits until the link under its own id is planted.
  const std::string target = shared_ + "/new.rzp";
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(gate[1]);
    char go;
    if (read(gate[0], &go, 1) != 1) _exit(100);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    const std::string tool = kTools + "/rzptool", bmp = safe_ + "/pic.bmp";
    execl(tool.c_str(), "rzptool", "pack", target.c_str(), bmp.c_str(), nullptr);
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  close(gate[0]);
  const std::string planted = target + ".rzptool-" + std::to_string(pid);
  ASSERT_EQ(symlink((safe_ + "/victim").c_str(), planted.c_str()), 0);
  ASSERT_EQ(lchown(planted.c_str(), kOther, kOther), 0);
  ASSERT_EQ(write(gate[1], "g", 1), 1);
  close(gate[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(safe_ + "/victim"), "precious");
  EXPECT_EQ(GetRZPInfo(target.c_str(), 0, RZP_INFO_IMAGECOUNT), 1);
  // Nothing of the tool's own is left in the folder: the container and the planted link only.
  size_t entries = 0;
  for (const auto& e : fs::directory_iterator(shared_)) entries += e.path() != planted ? 1 : 0;
  EXPECT_EQ(entries, 1u);
}

TEST_F(SharedFolder, ToolRefusesAPlantedDestinationWithAClearMessage) {
  const std::string link = shared_ + "/pic.bmp";
  ASSERT_EQ(symlink((safe_ + "/victim").c_str(), link.c_str()), 0);
  ASSERT_EQ(lchown(link.c_str(), kOther, kOther), 0);
  const std::string log = root_ + "/log";
  struct Case {
    std::vector<std::string> args;
  };
  const Case cases[] = {{{"extract", safe_ + "/pic.rzp", "0", link}}, {{"pack", link, safe_ + "/pic.bmp"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(WEXITSTATUS(RunTool(c.args, log)), 1);
    EXPECT_NE(ReadFile(log).find("a link another user made in a shared folder"), std::string::npos) << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("(code -26)"), std::string::npos) << ReadFile(log);
    EXPECT_EQ(ReadFile(safe_ + "/victim"), "precious");
  }
}

}  // namespace
