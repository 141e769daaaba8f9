#include "audio/options.h"

#include <cstdio>
#include <string>

#include "platform/storage.h"

OptionsRecord Options;

namespace {
const char* const kSettingsFile = "Olv2Cfg.ini";
const char* const kFormats[3] = {"BGM     = %d\n", "SE      = %d\n", "GoalSnd = %d\n"};
// Far more than a settings file holds (three short lines): a larger file is not one, and is
// not read.
constexpr size_t kSettingsFileLimit = size_t(1) << 20;

// The three lines in order, each matched as formatted input matches its format (a blank of
// the format takes any run of white space). A line that does not fit its format leaves that
// option and the ones after it as they were.
void ParseSettings(const std::string& text) {
  uint32_t* fields[3] = {&Options.bgmOn, &Options.seOn, &Options.goalSoundOn};
  const char* at = text.c_str();
  for (int i = 0; i < 3; ++i) {
    char format[32];
    std::snprintf(format, sizeof format, "%s%%n", kFormats[i]);
    int value = 0, used = -1;
    if (std::sscanf(at, format, &value, &used) != 1) break;
    *fields[i] = uint32_t(value);
    if (used < 0) break;  // the text ended within the format
    at += used;
  }
}
}  // namespace

void LoadSettings() {
  std::string text;
  if (StorageLoad(kSettingsFile, kSettingsFileLimit, &text) == StorageResult::Found) ParseSettings(text);
}

void LoadSettingsOrFirstStart() {
  std::string text;
  const StorageResult kept = StorageLoad(kSettingsFile, kSettingsFileLimit, &text);
  if (kept != StorageResult::Missing) {
    // A file that stands there but cannot be read is left alone.
    if (kept == StorageResult::Found) ParseSettings(text);
    return;
  }
  // Nothing kept yet (or nothing can be kept): the first start's settings.
  Options.bgmOn = Options.seOn = Options.goalSoundOn = 1;
  SaveSettings();
}

void SaveSettings() {
  // Replaced as a whole (platform/storage.h), so an interrupted save never leaves a damaged
  // or empty settings file. Lines end with CR LF, as the file has always been kept.
  const uint32_t values[3] = {Options.bgmOn, Options.seOn, Options.goalSoundOn};
  std::string text;
  for (int i = 0; i < 3; ++i) {
    char line[32];
    // Every option is written as 0 or 1, whatever value the file gave it.
    const int n = std::snprintf(line, sizeof line, kFormats[i], values[i] ? 1 : 0);
    if (n <= 1 || size_t(n) >= sizeof line) return;
    // The format's "\n" becomes CR LF on disk.
    text.append(line, size_t(n - 1));
    text += "\r\n";
  }
  StorageSave(kSettingsFile, text);
}
