// Surfaces, clipped copies, colour keys, bottom-up upload, the display.
#include "graphics/surface.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/app.h"
#include "graphics/display.h"
#include "platform/headless/headless.h"
#include "platform/video.h"
#include "rzp2.h"
#include "shell/winmain.h"
#include "tests/support/bitmap.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_folder.h"

namespace {

// Checks how surfaces are loaded, clipped, colour-keyed and shown on the display. The fixture
// boots the game and can build a one-image container from a pixel function, by writing a bitmap
// and compressing it, so tests know which value belongs at which position. Copies are checked by
// reading surface memory directly, while anything drawn to the back buffer reaches the harness
// frame only after a flip. The display tests at the end use a harness of their own, because they
// examine start-up itself and its failures.
class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { game.Boot(false); }
  // A container holding one w x h image with pixel (x, y) = f(x, y).
  template <class F>
  std::string Container(int w, int h, F f) {
    const std::string bmp = (dir / "pic.bmp").string(), rzp = (dir / "pic.rzp").string();
    testbmp::Bitmap8 pic(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pic.at(x, y) = f(x, y);
    for (int i = 0; i < 256; ++i) pic.palette[i][2] = uint8_t(i);
    testbmp::WriteBmp8(bmp, pic);
    EXPECT_EQ(CompressBmpFile(rzp.c_str(), bmp.c_str(), 0), 1);
    return rzp;
  }
  static uint8_t At(const VidSurface* s, int x, int y) { return s->pixels[size_t(y) * size_t(s->pitch) + size_t(x)]; }
  GameHarness game;
  TempFolder folder_{"surface"};
  const std::filesystem::path dir = folder_.Path();
};

// Rows step by 16 and there are only 13 columns, so all 65 pixel values differ. A flipped row
// order or a row read at the wrong pitch therefore shows up as a wrong value.
TEST_F(SurfaceTest, ImageUploadsBottomUpRowsWithPitchSkipping) {
  // 13 wide: pitch 16; the copy's first row is the bottom row of the picture.
  const std::string rzp = Container(13, 5, [](int x, int y) { return uint8_t(1 + x + 16 * y); });
  Surface s(rzp.c_str(), 0, false);
  // The size is asserted first because the loop below indexes the pixel memory by it.
  ASSERT_EQ(s.Width(), 13);
  ASSERT_EQ(s.Height(), 5);
  EXPECT_EQ(s.Pitch(), 16);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 13; ++x) ASSERT_EQ(At(s.Handle(), x, y), uint8_t(1 + x + 16 * y)) << x << "," << y;
}

TEST_F(SurfaceTest, UnreadableImageIsAnEmptySurfaceThatDrawsNothing) {
  Surface s((dir / "missing.rzp").string().c_str(), 0, true);
  EXPECT_EQ(s.Width(), 0);
  EXPECT_EQ(s.Height(), 0);
  Surface dst(8, 8, false);
  VidFill(dst.Handle(), nullptr, 9);
  s.DrawPart(0, 0, DDRect{0, 0, 4, 4}, dst.Handle(), false);  // refused: the rectangle is not in it
  s.DrawToBack(0, 0, false);
  for (uint8_t p : dst.Handle()->pixels) ASSERT_EQ(p, 9);
}

struct ClipCase {
  int x, y;            // where the 32x32 source lands on a 64x48 destination
  DDRect expectDrawn;  // destination rectangle that must change (empty: nothing)
};

// Inherits the container helper and runs once for each ClipCase.
class Clipping : public SurfaceTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(Clipping, DrawsExactlyThePartInsideTheBounds) {
  const ClipCase& c = GetParam();
  // Source pixel (x, y) = 1 + x + y: so the test can check which source pixel landed where.
  const std::string rzp = Container(32, 32, [](int x, int y) { return uint8_t(1 + x + y); });
  Surface src(rzp.c_str(), 0, false);
  Surface dst(64, 48, false);
  // The result must be Ok even where the clipped rectangle is empty, so drawing off the
  // destination is not an error.
  EXPECT_EQ(src.DrawPart(c.x, c.y, DDRect{0, 0, 32, 32}, dst.Handle(), false), VidResult::Ok);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      // Right and bottom are exclusive, so the rectangle {0, 0, 0, 0} contains no pixel.
      const bool inside =
          x >= c.expectDrawn.left && x < c.expectDrawn.right && y >= c.expectDrawn.top && y < c.expectDrawn.bottom;
      // With c.x = -10, destination (0, 0) must show source (10, 0), which is 11. Source values
      // run from 1 to 63, so 0 can only mean a pixel that was not drawn.
      const uint8_t want = inside ? uint8_t(1 + (x - c.x) + (y - c.y)) : 0;
      ASSERT_EQ(At(dst.Handle(), x, y), want) << "pixel " << x << "," << y;
    }
}

