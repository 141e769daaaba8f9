// The run-length scheme of the pixel streams. Every control byte describes one run: bit 7 set
// for a literal run (the next count data bytes are its colours), clear for a repeat run (one
// data byte is the colour of all its pixels); bits 0-6 are the pixel count, 1-127.

#include <cstring>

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

}  // namespace rzp
