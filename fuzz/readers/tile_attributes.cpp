// The tile attribute table ("Dat\MapDat.dat"): the game's loader (LoadTileAttributes) and
// the stage tool's (LoadAttributeFile), which checks stages by the game's rules. Both must
// read any file into the same 256 attributes; records naming an index outside the table
// leave nothing behind.
#include <cstring>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "game/stage.h"
#include "game/stage_text.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    fuzz::InScratchDir here;
    fuzz::WriteFile("Dat/MapDat.dat", data, size);
    std::memset(TileAttr, 0xA5, sizeof TileAttr);  // the loader starts from zeros, whatever was there
    LoadTileAttributes();
  }
  uint8_t tool[256];
  Check(tmq::LoadAttributeFile(fuzz::ScratchPath("Dat/MapDat.dat"), tool));
  Check(std::memcmp(tool, TileAttr, sizeof tool) == 0);
  ReleaseTileAttributes();
  for (uint8_t a : TileAttr) Check(a == 0);
  return 0;
}
