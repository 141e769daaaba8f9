// The current stage: reading a stage file, building the Stage record from it and releasing
// it; the stage path; the tile attribute table.
#include "game/stage.h"

#include <cstdio>
#include <cstring>

#include "audio/options.h"
#include "audio/sound.h"
#include "base/app.h"
#include "base/bytes.h"
#include "base/datafile.h"
#include "game/cellobject.h"
#include "game/field.h"
#include "game/panel.h"
#include "game/person.h"
#include "game/practice.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"

StageRecord Stage;
uint8_t TileAttr[256];

namespace {

template <typename T>
void DeleteAll(T**& array, int16_t& count) {
  if (array) {
    for (int16_t i = 0; i < count; ++i) delete array[i];
    delete[] array;
  }
  array = nullptr;
  count = 0;
}

// Empty means that no stage is held, so holding an empty vector has the same effect as
// ReleaseTestStage.
std::vector<uint8_t> g_heldStage;

}  // namespace

void HoldTestStage(const std::vector<uint8_t>& bytes) { g_heldStage = bytes; }
void ReleaseTestStage() { g_heldStage.clear(); }
const std::vector<uint8_t>& HeldTestStage() { return g_heldStage; }

// The order of the tests decides: held bytes win over the command line's path, and the shipped
// folders come last. A practice of the player's own stage with nothing held also falls through to
// them.
std::string BuildStagePath() {
  // Test play, and the practice of a player's own stage, take the stage held in memory.
  if ((App.testPlay || Practice.slot >= 0) && !g_heldStage.empty()) return kHeldStagePath;
  // Test play: the command line's path, whole.
  if (App.testPlay && App.testMapPath) return App.testMapPath;
  static const char* const kFolders[3] = {"Easy", "Normal", "Hard"};
  // A level outside 0..2 falls back to Easy, which keeps the index inside kFolders.
  const char* folder = kFolders[Run.level >= 0 && Run.level < 3 ? Run.level : 0];
  char buffer[64];
  // Level 1 and stage 7 give "Maps\Normal\Stage07.tmq".
  std::snprintf(buffer, sizeof buffer, "Maps\\%s\\Stage%02d.tmq", folder, int(Run.stage));
  return buffer;
}

void FreeStage() {
  DeleteAll(Stage.persons, Stage.personCount);
  DeleteAll(Stage.triggers, Stage.triggerCount);
  for (auto& column : Stage.cells)
    for (CellObject*& cell : column) {
      delete cell;
      cell = nullptr;
    }
  delete Stage.goalSound;
  Stage.goalSound = nullptr;
  delete[] Stage.goalSoundName;
  Stage.goalSoundName = nullptr;
  delete[] Stage.title;
  Stage.title = nullptr;
  // With -1, PersonAt returns null, so TheFather and TheChild do not reach into the released
  // array. The sizes, clock and tiles keep their old values until the next load.
  Stage.playerIndex = -1;
  Stage.childIndex = -1;
}

void LoadStage(const char* path) {
  FreeStage();
  std::vector<uint8_t> bytes;
  StageData s;
  // The held name is a marker, not a file: its bytes are copied from memory but pass the same
  // ParseStage checks as a file's.
  const bool held = std::strcmp(path, kHeldStagePath) == 0;
  if (held) bytes = g_heldStage;
  if ((!held && !ReadStageFile(path, &bytes)) || !ParseStage(bytes.data(), bytes.size(), &s, nullptr))
    FatalError(kMsgNoMap);
  LoadStageData(s);
}

