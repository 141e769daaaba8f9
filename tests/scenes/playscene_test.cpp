// The play scene's steps: loading, look-around, the start, the running clock, the goal, a
// miss with and without lives, the pause, giving up, and items on the score and the lives.
#include "scenes/playscene.h"

#include <algorithm>

#include "audio/sound.h"
#include "base/app.h"
#include "game/cellobject.h"
#include "game/field.h"
#include "game/panel.h"
#include "game/person.h"
#include "game/play.h"
#include "game/rules.h"
#include "graphics/catalogue.h"
#include "graphics/surface.h"
#include "platform/headless/headless.h"
#include "platform/vk.h"
#include "tests/game/play_fixture.h"
#include "text/captions.h"

namespace {

using PlaySceneTest = PlayTest;

// Two rooms: the child walks right from (1,1) and stops before the wall at (5,1); the
// father stands in the other room, out of its sight.
StageData TwoRooms() {
  StageData s = PlayTest::Town({
      "##########",
      "#....#...#",
      "#....#...#",
      "#....#...#",
      "##########",
  });
  // The child's way runs along row 1 from column 1 to 4, so a goal trigger at (2,1) or (3,1) is
  // reached without any key. The father's room is columns 6 to 8, rows 1 to 3; he starts in its
  // top left corner with (6,2) below him.
  s.persons = {{PersonChild, 1, 1, DirRight}, {PersonFather, 6, 1, DirRight}};
  return s;
}

TEST_F(PlaySceneTest, LookAroundScrollsWhileArrowsAreHeld) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int frames;
    // Distance from the starting scroll position (196, 208), not a position: 10 frames at 5 pixels
    // make 50.
    int dx, dy;
  } cases[] = {
      {"left", {vk::Left}, 10, -50, 0},
      {"right", {vk::Right}, 10, 50, 0},
      {"up", {vk::Up}, 10, 0, -50},
      {"down", {vk::Down}, 10, 0, 50},
      {"right and down together", {vk::Right, vk::Down}, 10, 50, 50},
      {"left and right cancel", {vk::Left, vk::Right}, 10, 0, 0},
      {"right to the map's edge", {vk::Right}, 200, 960 - 504 - 196, 0},
  };
  // In the edge case the view may go no further than 960 - 504 = 456, which is 260 pixels or 52
  // frames from the start; the 200 frames show that it stays there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageData s = Box(28, 28);
    s.persons = {{PersonChild, 2, 2, DirLeft}, {PersonFather, 14, 14, DirRight}};
    Use(s);
    // All cases run in one fixture, so the record goes back to step 0 by hand; otherwise the next
    // case would carry on in step 1 without loading its stage.
    PlayState = PlayStateRecord{};
    Frames(1);  // step 0: loaded, the view centred on the father
    ASSERT_EQ(PlayState.step, 1u);
    EXPECT_EQ(View.scrollX, 14 * 32 - 252);
    EXPECT_EQ(View.scrollY, 14 * 32 - 240);
    for (int k : c.keys) Hold(k);
    Frames(c.frames);
    for (int k : c.keys) Hold(k, false);
    EXPECT_EQ(View.scrollX, 196 + c.dx);
    EXPECT_EQ(View.scrollY, 208 + c.dy);
    EXPECT_EQ(PlayState.step, 1u) << "the look-around lasts until Enter";
  }
}

