#include "audio/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/save_folder.h"

OptionsState Options;

namespace {
const char* const kSettingsFile = "Olv2Cfg.ini";
const char* const kFormats[3] = {"BGM     = %d\n", "SE      = %d\n", "GoalSnd = %d\n"};
}  // namespace

void LoadSettings() {
  const std::string path = SavePath(kSettingsFile);
  if (path.empty()) return;
  FILE* f = std::fopen(path.c_str(), "r");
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

void SaveSettings() {
  // Written beside the old file and renamed over it, so an interrupted save never leaves a
  // damaged or empty settings file. Lines end with CR LF, as the file has always been kept.
  const std::string path = SavePath(kSettingsFile);
  if (path.empty()) return;
  std::string tmpName = path + ".XXXXXX";
  char* tmp = tmpName.data();
  const int fd = mkstemp(tmp);
  if (fd < 0) return;
  fchmod(fd, 0644);
  FILE* f = fdopen(fd, "wb");
  if (!f) {
    close(fd);
    unlink(tmp);
    return;
  }
  const uint32_t values[3] = {Options.bgmOn, Options.seOn, Options.goalSoundOn};
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    char line[32];
    const int n = std::snprintf(line, sizeof line, kFormats[i], int(values[i]));
    // The format's "\n" becomes CR LF on disk.
    ok = ok && n > 1 && std::fwrite(line, 1, size_t(n - 1), f) == size_t(n - 1) && std::fwrite("\r\n", 1, 2, f) == 2;
  }
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp, path.c_str()) != 0) {
    unlink(tmp);
    return;
  }
  SaveWritten();
}
