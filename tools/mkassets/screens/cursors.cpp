// Misc0 (the name-entry place marker), Misc1 (the answer pointer, four frames one above
// the other) and Misc2 (the maker's logo).
#include "palette/palette.h"
#include "screens/lettering.h"
#include "screens/scenery.h"
#include "screens/screens.h"

namespace scr {

using namespace mk::pal;

Image8 NameCursor() {
  // Blended over the name's glyph cell: a warm rounded square, brighter at the rim; the
  // corners stay index 0 and are left untouched by the blend.
  Image8 img(19, 19, 0);
  RoundRect(img, 0, 0, 19, 19, 4, kSignYellow + 6);
  RoundRect(img, 2, 2, 15, 15, 3, kLampGlow);
  for (int y = 3; y < 16; ++y)
    for (int x = 3; x < 16; ++x)
      if (img.at(x, y) == kLampGlow && y > 11) img.at(x, y) = kSignYellow + 5;
  return img;
}

Image8 Pointer() {
  // A chunky arrow in the style of the town's direction signs, pointing right at the answer.
  // It nudges right and back: offsets 0, 2, 4 and (frame 3, seen while the setup's counter
  // wraps) 2.
  Image8 img(45, 140, 0);
  const int offsets[4] = {0, 2, 4, 2};
  for (int f = 0; f < 4; ++f) {
    Image8 a(45, 35, 0);
    const float dx = float(offsets[f]);
    const std::vector<V2> shape{{2 + dx, 12},  {19 + dx, 12}, {19 + dx, 4}, {38 + dx, 17.5f},
                                {19 + dx, 31}, {19 + dx, 23}, {2 + dx, 23}};
    // Shadow, white rim, blue face.
    Fill(
        a, Box{0, 0, 45, 35},
        [&](V2 p) {
          return SdPolygon(p - V2{1.5f, 2}, shape) - 1.0f;
        },
        [](int, int) { return int(kShadow); });
    Fill(
        a, Box{0, 0, 45, 35}, [&](V2 p) { return SdPolygon(p, shape) - 1.0f; }, [](int, int) { return int(kWhite); });
    Fill(
        a, Box{0, 0, 45, 35}, [&](V2 p) { return SdPolygon(p, shape) + 1.2f; },
        [&](int, int y) {
          return int(kSignBlue + (y < 15 ? 6 : y < 21 ? 5 : 4));
        });
    // A shine along the shaft.
    HLine(a, int(5 + dx), int(18 + dx), 14, kSignBlue + 7);
    Outline(a, kOutline);
    img.blit(a, 0, 35 * f, true);
  }
  return img;
}

Image8 MakerLogo() {
  // The studio's mark: a direction sign wearing a red cap, and the studio's name.
  // Drawn on index 254, the colour the opening clears the screen to, up to every edge.
  LetterStyle st;
  st.fill = ramp::SignBlue();
  st.fillTop = 6.4f, st.fillBottom = 4.0f, st.extrude = kNavy, st.depth = 4, st.rim = kSky + 7;
  LetterStyle small = st;
  small.fill = ramp::SignRed();
  small.fillTop = 6, small.fillBottom = 4;
  small.extrude = kDeepRed, small.depth = 2, small.outline = 1, small.rim = kClothPink + 7, small.spacing = 0.6f;
  const int nameW = TitleWidth("TARVELO", 46, 10, st);
  const int worksW = TitleWidth("WORKS", 24, 6, small);
  const int textX = 136;
  Image8 img(textX + nameW + 16, 196, kLogoBack);
  // The sign.
  Image8 sign(124, 156, 0);
  Rect(sign, 57, 70, 10, 80, kOutline);
  Rect(sign, 58, 70, 4, 79, kGrey + 11);
  Rect(sign, 62, 70, 4, 79, kGrey + 8);
  SignFace(sign, 62, 66, 40, 0, 0);
  // The cap on top of the sign.
  Fill(
      sign, Box{0, 0, 124, 80},
      [](V2 p) {
        return std::max(SdCircle(p, {62, 38}, 31), p.y - 31);
      },
      [](int x, int y) {
        const float nx = (float(x) - 62) / 31, ny = (float(y) - 22) / 20;
        return int(kClothRed + std::clamp(int(std::lround(4.5f - 1.6f * (nx * 0.55f + ny * 0.8f))), 2, 6));
      });
  Fill(
      sign, Box{0, 0, 124, 80},
      [](V2 p) {
        return SdEllipse(p, {90, 31}, 27, 5);
      },
      [](int x, int) { return int(kClothRed + (x < 94 ? 4 : 3)); });
  Disc(sign, 66, 17, 5, kWhite);
  Outline(sign, kOutline);
  for (int j = 0; j < 4; ++j) HLine(img, 30, 98, 186 + j, j % 2 ? kPave + 6 : kPave + 5);
  img.blit(sign, 4, 34, true);
  PaintTitle(img, "TARVELO", textX, 60, 46, 10, st);
  PaintTitle(img, "WORKS", textX + (nameW - worksW) / 2, 130, 24, 6, small);
  return img;
}

}  // namespace scr
