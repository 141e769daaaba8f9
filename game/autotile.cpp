// The town legend's joining pieces (see autotile.h). Masks: 1 up, 2 right, 4 down, 8 left.
#include "game/autotile.h"

namespace tmq {

namespace {

// No uint8_t tile can equal -1, so a gap in a table never matches a real tile in InTable.
constexpr int kNoPiece = -1;

// Tile of each join mask, kNoPiece where the family has none.
struct PieceTable {
  // Indexed by the join mask, one bit for each side that joins, so 16 slots cover every
  // combination.
  int tile[16];
};

// Fills the table so that a tile number is its base plus its mask: river mask 6 gives 64 + 6 = 70.
// The masks must lie in 0..15, since they index the table directly.
constexpr PieceTable MakeTable(int base, const int* masks, int count) {
  PieceTable t{};
  for (int& v : t.tile) v = kNoPiece;
  for (int i = 0; i < count; ++i) t.tile[masks[i]] = base + masks[i];
  return t;
}

constexpr int kAllMasks[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Exactly the masks with two bits set: a river cell is a straight or a bend, with no end, fork or
// crossing.
constexpr int kRiverMasks[6] = {3, 5, 6, 9, 10, 12};
// Two adjacent sides or more. The straight masks 5 and 10 are absent, so a roof one cell wide or
// one cell high finds no piece.
constexpr int kRoofMasks[9] = {3, 6, 7, 9, 11, 12, 13, 14, 15};
// At most two joined sides: a hedge may stand alone, end or bend, but not fork.
constexpr int kHedgeMasks[11] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12};
// Walls have their own bits, 1 left and 2 right. Mask 0 is absent, which is why a wall alone is a
// fault.
constexpr int kWallMasks[3] = {1, 2, 3};

// The bases must keep the families apart. With the masks above, roads take 5..20, hedges 101..113,
// red roofs 125..137 and slate roofs 141..153. A base is itself a piece only where mask 0 is
// listed, as for roads and hedges.
constexpr int kRoadBase = 5, kRiverBase = 64, kRedBase = 122, kSlateBase = 138, kHedgeBase = 101;
constexpr int kWindowBase = 154, kDoorBase = 158;

constexpr PieceTable kRoad = MakeTable(kRoadBase, kAllMasks, 16);
constexpr PieceTable kRiver = MakeTable(kRiverBase, kRiverMasks, 6);
constexpr PieceTable kRed = MakeTable(kRedBase, kRoofMasks, 9);
constexpr PieceTable kSlate = MakeTable(kSlateBase, kRoofMasks, 9);
constexpr PieceTable kHedge = MakeTable(kHedgeBase, kHedgeMasks, 11);
constexpr PieceTable kWindow = MakeTable(kWindowBase, kWallMasks, 3);
constexpr PieceTable kDoor = MakeTable(kDoorBase, kWallMasks, 3);

bool InTable(const PieceTable& t, int tile) {
  for (int v : t.tile)
    if (v == tile) return true;
  return false;
}

// Indexed by the mask, for the fault text. Wall masks use other bits and must not be looked up
// here.
const char* const kJoinNames[16] = {"alone",
                                    "up",
                                    "right",
                                    "up, right",
                                    "down",
                                    "up, down",
                                    "right, down",
                                    "up, right, down",
                                    "left",
                                    "up, left",
                                    "right, left",
                                    "up, right, left",
                                    "down, left",
                                    "up, down, left",
                                    "right, down, left",
                                    "up, right, down, left"};

struct Dir {
  int dx, dy, bit;
};
// The bits match the mask order above, and y grows downwards. Negating dx and dy gives the
// opposite side, which the edge rule below relies on.
constexpr Dir kDirs[4] = {{0, -1, 1}, {1, 0, 2}, {0, 1, 4}, {-1, 0, 8}};

// The family at a cell; Other with `edge` set outside the map.
TileFamily FamilyAt(const StageData& s, int x, int y, bool* edge) {
  *edge = x < 0 || y < 0 || x >= s.width || y >= s.height;
  // The tile is read only once the cell is known to be inside the map.
  return *edge ? TileFamily::Other : FamilyOfTile(s.Tile(x, y));
}

const char* FamilyName(TileFamily f) {
  switch (f) {
    case TileFamily::Road: return "road";
    case TileFamily::River: return "river";
    case TileFamily::RedRoof: return "red roof";
    case TileFamily::SlateRoof: return "slate roof";
    case TileFamily::Hedge: return "hedge";
    default: return "wall";
  }
}

}  // namespace

// The families share no tile, so the order of these tests does not affect the answer.
TileFamily FamilyOfTile(uint8_t tile) {
  if (InTable(kRoad, tile)) return TileFamily::Road;
  if (tile == 21 || tile == 22 || tile == 195) return TileFamily::Zebra;
  if (InTable(kRiver, tile)) return TileFamily::River;
  if (tile == 80 || tile == 81) return TileFamily::Bridge;
  if (InTable(kRed, tile)) return TileFamily::RedRoof;
  if (InTable(kSlate, tile)) return TileFamily::SlateRoof;
  if (InTable(kWindow, tile) || InTable(kDoor, tile)) return TileFamily::Wall;
  if (InTable(kHedge, tile)) return TileFamily::Hedge;
  return TileFamily::Other;
}

// Collects a mask of the sides that join, then looks it up in the family's table. The cell itself
// must lie inside the map. Only neighbour families count, not the pieces they show now, and the
// result stays in the cell's family, so running it again on its own output changes nothing.
uint8_t JoiningPiece(const StageData& s, int x, int y, AutotileFault* fault) {
  const uint8_t tile = s.Tile(x, y);
  const TileFamily fam = FamilyOfTile(tile);
  const PieceTable* table = nullptr;
  switch (fam) {
    case TileFamily::Road: table = &kRoad; break;
    case TileFamily::River: table = &kRiver; break;
    case TileFamily::RedRoof: table = &kRed; break;
    case TileFamily::SlateRoof: table = &kSlate; break;
    case TileFamily::Hedge: table = &kHedge; break;
    // Windows and doors join each other as one family, but the cell's own tile selects the table,
    // so a door stays a door.
    case TileFamily::Wall: table = InTable(kDoor, tile) ? &kDoor : &kWindow; break;
    default: return tile;
  }
  int mask = 0;
  bool edge = false;
  if (fam == TileFamily::Wall) {
    // Walls join left (1) and right (2) only.
    mask |= FamilyAt(s, x - 1, y, &edge) == TileFamily::Wall ? 1 : 0;
    mask |= FamilyAt(s, x + 1, y, &edge) == TileFamily::Wall ? 2 : 0;
  } else {
    // Only roads and rivers may run off the map; the other families end at its edge.
    const bool runsOn = fam == TileFamily::Road || fam == TileFamily::River;
    for (const Dir& d : kDirs) {
      const TileFamily nb = FamilyAt(s, x + d.dx, y + d.dy, &edge);
      bool ok;
      if (edge) {
        // Past the edge only what comes from the other side goes on.
        bool otherEdge = false;
        // Looks at the cell on the opposite side. A road at x = 0 with road at x = 1 and nothing
        // above or below gets bit 8 from the edge and bit 2 from its neighbour: mask 10, tile 15.
        // In a map one cell wide both sides are edges, so neither joins.
        const TileFamily back = FamilyAt(s, x - d.dx, y - d.dy, &otherEdge);
        ok = runsOn && !otherEdge && (back == fam || back == TileFamily::Zebra || back == TileFamily::Bridge);
      } else if (nb == TileFamily::Bridge) {
        // True when the step follows the road the bridge carries: tile 80 with a sideways step, or
        // 81 with an up or down step. A road joins then and a river joins otherwise, so a river
        // cell below an 80 joins it.
        const bool along = (s.Tile(x + d.dx, y + d.dy) == 80) == (d.dy == 0);
        ok = fam == TileFamily::Road ? along : fam == TileFamily::River ? !along : false;
      } else if (fam == TileFamily::Road) {
        ok = nb == TileFamily::Road || nb == TileFamily::Zebra;
      } else {
        ok = nb == fam;
      }
      if (ok) mask |= d.bit;
    }
  }
  const int piece = table->tile[mask];
  if (piece == kNoPiece) {
    if (fault) {
      fault->column = x;
      fault->row = y;
      fault->text = fam == TileFamily::Wall ? std::string("a house wall needs a neighbour wall")
                                            : std::string(FamilyName(fam)) + " cell joining " + kJoinNames[mask] +
                                                  " has no piece in the legend";
    }
    // `fault` is written only on this path, so callers can tell a fault from a normal result by
    // presetting it.
    return tile;
  }
  // The cast loses nothing: the highest piece is door mask 3, 158 + 3 = 161.
  return uint8_t(piece);
}

// Faults come back column by column, top to bottom; an empty list means that every joining cell
// found a piece.
std::vector<AutotileFault> AutotileAll(StageData* stage) {
  std::vector<AutotileFault> faults;
  std::vector<uint8_t> out = stage->tiles;
  for (int x = 0; x < stage->width; ++x)
    for (int y = 0; y < stage->height; ++y) {
      AutotileFault f;
      // -1 marks "no fault", since JoiningPiece sets the column only when it reports one.
      f.column = -1;
      // Tiles are stored column after column: with a height of 10, cell (2, 3) is at index 23.
      out[size_t(x) * stage->height + y] = JoiningPiece(*stage, x, y, &f);
      if (f.column >= 0) faults.push_back(f);
    }
  stage->tiles = out;
  return faults;
}

// Five cells are enough: a piece depends on its own cell and the four beside it, and the edge rule
// too looks no further than one step.
void AutotileAround(StageData* stage, int column, int row) {
  // Each piece is chosen from the tiles before this call, as AutotileAll does.
  const StageData before = *stage;
  const int cells[5][2] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (const auto& c : cells) {
    const int x = column + c[0], y = row + c[1];
    // The changed cell may lie on the border, and JoiningPiece must not be given a cell outside
    // the map.
    if (x < 0 || y < 0 || x >= stage->width || y >= stage->height) continue;
    // Faults are dropped here; a cell without a fitting piece keeps its tile.
    stage->Tile(x, y) = JoiningPiece(before, x, y, nullptr);
  }
}

}  // namespace tmq
