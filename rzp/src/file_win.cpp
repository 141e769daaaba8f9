// The container library's files on Windows: InFile and OutFile (internal.h) over the C
// runtime's descriptors, opened by wide path, binary and not inherited; a replacement is
// moved over the old file after it is closed, since Windows moves no file over an open one.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "destination.h"
#include "internal.h"
#include "win_path.h"

namespace rzp {

InFile::~InFile() { Close(); }

void InFile::Close() {
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
}

bool InFile::Open(const std::string& path) {
  Close();
  if (path.empty()) return false;
  const std::wstring wide = WidePath(path);
  if (!IsRegularAttributes(GetFileAttributesW(wide.c_str()))) return false;
  const int fd = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return false;
  struct _stati64 st;
  if (GetFileType(HANDLE(_get_osfhandle(fd))) != FILE_TYPE_DISK || _fstati64(fd, &st) != 0) {
    _close(fd);
    return false;
  }
  fd_ = fd;
  size_ = int64_t(st.st_size);
  return true;
}

bool InFile::ReadAt(int64_t pos, void* buffer, size_t length, size_t* got) {
  *got = 0;
  if (fd_ < 0 || pos < 0) return false;
  const HANDLE h = HANDLE(_get_osfhandle(fd_));
  uint8_t* out = static_cast<uint8_t*>(buffer);
  while (*got < length) {
    // A positioned read, like pread: the descriptor's own position is not used.
    const uint64_t at = uint64_t(pos) + *got;
    OVERLAPPED where{};
    where.Offset = DWORD(at);
    where.OffsetHigh = DWORD(at >> 32);
    const size_t want = length - *got;
    DWORD n = 0;
    if (!ReadFile(h, out + *got, DWORD(want > 0x40000000u ? 0x40000000u : want), &n, &where))
      return GetLastError() == ERROR_HANDLE_EOF;
    if (n == 0) break;
    *got += n;
  }
  return true;
}

bool InFile::ReadExact(int64_t pos, void* buffer, size_t length) {
  size_t got = 0;
  return ReadAt(pos, buffer, length, &got) && got == length;
}

// A writer at work has its temporary open, and Windows removes no file that a process has
// open without sharing its deletion (as the C runtime opens it): a temporary that can be
// removed is a killed writer's.
int RemoveWriterLeftovers(const std::string& target) {
  const size_t slash = target.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? target.substr(0, 1)
                                                        : target.substr(0, slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) return 0;
  int removed = 0;
  for (const FolderEntry& e : FolderEntries(folder))
    if (IsRegularAttributes(e.attributes) && IsWriterTemp(e.name, base) &&
        DeleteFileW(WidePath(folder + "/" + e.name).c_str()))
      ++removed;
  return removed;
}

OutFile::~OutFile() {
  if (fd_ >= 0) _close(fd_);
  if (!temp_.empty()) DeleteFileW(WidePath(temp_).c_str());
}

bool OutFile::Create(const std::string& target, bool replace) {
  refused_ = false;
  replace_ = replace;
  if (target.empty() || fd_ >= 0) return false;
  if (!replace && GetFileAttributesW(WidePath(target).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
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
  for (int attempt = 0; attempt < 64; ++attempt) {
    char tail[7];
    if (!RandomTail(tail)) return false;
    tail[6] = 0;
    const std::string name = dir + "." + base + kWriterTempMark + tail + kWriterTempEnd;
    // Created exclusively: never a file that was there.
    const int fd =
        _wopen(WidePath(name).c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd >= 0) {
      fd_ = fd;
      temp_ = name;
      target_ = real;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool OutFile::Write(const void* data, size_t length) {
  if (fd_ < 0) return false;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (length > 0) {
    const int n = _write(fd_, p, unsigned(length > 0x40000000u ? 0x40000000u : length));
    if (n <= 0) return false;
    p += n;
    length -= size_t(n);
  }
  return true;
}

bool OutFile::Commit() {
  if (fd_ < 0) return false;
  const bool synced = FlushFileBuffers(HANDLE(_get_osfhandle(fd_))) != 0;
  const bool closed = _close(fd_) == 0;
  fd_ = -1;
  if (!synced || !closed) return false;
  // Without replace, the move refuses a file that appeared meanwhile.
  if (!MoveFileExW(WidePath(temp_).c_str(), WidePath(target_).c_str(),
                   (replace_ ? MOVEFILE_REPLACE_EXISTING : 0) | MOVEFILE_WRITE_THROUGH))
    return false;
  temp_.clear();
  return true;
}

}  // namespace rzp
