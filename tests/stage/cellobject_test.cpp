// Cell objects (appearance conditions, kinds seen while hidden, drawing from the sprite
// table) and triggers (who they watch, exact position, turn tables, goal and miss).
#include "game/cellobject.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/app.h"
#include "game/field.h"
#include "game/person.h"
#include "game/play.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "platform/video.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/game_harness.h"

using namespace stagetest;

namespace {

class OnStage : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.Boot(false);
    std::memset(TileAttr, 0, sizeof TileAttr);
    TileAttr[1] = 1;  // the small stage's wall tile
  }
  void TearDown() override {
    FreeStage();
    ReleaseTileAttributes();
    App.scene = SceneOpening;
    PlayState = PlayStateRecord{};
  }
  void Load(const std::string& text) {
    path_ = dir_.Write("stage.tmq", BytesOf(text));
    LoadStage(path_.c_str());
  }
  static void Place(int index, int column, int row, uint8_t direction) {
    Person* p = Stage.persons[index];
    p->Init(int16_t(index), p->Kind(), p->AnimSet(), column, row, direction);
  }
  static void UpdateAllCells() {
    for (int x = 0; x < Stage.width; ++x)
      for (int y = 0; y < Stage.height; ++y) Stage.cells[x][y]->Update();
  }
  GameHarness game_;
  TempDir dir_;
  std::string path_;
};

// Map for the condition cases: 6 x 3 open ground; person 0 a truck, then child and father.
const char kOpen[] = R"(time 60
legend
  . 0
end
map
  ......
  ......
  ......
end
truck 5 2 left
child 0 0 right
father 0 2 right
)";

