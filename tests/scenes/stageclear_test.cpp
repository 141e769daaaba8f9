// The stage-clear tally: the wipe over the last play picture, the time and lives bonuses,
// the total counted up by leading digits, Enter, and the hand-over to the next stage, the
// same stage in test play, or the name entry after the last stage.
#include "scenes/stageclear.h"

#include <algorithm>
#include <map>

#include "base/app.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "platform/vk.h"
#include "tests/scenes/after_play_fixture.h"
#include "text/captions.h"

namespace {

constexpr uint8_t kOldPicture = 7;  // the index the "last play picture" is filled with

// The sum of the decimal digits: the frames the total takes to count up from 0.
int DigitSum(int v) {
  int s = 0;
  for (; v > 0; v /= 10) s += v % 10;
  return s;
}

// The last play picture as the play scene leaves it: on Canvas and on both display buffers,
// with the game palette at full brightness.
void LeaveOldPicture() {
  ReloadPalette("Bmp\\Pal.rzp", 0);
  ClearSurface(Canvas->Handle(), kOldPicture);
  for (int i = 0; i < 2; ++i) {
    Canvas->DrawToBack(0, 0, 0);
    FlipDisplay();
  }
}

// The shown picture during wipe frame `k` (1-based): line y is Canvas up to its offset
// -7 * (y mod 64) + 20 k (0..640), the old picture after it.
void ExpectWipeFrame(const HeadlessFrame& shown, int k) {
  const VidSurface* canvas = Canvas->Handle();
  int wrong = 0, firstWrongLine = -1;
  for (int y = 0; y < 480; ++y) {
    const int edge = std::clamp(-7 * (y % 64) + 20 * k, 0, 640);
    for (int x = 0; x < 640; ++x) {
      const uint8_t want = x < edge ? canvas->pixels[size_t(y) * size_t(canvas->pitch) + size_t(x)] : kOldPicture;
      if (shown.indices[size_t(y) * 640 + size_t(x)] != want && wrong++ == 0) firstWrongLine = y;
    }
  }
  EXPECT_EQ(wrong, 0) << "wipe frame " << k << ", first wrong line " << firstWrongLine;
}

struct TallyCase {
  const char* name;
  int16_t timeLimit, elapsed;
  int32_t lives, score, stage;
  int16_t testPlay;
  bool enterHeldEarly;
  // Expected.
  int32_t timeBonus, livesBonus, scoreAfter, stageAfter, livesAfter;
  int16_t sceneAfter;
};

const TallyCase kTallyCases[] = {
    {"20 time units and 3 lives", 30, 10, 3, 45, 1, 0, false, 400, 900, 1345, 2, 3, ScenePlay},
    {"no time left, no lives", 60, 60, 0, 0, 5, 0, false, 0, 0, 0, 6, 0, ScenePlay},
    {"stage 15 goes to the name entry", 20, 15, 1, 99999, 15, 0, false, 100, 300, 100399, 16, 3, SceneNameEntry},
    {"test play replays the same stage", 10, 9, 2, 0, 1, 1, false, 20, 600, 620, 1, 2, ScenePlay},
    {"Enter held from the goal screen", 5, 0, 2, 7, 3, 0, true, 100, 600, 707, 4, 2, ScenePlay},
};

}  // namespace

TEST(TallyCountStep, LeadingDecimalPlaceOfTheDifference) {
  const struct {
    int32_t shown, target, step;
  } cases[] = {
      {0, 345, 100},
      {300, 345, 10},
      {340, 345, 1},
      {0, 9, 1},
      {0, 10, 10},
      {0, 2147483647, 1000000000},
      {1999999999, 2000000000, 1},
      {0, 999999999, 100000000},
  };
  for (const auto& c : cases) EXPECT_EQ(TallyCountStep(c.shown, c.target), c.step) << c.shown << " -> " << c.target;
}

