// Scripted headless runs of the opening (the logo with its voice and tune, the film, the
// skip to the title) through the real frame loop, checked by state, trace and files.
#include "scenes/opening.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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
#include "scenes/options_scene.h"
#include "scenes/setup.h"
#include "scenes/title.h"
#include "tests/scenes/scene_fixture.h"
#include "text/captions.h"

namespace fs = std::filesystem;

namespace {

// ---- Opening ---------------------------------------------------------------------------

TEST_F(SceneTest, OpeningRunsLogoVoiceFilmAndReachesTheTitle) {
  Start();
  const int frames = RunUntil([] { return App.scene == SceneTitle; }, 3000);
  ASSERT_EQ(App.scene, SceneTitle) << "after " << frames << " frames";
  game_->RunFrames(1);  // the title's first frame
  const int music1 = FirstFrameOf("music 1"), voice = FirstFrameOf("sound " + Str(SndLogo)),
            music2 = FirstFrameOf("music 2"), title = FirstFrameOf("scene 1");
  EXPECT_EQ(music1, 1);
  // The voice comes at the end of the 3 s logo tune; the film starts after it and the
  // 64-frame fade-out of the logo.
  EXPECT_GT(voice, music1 + 140);
  EXPECT_GT(music2, voice + 64);
  EXPECT_GT(title, music2);
  EXPECT_EQ(Opening.frame, nullptr);  // released before the title
  EXPECT_EQ(Opening.step, 0u);
  // Frames 0..N-2 were shown; the last one never.
  EXPECT_EQ(Opening.currentFrame, Opening.frameCount - 2);
}

TEST_F(SceneTest, OpeningFilmStopsOnTheSecondToLastFrame) {
  Start();
  // How many calls each film frame was shown for: a new frame every 5 calls (100 ms).
  std::map<uint32_t, int> calls;
  RunUntil(
      [&] {
        if (Opening.step == 6 || Opening.step == 7) ++calls[Opening.currentFrame];
        return Opening.step == 8;
      },
      3000);
  ASSERT_EQ(Opening.step, 8u);
  ASSERT_GE(Opening.frameCount, 4u);
  for (uint32_t f = 1; f + 2 < Opening.frameCount; ++f) EXPECT_EQ(calls[f], 5) << "film frame " << f;
  // Step 7 saw the second-to-last frame, started the fade-out and drew once more: the frame
  // timer stands where the next frame would not yet come.
  EXPECT_EQ(Opening.currentFrame, Opening.frameCount - 2);
  Shot("opening-film-last");
  const uint32_t shown = Opening.currentFrame;
  game_->RunFrames(30);  // the fade-out draws nothing new
  EXPECT_EQ(Opening.currentFrame, shown);
}

TEST_F(SceneTest, FilmComesUpFromBlackWithoutAFlash) {
  Start();
  RunUntil([] { return Opening.step == 6; }, 3000);
  ASSERT_EQ(Opening.step, 6u);
  // The frame in which the film's palette was loaded and its first frame drawn.
  const HeadlessFrame& f = game_->Frame();
  int lit = 0;
  for (int i = 0; i < 256; ++i) lit += f.palette[4 * i] + f.palette[4 * i + 1] + f.palette[4 * i + 2];
  EXPECT_EQ(lit, 0) << "the first film frame showed before its fade-in";
  bool drawn = false;  // and the picture is there, to come up with the fade
  for (uint8_t v : f.indices) drawn |= v != 254;
  EXPECT_TRUE(drawn);
}

TEST_F(SceneTest, EnterHeldSkipsToTheTitleFromLogoOrFilm) {
  struct Case {
    const char* name;
    uint32_t untilStep;  // hold Enter once the opening reached this step
    bool filmMusic;      // "music 2" was traced before the skip
  };
  const Case cases[] = {{"logo fading in", 1, false}, {"logo waiting", 2, false}, {"film", 7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    RunUntil([&] { return Opening.step == c.untilStep; }, 3000);
    ASSERT_EQ(Opening.step, c.untilStep);
    Hold(vk::Return, true);
    game_->RunFrames(2);  // the held key is seen at the end of one call; the next call hands over
    EXPECT_EQ(App.scene, SceneTitle);
    EXPECT_EQ(Opening.frame, nullptr);
    EXPECT_EQ(Traced("music 2"), c.filmMusic);
    const size_t lines = Trace().size();
    game_->RunFrames(40);
    Hold(vk::Return, false);
    EXPECT_EQ(App.scene, SceneTitle);  // a held Enter is no key press for the menu
    const std::vector<std::string> after = Trace();
    for (size_t i = lines; i < after.size(); ++i)
      EXPECT_NE(after[i].rfind("music", 0), 0u) << "the title starts no music: " << after[i];
    TearDown();
  }
}

TEST_F(SceneTest, OpeningWithoutLogoVoiceLeavesTheLogoAfterTheTuneLength) {
  struct Case {
    int bgm, se;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
    SCOPED_TRACE("bgm " + Str(c.bgm) + " se " + Str(c.se));
    SceneDirOptions o;
    o.bgm = c.bgm;
    o.se = c.se;
    Start(o);
    const int frames = RunUntil([] { return Opening.step >= 4; }, 2000);
    EXPECT_GE(Opening.step, 4u) << "the logo waited for a voice that never comes";
    EXPECT_EQ(frames, int(kLogoQuietCalls) + 1);  // step 0, then kLogoQuietCalls logo calls
    EXPECT_FALSE(Traced("sound " + Str(SndLogo)));
    RunUntil([] { return App.scene == SceneTitle; }, 3000);
    EXPECT_EQ(App.scene, SceneTitle);
    TearDown();
  }
}

// Writes a film of `frames` copies of the real film's first image.
std::string MakeFilm(const std::string& dir, int frames) {
  const std::string bmp = dir + "/frame.bmp", film = dir + "/film.mov";
  const std::string source = GameDir() + "/Bmp/Opening.mov";
  if (CreateBmpFile(source.c_str(), 0, bmp.c_str()) != 1) return "";
  if (CompressBmpFile(film.c_str(), bmp.c_str(), 1) != 1) return "";
  for (int i = 1; i < frames; ++i)
    if (AddBmpToRZP(film.c_str(), bmp.c_str(), 0, 1) != 1) return "";
  return film;
}

TEST_F(SceneTest, OpeningWithMissingDamagedOrShortFilmStillReachesTheTitle) {
  char templ[] = "/tmp/olv2-film-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  const std::string work = templ;
  const std::string one = MakeFilm(work, 1);
  ASSERT_FALSE(one.empty());
  const std::string damaged = work + "/damaged.mov";
  {
    std::FILE* f = std::fopen(damaged.c_str(), "wb");
    std::fputs("RZP not really", f);
    std::fclose(f);
  }
  struct Case {
    const char* name;
    bool film;
    std::string replacement;
    bool filmMusic;
    uint32_t frameCount;
  };
  const Case cases[] = {
      {"missing", false, "", false, 0},
      {"damaged", true, damaged, false, 0},
      {"one frame", true, one, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneDirOptions o;
    o.film = c.film;
    o.filmReplacement = c.replacement;
    Start(o);
    RunUntil([] { return App.scene == SceneTitle; }, 3000);
    EXPECT_EQ(App.scene, SceneTitle);
    EXPECT_EQ(Traced("music 2"), c.filmMusic);
    TearDown();
  }
  fs::remove_all(work);
}

}  // namespace
