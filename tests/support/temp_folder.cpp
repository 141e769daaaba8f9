/*
 * Gives a test a private folder and cleans up after it, even when the test changed the current
 * folder or removed permissions. The destructor works through error codes, so a failed clean-up
 * step does not throw.
 */
#include "tests/support/temp_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& tag) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / ("olv2-" + tag + "-XXXXXX")).string();
  // mkdtemp replaces the X's inside pattern itself, which then holds the real path.
  if (!mkdtemp(pattern.data())) {
    std::perror(pattern.c_str());
    std::abort();
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!before_.empty()) fs::current_path(before_, ec);
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  // Each folder gets its rights back when visited, before the increment descends into it. Links
  // are passed over because permissions would change their target, perhaps outside this folder.
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(path_, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void TempFolder::Enter() {
  // Only the first call records the old folder; a second would record this one.
  if (before_.empty()) before_ = fs::current_path().string();
  fs::current_path(path_);
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
