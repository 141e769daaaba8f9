/*
 * Builds a throwaway game folder out of symbolic links, boots the game inside it with the trace
 * running, and clears it away afterwards. The process's current folder is shared state:
 * BootTracedIn moves it into the test's folder, and LeaveGameFolder moves it back before deleting.
 * A failed ASSERT leaves only the helper it stands in, so the caller has to check for a fatal
 * failure before going on.
 */
#include "tests/support/game_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/save_folder.h"

namespace fs = std::filesystem;

void MakeGameFolder(const std::string& pattern, const std::string& filed,
                    const std::function<bool(const std::string& name)>& keep, std::string* dir) {
  // mkdtemp writes the chosen name over the X's, so it needs a writable copy with a closing zero.
  std::vector<char> templ(pattern.begin(), pattern.end());
  templ.push_back('\0');
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  *dir = templ.data();
  const fs::path game = GameDir(), own = *dir;
  std::ofstream(own / "portable").flush();  // its saves stay in the folder
  for (const char* sub : {"Bmp", "Dat", "Wav", "Midi"}) {
    if (sub != filed) {
      fs::create_directory_symlink(game / sub, own / sub);
      continue;
    }
    fs::create_directory(own / sub);
    for (const auto& entry : fs::directory_iterator(game / sub)) {
      const std::string name = entry.path().filename();
      // An empty keep means that every file is linked.
      if (!keep || keep(name)) fs::create_symlink(entry.path(), own / sub / name);
    }
  }
}

void WriteSoundSettings(const std::string& dir, int bgm, int se, int goalSound) {
  std::ofstream ini(fs::path(dir) / "Olv2Cfg.ini", std::ios::binary | std::ios::trunc);
  ini << "BGM     = " << bgm << "\r\nSE      = " << se << "\r\nGoalSnd = " << goalSound << "\r\n";
}

void BootTracedIn(const std::string& dir, TraceCapture& trace, std::unique_ptr<GameHarness>& game) {
  trace.Start();
  // Made after the trace has started, so that its first lines are captured too.
  game = std::make_unique<GameHarness>(std::vector<std::string>{"--trace"});
  ASSERT_EQ(chdir(dir.c_str()), 0);
  ResetSaveFolder();
  game->Boot();
}

void ShotIfAsked(const GameHarness& game, const std::string& name) {
  const char* env = std::getenv("OLV2_SHOT_DIR");
  if (!env) return;  // frames are written only when asked for
  fs::create_directories(env);
  EXPECT_TRUE(game.Shot((fs::path(env) / (name + ".png")).string()));
}

void LeaveGameFolder(std::string& dir) {
  if (chdir(GameDir().c_str()) != 0) ADD_FAILURE() << "cannot return to the game folder";
  ResetSaveFolder();
  if (!dir.empty()) {
    std::error_code ec;
    // Removes the links themselves and not the build's files behind them. With the error code
    // given, a failed removal does not throw.
    fs::remove_all(dir, ec);
    dir.clear();
  }
}
