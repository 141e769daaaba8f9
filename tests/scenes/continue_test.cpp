// The continue offer: "する" restarts the lost stage with 3 lives and no score and takes the
// run out of the ranking; "しない" ends the run and goes to the name entry with its score.
#include "scenes/continue.h"

#include <vector>

#include "base/app.h"
#include "platform/vk.h"
#include "scenes/nameentry.h"
#include "tests/scenes/after_play_fixture.h"

namespace {

struct ContinueCase {
  const char* name;
  std::vector<int> keysBeforeEnter;  // pressed while the offer waits
  std::vector<int> keysWhileFading;  // pressed after Enter, during the fade-out
  // Expected.
  uint32_t cursor;
  int16_t scene;
  int32_t score, lives, stage, rankEligible;
  int selectSounds;
};

const ContinueCase kContinueCases[] = {
    {"Enter at once continues", {}, {}, 0, ScenePlay, 0, 3, 7, 0, 0},
    {"Down then Enter stops", {vk::Down}, {}, 1, SceneNameEntry, 4321, 3, 1, 1, 1},
    {"Up wraps to the second answer", {vk::Up}, {}, 1, SceneNameEntry, 4321, 3, 1, 1, 1},
    {"Down twice wraps back", {vk::Down, vk::Down}, {}, 0, ScenePlay, 0, 3, 7, 0, 2},
    {"an arrow during the fade-out still changes the answer", {}, {vk::Down}, 1, SceneNameEntry, 4321, 3, 1, 1, 1},
};

}  // namespace

TEST_F(ScenesBTest, ContinueAnswers) {
  Start();
  for (const ContinueCase& c : kContinueCases) {
    SCOPED_TRACE(c.name);
    ::Run.score = 4321;
    ::Run.lives = 0;
    ::Run.stage = 7;
    ::Run.child = 1;
    ::Run.rankEligible = 1;
    TakeTrace();
    Enter(SceneContinue);
    // Enter during the fade-in is not taken.
    ASSERT_TRUE(Frame());
    ASSERT_EQ(ContinueState.step, 1u);
    Press(vk::Return);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(ContinueState.step, 1u) << "Enter during the fade-in does nothing";
    RunUntil([] { return ContinueState.step == 2; }, 200);
    ASSERT_EQ(ContinueState.step, 2u);
    for (int k : c.keysBeforeEnter) Press(k);
    Press(vk::Return);  // taken from the first frame of the waiting step on
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    EXPECT_EQ(ContinueState.step, 4u);
    for (int k : c.keysWhileFading) Press(k);
    RunUntil([] { return App.scene != SceneContinue; }, 200);
    ASSERT_EQ(App.scene, c.scene);
    EXPECT_EQ(ContinueState.cursor, c.cursor);
    EXPECT_EQ(ContinueState.step, 0u);
    EXPECT_EQ(::Run.score, c.score);
    EXPECT_EQ(::Run.lives, c.lives);
    EXPECT_EQ(::Run.stage, c.stage);
    EXPECT_EQ(::Run.rankEligible, c.rankEligible);
    const auto trace = TakeTrace();
    EXPECT_EQ(Count(trace, "music 11"), 1);
    EXPECT_EQ(Count(trace, "sound 27"), 1) << "the second child's voice";
    EXPECT_EQ(Count(trace, "sound 2"), c.selectSounds);
    EXPECT_EQ(Count(trace, "sound 3"), 1) << "one decision sound: the Enter of the fade-in was ignored";
  }
}

// The texts slide to their places: the question drops to y 100 in 8 frames, the answers rise
// to y 260 and 300 and are drawn exactly there; on the way out they leave the screen.
TEST_F(ScenesBTest, ContinueTextsSlideInAndOut) {
  Start();
  ::Run.child = 0;
  ::Run.score = 98765;
  TakeTrace();
  Enter(SceneContinue);
  RunUntil([] { return ContinueState.step == 2; }, 200);
  ASSERT_EQ(ContinueState.step, 2u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_LT(ContinueState.questionY >> 8, 100) << "frame " << i;
    ASSERT_TRUE(Frame());
  }
  EXPECT_EQ(ContinueState.questionY >> 8, 100);
  EXPECT_GT(ContinueState.yesY >> 8, 260) << "still rising after 8 frames";
  RunUntil([] { return false; }, 40);
  EXPECT_EQ(ContinueState.yesY >> 8, 260);
  EXPECT_EQ(ContinueState.noY >> 8, 300);
  EXPECT_GT(ContinueState.yesY, 260 * 256) << "approached from below, never reached";
  Shot("continue-offer");
  Press(vk::Down);
  RunUntil([] { return false; }, 6);
  Shot("continue-offer-no");
  const auto trace = TakeTrace();
  EXPECT_EQ(Count(trace, "sound 26"), 1) << "the first child's voice";

  Press(vk::Return);
  RunUntil([] { return ContinueState.step == 5 || App.scene != SceneContinue; }, 200);
  EXPECT_EQ(ContinueState.questionY >> 8, -100);
  EXPECT_GT(ContinueState.yesY >> 8, 480) << "below the screen";
  EXPECT_GT(ContinueState.noY >> 8, 480);
}

// A run that continued once can no longer enter the table: declining the next offer goes
// through the name entry straight to the title.
TEST_F(ScenesBTest, ContinuedRunThatStopsLaterSkipsTheNameEntry) {
  Start();
  ::Run.score = 5000;
  ::Run.stage = 4;
  ::Run.rankEligible = 1;
  for (int answer : {0, 1}) {
    Enter(SceneContinue);
    RunUntil([] { return ContinueState.step == 2; }, 200);
    if (answer == 1) Press(vk::Down);
    Press(vk::Return);
    RunUntil([] { return App.scene != SceneContinue; }, 200);
    if (answer == 0) {
      ASSERT_EQ(App.scene, ScenePlay);
      ::Run.score = 2500;  // the continued run scores again, then loses its last life
    }
  }
  ASSERT_EQ(App.scene, SceneNameEntry);
  EXPECT_EQ(::Run.rankEligible, 0);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(App.scene, SceneTitle) << "no name entry after a continue";
  EXPECT_EQ(::Run.score, 0);
}