// The expected rectangle is the 32x32 square at (x, y) cut to 64x48. At (-20, -20) 32 - 20 = 12
// columns and rows remain, and at x = 40 there are 64 - 40 = 24 columns. At x = -32 the square
// ends exactly at column 0, so nothing is left.
INSTANTIATE_TEST_SUITE_P(EveryEdge, Clipping,
                         ::testing::Values(ClipCase{10, 8, {10, 8, 42, 40}},    // wholly inside
                                           ClipCase{-10, 0, {0, 0, 22, 32}},    // left: the right 22 columns at x = 0
                                           ClipCase{0, -5, {0, 0, 32, 27}},     // top
                                           ClipCase{40, 0, {40, 0, 64, 32}},    // right
                                           ClipCase{0, 30, {0, 30, 32, 48}},    // bottom
                                           ClipCase{-20, -20, {0, 0, 12, 12}},  // corner
                                           ClipCase{-32, 0, {0, 0, 0, 0}},      // touches the left edge only
                                           ClipCase{64, 0, {0, 0, 0, 0}},       // touches the right edge only
                                           ClipCase{0, 48, {0, 0, 0, 0}},       // touches the bottom edge only
                                           ClipCase{500, 500, {0, 0, 0, 0}},    // wholly outside
                                           ClipCase{-500, 3, {0, 0, 0, 0}}));

TEST_F(SurfaceTest, CallersRectangleIsNotChanged) {
  Surface src(16, 16, false), dst(8, 8, false);
  const DDRect r{2, 2, 14, 14};
  DDRect copy = r;
  // The 12-pixel-wide part would cover columns -3 to 8 of an 8-wide destination, so clipping has
  // to trim both its left and its right side.
  BltClipped(dst.Handle(), -3, -3, &src, copy, false);
  EXPECT_EQ(copy.left, r.left);
  EXPECT_EQ(copy.right, r.right);
}

TEST_F(SurfaceTest, KeyedCopyLeavesDestinationWhereSourceHoldsTheKey) {
  // Checkerboard of key 0 and colour 7.
  const std::string rzp = Container(8, 8, [](int x, int y) { return uint8_t((x + y) % 2 ? 7 : 0); });
  Surface src(rzp.c_str(), 0, false);
  src.SetColorKey(0);
  Surface dst(8, 8, false);
  VidFill(dst.Handle(), nullptr, 3);
  src.DrawPart(0, 0, DDRect{0, 0, 8, 8}, dst.Handle(), true);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(At(dst.Handle(), x, y), (x + y) % 2 ? 7 : 3);
  // Without the keyed flag every pixel is copied.
  src.DrawPart(0, 0, DDRect{0, 0, 8, 8}, dst.Handle(), false);
  // Pixel (0, 0) holds the key, so it kept 3 in the keyed copy and becomes 0 only now.
  EXPECT_EQ(At(dst.Handle(), 0, 0), 0);
}

TEST_F(SurfaceTest, DrawToBackClipsToTheScreenAndFlipShowsIt) {
  Surface s(100, 100, false);
  VidFill(s.Handle(), nullptr, 77);
  // Of the 100x100 square, 40 columns and 30 rows fit on the screen.
  EXPECT_EQ(s.DrawToBack(600, 450, false), VidResult::Ok);
  FlipDisplay();
  const HeadlessFrame& f = game.Frame();
  ASSERT_EQ(f.width, 640);
  EXPECT_EQ(f.indices[size_t(479) * 640 + 639], 77);
  // This pixel lies diagonally just outside the square's top left corner.
  EXPECT_EQ(f.indices[size_t(449) * 640 + 599], 0);
}

