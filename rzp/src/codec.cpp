// The run-length scheme of the pixel streams. Every control byte describes one run: bit 7 set
// for a literal run (the next count data bytes are its colours), clear for a repeat run (one
// data byte is the colour of all its pixels); bits 0-6 are the pixel count, 1-127.

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "internal.h"

namespace rzp {

std::vector<uint8_t> GatherPixels(const uint8_t* image, int32_t width, size_t rows, size_t stride) {
  std::vector<uint8_t> pixels;
  if (width <= 0 || rows == 0 || !image) return pixels;
  pixels.resize(size_t(width) * rows);
  for (size_t y = 0; y < rows; ++y) std::memcpy(pixels.data() + y * size_t(width), image + y * stride, size_t(width));
  return pixels;
}

namespace {

// Stores at an index that only ever grows; out of a counting run nothing is stored.
struct Sink {
  std::vector<uint8_t>* v;
  void Set(size_t i, uint8_t value) {
    if (!v) return;
    if (i >= v->size()) v->resize(i + 1 + v->size() / 2);
    (*v)[i] = value;
  }
};

}  // namespace

void Encode(const std::vector<uint8_t>& p, Streams* out, uint32_t* controlLength, uint32_t* dataLength) {
  const size_t count = p.size();
  Sink control{out ? &out->control : nullptr};
  Sink data{out ? &out->data : nullptr};
  if (out) {
    out->control.assign(count / 2 + 16, 0);
    out->data.assign(count / 2 + 16, 0);
  }
  size_t k = 0, l = 0;
  unsigned q = 0;
  uint8_t a = 0, b = 0;
  for (size_t n = 0; n < count; ++n) {
    unsigned q0 = q;
    if (n + 1 < count) a = p[n + 1];
    if (n + 2 < count) b = p[n + 2];
    if ((q & 0x7F) == 127) {  // the open run is full
      q = 0;
      ++k;
      ++l;
      q0 = 0;
    }
    if (q0 & 0x80) {  // a literal run is open
      ++q;
      ++l;
      data.Set(l, p[n]);
      control.Set(k, uint8_t(q));
      if (n + 1 < count && a == b) {  // the next two pixels are equal: a repeat run follows
        q = 0;
        ++l;
        ++k;
        data.Set(l, a);
      }
    } else {  // a repeat run is open, or begins here
      data.Set(l, p[n]);
      ++q;
      control.Set(k, uint8_t(q));
      if (n + 1 < count && a != p[n]) {  // the run ends here
        q = 0;
        ++k;
        if (a == b) {
          ++l;
        } else {
          q = 0x80;
          control.Set(k, 0x80);
        }
      }
    }
  }
  if (out) {
    out->control.resize(k + 1);
    out->data.resize(l + 1);
  }
  if (controlLength) *controlLength = uint32_t(k + 1);
  if (dataLength) *dataLength = uint32_t(l + 1);
}

void CountPlainRuns(const std::vector<uint8_t>& pixels, uint32_t* controlLength, uint32_t* dataLength) {
  uint32_t cc = 0, dc = 0, r = 0;
  uint8_t v = 0;
  for (size_t n = 0; n < pixels.size(); ++n) {
    const uint8_t previous = v;
    if (r == 255) {
      ++cc;
      r = 0;
      continue;
    }
    if (n == 0) {
      ++cc;
      ++dc;
      r = 1;
      v = pixels[n];
      continue;
    }
    v = pixels[n];
    if (v == previous) {
      ++r;
    } else {
      ++cc;
      ++dc;
      r = 0;
    }
  }
  ++cc;
  ++dc;
  *controlLength = cc;
  *dataLength = dc;
}

int Decoder::Next(uint8_t* pixel) {
  while (left_ == 0) {
    if (controlPos_ >= controlLength_) return 0;
    const uint8_t c = control_[controlPos_++];
    left_ = c & 0x7Fu;
    literal_ = (c & 0x80u) != 0;
    if (left_ == 0) {
      // A run of no pixels still uses up one data byte (the empty image is coded as the
      // control byte 0 with one data byte); nothing is written for it.
      ++dataPos_;
      continue;
    }
    if (!literal_) {
      if (dataPos_ >= dataLength_) return -1;
      colour_ = data_[dataPos_++];
    }
  }
  if (literal_) {
    if (dataPos_ >= dataLength_) return -1;
    *pixel = data_[dataPos_++];
  } else {
    *pixel = colour_;
  }
  --left_;
  return 1;
}

namespace {

// Short runs are written byte by byte: a call to memset or memcpy costs more than a few
// stores.
constexpr size_t kShortRun = 8;

inline void Fill(uint8_t* to, uint8_t colour, size_t n) {
  if (n <= kShortRun) {
    for (size_t i = 0; i < n; ++i) to[i] = colour;
  } else {
    std::memset(to, colour, n);
  }
}

inline void Copy(uint8_t* to, const uint8_t* from, size_t n) {
  if (n <= kShortRun) {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  } else {
    std::memcpy(to, from, n);
  }
}

// Writes one run of n pixels from (row, x) on, crossing into the next rows as needed: the
// colours from `from` for a literal run, else `colour` throughout. Returns true once the
// picture's last pixel (the one before `end`) is written; the rest of the run is not.
template <bool kLiteral>
inline bool PutRun(const uint8_t* from, uint8_t colour, size_t n, size_t w, size_t stride, const uint8_t* end,
                   uint8_t*& row, size_t& x) {
  while (n > 0) {
    const size_t take = std::min(n, w - x);
    if (kLiteral) {
      Copy(row + x, from, take);
      from += take;
    } else {
      Fill(row + x, colour, take);
    }
    n -= take;
    x += take;
    if (x == w) {
      if (row + w == end) return true;
      row += stride;
      x = 0;
    }
  }
  return false;
}

// Where a decoding stands: the next control and data bytes, and the next pixel (its row and
// its column in it).
struct Position {
  size_t control = 0;
  size_t data = 0;
  uint8_t* row = nullptr;
  size_t x = 0;
};

// The exact decoding, from any position on: every run written pixel for pixel, every read
// checked against its stream. Returns DecodeRows' result.
int DecodeExact(const uint8_t* control, size_t controlLength, const uint8_t* data, size_t dataLength, uint8_t* end,
                size_t w, size_t stride, Position at) {
  size_t controlPos = at.control, dataPos = at.data;
  size_t x = at.x;  // column in the current row
  uint8_t* row = at.row;
  for (;;) {
    if (controlPos >= controlLength) return 1;
    const uint8_t c = control[controlPos++];
    size_t n = c & 0x7Fu;
    if (n == 0) {
      ++dataPos;  // an empty run still uses up one data byte
      continue;
    }
    if (c & 0x80u) {
      // A literal run: as many of its colours as the data stream holds.
      const size_t available = dataPos < dataLength ? dataLength - dataPos : 0;
      bool shortOfData = false;
      if (n > available) {
        n = available;
        shortOfData = true;
      }
      // Once the picture is complete the rest is not read.
      if (PutRun<true>(data + dataPos, 0, n, w, stride, end, row, x)) return 1;
      dataPos += n;
      if (shortOfData) return -1;
    } else {
      if (dataPos >= dataLength) return -1;
      const uint8_t colour = data[dataPos++];
      if (PutRun<false>(nullptr, colour, n, w, stride, end, row, x)) return 1;
    }
  }
}

// ---- Block decoding of pictures without alignment bytes ----------------------------------
//
// When the width is a multiple of 4 the rows follow one another with nothing between them,
// and the picture is one stretch of width x height bytes. The control stream is then taken
// in groups of kGroup runs. The groups from the first on whose pixels and data bytes
// (summed first, a group at a time) stay at least kSlack bytes short of the picture's and
// the data stream's ends are decoded without a check: each run stores a whole 32-byte block
// (128 bytes for a run longer than 32), taken from the data stream for a literal run or
// from a row of 32 copies of its colour for a repeat run, without a branch on the kind of
// run. What a block stores past its run is stored again by the runs after it; what the
// last blocks store past the last group's end is put back as it was, so that a decoding
// that stops there leaves the rest untouched. The runs after those groups go to the exact
// decoding.

constexpr size_t kGroup = 32;
constexpr size_t kBlock = 32;
constexpr size_t kLongBlock = 128;  // covers the longest run, 127 pixels
// A block reaches at most kSlack - 1 bytes past its run's end (a run longer than kBlock is at
// least kBlock + 1 bytes of its kLongBlock), both in the picture and in the data stream.
constexpr size_t kSlack = kLongBlock - kBlock;
constexpr size_t kAhead = 1024;  // how far ahead of the stores their lines are fetched

struct Tables {
  uint8_t copies[256][32];  // 32 copies of every colour
  uintptr_t literal[256];   // all ones for a literal run, else zero
  uint8_t step[256];        // data bytes a run uses up: its count for a literal run, else 1
  uint8_t count[256];       // pixels of a run
};

constexpr Tables MakeTables() {
  Tables t{};
  for (unsigned c = 0; c < 256; ++c) {
    const unsigned n = c & 0x7Fu;
    t.step[c] = uint8_t((c & 0x80u) && n != 0 ? n : 1);
    t.literal[c] = (c & 0x80u) ? ~uintptr_t(0) : 0;
    t.count[c] = uint8_t(n);
    for (size_t i = 0; i < kBlock; ++i) t.copies[c][i] = uint8_t(c);
  }
  return t;
}

alignas(64) constexpr Tables kTables = MakeTables();

// The pixels and data bytes of kGroup runs.
inline void SumGroup(const uint8_t* control, size_t* pixels, size_t* dataBytes) {
#if defined(__SSE2__)
  const __m128i low7 = _mm_set1_epi8(0x7F), one = _mm_set1_epi8(1), zero = _mm_setzero_si128();
  __m128i sumPixels = zero, sumData = zero;
  for (size_t i = 0; i < kGroup; i += 16) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(control + i));
    const __m128i n = _mm_and_si128(c, low7);
    // A literal run of n > 0 uses n data bytes, any other run one.
    const __m128i counted = _mm_andnot_si128(_mm_cmpeq_epi8(n, zero), _mm_cmplt_epi8(c, zero));
    const __m128i step = _mm_or_si128(_mm_and_si128(counted, n), _mm_andnot_si128(counted, one));
    sumPixels = _mm_add_epi64(sumPixels, _mm_sad_epu8(n, zero));
    sumData = _mm_add_epi64(sumData, _mm_sad_epu8(step, zero));
  }
  *pixels = size_t(_mm_cvtsi128_si32(sumPixels)) + size_t(_mm_cvtsi128_si32(_mm_srli_si128(sumPixels, 8)));
  *dataBytes = size_t(_mm_cvtsi128_si32(sumData)) + size_t(_mm_cvtsi128_si32(_mm_srli_si128(sumData, 8)));
#else
  size_t p = 0, d = 0;
  for (size_t i = 0; i < kGroup; ++i) {
    p += control[i] & 0x7Fu;
    d += kTables.step[control[i]];
  }
  *pixels = p;
  *dataBytes = d;
#endif
}

