// rzptool's colour files (PaletteFromColourFile, as `rzptool setpal` reads them). The input is
// the file. Taken or refused with a reason; a bitmap gives exactly its colour table (red,
// green, blue from its blue-green-red-reserved entries; colours it does not have are black)
// and 768 other bytes give themselves. Nothing is read outside the file.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "tools/rzptool/palette_source.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kColourFileLimit) return 0;
  const std::vector<uint8_t> file(data, data + size);  // exact size: a read past it is seen
  uint8_t rgb[768];
  std::memset(rgb, 0xCD, sizeof rgb);
  std::string why;
  if (!PaletteFromColourFile(file.data(), file.size(), rgb, &why)) {
    Check(!why.empty());
    return 0;
  }
  const bool bitmap = size >= 54 && data[0] == 'B' && data[1] == 'M';
  if (!bitmap) {
    Check(size == 768 && std::memcmp(rgb, data, 768) == 0);
    return 0;
  }
  auto u32 = [&](size_t at) {
    return uint32_t(data[at] | data[at + 1] << 8 | data[at + 2] << 16 | uint32_t(data[at + 3]) << 24);
  };
  const unsigned bits = unsigned(data[28] | data[29] << 8);
  Check(bits >= 1 && bits <= 8 && u32(14) >= 40);
  uint32_t colours = u32(46);
  if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
  const size_t table = 14 + size_t(u32(14));
  Check(table + 4 * size_t(colours) <= size);
  for (uint32_t i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      Check(rgb[3 * i + size_t(c)] == (i < colours ? data[table + 4 * i + 2 - size_t(c)] : 0));
  return 0;
}
