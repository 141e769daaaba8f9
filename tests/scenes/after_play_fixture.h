// The game booted headless in a game folder of the test's own (links to the built pictures,
// sounds and music, sound options all on, and an ending town of the test's making), with the
// trace lines the run printed, and helpers that drive one scene frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/app.h"
#include "tests/support/game_folder.h"
#include "tests/support/game_harness.h"

// A small ending town: a street along row 7 on which the child walks right from (4, 7) to
// a trigger (the goal, or a miss) at (12, 7), and a second street along row 10 for the
// father. 24 x 15 cells, so the view scrolls horizontally.
std::string EndingTownText(const char* trigger = "goal");

class ScenesBTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // Boots the game in its own folder; `endingTown` is written as Dat/Ending.dat ("" : none,
  // kBuiltEndingTown: the data set's own file).
  void Start(const std::string& endingTown = EndingTownText());
  static constexpr const char* kBuiltEndingTown = "built";

  // Enters a scene from outside, as the scene before it would hand over.
  void Enter(SceneId scene);
  // One frame; returns false when no frame ran.
  bool Frame();
  // Runs frames until `done` holds, at most `limit`; returns the frames run.
  template <class F>
  int RunUntil(F done, int limit) {
    return game_->RunUntil(done, limit);
  }
  void Press(int vkey) { game_->Press(vkey); }
  void Hold(int vkey, bool down) { game_->Hold(vkey, down); }

  // The trace lines printed since the last call (without their "frame N" part), with the
  // frame each came in.
  std::vector<std::pair<int, std::string>> TakeTrace();
  // How many of `lines` equal `text`.
  static int Count(const std::vector<std::pair<int, std::string>>& lines, const std::string& text);

  // The picture last shown, one palette index per pixel.
  const HeadlessFrame& Shown() const { return game_->Frame(); }
  // Writes the last frame as a PNG into OLV2_SHOT_DIR (nothing when it is not set).
  void Shot(const std::string& name) { ShotIfAsked(*game_, name); }

  std::string dir_;
  std::unique_ptr<GameHarness> game_;

 private:
  TraceCapture trace_;
};

// Every scene record, the run and the tables back at their program-start values.
void ResetScenesB();
