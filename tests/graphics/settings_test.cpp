// The settings file: formatted reading, exact rewriting, a save that cannot damage it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/options.h"
#include "base/save_folder.h"

namespace {

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("olv2-ini-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::ofstream("portable").flush();  // the files of this folder, not the player's
    ResetSaveFolder();
    Options = OptionsState{};
  }
  void TearDown() override {
    std::filesystem::current_path(old);
    ResetSaveFolder();
    std::filesystem::remove_all(dir);
  }
  static void Write(const std::string& text) { std::ofstream("Olv2Cfg.ini", std::ios::binary) << text; }
  static std::string Read() {
    std::ifstream f("Olv2Cfg.ini", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::filesystem::path dir, old;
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
      {"garbage", 0, 0, 0},
      {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Options = OptionsState{};
    Write(c.text);
    LoadSettings();
    EXPECT_EQ(Options.bgmOn, c.bgm);
    EXPECT_EQ(Options.seOn, c.se);
    EXPECT_EQ(Options.goalSoundOn, c.goal);
  }
}

TEST_F(Settings, MissingFileLeavesTheOptionsAsTheyWere) {
  Options.seOn = 1;
  LoadSettings();
  EXPECT_EQ(Options.seOn, 1u);
  EXPECT_EQ(Options.bgmOn, 0u);
}

TEST_F(Settings, SaveWritesExactlyThreeCrLfLinesAndReadsBack) {
  Write("BGM = 1\nSE = 1\nGoalSnd = 1\nextra line\n");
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
  Options = OptionsState{};
  LoadSettings();
  EXPECT_EQ(Options.bgmOn, 1u);
  EXPECT_EQ(Options.seOn, 0u);
  EXPECT_EQ(Options.goalSoundOn, 1u);
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(".")) files += e.path().filename() != "portable";
  EXPECT_EQ(files, 1);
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

}  // namespace
