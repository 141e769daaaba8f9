#include "platform/frame_convert.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <emmintrin.h>
#define FRAME_CONVERT_SSE2 1
#else
#define FRAME_CONVERT_SSE2 0
#endif

PictureLayout FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
  PictureLayout l;
  if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
    l.scale = 0;
    return l;
  }
  const int scale = std::min(windowWidth / pictureWidth, windowHeight / pictureHeight);
  if (scale >= 1) {
    l.scale = scale;
    l.width = pictureWidth * scale;
    l.height = pictureHeight * scale;
  } else {
    // Reduced: the full width when the window is relatively taller, else the full height.
    l.scale = 0;
    if (int64_t(windowWidth) * pictureHeight <= int64_t(windowHeight) * pictureWidth) {
      l.width = windowWidth;
      l.height = std::max(1, int(int64_t(windowWidth) * pictureHeight / pictureWidth));
    } else {
      l.height = windowHeight;
      l.width = std::max(1, int(int64_t(windowHeight) * pictureWidth / pictureHeight));
    }
  }
  l.x = (windowWidth - l.width) / 2;
  l.y = (windowHeight - l.height) / 2;
  return l;
}

namespace {

// The first column from the left where the rows differ (width when they are equal).
int FirstDifference(const uint8_t* a, const uint8_t* b, int width) {
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    uint64_t u, v;
    std::memcpy(&u, a + x, 8);
    std::memcpy(&v, b + x, 8);
    if (u != v) break;
  }
  while (x < width && a[x] == b[x]) ++x;
  return x;
}

// One past the last column where the rows differ, for rows known to differ at or after from.
int LastDifference(const uint8_t* a, const uint8_t* b, int from, int width) {
  int x = width;
  for (; x - 8 >= from; x -= 8) {
    uint64_t u, v;
    std::memcpy(&u, a + x - 8, 8);
    std::memcpy(&v, b + x - 8, 8);
    if (u != v) break;
  }
  while (x > from && a[x - 1] == b[x - 1]) --x;
  return x;
}

}  // namespace

int DiffFrame(const uint8_t* frame, int framePitch, uint8_t* shown, int shownPitch, int width, int height,
              FrameSpan* spans, int maxSpans) {
  if (maxSpans < 1 || width <= 0 || height <= 0) return 0;
  int count = 0;
  bool open = false;  // the last span ends at the row above
  for (int y = 0; y < height; ++y) {
    const uint8_t* now = frame + size_t(y) * size_t(framePitch);
    uint8_t* before = shown + size_t(y) * size_t(shownPitch);
    if (std::memcmp(now, before, size_t(width)) == 0) {
      open = false;
      continue;
    }
    const int x0 = FirstDifference(now, before, width);
    const int x1 = LastDifference(now, before, x0, width);
    std::memcpy(before + x0, now + x0, size_t(x1 - x0));
    if (open || count == maxSpans) {
      FrameSpan& s = spans[count - 1];
      s.x0 = std::min(s.x0, x0);
      s.x1 = std::max(s.x1, x1);
      s.y1 = y + 1;
    } else {
      spans[count++] = FrameSpan{x0, y, x1, y + 1};
    }
    open = true;
  }
  return count;
}

void ConvertScaledPlain(const uint8_t* src, int srcPitch, const uint32_t* lut, const FrameSpan& s, int scale,
                        uint8_t* dst, int dstPitch) {
  const int w = s.x1 - s.x0;
  if (w <= 0 || scale < 1) return;
  const size_t rowBytes = size_t(w) * size_t(scale) * 4;
  for (int y = s.y0; y < s.y1; ++y) {
    const uint8_t* in = src + size_t(y) * size_t(srcPitch) + size_t(s.x0);
    uint8_t* first = dst + size_t(y) * size_t(scale) * size_t(dstPitch) + size_t(s.x0) * size_t(scale) * 4;
    uint32_t* out = reinterpret_cast<uint32_t*>(first);
    switch (scale) {
      case 1:
        for (int x = 0; x < w; ++x) out[x] = lut[in[x]];
        break;
      case 2:
        for (int x = 0; x < w; ++x) {
          const uint64_t v = lut[in[x]] * 0x100000001ull;
          std::memcpy(out + 2 * x, &v, 8);
        }
        break;
      default:
        for (int x = 0; x < w; ++x) {
          const uint32_t v = lut[in[x]];
          for (int k = 0; k < scale; ++k) *out++ = v;
        }
        break;
    }
    for (int k = 1; k < scale; ++k) std::memcpy(first + size_t(k) * size_t(dstPitch), first, rowBytes);
  }
}

