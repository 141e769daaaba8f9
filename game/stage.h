// The current stage: one town of at most 30x30 cells of 32x32-pixel tiles, its persons,
// cell objects, triggers, clock, title and goal sound; the stage file (".tmq") that holds it;
// and the tile attribute table of "Dat\MapDat.dat".
//
// The map grids hold 30 columns by 30 rows and are indexed [column][row] (element
// column * 30 + row). Only the first Stage.width columns and Stage.height rows are used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Person;
class CellObject;
class Trigger;
class SoundEffect;

constexpr int32_t kMapCapacity = 30;  // columns and rows of the map grids

struct StageRecord {
  int16_t timeLimit = 0;     // time units (51 frames each)
  int16_t elapsed = 0;       // time units used so far
  int16_t tickFrames = 0;    // frames counted inside the current time unit
  int16_t abductorTime = 0;  // abductors appear when timeLimit - elapsed <= abductorTime
  int16_t width = 0;         // cells, 1..30 once a stage is loaded
  int16_t height = 0;
  uint8_t tiles[kMapCapacity][kMapCapacity] = {};      // [column][row] tile index
  CellObject* cells[kMapCapacity][kMapCapacity] = {};  // [column][row]; every map cell has one
  char* title = nullptr;                               // Shift-JIS, zero-terminated
  char* goalSoundName = nullptr;                       // zero-terminated path of a WAV file
  SoundEffect* goalSound = nullptr;                    // empty unless the goal-sound option was on at load time
  Person** persons = nullptr;                          // personCount persons in file order
  int16_t personCount = 0;
  Trigger** triggers = nullptr;  // triggerCount triggers in file order
  int16_t triggerCount = 0;
  int16_t playerIndex = -1;  // first person of kind 1 (the father)
  int16_t childIndex = -1;   // first person of kind 0 (the child)
};
extern StageRecord Stage;

// Attribute of each tile index: 0 open ground, 1 and 2 solid (differing in when the child
// fails on them), 3 water, 4 and above closed to everyone. Always 256 entries, so any tile
// index may be looked up; indices the file does not name are 0. Named kAttr* in rules.h.
extern uint8_t TileAttr[256];

// The path of the stage to load: in test play the command line's path, whole; otherwise
// "Maps\<Easy|Normal|Hard>\StageNN.tmq" from Run.level and Run.stage.
std::string BuildStagePath();
// The stage test play takes from memory instead of a file (the editor's stage, a stage
// link): while one is held, test play loads it whatever the command line named.
// BuildStagePath then names kHeldStagePath, which LoadStage reads from the held bytes.
constexpr char kHeldStagePath[] = "<held stage>";
void HoldTestStage(const std::vector<uint8_t>& bytes);
void ReleaseTestStage();
const std::vector<uint8_t>& HeldTestStage();
// Replaces the current stage with the one in the file. A missing, unreadable or damaged file
// ends the program with "マップが開けない" (FatalError) before anything of the new stage exists.
void LoadStage(const char* path);
// Replaces the current stage with one already read (the editor's view of its document,
// which may lack a child or father: nothing here needs them).
struct StageData;
void LoadStageData(const StageData& stage);
// Releases everything the current stage owns; safe when nothing is loaded.
void FreeStage();
// Reads "Dat\MapDat.dat" into TileAttr (start-up). A missing or short file leaves zeros;
// records naming an index outside the table are skipped.
void LoadTileAttributes();
// Clears TileAttr (shutdown).
void ReleaseTileAttributes();

// ---------------------------------------------------------------------------------------
// The stage file, as bytes. All numbers little-endian. A 56-byte header, then sections at
// absolute offsets (see docs/stage-format.md for the layout and the text form).

constexpr size_t kStageHeaderSize = 56;
constexpr uint8_t kStageMagic[4] = {0x20, 0x4B, 0x76, 0x54};  // " KvT"
// Files above this size are refused: no stage comes near it.
constexpr size_t kStageFileLimit = 16u << 20;

struct StagePersonRecord {
  uint8_t kind = 0;  // 0 child, 1 father, 2 truck, 3 abductor
  uint8_t column = 0;
  uint8_t row = 0;
  uint8_t direction = 0;  // 0 right, 1 left, 2 down, 3 up
};

struct StageCellRecord {
  uint8_t kind = 255;           // cell-object kind, 255 nothing
  uint8_t unused[3] = {};       // not read by the game
  uint8_t conditionRow = 0;     // byte 4 (low byte of the condition time)
  uint8_t conditionColumn = 0;  // byte 5 (high byte of the condition time)
  uint8_t conditionPerson = 0;  // byte 6: 0 child, 1 father
  uint8_t condition = 0;        // byte 7: 0 at once, 1 person on cell, 2 time reached
  // Bytes 4..7 as one little-endian value, as CellObject::Init takes them.
  uint32_t Conditions() const {
    return uint32_t(conditionRow) | uint32_t(conditionColumn) << 8 | uint32_t(conditionPerson) << 16 |
           uint32_t(condition) << 24;
  }
  int16_t ConditionTime() const { return int16_t(uint16_t(conditionRow | conditionColumn << 8)); }
};

struct StageTriggerRecord {
  uint8_t kind = 0;  // 0 goal, 1 miss, 2..4 child turns, 5..7 father turns
  uint8_t column = 0;
  uint8_t row = 0;
};

// Everything the game reads from a stage file.
struct StageData {
  int16_t timeLimit = 0;
  int16_t abductorTime = 0;
  uint8_t width = 0;
  uint8_t height = 0;
  std::vector<uint8_t> title;          // the title section as stored (its stated size)
  std::vector<uint8_t> goalSoundName;  // the name's bytes, no terminator
  std::vector<StagePersonRecord> persons;
  std::vector<StageCellRecord> cells;  // width * height, column by column
  std::vector<StageTriggerRecord> triggers;
  std::vector<uint8_t> tiles;  // width * height tile indices, column by column

  const StageCellRecord& Cell(int column, int row) const { return cells[size_t(column) * height + row]; }
  StageCellRecord& Cell(int column, int row) { return cells[size_t(column) * height + row]; }
  uint8_t Tile(int column, int row) const { return tiles[size_t(column) * height + row]; }
  uint8_t& Tile(int column, int row) { return tiles[size_t(column) * height + row]; }
};

// Reads a stage file image. Returns 1 and fills *out when the file is a stage the game can
// play safely: a full header with the magic, width and height 1..30, every section inside
// the file, person and trigger counts of at most 32767, every person and trigger on the
// map, persons of kind 0..3 facing 0..3, at least one child and one father. Otherwise
// returns 0 and, when `why` is given, says which field is at fault.
int ParseStage(const uint8_t* data, size_t size, StageData* out, std::string* why);
// The file image of a stage in the layout the stage tool writes: header, title, goal sound
// name, persons, cells, triggers, tiles; the bytes the game does not read are 0, except the
// cell records' unused bytes, which are written as held.
std::vector<uint8_t> WriteStage(const StageData& stage);
// Reads a whole file (at most kStageFileLimit bytes) into `bytes`; 1 on success.
int ReadStageFile(const char* path, std::vector<uint8_t>* bytes);