// The frame shown stays the backend's last frame whatever then happens to the primary's
// memory, whether the backend copies each frame as it is presented or only when it must.
TEST_F(SurfaceTest, ShownFrameStaysAsPresentedWhenThePrimaryChangesAfterwards) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below capture nothing and work on the global
    // display.
    void (*change)();
  };
  const Case cases[] = {
      {"filled", [] { VidFill(Display.primary, nullptr, 9); }},
      {"copied into",
       [] {
         VidSurface* s = VidCreateSurface(8, 8);
         VidFill(s, nullptr, 9);
         VidBltFast(Display.primary, 3, 3, s, DDRect{0, 0, 8, 8}, false);
         VidReleaseSurface(s);
       }},
      {"copied within",
       [] {
         // Moves the differently coloured square over the background at the top left, so the
         // primary's contents really change.
         VidBltFast(Display.primary, 0, 0, Display.primary, DDRect{100, 100, 200, 200}, false);
       }},
      {"locked and written",
       [] {
         uint8_t* bits = nullptr;
         int32_t pitch = 0;
         if (VidLock(Display.primary, &bits, &pitch) != VidResult::Ok) return;
         // Overwrites the first two rows, whatever the pitch is.
         std::memset(bits, 9, size_t(pitch) * 2);
         VidUnlock(Display.primary);
       }},
      {"released", [] { ReleaseDisplay(); }},
  };
  for (bool copyAtPresent : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (copyAtPresent ? ", copied at present" : ", copied when needed"));
      HeadlessCopyAtPresent(copyAtPresent);
      // The "released" case ends each pass without a primary, so the next pass has to set the
      // display up again.
      if (!Display.primary) {
        ASSERT_EQ(InitDisplay(640, 480), 1);
      }
      VidFill(Display.backBuffer, nullptr, 5);
      const DDRect square{100, 100, 200, 200};
      VidFill(Display.backBuffer, &square, 6);
      // Copied by value before the flip, because afterwards the back buffer stands for other
      // memory.
      const std::vector<uint8_t> drawn = Display.backBuffer->pixels;
      FlipDisplay();
      c.change();
      EXPECT_EQ(game.Frame().indices, drawn);
    }
  // The switch is global and would otherwise carry over into later tests.
  HeadlessCopyAtPresent(false);
}

// Flip-chain semantics: a flip without drawing shows the frame before the last one again.
TEST_F(SurfaceTest, FlipWithoutDrawingShowsTheFrameBeforeTheLast) {
  for (bool copyAtPresent : {false, true}) {
    SCOPED_TRACE(copyAtPresent);
    HeadlessCopyAtPresent(copyAtPresent);
    VidFill(Display.backBuffer, nullptr, 1);
    FlipDisplay();
    VidFill(Display.backBuffer, nullptr, 2);
    FlipDisplay();
    // The two buffers hold 1 and 2, and 2 is on screen. Each further flip only swaps them, so the
    // frames shown are 1, 2, 1.
    const uint8_t expected[] = {1, 2, 1};
    for (uint8_t e : expected) {
      FlipDisplay();
      const HeadlessFrame& f = game.Frame();
      ASSERT_EQ(f.indices.size(), size_t(640) * 480);
      EXPECT_EQ(std::count(f.indices.begin(), f.indices.end(), e), 640 * 480) << int(e);
    }
  }
  HeadlessCopyAtPresent(false);
}

TEST(DisplayTest, BothBuffersHoldIndexZeroAfterInit) {
  GameHarness game;
  game.Boot(false);
  EXPECT_EQ(Display.fadeStep, 1);
  EXPECT_EQ(Display.fadeLevel, 0);
  // The flip brings the other buffer to the back, so two rounds inspect both.
  for (int i = 0; i < 2; ++i) {
    for (uint8_t p : Display.backBuffer->pixels) ASSERT_EQ(p, 0);
    FlipDisplay();
  }
}

TEST(DisplayTest, FailedInitReleasesOnlyWhatExists) {
  for (VidStep step : {VidStep::Create, VidStep::Mode, VidStep::Primary, VidStep::Attach}) {
    SCOPED_TRACE(int(step));
    GameHarness game;
    ASSERT_NE(CreateMainWindow(), 0);
    VidFailStep(step);
    EXPECT_EQ(InitDisplay(640, 480), 0);
    // Only a failure in the first step leaves no device behind.
    EXPECT_EQ(Display.directDraw != 0, step != VidStep::Create);
    // Attach is the one failing step that comes after the primary was created, so the release
    // below meets a different partial state in each round.
    EXPECT_EQ(Display.primary != nullptr, step == VidStep::Attach);
    ReleaseDisplay();
    EXPECT_EQ(Display.primary, nullptr);
    EXPECT_EQ(VidDeviceExists(), 0);
    // Clears the forced failure so that it cannot reach the next round's set-up.
    VidFailStep(VidStep::None);
  }
}

}  // namespace
