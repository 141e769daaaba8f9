// Group `town`: Bmp/Tiles.rzp (Tiles0..Tiles4), Dat/MapDat.dat, Dat/PsnAni.dat and
// Dat/ItemAni.dat. With MKASSETS_TOWN_PREVIEW=DIR in the environment it also writes PNGs
// of every sheet and a mock street scene there, for looking at the art.
#include "town/town.h"

#include <cstdlib>
#include <filesystem>

#include "base/bytes.h"
#include "palette/palette.h"
#include "town/paint.h"

namespace town {
namespace {

// The table is 776 bytes: two little-endian 32-bit values of 256, then 256 records of three bytes,
// a 16-bit index and one attribute byte. The position in TileCatalogue() is the tile number, so
// moving a catalogue entry moves its attribute to another tile.
std::vector<uint8_t> MapDat() {
  const auto& cat = TileCatalogue();
  // Every index 0..255 gets a record; indices without a picture are blocked (4), so a
  // stray index in a stage shows as a black cell no one walks into.
  std::vector<uint8_t> b;
  AppendLe32(b, 256);
  AppendLe32(b, 256);
  for (int i = 0; i < 256; ++i) {
    AppendLe16(b, uint16_t(i));
    b.push_back(i < int(cat.size()) ? cat[size_t(i)].attr : 4);
  }
  return b;
}

// Writes the number of sets, then for each set its own length and its entries at four bytes each.
// Sets may differ in length, so a reader has to walk the lengths in order to find a later set.
std::vector<uint8_t> PsnAni() {
  const auto sets = PersonAnimationTable();
  std::vector<uint8_t> b;
  AppendLe32(b, uint32_t(sets.size()));
  for (const auto& set : sets) {
    AppendLe32(b, uint32_t(set.size()));
    for (const AnimEntry& e : set) b.insert(b.end(), {e.column, e.row, e.frames, e.hold});
  }
  return b;
}

// Uses the same four-byte record as PsnAni, but as one flat list behind a single count. The cell
// follows from the kind: column is the remainder and row the quotient of k by kObjectColumns, so
// the object sheet has to be drawn in that order.
std::vector<uint8_t> ItemAni() {
  std::vector<uint8_t> b;
  AppendLe32(b, kObjectKinds);
  for (int k = 0; k < kObjectKinds; ++k)
    b.insert(b.end(), {uint8_t(k % kObjectColumns), uint8_t(k / kObjectColumns), 0, 0});
  return b;
}

// The array position is a contract: Build turns index i into the name Tiles<i>.bmp, and MockScene
// and WritePreviews pick sheets by the same numbers.
struct Sheets {
  mk::Image8 tiles[5];
};

Sheets BuildAll(const std::string& assetsDir) {
  Sheets s;
  s.tiles[0] = BuildTileSheet();
  s.tiles[1] = BuildPersonSheet(assetsDir);
  s.tiles[2] = BuildChildSheet(0, assetsDir);
  s.tiles[3] = BuildChildSheet(1, assetsDir);
  s.tiles[4] = BuildObjectSheet();
  return s;
}

// A little street: a house row, a road with a crossing, a river with a bridge, the goal
// house, signs and items, and the persons standing about.
mk::Image8 MockScene(const Sheets& s) {
  // Tile numbers as laid out in docs/tiles.md.
  const int kRows = 10, kCols = 14;
  const int g = 0, pv = 25;
  // In the sums on bases such as 5, 64, 122, 138 and 170, the addends mark the sides where the
  // piece continues: 1 up, 2 right, 4 down, 8 left. The road piece 5 + 2 + 4 + 8 thus joins the
  // vertical 5 + 1 + 4 below it.
  const int map[kRows][kCols] = {
      {122 + 2 + 4, 122 + 2 + 4 + 8, 122 + 4 + 8, g, 117, g, 186, 187, 188, g, 138 + 4 + 2, 138 + 4 + 8 + 2,
       138 + 4 + 8, 118},
      {122 + 1 + 2, 122 + 1 + 2 + 8, 122 + 1 + 8, 2, g, 3, 189, 190, 191, 1, 138 + 1 + 2, 138 + 1 + 2 + 8, 138 + 1 + 8,
       g},
      {154 + 2, 158 + 3, 154 + 1, 101 + 2, 101 + 8 + 2, 101 + 8, 192, 193, 194, 85 + 2, 162 + 2, 166 + 3, 162 + 1, 119},
      {pv, pv, pv, pv, pv, pv, pv, 195, pv, pv, pv, 29, pv, pv},
      {5 + 2, 5 + 2 + 8, 5 + 2 + 8, 21, 5 + 2 + 8, 5 + 2 + 4 + 8, 5 + 2 + 8, 5 + 2 + 8, 5 + 2 + 8, 5 + 2 + 8,
       5 + 2 + 8 + 4, 5 + 2 + 8, 5 + 2 + 8, 5 + 8},
      {pv, pv, 201, pv, pv, 5 + 1 + 4, pv, 203, pv, pv, 22, pv, 202, pv},
      {g, 2, g, 196, g, 5 + 1 + 4, g, 200, 117, g, 5 + 1 + 4, 1, 120, g},
      {64 + 2, 64 + 2 + 8, 64 + 2 + 8, 64 + 2 + 8, 64 + 2 + 8, 81, 64 + 2 + 8, 64 + 2 + 8, 64 + 2 + 8, 64 + 2 + 8, 81,
       64 + 8 + 4, g, 121},
      {3, 119, g, 205, g, 5 + 1 + 4, g, 170 + 2, 170 + 2 + 8, 170 + 8 + 4, 5 + 1 + 4, 64 + 1 + 4, 206, g},
      {g, g, 4, g, 48, 5 + 1 + 2, 5 + 2 + 8, 5 + 2 + 8, 5 + 2 + 8, 170 + 1, 5 + 1 + 8, 64 + 1, 207, 197},
  };
  mk::Image8 scene(kCols * kCell, kRows * kCell);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kCols; ++x) {
      const int t = map[y][x];
      // Tiles are numbered row by row, five to a row: tile 136 is cut from column 1, row 27.
      scene.blit(Crop(s.tiles[0], (t % 5) * kCell, (t / 5) * kCell, kCell, kCell), x * kCell, y * kCell);
    }
  // Objects go on after all tiles and before the persons, so whatever is drawn later covers what
  // shares its cell, as at column 12, row 4. Kind 17 comes from column 2, row 3 of the sheet.
  auto object = [&](int kind, int x, int y) {
    scene.blit(Crop(s.tiles[4], (kind % 5) * kCell, (kind / 5) * kCell, kCell, kCell), x * kCell, y * kCell, true, 0);
  };
  object(0, 3, 4), object(6, 8, 4), object(12, 10, 5), object(17, 12, 4), object(4, 2, 3), object(9, 4, 3),
      object(14, 9, 3), object(20, 5, 6), object(30, 10, 6), object(26, 5, 5), object(22, 13, 4), object(25, 6, 9),
      object(1, 11, 9), object(3, 0, 4), object(18, 5, 8);
  auto person = [&](const mk::Image8& sheet, int col, int row, int x, int y) {
    scene.blit(Crop(sheet, col * kCell, row * kCell, kCell, kCell), x * kCell, y * kCell, true, 0);
  };
  const auto anim = PersonAnimationTable();
  // A set holds four directions for each state, one after another, so state 1 with direction 2 is
  // entry 6. Nothing checks the range; set, state and direction must exist in the table.
  auto entry = [&](int set, int state, int dir) { return anim[size_t(set)][size_t(state * 4 + dir)]; };
  AnimEntry e = entry(0, 1, 0);
  // Adding to e.column takes a cell further right in the same row, to show another step of the
  // movement. Set 0 goes with the two child sheets, sets 1 to 3 with sheet 1.
  person(s.tiles[2], e.column + 1, e.row, 1, 4);
  e = entry(0, 0, 2);
  person(s.tiles[3], e.column, e.row, 7, 3);
  e = entry(1, 1, 1);
  person(s.tiles[1], e.column + 2, e.row, 6, 4);
  e = entry(2, 1, 0);
  person(s.tiles[1], e.column, e.row, 12, 4);
  e = entry(2, 1, 2);
  person(s.tiles[1], e.column, e.row, 10, 8);
  e = entry(3, 1, 3);
  person(s.tiles[1], e.column + 1, e.row, 5, 9);
  e = entry(0, 2, 1);
  person(s.tiles[2], e.column + 1, e.row, 9, 5);
  return scene;
}

void Build(const std::string& assetsDir, const std::string& gameDir) {
  const Sheets s = BuildAll(assetsDir);
  const mk::Palette pal = mk::GamePalette();
  std::vector<mk::PackItem> items;
  for (int i = 0; i < 5; ++i) items.push_back({"Tiles" + std::to_string(i) + ".bmp", s.tiles[i], 0});
  mk::PackContainer(gameDir + "/Bmp/Tiles.rzp", items, {pal});
  mk::WriteFile(gameDir + "/Dat/MapDat.dat", MapDat());
  mk::WriteFile(gameDir + "/Dat/PsnAni.dat", PsnAni());
  mk::WriteFile(gameDir + "/Dat/ItemAni.dat", ItemAni());
  // Previews come last, after the game files are written, and WritePreviews draws its own sheets
  // again instead of taking these.
  if (const char* dir = std::getenv("MKASSETS_TOWN_PREVIEW")) WritePreviews(assetsDir, dir);
}

}  // namespace

