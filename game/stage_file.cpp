// The stage file format: reading and checking a file image, writing one, reading a file.
// Nothing here touches the game's state, so the stage tool and the tests use it as it is.
#include <cstdio>
#include <cstring>

#include "base/bytes.h"
#include "base/datafile.h"
#include "game/person.h"
#include "game/stage.h"

namespace {

// Header field offsets.
enum : size_t {
  // Converts between a stage file image and StageData. ParseStage checks the header, then that
  // each section lies inside the file, and after that copies the records, checking persons and
  // triggers as it goes. It follows the offsets in the header, so sections may come in any order,
  // while WriteStage lays them out in one fixed order and stores where each begins. Both share the
  // offsets and record sizes below, so a change of layout has to be made in both. ReadStageFile
  // fetches the raw bytes and leaves the parsing to its caller.
  kHdrMagic = 4,
  kHdrTimeLimit = 8,
  kHdrAbductorTime = 10,
  kHdrWidth = 12,
  kHdrHeight = 13,
  kHdrTileOffset = 16,
  kHdrTitleSize = 20,
  kHdrTitleOffset = 24,
  kHdrSoundSize = 28,
  kHdrSoundOffset = 32,
  kHdrPersonOffset = 36,
  kHdrPersonCount = 40,
  kHdrCellOffset = 44,
  kHdrTriggerOffset = 48,
  kHdrTriggerCount = 52,
};

// Sizes in the file, not of the structs: records are copied field by field, so struct padding does
// not matter.
constexpr size_t kPersonRecordSize = 4;
constexpr size_t kCellRecordSize = 8;
constexpr size_t kTriggerRecordSize = 3;

// Returns 0 so that a failed check can set the reason and leave ParseStage in one statement. A
// null `why` drops the text.
int Refuse(std::string* why, const std::string& text) {
  if (why) *why = text;
  return 0;
}

// A section of `count` records of `recordSize` bytes at `offset` lies inside the file.
bool SectionFits(uint32_t offset, uint64_t count, size_t recordSize, size_t fileSize) {
  const uint64_t bytes = count * uint64_t(recordSize);  // count < 2^32, recordSize <= 8
  // The offset is tested first so the subtraction cannot wrap. In a 100-byte file, 3 records of 4
  // bytes at offset 90 need 12 bytes where 10 are left and are refused; an empty section at offset
  // 100 fits.
  return uint64_t(offset) <= fileSize && bytes <= fileSize - uint64_t(offset);
}

std::string Where(const char* what, size_t index, const char* field) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s %zu: %s", what, index, field);
  return buf;
}

}  // namespace

