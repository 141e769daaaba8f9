// The behaviour of the persons that act on their own: the child, trucks and abductors, and
// the map queries the rules share.
#pragma once

#include <cstdint>

class Person;
class CellObject;

// Tile attributes (TileAttr): open ground; a wall the child fails in at any frame; a solid
// tile it fails on when it comes to rest there; water (only the sliding child crosses it);
// anything from kAttrClosed up is closed to everyone and has no other effect.
constexpr int32_t kAttrOpen = 0, kAttrWall = 1, kAttrSolid = 2, kAttrWater = 3, kAttrClosed = 4;
// Map queries. Cells outside the map count as blocked: CellAttr gives kAttrOutside for them
// (a solid wall that also hides the father), KindAt gives 255 (nothing) and CellAt null.
constexpr int32_t kAttrOutside = kAttrWall;
// The map's size in cells (limited to the 30x30 grid).
int32_t MapWidth();
int32_t MapHeight();
bool CellInMap(int32_t cx, int32_t cy);
int32_t CellAttr(int32_t cx, int32_t cy);
CellObject* CellAt(int32_t cx, int32_t cy);
// CellObject::Kind of the cell (255 for nothing, for an object not yet shown, or outside).
uint16_t KindAt(int32_t cx, int32_t cy);
// The person at `index` of Stage.persons, or null.
int32_t PersonCount();
Person* PersonAt(int32_t index);
Person* TheChild();
Person* TheFather();
// The direction a sign of any group points (0..3), or -1 for a kind that is no sign.
int SignDirection(uint16_t kind);
// Two 32x32 squares at these pixel positions share at least one pixel.
bool SquaresOverlap(int32_t ax, int32_t ay, int32_t bx, int32_t by);

// One frame of the child at Stage.childIndex.
void ChildThink();
// Whether the child sees the father (a miss, with the child's voice).
void SightCheck();
void TruckThink(int32_t index);
void AbductorThink(int32_t index);
// The direction a truck or abductor takes from its cell: straight on unless the way ahead
// is blocked, else a side (chosen by one draw of Random() when the first side looked at is
// open), else back.
uint8_t JunctionTurn(int32_t index);
