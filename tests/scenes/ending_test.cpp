// The ending: the ending town in the evening palette with its own tune until the child's
// goal (or a miss) reported from the town, "おめでとう！", the staff roll of ten pages timed by
// the millisecond clock, the maker's name, and the title with the opening music.
#include "scenes/ending.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "base/app.h"
#include "base/random.h"
#include "game/field.h"
#include "game/person.h"
#include "game/play.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "tests/scenes/after_play_fixture.h"
#include "text/captions.h"

namespace {

bool AllBlack(const HeadlessFrame& f) {
  return std::all_of(f.indices.begin(), f.indices.end(), [](uint8_t i) { return i == 0; });
}

bool IsGamePalette() {
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      if (Display.basePalette[i][c] != Display.gdiPalette[i][c]) return false;
  return true;
}

const Person* Father() { return Stage.persons[Stage.playerIndex]; }

struct PagePutUp {
  uint32_t ms;
  bool namesGoneBefore;  // every name of the page had vanished when it was put up
  bool namesPlaced;      // each at (centred, 240 + 35 * slot)
  bool previousHeadingGone;
};

// Runs one whole ending from step 0 to the title and checks it on the way.
// `townWidth` is the ending town's width (0: not checked); `report` the town's trace line.
void RunWholeEnding(ScenesBTest& t, const char* shotPrefix, const char* report, int townWidth = 24) {
  const auto frame = [&t] { return t.RunUntil([] { return false; }, 1) == 1; };
  App.scene = SceneEnding;
  ASSERT_TRUE(frame());
  EXPECT_EQ(EndingState.step, 1u);
  EXPECT_TRUE(PlayMode.autopilot) << "the town plays itself";
  if (townWidth) {
    EXPECT_EQ(Stage.width, townWidth) << "the ending town is loaded";
  }
  EXPECT_FALSE(IsGamePalette()) << "the evening palette";
  EXPECT_EQ(Display.basePalette[0][0] | Display.basePalette[0][1] | Display.basePalette[0][2], 0);
  EXPECT_TRUE(AllBlack(t.Shown())) << "the palette changes while the screen is black";
  for (uint16_t s : PlayState.slots) EXPECT_EQ(s, kSlotEmpty);
  const int32_t fatherStart = Father()->X();

  // The town plays until the child reaches the trigger; keys do nothing.
  int townFrames = 0;
  while (EndingState.step <= 2 && townFrames < 30000) {
    if (townFrames == 100 || townFrames == 400) {
      t.Press(vk::Return);
      t.Press(vk::Escape);
      t.Shot(std::string(shotPrefix) + "-town" + std::to_string(townFrames));
    }
    ASSERT_TRUE(frame());
    ++townFrames;
  }
  ASSERT_EQ(EndingState.step, 3u) << "raised by the town's report";
  EXPECT_GT(Father()->X(), fatherStart) << "the father walks on by himself";
  auto trace = t.TakeTrace();
  EXPECT_EQ(ScenesBTest::Count(trace, "music 12"), 1);
  EXPECT_EQ(ScenesBTest::Count(trace, report), 1);

  // "おめでとう！" and the fade-out.
  ASSERT_TRUE(frame());
  EXPECT_EQ(EndingState.step, 4u) << "the staggered caption counts as shown at once";
  ASSERT_TRUE(frame());
  EXPECT_EQ(EndingState.step, 5u);
  const int32_t fatherStop = Father()->X();
  int fadeFrames = 0;
  while (EndingState.step == 5 && fadeFrames < 400) {
    if (fadeFrames == 40) t.Shot(std::string(shotPrefix) + "-congratulations");
    ASSERT_TRUE(frame());
    ++fadeFrames;
  }
  EXPECT_EQ(Father()->X(), fatherStop) << "the town stands still after the goal";
  EXPECT_GE(fadeFrames, 128) << "fade speed 2";
  ASSERT_EQ(EndingState.step, 6u);

  // The staff roll in the game palette.
  ASSERT_TRUE(frame());
  EXPECT_EQ(EndingState.step, 7u);
  EXPECT_TRUE(IsGamePalette());
  EXPECT_TRUE(AllBlack(t.Shown()));
  trace = t.TakeTrace();
  EXPECT_EQ(ScenesBTest::Count(trace, "music 13"), 1);

  std::vector<PagePutUp> putUps;
  std::map<uint32_t, bool> shotOfPage;
  for (int n = 0; n < 20000 && EndingState.step < 11; ++n) {
    const uint32_t before = EndingState.step, page = EndingState.page;
    bool gone = true;
    if (before == 8)
      for (uint8_t name : kStaffPageNames[page])
        if (name) gone = gone && CapStaffName[name - 1]->Phase() == Caption::kGone;
    ASSERT_TRUE(frame());
    if (before == 8) {
      PagePutUp p{PlatformTicks(), gone, true, page == 0 || CapStaffHeading[page - 1]->Phase() == Caption::kGone};
      for (int slot = 0; slot < kStaffSlots; ++slot) {
        const uint8_t name = kStaffPageNames[page][slot];
        if (!name) continue;
        const Caption* c = CapStaffName[name - 1];
        p.namesPlaced = p.namesPlaced && c->Y() == 240 + 35 * slot && c->X() == (640 - c->Width()) / 2;
      }
      putUps.push_back(p);
    }
    if (before == 9 && !shotOfPage[page] && PlatformTicks() - putUps.back().ms > 3000) {
      shotOfPage[page] = true;
      if (page == 0 || page == 7 || page == 9) t.Shot(std::string(shotPrefix) + "-staff-page" + std::to_string(page));
    }
  }
  ASSERT_EQ(EndingState.step, 11u);
  ASSERT_EQ(putUps.size(), 10u);
  for (size_t i = 0; i < putUps.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(i));
    EXPECT_TRUE(putUps[i].namesGoneBefore) << "a name of the page before vanished with it";
    EXPECT_TRUE(putUps[i].namesPlaced);
    EXPECT_TRUE(putUps[i].previousHeadingGone);
    if (i > 0) {
      const uint32_t stood = putUps[i].ms - putUps[i - 1].ms;
      EXPECT_GT(stood, kStaffPageMs) << "a page stands 7 s on the clock before it vanishes";
      EXPECT_LT(stood, kStaffPageMs + 5000) << "and then goes";
    }
  }