int ParseStage(const uint8_t* data, size_t size, StageData* out, std::string* why) {
  // Must come before any header field is read, as those reads have no bounds check of their own.
  if (!data || size < kStageHeaderSize) return Refuse(why, "header: the file is shorter than the 56-byte header");
  if (std::memcmp(data + kHdrMagic, kStageMagic, 4) != 0) return Refuse(why, "header: no stage magic at offset 4");
  if (size > kStageFileLimit) return Refuse(why, "file: larger than any stage file can be");

  StageData s;
  s.timeLimit = int16_t(LoadLe16(data + kHdrTimeLimit));
  s.abductorTime = int16_t(LoadLe16(data + kHdrAbductorTime));
  s.width = data[kHdrWidth];
  s.height = data[kHdrHeight];
  // Width and height are settled first because the cell count, and with it the size of the cell
  // and tile sections, comes from them.
  if (s.width < 1 || s.width > kMapCapacity)
    return Refuse(why, "header: width " + std::to_string(s.width) + " is outside 1..30");
  if (s.height < 1 || s.height > kMapCapacity)
    return Refuse(why, "header: height " + std::to_string(s.height) + " is outside 1..30");
  const size_t cellCount = size_t(s.width) * s.height;

  const uint32_t titleSize = LoadLe32(data + kHdrTitleSize), titleOffset = LoadLe32(data + kHdrTitleOffset);
  const uint32_t soundSize = LoadLe32(data + kHdrSoundSize), soundOffset = LoadLe32(data + kHdrSoundOffset);
  const uint32_t personOffset = LoadLe32(data + kHdrPersonOffset), personCount = LoadLe32(data + kHdrPersonCount);
  const uint32_t cellOffset = LoadLe32(data + kHdrCellOffset);
  const uint32_t triggerOffset = LoadLe32(data + kHdrTriggerOffset), triggerCount = LoadLe32(data + kHdrTriggerCount);
  const uint32_t tileOffset = LoadLe32(data + kHdrTileOffset);

  if (!SectionFits(titleOffset, titleSize, 1, size))
    return Refuse(why, "header: the title section lies outside the file");
  if (!SectionFits(soundOffset, soundSize, 1, size))
    return Refuse(why, "header: the goal sound name lies outside the file");
  // Counts are limited and matched against the file size before anything is resized, so a wild
  // count in the header cannot ask for a huge allocation.
  if (personCount > 32767) return Refuse(why, "header: more than 32767 persons");
  if (!SectionFits(personOffset, personCount, kPersonRecordSize, size))
    return Refuse(why, "header: the person section lies outside the file");
  if (!SectionFits(cellOffset, cellCount, kCellRecordSize, size))
    return Refuse(why, "header: the cell section lies outside the file");
  if (triggerCount > 32767) return Refuse(why, "header: more than 32767 triggers");
  if (!SectionFits(triggerOffset, triggerCount, kTriggerRecordSize, size))
    return Refuse(why, "header: the trigger section lies outside the file");
  if (!SectionFits(tileOffset, cellCount, 1, size))
    return Refuse(why, "header: the tile section lies outside the file");

  // The pointer arithmetic from here on relies on the SectionFits checks above. The title is taken
  // as it is, with or without a closing zero.
  s.title.assign(data + titleOffset, data + titleOffset + titleSize);
  s.goalSoundName.assign(data + soundOffset, data + soundOffset + soundSize);

  bool child = false, father = false;
  s.persons.resize(personCount);
  for (size_t i = 0; i < personCount; ++i) {
    const uint8_t* r = data + personOffset + i * kPersonRecordSize;
    StagePersonRecord& p = s.persons[i];
    p.kind = r[0];
    p.column = r[1];
    p.row = r[2];
    p.direction = r[3];
    if (p.kind > PersonAbductor) return Refuse(why, Where("person", i, "kind is not 0..3"));
    if (p.direction > DirUp) return Refuse(why, Where("person", i, "direction is not 0..3"));
    // Positions count from 0, so on a map 10 wide column 9 is the last one accepted. The bytes are
    // unsigned and need no lower check.
    if (p.column >= s.width || p.row >= s.height) return Refuse(why, Where("person", i, "stands outside the map"));
    // Records only that one was seen: the test after the loop asks for at least one child and one
    // father and does not count them.
    child = child || p.kind == PersonChild;
    father = father || p.kind == PersonFather;
  }
  if (!child) return Refuse(why, "persons: there is no child (kind 0)");
  if (!father) return Refuse(why, "persons: there is no father (kind 1)");

  s.cells.resize(cellCount);
  for (size_t i = 0; i < cellCount; ++i) {
    const uint8_t* r = data + cellOffset + i * kCellRecordSize;
    StageCellRecord& c = s.cells[i];
    c.kind = r[0];
    // Carried along unread so that writing the stage again gives the same bytes.
    std::memcpy(c.unused, r + 1, 3);
    // The row comes before the column here, the reverse of the person and trigger records. With a
    // timed condition the two bytes thus form a little-endian 16-bit time, as PlaceObject stores
    // it.
    c.conditionRow = r[4];
    c.conditionColumn = r[5];
    c.conditionPerson = r[6];
    c.condition = r[7];
  }

  s.triggers.resize(triggerCount);
  for (size_t i = 0; i < triggerCount; ++i) {
    const uint8_t* r = data + triggerOffset + i * kTriggerRecordSize;
    StageTriggerRecord& t = s.triggers[i];
    t.kind = r[0];
    t.column = r[1];
    t.row = r[2];
    if (t.column >= s.width || t.row >= s.height) return Refuse(why, Where("trigger", i, "stands outside the map"));
  }

  s.tiles.assign(data + tileOffset, data + tileOffset + cellCount);
  // The result is handed over only after every check has passed, so a refusal leaves *out as it
  // was. A null `out` makes this a pure check.
  if (out) *out = std::move(s);
  return 1;
}

