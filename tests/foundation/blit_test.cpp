// The keyed row copy in its three forms, and keyed rectangle copies between surfaces of odd
// widths with every clipping, against a plain byte loop on random pictures; two surfaces
// trading memories.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/video.h"

namespace {

using Row = void (*)(uint8_t*, const uint8_t*, int32_t, uint8_t);

// Source bytes with many keys (runs and single ones), as sprites have.
std::vector<uint8_t> SpriteBytes(std::mt19937& rng, size_t n, uint8_t key) {
  std::vector<uint8_t> b(n);
  std::uniform_int_distribution<int> byte(0, 255), coin(0, 2);
  for (auto& v : b) v = coin(rng) == 0 ? key : uint8_t(byte(rng));
  return b;
}

TEST(KeyedRow, EveryFormMatchesThePlainLoopOnEveryWidthAndAlignment) {
  std::mt19937 rng(3);
  const Row forms[] = {VidKeyedRow, VidKeyedRowPortable};
  for (Row form : forms)
    for (int width = 0; width <= 70; ++width)
      for (int offset = 0; offset < 3; ++offset) {
        const uint8_t key = uint8_t(width * 37 + offset);
        const std::vector<uint8_t> src = SpriteBytes(rng, size_t(width + 3), key);
        std::vector<uint8_t> want(size_t(width) + 40), got;
        for (auto& v : want) v = uint8_t(rng());
        got = want;
        VidKeyedRowPlain(want.data() + 16 + offset, src.data() + offset, width, key);
        form(got.data() + 16 + offset, src.data() + offset, width, key);
        ASSERT_EQ(got, want) << "width " << width << ", offset " << offset;  // guard bytes included
      }
}

TEST(KeyedRow, KeyBytesNeverReachTheDestination) {
  // All-key and no-key rows: the destination stays, or becomes the source.
  for (Row form : {VidKeyedRow, VidKeyedRowPortable}) {
    std::vector<uint8_t> dst(33, 7), keys(33, 0), none(33, 200);
    form(dst.data(), keys.data(), 33, 0);
    EXPECT_EQ(dst, std::vector<uint8_t>(33, 7));
    form(dst.data(), none.data(), 33, 0);
    EXPECT_EQ(dst, none);
  }
}

// A random keyed or plain copy between surfaces of random odd sizes, anywhere inside both,
// against a copy done byte by byte.
TEST(KeyedBlit, MatchesThePlainCopyForAnySizeAndPlace) {
  std::mt19937 rng(11);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 500; ++round) {
    VidSurface* src = VidCreateSurface(pick(1, 90), pick(1, 40));
    VidSurface* dst = VidCreateSurface(pick(1, 90), pick(1, 40));
    const uint8_t key = uint8_t(pick(0, 255));
    src->pixels = SpriteBytes(rng, src->pixels.size(), key);
    for (auto& v : dst->pixels) v = uint8_t(rng());
    VidSetColorKey(src, key);
    const int w = pick(0, std::min(src->width, dst->width)), h = pick(0, std::min(src->height, dst->height));
    const VidRect r{pick(0, src->width - w), pick(0, src->height - h), 0, 0};
    const VidRect rect{r.left, r.top, r.left + w, r.top + h};
    const int x = pick(0, dst->width - w), y = pick(0, dst->height - h);
    const bool keyed = round % 5 != 0;
    std::vector<uint8_t> want = dst->pixels;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const uint8_t v = src->pixels[size_t(rect.top + j) * size_t(src->pitch) + size_t(rect.left + i)];
        if (!keyed || v != key) want[size_t(y + j) * size_t(dst->pitch) + size_t(x + i)] = v;
      }
    ASSERT_EQ(VidBltFast(dst, x, y, src, rect, keyed), VidResult::Ok);
    ASSERT_EQ(dst->pixels, want) << "round " << round << ": " << w << "x" << h << " to " << x << "," << y;
    VidReleaseSurface(src);
    VidReleaseSurface(dst);
  }
}

TEST(KeyedBlit, OverlappingCopyWithinOneSurfaceReadsTheSourceAsItWas) {
  std::mt19937 rng(5);
  VidSurface* s = VidCreateSurface(67, 20);
  s->pixels = SpriteBytes(rng, s->pixels.size(), 9);
  VidSetColorKey(s, 9);
  std::vector<uint8_t> want = s->pixels;
  const VidRect rect{3, 2, 60, 15};
  for (int j = 0; j < 13; ++j)
    for (int i = 0; i < 57; ++i) {
      const uint8_t v = s->pixels[size_t(2 + j) * size_t(s->pitch) + size_t(3 + i)];
      if (v != 9) want[size_t(4 + j) * size_t(s->pitch) + size_t(5 + i)] = v;
    }
  ASSERT_EQ(VidBltFast(s, 5, 4, s, rect, true), VidResult::Ok);
  EXPECT_EQ(s->pixels, want);
  VidReleaseSurface(s);
}

