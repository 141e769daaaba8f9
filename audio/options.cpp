#include "audio/options.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "base/atomic_file.h"
#include "base/filesys.h"
#include "base/regular_file.h"
#include "base/save_folder.h"

OptionsRecord Options;

namespace {
const char* const kSettingsFile = "Olv2Cfg.ini";
const char* const kFormats[3] = {"BGM     = %d\n", "SE      = %d\n", "GoalSnd = %d\n"};
}  // namespace

void LoadSettings() {
  const std::string path = SavePath(kSettingsFile);
  if (path.empty()) return;
  FILE* f = OpenRegularStream(path.c_str());
  if (!f) return;
  uint32_t* fields[3] = {&Options.bgmOn, &Options.seOn, &Options.goalSoundOn};
  // A line that does not fit its format leaves that option and the ones after it as they were.
  for (int i = 0; i < 3; ++i) {
    int value = 0;
    if (std::fscanf(f, kFormats[i], &value) != 1) break;
    *fields[i] = uint32_t(value);
  }
  std::fclose(f);
}

void LoadSettingsOrFirstStart() {
  const std::string path = SavePath(kSettingsFile);
  if (!path.empty() && fsys::PathKind(path.c_str()) != fsys::Kind::kMissing) {
    LoadSettings();
    return;
  }
  // Nothing kept yet (or nothing can be kept): the first start's settings.
  Options.bgmOn = Options.seOn = Options.goalSoundOn = 1;
  SaveSettings();
}

void SaveSettings() {
  // Replaced as a whole (base/atomic_file.h), so an interrupted save never leaves a damaged
  // or empty settings file. Lines end with CR LF, as the file has always been kept.
  const std::string path = SavePath(kSettingsFile);
  if (path.empty()) return;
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
  if (WriteFileAtomically(path, text.data(), text.size())) SaveWritten();
}