TEST_F(PlaySceneTest, EnterStartsAndEnterHeldFromBeforeMovesOnAtOnce) {
  Use(TwoRooms());
  Hold(vk::Return);  // held since the scene before
  // The first frame loads the stage in step 0, the second is the look-around, which finds Enter
  // down and moves on to step 2.
  Frames(2);
  EXPECT_EQ(PlayState.step, 2u);
  Lines got;
  for (const std::string& e : Events())
    if (e.rfind("scene", 0) != 0) got.push_back(e);
  // The load's lines come in full before the start's music and sound, although the held Enter left
  // the look-around a single frame.
  EXPECT_EQ(got, (Lines{"stage 1", "music 7", "lives 3", "score 0", "music 8", "sound " + std::to_string(SndBegin)}));
  Hold(vk::Return, false);

  // "よ～い" goes away, "どん！" comes; the running step begins once "よ～い" has gone, with
  // the clock untouched.
  const int n = FramesUntil([] { return PlayState.step == PlayStepRunning; }, 300);
  // The limit is the one given to FramesUntil; a larger count means that the step was not reached.
  ASSERT_LE(n, 300);
  EXPECT_EQ(CapReady->Phase(), Caption::kGone);
  EXPECT_NE(CapGo->Phase(), Caption::kGone);
  EXPECT_EQ(Stage.tickFrames, 0);

  // Without Enter the look-around waits.
  ResetPlayStep();
  // Enter was released above, so none of these frames may leave step 1; a single frame with the
  // key down then does.
  Frames(60);
  EXPECT_EQ(PlayState.step, 1u);
  Hold(vk::Return);
  Frames(1);
  EXPECT_EQ(PlayState.step, 2u);
}

TEST_F(PlaySceneTest, TheChosenChildsSheetIsCopiedOntoThePersonSheet) {
  for (int child : {0, 1}) {
    SCOPED_TRACE(child);
    ::Run.child = child;
    Use(TwoRooms());
    // The copy is made while step 0 loads, so each child needs a fresh pass through it. On the
    // second pass the sheet still holds the first child's picture, which has to be replaced.
    PlayState = PlayStateRecord{};
    Frames(1);
    const VidSurface* from = (child ? Tiles3 : Tiles2)->Handle();
    const VidSurface* to = Tiles1->Handle();
    // The 65536 pixels are counted into one number, so a wrong sheet gives one failure instead of
    // thousands.
    int differ = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) differ += PixelAt(from, x, y) != PixelAt(to, x, y);
    EXPECT_EQ(differ, 0);
  }
}

TEST_F(PlaySceneTest, GoalWaitsForEnterAndHandsOverToTheTally) {
  StageData s = TwoRooms();
  s.triggers = {{TriggerGoal, 3, 1}};
  Use(s);
  StartRunning();
  // Reading the events also uses them up: this call drops those of the start, so that the next one
  // returns just what the goal adds.
  Events();
  ASSERT_LE(FramesUntil([] { return PlayState.step == PlayStepGoal; }, 200), 200);
  EXPECT_EQ(Events(), (Lines{"goal", "music 9"}));
  ASSERT_LE(FramesUntil([] { return PlayState.step == 5u; }, 300), 300);
  EXPECT_EQ(CapGoal->Phase(), Caption::kShown);
  Frames(100);
  EXPECT_EQ(PlayState.step, 5u) << "the goal waits for Enter";
  EXPECT_NE(CapPlayPrompt->Phase(), Caption::kGone);
  // Taken before the hand-over to check that neither of the two remaining frames changes it.
  const int16_t elapsed = Stage.elapsed;
  Hold(vk::Return);
  Frames(1);
  // One frame for each step: step 5 sees Enter and sets 6, then step 6 switches the scene and puts
  // the step back to 0, from where the next stage is loaded.
  EXPECT_EQ(PlayState.step, 6u);
  Frames(1);
  EXPECT_EQ(App.scene, SceneStageClear);
  EXPECT_EQ(PlayState.step, 0u);
  EXPECT_EQ(Stage.elapsed, elapsed) << "the clock stops at the goal; the tally reads it";
  // Both captions are on their way out, so the next goal brings them in anew.
  EXPECT_EQ(CapGoal->Phase(), Caption::kVanishing);
  EXPECT_EQ(CapPlayPrompt->Phase(), Caption::kVanishing);
}

