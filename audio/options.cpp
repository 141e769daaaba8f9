#include "audio/options.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/storage.h"

OptionsRecord Options;

namespace {
const char* const kSettingsFile = "Olv2Cfg.ini";
const char* const kFormats[3] = {"BGM     = %d\n", "SE      = %d\n", "GoalSnd = %d\n"};
// More than any settings file of ours holds (three short lines, however many blanks a
// player's editor put around them): a larger file is not one, and is not read.
constexpr size_t kSettingsFileLimit = 4096;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Matches one format at `*at` as formatted input does: a blank of the format matches any run
// of white space, other characters match themselves, %d an optionally signed decimal number.
// A number outside the 32-bit range does not fit. Returns false where the text stops fitting.
bool MatchFormat(const std::string& text, size_t* at, const char* format, int* value) {
  size_t i = *at;
  for (const char* f = format; *f; ++f) {
    if (IsBlank(*f)) {
      while (i < text.size() && IsBlank(text[i])) ++i;
    } else if (f[0] == '%' && f[1] == 'd') {
      ++f;
      while (i < text.size() && IsBlank(text[i])) ++i;
      const bool negative = i < text.size() && text[i] == '-';
      if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
      const size_t digits = i;
      int64_t v = 0;
      for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > int64_t(INT32_MAX) + 1) return false;
      }
      if (i == digits || (!negative && v > INT32_MAX)) return false;
      *value = int(negative ? -v : v);
    } else {
      if (i >= text.size() || text[i] != *f) return false;
      ++i;
    }
  }
  *at = i;
  return true;
}

// The three lines in order, each matched as formatted input matches its format. A line that
// does not fit its format leaves that option and the ones after it as they were.
void ParseSettings(const std::string& text, OptionsRecord* into = &Options) {
  uint32_t* fields[3] = {&into->bgmOn, &into->seOn, &into->goalSoundOn};
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    int value = 0;
    if (!MatchFormat(text, &at, kFormats[i], &value)) break;
    *fields[i] = uint32_t(value);
  }
}
// The options as this game last read them from the file or saved them: what the player
// changed since is what a save writes over the file as it is by then.
OptionsRecord g_known;

bool Differ(uint32_t a, uint32_t b) { return (a != 0) != (b != 0); }

std::string FormatSettings(const OptionsRecord& o) {
  const uint32_t values[3] = {o.bgmOn, o.seOn, o.goalSoundOn};
  std::string text;
  for (int i = 0; i < 3; ++i) {
    char line[32];
    // Every option is written as 0 or 1, whatever value the file gave it.
    const int n = std::snprintf(line, sizeof line, kFormats[i], values[i] ? 1 : 0);
    if (n <= 1 || size_t(n) >= sizeof line) return std::string();
    // The format's "\n" becomes CR LF on disk.
    text.append(line, size_t(n - 1));
    text += "\r\n";
  }
  return text;
}

}  // namespace

void LoadSettings() {
  std::string text;
  if (StorageLoad(kSettingsFile, kSettingsFileLimit, &text) == StorageResult::Found) ParseSettings(text);
  g_known = Options;
}

void LoadSettingsOrFirstStart() {
  std::string text;
  const StorageResult kept = StorageLoad(kSettingsFile, kSettingsFileLimit, &text);
  if (kept != StorageResult::Missing) {
    // A file that stands there but cannot be read is left alone.
    if (kept == StorageResult::Found) ParseSettings(text);
    g_known = Options;
    return;
  }
  // Nothing kept yet (or nothing can be kept): the first start's settings.
  Options.bgmOn = Options.seOn = Options.goalSoundOn = 1;
  SaveSettings();
}

void SaveSettings() {
  // Replaced as a whole (platform/storage.h), so an interrupted save never leaves a damaged
  // or empty settings file. Lines end with CR LF, as the file has always been kept. Another
  // game on the same files may have saved its options since this one read them: the options
  // changed here are written over the file as it is now, the others keep its values.
  const OptionsRecord mine = Options, known = g_known;
  StorageUpdate(kSettingsFile, kSettingsFileLimit, [&](const std::string* current, std::string* next) {
    OptionsRecord merged = mine;
    if (current) {
      OptionsRecord there = known;  // what the file does not say stays as this game knew it
      ParseSettings(*current, &there);
      if (!Differ(mine.bgmOn, known.bgmOn)) merged.bgmOn = there.bgmOn;
      if (!Differ(mine.seOn, known.seOn)) merged.seOn = there.seOn;
      if (!Differ(mine.goalSoundOn, known.goalSoundOn)) merged.goalSoundOn = there.goalSoundOn;
    }
    *next = FormatSettings(merged);
    return !next->empty();
  });
  g_known = Options;
}

void SavePendingSettings() {
  if (Differ(Options.bgmOn, g_known.bgmOn) || Differ(Options.seOn, g_known.seOn) ||
      Differ(Options.goalSoundOn, g_known.goalSoundOn))
    SaveSettings();
}
