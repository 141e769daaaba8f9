/*
 * Encodes pixel bytes as 8-bit-per-channel PNG files through libpng. The public functions all end
 * in WritePng, which does the file handling and reports failure as false; WritePng8 first expands
 * palette indices to red, green and blue.
 */
#include <png.h>

#include <cstdio>

#include "common/mkassets.h"

namespace mk {

namespace {

// Rows top-down of `channels` bytes a pixel (3: red, green, blue; 4: with alpha).
bool WritePng(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& bytes) {
  const size_t stride = size_t(width) * size_t(channels);
  // Extra bytes are accepted; too few are refused here, before the row loop could read past the
  // end.
  if (width <= 0 || height <= 0 || bytes.size() < stride * size_t(height)) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error in the later calls by jumping back to this setjmp, which then returns
  // nonzero, so this one branch frees everything for both creation and write failures.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, uint32_t(width), uint32_t(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, bytes.data() + size_t(y) * stride);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a full disk may show up only here.
  return std::fclose(f) == 0;
}

}  // namespace

bool WritePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  return WritePng(path, width, height, 3, rgb);
}

bool WritePngRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  return WritePng(path, width, height, 4, rgba);
}

bool WritePng8(const std::string& path, const Image8& img, const Palette& pal, int scale) {
  if (scale < 1) scale = 1;
  const int w = img.w * scale, h = img.h * scale;
  std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Integer division repeats source pixels: at scale 3, output columns 3 to 5 all read source
      // column 1.
      const uint8_t c = img.at(x / scale, y / scale);
      uint8_t* o = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
      o[0] = pal.rgb[c][0];
      o[1] = pal.rgb[c][1];
      o[2] = pal.rgb[c][2];
    }
  return WritePngRgb(path, w, h, rgb);
}

}  // namespace mk
