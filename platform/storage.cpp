// The folder form of the storage service (platform/folder_storage.h). The service's own calls
// (platform/storage.h) go to the backend's storage table, in platform/platform.cpp.
#include <unistd.h>

#include <cerrno>

#include "base/atomic_file.h"
#include "base/regular_file.h"
#include "base/save_folder.h"
#include "platform/folder_storage.h"

StorageResult FolderFileLoad(const std::string& path, size_t limit, std::string* bytes) {
  bytes->clear();
  const int fd = OpenRegularFile(path.c_str());
  if (fd < 0) return errno == ENOENT ? StorageResult::Missing : StorageResult::Unreadable;
  // One byte past the limit tells a larger file; the size is not trusted beforehand (the
  // file may grow while it is read).
  StorageResult result = StorageResult::Found;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = StorageResult::Unreadable;
      break;
    }
    if (n == 0) break;
    const size_t room = limit - bytes->size();
    if (size_t(n) > room) {
      bytes->append(chunk, room);
      result = StorageResult::TooLarge;
      break;
    }
    bytes->append(chunk, size_t(n));
  }
  ::close(fd);
  if (result == StorageResult::Unreadable) bytes->clear();
  return result;
}

bool FolderFileSave(const std::string& path, const void* data, size_t size) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  return WriteFileAtomically(path, data, size);
}

bool FolderFileUpdate(const std::string& path, size_t limit, const StorageChange& change) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  return UpdateFileAtomically(path, limit, change);
}

StorageResult SaveFolderLoad(const char* name, size_t limit, std::string* bytes) {
  bytes->clear();
  const std::string path = SavePath(name);
  if (path.empty()) return StorageResult::Missing;
  return FolderFileLoad(path, limit, bytes);
}

// A folder the game may only read (SavingEnabled false) is read but never written.
bool SaveFolderSave(const char* name, const void* data, size_t size) {
  return SavingEnabled() && FolderFileSave(SavePath(name), data, size);
}

bool SaveFolderUpdate(const char* name, size_t limit, const StorageChange& change) {
  return SavingEnabled() && FolderFileUpdate(SavePath(name), limit, change);
}

bool SaveFolderAvailable() { return SavingEnabled(); }

std::string SaveFolderLocation(const char* name) { return SavePath(name); }
