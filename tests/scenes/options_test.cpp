// Scripted headless runs of the options scene: the toggles, their sounds and the saved file,
// through the real frame loop and key dispatch, checked by state, trace and files.
#include "audio/options.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "audio/sound.h"
#include "base/app.h"
#include "base/bytes.h"
#include "graphics/display.h"
#include "platform/ext_config.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "rzp2.h"
#include "scenes/highscores.h"
#include "scenes/nameentry.h"
#include "scenes/opening.h"
#include "scenes/options_scene.h"
#include "scenes/setup.h"
#include "scenes/title.h"
#include "tests/scenes/scene_fixture.h"
#include "text/captions.h"
#include "text/glyphs.h"
#include "text/language.h"

namespace {

class OptionsTest : public SceneTest {
 protected:
  void StartOptions(const SceneDirOptions& o = {}) {
    Start(o);
    App.scene = SceneOptions;
    RunUntil([] { return OptionsScene.step == 3; }, 200);
    ASSERT_EQ(OptionsScene.step, 3u);
  }
  void LeaveAndWait() {
    Press(vk::Escape);
    RunUntil([] { return App.scene == SceneTitle; }, 300);
    ASSERT_EQ(App.scene, SceneTitle);
  }
};

TEST_F(OptionsTest, TogglesAreSavedAsThreeLinesWhenLeft) {
  struct Case {
    std::initializer_list<int> keys;
    const char* file;
  };
  const Case cases[] = {
      {{}, "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 1\r\n"},  // saved even when nothing changed
      {{vk::Return}, "BGM     = 0\r\nSE      = 1\r\nGoalSnd = 1\r\n"},
      {{vk::Down, vk::Right}, "BGM     = 1\r\nSE      = 0\r\nGoalSnd = 1\r\n"},
      {{vk::Up, vk::Up, vk::Left}, "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 0\r\n"},  // over the language
      {{vk::Return, vk::Down, vk::Left, vk::Down, vk::Right, vk::Down, vk::Down, vk::Return, vk::Return},
       "BGM     = 0\r\nSE      = 0\r\nGoalSnd = 0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    StartOptions();
    for (int k : c.keys) Press(k);
    game_->RunFrames(1);
    LeaveAndWait();
    EXPECT_EQ(ReadFile("Olv2Cfg.ini"), c.file);
    EXPECT_TRUE(Traced("music 4"));
    TearDown();
  }
}

// The session ends (SIGTERM at logout, SIGHUP, the window closed) in the options scene: the
// options changed there are saved on the way out, as leaving the scene would have.
TEST_F(OptionsTest, ChangesArePendingSavesWhenTheProgramIsEnded) {
  struct Case {
    const char* how;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"SIGTERM", [] { raise(SIGTERM); }},
      {"SIGHUP", [] { raise(SIGHUP); }},
      {"window closed", [] { PlatformPostMessage({PM_CLOSE}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    StartOptions();
    Press(vk::Return);  // music off
    game_->RunFrames(1);
    c.end();
    RunUntil([] { return !App.windowOpen; }, 10);
    ASSERT_FALSE(App.windowOpen);
    EXPECT_EQ(ReadFile("Olv2Cfg.ini"), "BGM     = 0\r\nSE      = 1\r\nGoalSnd = 1\r\n");
    TearDown();
  }
}

// The language line: Enter or Left/Right changes the language at once (the next frame's texts
// and the caption set) and keeps it in Olv2Ext.ini; the sound switches stay as they were.
TEST_F(OptionsTest, LanguageLineSwitchesAtOnceAndKeepsTheChoice) {
  StartOptions();
  Press(vk::Up);  // from the first line up to the last: the language
  game_->RunFrames(1);
  ASSERT_EQ(OptionsScene.cursor, 3u);
  ASSERT_EQ(CurrentLanguage(), kLanguageJapanese);
  Press(vk::Return);
  game_->RunFrames(1);
  EXPECT_EQ(CurrentLanguage(), kLanguageEnglish);
  EXPECT_EQ(CapGoal->Size(), kGlyphLatinLarge);
  EXPECT_EQ(PlatformExtConfig().language, "en");
  EXPECT_NE(ReadFile("Olv2Ext.ini").find("[game]\nlanguage = en\n"), std::string::npos) << ReadFile("Olv2Ext.ini");
  Press(vk::Left);
  game_->RunFrames(1);
  EXPECT_EQ(CurrentLanguage(), kLanguageJapanese);
  EXPECT_EQ(CapGoal->Size(), kGlyphLarge);
  EXPECT_NE(ReadFile("Olv2Ext.ini").find("language = ja\n"), std::string::npos);
  LeaveAndWait();
  EXPECT_EQ(ReadFile("Olv2Cfg.ini"), "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 1\r\n");
}

TEST_F(OptionsTest, DecisionSoundOnlyWhenEffectsEndUpOn) {
  StartOptions();
  Press(vk::Down);
  game_->RunFrames(1);
  EXPECT_EQ(OptionsScene.cursor, 1u);
  const int before = int(Trace().size());
  Press(vk::Return);  // effects off: silent
  game_->RunFrames(1);
  EXPECT_EQ(Options.seOn, 0u);
  const auto afterOff = Trace();
  for (size_t i = size_t(before); i < afterOff.size(); ++i) EXPECT_NE(afterOff[i], "sound " + Str(SndDecide));
  Press(vk::Return);  // on again: heard
  game_->RunFrames(1);
  EXPECT_EQ(Options.seOn, 1u);
  const auto afterOn = Trace();
  bool heard = false;
  for (size_t i = afterOff.size(); i < afterOn.size(); ++i) heard |= afterOn[i] == "sound " + Str(SndDecide);
  EXPECT_TRUE(heard);
}

TEST_F(OptionsTest, EscapeDuringFadeInLeavesAtOnceAndARepeatedEscapeDoesNotRestartTheFade) {
  Start();
  App.scene = SceneOptions;
  game_->RunFrames(3);
  ASSERT_EQ(OptionsScene.step, 1u);
  Press(vk::Right);  // toggles even while fading
  Press(vk::Escape);
  game_->PumpMessages();
  EXPECT_EQ(OptionsScene.step, 4u);
  EXPECT_EQ(Options.bgmOn, 0u);
  RunUntil([] { return OptionsScene.step == 5; }, 100);
  ASSERT_EQ(OptionsScene.step, 5u);
  // A held Escape repeats while the picture fades out: the scene still ends on time.
  int frames = 0;
  while (App.scene == SceneOptions && frames < 200) {
    Press(vk::Escape);
    game_->RunFrames(1);
    ++frames;
    EXPECT_NE(OptionsScene.step, 4u);
  }
  EXPECT_EQ(App.scene, SceneTitle);
  EXPECT_LE(frames, 40);  // 255 / 8 fade calls and the saving call
  EXPECT_EQ(ReadFile("Olv2Cfg.ini"), "BGM     = 0\r\nSE      = 1\r\nGoalSnd = 1\r\n");
}

}  // namespace
