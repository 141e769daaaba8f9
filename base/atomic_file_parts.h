// What the atomic writer's system bodies (atomic_file_posix.cpp, atomic_file_win.cpp) share:
// splitting a path into its folder and name, the writer's own temporary names, the folder's
// lock of a read-change-write, and the failure reason it gives. Not for use outside the writer.
#pragma once

#include <cstddef>
#include <string>

#include "base/filesys.h"

namespace save_parts {

// A temporary of NAME is ".NAME.olv2-XXXXXX.tmp", the X six letters or digits.
constexpr size_t kTailSize = 6;

struct Parts {
  std::string folder;  // for opening the folder: "." when the path has none
  std::string name;    // the last component
};

// At the last folder separator of this system ('/', and on Windows '\\' as well).
Parts Split(const std::string& path);
std::string Join(const Parts& p);

// "." NAME ".olv2-" six letters or digits ".tmp", exactly.
bool IsLeftoverName(const char* entry, const std::string& name);

// Six letters or digits from the system's random source (should it fail, from the clock, the
// process and a counter mixed together). The name only has to be hard to guess: the
// exclusive creation is what makes it safe.
void RandomTail(char tail[kTailSize]);

// Writes all `size` bytes (false with errno set; ENOSPC when the disk took nothing).
bool WriteAll(int fd, const void* data, size_t size);

// Holds the folder's lock (fsys::LockFolder) for as long as it lives.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) : lock_(fsys::LockFolder(folder)) {}
  ~FolderLock() { fsys::UnlockFolder(lock_); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int lock_;
};

// Sets *why (when given) to "what: the error's text" and errno to `error`; returns false.
bool Fail(std::string* why, const std::string& what, int error);

}  // namespace save_parts
