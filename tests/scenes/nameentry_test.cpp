// Scripted headless runs of name entry: the letters, the score and password files, the hand-over,
// through the real frame loop and key dispatch, checked by state, trace and files.
#include "scenes/nameentry.h"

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
#include "scenes/opening.h"
#include "scenes/options_scene.h"
#include "scenes/setup.h"
#include "scenes/title.h"
#include "tests/scenes/scene_fixture.h"
#include "tests/support/resource_limit.h"
#include "text/captions.h"

namespace {

// Each test starts the program, puts the result of a finished run into the globals and switches
// App.scene straight to the name entry, so no stage has to be played first. The frame loop then
// runs the scene as usual.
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
  // Step 2 is where letters can be typed. A run that does not rank hands over without stopping
  // there, so this is called just for runs that enter the table. The limit of 200 frames turns a
  // scene that gets stuck into a failure instead of a hang.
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
      {"Backspace blanks the place it empties", {'A', 'B', vk::Back, vk::Return}, {L('A'), E, E, E}},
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
  // Stage 16 leads to the ending and stage 5 to the title, except that a test play returns to the
  // title from both.
  const Case cases[] = {
      {"continued run", 99999, 5, 0, 0, SceneTitle},      {"continued complete run", 99999, 16, 0, 0, SceneEnding},
      {"test play", 99999, 5, 1, 1, SceneTitle},          {"test play of the last stage", 99999, 16, 1, 1, SceneTitle},
      {"score below the sixth", 10, 5, 1, 0, SceneTitle}, {"complete run below the sixth", 10, 16, 1, 0, SceneEnding},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    // The places get 1000, 900 and so on down to 500. A score of 99999 would beat them all, so in
    // those cases just the flags keep the run out, while 10 fails against the sixth place.
    for (int i = 0; i < kHighScorePlaces; ++i) HighScores[2][i].score = 1000 - 100 * i;
    App.testPlay = c.testPlay;
    EndRun(c.score, 2, c.stage, c.eligible);
    // One frame must be enough, as there is no name to wait for.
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
  // The score was saved with its empty name when it ranked; the saves of the letter and of the
  // end, on the full disk, left that file whole.
  std::string saved(kScoreFileBytes, '\0');
  saved[0] = char(700 & 0xFF), saved[1] = char(700 >> 8);
  for (int i = 0; i < 4; ++i) saved[size_t(4 + 2 * i)] = char(kNameEmptyGlyph);
  EXPECT_EQ(ReadFile("Score.dat"), saved);
}

// Another game on the same files saved a score after this one read the table at its start:
// the new score goes into the table as the file holds it now, and both are kept.
TEST_F(NameEntryTest, TwoGamesOnOneFolderKeepEachOthersScores) {
  Start();
  std::string other(kScoreFileBytes, '\0');
  other[0] = char(900 & 0xFF), other[1] = char(900 >> 8);
  for (int i = 0; i < 4; ++i) other[size_t(4 + 2 * i)] = char('O' + kNameLetterOffset);
  WriteFile("Score.dat", other);
  EndRun(700, 0, 4);
  WaitForName();
  EXPECT_TRUE(Traced("rank 1"));
  Press('A');
  Press(vk::Return);
  RunUntil([] { return App.scene != SceneNameEntry; }, 200);
  const std::string file = ReadFile("Score.dat");
  ASSERT_EQ(file.size(), kScoreFileBytes);
  EXPECT_EQ(uint8_t(file[0]) | uint8_t(file[1]) << 8, 900) << "the other game's score was lost";
  EXPECT_EQ(uint8_t(file[12]) | uint8_t(file[13]) << 8, 700);
  EXPECT_EQ(int16_t(uint8_t(file[16]) | uint8_t(file[17]) << 8), int16_t('A' + kNameLetterOffset));
  EXPECT_EQ(HighScores[0][0].score, 900);  // the ranking shows the table as saved
}

// The window closed (or the session ended) in the middle of the name: the ranked score is in
// Score.dat with the letters typed so far.
TEST_F(NameEntryTest, ClosingDuringTheNameKeepsTheRankedScoreAndTheLettersTyped) {
  Start();
  EndRun(700, 0, 4);
  WaitForName();
  Press('Q');
  Press('X');
  Press(vk::Back);
  game_->PumpMessages();
  PlatformPostMessage({PM_CLOSE});
  RunUntil([] { return !App.windowOpen; }, 10);
  EXPECT_FALSE(App.windowOpen);
  const std::string file = ReadFile("Score.dat");
  ASSERT_EQ(file.size(), kScoreFileBytes);
  EXPECT_EQ(uint8_t(file[0]) | uint8_t(file[1]) << 8, 700);
  EXPECT_EQ(int16_t(uint8_t(file[4]) | uint8_t(file[5]) << 8), int16_t('Q' + kNameLetterOffset));
  EXPECT_EQ(int16_t(uint8_t(file[6]) | uint8_t(file[7]) << 8), kNameEmptyGlyph);
}

TEST_F(NameEntryTest, DamagedScoreFileAtStartGivesZerosAndTheSceneDrawsIt) {
  // 26 bytes: level 0 place 1 whole (score 5000, glyphs Ａ, 30000, -1, Ｃ), place 2 zero,
  // place 3 cut after the first two bytes of its score.
  std::string bytes(26, '\0');
  // Offsets are bytes in the file: 0 is the first score, 4 to 11 its four glyphs, and 24 the score
  // of the third entry.
  auto put16 = [&](size_t at, int v) { StoreLe16(reinterpret_cast<uint8_t*>(&bytes[at]), uint16_t(v)); };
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
  // Glyphs are signed 16-bit values and load unchanged, so 0xFFFF comes back as -1.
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