  // The maker's name, 9 s, the fade-out and the title.
  ASSERT_TRUE(frame());
  const uint32_t makerStart = PlatformTicks();
  int makerFrames = 0;
  while (App.scene == SceneEnding && makerFrames < 2000) {
    if (makerFrames == 200) t.Shot(std::string(shotPrefix) + "-maker");
    ASSERT_TRUE(frame());
    ++makerFrames;
    if (EndingState.step == 13) {
      EXPECT_GT(PlatformTicks() - makerStart, kMakerNameMs);
    }
  }
  EXPECT_EQ(App.scene, SceneTitle);
  EXPECT_EQ(EndingState.step, 0u);
  EXPECT_FALSE(PlayMode.autopilot) << "play after the ending plays stages again";
  EXPECT_EQ(StageOutcomeHook, nullptr);
  trace = t.TakeTrace();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(ScenesBTest::Count(trace, "music 2"), 1) << "the title after the ending plays the opening music";
}

}  // namespace

// Two completed runs in one program: the second plays the whole ending again.
TEST_F(ScenesBTest, EndingTownStaffRollAndTitleTwice) {
  Start();
  ::Run.child = 0;
  RunWholeEnding(*this, "ending", "goal");
  ::Run.child = 1;
  RunWholeEnding(*this, "ending2", "goal");
}

// A miss reported from the ending town moves the ending on just as the goal does.
TEST_F(ScenesBTest, EndingTownMissAlsoEndsTheTownScene) {
  Start(EndingTownText("miss"));
  ::Run.child = 0;
  RunWholeEnding(*this, "ending-miss", "miss trigger");
}

// The data set's own ending town, once the stage build makes it: the father's walk reaches
// the goal by itself.
TEST_F(ScenesBTest, EndingInTheDataSetsOwnTown) {
  if (!std::filesystem::exists(GameDir() + "/Dat/Ending.dat")) GTEST_SKIP() << "no Dat/Ending.dat in the data set yet";
  Start(kBuiltEndingTown);
  ::Run.child = 0;
  RunWholeEnding(*this, "ending-built", "goal", 0);
}

// The data set's ending town (wider than the screen: the view follows the father) drawn with
// the field's shortcuts and the frames kept by reference, and with every copy made, shows the
// same frames and leaves the same Canvas: the town's part played twice from the same start.
TEST_F(ScenesBTest, EndingTownShowsTheSameFramesWithTheFieldsShortcutsOrWithout) {
  if (!std::filesystem::exists(GameDir() + "/Dat/Ending.dat")) GTEST_SKIP() << "no Dat/Ending.dat in the data set yet";
  Start(kBuiltEndingTown);
  const uint32_t clock = PlatformTicks(), lastTick = App.lastTick;
  struct Marks {
    uint64_t shown, canvas;
    int16_t scrollX;
  };
  const auto hash = [](const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
  };
  const auto play = [&](bool shortcuts, bool* traded) {
    FieldFastPaths = shortcuts;
    HeadlessCopyAtPresent(!shortcuts);
    ResetScenesB();
    HeadlessSetClock(clock);
    App.lastTick = lastTick;
    SeedRandom(1);
    // The pictures as the first play found them.
    for (DDSurface* d : {Canvas->Handle(), VideoCanvas->Handle(), Display.backBuffer, Display.primary})
      ClearSurface(d, 0);
    ::Run.child = 0;
    Enter(SceneEnding);
    std::vector<Marks> marks;
    *traded = false;
    // The town's part of the ending: until the child's report moves it on.
    for (int i = 0; i < 3000 && EndingState.step <= 2; ++i) {
      const uint8_t* before = Canvas->Handle()->pixels.data();
      if (!Frame()) break;
      *traded |= Canvas->Handle()->pixels.data() != before;
      marks.push_back({hash(Shown().indices), hash(Canvas->Handle()->pixels), View.scrollX});
    }
    return marks;
  };
  bool traded = false, tradedWithout = false;
  const std::vector<Marks> fast = play(true, &traded);
  const std::vector<Marks> general = play(false, &tradedWithout);
  FieldFastPaths = true;
  HeadlessCopyAtPresent(false);
  EXPECT_TRUE(traded);
  EXPECT_FALSE(tradedWithout);
  ASSERT_EQ(fast.size(), general.size());
  ASSERT_LT(fast.size(), 3000u) << "the town's part ended";
  for (size_t i = 0; i < fast.size(); ++i) {
    ASSERT_TRUE(fast[i].shown == general[i].shown) << "frame " << i;
    ASSERT_TRUE(fast[i].canvas == general[i].canvas) << "frame " << i;
  }
  std::set<int16_t> views;
  for (const Marks& m : fast) views.insert(m.scrollX);
  EXPECT_GT(views.size(), 20u) << "the view follows the father";
}
