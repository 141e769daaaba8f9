// The stage being edited: a stage document, the edits a designer makes to it (paint ground,
// which picks the joining pieces; place, turn and remove persons; place and remove cell
// objects and triggers; the title, time limits and goal sound), undo and redo, and the
// stage's file bytes and text form. No drawing and no input here: the editor scene and the
// tests drive it the same way, and the bytes are the ones `tmqtool build` makes of the
// stage's text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/stage.h"
#include "game/stage_text.h"

namespace tmq {

// The ground a new stage is covered with (grass), and the limits a new stage may take.
constexpr uint8_t kEmptyGround = 0;
constexpr int kNewStageMinSize = 4;
constexpr int16_t kNewStageTime = 120;

// A stage of `width` x `height` cells (clamped to 1..30) of grass, with no persons,
// objects or triggers and the time limit kNewStageTime.
StageData EmptyStage(int width, int height);

// The condition of a cell object (docs/stage-format.md, "Objects").
struct ObjectCondition {
  enum Kind : uint8_t { AtOnce = 0, PersonOnCell = 1, AtTime = 2 } kind = AtOnce;
  uint8_t person = 0;  // PersonOnCell: 0 child, 1 father
  uint8_t column = 0, row = 0;
  int16_t time = 0;  // AtTime
};

class StageDocument {
 public:
  explicit StageDocument(StageData stage = EmptyStage(10, 10));

  const StageData& Stage() const { return stage_; }

  // Every edit returns false when it changes nothing (a cell outside the map, the same tile
  // again); such an edit leaves no undo step. A change clears the redo steps.
  bool Paint(int column, int row, uint8_t tile);
  // Child and father are one each: placing one moves it (keeping its place in the person
  // order). Trucks and abductors are added. The cell must be on the map.
  bool PlacePerson(uint8_t kind, int column, int row, uint8_t direction);
  // The last person standing on the cell (the one drawn on top) turns clockwise.
  bool TurnPerson(int column, int row);
  bool RemovePerson(int column, int row);
  // Any kind 0..255 (255 is "nothing", which with a condition is a hidden nothing).
  bool PlaceObject(int column, int row, uint8_t kind, const ObjectCondition& condition = {});
  bool RemoveObject(int column, int row);
  // One trigger a cell: a trigger placed on a cell replaces the one there.
  bool PlaceTrigger(uint8_t kind, int column, int row);
  bool RemoveTrigger(int column, int row);
  bool SetTitle(const std::string& sjis);  // the title's Shift-JIS text, without the zero
  bool SetTimeLimit(int16_t units);
  bool SetAbductorTime(int16_t units);
  bool SetGoalSound(const std::string& path);
  // Replaces the whole stage (an imported text, a stage opened): one undo step.
  bool Replace(const StageData& stage);

  bool Undo();
  bool Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Undo steps kept; older ones are dropped.
  static constexpr size_t kUndoLimit = 200;

  // The index of the last person on the cell, -1 when none.
  int PersonAt(int column, int row) const;
  int TriggerAt(int column, int row) const;
  // The title as text (without the zero the file holds).
  std::string TitleSjis() const;

  // The stage file's bytes (WriteStage).
  std::vector<uint8_t> Bytes() const { return WriteStage(stage_); }
  // The text form (`tmqtool dump`); ImportText of it gives the same bytes back.
  std::string ExportText() const { return WriteStageText(stage_); }

  // The checks of `tmqtool check` on the stage as it stands.
  std::vector<Diag> Check(const CheckContext& context) const;

 private:
  bool Commit(const StageData& after);
  bool OnMap(int column, int row) const;

  StageData stage_;
  std::vector<StageData> undo_, redo_;
};

// Reads a stage file image into a document's stage. False with `why` filled when the game
// would refuse it.
bool LoadStageBytes(const std::vector<uint8_t>& bytes, StageData* out, std::string* why);
// Reads a stage text (no "use" lines to other files are followed except those `reader`
// gives). False when it has a fault; `diags` says which.
bool ImportStageText(const std::string& text, StageData* out, std::vector<Diag>* diags,
                     const ReadTextFn& reader = ReadTextFile);

}  // namespace tmq
