// Cell objects (appearance and drawing), their sprite table, and triggers.
#include "game/cellobject.h"

#include <cstring>

#include "base/bytes.h"
#include "base/datafile.h"
#include "game/field.h"
#include "game/person.h"
#include "game/play.h"
#include "game/stage.h"
#include "graphics/catalogue.h"

ItemAnimationTable ItemAnimations;

namespace {

// Bounds the allocation, as the count comes straight from the file.
constexpr size_t kItemAnimLimit = 256;

}  // namespace

CellObject::~CellObject() = default;

// The time shares its bytes with the column and row, so only the pair that fits the condition has
// meaning: 0x01000503 is condition 1, child, column 5, row 3, and its time field then holds 1283
// without being used. The object starts hidden, even under ShowAtOnce.
void CellObject::Init(uint16_t newKind, uint8_t newColumn, uint8_t newRow, uint32_t conditions) {
  kind = newKind;
  column = newColumn;
  row = newRow;
  condition = uint8_t(conditions >> 24);
  conditionPerson = uint8_t(conditions >> 16);
  conditionColumn = uint8_t(conditions >> 8);
  conditionRow = uint8_t(conditions);
  conditionTime = int16_t(uint16_t(conditions));
  shown = 0;
  frame = 0;
}

// An object whose condition is met now is drawn from the next call on, as the drawing branch comes
// first. Once shown it stays shown, even if the condition no longer holds.
void CellObject::Update() {
  if (kind == CellNothing) return;
  if (shown) {
    DrawAt(int32_t(column) * 32 - View.scrollX, int32_t(row) * 32 - View.scrollY);
    return;
  }
  switch (condition) {
    case ShowAtOnce: shown = 1; break;
    case ShowAtTime:
      if (Stage.elapsed >= conditionTime) shown = 1;
      break;
    case ShowOnPersonCell: {
      int32_t index = conditionPerson == 0 ? Stage.childIndex : conditionPerson == 1 ? Stage.playerIndex : 0;
      // The person may not exist; the object then stays hidden and is tested again next frame.
      if (index < 0 || index >= Stage.personCount || !Stage.persons || !Stage.persons[index]) break;
      const Person* p = Stage.persons[index];
      if (p->CellX() == conditionColumn && p->CellY() == conditionRow) shown = 1;
      break;
    }
    default:  // an unknown condition never shows the object
      break;
  }
}

// Does not look at `shown`, so the caller decides whether a hidden object may be drawn.
void CellObject::DrawAt(int32_t x, int32_t y) const {
  const ItemAnimEntry* e = FindItemAnimation(kind);
  if (!e || !Tiles4 || !VideoCanvas) return;
  // Sprite cells are 32 pixels wide and high: entry column 3, row 1, with frame 0, is the
  // rectangle (96, 32) to (128, 64).
  const int32_t sx = (int32_t(e->column) + frame) * 32, sy = int32_t(e->row) * 32;
  const DDRect source{sx, sy, sx + 32, sy + 32};
  Tiles4->DrawPart(x, y, source, VideoCanvas->Handle(), 1);
}

// The old table goes first, so a file that cannot be opened leaves an empty table, and
// FindItemAnimation then returns null for every kind.
void LoadItemAnimations() {
  FreeItemAnimations();
  DataFile file;
  if (!file.Open("Dat\\ItemAni.dat", DataFileMode::Read)) return;
  uint8_t head[4] = {};
  uint32_t got = 0;
  if (file.ReadCounted(head, 4, &got) && got == 4) {
    uint32_t count = LoadLe32(head);
    if (count > kItemAnimLimit) count = kItemAnimLimit;
    ItemAnimations.entries = new ItemAnimEntry[count ? count : 1];
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t r[4];
      if (!file.ReadCounted(r, 4, &got) || got != 4) break;
      ItemAnimEntry& e = ItemAnimations.entries[i];
      e.column = r[0];
      e.row = r[1];
      e.unused[0] = r[2];
      e.unused[1] = r[3];
      // Grows only after a whole record. A file that promises 31 entries but ends after 10 leaves
      // count at 10, and lookups stop there.
      ItemAnimations.count = int32_t(i + 1);
    }
  }
  file.Close();
}

void FreeItemAnimations() {
  delete[] ItemAnimations.entries;
  ItemAnimations.entries = nullptr;
  ItemAnimations.count = 0;
}

const ItemAnimEntry* FindItemAnimation(uint16_t kind) {
  if (!ItemAnimations.entries || kind >= ItemAnimations.count) return nullptr;
  return &ItemAnimations.entries[kind];
}

Trigger::~Trigger() = default;

// Kinds up to TriggerChildReverse watch the child and the rest the father, so the order of the
// trigger enum decides who is watched.
void Trigger::Update() {
  if (kind >= TriggerKindCount) return;
  const int32_t index = kind <= TriggerChildReverse ? Stage.childIndex : Stage.playerIndex;
  if (index < 0 || index >= Stage.personCount || !Stage.persons || !Stage.persons[index]) return;
  Person* p = Stage.persons[index];
  // Compares pixels, not cells: a person partway into the cell does not set it off. For column 3,
  // X must be exactly 96.
  if (p->X() != int32_t(column) * 32 || p->Y() != int32_t(row) * 32) return;
  // Keeps the index within the four directions of the turn tables.
  const uint8_t d = p->Direction() & 3;
  switch (kind) {
    case TriggerGoal: StageGoal(); break;
    case TriggerMiss: StageMiss("trigger"); break;
    case TriggerChildClockwise:
    case TriggerFatherClockwise: p->Turn(kTurnClockwise[d]); break;
    case TriggerChildCounterClockwise:
    case TriggerFatherCounterClockwise: p->Turn(kTurnCounterClockwise[d]); break;
    case TriggerChildReverse:
    case TriggerFatherReverse: p->Turn(kTurnReverse[d]); break;
    default: break;
  }
}
