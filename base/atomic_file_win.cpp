// The atomic writer on Windows, over the file layer (base/filesys.h): the temporary is made
// beside the file under a name the writer recognises as its own, written, flushed, closed
// and moved over the file in one step. Windows has no symbolic links a player makes by hand
// in a save folder and no permission bits of the POSIX kind, so the file is saved where it
// is named and keeps the attributes of a new file.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "base/atomic_file.h"
#include "base/filesys.h"
#include "base/regular_file.h"

namespace {

// A temporary of NAME is ".NAME.olv2-XXXXXX.tmp", as on every system.
constexpr char kTempMark[] = ".olv2-";
constexpr char kTempEnd[] = ".tmp";
constexpr size_t kTailSize = 6;

struct Parts {
  std::string folder;  // "." when the path has none
  std::string name;    // the last component
};

Parts Split(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

std::string Join(const Parts& p) { return p.folder == "." ? p.name : p.folder + (p.folder == "/" ? "" : "/") + p.name; }

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// "." NAME ".olv2-" six letters or digits ".tmp", exactly.
bool IsLeftoverName(const char* entry, const std::string& name) {
  const size_t mark = sizeof kTempMark - 1, end = sizeof kTempEnd - 1;
  if (std::strlen(entry) != 1 + name.size() + mark + kTailSize + end) return false;
  if (entry[0] != '.' || std::memcmp(entry + 1, name.data(), name.size()) != 0) return false;
  const char* p = entry + 1 + name.size();
  if (std::memcmp(p, kTempMark, mark) != 0) return false;
  for (size_t i = 0; i < kTailSize; ++i)
    if (!IsAlnum(p[mark + i])) return false;
  return std::memcmp(p + mark + kTailSize, kTempEnd, end) == 0;
}

// The name only has to be hard to guess: the exclusive creation is what makes it safe.
void RandomBytes(uint8_t* out, size_t n) {
  if (fsys::SystemRandom(out, n)) return;
  static uint64_t counter = 0;
  uint64_t x = uint64_t(std::time(nullptr)) ^ (uint64_t(::getpid()) << 17) ^ (++counter << 40);
  for (size_t i = 0; i < n; ++i) {
    x ^= x >> 33;  // splitmix-style steps
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 29;
    out[i] = uint8_t(x);
  }
}

int MakeTemp(const std::string& path, std::string* temp) {
  static const char kAny[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 64; ++attempt) {
    uint8_t r[kTailSize];
    RandomBytes(r, sizeof r);
    char tail[kTailSize];
    for (size_t i = 0; i < kTailSize; ++i) tail[i] = kAny[r[i] % 62];
    *temp = SaveTempName(path, tail);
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
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    p += n;
    size -= size_t(n);
  }
  return true;
}

bool Fail(std::string* why, const std::string& what, int error) {
  if (why) *why = what + ": " + std::strerror(error);
  errno = error;
  return false;
}

}  // namespace

std::string SaveTempName(const std::string& path, const char tail[6]) {
  Parts p = Split(path);
  p.name = "." + p.name + kTempMark + std::string(tail, kTailSize) + kTempEnd;
  return Join(p);
}

std::string SaveTarget(const std::string& path) { return path; }

int RemoveSaveLeftovers(const std::string& path) {
  const Parts parts = Split(path);
  if (parts.name.empty()) return 0;
  int removed = 0;
  for (const std::string& entry : fsys::FolderNames(parts.folder))
    if (IsLeftoverName(entry.c_str(), parts.name) && fsys::RemoveUnheldFile(parts.folder, entry)) ++removed;
  return removed;
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string* why) {
  const Parts parts = Split(path);
  if (parts.name.empty() || (size && !data)) return Fail(why, "no file name", EINVAL);
  unsigned mode = 0644;
  const fsys::Kind there = fsys::WritableFileKind(path, &mode);
  if (there != fsys::Kind::kMissing && there != fsys::Kind::kFile)
    return Fail(why, "not a file that can be written", EACCES);
  RemoveSaveLeftovers(path);

  std::string temp;
  const int fd = MakeTemp(path, &temp);
  if (fd < 0) return Fail(why, "no temporary file beside it", errno);
  int error = 0;
  const char* step = "cannot lock the temporary file";
  if (!fsys::LockFile(fd)) error = errno ? errno : EIO;
  if (!error && !WriteAll(fd, data, size)) error = errno ? errno : EIO, step = "cannot write";
  if (!error && !fsys::SyncFile(fd)) error = errno ? errno : EIO, step = "cannot write";
  if (error) {
    ::close(fd);
    fsys::RemoveFile(temp);
    return Fail(why, step, error);
  }
  if (!fsys::CloseAndReplace(fd, temp, path)) {
    error = errno ? errno : EIO;
    fsys::RemoveFile(temp);
    return Fail(why, "cannot put the new file in place", error);
  }
  // The replacement itself reaches the disk with the folder.
  fsys::SyncFolder(parts.folder);
  return true;
}

bool UpdateFileAtomically(const std::string& path, size_t limit,
                          const std::function<bool(const std::string* current, std::string* next)>& change,
                          std::string* why) {
  // The file is read as it is now and the change written onto it. (Windows keeps no folder
  // lock here: two games saving the same file in the same instant is left to the last one.)
  std::string current, next;
  const fsys::Kind there = fsys::PathKind(path.c_str());
  const bool exists = there != fsys::Kind::kMissing;
  errno = 0;
  if (exists && !ReadRegularFile(path.c_str(), limit, &current))
    return Fail(why, "cannot be read; left as it is", errno ? errno : EIO);
  if (!change(exists ? &current : nullptr, &next)) return true;
  return WriteFileAtomically(path, next.data(), next.size(), why);
}
