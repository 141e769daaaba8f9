// Practice of a player's own stage left by the ending's secret word: practice is over (its
// held stage let go, the run's lives and score given back), and a game started afterwards
// from the title plays the game's own first stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/app.h"
#include "game/cellobject.h"
#include "game/person.h"
#include "game/play.h"
#include "game/practice.h"
#include "game/stage.h"
#include "platform/vk.h"
#include "scene_fixture.h"
#include "scenes/editor.h"
#include "scenes/practice.h"
#include "scenes/setup.h"
#include "scenes/title.h"
#include "tests/game/play_fixture.h"

namespace {

class PracticeLeave : public SceneTest {
 protected:
  // Pressed, and held for one frame, as a script presses a key.
  void Key(int vkey) {
    Press(vkey);
    Hold(vkey, true);
    game_->RunFrames(1);
    Hold(vkey, false);
  }
};

TEST_F(PracticeLeave, TheEndingsWordEndsThePracticeAndTheNextGamePlaysTheGamesStage) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // The game's stages, for the game played at the end.
  std::filesystem::create_directory_symlink(std::filesystem::path(GameDir()) / "Maps",
                                            std::filesystem::path(dir_) / "Maps");
  PlayState = PlayStateRecord{};
  App.scene = SceneTitle;
  ASSERT_LT(RunUntil([] { return Title.keysEnabled == 1; }, 300), 300);
  // An own stage of 6 x 4 cells in the first slot, smaller than any of the game's.
  StageData own = PlayTest::Town({"######", "#....#", "######", "#.####"});
  own.persons = {{PersonChild, 1, 1, DirRight}, {PersonFather, 1, 3, DirRight}};
  own.triggers = {{TriggerGoal, 4, 1}};
  ASSERT_TRUE(EditorSaveSlot(0, WriteStage(own), ""));
  ::Run.lives = 3;
  ::Run.score = 0;
  ASSERT_TRUE(StartOwnPractice(0, 0));
  ASSERT_LT(RunUntil([] { return App.scene == ScenePlay && PlayState.step == PlayStepReady; }, 400), 400);
  EXPECT_EQ(Stage.width, 6);
  Key(vk::Return);
  ASSERT_LT(RunUntil([] { return PlayState.step == PlayStepRunning; }, 200), 200);
  for (const char* c = "WOLBUK"; *c; ++c) Key(*c);
  ASSERT_EQ(App.scene, SceneEnding);
  EXPECT_FALSE(Practice.active);
  EXPECT_EQ(Practice.slot, -1);
  EXPECT_TRUE(HeldTestStage().empty());
  EXPECT_EQ(::Run.lives, 3);

  // Through the ending to the title, then a new game: Easy's first stage, the game's own.
  for (int i = 0; i < 400 && App.scene != SceneTitle; ++i) {
    Key(vk::Return);
    game_->RunFrames(60);
  }
  ASSERT_EQ(App.scene, SceneTitle);
  ASSERT_LT(RunUntil([] { return Title.keysEnabled == 1; }, 600), 600);
  Key(vk::Return);  // the first entry: a game
  ASSERT_LT(RunUntil([] { return App.scene == SceneSetup; }, 300), 300);
  for (int answer = 0; answer < 3; ++answer) {
    ASSERT_LT(RunUntil([] { return ::Setup.step == 2 || ::Setup.step == 4 || ::Setup.step == 6; }, 300), 300);
    const uint32_t asked = ::Setup.step;
    Key(vk::Return);
    RunUntil([asked] { return ::Setup.step != asked; }, 10);
  }
  ASSERT_LT(RunUntil([] { return App.scene == ScenePlay && PlayState.step == PlayStepReady; }, 600), 600);
  EXPECT_EQ(::Run.level, 0);
  EXPECT_EQ(::Run.stage, 1);
  StageData shipped;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadStageFile(BuildStagePath().c_str(), &bytes));
  ASSERT_TRUE(ParseStage(bytes.data(), bytes.size(), &shipped, nullptr));
  EXPECT_EQ(Stage.width, shipped.width);
  EXPECT_EQ(Stage.height, shipped.height);
}

}  // namespace
