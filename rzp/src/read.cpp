// The reading functions. Each opens the container, does its work and closes it again; no
// state survives a call. Fixed-size records (header, entry, palette) that the file ends in
// the middle of read as zeros; the pixel streams, whose lengths come from the file itself,
// must lie wholly inside the file.

#include <cstring>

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

int rzp::LoadImage(const char* path, int32_t index, bool withPalette, LoadedImage* image) {
  InFile file;
  uint8_t header[kHeaderSize];
  uint8_t* entry = image->entry;
  int rc = OpenContainer(path, &file, header);
  if (rc == RZP_OK) rc = ReadEntry(&file, header, index, entry);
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

  if (withPalette) {
    const int64_t pos = kHeaderSize + kPaletteSize * int64_t(int32_t(Get32(entry + kEntryPalette)));
    if (pos < 0) return RZP_ERR_SEEK_PALETTE;
    size_t got = 0;
    if (!file.ReadAt(pos, image->rgb, sizeof image->rgb, &got)) return RZP_ERR_READ_PALETTE;
  }

  // Stream lengths come from the file, so they are held against its size before anything
  // is allocated: a stream cannot be longer than the bytes that follow its offset.
  const int64_t offset = Get32(entry + kEntryOffset);
  const int64_t controlLength = Get32(entry + kEntryControlLen);
  const int64_t dataLength = Get32(entry + kEntryDataLen);
  const int64_t size = file.Size();
  if (offset > size) return RZP_ERR_SEEK_STREAMS;
  if (controlLength > size - offset) return RZP_ERR_READ_CONTROL;
  if (dataLength > size - offset - controlLength) return RZP_ERR_READ_DATA;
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
  LoadedImage image;
  const int rc = LoadImage(path, imageIndex, false, &image);
  if (rc != RZP_OK) return rc;
  const int32_t width = image.width, height = image.height;
  const size_t stride = image.stride;
  const std::vector<uint8_t>& control = image.control;
  const std::vector<uint8_t>& data = image.data;

  uint8_t* out = static_cast<uint8_t*>(buffer);
  Decoder decoder(control.data(), control.size(), data.data(), data.size());
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = out + size_t(y) * stride;
    for (int32_t x = 0; x < width; ++x) {
      const int r = decoder.Next(&row[x]);
      if (r == 0) return RZP_OK;  // the control stream is used up; the rest stays as it was
      if (r < 0) return RZP_ERR_READ_DATA;
    }
  }
  return RZP_OK;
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
