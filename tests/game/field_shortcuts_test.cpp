// The field's shortcuts (whole tiles copied straight from the sheet, Canvas and VideoCanvas
// trading memories instead of a copy) and the headless frames kept by reference show the
// same frames as the general copies: a busy stage of the data set played twice, once each way,
// frame by frame, with the father walking so that the view scrolls, a pause and a give-up
// with its restart on the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/app.h"
#include "game/field.h"
#include "game/play.h"
#include "graphics/catalogue.h"
#include "graphics/surface.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "tests/game/play_fixture.h"
#include "tests/support/game_harness.h"

namespace {

uint64_t Hash(const uint8_t* p, size_t n, uint64_t h = 1469598103934665603ull) {
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// What one frame left: the frame shown, all of Canvas, and VideoCanvas outside the view
// (inside it the next frame's tiles cover everything before it is read).
struct FrameMarks {
  uint64_t shown, canvas, fieldOutsideView;
  int16_t scrollX, scrollY;
  bool operator==(const FrameMarks&) const = default;
};

FrameMarks Marks() {
  const HeadlessFrame& f = HeadlessLastFrame();
  FrameMarks m{};
  m.shown = Hash(f.palette, sizeof f.palette, Hash(f.indices.data(), f.indices.size()));
  const VidSurface* c = Canvas->Handle();
  m.canvas = Hash(c->pixels.data(), c->pixels.size());
  const VidSurface* v = VideoCanvas->Handle();
  uint64_t h = Hash(nullptr, 0);
  for (int32_t y = 0; y < v->height; ++y)
    for (int32_t x = 0; x < v->width; ++x)
      if (x >= ViewWidth() || y >= ViewHeight()) h = Hash(&v->pixels[size_t(y) * size_t(v->pitch) + size_t(x)], 1, h);
  m.fieldOutsideView = h;
  m.scrollX = View.scrollX;
  m.scrollY = View.scrollY;
  return m;
}

class FieldShortcutsTest : public PlayTest {
 protected:
  struct Start {
    uint32_t clock = 0, lastTick = 0;
  } start_;

  void TearDown() override {
    FieldFastPaths = true;
    HeadlessCopyAtPresent(false);
    PlayTest::TearDown();
  }

  // Copies a stage of the data set where test play reads its stage.
  void UseDataStage(const char* relative) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadStageFile((GameDir() + "/" + relative).c_str(), &bytes)) << relative;
    FILE* f = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
  }

  // One whole play of the stage, the marks of every frame; `memoryTraded` tells whether
  // Canvas's memory ever changed hands.
  std::vector<FrameMarks> Play(bool shortcuts, bool* memoryTraded) {
    // Both plays start at the same moment (the captions' effects draw on the clock).
    if (start_.clock == 0) start_ = {PlatformTicks(), App.lastTick};
    HeadlessSetClock(start_.clock);
    App.lastTick = start_.lastTick;
    FieldFastPaths = shortcuts;
    HeadlessCopyAtPresent(!shortcuts);
    UseDataStage("Maps/Hard/Stage14.tmq");
    std::vector<FrameMarks> marks;
    *memoryTraded = false;
    const auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        const uint8_t* before = Canvas->Handle()->pixels.data();
        Frames(1);
        *memoryTraded |= Canvas->Handle()->pixels.data() != before;
        marks.push_back(Marks());
      }
    };
    StartRunning();
    const int walks[] = {vk::Right, vk::Down, vk::Left, vk::Up, vk::Right};
    for (int key : walks) {
      Hold(key);
      frames(40);
      Hold(key, false);
    }
    Press(vk::Pause);
    frames(5);
    Press(vk::Pause);
    frames(5);
    Press('Q');  // gives up: the miss, its fade and the attempt again from the start
    frames(120);
    Hold(vk::Down);
    frames(40);
    Hold(vk::Down, false);
    return marks;
  }
};

TEST_F(FieldShortcutsTest, BusyStageShowsTheSameFramesEitherWay) {
  bool traded = false, tradedWithout = false;
  const std::vector<FrameMarks> fast = Play(true, &traded);
  // A second play from the same start, every copy made.
  TearDown();
  SetUp();
  const std::vector<FrameMarks> general = Play(false, &tradedWithout);

  EXPECT_TRUE(traded) << "the stage is big enough for the memories to be traded";
  EXPECT_FALSE(tradedWithout);
  ASSERT_EQ(fast.size(), general.size());
  size_t firstDifferent = fast.size();
  int scrolled = 0;
  for (size_t i = 0; i < fast.size(); ++i) {
    if (firstDifferent == fast.size() && !(fast[i] == general[i])) firstDifferent = i;
    if (i > 0 && (fast[i].scrollX != fast[i - 1].scrollX || fast[i].scrollY != fast[i - 1].scrollY)) ++scrolled;
  }
  if (firstDifferent < fast.size()) {
    const FrameMarks &a = fast[firstDifferent], &b = general[firstDifferent];
    // On stderr as well: the trace capture holds stdout while the test runs.
    std::fprintf(stderr, "frame %zu differs: shown %s, Canvas %s, VideoCanvas outside the view %s (view %d,%d)\n",
                 firstDifferent, a.shown == b.shown ? "same" : "different", a.canvas == b.canvas ? "same" : "different",
                 a.fieldOutsideView == b.fieldOutsideView ? "same" : "different", a.scrollX, a.scrollY);
    ADD_FAILURE() << "frame " << firstDifferent << " differs";
  }
  EXPECT_GT(scrolled, 40) << "the view moved along with the father";
}

}  // namespace
