#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include "base/atomic_file.h"
#include "base/atomic_file_parts.h"
#include "base/regular_file.h"

namespace {

using namespace save_parts;

// Without locks, a leftover is only taken for abandoned once nothing touched it for this long.
constexpr time_t kUnlockedLeftoverAge = 3600;

// Errors of a filesystem that has no locks at all (as opposed to a lock someone holds).
bool NoLocksHere(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS || error == EINVAL;
}

// Creates a temporary of `path` exclusively (never through a link) under a name drawn from
// the system's random source.
int MakeTemp(const std::string& path, std::string* temp) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    char tail[kTailSize];
    RandomTail(tail);
    *temp = SaveTempName(path, tail);
    const int fd = ::open(temp->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Puts the finished temporary in place of `target`: the step after which the new contents
// are the file.
bool PutInPlace(const std::string& temp, const std::string& target) {
  return ::rename(temp.c_str(), target.c_str()) == 0;
}

}  // namespace

std::string SaveTarget(const std::string& path) {
  std::string p = path;
  const uid_t me = ::geteuid();
  for (int hops = 0; hops <= 16; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) return p;  // nothing there yet: the file to create
    if (!S_ISLNK(st.st_mode)) return hops == 0 || st.st_uid == me ? p : std::string();
    if (st.st_uid != me) return std::string();
    std::vector<char> buffer(size_t(st.st_size > 0 ? st.st_size : 255) + 2);
    const ssize_t n = ::readlink(p.c_str(), buffer.data(), buffer.size() - 1);
    if (n <= 0 || size_t(n) >= buffer.size() - 1) return std::string();
    const std::string to(buffer.data(), size_t(n));
    p = to[0] == '/' ? to : Join({Split(p).folder, to});
  }
  return std::string();  // a loop of links
}

int RemoveSaveLeftovers(const std::string& path) {
  const Parts parts = Split(path);
  if (parts.name.empty()) return 0;
  DIR* dir = ::opendir(parts.folder.c_str());
  if (!dir) return 0;
  const int dirFd = ::dirfd(dir);
  std::vector<std::string> found;
  while (const dirent* e = ::readdir(dir))
    if (IsLeftoverName(e->d_name, parts.name)) found.push_back(e->d_name);
  int removed = 0;
  for (const std::string& entry : found) {
    struct stat st;
    if (::fstatat(dirFd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    const int fd = ::openat(dirFd, entry.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) continue;
    // A save in progress holds its temporary locked; a killed one no longer does.
    bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!abandoned && NoLocksHere(errno)) abandoned = std::time(nullptr) - st.st_mtime > kUnlockedLeftoverAge;
    if (abandoned && ::unlinkat(dirFd, entry.c_str(), 0) == 0) ++removed;
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string* why) {
  if (Split(path).name.empty() || (size && !data)) return Fail(why, "no file name", EINVAL);
  const std::string target = SaveTarget(path);
  if (target.empty()) return Fail(why, "a link on the way belongs to another user, or the links loop", EPERM);
  mode_t mode = 0644;
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return Fail(why, "not a regular file", EISDIR);
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Fail(why, "cannot be written", errno);
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return Fail(why, "cannot be looked at", errno);
  }
  RemoveSaveLeftovers(target);

  std::string temp;
  const int fd = MakeTemp(target, &temp);
  if (fd < 0) return Fail(why, "no temporary file beside it", errno);
  int error = 0;
  // Locked until renamed, so that no other save takes it for a leftover; a filesystem
  // without locks (or without permission bits) is saved to all the same.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && !NoLocksHere(errno)) error = errno;
  // A filesystem without permission bits refuses the change; the temporary then keeps 0600,
  // more private than the old file, never less.
  if (!error && mode != 0600 && ::fchmod(fd, mode) != 0) errno = 0;
  const char* step = "cannot lock the temporary file";
  if (!error && !WriteAll(fd, data, size)) error = errno, step = "cannot write";
  if (!error && ::fsync(fd) != 0 && errno != EINVAL) error = errno, step = "cannot write";
  if (!error && !PutInPlace(temp, target)) error = errno, step = "cannot put the new file in place";
  if (error) ::unlink(temp.c_str());
  ::close(fd);
  if (error) return Fail(why, step, error);
  // The rename itself reaches the disk with the folder.
  const int dirFd = ::open(Split(target).folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool UpdateFileAtomically(const std::string& path, size_t limit,
                          const std::function<bool(const std::string* current, std::string* next)>& change,
                          std::string* why) {
  const std::string target = SaveTarget(path);
  if (target.empty()) return Fail(why, "a link on the way belongs to another user, or the links loop", EPERM);
  const FolderLock lock(Split(target).folder);
  std::string current, next;
  struct stat st;
  const bool exists = ::lstat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return Fail(why, "cannot be looked at", errno);
  errno = 0;
  if (exists && !ReadRegularFile(target.c_str(), limit, &current)) {
    if (S_ISREG(st.st_mode) && uint64_t(st.st_size) > limit)
      return Fail(why, "larger than any file of ours; left as it is", EFBIG);
    return Fail(why, "cannot be read; left as it is", errno ? errno : EIO);
  }
  if (!change(exists ? &current : nullptr, &next)) return true;
  return WriteFileAtomically(target, next.data(), next.size(), why);
}
