// The readable text form of a stage file, and the stage checks that tmqtool and the editor share.
// The format is described in docs/stage-format.md.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/stage.h"

namespace tmq {

// Which check a message comes from, so that a screen can say it in its own words: every
// check of CheckStage has one, and so has every fault of the text reader (the Read kinds,
// with NoChild, NoFather, TitleSingleByte and Refused where the reader finds the same);
// Refused is also the loader's refusal the editor adds. Other is no message of either.
enum class CheckId : uint8_t {
  Other,
  Unjoined,
  UnjoinedMore,
  SecondPerson,
  NoChild,
  NoFather,
  PersonsBudget,
  TimeLimit,
  AbductorNever,
  AbductorAtStart,
  NoTitle,
  TitleSingleByte,
  TitleLong,
  TitleGlyph,
  NoGoalSound,
  GoalSoundBad,
  TriggerKind,
  NoGoal,
  ObjectKind,
  ConditionKind,
  ConditionCellOutside,
  ConditionPerson,
  ShowsAfterLimit,
  TruckOnStart,
  NoAttributes,
  PersonClosed,
  GoalClosed,
  ObjectUnreachable,
  ConditionCellClosed,
  NoWay,
  Refused,
  ReadTwice,
  ReadCoordinates,
  ReadLegendCharacter,
  ReadLegendTile,
  ReadLegendTaken,
  ReadMapBlank,
  ReadTileIndex,
  ReadUsedFile,
  ReadUseUnreadable,
  ReadNoEnd,
  ReadMapAndTiles,
  ReadTitleCode,
  ReadTimeNumber,
  ReadSoundCode,
  ReadSize,
  ReadPersonLine,
  ReadDirection,
  ReadTriggerLine,
  ReadTriggerKind,
  ReadObjectLine,
  ReadObjectKind,
  ReadObjectTime,
  ReadObjectPerson,
  ReadObjectRaw,
  ReadCondition,
  ReadUnknownLine,
  ReadRowLength,
  ReadNotInLegend,
  ReadNoMap,
  ReadMapSize,
  ReadSizeMismatch,
  ReadNoTime,
  ReadOutside,
  ReadCellTaken,
  kCount
};

// One message about a stage: a fault (the stage cannot be used) or a warning.
struct Diag {
  std::string file;  // empty when the message is about the stage as a whole
  int line = 0;      // 0 when no line is at fault
  bool warning = false;
  std::string text;
  CheckId id = CheckId::Other;
  int x = -1, y = -1;  // the cell the message is about, -1 none
};
// "file:line: text", "file: text" or "text"; warnings are marked as such.
std::string FormatDiag(const Diag& d);

// Where each part of a text stage came from, so checks can name the line.
struct StageSource {
  std::string file;
  int timeLine = 0;
  int abductorTimeLine = 0;
  int titleLine = 0;
  int soundLine = 0;
  int mapLine = 0;
  std::vector<int> personLines;   // one per person
  std::vector<int> triggerLines;  // one per trigger
  std::vector<int> cellLines;     // one per cell (column by column), 0 for cells without a line
};

// Reads a file named by a "use" line; `path` is already joined to the using file's folder.
using ReadTextFn = std::function<bool(const std::string& path, std::string* text)>;
// Reads a file from disk (the default for ReadStageText).
bool ReadTextFile(const std::string& path, std::string* text);

// Turns a text stage into a stage. `file` names it in messages and is the folder that
// "use" paths are relative to. Returns true when there was no fault; `diags` gets every
// fault and warning. A stage that comes out is one the game's loader accepts.
bool ReadStageText(const std::string& text, const std::string& file, StageData* out, StageSource* source,
                   std::vector<Diag>* diags, const ReadTextFn& reader = ReadTextFile);

// The text form of a stage; ReadStageText of it gives the same stage back.
std::string WriteStageText(const StageData& stage);

// What the checks may know about the game's data.
struct CheckContext {
  const uint8_t* tileAttr = nullptr;      // 256 attributes ("Dat\MapDat.dat"), null: unknown
  const uint16_t* smallGlyphs = nullptr;  // 264 codes ("Dat\KanaTbl.dat"), null: unknown
  std::string gameDir;                    // where goal sounds are looked for, empty: not looked for
};

// The stage tool's checks beyond the loader's: exactly one child and one father, a goal
// trigger, a positive time limit, known kinds and conditions, persons and goals on cells that
// may be entered, and a way from the child's start to a goal. Returns the number of faults;
// warnings go to `diags` as well.
int CheckStage(const StageData& stage, const StageSource* source, const CheckContext& context,
               std::vector<Diag>* diags);

// Loads a tile attribute file in the game's format into 256 entries (the game's own rules:
// missing records are 0). False when the file cannot be read.
bool LoadAttributeFile(const std::string& path, uint8_t attr[256]);
// Loads a 528-byte glyph table. False when the file cannot be read whole.
bool LoadGlyphFile(const std::string& path, uint16_t codes[264]);

// Kind names of the text form (docs/stage-format.md).
const char* ObjectKindName(uint16_t kind);  // null for kinds without a name
const char* TriggerKindName(uint8_t kind);  // null for kinds without a name
const char* PersonKindName(uint8_t kind);
const char* DirectionName(uint8_t direction);

}  // namespace tmq
