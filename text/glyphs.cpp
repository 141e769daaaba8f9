/*
 * Fills the glyph tables from the data files and searches them from the front for a character
 * code. An entry's position is its glyph number, and so also its cell in the font image.
 */
#include "text/glyphs.h"

#include <cstring>

#include "base/datafile.h"

int16_t GlyphTable[2][kGlyphCount] = {};
int16_t LatinTable[kLatinGlyphCount] = {};

namespace {

constexpr uint32_t kTableBytes = uint32_t(kGlyphCount) * 2;

// Reads one table file of `count` entries; what the file does not supply stays 0.
void ReadTable(DataFile& file, const char* path, int16_t* table, int32_t count = kGlyphCount) {
  uint8_t bytes[kTableBytes] = {};
  if (file.Open(path, DataFileMode::Read)) {
    file.Read(bytes, uint32_t(count) * 2);
    file.Close();
  }
  // Bytes 82 A0 become 0xA082, negative as int16_t; GlyphCode builds codes the same way, so the
  // two compare equal.
  for (int32_t j = 0; j < count; ++j) table[j] = int16_t(uint16_t(bytes[2 * j] | (bytes[2 * j + 1] << 8)));
}

}  // namespace

void LoadGlyphTables() {
  DataFile* file = new DataFile;
  ReadTable(*file, "Dat\\KanaTbl.dat", GlyphTable[0]);
  ReadTable(*file, "Dat\\KanaTbl2.dat", GlyphTable[1]);
  ReadTable(*file, "Dat\\LatinTbl.dat", LatinTable, kLatinGlyphCount);
  delete file;
}

int32_t FindGlyph(int32_t size, int16_t code) {
  if (IsLatinSize(size)) {
    for (int32_t j = 0; j < kLatinGlyphCount; ++j)
      if (LatinTable[j] == code) return j;
    return kLatinGlyphCount;
  }
  const int16_t* table = GlyphTable[size == kGlyphLarge ? 1 : 0];
  for (int32_t j = 0; j < kGlyphCount; ++j)
    if (table[j] == code) return j;
  // One past the last entry is still a drawable cell number: 264 at 11 a row is column 0 of row
  // 24.
  return kGlyphCount;
}
