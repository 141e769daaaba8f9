#include "platform/video.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/platform.h"

namespace {

// A row of an unkeyed copy. Rows of tiles and sprites (16 to 64 bytes) are copied as 16-byte
// blocks in line, the last one overlapping the one before, which saves the call; other rows
// go to memcpy.
inline void CopyRow(uint8_t* d, const uint8_t* s, int32_t w) {
  if (w >= 16 && w <= 64) {
    int32_t i = 0;
    for (; i + 16 <= w; i += 16) std::memcpy(d + i, s + i, 16);
    if (i < w) std::memcpy(d + w - 16, s + w - 16, 16);
  } else {
    std::memcpy(d, s, size_t(w));
  }
}

VidStep g_failStep = VidStep::None;
bool g_device = false;
bool g_modeSet = false;
uint8_t g_palette[256 * 4] = {};
void (*g_beforeShownChange)() = nullptr;

// The primary's memory is what the backend was last given to show: a backend that kept it
// takes its copy before the memory changes.
inline void BeforeChange(const VidSurface* s) {
  if (s->primary && g_beforeShownChange) g_beforeShownChange();
}

VidResult Step(VidStep step) {
  if (g_failStep == step) {
    g_failStep = VidStep::None;
    return VidResult::Failed;
  }
  return VidResult::Ok;
}

VidSurface* NewSurface(int32_t w, int32_t h) {
  auto* s = new VidSurface;
  s->width = std::max<int32_t>(w, 0);
  s->height = std::max<int32_t>(h, 0);
  s->pitch = (s->width + 3) & ~3;
  s->pixels.assign(size_t(s->pitch) * size_t(s->height), 0);
  return s;
}

bool Inside(const VidSurface* s, int32_t x, int32_t y, int32_t w, int32_t h) {
  return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= s->width && y + h <= s->height;
}

}  // namespace

void VidFailStep(VidStep step) { g_failStep = step; }

VidResult VidCreateDevice() {
  if (const VidResult r = Step(VidStep::Create); r != VidResult::Ok) return r;
  g_device = true;
  return VidResult::Ok;
}

VidResult VidSetDisplayMode(int32_t width, int32_t height, int32_t bpp) {
  if (!g_device || width <= 0 || height <= 0 || bpp != 8) return VidResult::InvalidParams;
  if (const VidResult r = Step(VidStep::Mode); r != VidResult::Ok) return r;
  g_modeSet = true;
  return VidResult::Ok;
}

VidResult VidRestoreDisplayMode() {
  g_modeSet = false;
  return VidResult::Ok;
}

void VidReleaseDevice() {
  g_device = false;
  g_modeSet = false;
}

int VidDeviceExists() { return g_device ? 1 : 0; }

VidResult VidCreatePrimary(VidSurface** primary) {
  *primary = nullptr;
  if (!g_device || !g_modeSet) return VidResult::Failed;
  if (const VidResult r = Step(VidStep::Primary); r != VidResult::Ok) return r;
  VidSurface* p = NewSurface(640, 480);
  p->primary = true;
  p->back = NewSurface(640, 480);
  *primary = p;
  return VidResult::Ok;
}

VidResult VidGetAttachedBack(VidSurface* primary, VidSurface** back) {
  *back = nullptr;
  if (!primary || !primary->back) return VidResult::Failed;
  if (const VidResult r = Step(VidStep::Attach); r != VidResult::Ok) return r;
  *back = primary->back;
  return VidResult::Ok;
}

VidResult VidFlip(VidSurface* primary) {
  if (!primary || !primary->primary || !primary->back) return VidResult::InvalidParams;
  // The surfaces' memories trade places: the back buffer is shown, and drawing continues
  // into the old front buffer. Nothing draws into that one before the present below hands
  // the backend the new frame, so a backend that kept the old one's memory loses nothing.
  std::swap(primary->pixels, primary->back->pixels);
  PlatformPresent(primary->pixels.data(), primary->pitch, primary->width, primary->height, g_palette);
  return VidResult::Ok;
}

