#include "game/rules.h"

#include <vector>

#include "audio/sound.h"
#include "base/app.h"
#include "base/random.h"
#include "game/cellobject.h"
#include "game/person.h"
#include "game/person_index.h"
#include "game/play.h"
#include "game/stage.h"

// ---- Map queries ----------------------------------------------------------------------

int32_t MapWidth() { return Stage.width < kMapCapacity ? Stage.width : kMapCapacity; }
// A larger declared size is cut to kMapCapacity, and cells beyond it count as outside the map.
int32_t MapHeight() { return Stage.height < kMapCapacity ? Stage.height : kMapCapacity; }

bool CellInMap(int32_t cx, int32_t cy) { return cx >= 0 && cy >= 0 && cx < MapWidth() && cy < MapHeight(); }

int32_t CellAttr(int32_t cx, int32_t cy) {
  if (!CellInMap(cx, cy)) return kAttrOutside;
  return TileAttr[Stage.tiles[cx][cy]];
}

CellObject* CellAt(int32_t cx, int32_t cy) { return CellInMap(cx, cy) ? Stage.cells[cx][cy] : nullptr; }

uint16_t KindAt(int32_t cx, int32_t cy) {
  const CellObject* c = CellAt(cx, cy);
  return c ? c->Kind() : uint16_t(CellNothing);
}

int32_t PersonCount() { return Stage.persons ? Stage.personCount : 0; }

Person* PersonAt(int32_t index) {
  if (index < 0 || index >= PersonCount()) return nullptr;
  return Stage.persons[index];
}

Person* TheChild() { return PersonAt(Stage.childIndex); }
Person* TheFather() { return PersonAt(Stage.playerIndex); }

int SignDirection(uint16_t kind) { return KindInfo(kind).signDirection; }

// The comparisons are strict, so squares that merely touch do not overlap: x 64 and 96 in one row
// miss each other, 64 and 95 meet.
bool SquaresOverlap(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return ax < bx + 32 && bx < ax + 32 && ay < by + 32 && by < ay + 32;
}

namespace {

// The cell of a pixel position; positions left of or above the map give negative cells.
int32_t PixelCell(int32_t p) { return p >= 0 ? p / 32 : -1 - (-1 - p) / 32; }

bool SightBlocked(int32_t px, int32_t py) {
  // PixelCell rounds down, so pixel -1 lies in cell -1 and not in cell 0.
  const int32_t a = CellAttr(PixelCell(px), PixelCell(py));
  return a == kAttrWall || a == kAttrSolid;
}

bool JunctionBlocked(int32_t cx, int32_t cy) { return CellAttr(cx, cy) != kAttrOpen; }

void PlayChildVoice(int32_t first, int32_t second) { PlaySound(Run.child ? second : first); }

}  // namespace

// ---- The child ------------------------------------------------------------------------

void SightCheck() {
  Person* child = TheChild();
  Person* father = TheFather();
  if (!child || !father) return;
  if (father->Ghost() || PlayMode.autopilot || father->DrugActive()) return;
  const uint8_t d = child->Direction();
  if (d > DirUp) return;
  const int32_t reach = Run.child ? 4 : 3;
  const int32_t sideReach = Run.child ? 2 : 1;
  const int32_t s = (d == DirRight || d == DirDown) ? 1 : -1;
  const bool horizontal = d == DirRight || d == DirLeft;
  const int32_t cx = child->X(), cy = child->Y();

  for (int32_t i = 0; i < reach; ++i) {
    const int32_t px = horizontal ? cx + i * s * 32 : cx;
    const int32_t py = horizontal ? cy : cy + i * s * 32;
    if (SightBlocked(px, py)) break;
    if (SquaresOverlap(px, py, father->X(), father->Y())) {
      PlayChildVoice(SndChild1Papa, SndChild2Papa);
      StageMiss("seen");
      return;
    }
  }
  for (int32_t side = 0; side < 2; ++side) {
    const int32_t step = (side == 0 ? s : -s) * 32;
    for (int32_t i = 1; i <= sideReach; ++i) {
      // Across the facing axis: up/down for a child facing right or left, else right/left.
      const int32_t px = horizontal ? cx : cx + i * step;
      const int32_t py = horizontal ? cy + i * step : cy;
      if (SightBlocked(px, py)) break;
      // Intended: unlike the look ahead, a side probe does not return; every overlapping
      // probe plays the voice and reports the miss again.
      if (SquaresOverlap(px, py, father->X(), father->Y())) {
        PlayChildVoice(SndChild1Papa, SndChild2Papa);
        StageMiss("seen");
      }
    }
  }
}

