// Field-by-field equality of two stages (every field the stage file holds), for the round
// trips of the stage fuzz targets. Comparing written bytes instead would hide a field the
// writer drops.
#pragma once

#include <cstring>

#include "game/stage.h"

namespace fuzz {

inline bool SameStage(const StageData& a, const StageData& b) {
  if (a.timeLimit != b.timeLimit || a.abductorTime != b.abductorTime || a.width != b.width || a.height != b.height ||
      a.title != b.title || a.goalSoundName != b.goalSoundName || a.tiles != b.tiles ||
      a.persons.size() != b.persons.size() || a.cells.size() != b.cells.size() ||
      a.triggers.size() != b.triggers.size())
    return false;
  for (size_t i = 0; i < a.persons.size(); ++i) {
    const StagePersonRecord &p = a.persons[i], &q = b.persons[i];
    if (p.kind != q.kind || p.column != q.column || p.row != q.row || p.direction != q.direction) return false;
  }
  for (size_t i = 0; i < a.cells.size(); ++i) {
    const StageCellRecord &c = a.cells[i], &d = b.cells[i];
    if (c.kind != d.kind || std::memcmp(c.unused, d.unused, sizeof c.unused) != 0 || c.Conditions() != d.Conditions())
      return false;
  }
  for (size_t i = 0; i < a.triggers.size(); ++i) {
    const StageTriggerRecord &t = a.triggers[i], &u = b.triggers[i];
    if (t.kind != u.kind || t.column != u.column || t.row != u.row) return false;
  }
  return true;
}

}  // namespace fuzz
