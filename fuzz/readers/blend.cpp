// The blend tables ("Dat\Blend.pal", LoadBlendTables): 256 rows of 256 bytes for the
// translucent table, then as many for the additive one. Each table byte the file holds is
// read into place; what a short file lacks keeps the former contents (zeros at start-up).
#include <cstring>

#include "fuzz/support/fuzz_support.h"
#include "graphics/display.h"
#include "graphics/palette.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::ScratchPath("Dat/Blend.pal");
  fuzz::WriteFile(path, data, size);
  std::memset(BlendTable, 0x5A, sizeof BlendTable);
  std::memset(AddTable, 0xA5, sizeof AddTable);
  LoadBlendTables(path.c_str());
  // The expected tables: the file's bytes where it has them, the former contents elsewhere.
  static uint8_t blend[sizeof BlendTable], add[sizeof AddTable];
  std::memset(blend, 0x5A, sizeof blend);
  std::memset(add, 0xA5, sizeof add);
  const size_t inBlend = size < sizeof blend ? size : sizeof blend;
  const size_t inAdd = size - inBlend < sizeof add ? size - inBlend : sizeof add;
  if (inBlend) std::memcpy(blend, data, inBlend);
  if (inAdd) std::memcpy(add, data + inBlend, inAdd);
  Check(std::memcmp(blend, BlendTable, sizeof blend) == 0 && std::memcmp(add, AddTable, sizeof add) == 0);
  // A missing file changes nothing.
  LoadBlendTables(fuzz::ScratchPath("Dat/none.pal").c_str());
  Check(size == 0 || BlendTable[0] == data[0]);
  return 0;
}
