// The player's files as the game reads and saves them through the storage service: a file the
// game could not read is never rewritten, a save writes what changed over the file as another
// game left it, a read-only save folder is still read, synced dotfiles (links) are saved
// through, and a failed save is said once per file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "audio/options.h"
#include "base/save_folder.h"
#include "platform/ext_config.h"
#include "scenes/highscores.h"
#include "tests/support/resource_limit.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kOther = 54321;  // a user id nobody on the machine uses

// A portable game folder of the test's own as the current folder: the player's files are
// kept in it.
class PlayerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Enter();
    WriteFile("portable", "");
    ResetSaveFolder();
    Options = OptionsRecord{};
    for (auto& level : HighScores)
      for (HighScoreEntry& e : level) e = HighScoreEntry{};
  }
  void TearDown() override {
    ResetSaveFolder();
    PlatformUseExtConfig(ExtConfig{});
  }
  TempFolder dir_{"player"};
};

// An Olv2Ext.ini larger than the game reads (2 MiB of the player's bindings and notes) gives
// the defaults, and a volume change on the way out leaves the file as it was.
TEST_F(PlayerFiles, AnExtFileTheGameCannotReadIsNeverRewritten) {
  std::string big = "[keys]\nConfirm = Enter, J\n";
  while (big.size() < (size_t(2) << 20)) big += "# a note of the player's, kept with the bindings\n";
  WriteFile("Olv2Ext.ini", big);
  testing::internal::CaptureStderr();
  PlatformLoadExtConfig();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the file is left as it is"), std::string::npos) << said;
  PlatformVolumeStep(-1);
  PlatformSaveExtConfig();
  EXPECT_EQ(ReadFile("Olv2Ext.ini"), big);
}

// Another game on the same files changed the extension settings after this one read them:
// this game's save writes only its own change (the volume) over the file as it is now.
TEST_F(PlayerFiles, ExtSavesWriteWhatChangedOverTheFileAsItIsNow) {
  WriteFile("Olv2Ext.ini", "[volume]\nmaster = 100\nmusic = 100\n");
  PlatformLoadExtConfig();
  WriteFile("Olv2Ext.ini", "[keys]\nConfirm = Enter, J\n[volume]\nmaster = 100\nmusic = 30\n");  // the other game
  PlatformVolumeStep(-2);
  PlatformSaveExtConfig();
  EXPECT_EQ(ReadFile("Olv2Ext.ini"), "[keys]\nConfirm = Enter, J\n[volume]\nmaster = 80\nmusic = 30\n");
  // Nothing changed since: the next end of the program writes nothing.
  WriteFile("Olv2Ext.ini", "[volume]\nmaster = 50\n");
  PlatformVolumeStep(0);
  PlatformSaveExtConfig();
  EXPECT_EQ(ReadFile("Olv2Ext.ini"), "[volume]\nmaster = 50\n");
}

