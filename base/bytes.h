// Little-endian reads and writes of fixed-size integers in byte buffers, as the game's files
// store them. The caller makes sure the bytes are there (Append* grow the buffer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline uint16_t LoadLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int16_t LoadLeI16(const uint8_t* p) { return int16_t(LoadLe16(p)); }
inline int32_t LoadLeI32(const uint8_t* p) { return int32_t(LoadLe32(p)); }

inline void StoreLe16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void StoreLe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

inline void AppendLe16(std::vector<uint8_t>& b, uint16_t v) {
  const size_t at = b.size();
  b.resize(at + 2);
  StoreLe16(&b[at], v);
}
inline void AppendLe32(std::vector<uint8_t>& b, uint32_t v) {
  const size_t at = b.size();
  b.resize(at + 4);
  StoreLe32(&b[at], v);
}