TEST_F(PlaySceneTest, AMissWithLivesLeftReloadsTheStageAfresh) {
  StageData s = TwoRooms();
  // The stage is set up so that play changes the sign's place, an item, a slot, the father's
  // position and the clock; each must be back at its start after the reload.
  s.Cell(7, 1).kind = CellPortableSign;  // in front of the father
  s.Cell(6, 2).kind = CellSpeedUp;       // below him
  s.Tile(6, 3) = kTileWall;              // where he stops
  Use(s);
  StartRunning();
  Press('C');  // takes the sign
  Frames(1);
  ASSERT_EQ(PlayState.slots[0], CellPortableSign);
  Hold(vk::Down);
  // Picking up the item at (6,2) gives the 300 points, so the score tells when he has reached that
  // cell; the wall at (6,3) keeps him from going on.
  ASSERT_LE(FramesUntil([] { return ::Run.score == 300; }, 100), 100);
  Hold(vk::Down, false);
  Hold(vk::Shift);  // turns him right without a step
  Hold(vk::Right);
  Frames(1);
  Hold(vk::Right, false);
  Hold(vk::Shift, false);
  // He now stands at (6,2) facing right, so the sign lands on (7,2) and not on (7,1), where it
  // began. Back on its old cell it could not show that the reload restores the map.
  Press(vk::Space);  // puts the sign down in front of him
  Frames(1);
  ASSERT_EQ(KindAt(7, 2), CellPortableSign);
  ASSERT_EQ(KindAt(7, 1), CellNothing);
  // Long enough for the clock to leave 0, without which the check for 0 after the reload would
  // prove nothing.
  Frames(60);
  ASSERT_GT(Stage.elapsed, 0);
  Events();

  Press('Q');
  Frames(1);
  // The life is taken in the very frame of the miss, while the reload comes once step 8 has ended.
  EXPECT_EQ(PlayState.step, 8u);
  EXPECT_EQ(::Run.lives, 2);
  EXPECT_NE(CapMiss->Phase(), Caption::kGone) << "the miss caption comes";
  ASSERT_LE(FramesUntil([] { return PlayState.step == 1u; }, 400), 400);
  // "lives 2" comes twice: once for the life lost, and again after the stage is loaded, together
  // with the score that was kept.
  EXPECT_EQ(Events(), (Lines{"miss giveup", "music 10", "lives 2", "stage 1", "music 7", "lives 2", "score 300"}));
  Frames(1);  // the objects show in the first field picture

  EXPECT_EQ(KindAt(7, 1), CellPortableSign);
  EXPECT_EQ(KindAt(7, 2), CellNothing);
  EXPECT_EQ(KindAt(6, 2), CellSpeedUp);
  for (uint16_t slot : PlayState.slots) EXPECT_EQ(slot, kSlotEmpty);
  EXPECT_EQ(TheFather()->X(), 6 * 32);
  EXPECT_EQ(TheFather()->Y(), 1 * 32);
  EXPECT_EQ(Stage.elapsed, 0);
  EXPECT_EQ(::Run.score, 300) << "the score stays";
}

TEST_F(PlaySceneTest, AMissWithoutLivesGoesToTheContinueOffer) {
  struct Case {
    int lives;
    int16_t scene;
    uint32_t step;
    int livesAfter;
    bool caption;
  } cases[] = {
      {1, ScenePlay, 8, 0, true},
      {0, SceneContinue, 0, 0, false},
  };
  // The last life can still be lost: 1 becomes 0 and the miss runs its usual step 8. With 0 left
  // the same key leads straight to the offer, without a caption, and the count does not fall below
  // 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    // An earlier case may have left another scene, a later step or a miss caption on its way;
    // scene, step and captions are all reset so that each case sees only its own.
    App.scene = ScenePlay;
    PlayState = PlayStateRecord{};
    ::Run.lives = c.lives;
    ResetCaptions();
    Use(TwoRooms());
    StartRunning();
    Press('Q');
    Frames(1);
    EXPECT_EQ(App.scene, c.scene);
    EXPECT_EQ(PlayState.step, c.step);
    EXPECT_EQ(::Run.lives, c.livesAfter);
    EXPECT_EQ(CapMiss->Phase() != Caption::kGone, c.caption);
  }
}