TEST_F(OnStage, AppearanceConditions) {
  struct Step {
    int elapsed;
    int child[2], father[2], first[2];  // cells of the child, the father and person 0
    bool shown;
  };
  struct Case {
    const char* name;
    const char* object;  // the "object" line, at cell (2, 1)
    std::vector<Step> steps;
  } cases[] = {
      {"at once", "object 2 1 sign-up", {{0, {0, 0}, {0, 2}, {5, 2}, true}}},
      {"time 10 (bytes 0A 00)",
       "object 2 1 drug after 10",
       {{0, {0, 0}, {0, 2}, {5, 2}, false},
        {9, {0, 0}, {0, 2}, {5, 2}, false},
        {10, {0, 0}, {0, 2}, {5, 2}, true},
        {0, {0, 0}, {0, 2}, {5, 2}, true}}},
      {"time 30 drug",
       "object 2 1 drug after 30",
       {{29, {0, 0}, {0, 2}, {5, 2}, false}, {30, {0, 0}, {0, 2}, {5, 2}, true}}},
      {"negative time", "object 2 1 life after -5", {{0, {0, 0}, {0, 2}, {5, 2}, true}}},
      {"child on a cell",
       "object 2 1 life when child at 3 0",
       {{50, {0, 0}, {3, 0}, {5, 2}, false}, {0, {3, 0}, {0, 2}, {5, 2}, true}, {0, {1, 0}, {0, 2}, {5, 2}, true}}},
      {"father on a cell",
       "object 2 1 speed when father at 4 1",
       {{0, {4, 1}, {0, 2}, {5, 2}, false}, {0, {0, 0}, {4, 1}, {5, 2}, true}}},
      {"other person value: the first person",
       "object 2 1 speed when person 7 at 1 1",
       {{0, {1, 1}, {1, 1}, {5, 2}, false}, {0, {0, 0}, {0, 2}, {1, 1}, true}}},
      {"unknown condition never shows",
       "object 2 1 life raw 0x03000000",
       {{0, {0, 0}, {0, 2}, {5, 2}, false}, {30000, {0, 0}, {0, 2}, {5, 2}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(std::string(kOpen) + c.object + "\n");
    CellObject* o = Stage.cells[2][1];
    const uint16_t kind = o->kind;
    int n = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(n++);
      Stage.elapsed = int16_t(s.elapsed);
      Place(1, s.child[0], s.child[1], DirRight);
      Place(2, s.father[0], s.father[1], DirRight);
      Place(0, s.first[0], s.first[1], DirLeft);
      o->Update();
      EXPECT_EQ(o->shown, s.shown ? 1 : 0);
      EXPECT_EQ(o->Kind(), s.shown ? kind : uint16_t(CellNothing)) << "a hidden object reports nothing";
    }
  }
}

TEST_F(OnStage, HiddenObjectTakesAPlacedKindAndShowsItLater) {
  Load(std::string(kOpen) + "object 2 1 drug when child at 4 0\n");
  CellObject* o = Stage.cells[2][1];
  o->Update();
  ASSERT_EQ(o->Kind(), CellNothing);
  o->SetKind(CellPortableSign + 1);  // the father puts a sign down on the hidden object
  o->Update();
  EXPECT_EQ(o->Kind(), CellNothing);
  Place(1, 4, 0, DirRight);
  o->Update();
  EXPECT_EQ(o->Kind(), CellPortableSign + 1);
}

TEST_F(OnStage, EmptyCellStaysEmpty) {
  Load(kOpen);
  CellObject* o = Stage.cells[3][1];
  o->Update();
  EXPECT_EQ(o->kind, CellNothing);
  EXPECT_EQ(o->Kind(), CellNothing);
  // The father may later put something there; it shows at once (condition 0).
  o->SetKind(CellLid);
  EXPECT_EQ(o->Kind(), CellNothing) << "shown only from the next update";
  o->Update();
  EXPECT_EQ(o->Kind(), CellLid);
}

// Drawing: a sheet the test paints (each 32x32 cell one colour, with a key-coloured pixel),
// a sprite table the test sets, and the field canvas.
class Drawing : public OnStage {
 protected:
  void SetUp() override {
    OnStage::SetUp();
    savedTiles4_ = Tiles4;
    savedCanvas_ = VideoCanvas;
    Tiles4 = new Surface(96, 64, 0);
    Tiles4->SetColorKey(0);
    VideoCanvas = new Surface(640, 480, 1);
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    ASSERT_EQ(VidLock(Tiles4->Handle(), &bits, &pitch), VidResult::Ok);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 96; ++x) bits[y * pitch + x] = uint8_t(10 + (y / 32) * 3 + x / 32);
    bits[0 * pitch + 32 * 2] = 0;  // top-left pixel of cell (2, 0) is transparent
    VidUnlock(Tiles4->Handle());
    ItemAnimations.entries = new ItemAnimEntry[3];
    ItemAnimations.count = 3;
    ItemAnimations.entries[0] = {2, 0, {}};   // kind 0: cell (2, 0), colour 12
    ItemAnimations.entries[1] = {1, 1, {}};   // kind 1: cell (1, 1), colour 14
    ItemAnimations.entries[2] = {40, 9, {}};  // kind 2: outside the sheet
    Load(kOpen);
  }
  void TearDown() override {
    delete Tiles4;
    delete VideoCanvas;
    Tiles4 = savedTiles4_;
    VideoCanvas = savedCanvas_;
    FreeItemAnimations();
    View = ViewRecord{};
    OnStage::TearDown();
  }
  static uint8_t At(int x, int y) {
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    if (VidLock(VideoCanvas->Handle(), &bits, &pitch) != VidResult::Ok) return 255;
    const uint8_t v = bits[y * pitch + x];
    VidUnlock(VideoCanvas->Handle());
    return v;
  }
  static int CountNot(uint8_t value) {
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    if (VidLock(VideoCanvas->Handle(), &bits, &pitch) != VidResult::Ok) return -1;
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) n += bits[y * pitch + x] != value;
    VidUnlock(VideoCanvas->Handle());
    return n;
  }
  Surface* savedTiles4_ = nullptr;
  Surface* savedCanvas_ = nullptr;
};

