// The writing functions. Every file they produce (a new container, an extended or patched
// container, a bitmap) is written completely into a temporary file beside it and renamed
// into place as the last step, so a failure at any point leaves the old file as it was and
// a reader never sees a half-written one.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "destination.h"
#include "internal.h"

using namespace rzp;

namespace {

void PutEntry(uint8_t* e, const std::string& name, int32_t mode, int32_t paletteIndex, int32_t width, int32_t height,
              uint32_t offset, uint32_t controlLength, uint32_t dataLength, uint32_t byteSize) {
  std::memset(e, 0, size_t(kEntrySize));
  std::memcpy(e, name.data(), std::min(name.size(), kNameSize));
  Put32(e + kEntryMode, uint32_t(mode));
  Put32(e + kEntryPalette, uint32_t(paletteIndex));
  Put16(e + kEntryWidth, uint32_t(width));
  Put16(e + kEntryHeight, uint32_t(height));
  Put32(e + kEntryOffset, offset);
  Put32(e + kEntryControlLen, controlLength);
  Put32(e + kEntryDataLen, dataLength);
  Put32(e + kEntryByteSize, byteSize);
}

// A bitmap's pixels and streams, ready for an entry.
struct Encoded {
  SourceBitmap bitmap;
  Streams streams;
  std::string name;
  uint32_t byteSize = 0;
};

int EncodeBitmap(const char* bitmapPath, Encoded* e) {
  const int rc = ReadSourceBitmap(bitmapPath, &e->bitmap);
  if (rc != RZP_OK) return rc;
  const size_t stride = Stride(e->bitmap.width);
  e->byteSize = uint32_t(stride * size_t(e->bitmap.height));
  Encode(GatherPixels(e->bitmap.pixels.data(), e->bitmap.width, size_t(e->bitmap.height), stride), &e->streams, nullptr,
         nullptr);
  e->name = SourceName(MapPath(bitmapPath));
  return RZP_OK;
}

// Reads a whole container for a patch-and-replace, after the common checks; the file is
// closed again before the replacement is written.
// The header of a container to rewrite, read as the readers read it: zero-filled past the end
// of the file, so a short file that does not begin with the signature is not a container
// (-1) and only a short one that does is a header that cannot be read (-3).
int ReadHeaderToRewrite(InFile& file, uint8_t* header) {
  std::memset(header, 0, size_t(kHeaderSize));
  size_t got = 0;
  if (!file.ReadAt(0, header, size_t(kHeaderSize), &got)) return RZP_ERR_HEADER;
  if (std::memcmp(header, "RZP", 3) != 0) return RZP_ERR_NOT_CONTAINER;
  return got == size_t(kHeaderSize) ? RZP_OK : RZP_ERR_HEADER;
}

int LoadContainer(const char* path, uint8_t* header, std::vector<uint8_t>* bytes) {
  InFile file;
  if (!path || !file.Open(MapPath(path))) return RZP_ERR_OPEN;
  if (const int rc = ReadHeaderToRewrite(file, header); rc != RZP_OK) return rc;
  bytes->assign(size_t(file.Size()), 0);
  if (!file.ReadExact(0, bytes->data(), bytes->size())) return RZP_ERR_HEADER;
  return RZP_OK;
}

// Writes bytes as the new content of path; returns 1, tempCode, writeCode or -11.
int Replace(const char* path, const std::vector<uint8_t>& bytes, int writeCode) {
  OutFile out;
  if (!out.Create(MapPath(path))) return out.Refused() ? RZP_ERR_UNSAFE_TARGET : RZP_ERR_TEMP_FILE;
  if (!out.Write(bytes.data(), bytes.size())) return writeCode;
  if (!out.Commit()) return RZP_ERR_CREATE_OUTPUT;
  return RZP_OK;
}

}  // namespace

