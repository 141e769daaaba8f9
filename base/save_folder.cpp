#include "base/save_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/filesys.h"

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
  for (const std::string& name : fsys::FolderNames(g_tempFolder)) fsys::RemoveFile(g_tempFolder + name);
  rmdir(g_tempFolder.c_str());
  g_tempFolder.clear();
}

// Makes every missing folder of `path` (absolute, ending in '/'), each with mode 0700.
// Returns 0 or the errno of the step that failed. On Windows the first part is the drive
// ("C:"), which is there.
int MakeFolders(const std::string& path) {
  for (size_t at = 1; at < path.size(); ++at) {
    if (path[at] != '/' || (at == 2 && path[1] == ':')) continue;
    int err = 0;
    if (!fsys::MakeFolder(path.substr(0, at), &err)) return err;
  }
  return 0;
}

// Uses `folder` (absolute, ending in '/'), made when missing; false (said once) when it
// cannot be made or written. A folder that cannot be written is still read.
bool UseFolder(const std::string& folder) {
  if (const int err = MakeFolders(folder)) {
    std::fprintf(stderr, "olv2: cannot make %s (%s); nothing will be saved\n", folder.c_str(), std::strerror(err));
    return false;
  }
  g_decision.readable = true;
  g_decision.folder = folder;
  if (!fsys::FolderWritable(folder)) {
    std::fprintf(stderr, "olv2: cannot write in %s (%s); the files there are read, nothing will be saved\n",
                 folder.c_str(), std::strerror(errno));
    return false;
  }
  g_decision.enabled = true;
  return true;
}

// The folder temporary files go in: TMPDIR (or Windows' TEMP, TMP) when absolute, else /tmp.
std::string TemporaryBase() {
  for (const char* name : {"TMPDIR", "TEMP", "TMP"}) {
    const char* v = std::getenv(name);
    if (v && fsys::IsAbsolutePath(v)) {
      std::string base = v;
      while (base.size() > 1 && (base.back() == '/' || base.back() == '\\')) base.pop_back();
      return base;
    }
  }
  return "/tmp";
}

// A new folder of this process's own under the temporary folder (mode 0700), "" when none
// could be made.
std::string MakeTemporaryFolder(int* error) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::string base = TemporaryBase();
  for (int attempt = 0; attempt < 16; ++attempt) {
    uint8_t random[8] = {};
    if (!fsys::SystemRandom(random, sizeof random)) {
      *error = EIO;
      return std::string();
    }
    std::string path = base + "/olv2-saves-";
    for (uint8_t r : random) path += kLetters[r % (sizeof kLetters - 1)];
    // A folder already there under that name is another's: a new name is tried.
    if (fsys::PathKind(path.c_str()) != fsys::Kind::kMissing) continue;
    if (fsys::MakeFolder(path, error)) return path + "/";
  }
  if (*error == 0) *error = EEXIST;
  return std::string();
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
  if (fsys::PathKind("portable") == fsys::Kind::kFile) {
    g_decision.readable = true;
    g_decision.enabled = fsys::FolderWritable(".");
    if (!g_decision.enabled)
      std::fprintf(stderr, "olv2: cannot write in the game folder (%s); the files there are read, nothing is saved\n",
                   std::strerror(errno));
    return;
  }
  if (g_choice == SaveFolderChoice::Temporary) {
    int err = 0;
    const std::string folder = MakeTemporaryFolder(&err);
    if (folder.empty()) {
      std::fprintf(stderr, "olv2: cannot make a temporary save folder in %s (%s); nothing will be saved\n",
                   TemporaryBase().c_str(), std::strerror(err));
      return;
    }
    RemoveTempFolder();
    g_tempFolder = folder;
    static const bool removedAtExit = std::atexit(RemoveTempFolder) == 0;
    (void)removedAtExit;
    g_decision.readable = g_decision.enabled = true;
    g_decision.folder = g_tempFolder;
    return;
  }
  std::string why;
  const std::string folder = fsys::UserSaveFolder(&why);
  if (folder.empty()) {
    std::fprintf(stderr, "olv2: no per-user data folder (%s); nothing will be saved\n", why.c_str());
    return;
  }
  UseFolder(folder);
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
