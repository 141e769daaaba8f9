// The father's control: held arrow keys in their order, turn-only mode, collecting, the key
// presses of the play scene, and the hand-slot actions on the front cell.
#include "game/control.h"

#include <string>
#include <vector>

#include "audio/sound.h"
#include "base/app.h"
#include "game/person.h"
#include "game/play.h"
#include "game/stage.h"
#include "platform/vk.h"
#include "tests/gameplay/town.h"

namespace {

using ControlTest = TownTest;

// dx and dy count cells: the expected target is (1 + dx) * 32 across and (1 + dy) * 32 down, so 0,
// 0 means that he stays where he is, at pixel 32, 32.
struct ArrowCase {
  const char* name;
  std::vector<int> held;
  std::vector<std::string> map;  // father at (1, 1) facing up
  uint8_t direction;
  int dx, dy;  // cell he walks to
};

// The order meant is the control's own, Left, Right, Up, Down, and not the order in which the keys
// went down: the third row holds Down before Up and still expects up. A blocked way gives its turn
// to the next held one. With Shift or X the later key of a pair decides the facing, so Up with
// Down ends facing down.
TEST_F(ControlTest, ArrowKeysInTheirOrder) {
  const std::vector<std::string> open = {"...", "...", "..."};
  const ArrowCase cases[] = {
      {"Left and Right, left blocked: walks right", {vk::Left, vk::Right}, {"...", "#..", "..."}, DirRight, 1, 0},
      {"Left and Right both open: walks left", {vk::Left, vk::Right}, open, DirLeft, -1, 0},
      {"Up and Down both open: walks up", {vk::Down, vk::Up}, open, DirUp, 0, -1},
      {"every held way blocked: faces the last",
       {vk::Left, vk::Right, vk::Up, vk::Down},
       {".#.", "#.#", ".#."},
       DirDown,
       0,
       0},
      {"Shift with Up and Down: faces down, stays", {vk::Shift, vk::Up, vk::Down}, open, DirDown, 0, 0},
      {"X with Left and Right: faces right, stays", {'X', vk::Left, vk::Right}, open, DirRight, 0, 0},
      {"Shift with Left: faces left, stays", {vk::Shift, vk::Left}, open, DirLeft, 0, 0},
      {"no key: stays", {}, open, DirUp, 0, 0},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    Map(c.map);
    Person* father = Add(PersonFather, 1, 1, DirUp);
    for (int k : c.held) Hold(k);
    // Key 0 with a last argument of 0 stands for a frame without a key press, so what he does
    // comes from the held keys alone. No Update follows, which is why the target is checked below
    // and not his position.
    PlayerInput(0, KeyData{}, 0);
    // Held keys live in the headless platform and outlast Map; one left down would steer the next
    // case.
    for (int k : c.held) Hold(k, false);
    EXPECT_EQ(father->Direction(), c.direction);
    EXPECT_EQ(father->TargetX(), (1 + c.dx) * 32);
    EXPECT_EQ(father->TargetY(), (1 + c.dy) * 32);
  }
}

// At normal speed he goes 2 pixels a frame, from 32 to 34 and then 36. He keeps his direction
// between cells, although Shift with Down would turn him if he stood on one.
TEST_F(ControlTest, NoControlWhileBetweenCells) {
  Open(4, 4);
  Person* father = Add(PersonFather, 1, 1, DirRight);
  Hold(vk::Right);
  Frame();
  ASSERT_EQ(father->X(), 34);
  Hold(vk::Right, false);
  Hold(vk::Shift);
  Hold(vk::Down);
  Frame();
  EXPECT_EQ(father->Direction(), DirRight);
  EXPECT_EQ(father->X(), 36);
}

// lives and score are totals afterwards, counted from the 3 lives and 0 points each case starts
// with. sound also decides whether the object is expected to be gone from the cell.
struct CollectCase {
  const char* name;
  uint16_t kind;
  bool hidden;
  int lives, score;
  int sound;  // -1: none
  bool accel, drug;
};

TEST_F(ControlTest, CollectingWhatLiesUnderHim) {
  const CollectCase cases[] = {
      {"extra life 4", 4, false, 4, 500, Snd1up, false, false},
      {"extra life 19", 19, false, 4, 500, Snd1up, false, false},
      {"drug", 9, false, 3, 400, SndDrug, false, true},
      {"speed-up", 14, false, 3, 300, SndAccel, true, false},
      {"a sign is not collected", 5, false, 3, 0, -1, false, false},
      {"a hidden drug is not collected", 9, true, 3, 0, -1, false, false},
  };
  for (const CollectCase& c : cases) {
    SCOPED_TRACE(c.name);
    Open(3, 3);
    ::Run.lives = 3;
    ::Run.score = 0;
    Put(1, 1, c.kind, !c.hidden);
    Person* father = Add(PersonFather, 1, 1, DirRight);
    // Drops what the trace holds so far, so that the comparison below sees only the sounds of this
    // one input call.
    Events();
    PlayerInput(0, KeyData{}, 0);
    EXPECT_EQ(::Run.lives, c.lives);
    EXPECT_EQ(::Run.score, c.score);
    EXPECT_EQ(Events("sound"), c.sound < 0 ? Lines{} : Lines{Sound(c.sound)});
    const bool collected = c.sound >= 0;
    // The field is read directly and not through Kind(), so that the hidden drug can be seen to be
    // still there with its kind 9.
    EXPECT_EQ(Stage.cells[1][1]->kind, collected ? uint16_t(CellNothing) : c.kind);
    EXPECT_EQ(father->AccelActive(), c.accel);
    EXPECT_EQ(father->DrugActive(), c.drug);
  }
}

// At one pixel a frame, 32 frames are exactly one cell, from 32 to 64. The scene has to be set
// before the first frame, as his step depends on it; SetUp puts the play scene back for the next
// test.
TEST_F(ControlTest, InTheEndingHeWalksOnByHimself) {
  App.scene = SceneEnding;
  Open(5, 3);
  Person* father = Add(PersonFather, 1, 1, DirRight);
  Hold(vk::Up);
  Frames(32);
  EXPECT_EQ(father->X(), 64);  // one pixel a frame in the ending, the keys ignored
  EXPECT_EQ(father->Y(), 32);
  EXPECT_EQ(father->Direction(), DirRight);
}

// ---- Key presses -------------------------------------------------------------------------

TEST_F(ControlTest, PauseOnlyWhileRunningOrPaused) {
  struct Case {
    const char* name;
    uint32_t key, step, paused;
    uint32_t expectPaused;
    bool sound;
  } cases[] = {
      {"P while running pauses", 'P', PlayStepRunning, 0, 1, true},
      {"Pause while running pauses", vk::Pause, PlayStepRunning, 0, 1, true},
      {"P while paused resumes", 'P', PlayStepPaused, 1, 0, true},
      {"P during the start captions: nothing", 'P', 1, 0, 0, false},
      {"P after the goal: nothing", 'P', PlayStepGoal, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(3, 3);
    Add(PersonFather, 1, 1, DirRight);
    // Open rebuilds the stage but not PlayState, so both fields are written for each case;
    // otherwise the result of the last press would carry over.
    PlayState.step = c.step;
    PlayState.paused = c.paused;
    Events();
    PlayerInput(c.key, KeyData{}, 1);
    EXPECT_EQ(PlayState.paused, c.expectPaused);
    EXPECT_EQ(Events("sound"), c.sound ? Lines{Sound(SndPause)} : Lines{});
  }
}

TEST_F(ControlTest, QGivesUpInEveryStep) {
  for (uint32_t step : {1u, 3u, 4u, 10u}) {
    SCOPED_TRACE(step);
    Open(3, 3);
    Add(PersonFather, 1, 1, DirRight);
    PlayState.step = step;
    Events();
    PlayerInput('Q', KeyData{}, 1);
    EXPECT_EQ(PlayState.step, PlayStepMiss);
    EXPECT_EQ(Events("miss"), Lines{"miss giveup"});
  }
}

// C with slot 0 empty in front of a closed manhole takes the lid; C again puts it back.
TEST_F(ControlTest, SlotKeysTakeOrUseAndSelect) {
  Open(4, 3);
  Person* father = Add(PersonFather, 1, 1, DirRight);
  Put(2, 1, CellManholeClosed);
  Events();
  // An empty slot makes its key take, a filled one makes it use, so two presses bring cell and
  // slot back to where they were.
  PlayerInput('C', KeyData{}, 1);
  EXPECT_EQ(PlayState.slots[0], CellLid);
  EXPECT_EQ(KindOn(2, 1), CellManholeOpen);
  EXPECT_EQ(Events("sound"), Lines{Sound(SndItem)});
  PlayerInput('C', KeyData{}, 1);
  EXPECT_EQ(PlayState.slots[0], kSlotEmpty);
  EXPECT_EQ(KindOn(2, 1), CellManholeClosed);
  EXPECT_EQ(Events("sound"), Lines{});

  // V takes a sign into slot 1; Space then uses slot 1 (the selected one).
  Put(2, 1, 6);
  PlayerInput('V', KeyData{}, 1);
  EXPECT_EQ(PlayState.selectedSlot, 1);
  EXPECT_EQ(PlayState.slots[1], 6);
  // Turned directly, without a key, to move the front cell from (2, 1) to (1, 2), which is empty
  // ground and can receive the sign.
  father->Turn(DirDown);
  PlayerInput(vk::Space, KeyData{}, 1);
  EXPECT_EQ(KindOn(1, 2), 6);
  EXPECT_EQ(PlayState.slots[1], kSlotEmpty);
  // B selects slot 2, which is empty: the sign in front is taken back.
  PlayerInput('B', KeyData{}, 1);
  EXPECT_EQ(PlayState.selectedSlot, 2);
  EXPECT_EQ(PlayState.slots[2], 6);
  EXPECT_EQ(KindOn(1, 2), CellNothing);
}

// ---- UseItem -----------------------------------------------------------------------------

struct UseCase {
  const char* name;
  bool ghost;
  uint16_t front;  // kind on the front cell (2, 1)
  bool hidden;     // that object is not shown yet
  char tile;       // the front cell's tile
  uint16_t held;   // selected slot
  uint16_t after;  // the front object's kind afterwards (its field, shown or not)
  uint16_t heldAfter;
  bool signSound;
};

// Marks an empty slot in the tables below. An empty cell is written 255 instead, the kind a cell
// has after Map when nothing is put there.
constexpr uint16_t E = kSlotEmpty;

// The sign groups starting at 0, 5, 10 and 15 turn through the same offsets: 0 to 2, 2 to 1, 1 to
// 3, 3 to 0. For 5 that is 5, 7, 6, 8 and back to 5. Only a ghost turns the groups at 0 and 15. A
// visible sign in front is turned before anything is put down, so in the fifth row the 26 stays in
// hand.
TEST_F(ControlTest, UseItemRows) {
  const UseCase cases[] = {
      {"portable sign 5 turns to 7", false, 5, false, '.', E, 7, E, true},
      {"portable sign 6 turns to 8", false, 6, false, '.', E, 8, E, true},
      {"portable sign 7 turns to 6", false, 7, false, '.', E, 6, E, true},
      {"portable sign 8 turns to 5", false, 8, false, '.', E, 5, E, true},
      {"sign 5 with an object in hand: turns, object stays", false, 5, false, '.', 26, 7, 26, true},
      {"turnable 10 to 12", false, 10, false, '.', E, 12, E, true},
      {"turnable 11 to 13", false, 11, false, '.', E, 13, E, true},
      {"turnable 12 to 11", false, 12, false, '.', E, 11, E, true},
      {"turnable 13 to 10", false, 13, false, '.', E, 10, E, true},
      {"switch 21 to 22", false, 21, false, '.', E, 22, E, false},
      {"switch 22 to 23", false, 22, false, '.', E, 23, E, false},
      {"switch 23 to 21", false, 23, false, '.', E, 21, E, false},
      {"slippery 26 to 27", false, 26, false, '.', E, 27, E, false},
      {"spent slippery 27 to 26", false, 27, false, '.', E, 26, E, false},
      {"fixed sign 0 stays", false, 0, false, '.', E, 0, E, false},
      {"portable fixed sign 15 stays", false, 15, false, '.', E, 15, E, false},
      {"ghost: fixed 0 to 2", true, 0, false, '.', E, 2, E, true},
      {"ghost: fixed 1 to 3", true, 1, false, '.', E, 3, E, true},
      {"ghost: fixed 2 to 1", true, 2, false, '.', E, 1, E, true},
      {"ghost: fixed 3 to 0", true, 3, false, '.', E, 0, E, true},
      {"ghost: portable fixed 15 to 17", true, 15, false, '.', E, 17, E, true},
      {"ghost: portable fixed 16 to 18", true, 16, false, '.', E, 18, E, true},
      {"ghost: portable fixed 17 to 16", true, 17, false, '.', E, 16, E, true},
      {"ghost: portable fixed 18 to 15", true, 18, false, '.', E, 15, E, true},
      {"ghost: portable 5 to 7 as well", true, 5, false, '.', E, 7, E, true},
      {"put down on an empty cell", false, 255, false, '.', 26, 26, E, false},
      {"put down on solid ground refused", false, 255, false, '#', 26, 255, 26, false},
      {"put down on water refused", false, 255, false, '~', 5, 255, 5, false},
      {"nothing in hand, nothing there", false, 255, false, '.', E, 255, E, false},
      {"put down over a hidden object replaces its kind", false, 9, true, '.', 5, 5, E, false},
      {"lid closes an open manhole", false, 20, false, '.', 25, 30, E, false},
      {"a sign does not close a manhole", false, 20, false, '.', 5, 20, 5, false},
      {"lid on a closed manhole: nothing", false, 30, false, '.', 25, 30, 25, false},
      {"extra life is not turned", false, 4, false, '.', E, 4, E, false},
      {"lid lying there is not turned", false, 25, false, '.', E, 25, E, false},
  };
  for (const UseCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> map = {"....", "....", "...."};
    // The strings are indexed row first and Stage.cells column first: map[1][2] and
    // Stage.cells[2][1] are the same front cell.
    map[1][2] = c.tile;
    Map(map);
    if (c.front != 255) Put(2, 1, c.front, !c.hidden);
    Person* father = Add(PersonFather, 1, 1, DirRight);
    if (c.ghost) father->SetGhost();
    PlayState = PlayStateRecord{};
    // With slot 1 selected and not 0, the check that slot 0 stays empty catches code that ignores
    // the selection.
    PlayState.selectedSlot = 1;
    PlayState.slots[1] = c.held;
    Events();
    UseItem();
    EXPECT_EQ(Stage.cells[2][1]->kind, c.after);
    // Putting a sign down over the hidden drug writes kind 5 into the cell but leaves shown at 0,
    // so the sign stays unseen as the drug was.
    EXPECT_EQ(Stage.cells[2][1]->shown, c.hidden ? 0 : 1);
    EXPECT_EQ(PlayState.slots[1], c.heldAfter);
    EXPECT_EQ(PlayState.slots[0], E);
    EXPECT_EQ(Events("sound"), c.signSound ? Lines{Sound(SndSign)} : Lines{});
  }
}

TEST_F(ControlTest, NoFrontCellAtTheMapEdge) {
  Open(3, 3);
  // (2, 0) is the top right corner: facing right the front cell would be column 3, facing up it
  // would be row -1. The slot is filled, so a put-down gone astray would empty it.
  Person* father = Add(PersonFather, 2, 0, DirRight);
  PlayState.slots[0] = 5;
  UseItem();
  PickUpItem();
  father->Turn(DirUp);
  UseItem();
  PickUpItem();
  EXPECT_EQ(PlayState.slots[0], 5);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) EXPECT_EQ(Stage.cells[x][y]->kind, CellNothing);
}

// ---- PickUpItem --------------------------------------------------------------------------

struct TakeCase {
  const char* name;
  bool ghost;
  uint16_t front;
  uint16_t slot;    // slot afterwards
  uint16_t leaves;  // the front cell afterwards
};

TEST_F(ControlTest, PickUpItemRows) {
  // Together the lists below name each kind from 0 to 30 and 255 once, each with a row for an
  // ordinary father and one for a ghost, 64 rows in all. A new kind has to go into the list it
  // belongs to.
  std::vector<TakeCase> cases;
  for (uint16_t k : {5, 6, 7, 8, 15, 16, 17, 18, 21, 22, 23, 25, 26, 27}) {
    cases.push_back({"taken", false, k, k, 255});
    cases.push_back({"taken by a ghost too", true, k, k, 255});
  }
  // A closed manhole (30) is split: the lid, 25, goes into the slot and the open hole, 20, stays.
  // For a ghost there is no split, and the cell is left at 255.
  cases.push_back({"closed manhole gives its lid", false, 30, 25, 20});
  cases.push_back({"ghost takes the closed manhole whole", true, 30, 30, 255});
  for (uint16_t k : {0, 1, 2, 3, 10, 11, 12, 13, 20}) {
    cases.push_back({"not taken", false, k, E, k});
    cases.push_back({"taken only by a ghost", true, k, k, 255});
  }
  for (uint16_t k : {4, 9, 14, 19, 24, 28, 29, 255}) {
    cases.push_back({"never taken", false, k, E, k});
    cases.push_back({"never taken, ghost", true, k, E, k});
  }
  for (const TakeCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.front));
    Open(4, 3);
    if (c.front != 255) Put(2, 1, c.front);
    Person* father = Add(PersonFather, 1, 1, DirRight);
    if (c.ghost) father->SetGhost();
    PlayState = PlayStateRecord{};
    PlayState.selectedSlot = 2;
    Events();
    PickUpItem();
    EXPECT_EQ(PlayState.slots[2], c.slot);
    EXPECT_EQ(KindOn(2, 1), c.leaves);
    EXPECT_EQ(Events("sound"), c.slot != E ? Lines{Sound(SndItem)} : Lines{});
  }
}

TEST_F(ControlTest, HiddenObjectCannotBeTaken) {
  Open(4, 3);
  Put(2, 1, 5, false);
  Add(PersonFather, 1, 1, DirRight);
  // The slot is empty as SetUp leaves it, so there is room, and only the hidden state can keep the
  // sign from being taken.
  PickUpItem();
  EXPECT_EQ(PlayState.slots[0], E);
  EXPECT_EQ(Stage.cells[2][1]->kind, 5);
}

}  // namespace