VidSurface* VidCreateSurface(int32_t width, int32_t height) { return NewSurface(width, height); }

void VidSetBeforeShownChange(void (*beforeChange)()) { g_beforeShownChange = beforeChange; }

void VidReleaseSurface(VidSurface* s) {
  if (!s) return;
  BeforeChange(s);
  if (s->back) VidReleaseSurface(s->back);
  delete s;
}

VidResult VidGetSize(VidSurface* s, int32_t* w, int32_t* h) {
  if (!s) return VidResult::InvalidParams;
  *w = s->width;
  *h = s->height;
  return VidResult::Ok;
}

VidResult VidSetColorKey(VidSurface* s, uint8_t index) {
  if (!s) return VidResult::InvalidParams;
  s->keyIndex = index;
  s->keySet = true;
  return VidResult::Ok;
}

VidResult VidFill(VidSurface* s, const VidRect* r, uint8_t index) {
  if (!s) return VidResult::InvalidParams;
  VidRect all{0, 0, s->width, s->height};
  const VidRect& f = r ? *r : all;
  if (!Inside(s, f.left, f.top, f.right - f.left, f.bottom - f.top)) return VidResult::InvalidParams;
  BeforeChange(s);
  for (int32_t y = f.top; y < f.bottom; ++y)
    std::memset(&s->pixels[size_t(y) * size_t(s->pitch) + size_t(f.left)], index, size_t(f.right - f.left));
  return VidResult::Ok;
}

VidResult VidBltFast(VidSurface* dst, int32_t x, int32_t y, VidSurface* src, const VidRect& r, bool keyed) {
  if (!dst || !src) return VidResult::InvalidParams;
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  if (!Inside(src, r.left, r.top, w, h) || !Inside(dst, x, y, w, h)) return VidResult::InvalidParams;
  if (w == 0 || h == 0) return VidResult::Ok;
  BeforeChange(dst);
  const bool useKey = keyed && src->keySet;
  const uint8_t key = src->keyIndex;
  if (src == dst) {
    // Overlapping copy within one surface: go through a scratch copy of the source.
    std::vector<uint8_t> tmp(size_t(w) * size_t(h));
    for (int32_t j = 0; j < h; ++j)
      std::memcpy(&tmp[size_t(j) * size_t(w)], &src->pixels[size_t(r.top + j) * size_t(src->pitch) + size_t(r.left)],
                  size_t(w));
    for (int32_t j = 0; j < h; ++j) {
      uint8_t* d = &dst->pixels[size_t(y + j) * size_t(dst->pitch) + size_t(x)];
      const uint8_t* s = &tmp[size_t(j) * size_t(w)];
      if (useKey) VidKeyedRow(d, s, w, key);
      else std::memcpy(d, s, size_t(w));
    }
    return VidResult::Ok;
  }
  // The row addresses are kept in locals: the stores through them could otherwise alias
  // the surfaces' fields, which would be read again for every row.
  const size_t dstPitch = size_t(dst->pitch), srcPitch = size_t(src->pitch);
  uint8_t* d = dst->pixels.data() + size_t(y) * dstPitch + size_t(x);
  const uint8_t* s = src->pixels.data() + size_t(r.top) * srcPitch + size_t(r.left);
  if (useKey) {
    for (int32_t j = 0; j < h; ++j, d += dstPitch, s += srcPitch) VidKeyedRow(d, s, w, key);
  } else if (size_t(w) == dstPitch && dstPitch == srcPitch) {
    // Whole rows of equal pitch follow each other in both surfaces: one block.
    std::memcpy(d, s, dstPitch * size_t(h));
  } else if (w == 32) {
    // A tile row.
    for (int32_t j = 0; j < h; ++j, d += dstPitch, s += srcPitch) {
      std::memcpy(d, s, 16);
      std::memcpy(d + 16, s + 16, 16);
    }
  } else {
    for (int32_t j = 0; j < h; ++j, d += dstPitch, s += srcPitch) CopyRow(d, s, w);
  }
  return VidResult::Ok;
}