#if FRAME_CONVERT_SSE2
namespace {

// The table values of in[0..3].
inline __m128i Lookup4(const uint8_t* in, const uint32_t* lut) {
  return _mm_setr_epi32(int(lut[in[0]]), int(lut[in[1]]), int(lut[in[2]]), int(lut[in[3]]));
}

// Spans of at least this many window bytes are written with stores that go around the cache.
// The display server reads the window's pixels from another core after each frame, so the
// lines a whole frame (every frame of a fade) writes are seldom in this core's cache, and an
// ordinary store first fetches its line: in the running game (play with misses and fades)
// whole frames took about 500 us this way against 770 us. A few small spans stay in the
// cache between frames far more often, and partly written lines are slow to stream.
constexpr size_t kStreamBytes = size_t(256) * 1024;

// kStream: around the cache, to an aligned address; else kAligned: an aligned store.
template <bool kStream, bool kAligned>
inline void Store(uint32_t* to, __m128i v) {
  if (kStream) _mm_stream_si128(reinterpret_cast<__m128i*>(to), v);
  else if (kAligned) _mm_store_si128(reinterpret_cast<__m128i*>(to), v);
  else _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
}

// One picture row at 1x: w pixels of `in` to `out`. With kAligned, out + head is on 16 bytes.
template <bool kStream, bool kAligned>
void Row1(const uint8_t* in, const uint32_t* lut, int w, int head, uint32_t* out) {
  int x = 0;
  for (; x < head && x < w; ++x) out[x] = lut[in[x]];
  for (; x + 4 <= w; x += 4) Store<kStream, kAligned>(out + x, Lookup4(in + x, lut));
  for (; x < w; ++x) out[x] = lut[in[x]];
}

// One picture row at 2x: w pixels of `in`, each twice side by side, into both window rows
// `a` and `b` from the same registers. With kAligned, a + 2 * head and b + 2 * head are on
// 16 bytes.
template <bool kStream, bool kAligned>
void Row2(const uint8_t* in, const uint32_t* lut, int w, int head, uint32_t* a, uint32_t* b) {
  auto one = [&](int x) {
    const uint64_t v = lut[in[x]] * 0x100000001ull;
    std::memcpy(a + 2 * x, &v, 8);
    std::memcpy(b + 2 * x, &v, 8);
  };
  int x = 0;
  for (; x < head && x < w; ++x) one(x);
  for (; x + 4 <= w; x += 4) {
    const __m128i v = Lookup4(in + x, lut);
    const __m128i lo = _mm_unpacklo_epi32(v, v), hi = _mm_unpackhi_epi32(v, v);
    Store<kStream, kAligned>(a + 2 * x, lo);
    Store<kStream, kAligned>(a + 2 * x + 4, hi);
    Store<kStream, kAligned>(b + 2 * x, lo);
    Store<kStream, kAligned>(b + 2 * x + 4, hi);
  }
  for (; x < w; ++x) one(x);
}

// Scale 1 or 2 with vector stores: aligned where the rows allow, and for large spans around
// the cache.
template <int kScale>
void ConvertVector(const uint8_t* src, int srcPitch, const uint32_t* lut, const FrameSpan& s, uint8_t* dst,
                   int dstPitch) {
  const int w = s.x1 - s.x0;
  const size_t pitch = size_t(dstPitch);
  uint8_t* first = dst + size_t(s.y0) * kScale * pitch + size_t(s.x0) * kScale * 4;
  // Every row starts on the same 16-byte phase when the pitch is a multiple of 16; the head
  // is the number of picture pixels to write one by one to reach it.
  const uintptr_t phase = reinterpret_cast<uintptr_t>(first) % 16;
  const bool aligned = pitch % 16 == 0 && phase % (4 * kScale) == 0;
  const int head = aligned ? int(((16 - phase) % 16) / (4 * kScale)) : 0;
  const bool stream = aligned && size_t(w) * kScale * 4 * size_t(s.y1 - s.y0) * kScale >= kStreamBytes;
  for (int y = s.y0; y < s.y1; ++y) {
    const uint8_t* in = src + size_t(y) * size_t(srcPitch) + size_t(s.x0);
    uint32_t* a = reinterpret_cast<uint32_t*>(first + size_t(y - s.y0) * kScale * pitch);
    if (kScale == 1) {
      if (stream) Row1<true, true>(in, lut, w, head, a);
      else if (aligned) Row1<false, true>(in, lut, w, head, a);
      else Row1<false, false>(in, lut, w, head, a);
    } else {
      uint32_t* b = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(a) + pitch);
      if (stream) Row2<true, true>(in, lut, w, head, a, b);
      else if (aligned) Row2<false, true>(in, lut, w, head, a, b);
      else Row2<false, false>(in, lut, w, head, a, b);
    }
  }
  // The stores around the cache reach memory before the caller hands the pixels on.
  if (stream) _mm_sfence();
}

}  // namespace
#endif

