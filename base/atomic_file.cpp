#include "base/atomic_file.h"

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

namespace {

constexpr size_t kTempSuffix = 7;  // ".XXXXXX"

struct Parts {
  std::string folder;  // for opening the folder: "." when the path has none
  std::string name;    // the last component
};

Parts Split(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// The six characters mkstemp put in place of XXXXXX, as a save's temporary has them: letters
// or digits with at least one capital and one small letter. A word in one case ("backup",
// "OLD123") is a file of the player's own, such as a copy kept by hand, and never taken for
// a leftover; the writer below only ever keeps names of mixed case.
bool IsTempTail(const char* tail) {
  bool upper = false, lower = false;
  for (size_t i = 0; i + 1 < kTempSuffix; ++i) {
    const char c = tail[i];
    upper = upper || (c >= 'A' && c <= 'Z');
    lower = lower || (c >= 'a' && c <= 'z');
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return upper && lower;
}

// NAME followed by '.' and a temporary's six characters.
bool IsLeftoverName(const char* entry, const std::string& name) {
  if (std::strlen(entry) != name.size() + kTempSuffix) return false;
  if (std::memcmp(entry, name.data(), name.size()) != 0 || entry[name.size()] != '.') return false;
  return IsTempTail(entry + name.size() + 1);
}

// Fills `out` from the system's random source (/dev/urandom, which the browser build has
// too); should it be missing, from the clock, the process and a counter mixed together. The
// name only has to be hard to guess: the exclusive creation is what makes it safe.
void RandomBytes(uint8_t* out, size_t n) {
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  size_t got = 0;
  if (fd >= 0) {
    while (got < n) {
      const ssize_t k = ::read(fd, out + got, n - got);
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) break;
      got += size_t(k);
    }
    ::close(fd);
  }
  if (got == n) return;
  static uint64_t counter = 0;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  uint64_t x = uint64_t(ts.tv_nsec) ^ (uint64_t(ts.tv_sec) << 30) ^ (uint64_t(::getpid()) << 17) ^ ++counter;
  for (size_t i = got; i < n; ++i) {
    x ^= x >> 33;  // splitmix-style steps
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 29;
    out[i] = uint8_t(x);
  }
}

// Creates the temporary NAME.XXXXXX exclusively (never through a link) under a name drawn
// from the system's random source, of mixed case as IsTempTail wants it: the first of the six
// characters a capital, the second a small letter, the other four letters or digits.
int MakeTemp(const std::string& path, std::string* temp) {
  static const char kAny[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 64; ++attempt) {
    uint8_t r[6];
    RandomBytes(r, sizeof r);
    char tail[7];
    tail[0] = char('A' + r[0] % 26);
    tail[1] = char('a' + r[1] % 26);
    for (int i = 2; i < 6; ++i) tail[i] = kAny[r[i] % 62];
    tail[6] = 0;
    *temp = path + "." + tail;
    const int fd = ::open(temp->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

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
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(dirFd, entry.c_str(), 0) == 0) ++removed;
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
  const Parts parts = Split(path);
  if (parts.name.empty() || (size && !data)) return false;
  mode_t mode = 0644;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return false;
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return false;
  }
  RemoveSaveLeftovers(path);

  std::string temp;
  const int fd = MakeTemp(path, &temp);
  if (fd < 0) return false;
  bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ok = ok && ::fchmod(fd, mode) == 0;
  ok = ok && WriteAll(fd, data, size);
  ok = ok && ::fsync(fd) == 0;
  // Renamed while still locked, so that no other save takes it for a leftover.
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  ::close(fd);
  if (!ok) return false;
  // The rename itself reaches the disk with the folder.
  const int dirFd = ::open(parts.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}