inline void Store32(uint8_t* to, const uint8_t* from) {
  std::memcpy(to, from, 16);
  std::memcpy(to + 16, from + 16, 16);
}

// Decodes runs that are known to fit (see above) from pixel out and data byte data on.
void DecodeGroups(const uint8_t* control, size_t runs, const uint8_t* data, uint8_t* out) {
  const uint8_t* const last = control + runs;
#pragma GCC unroll 4
  for (const uint8_t* at = control; at != last; ++at) {
    const unsigned c = *at;
    const size_t n = kTables.count[c];
    // The block's source without a branch: the data bytes for a literal run, the row of
    // copies of its colour for a repeat run.
    const uintptr_t literal = kTables.literal[c];
    const uintptr_t colours = uintptr_t(kTables.copies[*data]);
    const uint8_t* from = reinterpret_cast<const uint8_t*>(colours + ((uintptr_t(data) - colours) & literal));
    // The rows are written once, front to back: asking for the lines a little ahead for
    // writing keeps the stores from waiting on memory. (A prefetch past the picture is
    // harmless: it never faults; the address is made as a number, not as a pointer past
    // the buffer.)
    __builtin_prefetch(reinterpret_cast<const void*>(uintptr_t(out) + kAhead), 1);
    Store32(out, from);
    if (n > kBlock) {
      // A repeat run's later blocks are its colour's row again; a literal run's the data
      // that follows.
      const size_t next = kBlock & size_t(literal);
      Store32(out + kBlock, from + next);
      Store32(out + 2 * kBlock, from + 2 * next);
      Store32(out + 3 * kBlock, from + 3 * next);
    }
    out += n;
    data += kTables.step[c];
  }
}

