// The window side of a frame: where the picture goes in a window of any size, which rows
// changed, the scaled conversion and the smooth reduction.
#include "platform/frame_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct FitCase {
  int windowW, windowH;
  PictureLayout want;
};

TEST(FitPicture, LargestIntegerScaleCentredOrReducedToFit) {
  const FitCase cases[] = {
      {640, 480, {1, 0, 0, 640, 480}},
      {1000, 700, {1, 180, 110, 640, 480}},   // a resized window: 1x, centred
      {1280, 960, {2, 0, 0, 1280, 960}},      // the usual window
      {1920, 1080, {2, 320, 60, 1280, 960}},  // full screen on a wide desktop
      {2560, 1440, {3, 320, 0, 1920, 1440}},  // the height decides
      {1279, 2000, {1, 319, 760, 640, 480}},  // one pixel short of 2x
      {320, 480, {0, 0, 120, 320, 240}},      // narrower than the picture: reduced to its width
      {640, 479, {0, 1, 0, 638, 479}},        // one row short: reduced to the height
      {1, 1, {0, 0, 0, 1, 1}},                // never less than one pixel
  };
  for (const FitCase& c : cases) {
    const PictureLayout l = FitPicture(c.windowW, c.windowH, 640, 480);
    EXPECT_EQ(l.scale, c.want.scale) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(l.x, c.want.x) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(l.y, c.want.y) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(l.width, c.want.width) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(l.height, c.want.height) << c.windowW << "x" << c.windowH;
  }
  EXPECT_EQ(FitPicture(0, 480, 640, 480).width, 0);  // a window of no size shows nothing
}

// Random changes to a frame: the spans cover every changed pixel, only rows that changed,
// and the kept copy becomes the new frame.
TEST(DiffFrame, SpansCoverEveryChangeAndTheCopyFollows) {
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  constexpr int W = 97, H = 60, P = 100;
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> shown(size_t(W) * H), frame(size_t(P) * H, 0xEE);
    for (auto& v : shown) v = uint8_t(rng());
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) frame[size_t(y) * P + size_t(x)] = shown[size_t(y) * W + size_t(x)];
    const std::vector<uint8_t> before = shown;
    const int changes = pick(0, 12);
    for (int i = 0; i < changes; ++i)
      frame[size_t(pick(0, H - 1)) * P + size_t(pick(0, W - 1))] ^= uint8_t(pick(1, 255));
    const int maxSpans = round % 3 == 0 ? 2 : 32;
    FrameSpan spans[32];
    const int n = DiffFrame(frame.data(), P, shown.data(), W, W, H, spans, maxSpans);
    ASSERT_LE(n, maxSpans);
    bool anyChange = false;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const bool changed = frame[size_t(y) * P + size_t(x)] != before[size_t(y) * W + size_t(x)];
        anyChange |= changed;
        bool covered = false;
        for (int s = 0; s < n; ++s)
          covered |= x >= spans[s].x0 && x < spans[s].x1 && y >= spans[s].y0 && y < spans[s].y1;
        ASSERT_TRUE(!changed || covered) << "round " << round << ": " << x << "," << y << " changed, not covered";
        ASSERT_EQ(shown[size_t(y) * W + size_t(x)], frame[size_t(y) * P + size_t(x)]);
      }
    EXPECT_EQ(n > 0, anyChange);
    for (int s = 0; s < n && maxSpans == 32; ++s) {
      // Unlimited spans start and end on changed rows.
      auto rowChanged = [&](int y) {
        for (int x = 0; x < W; ++x)
          if (frame[size_t(y) * P + size_t(x)] != before[size_t(y) * W + size_t(x)]) return true;
        return false;
      };
      EXPECT_TRUE(rowChanged(spans[s].y0));
      EXPECT_TRUE(rowChanged(spans[s].y1 - 1));
    }
  }
}

// Every scale writes each picture pixel as a square of its table value, exactly the span's
// squares, nothing around them.
TEST(ConvertScaled, MatchesThePlainConversionBlownUp) {
  std::mt19937 rng(9);
  constexpr int W = 23, H = 9;
  std::vector<uint8_t> src(size_t(W) * H);
  for (auto& v : src) v = uint8_t(rng());
  uint32_t lut[256];
  for (auto& v : lut) v = uint32_t(rng());
  std::vector<uint32_t> plain(size_t(W) * H);
  ConvertPlain(src.data(), W, lut, W, H, plain.data(), W * 4);
  for (int scale = 1; scale <= 4; ++scale) {
    const FrameSpan s{3, 2, 20, 8};
    const int dw = W * scale + 5, dh = H * scale;
    std::vector<uint32_t> dst(size_t(dw) * dh, 0xDEADBEEF);
    ConvertScaled(src.data(), W, lut, s, scale, reinterpret_cast<uint8_t*>(dst.data()), dw * 4);
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) {
        const int px = x / scale, py = y / scale;
        const bool inside = px >= s.x0 && px < s.x1 && py >= s.y0 && py < s.y1 && x < W * scale;
        const uint32_t want = inside ? plain[size_t(py) * W + size_t(px)] : 0xDEADBEEF;
        ASSERT_EQ(dst[size_t(y) * dw + size_t(x)], want) << "scale " << scale << " at " << x << "," << y;
      }
  }
}