// All cases run one after the other in one program, so every clear after the first shows
// that the wipe starts afresh.
TEST_F(ScenesBTest, TallyCountsBonusesWipesAfreshAndHandsOver) {
  Start();
  for (const TallyCase& c : kTallyCases) {
    SCOPED_TRACE(c.name);
    Stage.timeLimit = c.timeLimit;
    Stage.elapsed = c.elapsed;
    ::Run.lives = c.lives;
    ::Run.score = c.score;
    ::Run.stage = c.stage;
    App.testPlay = c.testPlay;
    LeaveOldPicture();
    TakeTrace();
    Enter(SceneStageClear);
    if (c.enterHeldEarly) Hold(vk::Return, true);

    std::map<uint32_t, int> framesInStep;
    int wipeFrame = 0;
    for (int n = 0; n < 3000 && App.scene == SceneStageClear; ++n) {
      const uint32_t before = StageClearState.step;
      ASSERT_TRUE(Frame());
      ++framesInStep[before];
      if (before == 1) {
        ++wipeFrame;
        if (wipeFrame == 1 || wipeFrame == 10) ExpectWipeFrame(Shown(), wipeFrame);
      }
      if (before == 1 && StageClearState.step == 2) {
        // The wipe is complete: the whole tally is on the screen.
        EXPECT_EQ(Shown().indices.size(), size_t(640 * 480));
        ExpectWipeFrame(Shown(), 1000);
        Shot("stageclear-wiped-" + std::to_string(&c - kTallyCases));
      }
      if (before == 1 && wipeFrame == 20) Shot("stageclear-wipe-frame20-" + std::to_string(&c - kTallyCases));
      if (before == 5 && framesInStep[5] == 10) {
        Shot("stageclear-tally-" + std::to_string(&c - kTallyCases));
        Hold(vk::Return, true);
      }
    }
    Hold(vk::Return, false);
    ASSERT_EQ(App.scene, c.sceneAfter);
    EXPECT_EQ(StageClearState.step, 0u);

    const int timeUnits = std::max(0, c.timeLimit - c.elapsed);
    EXPECT_EQ(framesInStep[0], 1);
    EXPECT_EQ(framesInStep[1], 55) << "the last lines of the wipe are done in its 55th frame";
    EXPECT_EQ(framesInStep[2], timeUnits + 1);
    EXPECT_EQ(framesInStep[3], c.lives + 1);
    EXPECT_EQ(framesInStep[4], DigitSum(c.scoreAfter) + 1) << "leading-digit steps and one frame to notice";
    if (c.enterHeldEarly) {
      EXPECT_EQ(framesInStep[5], 1);
    }
    EXPECT_EQ(StageClearState.timeBonus, c.timeBonus);
    EXPECT_EQ(StageClearState.livesBonus, c.livesBonus);
    EXPECT_EQ(StageClearState.timeLeft, 0);
    EXPECT_EQ(StageClearState.livesLeft, 0);
    EXPECT_EQ(StageClearState.shownTotal, c.scoreAfter);
    EXPECT_EQ(::Run.score, c.scoreAfter);
    EXPECT_EQ(::Run.stage, c.stageAfter);
    EXPECT_EQ(::Run.lives, c.livesAfter);

    const auto trace = TakeTrace();
    EXPECT_EQ(Count(trace, "sound 0"), timeUnits + c.lives + DigitSum(c.scoreAfter)) << "a tick per counted step";
    EXPECT_EQ(Count(trace, "sound 3"), 1) << "Enter's decision sound";
    for (const auto& l : trace) EXPECT_NE(l.second.rfind("music ", 0), 0u) << "the tally starts no music";
    EXPECT_EQ(StageClearWipe.needsInit, 2u) << "the wipe re-armed itself";
  }
  App.testPlay = 0;
}

// The captions come in anew on each visit: at the hand-over they are put into their
// vanishing phase, so the next tally's Appear starts them again from their far points.
TEST_F(ScenesBTest, TallyCaptionsAreSentAwayAtTheHandOver) {
  Start();
  for (int visit = 0; visit < 2; ++visit) {
    Stage.timeLimit = 3;
    Stage.elapsed = 0;
    ::Run.lives = 0;
    ::Run.score = 0;
    ::Run.stage = 2;
    Enter(SceneStageClear);
    Hold(vk::Return, true);
    RunUntil([] { return App.scene != SceneStageClear; }, 2000);
    Hold(vk::Return, false);
    ASSERT_EQ(App.scene, ScenePlay);
    for (Caption* cap : {CapTallyTime, CapTallyCredit, CapTallyTotal})
      EXPECT_EQ(cap->Phase(), Caption::kVanishing) << "visit " << visit;
  }
}

// The back buffer held locked for one frame in the middle of the wipe: that frame's copy is
// missed, the lines go on moving, and the wipe ends on time with the whole tally shown.
TEST_F(ScenesBTest, WipeGoesOnWhenTheBackBufferCannotBeLockedForAFrame) {
  Start();
  Stage.timeLimit = 1;
  Stage.elapsed = 1;
  ::Run.lives = 0;
  ::Run.score = 0;
  ::Run.stage = 2;
  LeaveOldPicture();
  Enter(SceneStageClear);
  int wipeFrames = 0;
  while (App.scene == SceneStageClear && StageClearState.step <= 1 && wipeFrames < 100) {
    const bool hold = StageClearState.step == 1 && ++wipeFrames == 10;
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    if (hold) {
      ASSERT_EQ(VidLock(Display.backBuffer, &bits, &pitch), VidResult::Ok);
    }
    ASSERT_TRUE(Frame());
    if (hold) VidUnlock(Display.backBuffer);
  }
  EXPECT_EQ(wipeFrames, 55);
  ASSERT_EQ(StageClearState.step, 2u);
  ExpectWipeFrame(Shown(), 1000);
}
