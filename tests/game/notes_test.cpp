// The notes a new player sees in the play scene: the cause of each kind of miss, kept from
// the miss sequence to the next ready screen; the ready screen's new objects; practice, whose
// restarts cost no life and whose score never reaches the run; the cleared-stages file.
#include <cstring>
#include <functional>

#include "base/app.h"
#include "base/sjis.h"
#include "game/briefing.h"
#include "game/cellobject.h"
#include "game/person.h"
#include "game/play.h"
#include "game/play_notes.h"
#include "game/practice.h"
#include "platform/vk.h"
#include "scenes/playscene.h"
#include "scenes/practice.h"
#include "tests/game/play_fixture.h"
#include "text/lines.h"

namespace {

using PlayNotesTest = PlayTest;

// A corridor: the child at (1,1) walking right, the father out of its sight below a wall.
StageData Corridor() {
  StageData s = PlayTest::Town({
      "##########",
      "#........#",
      "##########",
      "#........#",
      "##########",
  });
  s.persons = {{PersonChild, 1, 1, DirRight}, {PersonFather, 1, 3, DirRight}};
  return s;
}

TEST_F(PlayNotesTest, EachCauseOfAMissIsNamedFromTheMissToTheNextReadyScreen) {
  struct Case {
    const char* name;  // as traced
    std::function<void(StageData&)> arrange;
    bool giveUp;  // the player presses Q
    MissCause cause;
    const char* line;  // as shown
  } cases[] = {
      {"seen",
       [](StageData& s) {
         s.persons[1] = {PersonFather, 3, 1, DirLeft};
       },
       false, MissCause::Seen, "こどもに　パパが　みつかった！"},
      {"manhole", [](StageData& s) { s.Cell(3, 1).kind = CellManholeOpen; }, false, MissCause::Manhole,
       "こどもが　マンホールに　おちた！"},
      {"river",
       [](StageData& s) {
         s.Cell(2, 1).kind = CellSlippery;  // slides the child two cells on, into the water
         s.Tile(4, 1) = kTileWater;
       },
       false, MissCause::River, "こどもが　かわに　おちた！"},
      {"wall",
       [](StageData& s) {
         s.Cell(2, 1).kind = CellSlippery;  // ... or onto a wall
         s.Tile(4, 1) = kTileWall;
       },
       false, MissCause::Wall, "こどもが　かべに　ぶつかった！"},
      {"truck",
       [](StageData& s) {
         s.persons.push_back({PersonTruck, 5, 3, DirLeft});
       },
       false, MissCause::Truck, "トラックに　ひかれた！"},
      {"abductor",
       [](StageData& s) {
         s.abductorTime = s.timeLimit;  // out from the start
         s.persons.push_back({PersonAbductor, 3, 1, DirLeft});
       },
       false, MissCause::Abductor, "ひとさらいに　つれさられた！"},
      {"time", [](StageData& s) { s.timeLimit = 1; }, false, MissCause::Time, "じかんぎれ！"},
      {"trigger",
       [](StageData& s) {
         s.triggers = {{1, 3, 1}};
       },
       false, MissCause::Trigger, "こどもが　あぶない　ところに　はいった！"},
      {"giveup", [](StageData&) {}, true, MissCause::GiveUp, "あきらめた"},
  };
  int missFrames = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageData s = Corridor();
    c.arrange(s);
    Use(s);
    ::Run.lives = 3;
    ForgetMiss();
    PlayState.step = PlayStepStart;
    StartRunning();
    Events();
    if (c.giveUp) Press('Q');
    ASSERT_LE(FramesUntil([] { return PlayState.step == PlayStepMissShown; }, 400), 400);
    // (A wall is reported by two rules in the same frame: the cause is the same.)
    const Lines misses = Events("miss");
    ASSERT_FALSE(misses.empty());
    for (const std::string& m : misses) EXPECT_EQ(m, std::string("miss ") + c.name);
    EXPECT_EQ(MissNote.cause, c.cause);
    EXPECT_EQ(std::string(Line(MissCauseLine(MissNote.cause))), sjis::FromUtf8(c.line));
    // The sequence lasts as long whatever the cause (the note only draws), and the next
    // attempt's ready screen still knows the cause.
    const int frames = FramesUntil([] { return PlayState.step == PlayStepReady; }, 400);
    ASSERT_LE(frames, 400);
    if (missFrames < 0) missFrames = frames;
    EXPECT_EQ(frames, missFrames);
    EXPECT_EQ(MissNote.cause, c.cause);
    EXPECT_EQ(MissCauseFromName(c.name), c.cause);
  }
  EXPECT_EQ(MissCauseFromName("nonsense"), MissCause::None);
  EXPECT_EQ(MissCauseFromName(nullptr), MissCause::None);
}

