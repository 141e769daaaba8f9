// The town group: tile sheet, person sheets, object sheet and their tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/mkassets.h"

namespace town {

constexpr int kCell = 32;

// Tiles0: five tiles a row.
constexpr int kTileColumns = 5;
constexpr int kTileCount = 210;  // tiles 0..209 are drawn; the sheet has 42 rows
constexpr int kPurgeTile = 197;

struct TileInfo {
  std::string name;
  uint8_t attr = 0;
};
// The catalogue in tile order (index = tile number) and the sheet drawn from it.
const std::vector<TileInfo>& TileCatalogue();
mk::Image8 BuildTileSheet();

// Cell objects: kinds 0..30 on Tiles4 at column kind mod 5, row kind div 5.
constexpr int kObjectKinds = 31;
constexpr int kObjectColumns = 5;
constexpr int kObjectRows = 7;
const std::vector<std::string>& ObjectNames();
mk::Image8 BuildObjectSheet();

// Persons. Tiles2/Tiles3: one child each, 256x256. Tiles1: child 0 in the top-left
// 256x256 (replaced by the chosen child at stage start) and the other figures beside it.
struct AnimEntry {
  uint8_t column, row, frames, hold;
};
std::vector<std::vector<AnimEntry>> PersonAnimationTable();
mk::Image8 BuildChildSheet(int child, const std::string& assetsDir);
mk::Image8 BuildPersonSheet(const std::string& assetsDir);

// Sheets and a mock street scene as PNGs in outDir.
void WritePreviews(const std::string& assetsDir, const std::string& outDir);

}  // namespace town