extern "C" {

int32_t CompressBmpFile(const char* containerPath, const char* bitmapPath, int32_t mode) {
  Encoded e;
  int rc = EncodeBitmap(bitmapPath, &e);
  if (rc != RZP_OK) return rc;

  uint8_t header[kHeaderSize];
  PutHeader(header, 1, 1);
  uint8_t entry[kEntrySize];
  const uint32_t offset = uint32_t(kHeaderSize + kPaletteSize + kEntrySize);
  PutEntry(entry, e.name, mode, 0, e.bitmap.width, e.bitmap.height, offset, uint32_t(e.streams.control.size()),
           uint32_t(e.streams.data.size()), e.byteSize);

  OutFile out;
  if (!containerPath || !out.Create(MapPath(containerPath)))
    return out.Refused() ? RZP_ERR_UNSAFE_TARGET : RZP_ERR_OPEN;
  if (!out.Write(header, sizeof header)) return RZP_ERR_HEADER;
  if (!out.Write(e.bitmap.rgb, sizeof e.bitmap.rgb)) return RZP_ERR_WRITE_PALETTE;
  if (!out.Write(entry, sizeof entry)) return RZP_ERR_WRITE_ENTRY;
  if (!out.Write(e.streams.control.data(), e.streams.control.size())) return RZP_ERR_WRITE_CONTROL;
  if (!out.Write(e.streams.data.data(), e.streams.data.size())) return RZP_ERR_WRITE_DATA;
  if (!out.Commit()) return RZP_ERR_OPEN;
  return RZP_OK;
}

int32_t AddBmpToRZP(const char* containerPath, const char* bitmapPath, int32_t paletteIndex, int32_t mode) {
  Encoded e;
  int rc = EncodeBitmap(bitmapPath, &e);
  if (rc != RZP_OK) return rc;

  InFile in;
  uint8_t header[kHeaderSize] = {};
  if (!containerPath || !in.Open(MapPath(containerPath))) return RZP_ERR_OPEN;
  if (const int hrc = ReadHeaderToRewrite(in, header); hrc != RZP_OK) return hrc;
  const int32_t paletteCount = PaletteCount(header);
  const int32_t imageCount = ImageCount(header);
  const int64_t fileSize = in.Size();

  // The palettes, read where every reader finds them.
  if (paletteCount < 0) return RZP_ERR_SEEK_PALETTE;
  std::vector<uint8_t> palettes(size_t(paletteCount) * size_t(kPaletteSize));
  if (!in.ReadExact(kHeaderSize, palettes.data(), palettes.size())) return RZP_ERR_READ_PALETTE;
  // The new image uses an existing palette or the one appended now; any other index would
  // name a palette that does not exist.
  if (paletteIndex < 0 || paletteIndex > paletteCount) return RZP_ERR_SEEK_PALETTE;
  int32_t newPaletteCount = paletteCount;
  if (paletteIndex == paletteCount) {
    if (paletteCount >= 32767) return RZP_ERR_WRITE_PALETTE;
    palettes.insert(palettes.end(), e.bitmap.rgb, e.bitmap.rgb + sizeof e.bitmap.rgb);
    ++newPaletteCount;
  }

  if (imageCount < 0) return RZP_ERR_READ_ENTRY;
  if (imageCount >= 32767) return RZP_ERR_WRITE_ENTRY;
  std::vector<uint8_t> directory(size_t(imageCount + 1) * size_t(kEntrySize));
  if (!in.ReadExact(kHeaderSize + kPaletteSize * paletteCount, directory.data(),
                    size_t(imageCount) * size_t(kEntrySize)))
    return RZP_ERR_READ_ENTRY;

  // Every old image keeps its streams, read at its own entry's offset; they are checked
  // against the file before anything is written.
  struct Old {
    int64_t offset, controlLength, dataLength;
  };
  std::vector<Old> old(static_cast<size_t>(imageCount));
  for (int32_t i = 0; i < imageCount; ++i) {
    const uint8_t* entry = directory.data() + size_t(i) * size_t(kEntrySize);
    Old& o = old[size_t(i)];
    o.offset = Get32(entry + kEntryOffset);
    o.controlLength = Get32(entry + kEntryControlLen);
    o.dataLength = Get32(entry + kEntryDataLen);
    if (o.offset > fileSize || o.controlLength > fileSize - o.offset) return RZP_ERR_READ_CONTROL;
    if (o.dataLength > fileSize - o.offset - o.controlLength) return RZP_ERR_READ_DATA;
  }

  // New layout: header, palettes, directory, then the streams of every image in directory
  // order, back to back.
  const int32_t newImageCount = imageCount + 1;
  int64_t position = kHeaderSize + kPaletteSize * newPaletteCount + kEntrySize * newImageCount;
  for (int32_t i = 0; i < imageCount; ++i) {
    Put32(directory.data() + size_t(i) * size_t(kEntrySize) + kEntryOffset, uint32_t(position));
    position += old[size_t(i)].controlLength + old[size_t(i)].dataLength;
    if (position > int64_t(UINT32_MAX)) return RZP_ERR_WRITE_ENTRY;
  }
  if (position + int64_t(e.streams.control.size() + e.streams.data.size()) > int64_t(UINT32_MAX))
    return RZP_ERR_WRITE_ENTRY;
  PutEntry(directory.data() + size_t(imageCount) * size_t(kEntrySize), e.name, mode, paletteIndex, e.bitmap.width,
           e.bitmap.height, uint32_t(position), uint32_t(e.streams.control.size()), uint32_t(e.streams.data.size()),
           e.byteSize);
  PutHeader(header, newPaletteCount, newImageCount);

  OutFile out;
  if (!out.Create(MapPath(containerPath))) return out.Refused() ? RZP_ERR_UNSAFE_TARGET : RZP_ERR_TEMP_FILE;
  if (!out.Write(header, sizeof header)) return RZP_ERR_HEADER;
  if (!out.Write(palettes.data(), palettes.size())) return RZP_ERR_WRITE_PALETTE;
  if (!out.Write(directory.data(), directory.size())) return RZP_ERR_WRITE_ENTRY;
  std::vector<uint8_t> buffer;
  for (const Old& o : old) {
    buffer.resize(size_t(o.controlLength));
    if (!in.ReadExact(o.offset, buffer.data(), buffer.size())) return RZP_ERR_READ_CONTROL;
    if (!out.Write(buffer.data(), buffer.size())) return RZP_ERR_WRITE_CONTROL;
    buffer.resize(size_t(o.dataLength));
    if (!in.ReadExact(o.offset + o.controlLength, buffer.data(), buffer.size())) return RZP_ERR_READ_DATA;
    if (!out.Write(buffer.data(), buffer.size())) return RZP_ERR_WRITE_DATA;
  }
  if (!out.Write(e.streams.control.data(), e.streams.control.size())) return RZP_ERR_WRITE_CONTROL;
  if (!out.Write(e.streams.data.data(), e.streams.data.size())) return RZP_ERR_WRITE_DATA;
  in.Close();
  if (!out.Commit()) return RZP_ERR_CREATE_OUTPUT;
  return RZP_OK;
}

int32_t CreateBmpFile(const char* containerPath, int32_t imageIndex, const char* bitmapPath) {
  LoadedImage image;
  const int rc = LoadImage(containerPath, imageIndex, true, &image);
  if (rc != RZP_OK) return rc;

  std::string target;
  if (bitmapPath) {
    target = MapPath(bitmapPath);
  } else {
    size_t n = 0;
    while (n < kNameSize && image.entry[n] != 0) ++n;
    target.assign(reinterpret_cast<const char*>(image.entry), n);
    // A name taken from the container is only a plain picture name in the current folder,
    // and never replaces a file that is there.
    if (PictureNameFault(target)) return RZP_ERR_CREATE_OUTPUT;
  }

  // The bitmap always declares and holds exactly stride x height pixel bytes.
  const uint32_t imageSize = uint32_t(image.stride * size_t(image.height));
  uint8_t fileHeader[kBmpFileHeaderSize] = {'B', 'M'};
  Put32(fileHeader + 2, kBmpPixelOffset + imageSize);
  Put32(fileHeader + 10, kBmpPixelOffset);
  uint8_t info[kBmpInfoHeaderSize + 1024] = {};
  Put32(info, kBmpInfoHeaderSize);
  Put32(info + 4, uint32_t(image.width));
  Put32(info + 8, uint32_t(image.height));
  Put16(info + 12, 1);
  Put16(info + 14, 8);
  Put32(info + 20, imageSize);
  Put32(info + 32, 256);
  for (int i = 0; i < 256; ++i) {
    info[kBmpInfoHeaderSize + 4 * i] = image.rgb[3 * i + 2];
    info[kBmpInfoHeaderSize + 4 * i + 1] = image.rgb[3 * i + 1];
    info[kBmpInfoHeaderSize + 4 * i + 2] = image.rgb[3 * i];
  }

  OutFile out;
  if (!out.Create(target, bitmapPath != nullptr)) return out.Refused() ? RZP_ERR_UNSAFE_TARGET : RZP_ERR_CREATE_OUTPUT;
  if (!out.Write(fileHeader, sizeof fileHeader)) return RZP_ERR_BMP_FILE_HEADER;
  if (!out.Write(info, sizeof info)) return RZP_ERR_BMP_INFO_HEADER;

  // Rows are decoded and written a band at a time; pixels after the end of the control
  // stream, and the alignment bytes, are zero.
  Decoder decoder(image.control.data(), image.control.size(), image.data.data(), image.data.size());
  const size_t rowsPerBand = std::max<size_t>(1, (size_t(1) << 20) / std::max<size_t>(image.stride, 1));
  std::vector<uint8_t> band;
  bool ended = false;
  for (int32_t y = 0; y < image.height;) {
    const size_t rows = std::min(rowsPerBand, size_t(image.height - y));
    band.assign(rows * image.stride, 0);
    for (size_t r = 0; r < rows && !ended; ++r) {
      uint8_t* row = band.data() + r * image.stride;
      for (int32_t x = 0; x < image.width; ++x) {
        const int got = decoder.Next(&row[x]);
        if (got < 0) return RZP_ERR_READ_DATA;
        if (got == 0) {
          ended = true;
          break;
        }
      }
    }
    if (!out.Write(band.data(), band.size())) return RZP_ERR_BMP_PIXELS;
    y += int32_t(rows);
  }
  if (!out.Commit()) return RZP_ERR_CREATE_OUTPUT;
  return RZP_OK;
}

int32_t CalcRZPSize(const void* pixels, int32_t mode, const RzpBitmapInfoHeader* header, uint32_t* controlSize,
                    uint32_t* dataSize) {
  uint32_t control = 1, data = 1;
  if (mode == 0 || mode == 1) {
    std::vector<uint8_t> sequence;
    if (header && pixels && header->biWidth > 0) {
      // Only the width and the image size count: the image size bytes of the pixels, less
      // the alignment bytes at the end of each row (a last partial row included).
      const size_t width = size_t(header->biWidth), stride = Stride(header->biWidth);
      const size_t size = header->biSizeImage;
      const uint8_t* p = static_cast<const uint8_t*>(pixels);
      sequence.reserve(size / stride * width + std::min(size % stride, width));
      for (size_t row = 0; row < size; row += stride)
        sequence.insert(sequence.end(), p + row, p + row + std::min(width, size - row));
    }
    if (mode == 1) Encode(sequence, nullptr, &control, &data);
    else CountPlainRuns(sequence, &control, &data);
  }
  if (controlSize) *controlSize = control;
  if (dataSize) *dataSize = data;
  return int32_t(control + data);
}

int32_t SetPaletteEntry(const char* containerPath, int32_t paletteIndex, const void* rgb768) {
  uint8_t header[kHeaderSize] = {};
  std::vector<uint8_t> bytes;
  const int rc = LoadContainer(containerPath, header, &bytes);
  if (rc != RZP_OK) return rc;
  // Only an existing palette is replaced: a position past the palette table would overwrite
  // the directory.
  const int64_t pos = kHeaderSize + kPaletteSize * int64_t(paletteIndex);
  if (paletteIndex < 0 || paletteIndex >= PaletteCount(header) || pos + kPaletteSize > int64_t(bytes.size()))
    return RZP_ERR_SEEK_PALETTE;
  if (!rgb768) return RZP_ERR_WRITE_PALETTE;
  std::memcpy(bytes.data() + pos, rgb768, size_t(kPaletteSize));
  return Replace(containerPath, bytes, RZP_ERR_WRITE_PALETTE);
}

int32_t SetOrgName(const char* containerPath, int32_t imageIndex, const char* name) {
  uint8_t header[kHeaderSize] = {};
  std::vector<uint8_t> bytes;
  const int rc = LoadContainer(containerPath, header, &bytes);
  if (rc != RZP_OK) return rc;
  if (header[3] != '2') return RZP_ERR_VERSION;
  // Only an existing entry is changed: a position past the directory is stream data.
  const int64_t pos = EntryPosition(header, imageIndex);
  if (imageIndex < 0 || imageIndex >= ImageCount(header) || pos < 0) return RZP_ERR_SEEK_ENTRY;
  if (pos + kEntrySize > int64_t(bytes.size())) return RZP_ERR_READ_ENTRY;
  if (!name) return RZP_ERR_WRITE_ENTRY;
  // The name, cut to the field, and one zero byte when it is shorter; the bytes after that
  // zero stay as they were.
  uint8_t* field = bytes.data() + pos;
  const size_t n = strnlen(name, kNameSize);
  std::memcpy(field, name, n);
  if (n < size_t(kNameSize)) field[n] = 0;
  return Replace(containerPath, bytes, RZP_ERR_WRITE_ENTRY);
}

}  // extern "C"