// The continue offer's first frame shows the picture play left in Canvas. After an earlier
// goal its captions are still on their way out, and putting them back into that phase at the
// hand-over draws them: they must not stand over the field in that frame.
TEST_F(PlaySceneTest, TheContinueOfferOpensOnTheBareField) {
  StageData won = TwoRooms();
  won.triggers = {{TriggerGoal, 3, 1}};
  Use(won);
  StartRunning();
  ASSERT_LE(FramesUntil([] { return PlayState.step == 5u; }, 400), 400);
  Hold(vk::Return);
  // The first frame sees Enter, the second hands over and sends the goal's captions on their way
  // out, the state this test needs.
  Frames(2);
  Hold(vk::Return, false);
  ASSERT_EQ(App.scene, SceneStageClear);
  ASSERT_EQ(CapGoal->Phase(), Caption::kVanishing);

  App.scene = ScenePlay;
  ::Run.lives = 0;
  Use(TwoRooms());
  StartRunning();
  Press('Q');
  Frames(1);
  ASSERT_EQ(App.scene, SceneContinue);
  Frames(1);  // the offer's step 0: Canvas as play left it
  const HeadlessFrame& shown = HeadlessLastFrame();
  ASSERT_EQ(shown.width, 640);
  // Draws the field and the panel anew without captions, so that Canvas holds the expected
  // picture; a caption standing in the offer's frame would show up as differing pixels.
  DrawField(false);
  PresentField();
  DrawStatusPanel();
  int differ = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      differ += shown.indices[size_t(y) * 640 + size_t(x)] != PixelAt(Canvas->Handle(), x, y);
  EXPECT_EQ(differ, 0);
}

TEST_F(PlaySceneTest, TimeRunsOutOnTheTickAfterTheLimitIsReached) {
  for (int limit : {1, 3}) {
    SCOPED_TRACE(limit);
    StageData s = TwoRooms();
    s.timeLimit = int16_t(limit);
    Use(s);
    PlayState = PlayStateRecord{};
    StartRunning();
    Events();
    const int units = limit + 1;
    // Reaching the limit is not yet a miss. With limit 3 the clock shows 3 after three units and
    // play goes on through a fourth; its last frame brings the miss, and the clock stays at 3.
    Frames(kTimeUnitFrames * units - 1);
    EXPECT_EQ(PlayState.step, PlayStepRunning);
    EXPECT_EQ(Stage.elapsed, limit);
    Frames(1);
    EXPECT_EQ(PlayState.step, PlayStepMiss);
    EXPECT_EQ(Events("miss"), Lines{"miss time"});
    EXPECT_EQ(Stage.elapsed, limit);
  }
}

