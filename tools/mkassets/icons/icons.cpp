// The icons group: the program's icon in 16, 32, 48, 64, 128 and 256 pixels, drawn from the
// game's own art, into <game>/Icons/<size>.png (RGBA, transparent outside the badge). The
// window takes 64.png; an install puts each size into the desktop's icon theme.
//
// The small sizes have art of their own, because a figure shrunk to 16 pixels is a smudge:
//   16: the direction sign alone, a blue disc with a white arrow (the game's own sign
//       colours), one pixel of outline; 48 is the same grid at three times.
//   32: the sign object of the town (kind 0 of the object sheet) on a grass badge.
//   64: the grass badge with the sign and the boy beside it, both at their own size in the
//       town; 128 and 256 are this picture at two and four times, pixel for pixel.
// With MKASSETS_ICON_SHEET=<file.png> a contact sheet of every size at its real size (and
// 16 and 32 also at four times) is written there, for looking at them.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/mkassets.h"
#include "palette/palette.h"
#include "town/town.h"

namespace {

using mk::Image8;
namespace pal = mk::pal;

constexpr uint8_t kClear = pal::kKey;  // transparent in the icon files

// A rounded square of grass filling `size`, outlined, with a kerb and a strip of road along
// the bottom: the ground the figures stand on in the town.
Image8 Badge(int size) {
  Image8 b(size, size, kClear);
  const int r = size / 6;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int cx = x < r ? r - x : (x >= size - r ? x - (size - r - 1) : 0);
      const int cy = y < r ? r - y : (y >= size - r ? y - (size - r - 1) : 0);
      if (cx * cx + cy * cy > r * r) continue;
      const bool rim =
          (cx + 1) * (cx + 1) + (cy + 1) * (cy + 1) > r * r || x == 0 || y == 0 || x == size - 1 || y == size - 1;
      uint8_t c = uint8_t((x * 7 + y * 13) % 23 == 0 ? pal::kGrass + 6 : pal::kGrass + 4);  // a few tufts
      if (y >= size * 3 / 4) c = uint8_t(pal::kAsphalt + 3);
      if (y == size * 3 / 4) c = uint8_t(pal::kPave + 5);
      b.at(x, y) = rim ? pal::kOutline : c;
    }
  return b;
}

// 16 x 16: the blue direction sign seen up close.
Image8 SmallSign() {
  static const char* const kRows[16] = {
      "................", ".....######.....", "...##bbbbbb##...", "..#bbbbbbbbbb#..",
      "..#bbbbbwbbbb#..", ".#bbbbbbwwbbbb#.", ".#bbbbbbwwwbbbb#", ".#bwwwwwwwwwbbb#",
      ".#bwwwwwwwwwwbb#", ".#bwwwwwwwwwbbb#", ".#bbbbbbwwwbbbb#", ".#bbbbbbwwbbbb#.",
      "..#bbbbbwbbbbd#.", "..#dbbbbbbbbd#..", "...##dddddd##...", ".....######.....",
  };
  Image8 img(16, 16, kClear);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      switch (kRows[y][x]) {
        case '#': img.at(x, y) = pal::kOutline; break;
        case 'b': img.at(x, y) = pal::kSignBlue + 4; break;
        case 'd': img.at(x, y) = pal::kSignBlue + 2; break;
        case 'w': img.at(x, y) = pal::kWhite; break;
        default: break;
      }
    }
  return img;
}

Image8 Crop(const Image8& src, int x, int y, int w, int h) {
  Image8 out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.at(i, j) = src.at(x + i, y + j);
  return out;
}

Image8 Scaled(const Image8& src, int k) {
  Image8 out(src.w * k, src.h * k);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) out.at(x, y) = src.at(x / k, y / k);
  return out;
}

struct Icons {
  Image8 by[6];  // 16, 32, 48, 64, 128, 256
};
constexpr int kSizes[6] = {16, 32, 48, 64, 128, 256};

Icons Draw(const std::string& assetsDir) {
  const Image8 objects = town::BuildObjectSheet();
  const Image8 sign = Crop(objects, 0, 0, town::kCell, town::kCell);  // kind 0: the sign to the right
  const Image8 boy = Crop(town::BuildChildSheet(0, assetsDir), 0, 0, town::kCell, town::kCell);
  Icons ic;
  ic.by[0] = SmallSign();
  ic.by[1] = Badge(32);
  ic.by[1].blit(sign, 0, -1, true, pal::kKey);
  ic.by[2] = Scaled(ic.by[0], 3);
  Image8 big = Badge(64);
  big.blit(sign, 30, 6, true, pal::kKey);
  big.blit(boy, 4, 22, true, pal::kKey);
  ic.by[3] = big;
  ic.by[4] = Scaled(big, 2);
  ic.by[5] = Scaled(big, 4);
  return ic;
}

// RGBA with index 0 transparent; a contact sheet (opaque, on the logo's cream) otherwise.
bool WriteRgba(const std::string& path, const Image8& img, const mk::Palette& p) {
  std::vector<uint8_t> rgba(size_t(img.w) * size_t(img.h) * 4);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const uint8_t c = img.at(x, y);
      uint8_t* o = &rgba[(size_t(y) * size_t(img.w) + size_t(x)) * 4];
      o[0] = p.rgb[c][0];
      o[1] = p.rgb[c][1];
      o[2] = p.rgb[c][2];
      o[3] = c == kClear ? 0 : 255;
    }
  return mk::WritePngRgba(path, img.w, img.h, rgba);
}

void WriteSheet(const std::string& path, const Icons& ic, const mk::Palette& p) {
  // Every size at its own size in a row, then 16 and 32 at four times, on the cream.
  const int pad = 8;
  int w = pad, h = 256 + 2 * pad + 128 + pad;
  for (int s : kSizes) w += s + pad;
  Image8 sheet(w, h, pal::kLogoBack);
  int x = pad;
  for (int i = 0; i < 6; ++i) {
    sheet.blit(ic.by[i], x, pad + 256 - kSizes[i], true, kClear);
    x += kSizes[i] + pad;
  }
  sheet.blit(Scaled(ic.by[0], 4), pad, 256 + 2 * pad, true, kClear);
  sheet.blit(Scaled(ic.by[1], 4), pad + 64 + pad, 256 + 2 * pad, true, kClear);
  if (!mk::WritePng8(path, sheet, p)) mk::Fail("cannot write " + path);
}

void Build(const std::string& assetsDir, const std::string& gameDir) {
  const mk::Palette p = mk::GamePalette();
  const Icons ic = Draw(assetsDir);
  mk::MakeDirs(gameDir + "/Icons");
  for (int i = 0; i < 6; ++i) {
    const std::string path = gameDir + "/Icons/" + std::to_string(kSizes[i]) + ".png";
    if (ic.by[i].w != kSizes[i] || !WriteRgba(path, ic.by[i], p)) mk::Fail("cannot write " + path);
  }
  if (const char* sheet = std::getenv("MKASSETS_ICON_SHEET")) WriteSheet(sheet, ic, p);
}

}  // namespace

MKASSETS_GROUP(icons, Build);
