// The table of cell-object kinds: what each kind is and what the father can do with it.
#include "game/cellobject.h"

namespace {

// Marks an action the father cannot do: PickUpItem and UseItem return when the take or turn column
// they read holds it. CellNothing in a leaves column is different, as it empties the cell. A row's
// position is its kind number, so moving or inserting rows shifts every number used as a target.
// Turning sign-right (5) gives 7, then 6, 8 and 5 again: right, down, left, up. Taking
// manhole-closed (30) puts 25, the lid, in the hand and leaves CellManholeOpen, while a ghost
// carries off 30 whole.
constexpr uint16_t N = kNoKind;

// name, sign direction, collect, take as / leaves, ghost take as / leaves, turn, ghost turn, sound
constexpr CellKindInfo kKinds[CellKindCount] = {
    {"fixed-right", 0, CollectNone, N, N, 0, CellNothing, N, 2, 1},
    {"fixed-left", 1, CollectNone, N, N, 1, CellNothing, N, 3, 1},
    {"fixed-down", 2, CollectNone, N, N, 2, CellNothing, N, 1, 1},
    {"fixed-up", 3, CollectNone, N, N, 3, CellNothing, N, 0, 1},
    {"life", -1, CollectLife, N, N, N, N, N, N, 0},
    {"sign-right", 0, CollectNone, 5, CellNothing, 5, CellNothing, 7, 7, 1},
    {"sign-left", 1, CollectNone, 6, CellNothing, 6, CellNothing, 8, 8, 1},
    {"sign-down", 2, CollectNone, 7, CellNothing, 7, CellNothing, 6, 6, 1},
    {"sign-up", 3, CollectNone, 8, CellNothing, 8, CellNothing, 5, 5, 1},
    {"drug", -1, CollectDrug, N, N, N, N, N, N, 0},
    {"turnable-right", 0, CollectNone, N, N, 10, CellNothing, 12, 12, 1},
    {"turnable-left", 1, CollectNone, N, N, 11, CellNothing, 13, 13, 1},
    {"turnable-down", 2, CollectNone, N, N, 12, CellNothing, 11, 11, 1},
    {"turnable-up", 3, CollectNone, N, N, 13, CellNothing, 10, 10, 1},
    {"speed", -1, CollectSpeed, N, N, N, N, N, N, 0},
    {"carry-right", 0, CollectNone, 15, CellNothing, 15, CellNothing, N, 17, 1},
    {"carry-left", 1, CollectNone, 16, CellNothing, 16, CellNothing, N, 18, 1},
    {"carry-down", 2, CollectNone, 17, CellNothing, 17, CellNothing, N, 16, 1},
    {"carry-up", 3, CollectNone, 18, CellNothing, 18, CellNothing, N, 15, 1},
    {"life2", -1, CollectLife, N, N, N, N, N, N, 0},
    {"manhole", -1, CollectNone, N, N, 20, CellNothing, N, N, 0},
    {"light-green", -1, CollectNone, 21, CellNothing, 21, CellNothing, 22, 22, 0},
    {"light-yellow", -1, CollectNone, 22, CellNothing, 22, CellNothing, 23, 23, 0},
    {"light-red", -1, CollectNone, 23, CellNothing, 23, CellNothing, 21, 21, 0},
    {"none24", -1, CollectNone, N, N, N, N, N, N, 0},
    {"lid", -1, CollectNone, 25, CellNothing, 25, CellNothing, N, N, 0},
    {"slippery", -1, CollectNone, 26, CellNothing, 26, CellNothing, 27, 27, 0},
    {"slippery-spent", -1, CollectNone, 27, CellNothing, 27, CellNothing, 26, 26, 0},
    {"none28", -1, CollectNone, N, N, N, N, N, N, 0},
    {"marker", -1, CollectNone, N, N, N, N, N, N, 0},
    {"manhole-closed", -1, CollectNone, 25, CellManholeOpen, 30, CellNothing, N, N, 0},
};
// Every action column is N, so a kind number outside the table can be neither collected, taken nor
// turned, and callers need no range check.
constexpr CellKindInfo kNoEffect = {"", -1, CollectNone, N, N, N, N, N, N, 0};

}  // namespace

// The kind is unsigned, so the upper bound is enough. Both results are static constants, so the
// reference stays valid.
const CellKindInfo& KindInfo(uint16_t kind) { return kind < CellKindCount ? kKinds[kind] : kNoEffect; }
