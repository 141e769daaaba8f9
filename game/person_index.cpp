#include "game/person_index.h"

#include <algorithm>

#include "game/person.h"
#include "game/rules.h"
#include "game/stage.h"

bool PersonIndexOn = true;

namespace {

// Cells of the grid: the map's and one more on every side; a position farther out is filed
// in the nearest border cell (clamping keeps cells that are neighbours neighbours, so the nine
// cells around a truck still hold everyone who may touch it).
constexpr int32_t kSide = kMapCapacity + 2;

struct Index {
  bool valid = false;
  Person* const* persons = nullptr;  // the array and its length the index was made for
  int32_t count = 0;
  std::vector<int32_t> cells[kSide][kSide];  // slots of the filed persons, ascending
};
Index g_index;

int32_t GridCell(int32_t pixel) {
  const int32_t c = pixel >> 5;  // rounds down, also left of and above the map
  return std::clamp(c, int32_t(-1), kMapCapacity) + 1;
}

bool Filed(const Person* p) {
  const uint8_t k = p->Kind();
  return k == PersonChild || k == PersonFather || k == PersonAbductor;
}

void Build() {
  for (auto& column : g_index.cells)
    for (std::vector<int32_t>& cell : column) cell.clear();
  g_index.persons = Stage.persons;
  g_index.count = PersonCount();
  for (int32_t i = 0; i < g_index.count; ++i) {
    const Person* p = Stage.persons[i];
    if (p && Filed(p)) g_index.cells[GridCell(p->X())][GridCell(p->Y())].push_back(i);
  }
  g_index.valid = true;
}

bool Current() { return g_index.valid && g_index.persons == Stage.persons && g_index.count == PersonCount(); }

}  // namespace

void PersonIndexInvalidate() { g_index.valid = false; }

void PersonIndexMoved(const Person* p, int32_t oldX, int32_t oldY) {
  if (!Current() || !Filed(p)) return;
  const int32_t fromX = GridCell(oldX), fromY = GridCell(oldY), toX = GridCell(p->X()), toY = GridCell(p->Y());
  if (fromX == toX && fromY == toY) return;
  // The person's slot: its own index, when that is where the array holds it; otherwise the
  // index cannot follow it and is made anew.
  const int32_t slot = p->Index();
  if (slot < 0 || slot >= g_index.count || Stage.persons[slot] != p) {
    g_index.valid = false;
    return;
  }
  std::vector<int32_t>& from = g_index.cells[fromX][fromY];
  const auto at = std::lower_bound(from.begin(), from.end(), slot);
  if (at == from.end() || *at != slot) {
    g_index.valid = false;
    return;
  }
  from.erase(at);
  std::vector<int32_t>& to = g_index.cells[toX][toY];
  to.insert(std::lower_bound(to.begin(), to.end(), slot), slot);
}

void PersonIndexForget(const Person* p) {
  if (!Current()) return;
  const int32_t slot = p->Index();
  std::vector<int32_t>& cell = g_index.cells[GridCell(p->X())][GridCell(p->Y())];
  const auto at = std::lower_bound(cell.begin(), cell.end(), slot);
  if (slot < 0 || slot >= g_index.count || Stage.persons[slot] != p || at == cell.end() || *at != slot) {
    g_index.valid = false;
    return;
  }
  cell.erase(at);
}

void PersonIndexNear(int32_t x, int32_t y, std::vector<int32_t>* slots) {
  if (!Current()) Build();
  const size_t first = slots->size();
  const int32_t cx = GridCell(x), cy = GridCell(y);
  for (int32_t gx = std::max(cx - 1, 0); gx <= std::min(cx + 1, kSide - 1); ++gx)
    for (int32_t gy = std::max(cy - 1, 0); gy <= std::min(cy + 1, kSide - 1); ++gy) {
      const std::vector<int32_t>& cell = g_index.cells[gx][gy];
      // Each cell's slots are in order: merged into those of the cells before.
      const size_t middle = slots->size();
      slots->insert(slots->end(), cell.begin(), cell.end());
      if (middle > first && middle < slots->size())
        std::inplace_merge(slots->begin() + long(first), slots->begin() + long(middle), slots->end());
    }
}
