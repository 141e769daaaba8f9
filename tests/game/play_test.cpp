// The two reports every rule ends an attempt through: the play scene's step and music, the
// outcome hook under autopilot, the stage's own goal sound, and the trace of the cause.
#include "game/play.h"

#include <string>

#include "audio/options.h"
#include "audio/sound.h"
#include "base/app.h"
#include "game/person.h"
#include "game/stage.h"
#include "platform/platform.h"
#include "tests/game/town.h"

namespace {

using ReportTest = TownTest;

TEST_F(ReportTest, InThePlaySceneTheLastReportDecides) {
  struct Case {
    const char* name;
    bool goalFirst;
    uint32_t step;
    Lines events;
  } cases[] = {
      {"goal, then miss", true, PlayStepMiss, {"goal", "music 9", "miss time", "music 10"}},
      {"miss, then goal", false, PlayStepGoal, {"miss time", "music 10", "goal", "music 9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(3, 3);
    PlayState.step = PlayStepRunning;
    if (c.goalFirst) StageGoal(), StageMiss("time");
    else StageMiss("time"), StageGoal();
    EXPECT_EQ(PlayState.step, c.step);
    EXPECT_EQ(Events(), c.events);
  }
}

// Under autopilot (the ending's walk) both reports go to the outcome hook only; outside the
// play scene nothing listens.
TEST_F(ReportTest, UnderAutopilotOrOutsideThePlaySceneTheStepAndMusicStay) {
  static int heard = 0;
  StageOutcomeHook = [] { ++heard; };
  struct Case {
    const char* name;
    bool autopilot;
    SceneId scene;
    int heard;
  } cases[] = {{"autopilot", true, ScenePlay, 2}, {"title", false, SceneTitle, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    heard = 0;
    PlayMode.autopilot = c.autopilot;
    App.scene = c.scene;
    Open(3, 3);
    PlayState.step = PlayStepRunning;
    StageGoal();
    StageMiss("abductor");
    EXPECT_EQ(PlayState.step, PlayStepRunning);
    EXPECT_EQ(Events(), (Lines{"goal", "miss abductor"}));
    EXPECT_EQ(heard, c.heard);
  }
  StageOutcomeHook = nullptr;
}

TEST_F(ReportTest, GoalSoundOnlyWithTheOption) {
  static const uint8_t pcm[200] = {};
  struct Case {
    const char* name;
    uint32_t option;
    bool sound;
    Lines events;
  } cases[] = {
      {"option on", 1, true, {"goal", "music 9", "sound goal"}},
      {"option off", 0, true, {"goal", "music 9"}},
      {"no goal sound", 1, false, {"goal", "music 9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(3, 3);
    if (c.sound) {
      Stage.goalSound = new SoundEffect;
      Stage.goalSound->path = "Wav\\Goal.wav";
      Stage.goalSound->buffer = PlatformSoundCreate(PlatformPcmFormat{1, 22050, 16}, pcm, sizeof pcm);
    }
    Options.goalSoundOn = c.option;
    StageGoal();
    EXPECT_EQ(Events(), c.events);
  }
}

// One frame, end to end: the child reaches the goal trigger and a truck runs it over in the
// same frame; triggers run first, the truck later, so the miss wins.
TEST_F(ReportTest, GoalAndMissInOneFrame) {
  Map({"...."});
  AddTrigger(TriggerGoal, 2, 0);
  Person* child = Add(PersonChild, 0, 0, DirRight);
  Frames(64);
  ASSERT_EQ(child->X(), 64);
  ASSERT_EQ(PlayState.step, PlayStepRunning);
  Add(PersonTruck, 2, 0, DirUp);
  Events();
  Frame();
  EXPECT_EQ(Events(), (Lines{"goal", "music 9", Sound(SndTruck), "miss truck", "music 10"}));
  EXPECT_EQ(PlayState.step, PlayStepMiss);
}

TEST_F(ReportTest, TheChildWalksToTheGoal) {
  Map({"......", ".####.", "......"});
  AddTrigger(TriggerGoal, 5, 2);
  Put(5, 0, 7);  // down at the end of the top street
  Add(PersonChild, 0, 0, DirRight);
  const int frames = FramesUntil([] { return PlayState.step != PlayStepRunning; }, 500);
  EXPECT_EQ(frames, 5 * 32 + 2 * 32 + 1);
  EXPECT_EQ(Events(), (Lines{"goal", "music 9"}));
}

}  // namespace
