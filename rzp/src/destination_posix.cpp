#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "destination.h"

namespace rzp {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Read from /proc so that no thread's umask is changed even briefly.
unsigned NewFileMode() {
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

void MatchDestination(int fd, const Destination& d) {
  // The owner first: a change of owner clears set-id bits, which the mode then restores.
  // Only the owner's own group, or any owner for a privileged user, can be given; anything
  // else is left as the new file has it.
  if (d.exists && ::fchown(fd, d.uid, d.gid) != 0 && ::fchown(fd, uid_t(-1), d.gid) != 0) {
    // The file stays this user's, with this user's group.
  }
  ::fchmod(fd, mode_t(d.mode));
}

bool MakePrivateFolder(std::string* pattern) { return ::mkdtemp(pattern->data()) != nullptr; }
bool RemoveFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

bool PlaceFile(const std::string& built, const Destination& d) {
  const int fd = ::open(built.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  MatchDestination(fd, d);
  ::close(fd);
  return std::rename(built.c_str(), d.path.c_str()) == 0;
}

}  // namespace rzp
