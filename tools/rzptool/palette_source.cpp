/*
 * Tries the bytes as a bitmap first and as a raw palette second; 768 bytes that begin with "BM"
 * are judged as a bitmap and get no second try.
 */
#include "palette_source.h"

#include <cstring>

bool PaletteFromColourFile(const uint8_t* b, size_t size, uint8_t rgb[768], std::string* why) {
  auto u32 = [&](size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
  };
  if (size >= 54 && b[0] == 'B' && b[1] == 'M') {
    const uint32_t infoSize = u32(14);
    const unsigned bits = unsigned(b[28] | b[29] << 8);
    uint32_t colours = u32(46);
    if (infoSize < 40 || bits > 8 || bits == 0) {
      *why = "not a bitmap with a colour table of up to 256 colours";
      return false;
    }
    // Zero stands for the full table, 256 entries at 8 bits; the cap keeps the writes inside the
    // 768 bytes of rgb.
    if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
    const size_t table = 14 + size_t(infoSize);
    if (table > size || 4 * size_t(colours) > size - table) {
      *why = "the colour table is cut short";
      return false;
    }
    std::memset(rgb, 0, 768);
    // Table entries are four bytes, blue first, so red comes from offset 2.
    for (uint32_t i = 0; i < colours; ++i) {
      rgb[3 * i] = b[table + 4 * i + 2];
      rgb[3 * i + 1] = b[table + 4 * i + 1];
      rgb[3 * i + 2] = b[table + 4 * i];
    }
    return true;
  }
  if (size == 768) {
    std::memcpy(rgb, b, 768);
    return true;
  }
  *why = "neither a bitmap nor 768 bytes of red, green, blue";
  return false;
}
