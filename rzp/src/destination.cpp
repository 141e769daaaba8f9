#include "destination.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace rzp {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Read from /proc so that no thread's umask is changed even briefly.
mode_t NewFileMode() {
  mode_t mask = 022;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[128];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "Umask:", 6) == 0) {
        mask = mode_t(std::strtoul(line + 6, nullptr, 8));
        break;
      }
    std::fclose(f);
  }
  return 0666 & ~mask;
}

namespace {

// Whether the link at `path` (whose own status is `link`) may be followed.
bool MayFollow(const std::string& path, const struct stat& link) {
  if (link.st_uid == ::geteuid()) return true;
  struct stat folder;
  if (::stat(FolderOf(path).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || link.st_uid == folder.st_uid;
}

}  // namespace

DestinationResult ResolveDestination(const std::string& target, Destination* out) {
  *out = Destination{};
  if (target.empty()) return kDestinationFailed;
  out->path = target;
  struct stat st;
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) return kDestinationFailed;
    out->mode = NewFileMode();
    return kDestinationOk;
  }
  if (S_ISLNK(st.st_mode)) {
    if (!MayFollow(target, st)) return kDestinationRefused;
    // The file the link points to is replaced and the link kept. A link to nothing is
    // replaced by the new file itself.
    char* resolved = ::realpath(target.c_str(), nullptr);
    if (!resolved) {
      if (errno != ENOENT) return kDestinationFailed;
      out->mode = NewFileMode();
      return kDestinationOk;
    }
    out->path = resolved;
    std::free(resolved);
    if (::stat(out->path.c_str(), &st) != 0) {
      if (errno != ENOENT) return kDestinationFailed;
      out->mode = NewFileMode();
      return kDestinationOk;
    }
  }
  if (!S_ISREG(st.st_mode)) return kDestinationNotRegular;
  if (::faccessat(AT_FDCWD, out->path.c_str(), W_OK, AT_EACCESS) != 0) return kDestinationRefused;
  out->exists = true;
  out->mode = st.st_mode & 07777;
  out->uid = st.st_uid;
  out->gid = st.st_gid;
  return kDestinationOk;
}

bool IsWriterTemp(const std::string& entry, const std::string& fullBase) {
  const std::string base = fullBase.size() > 100 ? fullBase.substr(0, 100) : fullBase;
  const std::string head = "." + base + kWriterTempMark;
  const size_t end = sizeof kWriterTempEnd - 1;
  if (entry.size() != head.size() + 6 + end || entry.compare(0, head.size(), head) != 0 ||
      entry.compare(entry.size() - end, end, kWriterTempEnd) != 0)
    return false;
  for (size_t i = head.size(); i < head.size() + 6; ++i) {
    const char c = entry[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

void RemoveWorkFiles(const std::string& folder) {
  std::vector<std::string> gone;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n == "container.rzp" || IsWriterTemp(n, "container.rzp")) gone.push_back(folder + "/" + n);
    }
    ::closedir(d);
  }
  for (const std::string& g : gone) ::unlink(g.c_str());
}

const char* PictureNameFault(const std::string& name) {
  if (name.empty()) return "it is empty";
  if (name[0] == '.') return "it names a hidden file (it begins with '.')";
  auto letterOrDigit = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  if (!letterOrDigit(name[0])) return "it does not begin with a letter or digit";
  for (char c : name)
    if (!letterOrDigit(c) && !std::strchr("_-. ()", c))
      return "it holds a character other than letters, digits, _ - . ( ) and space";
  std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
  for (char& c : tail) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (tail != ".bmp" || name.size() == 4) return "it is not a picture name ending in .bmp";
  return nullptr;
}

void MatchDestination(int fd, const Destination& d) {
  // The owner first: a change of owner clears set-id bits, which the mode then restores.
  // Only the owner's own group, or any owner for a privileged user, can be given; anything
  // else is left as the new file has it.
  if (d.exists && ::fchown(fd, d.uid, d.gid) != 0 && ::fchown(fd, uid_t(-1), d.gid) != 0) {
    // The file stays this user's, with this user's group.
  }
  ::fchmod(fd, d.mode);
}

}  // namespace rzp
