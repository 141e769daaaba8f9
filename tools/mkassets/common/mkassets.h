// Shared pieces of the data-set builder: 8-bit pictures, bitmap files, container packing,
// and the registry of asset groups (each group is one subcommand of mkassets).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mk {

// An 8-bit picture, rows top-down, no padding: px[y * w + x] is a palette index.
struct Image8 {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  Image8() = default;
  Image8(int width, int height, uint8_t fill = 0) : w(width), h(height), px(size_t(width) * height, fill) {}
  uint8_t& at(int x, int y) { return px[size_t(y) * w + x]; }
  uint8_t at(int x, int y) const { return px[size_t(y) * w + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  void set(int x, int y, uint8_t c) {
    if (inside(x, y)) at(x, y) = c;
  }
  void fill(int x, int y, int fw, int fh, uint8_t c);
  // Copies src onto this picture at (x, y); index `key` in src is skipped when keyed.
  void blit(const Image8& src, int x, int y, bool keyed = false, uint8_t key = 0);
};

// 256 colours, red, green, blue per entry.
struct Palette {
  uint8_t rgb[256][3] = {};
};

// Writes an uncompressed 8-bit Windows bitmap (bottom-up rows, 4-byte aligned) with the
// palette as its colour table. Returns false when the file cannot be written.
bool WriteBmp8(const std::string& path, const Image8& img, const Palette& pal);

// PNG files for looking at pictures (contact sheets, previews, plots); png.cpp.
// WritePngRgb: `rgb` holds width * height pixels of red, green, blue, rows top-down.
// WritePng8: the picture with the palette applied, each pixel drawn scale x scale
// (a scale below 1 counts as 1). Both return false when the file cannot be written.
bool WritePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
// The same with a fourth byte of alpha a pixel.
bool WritePngRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
bool WritePng8(const std::string& path, const Image8& img, const Palette& pal, int scale = 1);

// Builds a container with librzp2's own writing functions: images[0] through CompressBmpFile,
// the rest appended with AddBmpToRZP. paletteOf[i] is the palette index recorded for image i;
// palettes[] are the container's palettes in order (palette p is appended with the first image
// whose paletteOf is p == current count). names[i] is the source name stored in the entry
// (at most 20 characters). Aborts the build with a message on any library error.
struct PackItem {
  std::string name;  // e.g. "Tiles0.bmp"
  Image8 image;
  int palette = 0;
};
void PackContainer(const std::string& containerPath, const std::vector<PackItem>& items,
                   const std::vector<Palette>& palettes);

// Writes `data` to `path` in full, creating parent folders; aborts the build on failure.
void WriteFile(const std::string& path, const void* data, size_t size);
void WriteFile(const std::string& path, const std::vector<uint8_t>& data);
void MakeDirs(const std::string& dir);
std::string ReadTextFile(const std::string& path);  // aborts when missing

[[noreturn]] void Fail(const std::string& message);

// A group: builds its files from the source folder (assets/) into the game folder.
using GroupFn = std::function<void(const std::string& assetsDir, const std::string& gameDir)>;
struct GroupRegistrar {
  GroupRegistrar(const char* name, GroupFn fn);
};
#define MKASSETS_GROUP(name, fn) static ::mk::GroupRegistrar mkassets_group_##name(#name, fn)

}  // namespace mk

// `mkassets --sheets OUT [GAME]`: contact sheets of every container of the game folder as
// PNG files in OUT (sheets.cpp). Returns the exit status.
int MkassetsSheets(const std::string& gameDir, const std::string& outDir);
