/*
 * Gives each scene test a clean start and end. Start resets the shared records, fills the folder
 * and only then boots the game. The readers parse the captured trace or open files under dir_, so
 * they depend on Start.
 */
#include "tests/scenes/scene_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/options.h"
#include "base/app.h"
#include "scenes/editor.h"
#include "scenes/highscores.h"
#include "scenes/nameentry.h"
#include "scenes/opening.h"
#include "scenes/options_scene.h"
#include "scenes/setup.h"
#include "scenes/title.h"

namespace fs = std::filesystem;

void ResetSceneGlobals() {
  // Comes first, while Opening still has its old contents.
  ReleaseOpeningFrames();
  Opening = OpeningRecord{};
  Title = TitleRecord{};
  Editor = EditorRecord{};
  Setup = SetupRecord{};
  OptionsScene = OptionsSceneRecord{};
  NameEntry = NameEntryRecord{};
  for (auto& level : HighScores)
    for (HighScoreEntry& e : level) e = HighScoreEntry{};
  Options = OptionsRecord{};
}

void SceneTest::Start(const SceneDirOptions& o) {
  ResetSceneGlobals();
  // With film false or a replacement given, the link to Opening.mov is left out; copy_file would
  // fail on an existing name.
  const bool ownFilm = !o.film || !o.filmReplacement.empty();
  ASSERT_NO_FATAL_FAILURE(MakeGameFolder(
      "/tmp/olv2-scenes-XXXXXX", "Bmp", [&](const std::string& name) { return !(ownFilm && name == "Opening.mov"); },
      &dir_));
  if (!o.filmReplacement.empty()) fs::copy_file(o.filmReplacement, fs::path(dir_) / "Bmp" / "Opening.mov");
  WriteSoundSettings(dir_, o.bgm, o.se, o.goalSound);
  // The flag decides: set with empty bytes, it gives an empty Score.dat.
  if (o.hasScoreFile) WriteFile("Score.dat", o.scoreFile);
  ASSERT_NO_FATAL_FAILURE(BootTracedIn(dir_, trace_, game_));
}

// The game goes before the trace stops and the records are cleared. A setup test also calls this
// between cases, so it can run with game_ already null.
void SceneTest::TearDown() {
  game_.reset();
  trace_.Stop();
  ResetSceneGlobals();
  App = AppRecord{};
  ::Run = RunRecord{};
  LeaveGameFolder(dir_);
}

std::vector<std::pair<int, std::string>> SceneTest::TraceWithFrames() { return trace_.Lines(); }

std::vector<std::string> SceneTest::Trace() { return TraceTexts(TraceWithFrames()); }

// Without the :: this would find the member itself.
int SceneTest::FirstFrameOf(const std::string& text) { return ::FirstFrameOf(TraceWithFrames(), text); }

// A missing file reads as "", like an empty one; Exists tells them apart.
std::string SceneTest::ReadFile(const std::string& name) const {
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
