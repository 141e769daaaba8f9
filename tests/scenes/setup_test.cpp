// Scripted headless runs of the game setup: the child, level and speed questions,
// through the real frame loop and key dispatch, checked by state, trace and files.
#include "scenes/setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "audio/options.h"
#include "audio/sound.h"
#include "base/app.h"
#include "base/bytes.h"
#include "graphics/display.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "rzp2.h"
#include "scenes/highscores.h"
#include "scenes/nameentry.h"
#include "scenes/opening.h"
#include "scenes/options_scene.h"
#include "scenes/title.h"
#include "tests/scenes/scene_fixture.h"
#include "text/captions.h"

namespace {

class SetupTest : public SceneTest {
 protected:
  void StartSetup(bool testPlay = false) {
    Start();
    App.scene = SceneSetup;
    App.testPlay = testPlay ? 1 : 0;
    RunUntil([] { return ::Setup.step == 2; }, 200);
    ASSERT_EQ(::Setup.step, 2u);
  }
  // Answers the current question with the keys, then Enter, and waits for the next question.
  void Answer(std::initializer_list<int> keys, uint32_t nextStep) {
    for (int k : keys) Press(k);
    game_->RunFrames(1);
    Press(vk::Return);
    RunUntil([&] { return ::Setup.step == nextStep; }, 400);
    ASSERT_EQ(::Setup.step, nextStep);
  }
};

TEST_F(SetupTest, AnswersWrapAndReachThePlayScene) {
  struct Case {
    std::initializer_list<int> child, level, speed;
    int32_t wantChild, wantLevel, wantSpeed;
  };
  const Case cases[] = {
      {{}, {}, {}, 0, 0, 0},
      {{vk::Left}, {vk::Up}, {vk::Up}, 1, 2, 1},                                                 // each wraps backwards
      {{vk::Right, vk::Down}, {vk::Down, vk::Right, vk::Down}, {vk::Right, vk::Down}, 0, 0, 0},  // forwards
      {{vk::Down}, {vk::Right}, {vk::Down}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("child " + Str(c.wantChild) + " level " + Str(c.wantLevel) + " speed " + Str(c.wantSpeed));
    StartSetup();
    EXPECT_TRUE(Traced("music 3"));
    ::Run.stage = 7;
    ::Run.rankEligible = 0;
    Answer(c.child, 4);
    Answer(c.level, 6);
    Answer(c.speed, 8);
    RunUntil([] { return App.scene == ScenePlay; }, 200);
    EXPECT_EQ(App.scene, ScenePlay);
    EXPECT_EQ(::Setup.step, 0u);
    EXPECT_EQ(::Run.child, c.wantChild);
    EXPECT_EQ(::Run.level, c.wantLevel);
    EXPECT_EQ(::Run.speed, c.wantSpeed);
    EXPECT_EQ(::Run.stage, 1);
    EXPECT_EQ(::Run.rankEligible, 1);
    // The child's voice on its Enter, the decision sound on the two others.
    const std::string voices[2][2] = {{Str(SndChild1Itteki), Str(SndChild1Hai)},
                                      {Str(SndChild2Itteki), Str(SndChild2Hai)}};
    EXPECT_TRUE(Traced("sound " + voices[c.wantChild][0]) || Traced("sound " + voices[c.wantChild][1]));
    EXPECT_FALSE(Traced("sound " + voices[1 - c.wantChild][0]) || Traced("sound " + voices[1 - c.wantChild][1]));
    TearDown();
  }
}

TEST_F(SetupTest, TestPlaySkipsTheLevelQuestion) {
  StartSetup(true);
  ::Run.level = 0;
  Press(vk::Return);
  game_->RunFrames(1);
  EXPECT_EQ(::Setup.step, 6u) << "step 5 passes on its first frame";
  EXPECT_EQ(CapAskLevel->Phase(), Caption::kGone);
  Press(vk::Down);  // in the speed question: only the speed changes
  game_->RunFrames(1);
  EXPECT_EQ(::Run.level, 0);
  EXPECT_EQ(::Run.speed, 1);
  Press(vk::Return);
  RunUntil([] { return App.scene == ScenePlay; }, 400);
  EXPECT_EQ(App.scene, ScenePlay);
  EXPECT_EQ(::Run.level, 0);
  EXPECT_EQ(CapAskLevel->Phase(), Caption::kGone) << "the level question was never shown";
}

TEST_F(SetupTest, ArrowsSoundInEveryStepButChangeOnlyWhileAsking) {
  Start();
  App.scene = SceneSetup;
  game_->RunFrames(2);
  ASSERT_EQ(::Setup.step, 1u);
  Press(vk::Right);  // during the fade-in
  game_->RunFrames(1);
  EXPECT_EQ(::Run.child, 0);
  EXPECT_TRUE(Traced("sound " + Str(SndSelect)));
  RunUntil([] { return ::Setup.step == 2; }, 200);
  Press(vk::Return);
  game_->RunFrames(1);
  ASSERT_EQ(::Setup.step, 3u);  // the child question vanishing
  Press(vk::Right);
  Press(vk::Down);
  game_->RunFrames(1);
  EXPECT_EQ(::Run.child, 0);
  EXPECT_EQ(::Run.level, 0);
  Press(vk::Return);  // Enter while vanishing does nothing
  game_->RunFrames(1);
  EXPECT_EQ(::Setup.step, 3u);
}

}  // namespace
