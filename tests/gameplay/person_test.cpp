// Persons: steps per kind and speed, movement into cells, animation, effect clocks, the
// animation table loader, drawing.
#include "game/person.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/app.h"
#include "game/field.h"
#include "game/rules.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/surface.h"
#include "platform/headless/headless.h"
#include "platform/vk.h"
#include "tests/gameplay/town.h"

namespace {

using PersonTest = TownTest;

struct StepCase {
  const char* name;
  uint8_t kind;
  int speed;
  int16_t scene;
  bool accel;
  bool ghost;
  int expected;
};

// At normal speed the child steps 1, the father 2 and the truck 4. Fast speed doubles that, and
// for the father a speed-up or being a ghost doubles it once more, 2 to 4 to 8. In the ending
// child and father take 1 whatever else applies, while the truck keeps its 8. Each step divides
// 32, so a walk lands exactly on the next cell; a new step size has to keep that.
TEST_F(PersonTest, StepsByKindSpeedAndEffect) {
  const StepCase cases[] = {
      {"child normal", PersonChild, 0, ScenePlay, false, false, 1},
      {"child fast", PersonChild, 1, ScenePlay, false, false, 2},
      {"child in the ending", PersonChild, 1, SceneEnding, false, false, 1},
      {"father normal", PersonFather, 0, ScenePlay, false, false, 2},
      {"father fast", PersonFather, 1, ScenePlay, false, false, 4},
      {"father normal, speed-up", PersonFather, 0, ScenePlay, true, false, 4},
      {"father fast, speed-up", PersonFather, 1, ScenePlay, true, false, 8},
      {"father fast, ghost", PersonFather, 1, ScenePlay, false, true, 8},
      {"father in the ending, speed-up", PersonFather, 1, SceneEnding, true, false, 1},
      {"truck normal", PersonTruck, 0, ScenePlay, false, false, 4},
      {"truck fast", PersonTruck, 1, ScenePlay, false, false, 8},
      {"truck in the ending", PersonTruck, 1, SceneEnding, false, false, 8},
      {"abductor fast", PersonAbductor, 1, ScenePlay, false, false, 2},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    Open(4, 4);
    Person* p = Add(c.kind, 1, 1, DirRight);
    ::Run.speed = c.speed;
    App.scene = c.scene;
    if (c.accel) p->StartAccel();
    if (c.ghost) p->SetGhost();
    EXPECT_EQ(p->Step(), c.expected);
  }
}

// Fast speed, a speed-up taken while the father stands at x = 36 (on the 4-pixel grid, not
// on the 8-pixel one): 4 pixels until x = 40, then 8, landing exactly on the cell.
TEST_F(PersonTest, FatherSpeedUpTakesEffectOnTheDoubledGrid) {
  Open(6, 1);
  Person* father = Add(PersonFather, 1, 0, DirRight);
  ::Run.speed = 1;
  Hold(vk::Right);
  Frame();
  // Released between cells: the walk already begun still runs to its end, and the second 64 in the
  // list shows that no new one starts.
  Hold(vk::Right, false);
  ASSERT_EQ(father->X(), 36);
  father->StartAccel();
  std::vector<int> xs;
  for (int i = 0; i < 5; ++i) Frame(), xs.push_back(father->X());
  // From 36 a step of 8 would go 44, 52, 60, 68 and jump over the cell at 64. One more step of 4
  // reaches 40, a multiple of 8, and from there 48, 56 and 64 fit.
  EXPECT_EQ(xs, (std::vector<int>{40, 48, 56, 64, 64}));
  EXPECT_TRUE(father->IsAligned());
}

struct EnterCase {
  const char* name;
  uint8_t kind;
  bool ghost;
  bool slide;       // Slide (two cells) instead of Walk
  char tile;        // the cell entered: '.', '#', '%', '~', 'X'
  uint16_t object;  // object on the cell entered (255: none)
  bool hidden;      // that object not shown yet
  bool enters;
};

// Person at (0, 0) facing right walks (or slides) right into cell 1 (or 2).
TEST_F(PersonTest, WhoMayEnterWhichCell) {
  // Attributes 1 to 3 stop a walking child, but a sliding child may land on all three; attribute 4
  // stops even the slide, and a sliding father is refused by water. An object counts only once it
  // is shown, so the hidden manhole lets the father in. Kind 23 holds up the truck but not the
  // father, and the ghosts enter in each row tried.
  const EnterCase cases[] = {
      {"child onto ground", PersonChild, false, false, '.', 255, false, true},
      {"child into solid 1", PersonChild, false, false, '#', 255, false, false},
      {"child into solid 2", PersonChild, false, false, '%', 255, false, false},
      {"child into water", PersonChild, false, false, '~', 255, false, false},
      {"sliding child onto solid 1", PersonChild, false, true, '#', 255, false, true},
      {"sliding child onto solid 2", PersonChild, false, true, '%', 255, false, true},
      {"sliding child onto water", PersonChild, false, true, '~', 255, false, true},
      {"sliding child into attribute 4", PersonChild, false, true, 'X', 255, false, false},
      {"sliding father onto water", PersonFather, false, true, '~', 255, false, false},
      {"father into water", PersonFather, false, false, '~', 255, false, false},
      {"child into an open manhole", PersonChild, false, false, '.', 20, false, true},
      {"father into an open manhole", PersonFather, false, false, '.', 20, false, false},
      {"abductor into an open manhole", PersonAbductor, false, false, '.', 20, false, false},
      {"truck into an open manhole", PersonTruck, false, false, '.', 20, false, false},
      {"father onto a hidden open manhole", PersonFather, false, false, '.', 20, true, true},
      {"father onto a closed manhole", PersonFather, false, false, '.', 30, false, true},
      {"truck onto kind 23", PersonTruck, false, false, '.', 23, false, false},
      {"truck onto kind 22", PersonTruck, false, false, '.', 22, false, true},
      {"father onto kind 23", PersonFather, false, false, '.', 23, false, true},
      {"ghost father into attribute 4", PersonFather, true, false, 'X', 255, false, true},
      {"ghost father into an open manhole", PersonFather, true, false, '.', 20, false, true},
      {"ghost truck onto kind 23", PersonTruck, true, false, '.', 23, false, true},
  };
  for (const EnterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A slide covers two cells, so the tested tile lies at column 2 and the cell passed over stays
    // open ground.
    const int target = c.slide ? 2 : 1;
    std::string row = "....";
    row[size_t(target)] = c.tile;
    Map({row});
    if (c.object != 255) Put(target, 0, c.object, !c.hidden);
    // He starts facing away from the move, so the direction check proves that Walk and Slide turn
    // him even where the cell refuses him.
    Person* p = Add(c.kind, 0, 0, DirLeft);
    if (c.ghost) p->SetGhost();
    if (c.slide) p->Slide(DirRight);
    else p->Walk(DirRight);
    EXPECT_EQ(p->Direction(), DirRight);
    EXPECT_EQ(p->AnimState(), c.slide ? AnimSlide : AnimWalk);
    // Refusal shows in the target: it stays 0, against 32 for a walk and 64 for a slide that is
    // let in. X is 0 either way, as the moving itself is left to Update.
    EXPECT_EQ(p->TargetX(), c.enters ? target * 32 : 0);
    EXPECT_EQ(p->X(), 0);
  }
}

// Off the map edge, or into a wall: the person turns and takes up walking, stays aligned,
// and may try again next frame.
TEST_F(PersonTest, WalkOffTheEdgeOrIntoAWallTurnsButStays) {
  struct Case {
    const char* name;
    int column, row;
    uint8_t direction;
  } cases[] = {
      {"off the left edge", 0, 1, DirLeft},   {"off the top edge", 1, 0, DirUp},
      {"off the right edge", 2, 1, DirRight}, {"off the bottom edge", 1, 2, DirDown},
      {"into the wall below", 0, 0, DirDown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Map({"...", "#..", "..."});
    Person* p = Add(PersonTruck, c.column, c.row, c.direction == DirLeft ? DirRight : DirLeft);
    p->Walk(c.direction);
    EXPECT_EQ(p->Direction(), c.direction);
    EXPECT_EQ(p->AnimState(), AnimWalk);
    // This matters because Walk and Slide are ignored between cells: a refused person who was no
    // longer aligned could not try another way.
    EXPECT_TRUE(p->IsAligned());
    EXPECT_EQ(p->X(), c.column * 32);
    EXPECT_EQ(p->Y(), c.row * 32);
  }
}

TEST_F(PersonTest, WalkAndSlideOnlyWhileAligned) {
  Open(5, 1);
  Person* p = Add(PersonFather, 0, 0, DirRight);
  ::Run.speed = 0;
  p->Walk(DirRight);
  p->Update();  // no key held: the father's control adds nothing; he moves 2 pixels
  ASSERT_EQ(p->X(), 2);
  // At x = 2 he is between cells. Had either call been obeyed, the direction or the target would
  // no longer be those of the first walk, right and 32.
  p->Walk(DirLeft);
  p->Slide(DirRight);
  EXPECT_EQ(p->Direction(), DirRight);
  EXPECT_EQ(p->TargetX(), 32);
}

// Each frame shows for frame hold + 1 updates; when the frames ran out the person stands.
TEST_F(PersonTest, AnimationFramesHoldAndDropBackToStanding) {
  // With hold 2 and two frames, frame 0 shows after updates 1 and 2, the third update brings frame
  // 1, and the sixth runs out of frames and drops back to frame 0. In the state lists 1 is walking
  // and 0 standing.
  struct Case {
    const char* name;
    int state, frames, hold;
    std::vector<int> expectFrames;  // frame after each update
    std::vector<int> expectStates;
  } cases[] = {
      {"hold 0: one update per frame", AnimWalk, 3, 0, {1, 2, 0, 0}, {1, 1, 0, 0}},
      {"hold 2: three updates per frame", AnimWalk, 2, 2, {0, 0, 1, 1, 1, 0, 0}, {1, 1, 1, 1, 1, 0, 0}},
      {"standing, one frame: still", AnimStand, 1, 0, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(3, 3);
    Stage.timeLimit = 100;
    Stage.abductorTime = 0;  // the abductor stays hidden and still: only the animation runs
    Person* p = Add(PersonAbductor, 1, 1, DirDown);
    // A set holds four entries for each state, one for each direction, so walking down is entry 1
    // * 4 + DirDown. The changed entry outlasts the case; SetUp builds the whole table anew for
    // the next test.
    AnimEntry& e = PersonAnimations.sets[PersonAbductor][c.state * 4 + DirDown];
    e.frameCount = uint8_t(c.frames);
    e.frameHold = uint8_t(c.hold);
    p->SetAnimState(c.state);
    std::vector<int> frames, states;
    for (size_t i = 0; i < c.expectFrames.size(); ++i) {
      p->Update();
      frames.push_back(p->Frame());
      states.push_back(p->AnimState());
    }
    EXPECT_EQ(frames, c.expectFrames);
    EXPECT_EQ(states, c.expectStates);
  }
}

TEST_F(PersonTest, EffectsLastFifteenSecondsOfTheClock) {
  Open(2, 2);
  Person* father = Add(PersonFather, 0, 0, DirRight);
  // Never taken: the clocks are 0, so the effects count only below 15000.
  HeadlessSetClock(14999);
  EXPECT_TRUE(father->AccelActive());
  EXPECT_TRUE(father->DrugActive());
  HeadlessSetClock(15000);
  EXPECT_FALSE(father->AccelActive());
  EXPECT_FALSE(father->DrugActive());

  // The clock is a 32-bit count of milliseconds that wraps to 0. 0xFFFFF000 lies 4096 before the
  // wrap, so in the second case start + 14999 reads 10903, and only an unsigned difference from
  // the start still gives the age of 14999.
  struct Case {
    const char* name;
    uint32_t start;
  } cases[] = {{"ordinary", 5000000u}, {"across the clock's wrap", 0xFFFFF000u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessSetClock(c.start);
    father->StartAccel();
    HeadlessSetClock(c.start + 1u);
    EXPECT_TRUE(father->AccelActive());
    HeadlessSetClock(c.start + 4000u);  // past the wrap in the second case
    father->StartDrug();
    HeadlessSetClock(c.start + 14999u);
    EXPECT_TRUE(father->AccelActive());
    EXPECT_TRUE(father->DrugActive());
    HeadlessSetClock(c.start + 15000u);
    EXPECT_FALSE(father->AccelActive());
    // The two effects run on separate clocks: the drug, taken 4000 later, is 11000 old here and
    // runs out at 19000.
    EXPECT_TRUE(father->DrugActive());
    HeadlessSetClock(c.start + 19000u);
    EXPECT_FALSE(father->DrugActive());
  }
}

TEST_F(PersonTest, SecondFatherIsDrawnButNeverMoves) {
  Open(5, 2);
  Person* first = Add(PersonFather, 0, 0, DirRight);
  Person* second = Add(PersonFather, 0, 1, DirRight);
  // The first father in the list is the player, and only he follows the keys: 16 frames of 2
  // pixels take him one cell. A kind that no person has gives -1, so a found index must be tested
  // before it is used.
  EXPECT_EQ(Stage.playerIndex, 0);
  EXPECT_EQ(FindFirstPersonOfKind(PersonTruck), -1);
  Hold(vk::Right);
  Frames(16);
  EXPECT_EQ(first->X(), 32);
  EXPECT_EQ(second->X(), 0);
}

// ---- The animation table file ----------------------------------------------------------

class AnimationFileTest : public TownTest {
 protected:
  // The table is written and loaded by a path relative to the working directory, so each test
  // moves into a fresh directory with its own Dat folder. The old directory is noted before the
  // move, as TearDown has to return there. mkdtemp writes the final name over the X characters, so
  // it needs a writable array and not a literal.
  void SetUp() override {
    TownTest::SetUp();
    char tmpl[] = "/tmp/olv2_psnani_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(mkdir((dir_ + "/Dat").c_str(), 0755), 0);
    ASSERT_NE(getcwd(oldDir_, sizeof oldDir_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  // Leaves the directory first, then deletes from the inside out, since rmdir removes only an
  // empty directory. The result of removing the file is not looked at, as a test may have written
  // none.
  void TearDown() override {
    if (chdir(oldDir_) != 0) ADD_FAILURE() << "cannot return to " << oldDir_;
    std::remove((dir_ + "/Dat/PsnAni.dat").c_str());
    rmdir((dir_ + "/Dat").c_str());
    rmdir(dir_.c_str());
    TownTest::TearDown();
  }
  // An ASSERT in a helper ends only the helper, and the test goes on. Empty input gives a file of
  // length 0 and not a missing one, so the missing-file case must not call this at all.
  void Write(const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen("Dat/PsnAni.dat", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // Puts the low byte first on whatever machine the test runs: 12 becomes 0C 00 00 00.
  static void U32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  }
  std::string dir_;
  char oldDir_[4096] = {};
};

TEST_F(AnimationFileTest, ReadsSetsAndEntries) {
  std::vector<uint8_t> b;
  // The layout is a set count, then for each set an entry count and four bytes an entry: first
  // column, row, frame count, frame hold. The entry's number goes into the first byte in set 0 and
  // into the second byte in set 1, so swapped fields or a wrong offset show up.
  U32(b, 2);
  U32(b, 12);
  for (int e = 0; e < 12; ++e) b.insert(b.end(), {uint8_t(e), 3, 4, 5});
  U32(b, 8);
  for (int e = 0; e < 8; ++e) b.insert(b.end(), {9, uint8_t(e), 2, 0});
  Write(b);
  LoadPersonAnimations();
  ASSERT_EQ(PersonAnimations.setCount, 2);
  const AnimEntry* a = FindAnimEntry(0, 11);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->firstColumn, 11);
  EXPECT_EQ(a->row, 3);
  EXPECT_EQ(a->frameCount, 4);
  EXPECT_EQ(a->frameHold, 5);
  const AnimEntry* b7 = FindAnimEntry(1, 7);
  ASSERT_NE(b7, nullptr);
  EXPECT_EQ(b7->firstColumn, 9);
  EXPECT_EQ(b7->row, 7);
  EXPECT_EQ(FindAnimEntry(1, 8), nullptr);  // the set has eight entries: no sliding
  EXPECT_EQ(FindAnimEntry(2, 0), nullptr);
  EXPECT_EQ(FindAnimEntry(-1, 0), nullptr);
}

TEST_F(AnimationFileTest, DamagedFilesLeaveZerosAndNothingBeyond) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int sets;         // sets that exist afterwards
    int entriesSet0;  // entries of set 0 (if it exists)
    int lastFilled;   // index of the last entry of set 0 that holds file data (-1: none)
  };
  std::vector<Case> cases;
  {
    Case c{"missing file", {}, 0, 0, -1};
    cases.push_back(c);
  }
  {
    Case c{"shorter than the set count", {2, 0}, 0, 0, -1};
    cases.push_back(c);
  }
  {
    // Two sets declared, the first cut off after five entries and a half.
    Case c{"cut inside the entries", {}, 2, 12, 4};
    U32(c.bytes, 2);
    U32(c.bytes, 12);
    for (int e = 0; e < 5; ++e) c.bytes.insert(c.bytes.end(), {7, 7, 7, 7});
    // The half entry, index 5, brings only its column and row. Its frame count stays 0, so entry 4
    // is the last one that counts as filled.
    c.bytes.insert(c.bytes.end(), {7, 7});
    cases.push_back(c);
  }
  {
    // Counts far beyond anything a person uses: kept within limits, read to the file's end.
    Case c{"absurd counts", {}, 256, 64, 1};
    U32(c.bytes, 0xFFFFFFFFu);
    // The counts come down to 256 sets and 64 entries. The eight bytes that follow fill entries 0
    // and 1, and the other entries of the set must read as zeros.
    U32(c.bytes, 0x7FFFFFFFu);
    c.bytes.insert(c.bytes.end(), {7, 7, 7, 7, 7, 7, 7, 7});
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove("Dat/PsnAni.dat");
    if (!c.bytes.empty() || c.sets) Write(c.bytes);
    LoadPersonAnimations();
    EXPECT_EQ(PersonAnimations.setCount, c.sets);
    // With no set there is no entryCounts[0] to read, so only the lookup is tried.
    if (c.sets == 0) {
      EXPECT_EQ(FindAnimEntry(0, 0), nullptr);
      continue;
    }
    EXPECT_EQ(PersonAnimations.entryCounts[0], c.entriesSet0);
    for (int e = 0; e < c.entriesSet0; ++e) {
      const AnimEntry* a = FindAnimEntry(0, e);
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->frameCount, e <= c.lastFilled ? 7 : 0) << "entry " << e;
    }
    EXPECT_EQ(FindAnimEntry(0, c.entriesSet0), nullptr);
  }
}

// A person whose set or entry does not exist animates as if the entry were zeros and draws
// nothing.
TEST_F(PersonTest, MissingAnimationDrawsNothing) {
  Open(4, 4);
  Person* truck = Add(PersonTruck, 1, 1, DirRight);
  const VidRect all{0, 0, 640, 480};
  for (int sets : {0, 2}) {
    SCOPED_TRACE(sets);
    // Only the count is lowered; the arrays for four sets stay allocated. The count is put back at
    // the end so that it matches them again.
    PersonAnimations.setCount = sets;  // set 2 (the truck's) no longer exists
    VidFill(VideoCanvas->Handle(), &all, 9);
    truck->SetAnimState(AnimWalk);
    truck->Update();
    truck->Draw();
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    ASSERT_EQ(VidLock(VideoCanvas->Handle(), &bits, &pitch), VidResult::Ok);
    int changed = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) changed += bits[y * pitch + x] != 9;
    VidUnlock(VideoCanvas->Handle());
    EXPECT_EQ(changed, 0);
  }
  PersonAnimations.setCount = 4;
}

// Drawn at the map position minus the scroll; a ghost or a father under the drug translucent.
TEST_F(PersonTest, DrawsKeyedOrTranslucentAtTheViewPosition) {
  struct Case {
    const char* name;
    bool ghost, drug;
  } cases[] = {{"plain", false, false}, {"ghost", true, false}, {"drug", false, true}};
  const uint8_t ground = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(20, 20);
    Person* father = Add(PersonFather, 5, 4, DirUp);
    if (c.ghost) father->SetGhost();
    if (c.drug) father->StartDrug();
    View.scrollX = 100;
    View.scrollY = 50;
    const VidRect all{0, 0, 640, 480};
    VidFill(VideoCanvas->Handle(), &all, ground);
    // A standing person shows column 0, and the sheet rows go four to a set, one for each
    // direction, as InstallTestAnimations lays them out.
    const uint8_t src = SheetColour(0, 4 * PersonFather + DirUp);
    const uint8_t saved = BlendTable[ground * 256 + src];
    // 77 is planted at the one entry for this ground and sprite colour, so a pixel of 77 proves
    // that drawing went through BlendTable with the ground as the high part of the index. The
    // entry is put back right after drawing, as the table outlives the case.
    BlendTable[ground * 256 + src] = 77;
    father->Draw();
    BlendTable[ground * 256 + src] = saved;
    // 160 - 100 = 60 and 128 - 50 = 78, so the picture covers x 60 to 91 and y 78 to 109. The last
    // two checks look just outside it, at (59, 78) and (92, 110).
    const int x = 5 * 32 - 100, y = 4 * 32 - 50;
    const uint8_t expected = (c.ghost || c.drug) ? 77 : src;
    EXPECT_EQ(Pixel(VideoCanvas, x, y), expected);
    EXPECT_EQ(Pixel(VideoCanvas, x + 31, y + 31), expected);
    EXPECT_EQ(Pixel(VideoCanvas, x - 1, y), ground);
    EXPECT_EQ(Pixel(VideoCanvas, x + 32, y + 32), ground);
  }
}

TEST_F(PersonTest, RemovedOrHiddenPersonsNeitherActNorDraw) {
  Open(4, 1);
  Person* truck = Add(PersonTruck, 0, 0, DirRight);
  truck->Remove();
  Stage.abductorTime = 0;
  Person* abductor = Add(PersonAbductor, 3, 0, DirLeft);  // hidden until the time runs low
  const VidRect all{0, 0, 640, 480};
  VidFill(VideoCanvas->Handle(), &all, 9);
  for (int i = 0; i < 10; ++i) {
    truck->Update();
    truck->Draw();
    abductor->Update();
    abductor->Draw();
  }
  // Either person would leave a mark: moving changes X, and drawing replaces the 9 at the corner
  // of the cell, at pixel 0 or 96.
  EXPECT_EQ(truck->X(), 0);
  EXPECT_EQ(abductor->X(), 96);
  EXPECT_EQ(Pixel(VideoCanvas, 0, 0), 9);
  EXPECT_EQ(Pixel(VideoCanvas, 96, 0), 9);
}

}  // namespace
