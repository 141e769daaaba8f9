// base/filesys.h on POSIX systems (Linux, and the browser build's file system).
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "base/filesys.h"

namespace fsys {

// The kind is read from the open descriptor and not from the path, so it is the kind of the very
// file that later reads and writes reach.
int OpenFile(const char* path, Access how) {
  if (!path || !*path) {
    errno = ENOENT;
    return -1;
  }
  // O_NONBLOCK: opening a FIFO would otherwise wait for its other end.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (how) {
    case Access::kRead: flags |= O_RDONLY; break;
    case Access::kWrite: flags |= O_WRONLY; break;
    case Access::kWriteTruncate: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    // Assigned, not added, which drops O_NONBLOCK: O_EXCL either makes a fresh regular file or
    // fails with EEXIST, even when the name is a dangling link.
    case Access::kCreateNew: flags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC; break;
  }
  const int fd = ::open(path, flags, how == Access::kCreateNew ? 0600 : 0644);
  if (fd < 0) return -1;
  if (how == Access::kCreateNew) return fd;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  // Clears the one flag and puts the others back as they were.
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
    // The close may change errno, so the reason fcntl gave is kept across it.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

int64_t SeekFile(int fd, int64_t offset, int whence) {
  const off_t r = ::lseek(fd, off_t(offset), whence);
  return r < 0 ? -1 : int64_t(r);
}

std::FILE* CreateStream(const std::string& path) { return std::fopen(path.c_str(), "wbe"); }

bool SyncFile(int fd) { return ::fsync(fd) == 0; }
// LOCK_NB turns a lock held elsewhere into an immediate false. RemoveUnheldFile tries this same
// lock to tell a live temporary from a leftover.
bool LockFile(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }
bool SetFileMode(int fd, unsigned mode) { return ::fchmod(fd, mode_t(mode)) == 0; }

bool CloseAndReplace(int fd, const std::string& from, const std::string& to) {
  // Renamed while still locked, so that no other save takes it for a leftover.
  const bool ok = ::rename(from.c_str(), to.c_str()) == 0;
  ::close(fd);
  return ok;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// A rename changes the folder, not the file's data, so the folder needs its own fsync. One that
// cannot be opened is passed over.
void SyncFolder(const std::string& folder) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

Kind PathKind(const char* path) {
  struct stat st;
  // stat follows links, so a link whose target is gone counts as missing. A null path or a failure
  // such as denied access is kError.
  if (!path || ::stat(path, &st) != 0) return path && errno == ENOENT ? Kind::kMissing : Kind::kError;
  if (S_ISREG(st.st_mode)) return Kind::kFile;
  return S_ISDIR(st.st_mode) ? Kind::kFolder : Kind::kOther;
}

Kind WritableFileKind(const std::string& path, unsigned* mode) {
  struct stat st;
  // lstat looks at the link itself: a link to a file is kOther here, while PathKind calls it
  // kFile.
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Kind::kMissing : Kind::kError;
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? Kind::kFolder : Kind::kOther;
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return Kind::kOther;
  // Drops the file type and keeps the permission bits: 0100644 becomes 0644. *mode is left alone
  // for every other answer.
  if (mode) *mode = unsigned(st.st_mode & 07777);
  return Kind::kFile;
}

bool MakeFolder(const std::string& path, int* error) {
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  int err = errno;
  // EEXIST tells only that the name is taken. A folder, or a link to one, counts as success; a
  // plain file gives ENOTDIR.
  if (err == EEXIST) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) err = errno;
    else if (!S_ISDIR(st.st_mode)) err = ENOTDIR;
    else return true;
  }
  if (error) *error = err;
  return false;
}

// Making an entry in a folder takes both write and search permission on it.
bool FolderWritable(const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// The look, the open and the removal all resolve the name through one folder descriptor, so they
// stay in the same folder even if its path is renamed meanwhile.
bool RemoveUnheldFile(const std::string& folder, const std::string& name) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return false;
  bool removed = false;
  struct stat st;
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
      st.st_uid == ::geteuid()) {
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
      // A save in progress holds this lock, so the attempt fails at once and its file stays. A
      // lock won here is kept until after the removal.
      removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(dirFd, name.c_str(), 0) == 0;
      ::close(fd);
    }
  }
  ::close(dirFd);
  return removed;
}

bool SystemRandom(uint8_t* out, size_t n) {
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  size_t got = 0;
  if (fd >= 0) {
    // A read may be interrupted or bring fewer bytes than asked, so it goes on from got. If the
    // device did not open, got stays 0 and the result is false for any n above 0.
    while (got < n) {
      const ssize_t k = ::read(fd, out + got, n - got);
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) break;
      got += size_t(k);
    }
    ::close(fd);
  }
  return got == n;
}

std::string ProgramPath() {
  char buf[4096];
  // readlink writes no terminator; the string is built from the length it returns.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, size_t(n));
}

std::string CurrentFolder() {
  char cwd[4096];
  return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

bool ChangeFolder(const std::string& path) { return ::chdir(path.c_str()) == 0; }
bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
char FolderSeparator() { return '/'; }

// The 0 keeps a variable that is already set, even one set to an empty string.
void SetEnvDefault(const char* name, const char* value) { ::setenv(name, value, 0); }

std::string UserSaveFolder(std::string* why) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  // A relative value is passed over like an unset one, and HOME is used. "/data//" loses its
  // trailing slashes below and gives "/data/tarvelo2/".
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
      if (why) *why = "HOME is not set";
      return {};
    }
    base = std::string(home) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/tarvelo2/";
}

std::string UserInterfaceLocale() {
  // The first variable that is not empty wins, so LC_ALL overrides the other two.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return std::string();
}

int OpenNullDevice() { return ::open("/dev/null", O_WRONLY | O_CLOEXEC); }

void CatchEndSignals(void (*handler)(int)) {
  // The zeroed flags leave out SA_RESTART: a blocking call interrupted by the signal may fail with
  // EINTR, which the read and write loops have to retry.
  struct sigaction act {};
  act.sa_handler = handler;
  sigemptyset(&act.sa_mask);
  sigaction(SIGTERM, &act, nullptr);
  sigaction(SIGHUP, &act, nullptr);
}

int LockFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  // Waits as long as another save holds it: the kernel hands it on when that save lets go or
  // its process ends. Any error but an interruption means a filesystem without locks.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return -1;
    }
  }
  // The lock lasts as long as this descriptor is open; O_CLOEXEC keeps a program started meanwhile
  // from holding on to it.
  return fd;
}

void UnlockFolder(int lock) {
  if (lock >= 0) ::close(lock);
}

bool MakePipe(int fds[2]) { return ::pipe2(fds, O_CLOEXEC) == 0; }

uint64_t BootMilliseconds() {
  timespec ts{};
#ifdef CLOCK_BOOTTIME
  clock_gettime(CLOCK_BOOTTIME, &ts);
#else
  clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
  // 12 s and 345678901 ns give 12000 + 345 = 12345. The seconds are widened before the
  // multiplication, so it is done in 64 bits.
  return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

void LogWithoutConsole(const std::string&) {}

std::vector<std::string> ProgramArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

}  // namespace fsys
