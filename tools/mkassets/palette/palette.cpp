// The game palette and its evening variant. Ramps are given by three anchor colours (the
// darkest, the middle at entry 4, the lightest) and filled in between, so a ramp is tuned by
// changing one line.
#include "palette/palette.h"

#include <algorithm>
#include <cmath>

namespace mk {
namespace {

struct Rgb {
  int r, g, b;
};

void Put(Palette& p, int i, Rgb c) {
  p.rgb[i][0] = uint8_t(std::clamp(c.r, 0, 255));
  p.rgb[i][1] = uint8_t(std::clamp(c.g, 0, 255));
  p.rgb[i][2] = uint8_t(std::clamp(c.b, 0, 255));
}

Rgb Mix(Rgb a, Rgb b, double t) {
  return {int(std::lround(a.r + (b.r - a.r) * t)), int(std::lround(a.g + (b.g - a.g) * t)),
          int(std::lround(a.b + (b.b - a.b) * t))};
}

// Eight entries: dark at 0, mid at 4, light at 7.
void Ramp(Palette& p, int first, Rgb dark, Rgb mid, Rgb light) {
  for (int i = 0; i < 8; ++i) Put(p, first + i, i <= 4 ? Mix(dark, mid, i / 4.0) : Mix(mid, light, (i - 4) / 3.0));
}

}  // namespace

Palette GamePalette() {
  using namespace pal;
  Palette p;
  Put(p, kBlack, {0, 0, 0});
  Put(p, kOutline, {24, 20, 34});
  Put(p, kOutlineWarm, {52, 30, 26});
  Put(p, kShadow, {36, 40, 58});
  Put(p, kShadowLight, {70, 74, 96});
  Put(p, kNavy, {14, 18, 46});
  Put(p, kNightBlue, {26, 36, 86});
  Put(p, kDeepRed, {110, 12, 20});

  Put(p, kMiniOpen, {0, 255, 0});
  Put(p, kMiniSolid1, {150, 150, 250});
  Put(p, kMiniSolid2, {100, 250, 100});
  Put(p, kMiniWater, {0, 0, 255});
  Put(p, kMiniChild, {255, 150, 150});
  Put(p, kMiniFather, {50, 255, 255});
  Put(p, kMiniOther, {255, 0, 0});
  Put(p, kMiniGoal, {255, 255, 0});

  for (int i = 0; i < kGreyLength; ++i) Put(p, kGrey + i, Mix({14, 14, 19}, {244, 244, 240}, i / 15.0));

  Ramp(p, kAsphalt, {34, 38, 50}, {86, 92, 106}, {150, 156, 168});
  Ramp(p, kPave, {74, 66, 62}, {160, 150, 136}, {224, 216, 200});
  Ramp(p, kBrick, {62, 26, 24}, {160, 72, 52}, {224, 148, 112});
  Ramp(p, kRoofRed, {70, 18, 24}, {186, 52, 44}, {248, 140, 102});
  Ramp(p, kRoofBlue, {30, 34, 62}, {72, 92, 140}, {150, 176, 214});
  Ramp(p, kGrass, {26, 62, 34}, {86, 158, 60}, {180, 224, 110});
  Ramp(p, kLeaf, {12, 40, 30}, {40, 104, 52}, {118, 178, 78});
  Ramp(p, kWater, {16, 34, 92}, {40, 102, 190}, {152, 212, 248});
  Ramp(p, kWood, {50, 28, 18}, {136, 86, 48}, {216, 170, 112});
  Ramp(p, kPlaster, {110, 92, 84}, {212, 194, 160}, {252, 244, 222});
  Ramp(p, kSkin, {96, 48, 38}, {226, 156, 118}, {255, 226, 196});
  Ramp(p, kHairBrown, {30, 16, 14}, {92, 52, 30}, {168, 112, 66});
  Ramp(p, kHairGold, {88, 40, 16}, {206, 128, 40}, {252, 216, 120});
  Ramp(p, kClothRed, {70, 12, 22}, {200, 40, 48}, {255, 140, 130});
  Ramp(p, kClothBlue, {16, 24, 78}, {46, 88, 196}, {150, 190, 255});
  Ramp(p, kClothPink, {92, 26, 62}, {228, 96, 150}, {255, 200, 220});
  Ramp(p, kClothYellow, {100, 70, 10}, {240, 196, 40}, {255, 246, 170});
  Ramp(p, kClothGreen, {16, 56, 40}, {40, 150, 90}, {150, 226, 170});
  Ramp(p, kClothPurple, {38, 18, 58}, {110, 58, 150}, {196, 160, 230});
  Ramp(p, kSignRed, {80, 0, 10}, {218, 26, 32}, {255, 130, 120});
  Ramp(p, kSignBlue, {0, 24, 90}, {20, 84, 210}, {130, 180, 255});
  Ramp(p, kSignYellow, {110, 70, 0}, {250, 200, 20}, {255, 250, 170});
  Ramp(p, kPanel, {14, 20, 56}, {50, 80, 160}, {160, 190, 240});
  Ramp(p, kOrange, {100, 34, 6}, {240, 128, 24}, {255, 214, 140});
  Ramp(p, kTeal, {10, 52, 62}, {40, 150, 170}, {170, 236, 240});
  Ramp(p, kSky, {20, 26, 70}, {90, 140, 210}, {200, 230, 255});
  Ramp(p, kSand, {92, 62, 34}, {196, 160, 104}, {242, 224, 176});

  Put(p, kViolet + 0, {60, 30, 100});
  Put(p, kViolet + 1, {120, 70, 190});
  Put(p, kViolet + 2, {180, 130, 240});
  Put(p, kViolet + 3, {226, 200, 255});
  Put(p, kLampGlow, {255, 240, 170});
  Put(p, kCream, {255, 252, 240});
  Put(p, kLogoBack, {248, 244, 232});
  Put(p, kWhite, {255, 255, 255});
  return p;
}

// Dusk: the light turns orange-rose and dims, blues lose most of their strength; black
// stays black (the colour key and the fades need it) and the darkest colours take a violet
// cast instead of going grey.
Palette EveningPalette() {
  const Palette day = GamePalette();
  Palette p;
  for (int i = 1; i < 256; ++i) {
    const double r = day.rgb[i][0], g = day.rgb[i][1], b = day.rgb[i][2];
    const double lum = (0.3 * r + 0.59 * g + 0.11 * b) / 255.0;
    Put(p, i,
        {int(std::lround(r * 0.90 + 26 * lum + 14)), int(std::lround(g * 0.70 + 10 * lum + 4)),
         int(std::lround(b * 0.58 + 22 * (1 - lum) + 10))});
  }
  return p;
}

}  // namespace mk