#if defined(__SSE2__)
// Pictures with alignment bytes. Streams that are known to cover every pixel of the picture
// with the data they need: then a short run may store a whole 16-byte block, as long as the
// block ends inside its row, since the runs that follow write every byte of it again.
bool CoversPicture(const uint8_t* control, size_t controlLength, size_t dataLength, size_t pixels) {
  size_t covered = 0, needed = 0;
  for (size_t i = 0; i < controlLength; ++i) {
    // Without a branch on the kind of run: a literal run of n > 0 needs n data bytes, any
    // other run one.
    const size_t n = control[i] & 0x7Fu;
    const size_t literal = size_t(control[i] >> 7) & size_t(n != 0);
    needed += literal * n + (1 - literal);
    covered += n;
    if (covered >= pixels) return needed <= dataLength;
  }
  return false;
}

// The decoding of streams that cover the picture (CoversPicture). A run of up to 16 pixels
// that has 16 bytes of its row ahead of it, with 16 data bytes left to read, is stored as one
// block chosen without a branch: the data bytes for a literal run, its colour sixteen times
// for a repeat run. Longer runs and runs near a row's end are written exactly.
void DecodeCovered(const uint8_t* control, const uint8_t* data, size_t dataLength, uint8_t* out, size_t w,
                   size_t height, size_t stride) {
  size_t controlPos = 0, dataPos = 0, x = 0;
  uint8_t* row = out;
  uint8_t* const end = out + stride * (height - 1) + w;
  for (;;) {
    const uint8_t c = control[controlPos++];
    size_t n = c & 0x7Fu;
    const bool literal = (c & 0x80u) != 0;
    if (n <= 16 && x + 16 <= w && dataPos + 16 <= dataLength) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + dataPos));
      const __m128i colour = _mm_set1_epi8(char(data[dataPos]));
      const __m128i pick = _mm_set1_epi8(char(literal ? 0xFF : 0));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x),
                       _mm_or_si128(_mm_and_si128(pick, bytes), _mm_andnot_si128(pick, colour)));
      const size_t counted = size_t(literal) & size_t(n != 0);  // an empty run uses up one data byte
      dataPos += counted * n + (1 - counted);
      x += n;
    } else if (n == 0) {
      ++dataPos;
      continue;
    } else if (literal) {
      if (PutRun<true>(data + dataPos, 0, n, w, stride, end, row, x)) return;
      dataPos += n;
      continue;
    } else {
      const uint8_t colour = data[dataPos++];
      if (PutRun<false>(nullptr, colour, n, w, stride, end, row, x)) return;
      continue;
    }
    if (x == w) {
      if (row + w == end) return;
      row += stride;
      x = 0;
    }
  }
}
#endif

}  // namespace

