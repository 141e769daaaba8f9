// The binary file wrapper every data loader reads through (and the high-score file is
// written through). Data paths are written with backslashes ("Dat\\Blend.pal"); they are
// mapped to '/'.
#pragma once

#include <cstdint>

// How a DataFile is opened: an existing file for reading, or a file for writing that is
// created or emptied.
enum class DataFileMode { Read, Create };
// Where a DataFile::Seek offset counts from.
enum class SeekFrom { Start, Current, End };
// DataFile::Seek's answer when the move failed.
constexpr uint32_t kSeekFailed = 0xFFFFFFFFu;

class DataFile {
 public:
  DataFile() = default;
  virtual ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Read: read access, the file must exist. Create: write access; the file is created or
  // emptied. Returns 1 when open. Only regular files are opened, never waiting: a named
  // pipe, device or folder is a missing file.
  int Open(const char* path, DataFileMode mode);
  // Nonzero when the read succeeded. At the end of the file the call still succeeds and the
  // rest of the buffer keeps its former contents.
  int Read(void* buffer, uint32_t count);
  // Like Read, and also tells how many bytes arrived (for loaders that check sizes).
  int ReadCounted(void* buffer, uint32_t count, uint32_t* got);
  int Write(const void* buffer, uint32_t count);
  // The new position from the start, or kSeekFailed.
  uint32_t Seek(int32_t offset, SeekFrom origin);
  int Close();

 private:
  int fd_ = -1;
};

// A "Dir\File" data path as a path for this system ('\' becomes '/'), cut to outSize - 1
// characters and terminated.
void MapDataPath(const char* path, char* out, uint32_t outSize);
