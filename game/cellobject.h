// Cell objects (the thing lying on each map cell: signs, items, manholes, the slippery object)
// with their appearance conditions and sprites, and triggers (invisible event cells).
#pragma once

#include <cstdint>

// Cell-object kinds. Signs come in four groups of four, each group right, left, down, up.
enum : uint16_t {
  CellFixedSign = 0,  // 0..3: steers; only a ghost father turns or takes it
  CellExtraLife = 4,
  CellPortableSign = 5,  // 5..8: taken, put down and turned by the father
  CellDrug = 9,
  CellTurnableSign = 10,  // 10..13: turned, not taken (a ghost father takes it)
  CellSpeedUp = 14,
  CellPortableFixedSign = 15,  // 15..18: taken and put down, not turned (a ghost father turns it)
  CellExtraLife2 = 19,
  CellManholeOpen = 20,
  CellSwitch1 = 21,  // 21 -> 22 -> 23 -> 21; trucks may not enter a cell holding 23
  CellSwitch2 = 22,
  CellSwitch3 = 23,
  CellNone24 = 24,
  CellLid = 25,
  CellSlippery = 26,
  CellSlipperySpent = 27,
  CellNone28 = 28,
  CellPurgeMarker = 29,  // no behaviour; its sprite cell is the purge marker
  CellManholeClosed = 30,
  CellKindCount = 31,
  CellNothing = 255,
};

// What a kind is and what the father can do with it. A kind without an entry in the
// table (above 30, 255) does nothing.
struct CellKindInfo {
  const char* name;       // short name, as the stage text format writes it
  int8_t signDirection;   // 0..3 for signs of every group (steer child and trucks), else -1
  uint8_t collectEffect;  // CollectNone, CollectLife, CollectDrug, CollectSpeed
  uint16_t takeAs;        // kind put into the hand slot when taken, 0xFFFF: cannot be taken
  uint16_t takeLeaves;    // kind the cell holds after taking
  uint16_t ghostTakeAs;   // as takeAs, for a ghost father
  uint16_t ghostTakeLeaves;
  uint16_t turnTo;       // kind after turning/switching (UseItem), 0xFFFF: cannot be turned
  uint16_t ghostTurnTo;  // as turnTo, for a ghost father
  uint8_t turnSound;     // 1: turning it plays the sign sound
};
enum : uint8_t { CollectNone = 0, CollectLife = 1, CollectDrug = 2, CollectSpeed = 3 };
constexpr uint16_t kNoKind = 0xFFFF;

// The table entry of a kind; kinds outside 0..30 get an entry that does nothing.
const CellKindInfo& KindInfo(uint16_t kind);

// Appearance conditions.
enum : uint8_t { ShowAtOnce = 0, ShowOnPersonCell = 1, ShowAtTime = 2 };

class CellObject {
 public:
  CellObject() = default;
  virtual ~CellObject();
  CellObject(const CellObject&) = delete;
  CellObject& operator=(const CellObject&) = delete;

  // `conditions` is bytes 4..7 of the cell record as one little-endian value: its top byte is
  // the condition, then the condition person, the condition column, and the condition row in
  // the low byte; its low 16 bits are the condition time.
  void Init(uint16_t kind, uint8_t column, uint8_t row, uint32_t conditions);
  // Once per frame for every map cell: a hidden object tests its condition, a shown one is
  // drawn into VideoCanvas at its map position minus the view's scroll position.
  void Update();
  // Draws the sprite of the kind into VideoCanvas at (x, y); nothing for a kind without a
  // sprite entry.
  void DrawAt(int32_t x, int32_t y) const;
  // The kind, or 255 while the object is not shown yet.
  uint16_t Kind() const { return shown ? kind : uint16_t(CellNothing); }
  // Changes the kind; whether it is shown stays as it is.
  void SetKind(uint16_t newKind) { kind = newKind; }

  uint16_t kind = CellNothing;
  uint8_t column = 0;
  uint8_t row = 0;
  uint8_t condition = 0;
  uint8_t conditionPerson = 0;  // 0 child, 1 father, other values: the stage's first person
  uint8_t conditionColumn = 0;
  uint8_t conditionRow = 0;
  int16_t conditionTime = 0;
  int32_t shown = 0;
  uint8_t frame = 0;  // column offset added to the sprite cell; always 0
};

// Sprite cell of each kind in Tiles4 (32x32 cells), from "Dat\ItemAni.dat".
struct ItemAnimEntry {
  uint8_t column = 0;
  uint8_t row = 0;
  uint8_t unused[2] = {};
};
struct ItemAnimationTable {
  int32_t count = 0;  // entries that exist, one per kind from kind 0
  ItemAnimEntry* entries = nullptr;
};
extern ItemAnimationTable ItemAnimations;

// Reads "Dat\ItemAni.dat" (start-up). Only entries that arrived whole exist; the table holds
// at most 256 entries. Replaces an earlier table.
void LoadItemAnimations();
void FreeItemAnimations();
// The entry of a kind, or null when it does not exist.
const ItemAnimEntry* FindItemAnimation(uint16_t kind);

// Trigger kinds.
enum : uint8_t {
  TriggerGoal = 0,
  TriggerMiss = 1,
  TriggerChildClockwise = 2,
  TriggerChildCounterClockwise = 3,
  TriggerChildReverse = 4,
  TriggerFatherClockwise = 5,
  TriggerFatherCounterClockwise = 6,
  TriggerFatherReverse = 7,
  TriggerKindCount = 8,
};

class Trigger {
 public:
  Trigger() = default;
  virtual ~Trigger();
  Trigger(const Trigger&) = delete;
  Trigger& operator=(const Trigger&) = delete;

  void Init(uint8_t newKind, uint8_t newColumn, uint8_t newRow) {
    kind = newKind;
    column = newColumn;
    row = newRow;
  }
  // Once per update frame, before any person moves: when the watched person (the child for
  // kinds 0..4, the father for 5..7) stands exactly on the cell, the goal, the miss or the
  // turn happens. Unknown kinds do nothing.
  void Update();

  uint8_t kind = 0;
  uint8_t column = 0;
  uint8_t row = 0;
};