// Each section starts where the one before it ends. A 10 x 10 stage with a 5-byte title, no sound
// name, 2 persons and no triggers has its title at 56, sound and persons at 61, cells at 69,
// triggers and tiles at 869, and is 969 bytes long. Nothing is validated here, so a stage without
// a father can be written although ParseStage refuses it.
std::vector<uint8_t> WriteStage(const StageData& s) {
  const size_t cellCount = size_t(s.width) * s.height;
  const size_t titleAt = kStageHeaderSize;
  const size_t soundAt = titleAt + s.title.size();
  const size_t personAt = soundAt + s.goalSoundName.size();
  const size_t cellAt = personAt + s.persons.size() * kPersonRecordSize;
  const size_t triggerAt = cellAt + cellCount * kCellRecordSize;
  const size_t tileAt = triggerAt + s.triggers.size() * kTriggerRecordSize;
  // The zero fill matters: header bytes 0..3, 14 and 15 have no field here, and
  // StageDocument::Commit compares whole images, so they must not vary.
  std::vector<uint8_t> out(tileAt + cellCount, 0);

  std::memcpy(&out[kHdrMagic], kStageMagic, 4);
  StoreLe16(out.data() + kHdrTimeLimit, uint16_t(s.timeLimit));
  StoreLe16(out.data() + kHdrAbductorTime, uint16_t(s.abductorTime));
  out[kHdrWidth] = s.width;
  out[kHdrHeight] = s.height;
  StoreLe32(out.data() + kHdrTileOffset, uint32_t(tileAt));
  StoreLe32(out.data() + kHdrTitleSize, uint32_t(s.title.size()));
  StoreLe32(out.data() + kHdrTitleOffset, uint32_t(titleAt));
  StoreLe32(out.data() + kHdrSoundSize, uint32_t(s.goalSoundName.size()));
  StoreLe32(out.data() + kHdrSoundOffset, uint32_t(soundAt));
  StoreLe32(out.data() + kHdrPersonOffset, uint32_t(personAt));
  StoreLe32(out.data() + kHdrPersonCount, uint32_t(s.persons.size()));
  StoreLe32(out.data() + kHdrCellOffset, uint32_t(cellAt));
  StoreLe32(out.data() + kHdrTriggerOffset, uint32_t(triggerAt));
  StoreLe32(out.data() + kHdrTriggerCount, uint32_t(s.triggers.size()));

  // An empty vector may have a null data pointer, which memcpy does not allow even for zero bytes.
  if (!s.title.empty()) std::memcpy(&out[titleAt], s.title.data(), s.title.size());
  if (!s.goalSoundName.empty()) std::memcpy(&out[soundAt], s.goalSoundName.data(), s.goalSoundName.size());
  for (size_t i = 0; i < s.persons.size(); ++i) {
    uint8_t* r = &out[personAt + i * kPersonRecordSize];
    r[0] = s.persons[i].kind;
    r[1] = s.persons[i].column;
    r[2] = s.persons[i].row;
    r[3] = s.persons[i].direction;
  }
  // The section's size comes from width and height, not from the vector. Missing cells stay zero
  // and surplus ones are not written; the tiles below are treated alike.
  for (size_t i = 0; i < cellCount && i < s.cells.size(); ++i) {
    const StageCellRecord& c = s.cells[i];
    uint8_t* r = &out[cellAt + i * kCellRecordSize];
    r[0] = c.kind;
    std::memcpy(r + 1, c.unused, 3);
    r[4] = c.conditionRow;
    r[5] = c.conditionColumn;
    r[6] = c.conditionPerson;
    r[7] = c.condition;
  }
  for (size_t i = 0; i < s.triggers.size(); ++i) {
    uint8_t* r = &out[triggerAt + i * kTriggerRecordSize];
    r[0] = s.triggers[i].kind;
    r[1] = s.triggers[i].column;
    r[2] = s.triggers[i].row;
  }
  for (size_t i = 0; i < cellCount && i < s.tiles.size(); ++i) out[tileAt + i] = s.tiles[i];
  return out;
}

// Returns 1 when the whole file was read. A failure before the buffer is sized leaves *bytes
// alone; a failed or short read leaves it resized.
int ReadStageFile(const char* path, std::vector<uint8_t>* bytes) {
  DataFile file;
  if (!path || !file.Open(path, DataFileMode::Read)) return 0;
  const uint32_t end = file.Seek(0, SeekFrom::End);
  // The size limit is applied before the buffer is allocated, and the position must be back at the
  // start or the read would begin at the end.
  if (end == kSeekFailed || end > kStageFileLimit || file.Seek(0, SeekFrom::Start) != 0) {
    file.Close();
    return 0;
  }
  bytes->assign(end, 0);
  uint32_t got = 0;
  // An empty file counts as read without a call, and `got` stays 0 to match.
  const int ok = end == 0 || file.ReadCounted(bytes->data(), end, &got);
  file.Close();
  return ok && got == end;
}
