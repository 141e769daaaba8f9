// The glyph tables: the game's loader (LoadGlyphTables, "Dat\KanaTbl.dat" and
// "Dat\KanaTbl2.dat") and the stage tool's (LoadGlyphFile). The input's first two bytes are
// the length of the first file (little-endian); the rest of the input is cut there into the
// two files. A short file leaves zeros, the lookup finds the first entry of a code, and the
// tool reads the same codes as the game (with the bytes the other way round).
#include "text/glyphs.h"

#include <algorithm>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "game/stage_text.h"

using fuzz::Check;

namespace {

int16_t Entry(const std::string& file, int32_t j) {
  const auto byte = [&](size_t at) { return at < file.size() ? uint8_t(file[at]) : uint8_t(0); };
  return int16_t(uint16_t(byte(size_t(2 * j)) | byte(size_t(2 * j + 1)) << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const size_t cut = std::min<size_t>(size_t(data[0] | data[1] << 8), rest.size());
  const std::string files[2] = {rest.substr(0, cut), rest.substr(cut)};
  {
    fuzz::InScratchDir here;
    fuzz::WriteFile("Dat/KanaTbl.dat", reinterpret_cast<const uint8_t*>(files[0].data()), files[0].size());
    fuzz::WriteFile("Dat/KanaTbl2.dat", reinterpret_cast<const uint8_t*>(files[1].data()), files[1].size());
    LoadGlyphTables();
  }
  for (int t = 0; t < 2; ++t) {
    const int32_t glyphSize = t ? kGlyphLarge : kGlyphSmall;
    for (int32_t j = 0; j < kGlyphCount; ++j) Check(GlyphTable[t][j] == Entry(files[t], j));
    // The lookup of a sample of entries (each lookup walks the table).
    for (int32_t j = 0; j < kGlyphCount; j += 29) {
      const int16_t code = GlyphTable[t][j];
      const int32_t found = FindGlyph(glyphSize, code);
      Check(found <= j && GlyphTable[t][found] == code);
    }
  }
  // A code the small table does not hold is not found.
  for (int32_t code = -32768; code < 32768; code += 4099) {
    const bool held =
        std::find(GlyphTable[0], GlyphTable[0] + kGlyphCount, int16_t(code)) != GlyphTable[0] + kGlyphCount;
    Check((FindGlyph(kGlyphSmall, int16_t(code)) < kGlyphCount) == held);
  }

  uint16_t codes[264];
  const bool whole = tmq::LoadGlyphFile(fuzz::ScratchPath("Dat/KanaTbl.dat"), codes);
  Check(whole == (files[0].size() >= 528));
  if (whole)
    for (int32_t j = 0; j < kGlyphCount; ++j)
      Check(codes[j] == uint16_t(uint16_t(GlyphTable[0][j]) << 8 | uint16_t(GlyphTable[0][j]) >> 8));
  return 0;
}
