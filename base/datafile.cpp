/*
 * Keeps one descriptor in fd_, -1 while nothing is open. Open maps the path and passes it to an
 * opener that takes regular files alone; reads and writes then repeat the system call until the
 * whole count has moved, the file ends or an error comes. Open answers 0 while a file is still
 * open, so Close has to come before the next Open.
 */
#include "base/datafile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/filesys.h"
#include "base/regular_file.h"

void MapDataPath(const char* path, char* out, uint32_t outSize) {
  if (!outSize) return;
  uint32_t i = 0;
  // A null path gives an empty string. With outSize 8, "Dat\Blend.pal" becomes "Dat/Ble" and its
  // terminator.
  for (; path && path[i] && i + 1 < outSize; ++i) out[i] = path[i] == '\\' ? '/' : path[i];
  out[i] = 0;
}

DataFile::~DataFile() { Close(); }

int DataFile::Open(const char* path, DataFileMode mode) {
  if (fd_ >= 0 || !path) return 0;
  char mapped[4096];
  MapDataPath(path, mapped, sizeof mapped);
  if (mode == DataFileMode::Read) {
    fd_ = OpenRegularFile(mapped);
    return fd_ >= 0 ? 1 : 0;
  }
  // Written files are regular files too (opened without waiting, as a FIFO would stall).
  fd_ = fsys::OpenFile(mapped, fsys::Access::kWriteTruncate);
  return fd_ >= 0 ? 1 : 0;
}

int DataFile::ReadCounted(void* buffer, uint32_t count, uint32_t* got) {
  if (got) *got = 0;
  if (fd_ < 0) return 0;
  uint32_t total = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  while (total < count) {
    ssize_t n = ::read(fd_, p + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    if (n == 0) break;
    total += uint32_t(n);
  }
  // Asking for 100 bytes with 60 left succeeds with *got at 60; after a read error it stays 0.
  if (got) *got = total;
  return 1;
}

int DataFile::Read(void* buffer, uint32_t count) { return ReadCounted(buffer, count, nullptr); }

int DataFile::Write(const void* buffer, uint32_t count) {
  if (fd_ < 0) return 0;
  uint32_t total = 0;
  auto* p = static_cast<const uint8_t*>(buffer);
  while (total < count) {
    ssize_t n = ::write(fd_, p + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    total += uint32_t(n);
  }
  return 1;
}

uint32_t DataFile::Seek(int32_t offset, SeekFrom origin) {
  if (fd_ < 0) return kSeekFailed;
  const int whence = origin == SeekFrom::Start ? SEEK_SET : origin == SeekFrom::Current ? SEEK_CUR : SEEK_END;
  const int64_t r = fsys::SeekFile(fd_, offset, whence);
  if (r < 0 || r >= int64_t(kSeekFailed)) return kSeekFailed;
  return uint32_t(r);
}

int DataFile::Close() {
  if (fd_ < 0) return 0;
  int r = ::close(fd_);
  // Forgotten even when the close fails, so that the destructor cannot close a number since given
  // to another file.
  fd_ = -1;
  return r == 0 ? 1 : 0;
}
