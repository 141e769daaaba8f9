// Small fixtures for the container library tests: a private temporary folder, bitmaps and
// containers assembled byte by byte, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "rzp2.h"

namespace rzptest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void Set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
inline void Set16(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
inline uint32_t Get32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
inline uint16_t Get16(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

inline int Stride(int width) { return (width + 3) & ~3; }

Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& bytes);
bool Exists(const std::string& path);
// Names in a folder (no "." and ".."), sorted.
std::vector<std::string> ListDir(const std::string& dir);

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// A palette of 256 colours (red, green, blue), distinct per seed.
Bytes TestPalette(int seed);

// An 8-bit picture: rows in file order (bottom row first for a normal bitmap), each of stride
// bytes; the alignment bytes are filled with `pad` so tests can see whether they travel.
struct Picture {
  int width = 0;
  int height = 0;
  Bytes rows;  // Stride(width) * height
};
Picture TestPicture(int width, int height, int seed, uint8_t pad = 0xA5);
// Pixels without alignment bytes, in memory order.
Bytes PixelsOf(const Picture& p);

// Options for assembling a bitmap file, including broken ones.
struct BmpOptions {
  uint16_t bitCount = 8;
  uint32_t compression = 0;
  int64_t imageSize = -1;  // -1: stride x height
  uint32_t coloursUsed = 256;
  bool topDown = false;  // store a negative height (rows are then top row first)
};
Bytes MakeBmp(const Picture& p, const Bytes& palette, const BmpOptions& o = {});

// A container assembled by hand: header fields, palettes, entries and a tail of stream bytes
// whose entry offsets are given relative to the end of the directory.
struct RawEntry {
  std::string name;
  int32_t mode = 1;
  int32_t palette = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t offset = 0;  // absolute when absoluteOffset, else from the end of the directory
  bool absoluteOffset = false;
  uint32_t controlLength = 0;
  uint32_t dataLength = 0;
  int64_t byteSize = -1;  // -1: stride x height
};
constexpr int32_t kAuto = INT32_MIN;
struct RawContainer {
  char version = '2';
  int32_t paletteCount = kAuto;  // kAuto: palettes.size() / 768
  int32_t imageCount = kAuto;    // kAuto: entries.size()
  Bytes palettes;
  std::vector<RawEntry> entries;
  Bytes streams;
};
Bytes MakeContainer(const RawContainer& c);
// One image coded by the given streams, stored right after the directory.
RawContainer OneImage(int width, int height, const Bytes& control, const Bytes& data);
// Adds an image coded by the first controlLength and dataLength bytes of the given streams,
// stored after the streams the container already holds.
void AddImage(RawContainer* c, int width, int height, const Bytes& control, const Bytes& data, size_t controlLength,
              size_t dataLength);
inline void AddImage(RawContainer* c, int width, int height, const Bytes& control, const Bytes& data) {
  AddImage(c, width, height, control, data, control.size(), data.size());
}

// What a container file holds, parsed independently of the library.
struct ParsedEntry {
  std::string name;
  int32_t mode, palette, width, height;
  uint32_t offset, controlLength, dataLength, byteSize;
  Bytes control, data;
};
struct Parsed {
  int paletteCount = 0, imageCount = 0;
  std::vector<Bytes> palettes;
  std::vector<ParsedEntry> entries;
};
Parsed ParseContainer(const Bytes& file);

}  // namespace rzptest