void WritePreviews(const std::string& assetsDir, const std::string& outDir) {
  mk::MakeDirs(outDir);
  const Sheets s = BuildAll(assetsDir);
  const mk::Palette day = mk::GamePalette(), dusk = mk::EveningPalette();
  // Starts at 1 because sheet 0 is written in slices below.
  for (int i = 1; i < 5; ++i) mk::WritePng8(outDir + "/Tiles" + std::to_string(i) + ".png", s.tiles[i], day, 3);
  // The tile sheet in parts of 50 tiles, large enough to see every pixel.
  for (int part = 0; part * 10 * kCell < s.tiles[0].h; ++part)
    mk::WritePng8(outDir + "/Tiles0-" + std::to_string(part) + ".png",
                  Crop(s.tiles[0], 0, part * 10 * kCell, s.tiles[0].w, 10 * kCell), day, 3);
  // Close-ups of the figures: four frames of each row, every figure.
  {
    // Columns 0 to 3 and 4 to 7 take the child sheets, which fill eight rows; columns 8 to 15 take
    // the right part of the person sheet, which needs the ninth.
    mk::Image8 close(16 * kCell, 9 * kCell);
    for (int r = 0; r < 8; ++r) {
      close.blit(Crop(s.tiles[2], 0, r * kCell, 4 * kCell, kCell), 0, r * kCell);
      close.blit(Crop(s.tiles[3], 0, r * kCell, 4 * kCell, kCell), 4 * kCell, r * kCell);
    }
    for (int r = 0; r < 9; ++r)
      close.blit(Crop(s.tiles[1], 8 * kCell, r * kCell, 8 * kCell, kCell), 8 * kCell, r * kCell);
    mk::WritePng8(outDir + "/figures.png", close, day, 4);
    // Cuts the picture into four blocks across and two down. The lower blocks are five cells high
    // to include the ninth row: part 6 covers columns 8 to 11, rows 4 to 8.
    for (int part = 0; part < 8; ++part)
      mk::WritePng8(
          outDir + "/close-" + std::to_string(part) + ".png",
          Crop(close, (part % 4) * 4 * kCell, (part / 4) * 4 * kCell, 4 * kCell, 4 * kCell + (part >= 4 ? kCell : 0)),
          day, 6);
  }
  const mk::Image8 scene = MockScene(s);
  mk::WritePng8(outDir + "/scene.png", scene, day, 2);
  // The pixels are the same palette indices as in scene.png; only the palette differs, which shows
  // how the art holds up in evening colours.
  mk::WritePng8(outDir + "/scene-dusk.png", scene, dusk, 2);
}

MKASSETS_GROUP(town, Build);

}  // namespace town
