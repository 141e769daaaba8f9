// The container library's files on POSIX systems: InFile and OutFile (internal.h).
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "destination.h"
#include "internal.h"

namespace rzp {

InFile::~InFile() { Close(); }

void InFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool InFile::Open(const std::string& path) {
  Close();
  if (path.empty()) return false;
  // O_NONBLOCK keeps a FIFO from stalling the call; such files are refused just below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  size_ = int64_t(st.st_size);
  return true;
}

bool InFile::ReadAt(int64_t pos, void* buffer, size_t length, size_t* got) {
  *got = 0;
  if (fd_ < 0 || pos < 0) return false;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  while (*got < length) {
    const ssize_t n = ::pread(fd_, out + *got, length - *got, off_t(pos + int64_t(*got)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    *got += size_t(n);
  }
  return true;
}

bool InFile::ReadExact(int64_t pos, void* buffer, size_t length) {
  size_t got = 0;
  return ReadAt(pos, buffer, length, &got) && got == length;
}

int RemoveWriterLeftovers(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) return 0;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  std::vector<std::string> found;
  while (const dirent* e = ::readdir(d))
    if (IsWriterTemp(e->d_name, base)) found.push_back(e->d_name);
  int removed = 0;
  for (const std::string& name : found) {
    struct stat st;
    if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    const int fd = ::openat(::dirfd(d), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) continue;
    // A writer at work holds its temporary locked; a killed one no longer does. Without locks
    // only an hour's quiet tells an abandoned one.
    bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!abandoned && errno != EWOULDBLOCK) abandoned = std::time(nullptr) - st.st_mtime > 3600;
    if (abandoned && ::unlinkat(::dirfd(d), name.c_str(), 0) == 0) ++removed;
    ::close(fd);
  }
  ::closedir(d);
  return removed;
}

OutFile::~OutFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool OutFile::Create(const std::string& target, bool replace) {
  refused_ = false;
  replace_ = replace;
  if (target.empty() || fd_ >= 0) return false;
  struct stat there;
  if (!replace && ::lstat(target.c_str(), &there) == 0) return false;
  Destination d;
  const DestinationResult where = ResolveDestination(target, &d);
  if (where != kDestinationOk) {
    refused_ = where == kDestinationRefused;
    return false;
  }
  const std::string& real = d.path;
  std::string dir, base;
  WriterTempParts(real, &dir, &base);
  RemoveWriterLeftovers(real);
  // mkstemps creates the name exclusively (O_EXCL): never a file or link that was there. The
  // lock tells a later writer's clean-up that this one is at work.
  std::string pattern = dir + "." + base + kWriterTempMark + "XXXXXX" + kWriterTempEnd;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemps(name.data(), int(sizeof kWriterTempEnd - 1));
  if (fd < 0) return false;
  ::flock(fd, LOCK_EX | LOCK_NB);
  fd_ = fd;
  temp_ = name.data();
  target_ = real;
  MatchDestination(fd_, d);
  return true;
}

bool OutFile::Write(const void* data, size_t length) {
  if (fd_ < 0) return false;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (length > 0) {
    const ssize_t n = ::write(fd_, p, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    p += n;
    length -= size_t(n);
  }
  return true;
}

bool OutFile::Commit() {
  if (fd_ < 0) return false;
  // Put in place while still open and locked, so that no other writer's clean-up takes the
  // finished temporary for a leftover.
  bool placed = ::fsync(fd_) == 0;
  if (placed && replace_) {
    placed = ::rename(temp_.c_str(), target_.c_str()) == 0;
  } else if (placed) {
    // A second name for the finished file fails when the target exists by now. A
    // filesystem without such names (FAT) gets the check and the rename.
    if (::link(temp_.c_str(), target_.c_str()) == 0) {
      ::unlink(temp_.c_str());
    } else {
      struct stat there;
      placed = (errno == EPERM || errno == EOPNOTSUPP) && ::lstat(target_.c_str(), &there) != 0 && errno == ENOENT &&
               ::rename(temp_.c_str(), target_.c_str()) == 0;
    }
  }
  if (placed) temp_.clear();
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  return placed && closed;
}

}  // namespace rzp
