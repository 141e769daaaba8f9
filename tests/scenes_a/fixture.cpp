/*
 * Boots the game for a scene test in a temporary folder made mostly of symlinks, and turns its
 * standard output into a searchable trace. Start resets the globals, fills the folder and starts
 * capturing before it boots. TakeCaptured moves the printed trace lines into captured_, which
 * TraceWithFrames parses for Trace and FirstFrameOf. The working directory belongs to the whole
 * process, so TearDown leaves the folder before deleting it.
 */
#include "tests/scenes_a/fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/options.h"
#include "audio/sound.h"
#include "scenes/highscores.h"
#include "scenes/nameentry.h"
#include "scenes/opening.h"
#include "scenes/options_scene.h"
#include "scenes/setup.h"
#include "scenes/title.h"
#include "shell/app.h"

namespace fs = std::filesystem;

void ResetSceneGlobals() {
  // Runs before Opening is overwritten, since the new value no longer holds the frames to release.
  ReleaseOpeningFrames();
  Opening = OpeningState{};
  Title = TitleState{};
  Setup = SetupState{};
  OptionsScene = OptionsSceneState{};
  NameEntry = NameEntryState{};
  for (auto& level : HighScores)
    for (HighScoreEntry& e : level) e = HighScoreEntry{};
  Options = OptionsState{};
}

void SceneTest::Start(const SceneDirOptions& o) {
  ResetSceneGlobals();
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char templ[] = "/tmp/olv2-scenes-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  dir_ = templ;
  const fs::path game = GameDir();
  for (const char* sub : {"Dat", "Wav", "Midi"}) fs::create_directory_symlink(game / sub, fs::path(dir_) / sub);
  fs::create_directory(fs::path(dir_) / "Bmp");
  for (const auto& entry : fs::directory_iterator(game / "Bmp")) {
    const std::string name = entry.path().filename();
    // copy_file below fails on an existing target, so a replacement needs the link left out even
    // when film is true.
    if (name == "Opening.mov" && (!o.film || !o.filmReplacement.empty())) continue;
    fs::create_symlink(entry.path(), fs::path(dir_) / "Bmp" / name);
  }
  if (!o.filmReplacement.empty()) fs::copy_file(o.filmReplacement, fs::path(dir_) / "Bmp" / "Opening.mov");
  std::ostringstream ini;
  ini << "BGM     = " << o.bgm << "\r\nSE      = " << o.se << "\r\nGoalSnd = " << o.goalSound << "\r\n";
  WriteFile("Olv2Cfg.ini", ini.str());
  if (o.hasScoreFile) WriteFile("Score.dat", o.scoreFile);

  captured_.clear();
  testing::internal::CaptureStdout();
  capturing_ = true;
  game_ = std::make_unique<GameHarness>(std::vector<std::string>{"--trace"});
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  game_->Boot();
  InitSound();  // the program sets sound up before start-up loading; the order does not matter here
}

// Ends the capture: trace lines are kept, anything else (the test framework's own failure
// reports) goes on to the real output.
void SceneTest::TakeCaptured() {
  if (!capturing_) return;
  const std::string chunk = testing::internal::GetCapturedStdout();
  capturing_ = false;
  std::istringstream in(chunk);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("frame ", 0) == 0)
      captured_ += line + "\n";
    else
      std::printf("%s\n", line.c_str());
  }
  // Text left in the buffer could otherwise land in the next capture.
  std::fflush(stdout);
}

void SceneTest::TearDown() {
  // Tests that loop over cases call this by hand and the framework calls it again at the end;
  // capturing_ and dir_ let that extra call skip finished work.
  game_.reset();
  TakeCaptured();
  ResetSceneGlobals();
  App = AppState{};
  ::Run = RunState{};
  if (chdir(GameDir().c_str()) != 0) ADD_FAILURE() << "cannot return to the game folder";
  if (!dir_.empty()) {
    std::error_code ec;
    // Deletes the symlinks themselves, not the game files they point to.
    fs::remove_all(dir_, ec);
    dir_.clear();
  }
}

std::vector<std::pair<int, std::string>> SceneTest::TraceWithFrames() {
  // Take what was printed so far and go on capturing.
  if (capturing_) {
    TakeCaptured();
    testing::internal::CaptureStdout();
    capturing_ = true;
  }
  std::vector<std::pair<int, std::string>> lines;
  std::istringstream in(captured_);
  std::string line;
  while (std::getline(in, line)) {
    int frame = 0, used = 0;
    // The result of sscanf does not count %n, so used shows that the match got past the number:
    // "frame 12 sound 3" gives frame 12 and used 9, leaving "sound 3".
    if (std::sscanf(line.c_str(), "frame %d %n", &frame, &used) >= 1 && used > 0)
      lines.emplace_back(frame, line.substr(size_t(used)));
  }
  return lines;
}

std::vector<std::string> SceneTest::Trace() {
  std::vector<std::string> out;
  for (auto& [f, t] : TraceWithFrames()) out.push_back(t);
  return out;
}

int SceneTest::FirstFrameOf(const std::string& text) {
  for (auto& [f, t] : TraceWithFrames())
    if (t == text) return f;
  return -1;
}

std::string SceneTest::ReadFile(const std::string& name) const {
  // Binary mode keeps the \r\n that tests compare; a file that cannot be opened reads as an empty
  // string.
  std::ifstream f(fs::path(dir_) / name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void SceneTest::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream f(fs::path(dir_) / name, std::ios::binary | std::ios::trunc);
  f << bytes;
}

bool SceneTest::Exists(const std::string& name) const { return fs::exists(fs::path(dir_) / name); }

void SceneTest::Shot(const std::string& name) {
  const char* env = std::getenv("OLV2_SHOT_DIR");
  if (!env) return;  // frames are written only when asked for
  fs::create_directories(env);
  EXPECT_TRUE(game_->Shot((fs::path(env) / (name + ".png")).string()));
}