int DecodeRows(const uint8_t* control, size_t controlLength, const uint8_t* data, size_t dataLength, uint8_t* out,
               int32_t width, int32_t height, size_t stride) {
  if (width <= 0 || height <= 0) return 1;
  const size_t w = size_t(width);
  uint8_t* const end = out + stride * size_t(height - 1) + w;  // one past the last pixel
  Position at;
  at.row = out;
  if (stride == w) {
    // The groups that fit, counted first; then they are decoded in one go, and the bytes
    // past their end that their last blocks may store are put back.
    const size_t pixels = w * size_t(height);
    size_t groups = 0, pos = 0, dataPos = 0;
    while ((groups + 1) * kGroup <= controlLength) {
      size_t groupPixels = 0, groupData = 0;
      SumGroup(control + groups * kGroup, &groupPixels, &groupData);
      if (pos + groupPixels + kSlack > pixels || dataPos + groupData + kSlack > dataLength) break;
      pos += groupPixels;
      dataPos += groupData;
      ++groups;
    }
    if (groups > 0) {
      uint8_t kept[kSlack];
      std::memcpy(kept, out + pos, kSlack);
      DecodeGroups(control, groups * kGroup, data, out);
      std::memcpy(out + pos, kept, kSlack);
    }
    at.control = groups * kGroup;
    at.data = dataPos;
    at.row = out + pos / w * w;
    at.x = pos % w;
  }
#if defined(__SSE2__)
  else if (CoversPicture(control, controlLength, dataLength, w * size_t(height))) {
    DecodeCovered(control, data, dataLength, out, w, size_t(height), stride);
    return 1;
  }
#endif
  return DecodeExact(control, controlLength, data, dataLength, end, w, stride, at);
}

}  // namespace rzp
