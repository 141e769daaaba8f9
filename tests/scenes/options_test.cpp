// Scripted headless runs of the options scene: the toggles, their sounds and the saved file,
// through the real frame loop and key dispatch, checked by state, trace and files.
#include "audio/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "audio/sound.h"
#include "base/app.h"
#include "base/bytes.h"
#include "graphics/display.h"
#include "platform/ext_config.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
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
      // over the two pages' lines and the language
      {{vk::Up, vk::Up, vk::Up, vk::Up, vk::Left}, "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 0\r\n"},
      {{vk::Return, vk::Down, vk::Left, vk::Down, vk::Right, vk::Down, vk::Down, vk::Down, vk::Down, vk::Return,
        vk::Return},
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
  for (int i = 0; i < 3; ++i) Press(vk::Up);  // from the first line up, over the two pages' lines: the language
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

// The controls page: an action chosen, the key or button pressed next is bound to it (not acted
// on: not even F1's help or the volume keys), a key of two actions is shown as a conflict,
// and the defaults come back from the last row. Each change is in Olv2Ext.ini at once; the
// sound switches' file is not written by it.
TEST_F(OptionsTest, ControlsPageBindsTheNextInputShowsConflictsAndResets) {
  StartOptions();
  auto toRow = [&](int row) {
    for (int i = 0; i < kActionCount + 1 && int(OptionsScene.pageCursor) != row; ++i) {
      Press(vk::Down);
      game_->RunFrames(1);
    }
    ASSERT_EQ(int(OptionsScene.pageCursor), row);
  };
  auto bind = [&](int row, int code) {
    toRow(row);
    Press(vk::Return);
    game_->RunFrames(1);
    ASSERT_TRUE(OptionsScene.waiting);
    Press(code);
    game_->RunFrames(1);
    EXPECT_FALSE(OptionsScene.waiting);
  };
  for (int i = 0; i < 2; ++i) Press(vk::Up);  // from the first line up to the controls line
  Press(vk::Return);
  game_->RunFrames(1);
  ASSERT_EQ(OptionsScene.page, 1u);
  bind(ActSlot1, vk::Digit0 + 1);
  EXPECT_EQ(PlatformMapInput(vk::Digit0 + 1), 'C');
  EXPECT_NE(PlatformMapInput('C'), 'C') << "the old key still gives the slot";
  EXPECT_NE(ReadFile("Olv2Ext.ini").find("Slot1 = Digit1\n"), std::string::npos) << ReadFile("Olv2Ext.ini");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/Olv2Cfg.ini") &&
               ReadFile("Olv2Cfg.ini") != "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 1\r\n");
  // Keys the platform or the shell would act on are bound like any other.
  bind(ActSlot2, vk::F1);
  bind(ActSlot3, kVkVolumeDown);
  EXPECT_FALSE(Traced("help 1"));
  EXPECT_EQ(PlatformExtConfig().master, 100);
  EXPECT_EQ(PlatformExtConfig().keys[ActSlot2], std::vector<int>{vk::F1});
  EXPECT_EQ(PlatformExtConfig().keys[ActSlot3], std::vector<int>{kVkVolumeDown});
  // A pad button goes to the action and leaves the one it had.
  bind(ActUse, kPadBase + PadY);
  EXPECT_EQ(PlatformExtConfig().padAction[PadY], int(ActUse));
  EXPECT_NE(ReadFile("Olv2Ext.ini").find("PadY = Use\n"), std::string::npos);
  // Two actions on one key: both shown as a conflict; Escape while waiting binds nothing.
  bind(ActGiveUp, vk::Digit0 + 1);
  std::vector<bool> conflict = ActionsInConflict(PlatformExtConfig());
  EXPECT_TRUE(conflict[ActSlot1]);
  EXPECT_TRUE(conflict[ActGiveUp]);
  EXPECT_FALSE(conflict[ActUse]);
  bind(ActPause, vk::Escape);
  EXPECT_EQ(PlatformExtConfig().keys[ActPause], (std::vector<int>{'P', vk::Pause}));
  EXPECT_EQ(OptionsScene.page, 1u);
  // The last row: every binding as it was at first.
  toRow(kActionCount);
  Press(vk::Return);
  game_->RunFrames(1);
  const ExtConfig defaults;
  for (int a = 0; a < kActionCount; ++a) EXPECT_EQ(PlatformExtConfig().keys[a], defaults.keys[a]) << a;
  EXPECT_EQ(PlatformExtConfig().padAction[PadY], defaults.padAction[PadY]);
  EXPECT_NE(ReadFile("Olv2Ext.ini").find("Slot1 = C\n"), std::string::npos);
  conflict = ActionsInConflict(PlatformExtConfig());
  EXPECT_EQ(std::count(conflict.begin(), conflict.end(), true), 0);
  // Escape leaves the page, then the scene.
  Press(vk::Escape);
  game_->RunFrames(1);
  EXPECT_EQ(OptionsScene.page, 0u);
  EXPECT_EQ(OptionsScene.step, 3u);
  LeaveAndWait();
}

// The volume page: master, music and effects in tens with their numbers, and the pad layout;
// each applied at once, kept in Olv2Ext.ini; the sound switches stay as they were.
TEST_F(OptionsTest, VolumePageSetsTheThreeLevelsAndThePadLayout) {
  StartOptions();
  Press(vk::Up);  // the volume line, the last
  Press(vk::Return);
  game_->RunFrames(1);
  ASSERT_EQ(OptionsScene.page, 2u);
  struct Step {
    const char* what;
    std::initializer_list<int> keys;
    int master, music, effects;
    bool nintendo;
  } steps[] = {
      {"master down twice", {vk::Left, vk::Left}, 80, 100, 100, false},
      {"master at most 100", {vk::Right, vk::Right, vk::Right}, 100, 100, 100, false},
      {"music down three times", {vk::Down, vk::Left, vk::Left, vk::Left}, 100, 70, 100, false},
      {"effects to silence",
       {vk::Down, vk::Left, vk::Left, vk::Left, vk::Left, vk::Left, vk::Left, vk::Left, vk::Left, vk::Left, vk::Left,
        vk::Left},
       100,
       70,
       0,
       false},
      {"pad layout swapped", {vk::Down, vk::Return}, 100, 70, 0, true},
      {"and back", {vk::Right}, 100, 70, 0, false},
      {"and swapped again", {vk::Left}, 100, 70, 0, true},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    for (int k : st.keys) Press(k);
    game_->RunFrames(1);
    const ExtConfig& c = PlatformExtConfig();
    EXPECT_EQ(c.master, st.master);
    EXPECT_EQ(c.music, st.music);
    EXPECT_EQ(c.effects, st.effects);
    EXPECT_EQ(c.padLayout == PadLayout::Nintendo, st.nintendo);
    EXPECT_EQ(HeadlessVolume().music, st.music * st.master / 100);
    EXPECT_EQ(HeadlessVolume().effects, st.effects * st.master / 100);
  }
  const std::string ini = ReadFile("Olv2Ext.ini");
  EXPECT_NE(ini.find("music = 70\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("effects = 0\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("layout = nintendo\n"), std::string::npos) << ini;
  Press(vk::Escape);
  game_->RunFrames(1);
  LeaveAndWait();
  EXPECT_EQ(ReadFile("Olv2Cfg.ini"), "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 1\r\n");
  // What the file keeps is read back.
  std::vector<std::string> messages;
  ExtConfig back;
  ParseExtConfig(ini, &back, &messages);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(back.music, 70);
  EXPECT_EQ(back.padLayout, PadLayout::Nintendo);
}

}  // namespace
