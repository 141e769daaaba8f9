/*
 * Runs the game inside a throwaway folder so that scene tests can step it frame by frame and check
 * what it traced. Start builds the folder, enters it and boots the game; a test then picks a
 * scene, runs frames and reads the trace. Standard output stays captured from Start until
 * TearDown, and each read of the trace ends one capture and opens the next. Scene records are
 * globals, so they are cleared both before and after a test.
 */
#include "tests/scenes_b/fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/options.h"
#include "audio/sound.h"
#include "game/field.h"
#include "game/play.h"
#include "game/stage.h"
#include "scenes/continue.h"
#include "scenes/ending.h"
#include "scenes/highscores.h"
#include "scenes/nameentry.h"
#include "scenes/ranking.h"
#include "scenes/stageclear.h"
#include "scenes/title.h"
#include "shell/app.h"
#include "tools/tmqtool/stage_text.h"

namespace fs = std::filesystem;

// The map is 15 rows of 24 cells, with road on rows 7 and 10. The child starts on row 7 at column
// 4 and the trigger lies on the same row at column 12, eight cells to the right; the father's row
// 10 has none.
std::string EndingTownText(const char* trigger) {
  std::string map;
  for (int row = 0; row < 15; ++row) map += "  " + std::string(24, row == 7 || row == 10 ? '=' : '.') + "\n";
  return "title おわり\n"
         "time 999\n"
         "legend\n  . 0 grass\n  = 15 road\nend\n"
         "map\n" + map + "end\n"
         "child 4 7 right\n"
         "father 1 10 right\n"
         "trigger " + std::string(trigger) + " 12 7\n";
}

void ResetScenesB() {
  StageClearState = StageClearRecord{};
  StageClearWipe = StageClearWipeRecord{};
  ContinueState = ContinueRecord{};
  RankingState = RankingRecord{};
  EndingState = EndingRecord{};
  NameEntry = NameEntryState{};
  Title = TitleState{};
  PlayState = PlayStateRecord{};
  View = ViewState{};
  for (auto& level : HighScores)
    for (HighScoreEntry& e : level) e = HighScoreEntry{};
}

void ScenesBTest::SetUp() { ResetScenesB(); }

// An empty endingTown leaves the folder without Ending.dat, kBuiltEndingTown links the game's own
// file, and any other text is compiled into a new one. A failed ASSERT leaves only this function,
// not the calling test.
void ScenesBTest::Start(const std::string& endingTown) {
  char templ[] = "/tmp/olv2-scenes-b-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  dir_ = templ;
  const fs::path game = GameDir();
  for (const char* sub : {"Bmp", "Wav", "Midi"}) fs::create_directory_symlink(game / sub, fs::path(dir_) / sub);
  fs::create_directory(fs::path(dir_) / "Dat");
  // Ending.dat must not be linked when a town is supplied, because the write below would follow
  // the link and overwrite the game's file.
  for (const auto& entry : fs::directory_iterator(game / "Dat"))
    if (entry.path().filename() != "Ending.dat" || endingTown == kBuiltEndingTown)
      fs::create_symlink(entry.path(), fs::path(dir_) / "Dat" / entry.path().filename());
  {
    std::ofstream ini(fs::path(dir_) / "Olv2Cfg.ini", std::ios::binary);
    ini << "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 1\r\n";
  }
  if (!endingTown.empty() && endingTown != kBuiltEndingTown) {
    StageData town;
    std::vector<tmq::Diag> diags;
    ASSERT_TRUE(tmq::ReadStageText(endingTown, dir_ + "/ending.txt", &town, nullptr, &diags))
        << (diags.empty() ? "" : tmq::FormatDiag(diags[0]));
    const std::vector<uint8_t> bytes = WriteStage(town);
    std::ofstream out(fs::path(dir_) / "Dat" / "Ending.dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  captured_.clear();
  testing::internal::CaptureStdout();
  capturing_ = true;
  game_ = std::make_unique<GameHarness>(std::vector<std::string>{"--trace"});
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  InitSound();
  game_->Boot();
  // Drops the boot's trace lines, so a test's first read starts after booting.
  TakeTrace();
}

void ScenesBTest::TearDown() {
  FreeStage();
  game_.reset();  // shuts the game down as the program does
  TakeCaptured();
  ResetScenesB();
  App = AppState{};
  ::Run = RunState{};
  // Leave the folder before deleting it. remove_all deletes the symlinks themselves, not the game
  // data they point to.
  if (chdir(GameDir().c_str()) != 0) ADD_FAILURE() << "cannot return to the game folder";
  if (!dir_.empty()) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
}

void ScenesBTest::Enter(int16_t scene) { App.scene = scene; }

bool ScenesBTest::Frame() { return game_->RunFrames(1) == 1; }

// Trace lines are kept; anything else printed meanwhile (the framework's own reports) goes
// on to the real output.
void ScenesBTest::TakeCaptured() {
  // TearDown also gets here when Start never began a capture.
  if (!capturing_) return;
  const std::string chunk = testing::internal::GetCapturedStdout();
  capturing_ = false;
  std::istringstream in(chunk);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("frame ", 0) == 0) captured_ += line + "\n";
    else std::printf("%s\n", line.c_str());
  }
  std::fflush(stdout);
}

std::vector<std::pair<int, std::string>> ScenesBTest::TakeTrace() {
  TakeCaptured();
  testing::internal::CaptureStdout();
  capturing_ = true;
  std::vector<std::pair<int, std::string>> lines;
  std::istringstream in(captured_);
  captured_.clear();
  std::string line;
  while (std::getline(in, line)) {
    int frame = 0, used = 0;
    // %n is not counted in sscanf's result, hence the separate check of used. "frame 12 abc" gives
    // frame 12, used 9 and the text "abc".
    if (std::sscanf(line.c_str(), "frame %d %n", &frame, &used) >= 1 && used > 0)
      lines.emplace_back(frame, line.substr(size_t(used)));
  }
  return lines;
}

int ScenesBTest::Count(const std::vector<std::pair<int, std::string>>& lines, const std::string& text) {
  int n = 0;
  for (const auto& l : lines) n += l.second == text;
  return n;
}

// Does nothing unless OLV2_SHOT_DIR is set, so ordinary runs write no pictures.
void ScenesBTest::Shot(const std::string& name) {
  const char* env = std::getenv("OLV2_SHOT_DIR");
  if (!env) return;
  fs::create_directories(env);
  EXPECT_TRUE(game_->Shot((fs::path(env) / (name + ".png")).string()));
}