TEST_F(PlayNotesTest, AGoalForgetsTheLastMiss) {
  StageData s = Corridor();
  s.triggers = {{0, 4, 1}};  // the goal
  Use(s);
  ::Run.lives = 3;
  StartRunning();
  Press('Q');
  ASSERT_LE(FramesUntil([] { return PlayState.step == PlayStepReady; }, 400), 400);
  ASSERT_EQ(MissNote.cause, MissCause::GiveUp);
  StartRunning();
  ASSERT_LE(FramesUntil([] { return PlayState.step == PlayStepGoal; }, 400), 400);
  EXPECT_EQ(MissNote.cause, MissCause::None);
}

TEST(Briefing, FamiliesCountObjectsShownFromTheStartAndTheTownsPersons) {
  StageData s = PlayTest::Town({"....", "...."});
  s.Cell(0, 0).kind = CellPortableSign + 2;
  s.Cell(1, 0).kind = CellManholeClosed;
  s.Cell(2, 0).kind = CellManholeOpen;
  s.Cell(2, 0).condition = ShowOnPersonCell;  // hidden: left to the warning
  s.Cell(3, 1).kind = CellPurgeMarker;        // nothing a player tells apart
  s.persons = {{PersonChild, 0, 1, DirRight}, {PersonFather, 1, 1, DirRight}, {PersonTruck, 2, 1, DirLeft}};
  EXPECT_EQ(FamiliesIn(s), (1u << FamilySign) | (1u << FamilyManholeClosed) | (1u << FamilyTruck));
}

TEST(Briefing, EveryStageOfEveryLevelHasAnIdeaAndEveryLineIsWritten) {
  for (int32_t level = 0; level < 3; ++level)
    for (int32_t stage = 1; stage <= 15; ++stage) {
      const StageBriefing* b = BriefingFor(level, stage);
      ASSERT_NE(b, nullptr);
      ASSERT_NE(b->idea[0], nullptr) << level << " " << stage;
      EXPECT_GT(std::strlen(b->idea[0]), 0u);
    }
  EXPECT_EQ(BriefingFor(0, 0), nullptr);
  EXPECT_EQ(BriefingFor(3, 1), nullptr);
  EXPECT_EQ(BriefingFor(0, 16), nullptr);
  for (int32_t l = 0; l < int32_t(Language::kCount); ++l)
    for (int32_t id = 0; id < kLineCount; ++id) {
      const char* text = LineIn(Language(l), LineId(id));
      ASSERT_NE(text, nullptr) << id;
      EXPECT_GT(std::strlen(text), 0u) << id;
      EXPECT_LE(std::strlen(text) / 2, 25u) << "line " << id << " is wider than the field";
    }
}

// ---- Practice ------------------------------------------------------------------------------

class PracticeTest : public PlayTest {
 protected:
  void TearDown() override {
    Practice = PracticeRecord{};
    PlayTest::TearDown();
  }
};