void ChildThink() {
  Person* child = TheChild();
  if (!child) return;
  const int32_t cx = child->CellX(), cy = child->CellY();
  uint8_t direction = child->Direction();

  SightCheck();

  if (!child->Ghost()) {
    if (CellAttr(cx, cy) == kAttrWall) StageMiss("wall");
    // A slide lasts until Update has also finished its animation and set the state back to
    // standing; until then the child decides nothing.
    if (!child->IsAligned() || child->AnimState() == AnimSlide) return;
    child->SetAnimState(AnimStand);
    if (KindAt(cx, cy) == CellSlippery) {
      PlayChildVoice(SndChild1Otto, SndChild2Otto);
      // An accepted slide moves the target, so the Walk at the end does nothing. If MoveBy refuses
      // the slide, the child is still aligned and that Walk applies instead.
      child->Slide(direction);
      if (CellObject* c = CellAt(cx, cy)) c->SetKind(CellSlipperySpent);
    }
    // Solid and water cells count only at rest, so a slide can pass over them. MoveBy admits water
    // as the end of a slide, though not of a walk.
    const int32_t attr = CellAttr(cx, cy);
    if (attr == kAttrWall || attr == kAttrSolid) {
      StageMiss("wall");
    } else if (attr == kAttrWater) {
      PlaySound(SndRiver);
      StageMiss("river");
    }
  }

  const uint16_t kind = KindAt(cx, cy);
  const int sign = SignDirection(kind);
  if (sign >= 0) {
    direction = uint8_t(sign);
  } else if (kind == CellManholeOpen && !child->Ghost()) {
    PlaySound(SndManHole);
    StageMiss("manhole");
  }
  // Without a sign the child keeps its direction; it picks no turn at an obstacle, and MoveBy then
  // leaves it standing.
  child->Walk(direction);
}

// ---- Trucks and abductors -------------------------------------------------------------

uint8_t JunctionTurn(int32_t index) {
  Person* p = PersonAt(index);
  if (!p) return DirRight;
  const int32_t cx = p->CellX(), cy = p->CellY();
  const uint8_t d = p->Direction();
  if (d == DirRight || d == DirLeft) {
    if (!JunctionBlocked(d == DirRight ? cx + 1 : cx - 1, cy)) return d;
    if (!JunctionBlocked(cx, cy - 1)) {
      const int32_t r = Random() % 2;
      return (r == 0 || JunctionBlocked(cx, cy + 1)) ? DirUp : DirDown;
    }
    if (!JunctionBlocked(cx, cy + 1)) return DirDown;
    return kTurnReverse[d];
  }
  if (d == DirDown || d == DirUp) {
    if (!JunctionBlocked(cx, d == DirDown ? cy + 1 : cy - 1)) return d;
    if (!JunctionBlocked(cx + 1, cy)) {
      const int32_t r = Random() % 2;
      return (r == 0 || JunctionBlocked(cx - 1, cy)) ? DirRight : DirLeft;
    }
    if (!JunctionBlocked(cx - 1, cy)) {
      // Intended: only this branch turns the person at once; the others leave it to Walk.
      p->Turn(DirLeft);
      return DirLeft;
    }
    return kTurnReverse[d];
  }
  return d;  // not a direction: no way to choose from
}

namespace {

// What a truck does to the person in slot i of the town when their squares overlap: a child or
// father is run over (a miss), a visible abductor is taken off the town.
void TruckMeets(const Person* truck, int32_t index, int32_t i) {
  if (i == index) return;
  Person* other = PersonAt(i);
  if (!other || other->Ghost() || other->Kind() == PersonRemoved) return;
  if (!SquaresOverlap(truck->X(), truck->Y(), other->X(), other->Y())) return;
  if (other->Kind() == PersonChild || other->Kind() == PersonFather) {
    PlaySound(SndTruck);
    StageMiss("truck");
  } else if (other->Kind() == PersonAbductor && other->Visible()) {
    other->Remove();
  }
}

}  // namespace

void TruckThink(int32_t index) {
  Person* truck = PersonAt(index);
  if (!truck) return;
  // Everyone the truck can act on, in the order of the town's array: from the index, only
  // those filed around the truck's cell (the others' squares cannot overlap its own), or,
  // without it, every person.
  if (PersonIndexOn) {
    std::vector<int32_t> near;
    PersonIndexNear(truck->X(), truck->Y(), &near);
    for (int32_t i : near) {
      if (const Person* other = PersonAt(i); other && other->Kind() == PersonRemoved) PersonIndexForget(other);
      else TruckMeets(truck, index, i);
    }
  } else {
    const int32_t n = PersonCount();
    for (int32_t i = 0; i < n; ++i) TruckMeets(truck, index, i);
  }
  if (!truck->IsAligned()) return;
  uint8_t direction = JunctionTurn(index);
  const int sign = SignDirection(KindAt(truck->CellX(), truck->CellY()));
  if (sign >= 0) direction = uint8_t(sign);
  truck->Walk(direction);
}

void AbductorThink(int32_t index) {
  Person* abductor = PersonAt(index);
  if (!abductor) return;
  // With a limit of 100 and an abductorTime of 30, the abductor waits at 69 elapsed units and
  // appears at 70.
  if (Stage.timeLimit - Stage.elapsed > Stage.abductorTime) return;
  abductor->SetVisible(1);
  Person* child = TheChild();
  if (!child || child->Ghost()) return;
  if (SquaresOverlap(abductor->X(), abductor->Y(), child->X(), child->Y())) {
    PlaySound(SndAbductor);
    StageMiss("abductor");
  } else if (abductor->IsAligned()) {
    abductor->Walk(JunctionTurn(index));
  }
}