// The conversion writes four pixels at a time, with aligned stores around the cache after a
// few single pixels where the rows allow, unaligned ones elsewhere; whatever the span, scale, pitch and the window's
// alignment, the window must come out byte for byte as from the one-pixel-at-a-time reference, nothing outside the
// span's squares touched.
TEST(ConvertScaled, EqualsTheReferenceForEverySpanPitchAndAlignment) {
  std::mt19937 rng(11);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  uint32_t lut[256];
  for (auto& v : lut) v = uint32_t(rng());
  struct Case {
    int width, height;
    FrameSpan span;
    int scale;
    int extraPitch;   // bytes past the scaled row
    int startOffset;  // bytes from a 16-byte boundary to the window's first pixel
  };
  std::vector<Case> cases = {
      // Whole frames aligned, a pixel off, and with a pitch that is not aligned.
      {640, 480, {0, 0, 640, 480}, 2, 0, 0},
      {640, 480, {0, 0, 640, 480}, 2, 0, 4},
      {640, 480, {1, 0, 640, 480}, 2, 16, 0},
      {640, 480, {0, 0, 637, 480}, 1, 0, 8},
      {640, 480, {0, 0, 640, 480}, 1, 0, 4},
      {640, 480, {3, 0, 640, 480}, 3, 0, 0},
      // Edges: one pixel in each corner, the last column alone, a single row.
      {640, 480, {0, 0, 1, 1}, 2, 0, 0},
      {640, 480, {639, 479, 640, 480}, 2, 0, 0},
      {37, 5, {36, 0, 37, 5}, 1, 0, 12},
      {37, 5, {0, 2, 37, 3}, 2, 4, 8},
  };
  for (int i = 0; i < 400; ++i) {
    const int w = pick(1, 70), h = pick(1, 6);
    const int x0 = pick(0, w - 1), y0 = pick(0, h - 1);
    cases.push_back({w, h, {x0, y0, pick(x0 + 1, w), pick(y0 + 1, h)}, pick(1, 3), 4 * pick(0, 5), 4 * pick(0, 3)});
  }
  for (const Case& c : cases) {
    std::vector<uint8_t> src(size_t(c.width) * size_t(c.height));
    for (auto& v : src) v = uint8_t(rng());
    const int pitch = c.width * c.scale * 4 + c.extraPitch;
    const size_t bytes = size_t(pitch) * size_t(c.height * c.scale) + 64;
    // Both windows start at the same distance from a 16-byte boundary.
    std::vector<uint8_t> want(bytes + 32, 0xA5), got(bytes + 32, 0xA5);
    auto at = [&](std::vector<uint8_t>& b) {
      const uintptr_t p = reinterpret_cast<uintptr_t>(b.data());
      return b.data() + ((16 - p % 16) % 16) + size_t(c.startOffset);
    };
    ConvertScaledPlain(src.data(), c.width, lut, c.span, c.scale, at(want), pitch);
    ConvertScaled(src.data(), c.width, lut, c.span, c.scale, at(got), pitch);
    const uint8_t* a = at(want);
    const uint8_t* b = at(got);
    const size_t differ = size_t(std::mismatch(a, a + bytes, b).first - a);
    ASSERT_EQ(differ, bytes) << c.width << "x" << c.height << " span " << c.span.x0 << "," << c.span.y0 << "-"
                             << c.span.x1 << "," << c.span.y1 << " scale " << c.scale << " pitch " << pitch
                             << " offset " << c.startOffset << ": first difference at byte " << differ;
  }
}

TEST(ReduceSmooth, AveragesTheCoveredPixels) {
  // A picture of vertical stripes one pixel wide, black and white, reduced to half its width:
  // grey everywhere; an even colour stays exactly that colour at any size.
  constexpr int W = 64, H = 48;
  std::vector<uint32_t> stripes(size_t(W) * H), even(size_t(W) * H, 0x00336699u);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) stripes[size_t(y) * W + size_t(x)] = x % 2 ? 0x00FFFFFFu : 0;
  std::vector<uint32_t> out(32 * 24, 1);
  ReduceSmooth(stripes.data(), W * 4, W, H, reinterpret_cast<uint8_t*>(out.data()), 32 * 4, 32, 24);
  for (uint32_t v : out) ASSERT_EQ(v, 0x00808080u);
  std::vector<uint32_t> odd(37 * 29, 1);
  ReduceSmooth(even.data(), W * 4, W, H, reinterpret_cast<uint8_t*>(odd.data()), 37 * 4, 37, 29);
  for (uint32_t v : odd) ASSERT_EQ(v, 0x00336699u);
}

}  // namespace
