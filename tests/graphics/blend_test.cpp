// Translucent and additive drawing: clipping, transparency, surfaces that cannot be locked.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/display.h"
#include "graphics/surface.h"
#include "platform/video.h"
#include "tests/support/game_harness.h"

namespace {

// Draws small sources onto a 640x480 destination filled with 40 and reads the pixels back to check
// blending and adding. The fixture boots the game, then overwrites both mixing tables with simple
// formulas, so each test can compute the expected index itself. The tests place a 19x19 source
// across an edge, wholly outside, blank, or with one surface held locked. Positions may be
// negative, and the source columns cut off must not shift the remaining ones.
class Blend : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Boot(false);
    // Distinct, recognisable table entries: Blend[d][s] = d ^ s | 1, Add[d][s] = d + s + 1.
    for (int d = 0; d < 256; ++d)
      for (int s = 0; s < 256; ++s) {
        // The forced low bit makes each blended pixel odd, so it can never be mistaken for the
        // untouched background 40.
        BlendTable[d * 256 + s] = uint8_t((d ^ s) | 1);
        // The extra 1 makes source index 0 visible too: 40 + 0 + 1 = 41. Sums above 255 wrap in
        // the cast.
        AddTable[d * 256 + s] = uint8_t(d + s + 1);
      }
    dst = std::make_unique<Surface>(640, 480, 0);
    VidFill(dst->Handle(), nullptr, 40);
  }
  uint8_t D(int x, int y) const { return dst->Handle()->pixels[size_t(y) * size_t(dst->Handle()->pitch) + size_t(x)]; }
  // A 19x19 source whose pixel (x, y) is 1 + x (never 0).
  std::unique_ptr<Surface> Source(uint8_t fixed = 0) {
    auto s = std::make_unique<Surface>(19, 19, 0);
    // A fixed value of 0 selects the column pattern, so a blank source has to be made separately.
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 19; ++x)
        s->Handle()->pixels[size_t(y) * size_t(s->Handle()->pitch) + size_t(x)] = fixed ? fixed : uint8_t(1 + x);
    return s;
  }
  // Declared before dst, so the destination surface is destroyed while the harness still exists.
  GameHarness game;
  std::unique_ptr<Surface> dst;
};

TEST_F(Blend, CursorAtX630ChangesOnlyColumns630To639) {
  auto src = Source();
  src->BlendPart(0, 0, dst->Handle(), 630, 100, 19, 19);
  for (int y = 95; y < 125; ++y)
    for (int x = 600; x < 640; ++x) {
      // Only 10 of the 19 source columns fit between 630 and the right edge.
      const bool in = x >= 630 && y >= 100 && y < 119;
      ASSERT_EQ(D(x, y), in ? uint8_t((40 ^ (1 + x - 630)) | 1) : 40) << x << "," << y;
    }
}

TEST_F(Blend, NegativeXStartsWithTheMatchingSourceColumn) {
  auto src = Source();
  src->BlendPart(0, 0, dst->Handle(), -5, 0, 19, 19);
  EXPECT_EQ(D(0, 0), uint8_t((40 ^ 6) | 1));  // source column 5 holds 6
  // Column 13 shows the last source column, 18, which holds 19. Column 14 is the first one past
  // the source.
  EXPECT_EQ(D(13, 0), uint8_t((40 ^ 19) | 1));
  EXPECT_EQ(D(14, 0), 40);
}

TEST_F(Blend, AllZeroSourceBlendsNothingButAddsEverywhere) {
  auto zero = std::make_unique<Surface>(19, 19, 0);  // blank: index 0
  zero->BlendPart(0, 0, dst->Handle(), 10, 10, 19, 19);
  for (int y = 10; y < 29; ++y)
    for (int x = 10; x < 29; ++x) ASSERT_EQ(D(x, y), 40);
  // The blend left 40 in place, so adding index 0 must give 41.
  zero->AddPart(0, 0, dst->Handle(), 10, 10, 19, 19);
  for (int y = 10; y < 29; ++y)
    for (int x = 10; x < 29; ++x) ASSERT_EQ(D(x, y), 41);  // AddTable[40][0]
  EXPECT_EQ(D(9, 10), 40);
  EXPECT_EQ(D(29, 28), 40);
}

TEST_F(Blend, WhollyOffScreenLocksNothing) {
  auto src = Source();
  struct Case {
    int x, y;
  };
  for (Case c : {Case{641, 0}, Case{0, 481}, Case{-20, 0}, Case{0, -20}}) {
    dst->Handle()->locked = true;  // a lock attempt would fail and show up below
    src->BlendPart(0, 0, dst->Handle(), c.x, c.y, 19, 19);
    src->AddPart(0, 0, dst->Handle(), c.x, c.y, 19, 19);
    EXPECT_FALSE(src->Handle()->locked);
    dst->Handle()->locked = false;
  }
}

// A surface held locked elsewhere cannot be drawn with: nothing is mixed, and the other
// surface is left unlocked.
TEST_F(Blend, ASurfaceHeldLockedDrawsNothing) {
  for (bool sourceHeld : {false, true}) {
    SCOPED_TRACE(sourceHeld ? "source held" : "destination held");
    auto src = Source();
    VidSurface* held = sourceHeld ? src->Handle() : dst->Handle();
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    ASSERT_EQ(VidLock(held, &bits, &pitch), VidResult::Ok);
    src->BlendPart(0, 0, dst->Handle(), 0, 0, 19, 19);
    src->AddPart(0, 0, dst->Handle(), 0, 0, 19, 19);
    EXPECT_FALSE((sourceHeld ? dst : src)->Handle()->locked);
    // The destination is shared by both rounds, so it must be free again before the source is the
    // one held.
    VidUnlock(held);
    EXPECT_EQ(D(0, 0), 40);
    EXPECT_EQ(D(18, 18), 40);
  }
}

TEST_F(Blend, SmallerDestinationThanTheScreenIsNeverWrittenPastItsEnd) {
  Surface small(20, 20, 0);
  auto src = Source();
  src->AddPart(0, 0, small.Handle(), 10, 10, 19, 19);  // would run past 20x20
  EXPECT_EQ(small.Handle()->pixels.size(), size_t(20 * 20));
  // Destination pixel (19, 19) takes source pixel (9, 9), which holds 10, over a blank 0.
  EXPECT_EQ(small.Handle()->pixels[19 * 20 + 19], uint8_t(0 + 10 + 1));
}

}  // namespace
