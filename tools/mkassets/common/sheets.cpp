// Contact sheets: every image of every container of the game folder as a PNG, palette
// applied, with the cell grid drawn over the font and tile sheets, so the art can be looked at.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/mkassets.h"
#include "rzp2.h"

namespace {

// Walks the files of the game folder's Bmp directory, asks librzp2 for each image's size and
// palette index, expands the pixels and turns them into top-down RGB for the PNG writer. An image
// with an unusable size or a failed expansion is skipped and the run goes on. The grid table is
// matched by exact file name and image index, so an unlisted picture gets no lines.
struct Grid {
  const char* container;
  int image;
  int cellW, cellH;
};

// Pictures cut into fixed cells: the tile and person sheets, the object sheet and the fonts.
const Grid kGrids[] = {
    {"Tiles.rzp", 0, 32, 32}, {"Tiles.rzp", 1, 32, 32}, {"Tiles.rzp", 2, 32, 32}, {"Tiles.rzp", 3, 32, 32},
    {"Tiles.rzp", 4, 32, 32}, {"Font.rzp", 0, 19, 19},  {"Font.rzp", 1, 11, 20},  {"Font.rzp", 2, 88, 88},
    {"Font.rzp", 3, 6, 11},   {"Latin.rzp", 0, 10, 19}, {"Latin.rzp", 1, 48, 88},
};

}  // namespace

int MkassetsSheets(const std::string& gameDir, const std::string& outDir) {
  namespace fs = std::filesystem;
  // With an error code the call does not throw; a folder that could not be made shows up later as
  // failed PNG writes.
  std::error_code ec;
  fs::create_directories(outDir, ec);
  const fs::path bmp = fs::path(gameDir) / "Bmp";
  if (!fs::is_directory(bmp)) {
    std::fprintf(stderr, "mkassets: no Bmp folder in %s\n", gameDir.c_str());
    return 1;
  }
  int written = 0;
  for (const auto& entry : fs::directory_iterator(bmp)) {
    const std::string path = entry.path().string();
    const std::string base = entry.path().filename().string();
    const int count = GetRZPInfo(path.c_str(), 0, RZP_INFO_IMAGECOUNT);
    for (int i = 0; i < count; ++i) {
      const int w = GetRZPInfo(path.c_str(), i, RZP_INFO_WIDTH);
      const int h = GetRZPInfo(path.c_str(), i, RZP_INFO_HEIGHT);
      const int size = GetRZPInfo(path.c_str(), i, RZP_INFO_BYTESIZE);
      const int pi = GetRZPInfo(path.c_str(), i, RZP_INFO_PALETTEINDEX);
      if (w <= 0 || h <= 0 || size <= 0) continue;
      // Expanded rows are padded to a multiple of 4 bytes: a width of 190 gives 193 & ~3 = 192,
      // while 192 stays 192.
      const int stride = (w + 3) & ~3;
      std::vector<uint8_t> px(size_t(size) + size_t(stride), 0);
      uint8_t pal[768] = {};
      if (ExpandToMemory(path.c_str(), i, px.data()) != 1) continue;
      GetPaletteEntry(path.c_str(), pi < 0 ? 0 : pi, pal);
      std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // The expanded rows run bottom-up, so output row 0 reads row h - 1.
          const uint8_t c = px[size_t(h - 1 - y) * size_t(stride) + size_t(x)];
          uint8_t* o = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
          o[0] = pal[c * 3];
          o[1] = pal[c * 3 + 1];
          o[2] = pal[c * 3 + 2];
        }
      for (const Grid& g : kGrids) {
        if (base != g.container || i != g.image) continue;
        // Lines replace the first column and row of each cell, for 19-pixel cells x = 0, 19, 38,
        // so those pixels of the art are hidden.
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            if (x % g.cellW == 0 || y % g.cellH == 0) {
              uint8_t* o = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
              o[0] = 255, o[1] = 0, o[2] = 255;
            }
      }
      // The image index stays in the name, as in Font.rzp-2.png, so skipped images leave gaps in
      // the numbering.
      const std::string out = (fs::path(outDir) / (base + "-" + std::to_string(i) + ".png")).string();
      if (mk::WritePngRgb(out, w, h, rgb)) ++written;
    }
  }
  std::printf("mkassets: %d contact sheets in %s\n", written, outDir.c_str());
  // One written sheet is enough for success.
  return written > 0 ? 0 : 1;
}
