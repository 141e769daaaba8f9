/*
 * Turns a palette-indexed image into an 8-bit RGB PNG enlarged by a whole factor, looking each
 * index up in the palette and sending libpng one finished row at a time.
 */
#include <png.h>

#include <cstdio>

#include "town/town.h"

namespace town {

bool WritePng(const std::string& path, const mk::Image8& img, const mk::Palette& pal, int scale) {
  if (scale < 1) scale = 1;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports a fatal error by jumping back to this setjmp, so a later png call that fails
  // also ends here and returns false.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  const int w = img.w * scale, h = img.h * scale;
  png_init_io(png, f);
  png_set_IHDR(png, info, uint32_t(w), uint32_t(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t c = img.at(x / scale, y / scale);
      row[size_t(x) * 3] = pal.rgb[c][0];
      row[size_t(x) * 3 + 1] = pal.rgb[c][1];
      row[size_t(x) * 3 + 2] = pal.rgb[c][2];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may only fail to reach the disk at this point.
  return std::fclose(f) == 0;
}

}  // namespace town
