// The reading functions. Each opens the container, does its work and closes it again; no
// state survives a call. Fixed-size records (header, entry, palette) that the file ends in
// the middle of read as zeros; the pixel streams, whose lengths come from the file itself,
// must lie wholly inside the file.

#include <cstring>
#include <memory>
#include <new>

#include "internal.h"

using namespace rzp;

static_assert(sizeof(RzpBitmapInfoHeader) == 40, "the information header is 40 bytes");

namespace {

// Reads directory entry index (the common steps of the functions that work on one image).
int ReadEntry(InFile* file, const uint8_t* header, int32_t index, uint8_t* entry) {
  std::memset(entry, 0, size_t(kEntrySize));
  const int64_t pos = EntryPosition(header, index);
  if (pos < 0) return RZP_ERR_SEEK_ENTRY;
  size_t got = 0;
  if (!file->ReadAt(pos, entry, size_t(kEntrySize), &got)) return RZP_ERR_READ_ENTRY;
  return RZP_OK;
}

}  // namespace

namespace {

// The first steps of loading one image: the container, its entry, the picture's size held
// against the entry's byte size. Returns 1 or -2, -3, -1, -4, -5.
int LoadEntry(const char* path, int32_t index, InFile* file, LoadedImage* image) {
  uint8_t header[kHeaderSize];
  uint8_t* entry = image->entry;
  int rc = OpenContainer(path, file, header);
  if (rc == RZP_OK) rc = ReadEntry(file, header, index, entry);
  if (rc != RZP_OK) return rc;

  image->width = int16_t(Get16(entry + kEntryWidth));
  image->height = int16_t(Get16(entry + kEntryHeight));
  image->stride = Stride(image->width);
  image->byteSize = Get32(entry + kEntryByteSize);
  // The caller was told the byte size; an entry whose picture does not fit in it is refused
  // rather than decoded past the end of the caller's buffer.
  if (image->width < 0 || image->height < 0 ||
      uint64_t(image->byteSize) < uint64_t(image->stride) * uint64_t(image->height))
    return RZP_ERR_READ_ENTRY;
  return RZP_OK;
}

// Where the streams lie, held against the file's size before anything is allocated: a stream
// cannot be longer than the bytes that follow its offset. Returns 1 or -8, -9, -10.
int StreamPlace(const LoadedImage& image, const InFile& file, int64_t* offset, int64_t* controlLength,
                int64_t* dataLength) {
  *offset = Get32(image.entry + kEntryOffset);
  *controlLength = Get32(image.entry + kEntryControlLen);
  *dataLength = Get32(image.entry + kEntryDataLen);
  const int64_t size = file.Size();
  if (*offset > size) return RZP_ERR_SEEK_STREAMS;
  if (*controlLength > size - *offset) return RZP_ERR_READ_CONTROL;
  if (*dataLength > size - *offset - *controlLength) return RZP_ERR_READ_DATA;
  return RZP_OK;
}

}  // namespace

int rzp::LoadImage(const char* path, int32_t index, bool withPalette, LoadedImage* image) {
  InFile file;
  int rc = LoadEntry(path, index, &file, image);
  if (rc != RZP_OK) return rc;

  if (withPalette) {
    const int64_t pos = kHeaderSize + kPaletteSize * int64_t(int32_t(Get32(image->entry + kEntryPalette)));
    if (pos < 0) return RZP_ERR_SEEK_PALETTE;
    size_t got = 0;
    if (!file.ReadAt(pos, image->rgb, sizeof image->rgb, &got)) return RZP_ERR_READ_PALETTE;
  }

  int64_t offset = 0, controlLength = 0, dataLength = 0;
  rc = StreamPlace(*image, file, &offset, &controlLength, &dataLength);
  if (rc != RZP_OK) return rc;
  image->control.assign(size_t(controlLength), 0);
  image->data.assign(size_t(dataLength), 0);
  if (!file.ReadExact(offset, image->control.data(), image->control.size())) return RZP_ERR_READ_CONTROL;
  if (!file.ReadExact(offset + controlLength, image->data.data(), image->data.size())) return RZP_ERR_READ_DATA;
  return RZP_OK;
}