TEST_F(PracticeTest, RestartsAndMissesCostNoLifeAndTheGoalLeavesTheRunAsItWas) {
  StageData s = Corridor();
  s.Cell(2, 3).kind = CellExtraLife;  // 500 points on the father's way
  s.triggers = {{0, 8, 1}};           // the goal at the corridor's end
  Use(s);
  ::Run.lives = 2;
  ::Run.score = 1200;
  StartPractice(0, 1, 0);
  StartRunning();
  // The restart key: the stage again at once, no miss sequence, no life spent.
  Events();
  Press('Q');
  Frames(2);
  EXPECT_EQ(PlayState.step, uint32_t(PlayStepReady));
  EXPECT_EQ(Events("lives"), Lines{"lives 2"}) << "reported afresh, unchanged";
  EXPECT_TRUE(Practice.active);
  // A miss by the rules: shown as in a game, without a life.
  s.persons[1] = {PersonFather, 4, 1, DirLeft};
  Use(s);
  PlayState.step = PlayStepStart;
  StartRunning();
  ASSERT_LE(FramesUntil([] { return PlayState.step == PlayStepMissShown; }, 100), 100);
  EXPECT_EQ(MissNote.cause, MissCause::Seen);
  ASSERT_LE(FramesUntil([] { return PlayState.step == PlayStepReady; }, 400), 400);
  EXPECT_EQ(::Run.lives, 2);
  // The father collects the heart (a life and 500 points), then the child reaches the goal.
  s.persons[1] = {PersonFather, 1, 3, DirRight};
  Use(s);
  PlayState.step = PlayStepStart;
  StartRunning();
  Hold(vk::Right);
  ASSERT_LE(FramesUntil([] { return ::Run.score == 1700; }, 100), 100);
  Hold(vk::Right, false);
  ASSERT_LE(FramesUntil([] { return PlayState.step == PlayStepGoalPrompt; }, 600), 600);
  Hold(vk::Return);
  ASSERT_LE(FramesUntil([] { return App.scene != ScenePlay; }, 20), 20);
  Hold(vk::Return, false);
  // Back to the title, never by the tally: the run's lives and score as before the practice.
  EXPECT_EQ(App.scene, SceneTitle);
  EXPECT_FALSE(Practice.active);
  EXPECT_EQ(::Run.lives, 2);
  EXPECT_EQ(::Run.score, 1200);
  EXPECT_EQ(PlayState.step, uint32_t(PlayStepStart));
}

TEST_F(PracticeTest, EscapeLeavesAPracticeForTheTitle) {
  Use(Corridor());
  ::Run.lives = 3;
  ::Run.score = 0;
  StartPractice(1, 4, 1);
  EXPECT_EQ(::Run.level, 1);
  EXPECT_EQ(::Run.stage, 4);
  EXPECT_EQ(::Run.child, 1);
  StartRunning();
  Press(vk::Escape);
  Frames(2);
  EXPECT_EQ(App.scene, SceneTitle);
  EXPECT_FALSE(Practice.active);
}

TEST(ClearedStages, TheFileHoldsAMaskPerLevelAndAnythingElseCountsAsNone) {
  const uint16_t masks[3] = {0x0006, 0x8000, 0xFFFF};
  const std::vector<uint8_t> bytes = FormatCleared(masks);
  ASSERT_EQ(bytes.size(), kClearedFileSize);
  uint16_t back[3] = {1, 1, 1};
  ASSERT_TRUE(ParseCleared(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back[0], 0x0006);
  EXPECT_EQ(back[1], 0x8000);
  EXPECT_EQ(back[2], 0xFFFE) << "bit 0 stands for no stage";
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  } bad[] = {
      {"empty", {}},
      {"short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
      {"long",
       [&] {
         std::vector<uint8_t> b = bytes;
         b.push_back(0);
         return b;
       }()},
      {"other magic",
       [&] {
         std::vector<uint8_t> b = bytes;
         b[3] = '2';
         return b;
       }()},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.what);
    uint16_t m[3] = {7, 7, 7};
    EXPECT_FALSE(ParseCleared(c.data.data(), c.data.size(), m));
    EXPECT_EQ(m[0] | m[1] | m[2], 0);
  }
}

}  // namespace
