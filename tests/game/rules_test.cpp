// The child, trucks and abductors: signs, walls, manholes, slides, sight, running over,
// catching, appearing, and the junction rule on the shared generator.
#include "game/rules.h"

#include <string>
#include <vector>

#include "audio/sound.h"
#include "base/app.h"
#include "base/random.h"
#include "game/person.h"
#include "game/play.h"
#include "game/stage.h"
#include "platform/headless/headless.h"
#include "tests/game/town.h"

namespace {

using ChildTest = TownTest;
using SightTest = TownTest;
using TruckTest = TownTest;
using AbductorTest = TownTest;
using JunctionTest = TownTest;

// Fits FramesUntil as a stop condition. A goal reported after the miss would overwrite the step
// and make this false again.
bool Missed() { return PlayState.step == PlayStepMiss; }

// ---- Signs, walls, edges ------------------------------------------------------------------

TEST_F(ChildTest, EverySignGroupSteers) {
  struct Case {
    uint16_t kind;
    uint8_t direction;
  };
  std::vector<Case> cases;
  // A sign's kind is its group plus the direction it steers to: 7 is 5 + 2 (down), 11 is 10 + 1
  // (left), 3 is 0 + 3 (up). Four groups and four directions give 16 kinds, each met from all four
  // facings.
  for (uint16_t group : {0, 5, 10, 15})
    for (uint8_t d = 0; d < 4; ++d) cases.push_back({uint16_t(group + d), d});
  for (const Case& c : cases) {
    for (uint8_t facing = 0; facing < 4; ++facing) {
      SCOPED_TRACE("kind " + std::to_string(c.kind) + " facing " + std::to_string(facing));
      // A new stage for each case, with the sign in the middle so that all four neighbours are
      // open and no wall or edge affects the turn.
      Open(5, 5);
      Put(2, 2, c.kind);
      Person* child = Add(PersonChild, 2, 2, facing);
      ChildThink();
      EXPECT_EQ(child->Direction(), c.direction);
      // Targets are in pixels, 32 to a cell: steered right from column 2, the child heads for (2 +
      // 1) * 32 = 96.
      EXPECT_EQ(child->TargetX(), (2 + kDirStepX[c.direction]) * 32);
      EXPECT_EQ(child->TargetY(), (2 + kDirStepY[c.direction]) * 32);
    }
  }
}

TEST_F(ChildTest, HiddenSignDoesNotSteer) {
  Open(5, 5);
  // The last argument says whether the object is shown. Kind 7 would turn the child down if it
  // were, so keeping to the right proves the sign is ignored.
  Put(2, 2, 7, false);
  Person* child = Add(PersonChild, 2, 2, DirRight);
  ChildThink();
  EXPECT_EQ(child->Direction(), DirRight);
}

// Walking right onto a sign of kind 7: it turns down there and walks on down.
TEST_F(ChildTest, WalksOntoKind7AndOnDown) {
  Open(5, 4);
  Put(2, 0, 7);
  Person* child = Add(PersonChild, 0, 0, DirRight);
  // The child walks one pixel a frame, so 64 frames bring it exactly onto the sign at column 2.
  // The turn is decided in the next frame, which is why y is still 0 here.
  Frames(64);
  EXPECT_EQ(child->X(), 64);
  EXPECT_EQ(child->Y(), 0);
  Frames(64);
  EXPECT_EQ(child->X(), 64);
  EXPECT_EQ(child->Y(), 64);
  EXPECT_EQ(child->Direction(), DirDown);
  EXPECT_EQ(Events("miss"), Lines{});
}

TEST_F(ChildTest, FacingAWallOrTheEdgeItWaitsAndTriesAgain) {
  struct Case {
    const char* name;
    std::vector<std::string> map;
    int column;
  } cases[] = {{"wall ahead", {"..#.."}, 1}, {"edge ahead", {"....."}, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Map(c.map);
    Person* child = Add(PersonChild, c.column, 0, DirRight);
    // Fewer frames than a cell takes, so a child that had set off would be caught between two
    // cells.
    Frames(20);
    EXPECT_EQ(child->X(), c.column * 32);
    EXPECT_TRUE(child->IsAligned());
    EXPECT_EQ(child->Direction(), DirRight);
    EXPECT_EQ(Events("miss"), Lines{});
  }
  // The wall goes: it walks on at once.
  Map({"..#.."});
  Person* child = Add(PersonChild, 1, 0, DirRight);
  // Some frames of waiting first, so that the child has already been refused when the wall goes.
  Frames(3);
  Tile(2, 0, kTileGround);
  // One frame is enough because a waiting child looks ahead again in each frame: from x 32 it is
  // at 33 straight away.
  Frame();
  EXPECT_EQ(child->X(), 33);
}

TEST_F(ChildTest, TriggerTurnsItBeforeItMoves) {
  Open(4, 4);
  AddTrigger(TriggerChildClockwise, 1, 0);
  Person* child = Add(PersonChild, 0, 0, DirRight);
  // 32 frames reach the trigger's cell, and the 33rd both turns the child and moves it one pixel
  // down. Were the trigger to act after the move, the child would be at x 33, y 0.
  Frames(33);
  EXPECT_EQ(child->X(), 32);
  EXPECT_EQ(child->Y(), 1);
  EXPECT_EQ(child->Direction(), DirDown);
}

// ---- Manholes ----------------------------------------------------------------------------

TEST_F(ChildTest, OpenManholeIsAMiss) {
  struct Case {
    const char* name;
    uint16_t kind;
    bool hidden, ghost, miss;
  } cases[] = {
      {"open manhole", 20, false, false, true},
      {"closed manhole", 30, false, false, false},
      {"manhole not shown yet", 20, true, false, false},
      {"ghost child over an open manhole", 20, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(4, 1);
    PlayState.step = PlayStepRunning;
    Put(1, 0, c.kind, !c.hidden);
    Person* child = Add(PersonChild, 0, 0, DirRight);
    if (c.ghost) child->SetGhost();
    // Drops what the setup traced, so the comparison below sees the walk alone.
    Events();
    // The manhole's cell starts at x 32, so x 40 is well onto it. A child that isn't lost gets
    // there in 40 frames, inside the limit of 60.
    FramesUntil([&] { return Missed() || child->X() >= 40; }, 60);
    // The whole list is compared, which also fixes the order: the fall is heard before the miss is
    // reported, and the music changes last.
    EXPECT_EQ(Events(), c.miss ? (Lines{Sound(SndManHole), "miss manhole", "music 10"}) : Lines{});
  }
}

// ---- Slippery object ---------------------------------------------------------------------

TEST_F(ChildTest, SlipperyObjectSlidesTwoCellsAndIsSpent) {
  Open(6, 1);
  Put(1, 0, CellSlippery);
  Person* child = Add(PersonChild, 0, 0, DirRight);
  // Arriving does not start the slide. The child rests at x 32 for the end of this frame, and the
  // object acts when the next step is chosen.
  Frames(32);
  ASSERT_EQ(child->X(), 32);
  Events();
  Frame();
  // Two cells on from x 32: 32 + 2 * 32 = 96. An ordinary step would have given 64.
  EXPECT_EQ(child->TargetX(), 96);
  EXPECT_EQ(child->AnimState(), AnimSlide);
  EXPECT_EQ(KindOn(1, 0), CellSlipperySpent);
  EXPECT_EQ(Events(), Lines{Sound(SndChild1Otto)});
  FramesUntil([&] { return child->IsAligned(); }, 100);
  EXPECT_EQ(child->X(), 96);
  // Back over the spent object: no slide.
  child->Turn(DirLeft);
  // Being at x 32 is not enough, as the next step is chosen only on an aligned cell. The 64 pixels
  // back from 96 fit in the limit of 100.
  FramesUntil([&] { return child->X() == 32 && child->IsAligned(); }, 100);
  Frame();
  // One cell from x 32 and no voice: the spent object no longer counts as slippery.
  EXPECT_EQ(child->TargetX(), 0);
  EXPECT_EQ(child->AnimState(), AnimWalk);
  EXPECT_EQ(Events(), Lines{});
}

// Before a wall of attribute 4 two cells ahead: no slide, one step onto open ground, and
// the object is spent.
TEST_F(ChildTest, SlipperyBeforeAnAttribute4WallWalksOneStep) {
  for (int child2 : {0, 1}) {
    SCOPED_TRACE(child2);
    ::Run.child = child2;
    // The object lies at column 1 and the wall at column 3, where a slide would end. The child
    // therefore takes the single step to column 2, x 64.
    Map({"...X."});
    Put(1, 0, CellSlippery);
    Person* child = Add(PersonChild, 1, 0, DirRight);
    Events();
    Frame();
    EXPECT_EQ(child->TargetX(), 64);
    EXPECT_EQ(child->AnimState(), AnimWalk);
    EXPECT_EQ(KindOn(1, 0), CellSlipperySpent);
    // The voice is heard although no slide follows, and Run.child picks which of the two it is.
    EXPECT_EQ(Events(), Lines{Sound(child2 ? SndChild2Otto : SndChild1Otto)});
  }
}

TEST_F(ChildTest, GhostChildNeverSlides) {
  Open(5, 1);
  Put(1, 0, CellSlippery);
  Person* child = Add(PersonChild, 1, 0, DirRight);
  child->SetGhost();
  Frame();
  // One cell from x 32, not the two of a slide. The object also stays unspent, so a ghost passing
  // over it changes nothing for a later child.
  EXPECT_EQ(child->TargetX(), 64);
  EXPECT_EQ(KindOn(1, 0), CellSlippery);
}

// A slide that ends on water, on solid 2 or on solid 1. The slide animation (8 frames held
// 15: 128 updates) outlasts the 64-frame slide: the child rests on the cell, and only when
// the animation has ended is the attempt lost; on solid 1 it is lost as soon as its
// position lies in that cell.
TEST_F(ChildTest, SlideEndingOnWaterOrWall) {
  struct Case {
    const char* name;
    std::vector<std::string> map;
    int start;
    uint8_t direction;
    Lines events;
    // The frame in which the miss must come. 128 is 8 * (15 + 1) updates of the animation. In the
    // last case the child slides left from x 96, and 33 pixels bring it to 63, the first position
    // inside the wall's cell (32 to 63). In all three the miss comes one frame after that count.
    int missFrame;
  } cases[] = {
      {"water", {".....~."}, 3, DirRight, {Sound(SndRiver), "miss river", "music 10"}, 1 + 128},
      {"solid 2", {".....%."}, 3, DirRight, {"miss wall", "music 10"}, 1 + 128},
      {"solid 1, sliding left", {".#....."}, 3, DirLeft, {"miss wall", "music 10"}, 1 + 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected miss frames hold only for an animation of this length.
    InstallTestAnimations(8, 15);
    Map(c.map);
    PlayState.step = PlayStepRunning;
    Put(c.start, 0, CellSlippery);
    Person* child = Add(PersonChild, c.start, 0, c.direction);
    Events();
    int frame = 0;
    while (frame < 300 && !Missed()) Frame(), ++frame;
    // The count includes the frame that brought the miss. A miss that never comes ends the loop at
    // 300 and fails here.
    EXPECT_EQ(frame, c.missFrame);
    const Lines events = Events();
    // Must stop the test on an empty list, since begin() + 1 below would then be invalid.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(Lines(events.begin() + 1, events.end()), c.events);  // after the oops voice
    // The miss does not cut the slide short of its cell: 3 + 2 = 5 to the right, 3 - 2 = 1 to the
    // left.
    const int end = c.start + (c.direction == DirRight ? 2 : -2);
    EXPECT_EQ(child->CellX(), end);
  }
}

// ---- Sight -------------------------------------------------------------------------------

struct SightCase {
  const char* name;
  uint8_t facing;
  int dx, dy;          // father relative to the child
  bool first, second;  // seen by the first child, by the second
};

// The rows mark out the reach of both children: the first sees two cells ahead and one to each
// side, the second three ahead and two to each side. Neither sees behind or diagonally. The shape
// turns with the facing, so for a child facing up the cells beside it differ in x.
TEST_F(SightTest, WhereTheChildSeesTheFather) {
  const SightCase cases[] = {
      {"right behind", DirRight, -1, 0, false, false},
      {"same cell", DirRight, 0, 0, true, true},
      {"one ahead", DirRight, 1, 0, true, true},
      {"two ahead", DirRight, 2, 0, true, true},
      {"three ahead", DirRight, 3, 0, false, true},
      {"four ahead", DirRight, 4, 0, false, false},
      {"beside, below", DirRight, 0, 1, true, true},
      {"beside, above", DirRight, 0, -1, true, true},
      {"two to the side", DirRight, 0, 2, false, true},
      {"two to the other side", DirRight, 0, -2, false, true},
      {"three to the side", DirRight, 0, 3, false, false},
      {"diagonal", DirRight, 1, 1, false, false},
      {"facing up: two ahead", DirUp, 0, -2, true, true},
      {"facing up: behind", DirUp, 0, 1, false, false},
      {"facing up: beside", DirUp, 1, 0, true, true},
      {"facing left: two to the side", DirLeft, 0, 2, false, true},
      {"facing down: three ahead", DirDown, 0, 3, false, true},
  };
  for (const SightCase& c : cases) {
    for (int which : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (which ? ", second child" : ", first child"));
      ::Run.child = which;
      Open(9, 9);
      Add(PersonChild, 4, 4, c.facing);
      // From the middle of a 9 x 9 map the farthest offset, 4, still lands on the last column: 4 +
      // 4 = 8.
      Add(PersonFather, 4 + c.dx, 4 + c.dy, DirUp);
      Events();
      // Called directly with no frame run, so both stand exactly on their cells and nothing but
      // sight can report a miss.
      SightCheck();
      const bool seen = which ? c.second : c.first;
      const int voice = which ? SndChild2Papa : SndChild1Papa;
      EXPECT_EQ(Events(), seen ? (Lines{Sound(voice), "miss seen", "music 10"}) : Lines{});
    }
  }
}

// What stops walking need not stop sight: solid 1 and solid 2 hide the father, but water and
// attribute 4 do not, although the junction rule treats all four as blocked.
TEST_F(SightTest, WallsHideHimWaterDoesNot) {
  struct Case {
    const char* name;
    std::vector<std::string> map;  // child at (1, 2) facing right
    int fx, fy;
    bool seen;
  } cases[] = {
      {"solid 1 between", {".....", ".....", "..#..", ".....", "....."}, 3, 2, false},
      {"solid 2 between", {".....", ".....", "..%..", ".....", "....."}, 3, 2, false},
      {"water between", {".....", ".....", "..~..", ".....", "....."}, 3, 2, true},
      {"attribute 4 between", {".....", ".....", "..X..", ".....", "....."}, 3, 2, true},
      {"solid 1 at the side", {".....", ".....", ".....", ".#...", "....."}, 1, 4, false},
      {"water at the side", {".....", ".....", ".....", ".~...", "....."}, 1, 4, true},
  };
  ::Run.child = 1;  // the second child: two cells to each side
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Map(c.map);
    Add(PersonChild, 1, 2, DirRight);
    Add(PersonFather, c.fx, c.fy, DirUp);
    Events();
    SightCheck();
    EXPECT_EQ(!Events("miss").empty(), c.seen);
  }
}

TEST_F(SightTest, DrugGhostAndAutopilotHideHim) {
  struct Case {
    const char* name;
    bool drug, ghost, autopilot;
  } cases[] = {{"drug", true, false, false}, {"ghost", false, true, false}, {"autopilot", false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case leaves autopilot on, so it has to be cleared before the drug's duration is
    // tried below. Otherwise the father would stay unseen for the wrong reason.
    PlayMode.autopilot = c.autopilot;
    Open(5, 5);
    Add(PersonChild, 1, 1, DirRight);
    // Directly ahead of the child, one cell away, where he would be seen without the drug, the
    // ghost or autopilot.
    Person* father = Add(PersonFather, 2, 1, DirLeft);
    if (c.drug) father->StartDrug();
    if (c.ghost) father->SetGhost();
    Events();
    SightCheck();
    EXPECT_EQ(Events(), Lines{});
  }
  // The drug wears off after 15 seconds.
  PlayMode.autopilot = false;
  Open(5, 5);
  Add(PersonChild, 1, 1, DirRight);
  Person* father = Add(PersonFather, 2, 1, DirLeft);
  father->StartDrug();
  // The drug is timed by the clock in milliseconds, not by frames. At 14999 he is still hidden,
  // and one more millisecond makes the full 15000.
  HeadlessAdvanceClock(14999);
  SightCheck();
  EXPECT_EQ(Events("miss"), Lines{});
  HeadlessAdvanceClock(1);
  SightCheck();
  EXPECT_EQ(Events("miss"), Lines{"miss seen"});
}

// The probes move with the child: a father three cells ahead of the first child is out of
// reach while the child stands on its cell and in reach once it has moved a pixel.
TEST_F(SightTest, ProbesFollowThePixelPosition) {
  Open(8, 1);
  Person* child = Add(PersonChild, 1, 0, DirRight);
  Add(PersonFather, 4, 0, DirLeft);
  // The child ends this frame at x 33 but sight was judged while it stood at 32, so there is no
  // miss yet. The next frame judges from 33 and sees him.
  Frame();
  EXPECT_EQ(child->X(), 33);
  EXPECT_EQ(Events("miss"), Lines{});
  Frame();
  EXPECT_EQ(Events("miss"), Lines{"miss seen"});
}

// ---- Trucks ------------------------------------------------------------------------------

TEST_F(TruckTest, WaitsBeforeAnOpenManholeOrKind23) {
  struct Case {
    const char* name;
    uint8_t kind;
    uint16_t blocking, freed;
  } cases[] = {
      {"truck, open manhole", PersonTruck, 20, 30},
      {"truck, kind 23", PersonTruck, 23, 21},
      {"abductor, open manhole", PersonAbductor, 20, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Map({"......"});
    Stage.abductorTime = 100;  // abductors active from the start
    Put(1, 0, c.blocking);
    Add(PersonChild, 5, 0, DirRight);  // far away at the edge
    Person* p = Add(c.kind, 0, 0, DirRight);
    Frames(20);
    EXPECT_EQ(p->X(), 0);
    // Waiting is not the same as being blocked by a wall: in this one-row map the junction rule
    // would have turned it round to the left.
    EXPECT_EQ(p->Direction(), DirRight);
    EXPECT_TRUE(p->IsAligned());
    // Changes the object in place, with cells indexed by column first. The one frame that follows
    // shows that the way ahead is looked at again each time.
    Stage.cells[1][0]->SetKind(c.freed);
    Frame();
    EXPECT_GT(p->X(), 0);
  }
}

TEST_F(TruckTest, RunsOverChildAndFatherRemovesVisibleAbductors) {
  struct Case {
    const char* name;
    uint8_t kind;
    bool ghost;
    bool visible;  // abductors: shown
    // The truck covers x 32 to 63. With offset 31 the other starts at 63 and shares one pixel
    // column with it; with 32 it starts at 64 and they only touch.
    int offset;    // pixels right of the truck
    bool miss;
    bool removed;
  } cases[] = {
      {"child on its square", PersonChild, false, true, 0, true, false},
      {"child overlapping by one pixel", PersonChild, false, true, 31, true, false},
      {"child only touching", PersonChild, false, true, 32, false, false},
      {"father", PersonFather, false, true, 16, true, false},
      {"ghost father", PersonFather, true, true, 0, false, false},
      {"ghost child", PersonChild, true, true, 0, false, false},
      {"visible abductor", PersonAbductor, false, true, 0, false, true},
      {"hidden abductor", PersonAbductor, false, false, 0, false, false},
      {"another truck", PersonTruck, false, true, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(6, 3);
    Person* truck = Add(PersonTruck, 1, 1, DirDown);
    Person* other = Add(c.kind, 1, 1, DirRight);
    // Moved by its own updates towards the cell on the right (the truck is not updated).
    while (other->X() < 32 + c.offset) {
      // MoveBy sets a target one cell to the right and Update walks towards it, so a new target is
      // given only when the person is aligned.
      if (other->IsAligned()) other->MoveBy(1, 0);
      other->Update();
    }
    // Abductors start hidden, so the visible case has to be set by hand.
    if (c.kind == PersonAbductor) other->SetVisible(c.visible ? 1 : 0);
    if (c.ghost) other->SetGhost();
    // Guards the setup: a person that moved by more than a pixel at a time could overshoot the
    // offset and test a different overlap.
    ASSERT_EQ(other->X(), 32 + c.offset);
    Events();
    TruckThink(truck->Index());
    EXPECT_EQ(Events("miss"), c.miss ? Lines{"miss truck"} : Lines{});
    // Removal only changes the kind. The person keeps its place, so the pointer can still be read
    // after the truck has run.
    EXPECT_EQ(other->Kind() == PersonRemoved, c.removed);
  }
}

// The loop goes on after a miss: an abductor later in the array is still removed.
TEST_F(TruckTest, GoesThroughEveryoneAfterAMiss) {
  Open(3, 3);
  Person* truck = Add(PersonTruck, 1, 1, DirDown);
  Add(PersonChild, 1, 1, DirUp);
  // Added after the child so that it comes later in the array. The other way round, a loop that
  // stopped at the miss would pass as well.
  Person* abductor = Add(PersonAbductor, 1, 1, DirUp);
  abductor->SetVisible(1);
  TruckThink(truck->Index());
  EXPECT_EQ(Events(), (Lines{Sound(SndTruck), "miss truck", "music 10"}));
  EXPECT_EQ(abductor->Kind(), PersonRemoved);
}

TEST_F(TruckTest, DrivesIntoTheChild) {
  Map({"....."});
  Person* truck = Add(PersonTruck, 0, 0, DirRight);
  Add(PersonChild, 4, 0, DirLeft);
  // If they never met, FramesUntil would return 101 and the next check would fail.
  const int frames = FramesUntil(Missed, 100);
  EXPECT_LT(frames, 100);
  EXPECT_EQ(Events("miss"), Lines{"miss truck"});
  EXPECT_GT(truck->X(), 0);
}

TEST_F(TruckTest, SignsOverrideTheJunctionRule) {
  struct Case {
    const char* name;
    uint16_t kind;
    bool hidden;
    uint8_t direction;
  } cases[] = {{"portable sign down", 7, false, DirDown},
               {"fixed sign up", 3, false, DirUp},
               {"turnable sign left", 11, false, DirLeft},
               {"sign not shown yet", 7, true, DirRight},
               {"no sign", 255, false, DirRight}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(3, 3);
    // Kind 255 stands in this table for placing nothing at all.
    if (c.kind != 255) Put(1, 1, c.kind, !c.hidden);
    // The way to the right is open, so the junction rule alone would keep the truck going right. A
    // different direction can only come from the sign.
    Person* truck = Add(PersonTruck, 1, 1, DirRight);
    TruckThink(truck->Index());
    EXPECT_EQ(truck->Direction(), c.direction);
    EXPECT_EQ(truck->TargetX(), (1 + kDirStepX[c.direction]) * 32);
    EXPECT_EQ(truck->TargetY(), (1 + kDirStepY[c.direction]) * 32);
  }
}

// ---- Abductors ---------------------------------------------------------------------------

TEST_F(AbductorTest, AppearsWhenTheRemainingTimeReachesTheThreshold) {
  struct Case {
    const char* name;
    // The abductor is active once limit - elapsed is no greater than the threshold: 10 - 7 = 3
    // meets a threshold of 3, 10 - 6 = 4 does not. With threshold 0 it comes only when no time is
    // left.
    int16_t limit, threshold, elapsed;
    bool active;
  } cases[] = {
      {"threshold 0, one unit left", 10, 0, 9, false},
      {"threshold 0, last unit", 10, 0, 10, true},
      {"threshold 3, four left", 10, 3, 6, false},
      {"threshold 3, three left", 10, 3, 7, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(6, 1);
    Stage.timeLimit = c.limit;
    Stage.abductorTime = c.threshold;
    Stage.elapsed = c.elapsed;
    Add(PersonChild, 5, 0, DirRight);
    Person* abductor = Add(PersonAbductor, 0, 0, DirRight);
    EXPECT_EQ(abductor->Visible(), 0);
    Frame();
    EXPECT_EQ(abductor->Visible(), c.active ? 1 : 0);
    // It sets off in the same frame in which it appears, two pixels at a time.
    EXPECT_EQ(abductor->X(), c.active ? 2 : 0);
  }
}

TEST_F(AbductorTest, CatchesTheChildNotTheFatherNorAGhost) {
  struct Case {
    const char* name;
    uint8_t victim;
    bool ghost;
    bool miss;
  } cases[] = {{"child", PersonChild, false, true},
               {"ghost child", PersonChild, true, false},
               {"father", PersonFather, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(4, 4);
    Stage.abductorTime = 100;
    // The father's case gets a child as well, out of reach in the far corner, so each case has one
    // on the map.
    if (c.victim != PersonChild) Add(PersonChild, 3, 3, DirDown);
    Person* victim = Add(c.victim, 1, 1, DirRight);
    if (c.ghost) victim->SetGhost();
    Person* abductor = Add(PersonAbductor, 1, 1, DirLeft);
    Events();
    AbductorThink(abductor->Index());
    EXPECT_EQ(abductor->Visible(), 1);
    EXPECT_EQ(Events(), c.miss ? (Lines{Sound(SndAbductor), "miss abductor", "music 10"}) : Lines{});
    if (c.ghost) {
      EXPECT_TRUE(abductor->TargetX() == 32 && abductor->TargetY() == 32);  // stands still
    }
  }
}

TEST_F(AbductorTest, IgnoresSigns) {
  Open(4, 4);
  Stage.abductorTime = 100;
  Add(PersonChild, 3, 3, DirDown);
  // The same kind of sign turns a child or a truck down. The abductor goes on to the right, to x
  // 64.
  Put(1, 1, 7);
  Person* abductor = Add(PersonAbductor, 1, 1, DirRight);
  AbductorThink(abductor->Index());
  EXPECT_EQ(abductor->Direction(), DirRight);
  EXPECT_EQ(abductor->TargetX(), 64);
}

// A truck meeting a hidden abductor (time still above the threshold) drives through it.
TEST_F(AbductorTest, TruckPassesAHiddenAbductor) {
  Map({"......"});
  Stage.timeLimit = 10;
  Stage.abductorTime = 0;
  Add(PersonChild, 5, 0, DirRight);
  Person* abductor = Add(PersonAbductor, 2, 0, DirLeft);
  Person* truck = Add(PersonTruck, 0, 0, DirRight);
  Frames(30);
  EXPECT_NE(abductor->Kind(), PersonRemoved);
  // The abductor's cell starts at x 64, so the truck has driven into it without stopping or
  // removing anyone, as it would a visible one.
  EXPECT_GT(truck->X(), 64);
}

// ---- Junction rule -----------------------------------------------------------------------

// A seed whose first draw has the given parity.
uint32_t SeedWithParity(int parity) {
  // Tries seeds 1, 2, 3 and so on until one fits. The search leaves the generator one draw past
  // the seed it returns, so the caller must seed again before using it.
  for (uint32_t s = 1;; ++s) {
    SeedRandom(s);
    if (Random() % 2 == parity) return s;
  }
}

// Gives the generator's state after that many draws, which lets a test count draws by comparing
// states. It reseeds the shared generator, so a state still needed must be saved first.
uint32_t SeedAfter(uint32_t seed, int draws) {
  SeedRandom(seed);
  for (int i = 0; i < draws; ++i) Random();
  return RandomSeed;
}

struct JunctionCase {
  const char* name;
  std::vector<std::string> map;  // person at (1, 1) unless the map is one row
  uint8_t direction;
  uint8_t onEven, onOdd;  // result when the draw is even / odd (equal when nothing is drawn)
  // A draw is made when the side tried first is open: up for someone going left or right, right
  // for someone going up or down. It is made even if the other side is shut, which is why "only up
  // open" costs one draw and "only down open" none.
  int draws;
  // JunctionTurn normally returns the new direction and leaves the person facing as before. Going
  // up or down with only the left open is the exception, where it turns the person itself.
  uint8_t facingAfter;
};

TEST_F(JunctionTest, Rows) {
  const JunctionCase cases[] = {
      {"right, way ahead open", {"...", "...", "..."}, DirRight, DirRight, DirRight, 0, DirRight},
      {"right, blocked, both sides open", {"...", "..#", "..."}, DirRight, DirUp, DirDown, 1, DirRight},
      {"right, blocked, only up open", {"...", "..#", ".#."}, DirRight, DirUp, DirUp, 1, DirRight},
      {"right, blocked, only down open", {".#.", "..#", "..."}, DirRight, DirDown, DirDown, 0, DirRight},
      {"right, dead end", {".#.", "..#", ".#."}, DirRight, DirLeft, DirLeft, 0, DirRight},
      {"left, blocked, both sides open", {"...", "#..", "..."}, DirLeft, DirUp, DirDown, 1, DirLeft},
      {"left, dead end", {".#.", "#..", ".#."}, DirLeft, DirRight, DirRight, 0, DirLeft},
      {"down, way ahead open", {"...", "...", "..."}, DirDown, DirDown, DirDown, 0, DirDown},
      {"down, blocked, both sides open", {"...", "...", ".#."}, DirDown, DirRight, DirLeft, 1, DirDown},
      {"down, blocked, only right open", {"...", "#..", ".#."}, DirDown, DirRight, DirRight, 1, DirDown},
      {"down, blocked, only left open: turned at once", {"...", "..#", ".#."}, DirDown, DirLeft, DirLeft, 0, DirLeft},
      {"down, dead end", {"...", "#.#", ".#."}, DirDown, DirUp, DirUp, 0, DirDown},
      {"up, blocked, only left open: turned at once", {".#.", "..#", "..."}, DirUp, DirLeft, DirLeft, 0, DirLeft},
      {"up, dead end", {".#.", "#.#", "..."}, DirUp, DirDown, DirDown, 0, DirUp},
      {"water counts as blocked", {"...", "..~", "..."}, DirRight, DirUp, DirDown, 1, DirRight},
      {"attribute 4 counts as blocked", {"...", "..X", ".X."}, DirRight, DirUp, DirUp, 1, DirRight},
      {"solid 2 counts as blocked", {".%.", "..%", "..."}, DirRight, DirDown, DirDown, 0, DirRight},
  };
  for (const JunctionCase& c : cases) {
    // Both parities are run even for rows without a draw, to show that the result does not depend
    // on the generator there.
    for (int parity : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (parity ? ", odd draw" : ", even draw"));
      Map(c.map);
      Person* p = Add(PersonTruck, 1, 1, c.direction);
      const uint32_t seed = SeedWithParity(parity);
      SeedRandom(seed);
      const uint8_t result = JunctionTurn(p->Index());
      // Saved at once, because SeedAfter below overwrites RandomSeed.
      const uint32_t after = RandomSeed;
      EXPECT_EQ(result, parity ? c.onOdd : c.onEven);
      EXPECT_EQ(after, SeedAfter(seed, c.draws)) << "draws";
      EXPECT_EQ(p->Direction(), c.facingAfter);
    }
  }
}

// Cells outside the map count as blocked.
TEST_F(JunctionTest, OutsideTheMapIsBlocked) {
  // In each case the side tried first, up or right, lies outside the map, so no draw is due. In
  // the corner case right and up are both outside, which leaves down.
  struct Case {
    const char* name;
    std::vector<std::string> map;
    int column, row;
    uint8_t direction, result;
  } cases[] = {
      {"left at the left edge of one row", {".."}, 0, 0, DirLeft, DirRight},
      {"right at the right edge of one row", {".."}, 1, 0, DirRight, DirLeft},
      {"up at the top of one column", {".", "."}, 0, 0, DirUp, DirDown},
      {"right at the top-right corner", {"..", ".."}, 1, 0, DirRight, DirDown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Map(c.map);
    Person* p = Add(PersonTruck, c.column, c.row, c.direction);
    SeedRandom(7);
    EXPECT_EQ(JunctionTurn(p->Index()), c.result);
    // An unchanged seed proves that nothing was drawn. An extra draw would shift the later turns
    // of everyone on the shared generator.
    EXPECT_EQ(RandomSeed, 7u);
  }
}

}  // namespace
