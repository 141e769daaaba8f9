// The seven cheat words: their matching rule, their effects, and the purge.
#include "game/cheat.h"

#include <algorithm>

#include "base/app.h"
#include "game/cellobject.h"
#include "game/field.h"
#include "game/person.h"
#include "game/play.h"
#include "game/rules.h"
#include "graphics/catalogue.h"
#include "graphics/surface.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "tests/game/play_fixture.h"
#include "text/captions.h"

namespace {

using CheatTest = PlayTest;

StageData TwoRooms() {
  StageData s = PlayTest::Town({
      "##########",
      "#....#...#",
      "##########",
  });
  // The father faces the wall: the slot keys among the letters (V, B) find nothing there.
  s.persons = {{PersonChild, 1, 1, DirRight}, {PersonFather, 8, 1, DirRight}};
  return s;
}

// Two rooms above a row of one-cell boxes, each holding a truck or an abductor that cannot
// move; cells (1,3), (3,3), (5,3), (7,3).
StageData WithTraffic(int16_t abductorTime) {
  StageData s = PlayTest::Town({
      "##########",
      "#....#...#",
      "##########",
      "#.#.#.#.##",
      "##########",
  });
  s.abductorTime = abductorTime;
  s.persons = {
      {PersonChild, 1, 1, DirRight},   {PersonTruck, 1, 3, DirRight}, {PersonFather, 8, 1, DirRight},
      {PersonAbductor, 3, 3, DirLeft}, {PersonTruck, 5, 3, DirUp},
  };
  return s;
}

TEST_F(CheatTest, EachWordTakesEffect) {
  struct Case {
    const char* word;
    void (*check)();
  } cases[] = {
      {"WOLBUK",
       [] {
         EXPECT_EQ(App.scene, SceneEnding);
         EXPECT_EQ(PlayState.step, 0u);
         EXPECT_EQ(Stage.persons, nullptr) << "the stage is released";
       }},
      {"PRAMIX",
       [] {
         EXPECT_EQ(TheFather()->Ghost(), 1);
         EXPECT_EQ(TheChild()->Ghost(), 0);
       }},
      {"DROVEL",
       [] {
         EXPECT_EQ(TheChild()->Ghost(), 1);
         EXPECT_EQ(TheFather()->Ghost(), 0);
       }},
      {"KWAZ", [] { EXPECT_EQ(PlayState.step, PlayStepGoal); }},
      {"MOLTERVISKAP",
       [] {
         EXPECT_EQ(PlayState.slots[0], CellSlippery);
         EXPECT_EQ(PlayState.slots[1], kSlotEmpty);
       }},
      {"HULDRAPEMO",
       [] {
         EXPECT_EQ(PlayState.slots[0], CellPortableSign);
         EXPECT_EQ(PlayState.slots[1], kSlotEmpty);
       }},
      {"TASKOBERLY",
       [] {
         EXPECT_EQ(PurgeActive, 1u);
         EXPECT_EQ(PurgeStart, PlatformTicks());
         EXPECT_EQ(PurgeLast, PlatformTicks());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    App.scene = ScenePlay;
    PlayState = PlayStateRecord{};
    PurgeActive = 0;
    Use(TwoRooms());
    StartRunning();
    Frames(3);
    Type(c.word);
    c.check();
  }
}

TEST_F(CheatTest, AWrongLetterStartsTheWordOverAndIsNoNewStart) {
  struct Case {
    const char* keys;
    int32_t last;  // what the last key typed
    bool ghost;
  } cases[] = {
      {"DROVEL", 2, true},      {"DROXDROVEL", 2, true},  // X starts the count over; DROVEL follows whole
      {"DRODROVEL", -1, false},                           // the second D is wrong for V, and not a first D either
      {"DROVXEL", -1, false},   {"DDROVEL", -1, false},   // the second D is wrong for R, and not a first D either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    PlayState = PlayStateRecord{};
    for (int16_t& p : CheatProgress) p = 0;
    Use(TwoRooms());
    StartRunning();
    int32_t last = -2;
    for (const char* k = c.keys; *k; ++k) last = CheatKey(uint32_t(*k));
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(TheChild()->Ghost() != 0, c.ghost);
  }
}

TEST_F(CheatTest, TheFirstCompletedWordStopsTheLoop) {
  Use(TwoRooms());
  StartRunning();
  // Counts part-way through every word; 'K' completes "WOLBUK" (five letters matched).
  const int16_t before[kCheatWordCount] = {5, 2, 3, 1, 4, 2, 6};
  for (int i = 0; i < kCheatWordCount; ++i) CheatProgress[i] = before[i];
  EXPECT_EQ(CheatKey('K'), 0);
  EXPECT_EQ(CheatProgress[0], 0);
  for (int i = 1; i < kCheatWordCount; ++i) EXPECT_EQ(CheatProgress[i], before[i]) << kCheatWords[i];

  // Without a completed word the same key is tried against every word ('K' fits none of
  // these places, so all start over).
  for (int i = 0; i < kCheatWordCount; ++i) CheatProgress[i] = before[i];
  CheatProgress[0] = 0;
  EXPECT_EQ(CheatKey('K'), -1);
  for (int i = 0; i < kCheatWordCount; ++i) EXPECT_EQ(CheatProgress[i], 0) << kCheatWords[i];
}

TEST_F(CheatTest, HandWordsFillTheFirstEmptySlot) {
  constexpr uint16_t E = kSlotEmpty, F = CellLid;
  struct Case {
    const char* word;
    uint16_t before[3], after[3];
  } cases[] = {
      {"MOLTERVISKAP", {E, E, E}, {CellSlippery, E, E}},
      {"MOLTERVISKAP", {F, E, E}, {F, CellSlippery, E}},
      {"MOLTERVISKAP", {F, E, F}, {F, CellSlippery, F}},
      {"MOLTERVISKAP", {F, F, E}, {F, F, CellSlippery}},
      {"MOLTERVISKAP", {F, F, F}, {F, F, F}},
      {"HULDRAPEMO", {E, F, E}, {CellPortableSign, F, E}},
      {"HULDRAPEMO", {F, F, F}, {F, F, F}},
  };
  Use(TwoRooms());
  StartRunning();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    for (int i = 0; i < 3; ++i) PlayState.slots[i] = c.before[i];
    Type(c.word);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PlayState.slots[i], c.after[i]) << i;
  }
}

TEST_F(CheatTest, TheGoalWordDuringTheLookAround) {
  Use(TwoRooms());
  Frames(2);
  ASSERT_EQ(PlayState.step, 1u);
  Events();
  Type("KWAZ");
  EXPECT_EQ(Events(), (Lines{"goal", "music 9"}));
  EXPECT_EQ(PlayState.step, PlayStepGoal);
  ASSERT_LE(FramesUntil([] { return PlayState.step == 5u; }, 300), 300);
  EXPECT_EQ(CapGoal->Phase(), Caption::kShown);
}

TEST_F(CheatTest, ThePurgeRemovesTrucksAndVisibleAbductorsOneByOne) {
  struct Case {
    const char* name;
    int16_t abductorTime;
    std::vector<int> removed;  // person indices in the order they go
  } cases[] = {
      {"abductors out", 100, {1, 3, 4}},
      {"abductors still hidden", 0, {1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayState = PlayStateRecord{};
    PurgeActive = 0;
    ResetCaptions();
    Use(WithTraffic(c.abductorTime));
    StartRunning();
    Frames(2);
    Type("TASKOBERLY");
    const uint32_t start = PurgeStart;

    // Four seconds of captions, nothing removed.
    std::vector<int> order;
    std::vector<uint32_t> when;
    bool captionsShown = false;
    for (int frame = 0; frame < 400 && PurgeActive; ++frame) {
      Frames(1);
      if (PlatformTicks() - start <= 4000) {
        EXPECT_EQ(order.size(), 0u);
        captionsShown = captionsShown || CapPurgeWord1->Phase() == Caption::kShown;
      }
      for (int i = 0; i < Stage.personCount; ++i)
        if (Stage.persons[i]->Kind() == PersonRemoved && std::find(order.begin(), order.end(), i) == order.end()) {
          order.push_back(i);
          when.push_back(PlatformTicks());
          EXPECT_EQ(PurgeX, Stage.persons[i]->X());
          EXPECT_EQ(PurgeY, Stage.persons[i]->Y());
          EXPECT_EQ(Stage.tiles[PurgeX / 32][PurgeY / 32], kPurgeTile);
        }
    }
    EXPECT_TRUE(captionsShown);
    EXPECT_EQ(PurgeActive, 0u) << "the purge ends when none is left";
    EXPECT_EQ(order, c.removed);
    ASSERT_EQ(when.size(), c.removed.size());
    // The first removal comes with the first frame after the four seconds, the next ones
    // each with the first frame 300 ms after the one before.
    EXPECT_GT(when[0] - start, 4000u);
    EXPECT_LE(when[0] - start, 4020u);
    for (size_t i = 1; i < when.size(); ++i) {
      EXPECT_GE(when[i] - when[i - 1], 300u);
      EXPECT_LT(when[i] - when[i - 1], 320u);
    }
    EXPECT_GE(CapPurgeWord1->Phase(), Caption::kVanishing);
    if (c.abductorTime == 0) {
      EXPECT_EQ(Stage.persons[3]->Kind(), PersonAbductor) << "a hidden abductor survives";
    }
    EXPECT_EQ(TheChild()->Kind(), PersonChild);
    EXPECT_EQ(TheFather()->Kind(), PersonFather);
  }
}

TEST_F(CheatTest, ThePurgeMarkerStandsOverTheLastRemoval) {
  Use(WithTraffic(0));
  StartRunning();
  Type("TASKOBERLY");
  ASSERT_LE(FramesUntil([] { return Stage.persons[1]->Kind() == PersonRemoved; }, 400), 400);
  Frames(1);
  ASSERT_EQ(PurgeActive, 1u);
  const VidSurface* sheet = Tiles4->Handle();
  const VidSurface* field = VideoCanvas->Handle();
  int marked = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint8_t m = PixelAt(sheet, 128 + x, 160 + y);
      if (m == 0) continue;
      ++marked;
      EXPECT_EQ(int(PixelAt(field, PurgeX - View.scrollX + x, PurgeY - View.scrollY + y)), int(m))
          << x << "," << y << " scroll " << View.scrollX << "," << View.scrollY << " at " << PurgeX << "," << PurgeY;
    }
  EXPECT_GT(marked, 0);
}

TEST_F(CheatTest, ThePurgeGoesOnInTheNextAttempt) {
  Use(WithTraffic(0));
  StartRunning();
  Type("TASKOBERLY");
  ASSERT_LE(FramesUntil([] { return Stage.persons[1]->Kind() == PersonRemoved; }, 400), 400);
  Press('Q');
  ASSERT_LE(FramesUntil([] { return PlayState.step == 1u; }, 400), 400);
  // The stage as stored: both trucks back, the cells unmarked; the purge still on.
  EXPECT_EQ(Stage.persons[1]->Kind(), PersonTruck);
  EXPECT_NE(Stage.tiles[1][3], kPurgeTile);
  EXPECT_EQ(PurgeActive, 1u);
  EXPECT_EQ(PurgeX, 32) << "the marker stays where the last removal was";
  EXPECT_EQ(PurgeY, 96);
  StartRunning();
  ASSERT_LE(FramesUntil([] { return PurgeActive == 0; }, 100), 100);
  EXPECT_EQ(Stage.persons[1]->Kind(), PersonRemoved);
  EXPECT_EQ(Stage.persons[4]->Kind(), PersonRemoved);
  EXPECT_EQ(Stage.tiles[5][3], kPurgeTile);
  EXPECT_NE(CapPurgeWord1->Phase(), Caption::kShown) << "no captions the second time";
}

}  // namespace
