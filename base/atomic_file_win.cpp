// The atomic writer on Windows, over the file layer (base/filesys.h): the temporary is made
// beside the file under a name the writer recognises as its own, written, flushed, closed
// and moved over the file in one step. A read-change-write holds the folder's lock file. Windows has no symbolic links
// a player makes by hand in a save folder and no permission bits of the POSIX kind, so the file is saved where it is
// named and keeps the attributes of a new file.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "base/atomic_file.h"
#include "base/atomic_file_parts.h"
#include "base/filesys.h"
#include "base/regular_file.h"

namespace {

using namespace save_parts;

int MakeTemp(const std::string& path, std::string* temp) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    char tail[kTailSize];
    RandomTail(tail);
    *temp = SaveTempName(path, tail);
    const int fd = fsys::OpenFile(temp->c_str(), fsys::Access::kCreateNew);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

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
  // Under the folder's lock (its lock file), the file is read as it is now and the change
  // written onto it.
  const FolderLock lock(Split(path).folder);
  std::string current, next;
  const fsys::Kind there = fsys::PathKind(path.c_str());
  const bool exists = there != fsys::Kind::kMissing;
  errno = 0;
  if (exists && !ReadRegularFile(path.c_str(), limit, &current))
    return Fail(why, "cannot be read; left as it is", errno ? errno : EIO);
  if (!change(exists ? &current : nullptr, &next)) return true;
  return WriteFileAtomically(path, next.data(), next.size(), why);
}
