// Face0 and Face1: the two children as the setup shows them, 150 x 150 portraits behind
// the hall's windows (the sky and the garden behind them match the empty windows of Wnd5).
// Face2: four glow pictures added over the chosen face; dark values brighten it, index 0
// adds nothing, so the middle stays as it is and only the rim and a few sparkles light up.
#include "palette/palette.h"
#include "screens/scenery.h"
#include "screens/screens.h"

namespace scr {

using namespace mk::pal;

namespace {

void PortraitBackground(Image8& img, int seed) {
  VGradient(img, 0, 0, 150, 150, ramp::Sky(), 7, 5.2f);
  Cloud(img, seed ? 112.0f : 36.0f, 30, 62, 30 + seed);
  Image8 garden(150, 150, 0);
  Bush(garden, seed ? 20.0f : 128.0f, 150, 90, 8 + seed);
  img.blit(garden, 0, 0, true);
}

// Eye with two glints; `lashes` adds three short lashes on the outer side.
void Eye(Image8& layer, float cx, float cy, bool lashes, float side) {
  Ellipse(layer, cx, cy, 7.5f, 10.5f, kOutline);
  Ellipse(layer, cx, cy + 1.5f, 5.5f, 7.5f, kHairBrown + 2);
  Ellipse(layer, cx, cy + 3.5f, 4.5f, 4.5f, kHairBrown + 4);
  Ellipse(layer, cx, cy + 1.5f, 2.6f, 3.4f, kOutline);
  Disc(layer, cx - 2.5f, cy - 3.5f, 2.4f, kWhite);
  Disc(layer, cx + 2.5f, cy + 4.5f, 1.1f, kWhite);
  if (lashes)
    for (int k = 0; k < 3; ++k)
      Stroke(layer, cx + side * (4.5f + float(k) * 1.5f), cy - 8.5f + float(k) * 2.6f,
             cx + side * (8.5f + float(k) * 1.8f), cy - 11 + float(k) * 2.8f, 1.6f, kOutline);
}

void Brow(Image8& layer, float cx, float cy, float side, uint8_t c) {
  Stroke(layer, cx - 6 * side, cy + 1.5f, cx, cy - 1.2f, 2.6f, c);
  Stroke(layer, cx, cy - 1.2f, cx + 6 * side, cy + 0.5f, 2.6f, c);
}

void Cheeks(Image8& layer, float y) {
  for (float cx : {40.0f, 110.0f})
    Fill(
        layer, BoxAround(cx, y, 10, 6),
        [&](V2 p) {
          return SdEllipse(p, {cx, y}, 9, 5.5f);
        },
        [&](int x, int yy) { return int(Mix(kSkin + 6, kClothPink + 5, 0.8f, x, yy)); });
}

void OpenSmile(Image8& layer, float cx, float cy, float w, float h) {
  Fill(
      layer, BoxAround(cx, cy + h / 2, w + 2, h + 2),
      [&](V2 p) {
        return std::max(SdEllipse(p, {cx, cy}, w + 1.5f, h + 1.5f), cy - 1.5f - p.y);
      },
      [](int, int) { return int(kOutline); });
  Fill(
      layer, BoxAround(cx, cy + h / 2, w, h),
      [&](V2 p) {
        return std::max(SdEllipse(p, {cx, cy}, w, h), cy - p.y);
      },
      [&](int, int y) { return int(float(y) > cy + h * 0.45f ? kClothPink + 4 : kDeepRed); });
  HLine(layer, int(cx - w + 2), int(cx + w - 1), int(cy), kWhite);
}

void Neck(Image8& layer) {
  Rect(layer, 62, 112, 26, 24, kSkin + 3);
  Rect(layer, 62, 112, 8, 24, kSkin + 4);
}

// The round face with ears, shaded from the upper left.
void Head(Image8& layer, float cy) {
  for (float ex : {30.0f, 120.0f}) {
    ShadedEllipse(layer, ex, cy + 8, 10, 12, ramp::Skin(), 4.4f, 1.0f);
    Ellipse(layer, ex + (ex < 75 ? 1.5f : -1.5f), cy + 9, 4.5f, 6.5f, kSkin + 3);
  }
  Fill(
      layer, BoxAround(75, cy, 48, 46),
      [&](V2 p) {
        // A round face with a softer, slightly narrower chin.
        const float chin = p.y > cy ? 1.0f + (p.y - cy) / 160 : 1.0f;
        return SdEllipse(V2{75 + (p.x - 75) * chin, p.y}, {75, cy}, 45, 43);
      },
      [&](int x, int y) {
        const float nx = (float(x) - 75) / 45, ny = (float(y) - cy) / 43;
        int t = Lit(nx, ny, 5.4f, 1.1f);
        if (nx * nx + ny * ny > 0.8f && (nx > 0.2f || ny > 0.4f)) t = std::min(t, 4);
        return int(ramp::Skin()[t]);
      });
}

}  // namespace

Image8 Face(int child) {
  Image8 img(150, 150, 0);
  PortraitBackground(img, child);
  Image8 layer(150, 150, 0);
  const float cy = 82;
  if (child == 0) {
    // The boy: yellow shirt with a blue collar, blue cap with the arrow badge (as in town).
    Neck(layer);
    ShadedEllipse(layer, 75, 168, 62, 40, ramp::Yellow(), 4.8f, 1.4f);
    Fill(
        layer, Box{40, 120, 112, 150},
        [](V2 p) {
          return std::fabs(SdEllipse(p, {75, 128}, 17, 9)) - 2.5f;
        },
        [](int, int) { return int(kClothBlue + 4); });
    Head(layer, cy);
    // Hair showing under the cap at the sides and over the forehead.
    for (int side = -1; side <= 1; side += 2) {
      const float hx = 75 + float(side) * 38;
      ShadedEllipse(layer, hx, 66, 11, 14, ramp::HairBrown(), 4.0f, 1.2f);
    }
    Fill(
        layer, Box{30, 50, 120, 80},
        [](V2 p) {
          const float scallop = 62 + 5 * std::fabs(std::sin((p.x - 75) / 7.5f));
          return std::max(SdEllipse(p, {75, 56}, 40, 20), p.y - scallop);
        },
        [](int x, int y) { return int(kHairBrown + ((x + y) % 9 < 5 ? 4 : 3)); });
    // Cap dome and brim.
    Fill(
        layer, Box{20, 0, 130, 62},
        [](V2 p) {
          return std::max(SdEllipse(p, {75, 60}, 49, 46), p.y - 58);
        },
        [](int x, int y) {
          const float nx = (float(x) - 75) / 49, ny = (float(y) - 40) / 30;
          int t = Lit(nx, ny, 4.6f, 1.5f);
          if (std::fabs(float(x) - 75) < 1.2f && y < 50) t -= 1;  // seam
          return int(ramp::Blue()[t]);
        });
    Fill(
        layer, Box{16, 46, 134, 74},
        [](V2 p) {
          return SdEllipse(p, {75, 60}, 56, 9);
        },
        [](int x, int y) { return int(ramp::Blue()[y < 59 ? (x < 75 ? 5 : 4) : 2]); });
    Disc(layer, 75, 32, 11, kOutline);
    Disc(layer, 75, 32, 10, kWhite);
    SignFace(layer, 75, 32, 7, 0, 0);
    Outline(layer, kOutline);
    Outline(layer, kOutline);
    // Shadow of the brim on the forehead.
    for (int y = 69; y < 74; ++y)
      for (int x = 40; x < 111; ++x)
        if (layer.at(x, y) >= kSkin && layer.at(x, y) < kSkin + 8 && Bayer(x, y) < 0.6f) layer.at(x, y) = kSkin + 3;
    Brow(layer, 56, 77, -1, kHairBrown + 2);
    Brow(layer, 94, 77, 1, kHairBrown + 2);
    Eye(layer, 56, 92, false, -1);
    Eye(layer, 94, 92, false, 1);
    Cheeks(layer, 106);
    Stroke(layer, 74, 102, 77, 104, 2, kSkin + 2);
    OpenSmile(layer, 75, 110, 11, 9);
    // A sticking plaster on the cheek: he runs a lot.
    Fill(
        layer, Box{100, 94, 126, 112},
        [](V2 p) {
          const V2 q{(p.x - 113) * 0.8f + (p.y - 103) * 0.6f, -(p.x - 113) * 0.6f + (p.y - 103) * 0.8f};
          return SdRoundBox(q, {0, 0}, {9, 3.5f}, 2.5f);
        },
        [](int x, int y) { return int(std::abs(x - 113) + std::abs(y - 103) < 3 ? kPlaster + 5 : kPlaster + 7); });
  } else {
    // The girl: golden pigtails with red ribbons, pink dress with a white collar.
    const Ramp hair = ramp::HairGold();
    ShadedEllipse(layer, 75, 78, 53, 52, hair, 3.4f, 1.2f);
    for (int side = -1; side <= 1; side += 2) {
      const float px = 75 + float(side) * 58;
      ShadedEllipse(layer, px, 104, 15, 26, hair, 4.4f, 1.4f);
      ShadedEllipse(layer, px + float(side) * 2, 132, 10, 9, hair, 4.0f, 1.2f);
    }
    Neck(layer);
    ShadedEllipse(layer, 75, 170, 62, 42, ramp::Pink(), 4.8f, 1.4f);
    for (int side = -1; side <= 1; side += 2)
      Fill(
          layer, Box{30, 118, 120, 150},
          [&](V2 p) {
            return SdEllipse(p, {75 + float(side) * 13, 134}, 15, 10);
          },
          [](int, int y) { return int(y < 136 ? kWhite : kGrey + 13); });
    Head(layer, cy);
    // Fringe: soft scallops over the forehead, parted a little to the side.
    Fill(
        layer, Box{20, 20, 130, 90},
        [](V2 p) {
          const float scallop = 64 + 6 * std::fabs(std::sin((p.x - 62) / 9.0f));
          return std::max(SdEllipse(p, {75, 74}, 49, 46), p.y - scallop);
        },
        [&](int x, int y) {
          const float nx = (float(x) - 75) / 49, ny = (float(y) - 50) / 30;
          int t = Lit(nx, ny, 4.6f, 1.3f);
          if ((x * 3 + y) % 23 == 0) t += 1;
          return int(hair[t]);
        });
    // Hair ties with bows where the pigtails start.
    for (int side = -1; side <= 1; side += 2) {
      const float bx = 75 + float(side) * 52, by = 82;
      Poly(layer, {{bx, by}, {bx - 10, by - 9}, {bx - 11, by + 8}}, kClothRed + 5);
      Poly(layer, {{bx, by}, {bx + 10, by - 9}, {bx + 11, by + 8}}, kClothRed + 4);
      Disc(layer, bx, by, 4, kClothRed + 6);
    }
    Outline(layer, kOutline);
    Outline(layer, kOutline);
    Brow(layer, 56, 78, -1, kHairGold + 1);
    Brow(layer, 94, 78, 1, kHairGold + 1);
    Eye(layer, 56, 93, true, -1);
    Eye(layer, 94, 93, true, 1);
    Cheeks(layer, 107);
    Stroke(layer, 74, 103, 76, 105, 2, kSkin + 2);
    OpenSmile(layer, 75, 111, 8, 7);
  }
  img.blit(layer, 0, 0, true);
  return img;
}

Image8 FaceHighlights() {
  Image8 img(150, 600, 0);
  // The glow breathes: rim strength over the four frames.
  const float pulse[4] = {0.55f, 0.8f, 1.0f, 0.8f};
  // Additive shades from faint to strong: warm golds.
  const uint8_t glow[5] = {kOutlineWarm, kWood + 0, kSignYellow + 0, kOrange + 1, kSignYellow + 2};
  for (int f = 0; f < 4; ++f) {
    const int oy = f * 150;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 150; ++x) {
        const float d = std::min(std::min(float(x), float(149 - x)), std::min(float(y), float(149 - y)));
        const float strength = pulse[f] * (1.0f - d / 12.0f) * 5.0f;
        if (strength <= 0) continue;
        const int level = int(std::floor(strength + Bayer(x, y) - 0.5f));
        if (level >= 0) img.at(x, oy + y) = glow[std::min(level, 4)];
      }
    // Sparkles travel round the rim, one step per frame.
    for (int k = 0; k < 4; ++k) {
      const float t = (float(k) + float(f) / 4.0f) / 4.0f;
      const float per = t * 4;
      float sx, sy;
      if (per < 1) sx = 12 + per * 126, sy = 10;
      else if (per < 2) sx = 140, sy = 12 + (per - 1) * 126;
      else if (per < 3) sx = 138 - (per - 2) * 126, sy = 140;
      else sx = 10, sy = 138 - (per - 3) * 126;
      const int cx = int(sx), cy = oy + int(sy);
      for (int r = -5; r <= 5; ++r) {
        const uint8_t c = std::abs(r) < 2   ? uint8_t(kGrey + 14)
                          : std::abs(r) < 4 ? uint8_t(kGrey + 9)
                                            : uint8_t(kGrey + 4);
        img.set(cx + r, cy, c);
        img.set(cx, cy + r, c);
      }
      img.set(cx - 1, cy - 1, kGrey + 6);
      img.set(cx + 1, cy - 1, kGrey + 6);
      img.set(cx - 1, cy + 1, kGrey + 6);
      img.set(cx + 1, cy + 1, kGrey + 6);
    }
  }
  return img;
}

}  // namespace scr
