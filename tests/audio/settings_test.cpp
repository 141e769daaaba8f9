// The settings file: formatted reading, exact rewriting, a save that cannot damage it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/options.h"
#include "base/save_folder.h"
#include "tests/support/temp_folder.h"

namespace {

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Enter();
    std::ofstream("portable").flush();  // the files of this folder, not the player's
    ResetSaveFolder();
    Options = OptionsRecord{};
  }
  void TearDown() override { ResetSaveFolder(); }
  static void Write(const std::string& text) { std::ofstream("Olv2Cfg.ini", std::ios::binary) << text; }
  static std::string Read() {
    std::ifstream f("Olv2Cfg.ini", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  TempFolder folder_{"ini"};
};

TEST_F(Settings, FormattedReadingRules) {
  struct Case {
    const char* text;
    uint32_t bgm, se, goal;
  };
  const Case cases[] = {
      {"BGM     = 1\r\nSE      = 1\r\nGoalSnd = 1\r\n", 1, 1, 1},
      {"BGM     = 1\nSE      = 0\n", 1, 0, 0},               // two lines only
      {"BGM = 1\nSE = 1\nGoalSnd = 1\n", 1, 1, 1},           // one blank before "=" matches too
      {"BGM=1\nSE=1\nGoalSnd=1\n", 1, 1, 1},                 // blanks match no white space as well
      {"BGM     = 1\nSound   = 1\nGoalSnd = 1\n", 1, 0, 0},  // a wrong key stops the reading
      // A line that stops fitting stops the reading, even where a later format would fit
      // what follows ("SE = 1" after a BGM line without its number).
      {"BGM = \nSE = 1\nGoalSnd = 1\n", 0, 0, 0},
      {"BGM = 1\nGoalSnd = 1\n", 1, 0, 0},  // a missing line as well
      {"SE = 1\nGoalSnd = 1\n", 0, 0, 0},
      {"BGM = 2147483647\nSE = -2147483648\nGoalSnd = +1\n", 2147483647u, 2147483648u, 1},
      {"BGM = 1\nSE = 2147483648\nGoalSnd = 1\n", 1, 0, 0},  // out of range: an invalid line
      {"BGM = 1\nSE = -2147483649\nGoalSnd = 1\n", 1, 0, 0},
      {"BGM = 99999999999999999999999\nSE = 1\nGoalSnd = 1\n", 0, 0, 0},
      {"garbage", 0, 0, 0},
      {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Options = OptionsRecord{};
    Write(c.text);
    LoadSettings();
    EXPECT_EQ(Options.bgmOn, c.bgm);
    EXPECT_EQ(Options.seOn, c.se);
    EXPECT_EQ(Options.goalSoundOn, c.goal);
  }
}

// A file larger than any settings file (a gigabyte of digits, sparse here) is not read, only
// its first few kilobytes are looked at, and it is left as it is.
TEST_F(Settings, AHugeFileIsNotReadAndLeftAsItIs) {
  Write("BGM = 1111");
  ASSERT_EQ(truncate("Olv2Cfg.ini", off_t(1) << 30), 0);
  Options = {0, 1, 0};
  LoadSettingsOrFirstStart();
  EXPECT_EQ(Options.bgmOn, 0u);
  EXPECT_EQ(Options.seOn, 1u);
  EXPECT_EQ(std::filesystem::file_size("Olv2Cfg.ini"), uintmax_t(1) << 30);
}

TEST_F(Settings, MissingFileLeavesTheOptionsAsTheyWere) {
  Options.seOn = 1;
  LoadSettings();
  EXPECT_EQ(Options.seOn, 1u);
  EXPECT_EQ(Options.bgmOn, 0u);
}

TEST_F(Settings, SaveWritesExactlyThreeCrLfLinesAndReadsBack) {
  Write("BGM = 1\nSE = 1\nGoalSnd = 1\nextra line\n");
  LoadSettings();
  Options = {1, 0, 1};
  SaveSettings();
  EXPECT_EQ(Read(), "BGM     = 1\r\nSE      = 0\r\nGoalSnd = 1\r\n");
  // Values other than 0 and 1 read from the file are written back as 1.
  Write("BGM = 7\nSE = -3\nGoalSnd = 0\n");
  LoadSettings();
  SaveSettings();
  EXPECT_EQ(Read(), "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 0\r\n");
  Options = {1, 0, 1};
  SaveSettings();
  Options = OptionsRecord{};
  LoadSettings();
  EXPECT_EQ(Options.bgmOn, 1u);
  EXPECT_EQ(Options.seOn, 0u);
  EXPECT_EQ(Options.goalSoundOn, 1u);
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(".")) files += e.path().filename() != "portable";
  EXPECT_EQ(files, 1);
}

// Two games on one save folder: each save writes the options changed in its own game over
// the file as the other left it, so neither loses what the other saved.
TEST_F(Settings, TwoGamesKeepEachOthersChanges) {
  Write("BGM     = 1\r\nSE      = 1\r\nGoalSnd = 1\r\n");
  LoadSettings();
  Write("BGM     = 0\r\nSE      = 1\r\nGoalSnd = 1\r\n");  // the other game turned the music off
  Options.seOn = 0;
  SaveSettings();
  EXPECT_EQ(Read(), "BGM     = 0\r\nSE      = 0\r\nGoalSnd = 1\r\n");
  Options.goalSoundOn = 0;  // a later change here still leaves the other game's music off
  SaveSettings();
  EXPECT_EQ(Read(), "BGM     = 0\r\nSE      = 0\r\nGoalSnd = 0\r\n");
  EXPECT_EQ(Options.bgmOn, 1u) << "the running game's own music stays as it is";
  // Nothing changed since the last save: nothing pending.
  Write("BGM     = 1\r\nSE      = 1\r\nGoalSnd = 1\r\n");
  SavePendingSettings();
  EXPECT_EQ(Read(), "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 1\r\n");
}

TEST_F(Settings, InterruptedSaveKeepsTheOldFile) {
  const std::string good = "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 1\r\n";
  Write(good);
  // A file-size limit of 10 bytes makes the save fail half-way, as a full disk would.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = saved;
  tiny.rlim_cur = 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  Options = {0, 0, 0};
  SaveSettings();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(Read(), good);
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(".")) files += e.path().filename() != "portable";
  EXPECT_EQ(files, 1);  // the half-written temporary file was removed
}

