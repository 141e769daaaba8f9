// Drawing helpers for the screen pictures: palette ramps with ordered dithering, filled
// shapes given as signed distance functions, strokes, outlines around layers, and a small
// stroke alphabet for painted lettering. Everything works on mk::Image8 palette indices.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/mkassets.h"
#include "palette/palette.h"

namespace scr {

using mk::Image8;

// A run of palette entries from dark (0) to light (len - 1).
struct Ramp {
  uint8_t first = 0;
  int len = 8;
  uint8_t operator[](int i) const { return uint8_t(first + (i < 0 ? 0 : i >= len ? len - 1 : i)); }
};

inline Ramp R(uint8_t first, int len = mk::pal::kRampLength) { return Ramp{first, len}; }

// The ramps the screens use, by material.
namespace ramp {
inline Ramp Grey() { return R(mk::pal::kGrey, mk::pal::kGreyLength); }
inline Ramp Sky() { return R(mk::pal::kSky); }
inline Ramp Panel() { return R(mk::pal::kPanel); }
inline Ramp Grass() { return R(mk::pal::kGrass); }
inline Ramp Leaf() { return R(mk::pal::kLeaf); }
inline Ramp Wood() { return R(mk::pal::kWood); }
inline Ramp Plaster() { return R(mk::pal::kPlaster); }
inline Ramp Brick() { return R(mk::pal::kBrick); }
inline Ramp RoofRed() { return R(mk::pal::kRoofRed); }
inline Ramp RoofBlue() { return R(mk::pal::kRoofBlue); }
inline Ramp Asphalt() { return R(mk::pal::kAsphalt); }
inline Ramp Pave() { return R(mk::pal::kPave); }
inline Ramp Skin() { return R(mk::pal::kSkin); }
inline Ramp HairBrown() { return R(mk::pal::kHairBrown); }
inline Ramp HairGold() { return R(mk::pal::kHairGold); }
inline Ramp Red() { return R(mk::pal::kClothRed); }
inline Ramp Blue() { return R(mk::pal::kClothBlue); }
inline Ramp Pink() { return R(mk::pal::kClothPink); }
inline Ramp Yellow() { return R(mk::pal::kClothYellow); }
inline Ramp Green() { return R(mk::pal::kClothGreen); }
inline Ramp Purple() { return R(mk::pal::kClothPurple); }
inline Ramp SignRed() { return R(mk::pal::kSignRed); }
inline Ramp SignBlue() { return R(mk::pal::kSignBlue); }
inline Ramp Gold() { return R(mk::pal::kSignYellow); }
inline Ramp Orange() { return R(mk::pal::kOrange); }
inline Ramp Teal() { return R(mk::pal::kTeal); }
inline Ramp Sand() { return R(mk::pal::kSand); }
inline Ramp Water() { return R(mk::pal::kWater); }
inline Ramp Violet() { return R(mk::pal::kViolet, mk::pal::kVioletLength); }
}  // namespace ramp

// 4x4 ordered-dither threshold in [0, 1).
inline float Bayer(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (float(m[y & 3][x & 3]) + 0.5f) / 16.0f;
}

// The ramp entry for a continuous position (0 .. len - 1), dithered between neighbours.
inline uint8_t Dith(const Ramp& r, float pos, int x, int y) { return r[int(std::floor(pos + Bayer(x, y)))]; }

// Two-colour ordered dither: a when t is small, b when t is near 1.
inline uint8_t Mix(uint8_t a, uint8_t b, float t, int x, int y) { return t > Bayer(x, y) ? b : a; }

// Small deterministic noise for textures (value in [0, 1)).
inline float Hash(int x, int y, int seed = 0) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return float(h & 0xFFFF) / 65536.0f;
}
// Smooth value noise in [0, 1) with feature size `scale` pixels.
float Noise(float x, float y, float scale, int seed = 0);

