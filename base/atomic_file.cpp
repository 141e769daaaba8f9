#include "base/atomic_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include "base/filesys.h"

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
  if (fsys::SystemRandom(out, n)) return;
  const size_t got = 0;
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
    const int fd = fsys::OpenFile(temp->c_str(), fsys::Access::kCreateNew);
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
  int removed = 0;
  for (const std::string& entry : fsys::FolderNames(parts.folder))
    if (IsLeftoverName(entry.c_str(), parts.name) && fsys::RemoveUnheldFile(parts.folder, entry)) ++removed;
  return removed;
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
  const Parts parts = Split(path);
  if (parts.name.empty() || (size && !data)) return false;
  unsigned mode = 0644;
  const fsys::Kind there = fsys::WritableFileKind(path, &mode);
  if (there != fsys::Kind::kMissing && there != fsys::Kind::kFile) return false;
  RemoveSaveLeftovers(path);

  std::string temp;
  const int fd = MakeTemp(path, &temp);
  if (fd < 0) return false;
  bool ok = fsys::LockFile(fd);
  ok = ok && fsys::SetFileMode(fd, mode);
  ok = ok && WriteAll(fd, data, size);
  ok = ok && fsys::SyncFile(fd);
  if (!ok) ::close(fd);
  ok = ok && fsys::CloseAndReplace(fd, temp, path);
  if (!ok) fsys::RemoveFile(temp);
  if (!ok) return false;
  // The replacement itself reaches the disk with the folder.
  fsys::SyncFolder(parts.folder);
  return true;
}
