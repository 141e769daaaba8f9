#include "scenes/highscores.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/app.h"
#include "base/bytes.h"
#include "platform/storage.h"

HighScoreEntry HighScores[kHighScoreLevels][kHighScorePlaces];

const char* const kScoreFile = "Score.dat";
const char* const kPasswordFile = "Password.txt";

namespace {

// More than any table file: a larger "Score.dat" is not rewritten.
constexpr size_t kScoreFileLimit = size_t(1) << 20;

// The table from a file's bytes: a longer file gives its first 216, whatever a short one
// lacks reads as 0.
void TableFromBytes(const std::string& kept) {
  uint8_t bytes[kScoreFileBytes] = {};
  std::memcpy(bytes, kept.data(), std::min<size_t>(kept.size(), kScoreFileBytes));
  const uint8_t* p = bytes;
  for (auto& level : HighScores)
    for (HighScoreEntry& e : level) {
      e.score = LoadLeI32(p);
      for (int32_t i = 0; i < kNameLength; ++i) e.name[i] = LoadLeI16(p + 4 + 2 * i);
      p += kScoreEntryBytes;
    }
}

std::string TableBytes() {
  uint8_t bytes[kScoreFileBytes];
  uint8_t* p = bytes;
  for (const auto& level : HighScores)
    for (const HighScoreEntry& e : level) {
      StoreLe32(p, uint32_t(e.score));
      for (int32_t i = 0; i < kNameLength; ++i) StoreLe16(p + 4 + 2 * i, uint16_t(e.name[i]));
      p += kScoreEntryBytes;
    }
  return std::string(reinterpret_cast<const char*>(bytes), kScoreFileBytes);
}

// The entry the current name entry made, found again by its level, score and the name last
// given to it in whatever table Score.dat holds by then.
struct PendingEntry {
  bool active = false;
  int32_t level = 0, score = 0;
  int16_t name[kNameLength] = {};
};
PendingEntry g_pending;

HighScoreEntry* FindPending() {
  if (!g_pending.active || g_pending.level < 0 || g_pending.level >= kHighScoreLevels) return nullptr;
  for (HighScoreEntry& e : HighScores[g_pending.level])
    if (e.score == g_pending.score && std::memcmp(e.name, g_pending.name, sizeof e.name) == 0) return &e;
  return nullptr;
}

}  // namespace

int LoadHighScores() {
  std::string kept;
  const StorageResult r = StorageLoad(kScoreFile, kScoreFileBytes, &kept);
  if (r != StorageResult::Found && r != StorageResult::TooLarge) return 0;
  TableFromBytes(kept);
  return kept.size() == kScoreFileBytes ? 1 : 0;
}

int SaveHighScores() { return StorageSave(kScoreFile, TableBytes()) ? 1 : 0; }

int32_t EnterHighScore(const int16_t name[kNameLength]) {
  int32_t index = kNotRanked;
  bool entered = false;
  const auto enter = [&] {
    entered = true;
    index = InsertHighScore();
    if (index < kHighScorePlaces) std::memcpy(HighScores[Run.level][index].name, name, sizeof(int16_t) * kNameLength);
    return index < kHighScorePlaces;
  };
  // On the table as another game on the same files may have left it since the start.
  StorageUpdate(kScoreFile, kScoreFileLimit, [&](const std::string* current, std::string* next) {
    if (current) TableFromBytes(*current);
    if (!enter()) return false;
    *next = TableBytes();
    return true;
  });
  // Nothing could be read or kept: the entry is made in the table in memory all the same.
  if (!entered) enter();
  g_pending = PendingEntry{};
  if (index < kHighScorePlaces) {
    g_pending = {true, Run.level, Run.score, {}};
    std::memcpy(g_pending.name, name, sizeof g_pending.name);
  }
  return index;
}

int RenameHighScore(const int16_t name[kNameLength]) {
  if (!g_pending.active) return 0;
  bool asked = false, found = false;
  const auto rename = [&] {
    asked = true;
    HighScoreEntry* e = FindPending();
    found = e != nullptr;
    if (e) std::memcpy(e->name, name, sizeof e->name);
    return found;
  };
  const bool saved = StorageUpdate(kScoreFile, kScoreFileLimit, [&](const std::string* current, std::string* next) {
    if (current) TableFromBytes(*current);
    if (!rename()) return false;
    *next = TableBytes();
    return true;
  });
  if (!asked) rename();
  std::memcpy(g_pending.name, name, sizeof g_pending.name);
  return saved && asked && found ? 1 : 0;
}

void EndHighScoreEntry() { g_pending = PendingEntry{}; }

int32_t InsertHighScore() {
  if (Run.level < 0 || Run.level >= kHighScoreLevels) return kNotRanked;
  HighScoreEntry* table = HighScores[Run.level];
  if (Run.score < table[kHighScorePlaces - 1].score) return kNotRanked;
  // A work list of seven: the six places and the new score. The seventh name is whatever
  // that work place held last; the name entry writes the real one.
  static HighScoreEntry work[kHighScorePlaces + 1];
  for (int32_t i = 0; i < kHighScorePlaces; ++i) work[i] = table[i];
  work[kHighScorePlaces].score = Run.score;
  // Highest first; equal scores are never swapped, so the new one stays behind them.
  for (int32_t i = 0; i < kHighScorePlaces; ++i)
    for (int32_t j = i; j <= kHighScorePlaces; ++j)
      if (work[i].score < work[j].score) {
        const HighScoreEntry t = work[i];
        work[i] = work[j];
        work[j] = t;
      }
  int32_t index = kNotRanked;
  for (int32_t i = 0; i < kHighScorePlaces; ++i) {
    table[i] = work[i];
    if (table[i].score == Run.score) index = i;
  }
  return index;
}

// The password proves a result: from the name and score a player sends in, the number is
// worked out again and compared, so a score changed by hand (or another name) shows. The
// four glyphs make one number in base kPasswordGlyphBase (larger than any glyph number, so
// each name has its own), moved by kPasswordNameOffset; from it kPasswordScoreFactor x score
// + kPasswordScoreOffset is taken. Everything in 32-bit arithmetic that wraps, read back as
// a signed number: the one written as "%d".
namespace {
constexpr uint32_t kPasswordGlyphBase = 331;
constexpr uint32_t kPasswordNameOffset = 40177;
constexpr uint32_t kPasswordScoreFactor = 73;
constexpr uint32_t kPasswordScoreOffset = 9041;
}  // namespace

int32_t PasswordNumber(const int16_t name[kNameLength], int32_t score) {
  uint32_t combined = 0;
  for (int32_t i = 0; i < kNameLength; ++i) combined = combined * kPasswordGlyphBase + uint32_t(name[i]);
  combined += kPasswordNameOffset;
  const uint32_t scorePart = uint32_t(score) * kPasswordScoreFactor + kPasswordScoreOffset;
  return int32_t(combined - scorePart);
}

int WritePasswordLine(const int16_t name[kNameLength], int32_t score) {
  // The line ends with CR LF, as a text-mode write puts it on disk.
  char line[48];
  const int n = std::snprintf(line, sizeof line, "PASSWORD = %d\r\n", int(PasswordNumber(name, score)));
  if (n <= 0 || size_t(n) >= sizeof line) return 0;
  return StorageSave(kPasswordFile, line, size_t(n)) ? 1 : 0;
}

int SaveResult(const int16_t name[kNameLength], int32_t score) {
  if (!(g_pending.active ? RenameHighScore(name) : SaveHighScores())) return 0;
  return WritePasswordLine(name, score);
}
