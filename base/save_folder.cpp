#include "base/save_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Decision {
  bool made = false;
  bool readable = false;  // a folder to read the files from
  bool enabled = false;   // and to write them into
  std::string folder;
};
Decision g_decision;

bool IsRegularFile(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Makes every missing folder of `path` (absolute, ending in '/'), each with mode 0700.
// Returns 0 or the errno of the step that failed.
int MakeFolders(const std::string& path) {
  for (size_t at = 1; at < path.size(); ++at) {
    if (path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) return errno;
    struct stat st;
    if (stat(part.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  }
  return 0;
}

void Decide() {
  g_decision = Decision{};
  g_decision.made = true;
  if (IsRegularFile("portable")) {
    g_decision.readable = true;
    g_decision.enabled = access(".", W_OK | X_OK) == 0;
    if (!g_decision.enabled)
      std::fprintf(stderr, "olv2: cannot write in the game folder (%s); the files there are read, nothing is saved\n",
                   std::strerror(errno));
    return;
  }
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
      std::fprintf(stderr, "olv2: no per-user data folder (HOME is not set); nothing will be saved\n");
      return;
    }
    base = std::string(home) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string folder = base + "/tarvelo2/";
  if (const int err = MakeFolders(folder)) {
    std::fprintf(stderr, "olv2: cannot make %s (%s); nothing will be saved\n", folder.c_str(), std::strerror(err));
    return;
  }
  g_decision.readable = true;
  g_decision.folder = std::move(folder);
  if (access(g_decision.folder.c_str(), W_OK | X_OK) != 0) {
    std::fprintf(stderr, "olv2: cannot write in %s (%s); the files there are read, nothing will be saved\n",
                 g_decision.folder.c_str(), std::strerror(errno));
    return;
  }
  g_decision.enabled = true;
}

}  // namespace

std::string SavePath(const char* fileName) {
  if (!g_decision.made) Decide();
  if (!g_decision.readable || !fileName) return std::string();
  return g_decision.folder + fileName;
}

const std::string& SaveFolder() {
  if (!g_decision.made) Decide();
  return g_decision.folder;
}

bool SavingEnabled() {
  if (!g_decision.made) Decide();
  return g_decision.enabled;
}

void ResetSaveFolder() { g_decision = Decision{}; }
