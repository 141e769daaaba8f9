// Small 8-bit Windows bitmaps written by tests, to be packed into containers with the
// library's own CompressBmpFile / AddBmpToRZP.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/bytes.h"

namespace testbmp {

// An 8-bit picture: pixels top-down, width * height, no padding; palette red, green, blue.
struct Bitmap8 {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  uint8_t palette[256][3] = {};
  Bitmap8(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
  uint8_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Writes the picture as a bitmap file: headers, 256 colours, rows bottom-up, each padded
// with zeros to 4 bytes. A file that cannot be written shows up as the packing call failing.
inline void WriteBmp8(const std::string& path, const Bitmap8& p) {
  const int stride = (p.width + 3) & ~3;
  std::vector<uint8_t> b(54 + 1024 + size_t(stride) * size_t(p.height), 0);
  auto put32 = [&](size_t at, uint32_t v) { StoreLe32(&b[at], v); };
  b[0] = 'B', b[1] = 'M';
  put32(2, uint32_t(b.size()));
  put32(10, 54 + 1024);
  put32(14, 40);
  put32(18, uint32_t(p.width));
  put32(22, uint32_t(p.height));
  b[26] = 1, b[28] = 8;
  put32(34, uint32_t(stride * p.height));
  put32(46, 256);
  for (int i = 0; i < 256; ++i) {
    b[54 + size_t(i) * 4 + 0] = p.palette[i][2];  // blue
    b[54 + size_t(i) * 4 + 1] = p.palette[i][1];  // green
    b[54 + size_t(i) * 4 + 2] = p.palette[i][0];  // red
  }
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      b[54 + 1024 + size_t(p.height - 1 - y) * size_t(stride) + size_t(x)] =
          p.pixels[size_t(y) * size_t(p.width) + size_t(x)];
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

}  // namespace testbmp