void LoadStageData(const StageData& s) {
  // Needed for callers that come here directly; after LoadStage it finds everything already
  // released.
  FreeStage();

  Stage.title = new char[s.title.size() + 1];
  // The sizes are tested because an empty vector's data() may be null, which memcpy must not be
  // given; the terminator is written either way.
  if (!s.title.empty()) std::memcpy(Stage.title, s.title.data(), s.title.size());
  Stage.title[s.title.size()] = 0;
  Stage.goalSoundName = new char[s.goalSoundName.size() + 1];
  if (!s.goalSoundName.empty()) std::memcpy(Stage.goalSoundName, s.goalSoundName.data(), s.goalSoundName.size());
  Stage.goalSoundName[s.goalSoundName.size()] = 0;
  // The object is created even with the option off, so Stage.goalSound is not null while a stage
  // is loaded.
  Stage.goalSound = new SoundEffect;
  if (Options.goalSoundOn) Stage.goalSound->LoadFile(Stage.goalSoundName);

  Stage.timeLimit = s.timeLimit;
  Stage.abductorTime = s.abductorTime;
  Stage.width = s.width;
  Stage.height = s.height;
  Stage.elapsed = 0;
  Stage.tickFrames = 0;

  Stage.personCount = int16_t(s.persons.size());
  Stage.persons = new Person*[s.persons.size()];
  for (size_t i = 0; i < s.persons.size(); ++i) {
    const StagePersonRecord& r = s.persons[i];
    Stage.persons[i] = new Person;
    Stage.persons[i]->Init(int16_t(i), r.kind, r.kind, r.column, r.row, r.direction);
  }
  // Looked up only once the loop above has filled Stage.persons.
  Stage.playerIndex = FindFirstPersonOfKind(PersonFather);
  Stage.childIndex = FindFirstPersonOfKind(PersonChild);

  // Every place of the grid holds an object; those beyond the map stay empty for good, so
  // nothing that looks one cell past the edge meets a null pointer.
  for (int32_t x = 0; x < kMapCapacity; ++x)
    for (int32_t y = 0; y < kMapCapacity; ++y) {
      CellObject* cell = new CellObject;
      // The test also keeps s.Cell in range, since the stage data holds only width * height
      // records.
      if (x < s.width && y < s.height) {
        const StageCellRecord& r = s.Cell(x, y);
        cell->Init(r.kind, uint8_t(x), uint8_t(y), r.Conditions());
      } else {
        cell->Init(CellNothing, uint8_t(x), uint8_t(y), 0);
      }
      Stage.cells[x][y] = cell;
    }

  Stage.triggerCount = int16_t(s.triggers.size());
  Stage.triggers = new Trigger*[s.triggers.size()];
  for (size_t i = 0; i < s.triggers.size(); ++i) {
    Stage.triggers[i] = new Trigger;
    Stage.triggers[i]->Init(s.triggers[i].kind, s.triggers[i].column, s.triggers[i].row);
  }

  // FreeStage leaves the tiles alone, so without this a smaller map would keep the previous
  // stage's tiles beyond its edge.
  std::memset(Stage.tiles, 0, sizeof Stage.tiles);
  // Copied one by one because the strides differ: with a height of 12, column 2, row 3 is element
  // 27 of the data but element 63 of the 30 x 30 grid.
  for (int32_t x = 0; x < s.width; ++x)
    for (int32_t y = 0; y < s.height; ++y) Stage.tiles[x][y] = s.Tile(x, y);

  View.scrollX = 0;
  View.scrollY = 0;
  if (VideoCanvas) ClearSurface(VideoCanvas->Handle(), 0);
  if (MiniMap) ClearSurface(MiniMap->Handle(), 0);
  // Comes after MiniMap is cleared, so that the clearing cannot wipe the new picture.
  BuildMiniMap();
}

void LoadTileAttributes() {
  std::memset(TileAttr, 0, sizeof TileAttr);
  DataFile file;
  if (!file.Open("Dat\\MapDat.dat", DataFileMode::Read)) return;
  uint8_t head[8] = {};
  uint32_t got = 0;
  if (file.ReadCounted(head, 8, &got) && got == 8) {
    const uint32_t tableSize = LoadLe32(head);
    const uint32_t records = LoadLe32(head + 4);
    // The stated size can only narrow the table: 100 makes index 120 be skipped, while 300 is cut
    // to the 256 entries TileAttr has.
    const uint32_t limit = tableSize < 256 ? tableSize : 256;
    uint8_t r[3];
    for (uint32_t i = 0; i < records; ++i) {
      // A record count larger than the file ends here at the first short read; the records already
      // stored stay.
      if (!file.ReadCounted(r, 3, &got) || got != 3) break;
      // The index is signed, so the bytes FF FF give -1 and are skipped. When an index occurs
      // twice, the later record wins.
      const int16_t index = int16_t(LoadLe16(r));
      if (index >= 0 && uint32_t(index) < limit) TileAttr[index] = r[2];
    }
  }
  file.Close();
}

// Zero is kAttrOpen, so from here on every tile inside the map reads as open ground.
void ReleaseTileAttributes() { std::memset(TileAttr, 0, sizeof TileAttr); }
