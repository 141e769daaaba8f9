// Scripted headless runs of the title menu: its entries, the cursor, keys during the fades,
// through the real frame loop and key dispatch, checked by state, trace and files.
#include "scenes/title.h"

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
#include "scenes/setup.h"
#include "tests/scenes/scene_fixture.h"
#include "text/captions.h"

namespace {

class TitleTest : public SceneTest {
 protected:
  void StartTitle(const SceneDirOptions& o = {}) {
    Start(o);
    App.scene = SceneTitle;
    RunUntil([] { return Title.keysEnabled == 1; }, 200);  // the first frame of the waiting step
    ASSERT_EQ(Title.step, 2u);
  }
};

TEST_F(TitleTest, EveryEntryLeadsToItsScene) {
  struct Case {
    int downs;
    int16_t scene;
    const char* music;  // traced on the way, or null
  };
  const Case cases[] = {
      {0, SceneSetup, nullptr}, {1, SceneOptions, nullptr}, {2, SceneRanking, "music 5"}, {3, SceneQuit, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE("entry " + Str(c.downs));
    StartTitle();
    EXPECT_TRUE(Traced("sound " + Str(SndK9Open)));
    for (int i = 0; i < c.downs; ++i) Press(vk::Down);
    Press(vk::Return);
    RunUntil([] { return App.scene != SceneTitle; }, 100);
    EXPECT_EQ(Title.step, 0u);
    if (c.scene == SceneQuit) {
      game_->RunFrames(1);  // the frame that destroys the window
      EXPECT_FALSE(game_->WindowAlive());
      // The message loop then ends with the quit message's value: the program's exit status.
      uint32_t code = 99;
      EXPECT_TRUE(DrainForQuit(&code));
      EXPECT_EQ(code, 0u);
    } else {
      EXPECT_EQ(App.scene, c.scene);
      game_->RunFrames(1);  // the next scene's first frame
    }
    if (c.music) {
      const int music = FirstFrameOf(c.music), scene = FirstFrameOf("scene " + Str(c.scene));
      EXPECT_GE(music, 0);
      EXPECT_LT(music, scene) << "the music starts before the ranking";
    }
    TearDown();
  }
}

TEST_F(TitleTest, CursorWrapsBothWaysWithASelectSoundEach) {
  StartTitle();
  const size_t before = Trace().size();
  Press(vk::Up);
  game_->RunFrames(1);
  EXPECT_EQ(Title.cursor, 3u);
  Press(vk::Down);
  game_->RunFrames(1);
  EXPECT_EQ(Title.cursor, 0u);
  Press(vk::Down);
  Press(vk::Down);
  game_->RunFrames(1);
  EXPECT_EQ(Title.cursor, 2u);
  Press('X');  // other keys do nothing
  game_->RunFrames(1);
  EXPECT_EQ(Title.cursor, 2u);
  const auto trace = Trace();
  int selects = 0;
  for (size_t i = before; i < trace.size(); ++i) selects += trace[i] == "sound " + Str(SndSelect);
  EXPECT_EQ(selects, 4);
}

TEST_F(TitleTest, KeysDuringFadesDoNothingAndTheCursorStartsOnTheFirstEntry) {
  Start();
  App.scene = SceneTitle;
  game_->RunFrames(3);  // fading in
  ASSERT_EQ(Title.step, 1u);
  Press(vk::Down);
  Press(vk::Return);
  game_->RunFrames(1);
  EXPECT_EQ(Title.cursor, 0u);
  EXPECT_EQ(Title.step, 1u);
  RunUntil([] { return Title.keysEnabled == 1; }, 200);
  Press(vk::Down);
  Press(vk::Return);
  game_->RunFrames(2);
  ASSERT_EQ(Title.step, 4u);  // fading out
  Press(vk::Down);
  Press(vk::Return);
  RunUntil([] { return App.scene != SceneTitle; }, 200);
  EXPECT_EQ(App.scene, SceneOptions) << "keys during the fade-out changed the choice";
  // Back at the title (options left with Escape): the cursor is on the first entry again.
  RunUntil([] { return OptionsScene.step == 3; }, 300);
  Press(vk::Escape);
  RunUntil([] { return App.scene == SceneTitle && Title.keysEnabled == 1; }, 300);
  EXPECT_EQ(Title.cursor, 0u);
}

}  // namespace
