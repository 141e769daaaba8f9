// Scripted headless runs of the front-end scenes: opening, title, setup, options and name
// entry, each through the real frame loop and key dispatch, checked by state, trace and files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "audio/options.h"
#include "audio/sound.h"
#include "base/app.h"
#include "graphics/display.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "rzp2.h"
#include "scenes/highscores.h"
#include "scenes/nameentry.h"
#include "scenes/opening.h"
#include "scenes/options_scene.h"
#include "scenes/setup.h"
#include "scenes/title.h"
#include "tests/scenes_a/fixture.h"
#include "tests/support/resource_limit.h"
#include "text/captions.h"

namespace fs = std::filesystem;

namespace {

std::string Str(int v) { return std::to_string(v); }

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
  EXPECT_TRUE(Opening.frames.empty());  // released before the title
  EXPECT_EQ(Opening.step, 0u);
  // Frames 0..N-2 were shown; the last one never.
  EXPECT_EQ(Opening.currentFrame, Opening.frameCount - 2);
}

TEST_F(SceneTest, OpeningFilmStopsOnTheSecondToLastFrame) {
  Start();
  RunUntil([] { return Opening.step == 8; }, 3000);
  ASSERT_EQ(Opening.step, 8u);
  ASSERT_GE(Opening.frameCount, 3u);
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
    EXPECT_TRUE(Opening.frames.empty());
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

// ---- Title -----------------------------------------------------------------------------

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
      PlatformMessage m;
      bool quit = false;
      while (PlatformGetMessage(&m))
        if (m.type == PM_QUIT) {
          quit = true;
          EXPECT_EQ(m.wParam, 0u);
        }
      EXPECT_TRUE(quit);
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

// ---- Setup -----------------------------------------------------------------------------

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

// ---- Options ---------------------------------------------------------------------------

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
      {{vk::Up, vk::Left}, "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 0\r\n"},
      {{vk::Return, vk::Down, vk::Left, vk::Down, vk::Right, vk::Down, vk::Return, vk::Return},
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

// ---- Name entry ------------------------------------------------------------------------

class NameEntryTest : public SceneTest {
 protected:
  // A run of `score` points at `level` ends at `stage`.
  void EndRun(int32_t score, int32_t level, int32_t stage, int32_t eligible = 1) {
    ::Run.score = score;
    ::Run.level = level;
    ::Run.stage = stage;
    ::Run.rankEligible = eligible;
    App.scene = SceneNameEntry;
  }
  void WaitForName() {
    RunUntil([] { return NameEntry.step == 2; }, 200);
    ASSERT_EQ(NameEntry.step, 2u);
  }
};

TEST_F(NameEntryTest, LettersBackspaceEnterAndAFourthLetter) {
  const int16_t E = kNameEmptyGlyph;
  auto L = [](char c) { return int16_t(c + kNameLetterOffset); };
  struct Case {
    const char* name;
    std::vector<int> keys;
    int16_t want[4];
  };
  const Case cases[] = {
      {"four letters end the entry, a fifth is ignored", {'A', 'B', 'C', 'D', 'E'}, {L('A'), L('B'), L('C'), L('D')}},
      {"Enter keeps the empty places", {'Z', vk::Return}, {L('Z'), E, E, E}},
      {"Backspace at the first place does nothing", {vk::Back, 'K', vk::Return}, {L('K'), E, E, E}},
      {"Backspace removes the last letter", {'A', 'B', vk::Back, 'C', vk::Return}, {L('A'), L('C'), E, E}},
      {"other keys do nothing", {'1', vk::Space, 'Q', vk::Return}, {L('Q'), E, E, E}},
      {"Enter at once: an empty name", {vk::Return}, {E, E, E, E}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    EndRun(1500, 1, 9);
    WaitForName();
    EXPECT_TRUE(Traced("music 5"));
    EXPECT_TRUE(Traced("rank 0"));
    for (int k : c.keys) {
      Press(k);
      game_->PumpMessages();
    }
    EXPECT_EQ(NameEntry.step, 3u);
    RunUntil([] { return App.scene != SceneNameEntry; }, 200);
    EXPECT_EQ(App.scene, SceneRanking);
    EXPECT_EQ(::Run.score, 0);
    const HighScoreEntry& e = HighScores[1][0];
    EXPECT_EQ(e.score, 1500);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e.name[i], c.want[i]) << "place " << i;
    // Saved at once: the file holds the new entry at level 1, place 1 (offset 72).
    const std::string file = ReadFile("Score.dat");
    ASSERT_EQ(file.size(), kScoreFileBytes);
    EXPECT_EQ(uint8_t(file[72]) | uint8_t(file[73]) << 8, 1500);
    EXPECT_EQ(int16_t(uint8_t(file[76]) | uint8_t(file[77]) << 8), c.want[0]);
    EXPECT_EQ(ReadFile("Password.txt"), "PASSWORD = " + Str(PasswordNumber(c.want, 1500)) + "\r\n");
    TearDown();
  }
}

TEST_F(NameEntryTest, RunsThatDoNotEnterHandOverAtOnce) {
  struct Case {
    const char* name;
    int32_t score, stage, eligible;
    int16_t testPlay;
    int16_t scene;
  };
  const Case cases[] = {
      {"continued run", 99999, 5, 0, 0, SceneTitle},      {"continued complete run", 99999, 16, 0, 0, SceneEnding},
      {"test play", 99999, 5, 1, 1, SceneTitle},          {"test play of the last stage", 99999, 16, 1, 1, SceneTitle},
      {"score below the sixth", 10, 5, 1, 0, SceneTitle}, {"complete run below the sixth", 10, 16, 1, 0, SceneEnding},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    for (int i = 0; i < kHighScorePlaces; ++i) HighScores[2][i].score = 1000 - 100 * i;
    App.testPlay = c.testPlay;
    EndRun(c.score, 2, c.stage, c.eligible);
    game_->RunFrames(1);
    EXPECT_EQ(App.scene, c.scene);
    EXPECT_EQ(::Run.score, 0);
    EXPECT_EQ(NameEntry.step, 0u);
    EXPECT_FALSE(Traced("music 5"));
    EXPECT_FALSE(Exists("Score.dat"));
    EXPECT_EQ(HighScores[2][0].score, 1000) << "the table is unchanged";
    EXPECT_EQ(HighScores[2][5].score, 500);
    TearDown();
  }
}

TEST_F(NameEntryTest, CompleteRunGoesToTheEndingAfterItsName) {
  Start();
  EndRun(3000, 0, 16);
  WaitForName();
  Press('V');
  Press(vk::Return);
  RunUntil([] { return App.scene != SceneNameEntry; }, 200);
  EXPECT_EQ(App.scene, SceneEnding);
  EXPECT_EQ(HighScores[0][0].score, 3000);
  EXPECT_EQ(HighScores[0][0].name[0], 'V' + kNameLetterOffset);
  EXPECT_TRUE(Traced("rank 0"));
}

TEST_F(NameEntryTest, UnwritableScoreAndPasswordFilesDoNotStopTheScene) {
  Start();
  // A folder where the password file would go; the score file's save fails part-way (no
  // file may grow while the name entry ends, as on a full disk).
  std::filesystem::create_directory(dir_ + "/Password.txt");
  WriteFile("Score.dat", std::string(kScoreFileBytes, '\0'));
  EndRun(700, 0, 4);
  WaitForName();
  Press('P');
  {
    ResourceLimit full(ResourceLimit::kFileSize, 0);
    Press(vk::Return);
    RunUntil([] { return App.scene != SceneNameEntry; }, 200);
  }
  EXPECT_EQ(App.scene, SceneRanking);
  EXPECT_EQ(HighScores[0][0].score, 700);  // kept in memory
  EXPECT_EQ(ReadFile("Score.dat"), std::string(kScoreFileBytes, '\0')) << "the old file stays whole";
}

TEST_F(NameEntryTest, DamagedScoreFileAtStartGivesZerosAndTheSceneDrawsIt) {
  // 26 bytes: level 0 place 1 whole (score 5000, glyphs Ａ, 30000, -1, Ｃ), place 2 zero,
  // place 3 cut after the first two bytes of its score.
  std::string bytes(26, '\0');
  auto put16 = [&](size_t at, int v) { bytes[at] = char(v & 0xFF), bytes[at + 1] = char((v >> 8) & 0xFF); };
  put16(0, 5000);
  put16(4, 198);
  put16(6, 30000);
  put16(8, -1);
  put16(10, 200);
  put16(24, 0x0102);
  SceneDirOptions o;
  o.hasScoreFile = true;
  o.scoreFile = bytes;
  Start(o);
  EXPECT_EQ(HighScores[0][0].score, 5000);
  EXPECT_EQ(HighScores[0][0].name[1], 30000);
  EXPECT_EQ(HighScores[0][0].name[2], -1);
  EXPECT_EQ(HighScores[0][2].score, 0x0102) << "the bytes that arrived, zeros for the rest";
  EXPECT_EQ(HighScores[0][2].name[0], 0);
  EXPECT_EQ(HighScores[2][5].score, 0);
  // A run enters it as usual.
  EndRun(5000, 0, 3);
  WaitForName();
  EXPECT_EQ(NameEntry.rankIndex, 1) << "an equal score goes behind the old one";
}

}  // namespace
