// A game folder of its own for each scene test (links to the built pictures, sounds and
// music, a settings file and score file of the test's choosing), the game booted in it on
// the headless backend, and the trace lines the run printed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/game_folder.h"
#include "tests/support/game_harness.h"

struct SceneDirOptions {
  int bgm = 1, se = 1, goalSound = 1;
  bool film = true;             // link Bmp/Opening.mov
  std::string filmReplacement;  // a container to use as Bmp/Opening.mov instead
  std::string scoreFile;        // bytes of Score.dat ("" : no file)
  bool hasScoreFile = false;
};

class SceneTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Makes the folder, boots the game in it (sound set up as the program does) with tracing.
  void Start(const SceneDirOptions& options = {});
  // Runs frames until `done` holds or `limit` frames have run; returns the frames run.
  template <class F>
  int RunUntil(F done, int limit) {
    return game_->RunUntil(done, limit);
  }
  // The trace printed since Start (one "frame N text" line each), without the frame part.
  std::vector<std::string> Trace();
  // The trace lines that equal `text`, with the frame each came in.
  std::vector<std::pair<int, std::string>> TraceWithFrames();
  int FirstFrameOf(const std::string& text);
  bool Traced(const std::string& text) { return FirstFrameOf(text) >= 0; }
  std::string ReadFile(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  bool Exists(const std::string& name) const;
  // Sends a key press (dispatched before the next frame).
  void Press(int vkey) { game_->Press(vkey); }
  void Hold(int vkey, bool down) { game_->Hold(vkey, down); }
  // Writes the last frame as a PNG into OLV2_SHOT_DIR (nothing when it is not set).
  void Shot(const std::string& name) { ShotIfAsked(*game_, name); }

  std::string dir_;
  std::unique_ptr<GameHarness> game_;
  TraceCapture trace_;
};

// A number as the trace writes it ("sound " + Str(SndLogo)).
inline std::string Str(int v) { return std::to_string(v); }

// Resets every scene record, the run and the tables to their program-start values.
void ResetSceneGlobals();