TEST_F(PlaySceneTest, GoalAndLastTickInOneFrame) {
  struct Case {
    const char* name;
    int16_t tickFrames;
    uint32_t step;
    Lines events;
  } cases[] = {
      {"the last tick: the miss wins", 50, PlayStepMiss, {"goal", "music 9", "miss time", "music 10"}},
      {"one frame before it: the goal", 49, PlayStepGoal, {"goal", "music 9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageData s = TwoRooms();
    s.triggers = {{TriggerGoal, 1, 1}};  // under the child from the start
    Use(s);
    PlayState = PlayStateRecord{};
    StartRunning();
    Events();
    // Sets the clock to the limit by hand, so the single frame below decides. From 50 the last
    // tick falls into that frame: the goal is noted first, then the miss replaces its step. From
    // 49 the tick would come one frame later, and the goal stands.
    Stage.elapsed = Stage.timeLimit;
    Stage.tickFrames = c.tickFrames;
    Frames(1);
    EXPECT_EQ(PlayState.step, c.step);
    EXPECT_EQ(Events(), c.events);
  }
}

TEST_F(PlaySceneTest, PauseOnlyInTheRunningStep) {
  for (int key : {int('P'), vk::Pause}) {
    SCOPED_TRACE(key);
    Use(TwoRooms());
    PlayState = PlayStateRecord{};
    Frames(2);
    Press(key);  // during the look-around: nothing
    Frames(1);
    EXPECT_EQ(PlayState.step, 1u);
    EXPECT_EQ(PlayState.paused, 0u);

    // Continues from the look-around; the key pressed there must not have been kept for the
    // running step.
    StartRunning();
    Frames(5);
    Press(key);
    Frames(1);
    EXPECT_EQ(PlayState.step, PlayStepPaused);
    const int16_t ticks = Stage.tickFrames, elapsed = Stage.elapsed;
    // The child is still walking towards the wall at this point, so its position shows whether
    // play stands still or goes on.
    const int32_t childX = TheChild()->X();
    Frames(30);
    EXPECT_EQ(PlayState.step, PlayStepPaused);
    EXPECT_NE(CapPause->Phase(), Caption::kGone);
    EXPECT_EQ(Stage.tickFrames, ticks);
    EXPECT_EQ(Stage.elapsed, elapsed);
    EXPECT_EQ(TheChild()->X(), childX);
    Press(key);
    Frames(1);
    EXPECT_EQ(PlayState.step, PlayStepRunning);
    // The key's own frame is checked for the step alone; caption, clock and child are looked at
    // one frame later, when the running step has done its work.
    Frames(1);
    EXPECT_EQ(CapPause->Phase(), Caption::kVanishing) << "the pause caption goes while play goes on";
    EXPECT_NE(Stage.tickFrames, ticks);
    EXPECT_NE(TheChild()->X(), childX);
  }
}

TEST_F(PlaySceneTest, QGivesUpInEveryStep) {
  struct Case {
    const char* name;
    uint32_t step;
  } cases[] = {
      {"look-around", 1}, {"start", 2}, {"running", PlayStepRunning}, {"paused", PlayStepPaused}, {"goal", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageData s = TwoRooms();
    s.triggers = {{TriggerGoal, 2, 1}};
    Use(s);
    PlayState = PlayStateRecord{};
    ::Run.lives = 3;
    // Brings play to the wanted step by the way a player would: two frames without Enter stay in
    // the look-around, two with it held reach the start, and the others go through the running
    // step.
    if (c.step == 1) {
      Frames(2);
    } else if (c.step == 2) {
      Hold(vk::Return);
      Frames(2);
      Hold(vk::Return, false);
    } else {
      StartRunning();
      if (c.step == PlayStepPaused) Press('P'), Frames(1);
      if (c.step == 5) FramesUntil([] { return PlayState.step == 5u; }, 400);
    }
    ASSERT_EQ(PlayState.step, c.step);
    Events();
    Press('Q');
    Frames(1);
    EXPECT_EQ(Events("miss"), Lines{"miss giveup"});
    EXPECT_EQ(PlayState.step, 8u);
    // Each case costs one life, which is why the count is set back to 3 for every case.
    EXPECT_EQ(::Run.lives, 2);
  }
}

TEST_F(PlaySceneTest, ItemsRaiseTheScoreAndTheLives) {
  struct Case {
    uint16_t kind;
    int score, lives;
  } cases[] = {
      {CellExtraLife, 500, 4},
      {CellExtraLife2, 500, 4},
      {CellDrug, 400, 3},
      {CellSpeedUp, 300, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    StageData s = TwoRooms();
    s.Cell(6, 2).kind = uint8_t(c.kind);
    Use(s);
    PlayState = PlayStateRecord{};
    ::Run.lives = 3;
    ::Run.score = 0;
    ::Run.hiScore = 0;
    StartRunning();
    Events();
    Hold(vk::Down);
    // The score starts at 0, so its first change marks the frame in which the father takes the
    // item; the checks below belong to that same frame.
    ASSERT_LE(FramesUntil([] { return ::Run.score != 0; }, 100), 100);
    Hold(vk::Down, false);
    EXPECT_EQ(::Run.score, c.score);
    EXPECT_EQ(::Run.lives, c.lives);
    EXPECT_EQ(::Run.hiScore, c.score) << "the panel of the same frame raised the high score";
    Lines expected;
    // The lives line is expected just when the count changed, and ahead of the score: an extra
    // life gives "lives 4", "score 500", the drug only "score 400".
    if (c.lives != 3) expected.push_back("lives " + std::to_string(c.lives));
    expected.push_back("score " + std::to_string(c.score));
    Lines got;
    for (const std::string& e : Events())
      if (e.rfind("lives", 0) == 0 || e.rfind("score", 0) == 0) got.push_back(e);
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