extern "C" {

int32_t GetRZPInfo(const char* path, int32_t imageIndex, int32_t selector) {
  InFile file;
  uint8_t header[kHeaderSize];
  int rc = OpenContainer(path, &file, header);
  if (rc != RZP_OK) return rc;
  const int64_t pos = EntryPosition(header, imageIndex);
  if (pos < 0) return RZP_ERR_SEEK_ENTRY;
  uint8_t field[4] = {0, 0, 0, 0};
  size_t got = 0;
  switch (selector) {
    case RZP_INFO_WIDTH:
    case RZP_INFO_HEIGHT:
      if (!file.ReadAt(pos + int64_t(selector == RZP_INFO_WIDTH ? kEntryWidth : kEntryHeight), field, 2, &got))
        return RZP_ERR_READ_ENTRY;
      return int16_t(Get16(field));
    case RZP_INFO_BYTESIZE:
    case RZP_INFO_PALETTEINDEX:
      if (!file.ReadAt(pos + int64_t(selector == RZP_INFO_BYTESIZE ? kEntryByteSize : kEntryPalette), field, 4, &got))
        return RZP_ERR_READ_ENTRY;
      return int32_t(Get32(field));
    case RZP_INFO_IMAGECOUNT: return ImageCount(header);
    case RZP_INFO_PALETTECOUNT: return PaletteCount(header);
    default: return RZP_ERR_SELECTOR;
  }
}

int32_t ExpandToMemory(const char* path, int32_t imageIndex, void* buffer) {
  InFile file;
  LoadedImage image;
  int rc = LoadEntry(path, imageIndex, &file, &image);
  if (rc != RZP_OK) return rc;
  int64_t offset = 0, controlLength = 0, dataLength = 0;
  rc = StreamPlace(image, file, &offset, &controlLength, &dataLength);
  if (rc != RZP_OK) return rc;

  // The two streams lie one after the other: one read for both, into memory that the read
  // fills (nothing is cleared first).
  const size_t total = size_t(controlLength + dataLength);
  std::unique_ptr<uint8_t[]> streams(new (std::nothrow) uint8_t[total ? total : 1]);
  if (!streams) return RZP_ERR_READ_CONTROL;
  size_t got = 0;
  if (!file.ReadAt(offset, streams.get(), total, &got)) return RZP_ERR_READ_CONTROL;
  if (got < size_t(controlLength)) return RZP_ERR_READ_CONTROL;
  if (got < total) return RZP_ERR_READ_DATA;
  file.Close();

  const uint8_t* control = streams.get();
  const uint8_t* data = control + controlLength;
  const int r = DecodeRows(control, size_t(controlLength), data, size_t(dataLength), static_cast<uint8_t*>(buffer),
                           image.width, image.height, image.stride);
  return r < 0 ? RZP_ERR_READ_DATA : RZP_OK;
}

int32_t GetPaletteEntry(const char* path, int32_t paletteIndex, void* rgb768) {
  InFile file;
  uint8_t header[kHeaderSize];
  const int rc = OpenContainer(path, &file, header);
  if (rc != RZP_OK) return rc;
  const int64_t pos = kHeaderSize + kPaletteSize * int64_t(paletteIndex);
  if (pos < 0) return RZP_ERR_SEEK_PALETTE;
  uint8_t palette[kPaletteSize] = {};
  size_t got = 0;
  if (!file.ReadAt(pos, palette, sizeof palette, &got)) return RZP_ERR_READ_PALETTE;
  // A read that meets the end of the file gives fewer bytes; the caller's others stay.
  std::memcpy(rgb768, palette, got);
  return RZP_OK;
}

int32_t GetPalEntryPE(const char* path, int32_t paletteIndex, void* entries256x4) {
  uint8_t palette[kPaletteSize] = {};
  const int rc = GetPaletteEntry(path, paletteIndex, palette);
  if (rc < 0) return rc;
  uint8_t* out = static_cast<uint8_t*>(entries256x4);
  for (int i = 0; i < 256; ++i) {  // the fourth byte (flags) stays as the caller had it
    out[4 * i] = palette[3 * i];
    out[4 * i + 1] = palette[3 * i + 1];
    out[4 * i + 2] = palette[3 * i + 2];
  }
  return RZP_OK;
}

int32_t GetBmpInfoHeader(const char* path, int32_t imageIndex, RzpBitmapInfoHeader* info) {
  InFile file;
  uint8_t header[kHeaderSize];
  uint8_t entry[kEntrySize];
  int rc = OpenContainer(path, &file, header);
  if (rc == RZP_OK) rc = ReadEntry(&file, header, imageIndex, entry);
  if (rc != RZP_OK) return rc;
  RzpBitmapInfoHeader h{};
  h.biSize = kBmpInfoHeaderSize;
  h.biWidth = int16_t(Get16(entry + kEntryWidth));
  h.biHeight = int16_t(Get16(entry + kEntryHeight));
  h.biPlanes = 1;
  h.biBitCount = 8;
  h.biCompression = 0;
  h.biSizeImage = Get32(entry + kEntryByteSize);
  h.biClrUsed = 256;
  *info = h;
  return RZP_OK;
}

int32_t GetOrgName(const char* path, int32_t imageIndex, char* name21) {
  InFile file;
  uint8_t header[kHeaderSize];
  uint8_t entry[kEntrySize];
  int rc = OpenContainer(path, &file, header);
  if (rc == RZP_OK && header[3] != '2') rc = RZP_ERR_VERSION;
  if (rc == RZP_OK) rc = ReadEntry(&file, header, imageIndex, entry);
  if (rc != RZP_OK) return rc;
  size_t n = 0;
  while (n < kNameSize && entry[n] != 0) ++n;
  std::memcpy(name21, entry, n);
  name21[n] = '\0';
  return RZP_OK;
}

}  // extern "C"