struct V2 {
  float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(V2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// Signed distances (negative inside).
float SdCircle(V2 p, V2 c, float r);
float SdEllipse(V2 p, V2 c, float rx, float ry);  // approximate, good for filling
float SdBox(V2 p, V2 c, V2 half);
float SdRoundBox(V2 p, V2 c, V2 half, float r);
float SdSegment(V2 p, V2 a, V2 b, float r);
float SdPolygon(V2 p, const std::vector<V2>& v);

struct Box {
  int x0, y0, x1, y1;  // x1, y1 exclusive
};

// Calls paint(x, y) for every pixel of the box whose centre has sdf <= 0; paint returns
// the index to set or -1 to leave the pixel.
template <class Sdf, class Paint>
void Fill(Image8& img, Box b, Sdf sdf, Paint paint) {
  if (b.x0 < 0) b.x0 = 0;
  if (b.y0 < 0) b.y0 = 0;
  if (b.x1 > img.w) b.x1 = img.w;
  if (b.y1 > img.h) b.y1 = img.h;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      if (sdf(V2{float(x) + 0.5f, float(y) + 0.5f}) > 0) continue;
      int c = paint(x, y);
      if (c >= 0) img.at(x, y) = uint8_t(c);
    }
}
template <class Sdf>
void FillSolid(Image8& img, Box b, Sdf sdf, uint8_t c) {
  Fill(img, b, sdf, [c](int, int) { return int(c); });
}

// Cel shading for round parts: the light comes from the upper left.
inline int Lit(float nx, float ny, float base, float contrast) {
  const float l = -(nx * 0.55f + ny * 0.83f);
  return int(std::lround(base + contrast * l));
}

template <class Sdf>
void Shaded(Image8& img, Box b, Sdf sdf, const Ramp& r, float cx, float cy, float rx, float ry, float base,
            float contrast) {
  Fill(img, b, sdf, [&](int x, int y) {
    const float nx = (float(x) + 0.5f - cx) / rx, ny = (float(y) + 0.5f - cy) / ry;
    return int(r[Lit(nx, ny, base, contrast)]);
  });
}

inline Box BoxAround(float cx, float cy, float rx, float ry) {
  return Box{int(cx - rx) - 2, int(cy - ry) - 2, int(cx + rx) + 3, int(cy + ry) + 3};
}

inline void ShadedEllipse(Image8& img, float cx, float cy, float rx, float ry, const Ramp& r, float base,
                          float contrast) {
  Shaded(
      img, BoxAround(cx, cy, rx, ry),
      [&](V2 p) {
        return SdEllipse(p, {cx, cy}, rx, ry);
      },
      r, cx, cy, rx, ry, base, contrast);
}

inline void ShadedLimb(Image8& img, V2 a, V2 b, float w, const Ramp& r, float base) {
  const float rad = w / 2;
  Box bb{int(std::min(a.x, b.x) - rad) - 2, int(std::min(a.y, b.y) - rad) - 2, int(std::max(a.x, b.x) + rad) + 3,
         int(std::max(a.y, b.y) + rad) + 3};
  const V2 d = b - a;
  const float len = std::max(Len(d), 0.001f);
  const V2 n{-d.y / len, d.x / len};  // across the limb
  Fill(
      img, bb, [&](V2 p) { return SdSegment(p, a, b, rad); },
      [&](int x, int y) {
        const V2 p{float(x) + 0.5f, float(y) + 0.5f};
        const V2 pa = p - a;
        float across = Dot(pa, n) / rad;  // -1 .. 1
        if (n.x > 0) across = -across;    // keep the lit side on the left
        return int(r[int(std::lround(base - 1.2f * across))]);
      });
}

void Rect(Image8& img, int x, int y, int w, int h, uint8_t c);
void Frame(Image8& img, int x, int y, int w, int h, uint8_t c);  // 1-pixel border
void HLine(Image8& img, int x0, int x1, int y, uint8_t c);       // x1 exclusive
void VLine(Image8& img, int x, int y0, int y1, uint8_t c);       // y1 exclusive
void Disc(Image8& img, float cx, float cy, float r, uint8_t c);
void Ellipse(Image8& img, float cx, float cy, float rx, float ry, uint8_t c);
void Stroke(Image8& img, float x0, float y0, float x1, float y1, float width, uint8_t c);
void Poly(Image8& img, const std::vector<V2>& pts, uint8_t c);
void RoundRect(Image8& img, int x, int y, int w, int h, float r, uint8_t c);
// Vertical gradient over a ramp from position `top` to `bottom`, dithered.
void VGradient(Image8& img, int x, int y, int w, int h, const Ramp& r, float top, float bottom);

// A rounded panel for text: dark body, light rim, shadow below/right. The body is the
// calm area texts are drawn on.
void TextPanel(Image8& img, int x, int y, int w, int h, int radius = 6);

// Sets every key pixel that touches a non-key pixel (4-neighbourhood, or 8 with diagonal)
// to `c`: an outline around everything drawn on a layer.
void Outline(Image8& layer, uint8_t c, bool diagonal = false, uint8_t key = 0);
// Darkens the pixels of a layer's shape that lie along its lower-right edge (inner rim).
void InnerShade(Image8& layer, const Ramp& r, int steps, uint8_t key = 0);
// A soft drop shadow: `shade` wherever `layer` (shifted by dx, dy) has a non-key pixel and
// dst is not covered by the layer itself.
void DropShadow(Image8& dst, const Image8& layer, int x, int y, int dx, int dy, uint8_t shade);

// Painted lettering: capital Latin letters, digits and a few signs as thick round strokes
// on a 6 x 10 design grid. `size` is the height in pixels; returns the advance.
float Letter(Image8& img, char ch, float x, float y, float size, float weight, uint8_t c);
float Lettering(Image8& img, const std::string& text, float x, float y, float size, float weight, uint8_t c,
                float spacing = 0.25f);
float LetteringWidth(const std::string& text, float size, float spacing = 0.25f);

// Index-by-character pixel art: rows of characters, `legend` maps a character to an
// index; characters not in the legend are left untouched.
struct Legend {
  char ch;
  uint8_t index;
};
void Sprite(Image8& img, int x, int y, const std::vector<std::string>& rows, const std::vector<Legend>& legend,
            int scale = 1);

}  // namespace scr