// Copies whose rows follow each other in both surfaces (one block) or are tile rows (32 bytes),
// beside widths and pitches that just miss those forms, keyed and plain, against a byte loop;
// the padding bytes at the end of each row are compared too.
TEST(KeyedBlit, WholeRowsAndTileRowsMatchThePlainCopy) {
  struct Case {
    int srcW, srcH, dstW, dstH, w, h, sx, sy, x, y;
  };
  const Case cases[] = {
      {64, 9, 64, 9, 64, 9, 0, 0, 0, 0},          // whole surface, one block
      {64, 9, 64, 12, 64, 5, 0, 3, 0, 6},         // whole rows, a band
      {62, 9, 62, 9, 62, 9, 0, 0, 0, 0},          // full width, padded pitch: row by row
      {64, 9, 68, 9, 64, 9, 0, 0, 0, 0},          // full source rows, wider destination
      {68, 9, 64, 9, 64, 9, 4, 0, 0, 0},          // full destination rows from a wider source
      {160, 64, 100, 70, 32, 32, 32, 32, 37, 5},  // tile rows between different pitches
      {32, 32, 32, 32, 32, 32, 0, 0, 0, 0},       // a tile of its own width: one block
      {33, 8, 40, 8, 33, 8, 0, 0, 2, 0},          // one byte more than a tile row
  };
  std::mt19937 rng(17);
  for (const Case& c : cases)
    for (bool keyed : {false, true}) {
      VidSurface* src = VidCreateSurface(c.srcW, c.srcH);
      VidSurface* dst = VidCreateSurface(c.dstW, c.dstH);
      src->pixels = SpriteBytes(rng, src->pixels.size(), 4);
      for (auto& v : dst->pixels) v = uint8_t(rng());
      VidSetColorKey(src, 4);
      std::vector<uint8_t> want = dst->pixels;
      for (int j = 0; j < c.h; ++j)
        for (int i = 0; i < c.w; ++i) {
          const uint8_t v = src->pixels[size_t(c.sy + j) * size_t(src->pitch) + size_t(c.sx + i)];
          if (!keyed || v != 4) want[size_t(c.y + j) * size_t(dst->pitch) + size_t(c.x + i)] = v;
        }
      const VidRect rect{c.sx, c.sy, c.sx + c.w, c.sy + c.h};
      ASSERT_EQ(VidBltFast(dst, c.x, c.y, src, rect, keyed), VidResult::Ok);
      EXPECT_EQ(dst->pixels, want) << c.w << "x" << c.h << " from " << c.srcW << " wide to " << c.dstW
                                   << " wide, keyed " << keyed;
      VidReleaseSurface(src);
      VidReleaseSurface(dst);
    }
}

TEST(Exchange, TradesContentsOnlyBetweenSurfacesOfOneShapeThatAreFree) {
  struct Case {
    const char* what;
    int w, h;   // the second surface (the first is 12 x 5)
    bool lock;  // the second surface locked
    VidResult result;
  };
  const Case cases[] = {
      {"same shape", 12, 5, false, VidResult::Ok},
      {"other width", 11, 5, false, VidResult::InvalidParams},  // same pitch, other width
      {"other height", 12, 6, false, VidResult::InvalidParams},
      {"locked", 12, 5, true, VidResult::InvalidParams},
  };
  for (const Case& c : cases) {
    VidSurface* a = VidCreateSurface(12, 5);
    VidSurface* b = VidCreateSurface(c.w, c.h);
    VidFill(a, nullptr, 1);
    VidFill(b, nullptr, 2);
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    if (c.lock) {
      ASSERT_EQ(VidLock(b, &bits, &pitch), VidResult::Ok);
    }
    const std::vector<uint8_t> aBefore = a->pixels, bBefore = b->pixels;
    EXPECT_EQ(VidExchange(a, b), c.result) << c.what;
    EXPECT_EQ(VidExchange(b, a), c.result) << c.what << ", the other way round";
    if (c.result == VidResult::Ok) {
      // Traded twice: back where they were; once more, each holds the other's.
      ASSERT_EQ(VidExchange(a, b), VidResult::Ok);
      EXPECT_EQ(a->pixels, bBefore);
      EXPECT_EQ(b->pixels, aBefore);
    } else {
      EXPECT_EQ(a->pixels, aBefore) << c.what;
      EXPECT_EQ(b->pixels, bBefore) << c.what;
    }
    if (c.lock) VidUnlock(b);
    VidReleaseSurface(a);
    VidReleaseSurface(b);
  }
  EXPECT_EQ(VidExchange(nullptr, nullptr), VidResult::InvalidParams);
}

}  // namespace