TEST_F(Drawing, ShownObjectDrawsItsSpriteCellAtItsPlaceLessTheScroll) {
  ClearSurface(VideoCanvas->Handle(), 1);
  View.scrollX = 5;
  View.scrollY = 7;
  CellObject* o = Stage.cells[3][2];
  o->Init(0, 3, 2, 0);
  o->Update();  // becomes shown; drawn from the next call on
  EXPECT_EQ(CountNot(1), 0);
  o->Update();
  const int x0 = 3 * 32 - 5, y0 = 2 * 32 - 7;
  EXPECT_EQ(At(x0, y0), 1) << "key-coloured pixel leaves the field";
  EXPECT_EQ(At(x0 + 1, y0), 12);
  EXPECT_EQ(At(x0 + 31, y0 + 31), 12);
  EXPECT_EQ(At(x0 + 32, y0), 1);
  EXPECT_EQ(At(x0, y0 + 32), 1);
  EXPECT_EQ(CountNot(1), 32 * 32 - 1);

  // Another kind, another cell of the sheet; the frame offset moves one column on.
  ClearSurface(VideoCanvas->Handle(), 1);
  o->SetKind(1);
  o->Update();
  EXPECT_EQ(At(x0, y0), 14);
  o->frame = 1;
  o->Update();
  EXPECT_EQ(At(x0, y0), 15);
}

TEST_F(Drawing, KindsWithoutASpriteDrawNothing) {
  for (uint16_t kind : {uint16_t(2), uint16_t(3), uint16_t(30), uint16_t(200)}) {
    SCOPED_TRACE(kind);
    ClearSurface(VideoCanvas->Handle(), 1);
    CellObject* o = Stage.cells[1][1];
    o->Init(kind, 1, 1, 0);
    o->Update();
    o->Update();
    EXPECT_EQ(o->Kind(), kind);
    EXPECT_EQ(CountNot(1), 0);
  }
}

TEST_F(Drawing, HiddenObjectIsNotDrawnAndObjectsAtTheEdgeAreClipped) {
  ClearSurface(VideoCanvas->Handle(), 1);
  CellObject* hidden = Stage.cells[1][1];
  hidden->Init(0, 1, 1, uint32_t(ShowAtTime) << 24 | 50);
  hidden->Update();
  hidden->Update();
  EXPECT_EQ(CountNot(1), 0);

  View.scrollX = 40;  // cell 1 starts at x = -8
  View.scrollY = 0;
  CellObject* o = Stage.cells[1][0];
  o->Init(1, 1, 0, 0);
  o->Update();
  o->Update();
  EXPECT_EQ(At(0, 0), 14);
  EXPECT_EQ(At(23, 31), 14);
  EXPECT_EQ(At(24, 0), 1);
  EXPECT_EQ(CountNot(1), 24 * 32);
}

// Triggers.
const char kCorridor[] = R"(time 60
legend
  . 0
  W 1
end
map
  ........
  WWWWWWWW
  ........
end
child 2 0 right
father 2 2 left
)";