// A save folder the game may not write (a read-only stick, a folder of another user's): the
// sound settings, the scores and the bindings are read all the same; only the saves are
// skipped, and nothing in the folder changes. Root writes everywhere, so there a child
// process takes another user's id for the game's part.
TEST_F(PlayerFiles, AReadOnlySaveFolderIsReadAndOnlyTheSavesAreSkipped) {
  std::string score(kScoreFileBytes, '\0');
  score[0] = char(0x34), score[1] = char(0x12);
  WriteFile("Score.dat", score);
  WriteFile("Olv2Cfg.ini", "BGM     = 0\r\nSE      = 1\r\nGoalSnd = 0\r\n");
  WriteFile("Olv2Ext.ini", "[volume]\nmaster = 40\n");
  const auto game = [&]() -> bool {
    ResetSaveFolder();
    Options = OptionsRecord{};
    LoadSettingsOrFirstStart();
    PlatformLoadExtConfig();
    const bool read = LoadHighScores() == 1 && HighScores[0][0].score == 0x1234 && Options.seOn == 1 &&
                      Options.bgmOn == 0 && PlatformExtConfig().master == 40;
    Options.bgmOn = 1;
    SaveSettings();
    SaveHighScores();
    PlatformVolumeStep(1);
    PlatformSaveExtConfig();
    return read && !SavingEnabled();
  };
  std::vector<std::string> before;
  for (const auto& e : fs::directory_iterator(".")) before.push_back(e.path().filename().string());
  if (geteuid() == 0) {
    for (const auto& e : fs::directory_iterator(".")) ASSERT_EQ(chown(e.path().c_str(), kOther, kOther), 0);
    ASSERT_EQ(chown(".", kOther, kOther), 0);
    ASSERT_EQ(chmod(".", 0555), 0);
    const pid_t child = fork();
    if (child == 0) {
      if (setgid(kOther) != 0 || setuid(kOther) != 0) _exit(2);
      _exit(game() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the files were not read (1) or the user could not be taken (2)";
  } else {
    ASSERT_EQ(chmod(".", 0555), 0);
    EXPECT_TRUE(game()) << "the files were not read";
  }
  std::vector<std::string> after;
  for (const auto& e : fs::directory_iterator(".")) after.push_back(e.path().filename().string());
  EXPECT_EQ(after, before);
  EXPECT_EQ(ReadFile("Olv2Cfg.ini"), "BGM     = 0\r\nSE      = 1\r\nGoalSnd = 0\r\n");
  EXPECT_EQ(ReadFile("Olv2Ext.ini"), "[volume]\nmaster = 40\n");
  EXPECT_EQ(ReadFile("Score.dat"), score);
}

// Synced dotfiles: each player file is a link into a folder of the player's; saves replace
// the file behind the link and keep the link.
TEST_F(PlayerFiles, SavesGoThroughThePlayersLinks) {
  fs::create_directory("synced");
  const struct {
    const char* name;
    std::function<void()> save;
  } files[] = {
      {"Score.dat", [] { SaveHighScores(); }},
      {"Olv2Cfg.ini",
       [] {
         Options.seOn = 1;
         SaveSettings();
       }},
      {"Olv2Ext.ini",
       [] {
         PlatformVolumeStep(-1);
         PlatformSaveExtConfig();
       }},
  };
  for (const auto& f : files) {
    WriteFile(std::string("synced/") + f.name, "old");
    fs::create_symlink(std::string("synced/") + f.name, f.name);
  }
  PlatformUseExtConfig(ExtConfig{});
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    f.save();
    EXPECT_TRUE(fs::is_symlink(f.name));
    EXPECT_NE(ReadFile(std::string("synced/") + f.name), "old");
  }
  EXPECT_EQ(ReadFile("synced/Score.dat").size(), size_t(kScoreFileBytes));
}

// A save that fails (a full disk) is said on stderr with the file and the reason, once per
// file however often the game tries.
TEST_F(PlayerFiles, AFailedSaveIsSaidOncePerFile) {
  // Standard error into a pipe, which the file-size limit standing for the full disk spares.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const int savedErr = dup(2);
  dup2(pipeFds[1], 2);
  {
    ResourceLimit full(ResourceLimit::kFileSize, 10);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(SaveHighScores(), 0);
      Options.bgmOn = uint32_t(i % 2);
      SaveSettings();
    }
  }
  dup2(savedErr, 2);
  close(savedErr);
  close(pipeFds[1]);
  std::string said;
  char chunk[4096];
  for (ssize_t n; (n = read(pipeFds[0], chunk, sizeof chunk)) > 0;) said.append(chunk, size_t(n));
  close(pipeFds[0]);
  const auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("Score.dat could not be saved"), 1u) << said;
  EXPECT_EQ(count("Olv2Cfg.ini could not be saved"), 1u) << said;
  EXPECT_NE(said.find("File too large"), std::string::npos) << said;
}

}  // namespace
