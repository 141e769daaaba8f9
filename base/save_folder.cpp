#include "base/save_folder.h"

#include <dirent.h>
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
SaveFolderChoice g_choice = SaveFolderChoice::Default;
std::string g_chosenDir;
std::string g_tempFolder;  // the temporary folder made for this process, "" none

// Removes the temporary folder and the files in it (it holds no folders of ours).
void RemoveTempFolder() {
  if (g_tempFolder.empty()) return;
  if (DIR* d = opendir(g_tempFolder.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
        unlink((g_tempFolder + e->d_name).c_str());
    closedir(d);
  }
  rmdir(g_tempFolder.c_str());
  g_tempFolder.clear();
}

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

// Uses `folder` (absolute, ending in '/'), made when missing; false (said once) when it
// cannot be made or written.
bool UseFolder(const std::string& folder) {
  if (const int err = MakeFolders(folder)) {
    std::fprintf(stderr, "olv2: cannot make %s (%s); nothing will be saved\n", folder.c_str(), std::strerror(err));
    return false;
  }
  g_decision.readable = true;
  g_decision.folder = folder;
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    std::fprintf(stderr, "olv2: cannot write in %s (%s); the files there are read, nothing will be saved\n",
                 folder.c_str(), std::strerror(errno));
    return false;
  }
  g_decision.enabled = true;
  return true;
}

void Decide() {
  g_decision = Decision{};
  g_decision.made = true;
  if (g_choice == SaveFolderChoice::Folder) {
    std::string folder = g_chosenDir;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    UseFolder(folder + "/");
    return;
  }
  if (IsRegularFile("portable")) {
    g_decision.readable = true;
    g_decision.enabled = access(".", W_OK | X_OK) == 0;
    if (!g_decision.enabled)
      std::fprintf(stderr, "olv2: cannot write in the game folder (%s); the files there are read, nothing is saved\n",
                   std::strerror(errno));
    return;
  }
  if (g_choice == SaveFolderChoice::Temporary) {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/olv2-saves-XXXXXX";
    if (!mkdtemp(templ.data())) {
      std::fprintf(stderr, "olv2: cannot make a temporary save folder in %s (%s); nothing will be saved\n",
                   tmp && tmp[0] == '/' ? tmp : "/tmp", std::strerror(errno));
      return;
    }
    RemoveTempFolder();
    g_tempFolder = templ + "/";
    static const bool removedAtExit = std::atexit(RemoveTempFolder) == 0;
    (void)removedAtExit;
    g_decision.readable = g_decision.enabled = true;
    g_decision.folder = g_tempFolder;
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
  UseFolder(base + "/tarvelo2/");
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

void ChooseSaveFolder(SaveFolderChoice choice, const std::string& dir) {
  if (choice == g_choice && dir == g_chosenDir) return;
  g_choice = choice;
  g_chosenDir = dir;
  g_decision = Decision{};
}
