// Internal pieces of librzp2 shared by the reading and writing functions. Nothing here is
// exported; the library's only public symbols are the twelve functions of rzp2.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rzp2.h"

namespace rzp {

// File layout.
constexpr int64_t kHeaderSize = 16;
constexpr int64_t kPaletteSize = 768;
constexpr int64_t kEntrySize = 64;
constexpr size_t kNameSize = 20;

// Field offsets inside a 64-byte directory entry.
constexpr size_t kEntryMode = 20;
constexpr size_t kEntryPalette = 24;
constexpr size_t kEntryWidth = 28;
constexpr size_t kEntryHeight = 30;
constexpr size_t kEntryOffset = 32;
constexpr size_t kEntryControlLen = 36;
constexpr size_t kEntryDataLen = 40;
constexpr size_t kEntryByteSize = 44;

// Bitmap layout written by CreateBmpFile.
constexpr uint32_t kBmpFileHeaderSize = 14;
constexpr uint32_t kBmpInfoHeaderSize = 40;
constexpr uint32_t kBmpPixelOffset = 14 + 40 + 1024;

inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void Put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

// Row length in memory and in bitmaps: width rounded up to a multiple of 4.
inline size_t Stride(int32_t width) { return (size_t(width) + 3) & ~size_t(3); }

// Paths may be written with '\' as the folder separator (the names used by the game's data
// tables); the library turns every '\' into '/' before it touches the file system.
std::string MapPath(const char* path);

// The last component of a path (after the last '/' once mapped), cut to the 20 bytes of the
// entry's name field.
std::string SourceName(const std::string& mappedPath);

// A regular file opened for reading. Reads are positioned and never move past the end: a read
// that meets the end of the file succeeds with fewer bytes.
class InFile {
 public:
  InFile() = default;
  InFile(const InFile&) = delete;
  InFile& operator=(const InFile&) = delete;
  ~InFile();
  bool Open(const std::string& path);
  // False on a system error or a negative position; *got receives the number of bytes read.
  bool ReadAt(int64_t pos, void* buffer, size_t length, size_t* got);
  // True only when all length bytes were there.
  bool ReadExact(int64_t pos, void* buffer, size_t length);
  int64_t Size() const { return size_; }
  void Close();

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

// The replacement of a file: everything is written into a unique temporary file created
// beside the target, which Commit renames over the target as the last step. Until then the
// target is untouched; an uncommitted OutFile removes its temporary file.
class OutFile {
 public:
  OutFile() = default;
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;
  ~OutFile();
  // False when the temporary file cannot be made, when the target exists and is not a
  // regular file (a device or folder is never replaced), or when destination.h's rules
  // refuse the target; Refused() then tells the last case apart.
  // With replace false, an existing target (a link included) is refused and the commit
  // never puts the new file over one that appeared meanwhile.
  bool Create(const std::string& target, bool replace = true);
  bool Refused() const { return refused_; }
  bool Write(const void* data, size_t length);
  bool Commit();

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool refused_ = false;
  bool replace_ = true;
};

// Removes the temporaries that killed writers of `target` left beside it (regular files of
// this user named as OutFile names them, that no writer holds); returns how many.
int RemoveWriterLeftovers(const std::string& target);

// The two run-length streams of one image.
struct Streams {
  std::vector<uint8_t> control;
  std::vector<uint8_t> data;
};

// Gathers the width x rows pixels of an image in memory (rows of stride bytes) into one
// sequence without the alignment bytes.
std::vector<uint8_t> GatherPixels(const uint8_t* image, int32_t width, size_t rows, size_t stride);

// The run/literal encoder. With out == nullptr it only counts; the lengths are returned
// either way.
void Encode(const std::vector<uint8_t>& pixels, Streams* out, uint32_t* controlLength, uint32_t* dataLength);

// Counts of the plain run scheme (CalcRZPSize mode 0), which nothing writes.
void CountPlainRuns(const std::vector<uint8_t>& pixels, uint32_t* controlLength, uint32_t* dataLength);

// Decodes a pair of streams one pixel at a time, never reading outside either stream.
class Decoder {
 public:
  Decoder(const uint8_t* control, size_t controlLength, const uint8_t* data, size_t dataLength)
      : control_(control), controlLength_(controlLength), data_(data), dataLength_(dataLength) {}
  // 1: *pixel holds the next pixel. 0: the control stream is used up. -1: a run needs a data
  // byte beyond the end of the data stream.
  int Next(uint8_t* pixel);

 private:
  const uint8_t* control_;
  size_t controlLength_;
  const uint8_t* data_;
  size_t dataLength_;
  size_t controlPos_ = 0;
  size_t dataPos_ = 0;
  unsigned left_ = 0;  // pixels still to come from the current run
  bool literal_ = false;
  uint8_t colour_ = 0;  // colour of the current repeat run
};

// Decodes a pair of streams straight into the rows of an image: width x height pixels, rows
// stride bytes apart, the bytes between rows left as they were. Gives exactly what pixel
// after pixel from Decoder would (the same pixels, the same stop): 1 when every pixel is
// written or the control stream ends first (the rest left as it was), -1 when a run needs a
// data byte beyond the end of the data stream (the pixels before it are written). Runs are
// filled and copied as blocks; nothing is read or written outside the streams and the rows.
int DecodeRows(const uint8_t* control, size_t controlLength, const uint8_t* data, size_t dataLength, uint8_t* out,
               int32_t width, int32_t height, size_t stride);

// An 8-bit source bitmap as the compressors take it.
struct SourceBitmap {
  int32_t width = 0;
  int32_t height = 0;           // always >= 0; top-down bitmaps are turned bottom-up
  std::vector<uint8_t> pixels;  // stride x height bytes, rows bottom-up
  uint8_t rgb[768] = {};        // red, green, blue per colour
};

// Reads a source bitmap: 1 or one of -15, -12, -16, -13, -17, -18, -14.
int ReadSourceBitmap(const char* path, SourceBitmap* out);

// The header bytes of a container.
inline int16_t PaletteCount(const uint8_t* header) { return int16_t(Get16(header + 12)); }
inline int16_t ImageCount(const uint8_t* header) { return int16_t(Get16(header + 14)); }
void PutHeader(uint8_t* header, int32_t paletteCount, int32_t imageCount);

// Opens a container and checks its signature (the common first steps of the readers).
// Returns 1 or -2, -3, -1. header receives the 16 bytes (zeros where the file ended).
int OpenContainer(const char* path, InFile* file, uint8_t* header);

// File position of directory entry index, or a negative value when it cannot be reached.
int64_t EntryPosition(const uint8_t* header, int32_t index);

// One image of a container with its streams, as ExpandToMemory and CreateBmpFile need it.
struct LoadedImage {
  uint8_t entry[64] = {};
  int32_t width = 0;
  int32_t height = 0;
  size_t stride = 0;
  uint32_t byteSize = 0;
  uint8_t rgb[768] = {};  // filled only when the palette was asked for
  std::vector<uint8_t> control;
  std::vector<uint8_t> data;
};

// Opens the container, reads entry index, optionally its palette, and both streams; checks
// that the picture fits in the entry's byte size and that the streams lie inside the file.
// Returns 1 or -2, -3, -1, -4, -5, (-6, -7,) -8, -9, -10.
int LoadImage(const char* path, int32_t index, bool withPalette, LoadedImage* image);

}  // namespace rzp
