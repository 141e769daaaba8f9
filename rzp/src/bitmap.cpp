// Reading the 8-bit Windows bitmaps that the compressors take. The colour table and the pixels
// are found where the file's headers put them (the colour table right after the information
// header, with as many entries as it declares; the pixels at the file header's offset), so
// bitmaps with short colour tables or longer information headers are read correctly.

#include <algorithm>
#include <cstring>

#include "internal.h"

namespace rzp {

int ReadSourceBitmap(const char* path, SourceBitmap* out) {
  InFile file;
  if (!path || !file.Open(MapPath(path))) return RZP_ERR_BMP_OPEN;

  uint8_t fileHeader[kBmpFileHeaderSize] = {};
  size_t got = 0;
  if (!file.ReadAt(0, fileHeader, sizeof fileHeader, &got)) return RZP_ERR_BMP_FILE_HEADER;
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') return RZP_ERR_NOT_BITMAP;

  // Headers read past the end of the file are zeros: a file of "BM" alone has a bit count of
  // 0 and is refused as not 8 bits per pixel, before its sizes are looked at.
  uint8_t info[kBmpInfoHeaderSize] = {};
  size_t infoGot = 0;
  if (!file.ReadAt(kBmpFileHeaderSize, info, sizeof info, &infoGot)) return RZP_ERR_BMP_INFO_HEADER;
  const uint32_t infoSize = Get32(info);
  const int32_t width = int32_t(Get32(info + 4));
  const int32_t height = int32_t(Get32(info + 8));
  const uint16_t bitCount = Get16(info + 14);
  const uint32_t compression = Get32(info + 16);
  const uint32_t imageSize = Get32(info + 20);
  const uint32_t coloursUsed = Get32(info + 32);
  if (bitCount != 8) return RZP_ERR_NOT_8BIT;
  if (compression != 0) return RZP_ERR_BMP_COMPRESSED;
  if (got < sizeof fileHeader) return RZP_ERR_BMP_FILE_HEADER;
  // Older 12-byte core headers have another layout; anything shorter than 40 bytes is refused.
  if (infoGot < sizeof info || infoSize < kBmpInfoHeaderSize || infoSize > 4096) return RZP_ERR_BMP_INFO_HEADER;
  // Entries hold width and height as 16-bit values; a negative height is a top-down bitmap.
  if (width < 0 || width > 32767 || height < -32767 || height > 32767) return RZP_ERR_BMP_INFO_HEADER;
  if (coloursUsed > 256) return RZP_ERR_BMP_INFO_HEADER;
  const uint32_t colours = coloursUsed == 0 ? 256 : coloursUsed;

  uint8_t table[1024] = {};
  const int64_t tablePos = int64_t(kBmpFileHeaderSize) + infoSize;
  if (!file.ReadExact(tablePos, table, size_t(colours) * 4)) return RZP_ERR_BMP_INFO_HEADER;

  const int32_t rows = height < 0 ? -height : height;
  const size_t stride = Stride(width);
  const uint64_t need = uint64_t(stride) * uint64_t(rows);
  // An image size of 0 is allowed for uncompressed bitmaps and means stride x height; a
  // smaller non-zero size cannot hold the picture.
  if (imageSize != 0 && imageSize < need) return RZP_ERR_BMP_PIXELS;
  int64_t pixelPos = Get32(fileHeader + 10);
  if (pixelPos == 0) pixelPos = tablePos + int64_t(colours) * 4;
  if (pixelPos < tablePos || int64_t(need) > file.Size() - std::min(pixelPos, file.Size())) return RZP_ERR_BMP_PIXELS;
  out->pixels.assign(size_t(need), 0);
  if (!file.ReadExact(pixelPos, out->pixels.data(), out->pixels.size())) return RZP_ERR_BMP_PIXELS;

  if (height < 0 && stride > 0) {  // store bottom-up like every other bitmap
    std::vector<uint8_t> row(stride);
    for (int32_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
      uint8_t* a = out->pixels.data() + size_t(top) * stride;
      uint8_t* b = out->pixels.data() + size_t(bottom) * stride;
      std::memcpy(row.data(), a, stride);
      std::memcpy(a, b, stride);
      std::memcpy(b, row.data(), stride);
    }
  }
  out->width = width;
  out->height = rows;
  for (int i = 0; i < 256; ++i) {
    out->rgb[3 * i] = table[4 * i + 2];
    out->rgb[3 * i + 1] = table[4 * i + 1];
    out->rgb[3 * i + 2] = table[4 * i];
  }
  return RZP_OK;
}

}  // namespace rzp