void ConvertScaled(const uint8_t* src, int srcPitch, const uint32_t* lut, const FrameSpan& s, int scale, uint8_t* dst,
                   int dstPitch) {
#if FRAME_CONVERT_SSE2
  // Window pixels are 4-byte aligned; anything else takes the plain way.
  if (s.x1 > s.x0 && s.y1 > s.y0 && reinterpret_cast<uintptr_t>(dst) % 4 == 0 && dstPitch % 4 == 0) {
    if (scale == 1) return ConvertVector<1>(src, srcPitch, lut, s, dst, dstPitch);
    if (scale == 2) return ConvertVector<2>(src, srcPitch, lut, s, dst, dstPitch);
  }
#endif
  ConvertScaledPlain(src, srcPitch, lut, s, scale, dst, dstPitch);
}

void ConvertPlain(const uint8_t* src, int srcPitch, const uint32_t* lut, int width, int height, uint32_t* dst,
                  int dstPitch) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = src + size_t(y) * size_t(srcPitch);
    uint32_t* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + size_t(y) * size_t(dstPitch));
    for (int x = 0; x < width; ++x) out[x] = lut[in[x]];
  }
}

void ReduceSmooth(const uint32_t* src, int srcPitch, int srcWidth, int srcHeight, uint8_t* dst, int dstPitch, int width,
                  int height) {
  if (width <= 0 || height <= 0 || width > srcWidth || height > srcHeight) return;
  for (int y = 0; y < height; ++y) {
    const int sy0 = int(int64_t(y) * srcHeight / height);
    const int sy1 = std::max(sy0 + 1, int(int64_t(y + 1) * srcHeight / height));
    uint32_t* out = reinterpret_cast<uint32_t*>(dst + size_t(y) * size_t(dstPitch));
    for (int x = 0; x < width; ++x) {
      const int sx0 = int(int64_t(x) * srcWidth / width);
      const int sx1 = std::max(sx0 + 1, int(int64_t(x + 1) * srcWidth / width));
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int sy = sy0; sy < sy1; ++sy) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(src) + size_t(sy) * size_t(srcPitch));
        for (int sx = sx0; sx < sx1; ++sx) {
          const uint32_t v = row[sx];
          sum[0] += v & 0xFF;
          sum[1] += (v >> 8) & 0xFF;
          sum[2] += (v >> 16) & 0xFF;
          sum[3] += v >> 24;
        }
      }
      const uint32_t n = uint32_t((sy1 - sy0) * (sx1 - sx0));
      out[x] = (sum[0] + n / 2) / n | ((sum[1] + n / 2) / n) << 8 | ((sum[2] + n / 2) / n) << 16 |
               ((sum[3] + n / 2) / n) << 24;
    }
  }
}
