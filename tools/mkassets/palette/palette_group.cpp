// Group `palette`: Bmp/Pal.rzp (palette 0 the game palette, palette 1 the evening one, each
// with a swatch picture of its 256 colours) and Dat/Blend.pal, the translucency and additive
// tables computed from palette 0.
#include <algorithm>
#include <vector>

#include "graphics/colour_match.h"
#include "palette/palette.h"

namespace mk {
namespace {

// 16 x 16 swatches of 8 x 8 pixels, index i at column i mod 16, row i div 16.
Image8 Swatch() {
  Image8 im(128, 128);
  for (int i = 0; i < 256; ++i) im.fill((i % 16) * 8, (i / 16) * 8, 8, 8, uint8_t(i));
  return im;
}

// BlendTable (mixing proportion 1/2) then AddTable, 256 rows of 256 each, row = the index
// already on screen (d), column = the index drawn over it (s).
std::vector<uint8_t> BlendTables(const Palette& p) {
  std::vector<uint8_t> t(2 * 65536);
  uint8_t* blend = t.data();
  uint8_t* add = t.data() + 65536;
  auto mix = [&](int d, int s) {
    return colour::Nearest(p.rgb, (p.rgb[d][0] + p.rgb[s][0]) / 2, (p.rgb[d][1] + p.rgb[s][1]) / 2,
                           (p.rgb[d][2] + p.rgb[s][2]) / 2);
  };
  // On and above the diagonal first; below it an entry repeats its mirror unless that is 0.
  for (int d = 0; d < 256; ++d)
    for (int s = d; s < 256; ++s) blend[d * 256 + s] = d == s ? uint8_t(d) : mix(d, s);
  for (int d = 1; d < 256; ++d)
    for (int s = 0; s < d; ++s) {
      const uint8_t mirror = blend[s * 256 + d];
      blend[d * 256 + s] = mirror != 0 ? mirror : mix(d, s);
    }
  for (int d = 0; d < 256; ++d)
    for (int s = 0; s < 256; ++s) {
      int c[3];
      for (int k = 0; k < 3; ++k) c[k] = std::min(255, p.rgb[d][k] + p.rgb[s][k]);
      add[d * 256 + s] = (c[0] == 255 && c[1] == 255 && c[2] == 255) ? 255 : colour::Nearest(p.rgb, c[0], c[1], c[2]);
    }
  return t;
}

void Build(const std::string&, const std::string& gameDir) {
  const Palette day = GamePalette(), dusk = EveningPalette();
  PackContainer(gameDir + "/Bmp/Pal.rzp", {{"Pal0.bmp", Swatch(), 0}, {"Pal1.bmp", Swatch(), 1}}, {day, dusk});
  WriteFile(gameDir + "/Dat/Blend.pal", BlendTables(day));
}

}  // namespace

MKASSETS_GROUP(palette, Build);

}  // namespace mk
