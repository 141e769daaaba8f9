/*
 * Works out once where the player's files go and keeps the answer in g_decision. SavePath,
 * SaveFolder and SavingEnabled each run Decide on first use, and ResetSaveFolder clears the
 * result.
 */
#include "base/save_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/filesys.h"

namespace {

struct Decision {
  bool made = false;
  bool enabled = false;
  std::string folder;
};
Decision g_decision;

// Makes every missing folder of `path` (absolute, ending in '/'), each with mode 0700.
// Returns 0 or the errno of the step that failed. On Windows the first part is the drive
// ("C:"), which is there.
int MakeFolders(const std::string& path) {
  // Each '/' after the first character ends one folder to make: "/a/b/" gives "/a", then "/a/b".
  // Without the final '/' the last folder would be left out.
  for (size_t at = 1; at < path.size(); ++at) {
    if (path[at] != '/' || (at == 2 && path[1] == ':')) continue;
    int err = 0;
    if (!fsys::MakeFolder(path.substr(0, at), &err)) return err;
  }
  return 0;
}

void Decide() {
  g_decision = Decision{};
  // Set before the checks, so a failed decision is kept too and later calls neither retry nor
  // repeat the message.
  g_decision.made = true;
  if (fsys::PathKind("portable") == fsys::Kind::kFile) {
    // The folder stays empty, so SavePath returns the bare file name, relative to the current
    // directory.
    g_decision.enabled = true;
    return;
  }
  std::string why;
  std::string folder = fsys::UserSaveFolder(&why);
  if (folder.empty()) {
    std::fprintf(stderr, "olv2: no per-user data folder (%s); nothing will be saved\n", why.c_str());
    return;
  }
  if (const int err = MakeFolders(folder)) {
    std::fprintf(stderr, "olv2: cannot make %s (%s); nothing will be saved\n", folder.c_str(), std::strerror(err));
    return;
  }
  if (!fsys::FolderWritable(folder)) {
    std::fprintf(stderr, "olv2: cannot write in %s (%s); nothing will be saved\n", folder.c_str(),
                 std::strerror(errno));
    return;
  }
  g_decision.enabled = true;
  g_decision.folder = std::move(folder);
}

}  // namespace

std::string SavePath(const char* fileName) {
  if (!g_decision.made) Decide();
  // An empty folder is also valid in portable mode, so enabled, not the folder, tells whether
  // saving works.
  if (!g_decision.enabled || !fileName) return std::string();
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
