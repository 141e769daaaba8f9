// The item animation table ("Dat\ItemAni.dat", LoadItemAnimations): a count, then four-byte
// entries. Only entries that arrived whole exist, at most 256; the lookup finds exactly those,
// and a second load replaces the first without a leak.
#include <vector>

#include "base/bytes.h"
#include "fuzz/support/fuzz_support.h"
#include "game/cellobject.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  {
    fuzz::InScratchDir here;
    fuzz::WriteFile("Dat/ItemAni.dat", bytes);
    LoadItemAnimations();
    LoadItemAnimations();
  }
  uint32_t whole = 0;
  if (size >= 4) {
    const uint32_t declared = LoadLe32(data);
    const uint32_t present = uint32_t((size - 4) / 4);
    whole = declared < present ? declared : present;
    if (whole > 256) whole = 256;
  }
  Check(ItemAnimations.count == int32_t(whole));
  for (uint32_t kind = 0; kind < 300; ++kind) {
    const ItemAnimEntry* e = FindItemAnimation(uint16_t(kind));
    Check((e != nullptr) == (kind < whole));
    if (e) Check(e->column == data[4 + 4 * kind] && e->row == data[5 + 4 * kind]);
  }
  Check(FindItemAnimation(0xFFFF) == nullptr);
  FreeItemAnimations();
  return 0;
}