TEST_F(Settings, FirstStartWritesAllOnAndAnExistingFileIsOnlyRead) {
  const std::string allOn = "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 1\r\n";
  struct Case {
    const char* name;
    const char* file;  // nullptr: no settings file; "<folder>": a folder in its place
    uint32_t bgm, se, goal;
    const char* after;  // the file afterwards (nullptr: still a folder)
  };
  const Case cases[] = {
      {"first start", nullptr, 1, 1, 1, nullptr},
      {"a player's own settings", "BGM     = 0\nSE      = 1\nGoalSnd = 0\n", 0, 1, 0,
       "BGM     = 0\nSE      = 1\nGoalSnd = 0\n"},
      {"an empty file is a player's file too", "", 0, 0, 0, ""},
      {"something unreadable in its place is left alone", "<folder>", 0, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("Olv2Cfg.ini");
    if (c.file && std::string(c.file) == "<folder>") std::filesystem::create_directory("Olv2Cfg.ini");
    else if (c.file) Write(c.file);
    Options = OptionsRecord{};
    LoadSettingsOrFirstStart();
    EXPECT_EQ(Options.bgmOn, c.bgm);
    EXPECT_EQ(Options.seOn, c.se);
    EXPECT_EQ(Options.goalSoundOn, c.goal);
    if (!c.file) EXPECT_EQ(Read(), allOn);
    else if (c.after) EXPECT_EQ(Read(), c.after);
    else EXPECT_TRUE(std::filesystem::is_directory("Olv2Cfg.ini"));
  }
  std::filesystem::remove_all("Olv2Cfg.ini");
}

TEST_F(Settings, FirstStartWithNothingKeptStillTurnsTheOptionsOn) {
  // Not portable, and no usable HOME or XDG_DATA_HOME: nothing can be kept.
  std::filesystem::remove("portable");
  const char* home = std::getenv("HOME");
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const std::string oldHome = home ? home : "", oldXdg = xdg ? xdg : "";
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");
  ResetSaveFolder();
  testing::internal::CaptureStderr();
  LoadSettingsOrFirstStart();
  const std::string said = testing::internal::GetCapturedStderr();
  if (home) setenv("HOME", oldHome.c_str(), 1);
  if (xdg) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  EXPECT_EQ(Options.bgmOn + Options.seOn + Options.goalSoundOn, 3u);
  EXPECT_NE(said.find("nothing will be saved"), std::string::npos) << said;
  EXPECT_TRUE(std::filesystem::is_empty(".")) << "nothing written beside the program";
}

}  // namespace
