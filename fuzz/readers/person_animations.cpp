// The person animation table ("Dat\PsnAni.dat", LoadPersonAnimations): a set count, then
// for each set an entry count and four-byte entries. Counts beyond what a person can use are
// limited (256 sets, 64 entries kept of each), what the file lacks is zero, the lookup finds
// exactly the entries that exist, and a second load replaces the first without a leak.
#include <vector>

#include "base/bytes.h"
#include "fuzz/support/fuzz_support.h"
#include "game/person.h"

using fuzz::Check;

namespace {

// The file read the way the table promises, as the reference the loaded table must match.
struct Cursor {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  bool ok = true;
  // A cut-off count reads as 0; a cut-off entry keeps the bytes that arrived.
  uint32_t U32(bool keepPart = false) {
    if (!ok) return 0;
    uint8_t b[4] = {};
    const size_t n = bytes.size() - at < 4 ? bytes.size() - at : 4;
    for (size_t i = 0; i < n; ++i) b[i] = bytes[at + i];
    at += n;
    ok = n == 4;
    return ok || keepPart ? LoadLe32(b) : 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  {
    fuzz::InScratchDir here;
    fuzz::WriteFile("Dat/PsnAni.dat", bytes);
    LoadPersonAnimations();
    LoadPersonAnimations();
  }
  const PersonAnimationTable& table = PersonAnimations;
  Cursor c{bytes};
  uint32_t sets = c.U32();
  if (sets > 256) sets = 256;
  Check(table.setCount == int32_t(sets));
  for (uint32_t s = 0; s < sets; ++s) {
    const uint32_t entries = c.ok ? c.U32() : 0;
    const uint32_t kept = entries < 64 ? entries : 64;
    Check(table.entryCounts[s] == int32_t(kept));
    for (uint32_t e = 0; e < entries && c.ok; ++e) {
      const uint32_t v = c.U32(true);
      if (e < kept) {
        const AnimEntry* a = FindAnimEntry(int32_t(s), int32_t(e));
        Check(a != nullptr && a->firstColumn == uint8_t(v) && a->row == uint8_t(v >> 8) &&
              a->frameCount == uint8_t(v >> 16) && a->frameHold == uint8_t(v >> 24));
      }
    }
    Check(FindAnimEntry(int32_t(s), -1) == nullptr && FindAnimEntry(int32_t(s), int32_t(kept)) == nullptr);
  }
  Check(FindAnimEntry(-1, 0) == nullptr && FindAnimEntry(int32_t(sets), 0) == nullptr);
  FreePersonAnimations();
  return 0;
}
