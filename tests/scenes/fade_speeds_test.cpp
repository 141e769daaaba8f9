// The fade speed of every scene: each scene sets its own step of the fade level per frame
// when it starts (the ending four of them, one per part), entered as the scene before it
// hands over and run through the real frame loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/app.h"
#include "graphics/display.h"
#include "scenes/highscores.h"
#include "scenes/playscene.h"
#include "tests/scenes/after_play_fixture.h"

namespace {

TEST_F(ScenesBTest, EachSceneFadesAtItsOwnSpeed) {
  struct Case {
    SceneId scene;
    std::function<void()> prepare;  // the run as the scene before leaves it
    std::vector<int32_t> steps;     // the fade speeds set, in order
    int frames;                     // how long to watch
  };
  const auto run = [](int32_t stage, int32_t lives, int32_t score) {
    ::Run.level = 0;
    ::Run.stage = stage;
    ::Run.lives = lives;
    ::Run.score = score;
    ::Run.rankEligible = 1;
  };
  const Case cases[] = {
      {SceneOpening, [] {}, {4}, 20},
      {SceneTitle, [] {}, {8}, 20},
      {SceneSetup, [] {}, {8}, 20},
      {SceneOptions, [] {}, {8}, 20},
      {ScenePlay, [&] { run(1, 3, 0); }, {6}, 20},
      {SceneStageClear, [&] { run(2, 3, 100); }, {5}, 20},
      {SceneContinue, [&] { run(7, 0, 4321); }, {5}, 20},
      {SceneNameEntry, [&] { run(9, 0, 99999); }, {8}, 20},
      {SceneRanking, [] {}, {7}, 20},
      {SceneEnding, [&] { run(16, 1, 5000); }, {4, 2, 5, 3}, 20000},
  };
  Start();
  // The play scene loads the first stage of the data set.
  std::filesystem::create_symlink(std::string(OLV2_GAME_DIR) + "/Maps", dir_ + "/Maps");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    c.prepare();
    Display.fadeStep = -1;
    Enter(c.scene);
    std::vector<int32_t> seen;
    for (int n = 0; n < c.frames && App.scene == c.scene && seen.size() < c.steps.size(); ++n) {
      ASSERT_TRUE(Frame());
      if (Display.fadeStep != -1 && (seen.empty() || seen.back() != Display.fadeStep)) seen.push_back(Display.fadeStep);
    }
    EXPECT_EQ(seen, c.steps);
    // Every scene record, the run and the tables as at start for the next scene.
    ResetScenesB();
  }
}

}  // namespace