TEST_F(OnStage, TurnTriggersUseTheirTablesOnTheirPerson) {
  struct Case {
    const char* trigger;
    int person;        // 0 child, 1 father
    uint8_t after[4];  // direction after one update, for right, left, down, up
  } cases[] = {
      {"child-cw", 0, {DirDown, DirUp, DirLeft, DirRight}},   {"child-ccw", 0, {DirUp, DirDown, DirRight, DirLeft}},
      {"child-back", 0, {DirLeft, DirRight, DirUp, DirDown}}, {"father-cw", 1, {DirDown, DirUp, DirLeft, DirRight}},
      {"father-ccw", 1, {DirUp, DirDown, DirRight, DirLeft}}, {"father-back", 1, {DirLeft, DirRight, DirUp, DirDown}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    const int cell[2][2] = {{2, 0}, {2, 2}};
    // A trigger under the person it watches, and one of the same kind under the other one.
    Load(std::string(kCorridor) + "trigger " + c.trigger + " " + std::to_string(cell[c.person][0]) + " " +
         std::to_string(cell[c.person][1]) + "\ntrigger " + c.trigger + " " + std::to_string(cell[1 - c.person][0]) +
         " " + std::to_string(cell[1 - c.person][1]) + "\n");
    Person* watched = Stage.persons[c.person];
    Person* other = Stage.persons[1 - c.person];
    for (uint8_t d = 0; d < 4; ++d) {
      watched->Turn(d);
      other->Turn(DirRight);
      Stage.triggers[0]->Update();
      EXPECT_EQ(watched->Direction(), c.after[d]) << "from " << int(d);
      Stage.triggers[1]->Update();
      EXPECT_EQ(other->Direction(), DirRight) << "the other person is not watched";
    }
    // Every update turns again while the person stands there.
    watched->Turn(DirRight);
    Stage.triggers[0]->Update();
    Stage.triggers[0]->Update();
    EXPECT_EQ(watched->Direction(), c.after[c.after[0]]);
  }
}

TEST_F(OnStage, TriggerActsOnlyOnTheExactPixel) {
  Load(std::string(kCorridor) + "trigger child-back 2 0\ntrigger child-back 3 0\n");
  App.scene = ScenePlay;
  Person* child = Stage.persons[0];
  child->Walk(DirRight);
  ASSERT_FALSE(child->IsAligned());
  child->Update();  // one step: x = 65, between the cells of both triggers
  ASSERT_EQ(child->X(), 2 * 32 + 1);
  Stage.triggers[0]->Update();
  Stage.triggers[1]->Update();
  EXPECT_EQ(child->Direction(), DirRight);
}

TEST_F(OnStage, GoalAndMissReportToThePlayScene) {
  struct Case {
    const char* trigger;
    int x, y;
    uint32_t step;  // PlayState.step afterwards
  } cases[] = {
      {"goal 2 0", 2, 0, PlayStepGoal},    {"miss 2 0", 2, 0, PlayStepMiss},
      {"goal 3 0", 2, 0, PlayStepRunning},  // the child stands elsewhere
      {"goal 2 2", 2, 0, PlayStepRunning},  // the father's cell does not count
      {"9 2 0", 2, 0, PlayStepRunning},     // an unknown kind does nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    Load(std::string(kCorridor) + "trigger " + c.trigger + "\n");
    App.scene = ScenePlay;
    PlayState.step = PlayStepRunning;
    Stage.triggers[0]->Update();
    EXPECT_EQ(PlayState.step, c.step);
    EXPECT_EQ(Stage.persons[0]->Direction(), DirRight);
  }
}

TEST(CellKinds, TableMatchesTheKindsOfTheGame) {
  // Sign directions of all four groups, none elsewhere.
  for (uint16_t k = 0; k < 256; ++k) {
    const bool sign = k < 19 && k != 4 && k != 9 && k != 14;
    EXPECT_EQ(KindInfo(k).signDirection, sign ? int(k % 5) : -1) << k;
  }
  // A turn is a clockwise quarter: right -> down -> left -> up -> right, within the group.
  const uint8_t clockwise[4] = {DirDown, DirUp, DirLeft, DirRight};
  for (uint16_t base : {uint16_t(0), uint16_t(5), uint16_t(10), uint16_t(15)})
    for (uint16_t d = 0; d < 4; ++d) {
      const CellKindInfo& info = KindInfo(uint16_t(base + d));
      const uint16_t next = uint16_t(base + clockwise[d]);
      EXPECT_EQ(info.ghostTurnTo, next) << base + d;
      EXPECT_EQ(info.turnTo, base == 0 || base == 15 ? kNoKind : next) << base + d;
      EXPECT_EQ(info.turnSound, 1);
    }
  EXPECT_EQ(KindInfo(CellSwitch3).turnTo, CellSwitch1);
  EXPECT_EQ(KindInfo(CellSlipperySpent).turnTo, CellSlippery);
  EXPECT_EQ(KindInfo(CellManholeClosed).takeAs, CellLid);
  EXPECT_EQ(KindInfo(CellManholeClosed).takeLeaves, CellManholeOpen);
  EXPECT_EQ(KindInfo(CellManholeClosed).ghostTakeAs, CellManholeClosed);
  EXPECT_EQ(KindInfo(CellManholeOpen).takeAs, kNoKind);
  EXPECT_EQ(KindInfo(CellManholeOpen).ghostTakeAs, CellManholeOpen);
  EXPECT_EQ(KindInfo(CellExtraLife2).collectEffect, CollectLife);
  EXPECT_EQ(KindInfo(CellNothing).takeAs, kNoKind);
  EXPECT_EQ(KindInfo(CellNothing).collectEffect, CollectNone);
}

}  // namespace