VidResult VidExchange(VidSurface* a, VidSurface* b) {
  if (!a || !b || a->primary || b->primary || a->locked || b->locked) return VidResult::InvalidParams;
  if (a->width != b->width || a->height != b->height || a->pitch != b->pitch) return VidResult::InvalidParams;
  a->pixels.swap(b->pixels);
  return VidResult::Ok;
}

void VidKeyedRowPlain(uint8_t* dst, const uint8_t* src, int32_t width, uint8_t key) {
  for (int32_t i = 0; i < width; ++i)
    if (src[i] != key) dst[i] = src[i];
}

void VidKeyedRowPortable(uint8_t* dst, const uint8_t* src, int32_t width, uint8_t key) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t keys = key * 0x0101010101010101ull;
  int32_t i = 0;
  for (; i + 8 <= width; i += 8) {
    uint64_t s, d;
    std::memcpy(&s, src + i, 8);
    std::memcpy(&d, dst + i, 8);
    // The top bit of each byte of `keep` is set where the source byte differs from the key
    // (exactly: no carry crosses a byte), then spread over the byte.
    const uint64_t x = s ^ keys;
    const uint64_t keep = (((x & kLow7) + kLow7) | x) & ~kLow7;
    const uint64_t mask = (keep >> 7) * 0xFF;
    d = (d & ~mask) | (s & mask);
    std::memcpy(dst + i, &d, 8);
  }
  VidKeyedRowPlain(dst + i, src + i, width - i, key);
}

#if defined(__SSE2__)
namespace {
// 16 bytes from src over dst, the key's bytes left out. Doing a stretch twice gives the same
// bytes as doing it once, so the last stretch of a row may overlap the one before.
inline void Keyed16(uint8_t* dst, const uint8_t* src, __m128i keys) {
  const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  const __m128i isKey = _mm_cmpeq_epi8(s, keys);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(_mm_and_si128(isKey, d), _mm_andnot_si128(isKey, s)));
}
inline void Keyed8(uint8_t* dst, const uint8_t* src, __m128i keys) {
  const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
  const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst));
  const __m128i isKey = _mm_cmpeq_epi8(s, keys);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_or_si128(_mm_and_si128(isKey, d), _mm_andnot_si128(isKey, s)));
}
}  // namespace

void VidKeyedRow(uint8_t* dst, const uint8_t* src, int32_t width, uint8_t key) {
  const __m128i keys = _mm_set1_epi8(char(key));
  if (width >= 16) {
    int32_t i = 0;
    for (; i + 16 <= width; i += 16) Keyed16(dst + i, src + i, keys);
    if (i < width) Keyed16(dst + width - 16, src + width - 16, keys);
  } else if (width >= 8) {
    Keyed8(dst, src, keys);
    Keyed8(dst + width - 8, src + width - 8, keys);
  } else {
    VidKeyedRowPlain(dst, src, width, key);
  }
}
#else
void VidKeyedRow(uint8_t* dst, const uint8_t* src, int32_t width, uint8_t key) {
  VidKeyedRowPortable(dst, src, width, key);
}
#endif

VidResult VidLock(VidSurface* s, uint8_t** bits, int32_t* pitch) {
  if (!s) return VidResult::InvalidParams;
  if (s->locked) return VidResult::Locked;
  BeforeChange(s);  // the holder of the lock may write
  s->locked = true;
  *bits = s->pixels.data();
  *pitch = s->pitch;
  return VidResult::Ok;
}

VidResult VidUnlock(VidSurface* s) {
  if (!s || !s->locked) return VidResult::InvalidParams;
  s->locked = false;
  return VidResult::Ok;
}

VidResult VidSetPalette(const uint8_t* entries) {
  std::memcpy(g_palette, entries, sizeof g_palette);
  return VidResult::Ok;
}

const uint8_t* VidGetPalette() { return g_palette; }
