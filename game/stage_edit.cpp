// The stage document and its edits (see stage_edit.h).
#include "game/stage_edit.h"

#include <algorithm>

#include "game/autotile.h"
#include "game/cellobject.h"
#include "game/person.h"

namespace tmq {

// Keeps one stage under edit and makes each change to it a single undo step. An edit that names a
// cell first checks or looks up that cell; it then copies the current stage, changes the copy and
// passes it to Commit, which compares file bytes and swaps the copy in if they differ. Undo and
// Redo move whole stages between two stacks and the current one. Check runs the stage checks and,
// when those count no faults, the loader on the written bytes.
StageData EmptyStage(int width, int height) {
  StageData s;
  s.width = uint8_t(std::clamp(width, 1, int(kMapCapacity)));
  s.height = uint8_t(std::clamp(height, 1, int(kMapCapacity)));
  s.timeLimit = kNewStageTime;
  s.title = {0};
  s.cells.assign(size_t(s.width) * s.height, StageCellRecord{});
  s.tiles.assign(size_t(s.width) * s.height, kEmptyGround);
  return s;
}

StageDocument::StageDocument(StageData stage) : stage_(std::move(stage)) {}

bool StageDocument::OnMap(int column, int row) const {
  return column >= 0 && row >= 0 && column < stage_.width && row < stage_.height;
}

// Two stages are equal when WriteStage gives the same bytes, so a difference the file would not
// hold makes no undo step. The comparison must come before the move: if `after` is stage_ itself,
// the function returns before stage_ is emptied.
bool StageDocument::Commit(const StageData& after) {
  if (WriteStage(after) == WriteStage(stage_)) return false;
  undo_.push_back(std::move(stage_));
  // The 201st step pushes out the oldest one, at the front.
  if (undo_.size() > kUndoLimit) undo_.erase(undo_.begin());
  redo_.clear();
  stage_ = after;
  return true;
}

bool StageDocument::Paint(int column, int row, uint8_t tile) {
  if (!OnMap(column, row)) return false;
  StageData s = stage_;
  s.Tile(column, row) = tile;
  // Works on the copy after the new tile is in it, so the joined neighbours and the painted cell
  // are undone together.
  AutotileAround(&s, column, row);
  return Commit(s);
}

int StageDocument::PersonAt(int column, int row) const {
  // The cast to int lets an empty list start at -1 and skip the loop; an unsigned size minus one
  // would wrap.
  for (int i = int(stage_.persons.size()) - 1; i >= 0; --i)
    if (stage_.persons[i].column == column && stage_.persons[i].row == row) return i;
  return -1;
}

int StageDocument::TriggerAt(int column, int row) const {
  for (size_t i = 0; i < stage_.triggers.size(); ++i)
    if (stage_.triggers[i].column == column && stage_.triggers[i].row == row) return int(i);
  return -1;
}

bool StageDocument::PlacePerson(uint8_t kind, int column, int row, uint8_t direction) {
  // The same limits ParseStage sets for a person record, so a placed person cannot make the file
  // be refused.
  if (!OnMap(column, row) || kind > PersonAbductor || direction > 3) return false;
  StageData s = stage_;
  const StagePersonRecord p{kind, uint8_t(column), uint8_t(row), direction};
  bool moved = false;
  if (kind == PersonChild || kind == PersonFather)
    for (StagePersonRecord& q : s.persons)
      if (q.kind == kind) {
        q = p;
        moved = true;
        break;
      }
  if (!moved) s.persons.push_back(p);
  return Commit(s);
}

bool StageDocument::TurnPerson(int column, int row) {
  const int i = PersonAt(column, row);
  if (i < 0) return false;
  StageData s = stage_;
  // The mask keeps the table index in 0..3.
  s.persons[size_t(i)].direction = kTurnClockwise[s.persons[size_t(i)].direction & 3];
  return Commit(s);
}

bool StageDocument::RemovePerson(int column, int row) {
  const int i = PersonAt(column, row);
  if (i < 0) return false;
  StageData s = stage_;
  s.persons.erase(s.persons.begin() + i);
  return Commit(s);
}

bool StageDocument::PlaceObject(int column, int row, uint8_t kind, const ObjectCondition& c) {
  if (!OnMap(column, row)) return false;
  StageData s = stage_;
  // Starts from a fresh record, so nothing of the object that stood here remains in fields the new
  // condition does not set.
  StageCellRecord r;
  r.kind = kind;
  r.condition = c.kind;
  if (c.kind == ObjectCondition::PersonOnCell) {
    r.conditionPerson = c.person;
    r.conditionColumn = c.column;
    r.conditionRow = c.row;
  } else if (c.kind == ObjectCondition::AtTime) {
    // A time shares the two position bytes, low byte in the row and high byte in the column: 300
    // is 0x012C, giving row 44 and column 1.
    r.conditionRow = uint8_t(uint16_t(c.time) & 0xFF);
    r.conditionColumn = uint8_t(uint16_t(c.time) >> 8);
  }
  s.Cell(column, row) = r;
  return Commit(s);
}

bool StageDocument::RemoveObject(int column, int row) {
  if (!OnMap(column, row)) return false;
  StageData s = stage_;
  s.Cell(column, row) = StageCellRecord{};
  return Commit(s);
}

bool StageDocument::PlaceTrigger(uint8_t kind, int column, int row) {
  if (!OnMap(column, row)) return false;
  StageData s = stage_;
  const StageTriggerRecord t{kind, uint8_t(column), uint8_t(row)};
  const int i = TriggerAt(column, row);
  // Overwriting in place keeps the trigger's position in the list.
  if (i >= 0) s.triggers[size_t(i)] = t;
  else s.triggers.push_back(t);
  return Commit(s);
}

bool StageDocument::RemoveTrigger(int column, int row) {
  const int i = TriggerAt(column, row);
  if (i < 0) return false;
  StageData s = stage_;
  s.triggers.erase(s.triggers.begin() + i);
  return Commit(s);
}

std::string StageDocument::TitleSjis() const {
  std::string t(stage_.title.begin(), stage_.title.end());
  const size_t zero = t.find('\0');
  // A title without a zero is returned whole.
  if (zero != std::string::npos) t.resize(zero);
  return t;
}

bool StageDocument::SetTitle(const std::string& sjis) {
  StageData s = stage_;
  s.title.assign(sjis.begin(), sjis.end());
  // The stored title includes its closing zero, which TitleSjis cuts off again.
  s.title.push_back(0);
  return Commit(s);
}

bool StageDocument::SetTimeLimit(int16_t units) {
  StageData s = stage_;
  s.timeLimit = units;
  return Commit(s);
}

bool StageDocument::SetAbductorTime(int16_t units) {
  StageData s = stage_;
  s.abductorTime = units;
  return Commit(s);
}

bool StageDocument::SetGoalSound(const std::string& path) {
  StageData s = stage_;
  s.goalSoundName.assign(path.begin(), path.end());
  return Commit(s);
}

bool StageDocument::Replace(const StageData& stage) { return Commit(stage); }

// Undo and Redo each move one stage from one stack to the other, so their total stays the same and
// neither needs to apply kUndoLimit.
bool StageDocument::Undo() {
  if (undo_.empty()) return false;
  redo_.push_back(std::move(stage_));
  stage_ = std::move(undo_.back());
  undo_.pop_back();
  return true;
}

bool StageDocument::Redo() {
  if (redo_.empty()) return false;
  undo_.push_back(std::move(stage_));
  stage_ = std::move(redo_.back());
  redo_.pop_back();
  return true;
}

std::vector<Diag> StageDocument::Check(const CheckContext& context) const {
  std::vector<Diag> diags;
  const int faults = CheckStage(stage_, nullptr, context, &diags);
  // What the loader refuses and the checks do not name (they name a missing child or father).
  std::string why;
  StageData parsed;
  const std::vector<uint8_t> bytes = Bytes();
  if (!faults && !ParseStage(bytes.data(), bytes.size(), &parsed, &why))
    diags.push_back({"", 0, false, why, CheckId::Refused});
  return diags;
}

bool LoadStageBytes(const std::vector<uint8_t>& bytes, StageData* out, std::string* why) {
  return ParseStage(bytes.data(), bytes.size(), out, why) != 0;
}

bool ImportStageText(const std::string& text, StageData* out, std::vector<Diag>* diags, const ReadTextFn& reader) {
  return ReadStageText(text, "stage", out, nullptr, diags, reader);
}

}  // namespace tmq
