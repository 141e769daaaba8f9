/*
 * Splits a path into folder and name, builds and recognises the temporary names of a save, and
 * writes its bytes. A save passes a tail from RandomTail to SaveTempName and fills the new file
 * through WriteAll; a later cleanup picks out leftovers with IsLeftoverName. Building and testing
 * must agree on the name's form, or leftovers would stay behind.
 */
#include "base/atomic_file.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "base/atomic_file_parts.h"
#include "base/filesys.h"

namespace save_parts {

namespace {

constexpr char kTempMark[] = ".olv2-";
constexpr char kTempEnd[] = ".tmp";

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

Parts Split(const std::string& path) {
  const size_t slash = fsys::FolderSeparator() == '/' ? path.rfind('/') : path.find_last_of("/\\");
  if (slash == std::string::npos) return {".", path};
  // "/a" gives "/" and "a"; "dir/" gives an empty name, which WriteFileAtomically refuses.
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

std::string Join(const Parts& p) { return p.folder == "." ? p.name : p.folder + (p.folder == "/" ? "" : "/") + p.name; }

bool IsLeftoverName(const char* entry, const std::string& name) {
  const size_t mark = sizeof kTempMark - 1, end = sizeof kTempEnd - 1;
  // For "a.ini" this is 1 + 5 + 6 + 6 + 4 = 22; the exact length keeps the comparisons below
  // inside the entry.
  if (std::strlen(entry) != 1 + name.size() + mark + kTailSize + end) return false;
  if (entry[0] != '.' || std::memcmp(entry + 1, name.data(), name.size()) != 0) return false;
  const char* p = entry + 1 + name.size();
  if (std::memcmp(p, kTempMark, mark) != 0) return false;
  for (size_t i = 0; i < kTailSize; ++i)
    if (!IsAlnum(p[mark + i])) return false;
  return std::memcmp(p + mark + kTailSize, kTempEnd, end) == 0;
}

void RandomTail(char tail[kTailSize]) {
  static const char kAny[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  uint8_t r[kTailSize];
  if (!fsys::SystemRandom(r, sizeof r)) {
    // Kept between calls, so that two within one clock tick still start from different values.
    static uint64_t counter = 0;
    uint64_t x = uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^ (uint64_t(::getpid()) << 17) ^
                 (++counter << 40);
    for (uint8_t& b : r) {
      x ^= x >> 33;  // splitmix-style steps
      x *= 0xff51afd7ed558ccdull;
      x ^= x >> 29;
      b = uint8_t(x);
    }
  }
  for (size_t i = 0; i < kTailSize; ++i) tail[i] = kAny[r[i] % 62];
}

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    // Interrupted before anything was written: the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      // A write of zero bytes sets no errno, and callers report errno.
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
  // Set last, since building the message may change errno.
  errno = error;
  return false;
}

}  // namespace save_parts

std::string SaveTempName(const std::string& path, const char tail[6]) {
  save_parts::Parts p = save_parts::Split(path);
  p.name = "." + p.name + ".olv2-" + std::string(tail, save_parts::kTailSize) + ".tmp";
  return save_parts::Join(p);
}
