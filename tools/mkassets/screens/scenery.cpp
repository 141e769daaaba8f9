#include "screens/scenery.h"

#include <algorithm>

namespace scr {

using namespace mk::pal;

namespace {

// Cel shading for round parts: the light comes from the upper left.
int Lit(float nx, float ny, float base, float contrast) {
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

Box BoxAround(float cx, float cy, float rx, float ry) {
  return Box{int(cx - rx) - 2, int(cy - ry) - 2, int(cx + rx) + 3, int(cy + ry) + 3};
}

void ShadedEllipse(Image8& img, float cx, float cy, float rx, float ry, const Ramp& r, float base, float contrast) {
  Shaded(img, BoxAround(cx, cy, rx, ry), [&](V2 p) { return SdEllipse(p, {cx, cy}, rx, ry); }, r, cx, cy, rx, ry,
         base, contrast);
}

void ShadedLimb(Image8& img, V2 a, V2 b, float w, const Ramp& r, float base) {
  const float rad = w / 2;
  Box bb{int(std::min(a.x, b.x) - rad) - 2, int(std::min(a.y, b.y) - rad) - 2, int(std::max(a.x, b.x) + rad) + 3,
         int(std::max(a.y, b.y) + rad) + 3};
  const V2 d = b - a;
  const float len = std::max(Len(d), 0.001f);
  const V2 n{-d.y / len, d.x / len};  // across the limb
  Fill(img, bb, [&](V2 p) { return SdSegment(p, a, b, rad); }, [&](int x, int y) {
    const V2 p{float(x) + 0.5f, float(y) + 0.5f};
    const V2 pa = p - a;
    float across = Dot(pa, n) / rad;  // -1 .. 1
    if (n.x > 0) across = -across;    // keep the lit side on the left
    return int(r[int(std::lround(base - 1.2f * across))]);
  });
}

uint8_t Tone(const Ramp& r, int i, Light light) {
  const int shift = light == Light::Day ? 0 : light == Light::Dusk ? -1 : -3;
  return r[i + shift];
}

}  // namespace

void SkyGradient(Image8& img, int y0, int y1, float top, float bottom) {
  VGradient(img, 0, y0, img.w, y1 - y0, ramp::Sky(), top, bottom);
}

void Cloud(Image8& img, float cx, float cy, float w, int seed, Light light) {
  // A row of puffs over a flat base; the underside is shaded.
  Image8 layer(int(w) + 20, int(w * 0.6f) + 20, 0);
  const float lx = 10, base = float(layer.h) - 12;
  const int puffs = 4 + int(Hash(seed, 1) * 3);
  std::vector<V2> c;
  std::vector<float> rr;
  for (int i = 0; i < puffs; ++i) {
    const float t = (float(i) + 0.5f) / float(puffs);
    const float r = w * (0.13f + 0.12f * std::sin(t * 3.14159f) + 0.05f * Hash(seed, i + 7));
    c.push_back({lx + t * w, base - r * 0.55f});
    rr.push_back(r);
  }
  const uint8_t hi = light == Light::Day ? kWhite : light == Light::Dusk ? uint8_t(kClothPink + 6) : uint8_t(kGrey + 6);
  const uint8_t mid = light == Light::Day ? uint8_t(kSky + 7) : light == Light::Dusk ? uint8_t(kClothPink + 4)
                                                                                     : uint8_t(kGrey + 4);
  const uint8_t lo = light == Light::Day ? uint8_t(kSky + 5) : light == Light::Dusk ? uint8_t(kClothPurple + 3)
                                                                                    : uint8_t(kGrey + 3);
  Fill(layer, Box{0, 0, layer.w, layer.h},
       [&](V2 p) {
         // Puffs over a flat-bottomed rounded base.
         float d = SdRoundBox(p, {lx + w / 2, base - w * 0.06f}, {w * 0.5f, w * 0.06f}, w * 0.06f);
         for (size_t i = 0; i < c.size(); ++i) d = std::min(d, SdCircle(p, c[i], rr[i]));
         return std::max(d, p.y - base);
       },
       [&](int x, int y) {
         const float fy = float(y) + 0.5f;
         if (fy > base - 4) return int(lo);
         float best = 1e9f;
         size_t bi = 0;
         for (size_t i = 0; i < c.size(); ++i) {
           const float d = SdCircle({float(x) + 0.5f, fy}, c[i], rr[i]);
           if (d < best) best = d, bi = i;
         }
         const float ny = (fy - c[bi].y) / rr[bi];
         const float nx = (float(x) + 0.5f - c[bi].x) / rr[bi];
         if (ny > 0.35f) return int(mid);
         if (-(nx * 0.4f + ny * 0.9f) > 0.45f || ny < -0.6f) return int(hi);
         return int(Mix(mid, hi, 0.7f, x, y));
       });
  img.blit(layer, int(cx - w / 2 - lx), int(cy - base), true);
}

void Stars(Image8& img, int y0, int y1, int count, int seed) {
  for (int i = 0; i < count; ++i) {
    const int x = int(Hash(i, 3, seed) * float(img.w));
    const int y = y0 + int(Hash(i, 5, seed) * float(y1 - y0));
    const float kind = Hash(i, 9, seed);
    if (kind > 0.9f) {
      img.set(x, y, kWhite);
      img.set(x - 1, y, kLampGlow);
      img.set(x + 1, y, kLampGlow);
      img.set(x, y - 1, kLampGlow);
      img.set(x, y + 1, kLampGlow);
    } else if (kind > 0.5f) {
      img.set(x, y, kCream);
    } else {
      img.set(x, y, uint8_t(kSky + 4));
    }
  }
}

void Hills(Image8& img, int baseY, float amplitude, float period, int y1, const Ramp& r, float pos, int seed) {
  for (int x = 0; x < img.w; ++x) {
    const float fx = float(x);
    const float h = amplitude * (0.6f * std::sin(fx / period + float(seed)) + 0.4f * std::sin(fx / (period * 0.43f) + float(seed) * 2.1f));
    const int top = baseY - int(h);
    for (int y = top; y < y1; ++y) {
      if (y == top) {
        img.set(x, y, r[int(pos) + 1]);
        continue;
      }
      const float n = Noise(fx, float(y), 9, seed);
      img.set(x, y, Dith(r, pos - 0.6f * float(y - top) / float(y1 - top + 1) + (n - 0.5f) * 0.6f, x, y));
    }
  }
}

static void Window(Image8& img, int x, int y, int w, int h, Light light, bool shutters, const Ramp& shutterRamp) {
  const Ramp wood = ramp::Wood();
  if (shutters) {
    Rect(img, x - 7, y, 6, h, Tone(shutterRamp, 4, light));
    Rect(img, x + w + 1, y, 6, h, Tone(shutterRamp, 4, light));
    for (int j = y + 2; j < y + h; j += 3) {
      HLine(img, x - 7, x - 1, j, Tone(shutterRamp, 2, light));
      HLine(img, x + w + 1, x + w + 7, j, Tone(shutterRamp, 2, light));
    }
    Frame(img, x - 8, y - 1, 8, h + 2, kOutline);
    Frame(img, x + w, y - 1, 8, h + 2, kOutline);
  }
  Rect(img, x - 1, y - 1, w + 2, h + 2, kOutline);
  Rect(img, x, y, w, h, Tone(wood, 6, light));
  const int gx = x + 2, gy = y + 2, gw = w - 4, gh = h - 4;
  if (light == Light::Night) {
    VGradient(img, gx, gy, gw, gh, ramp::Gold(), 7, 4.5f);
    for (int j = 0; j < gh; ++j)
      for (int i = 0; i < gw; ++i)
        if (Hash(gx + i, gy + j, 77) > 0.985f) img.set(gx + i, gy + j, kLampGlow);
  } else {
    VGradient(img, gx, gy, gw, gh, ramp::Teal(), light == Light::Dusk ? 3.5f : 5.5f, light == Light::Dusk ? 1.5f : 2.5f);
    // Reflection streaks.
    for (int j = 0; j < gh; ++j)
      for (int i = 0; i < gw; ++i) {
        const int d = i + j;
        if (d % 11 == 3 || d % 11 == 4) img.set(gx + i, gy + j, Tone(ramp::Teal(), 7, light));
      }
  }
  VLine(img, x + w / 2, gy, gy + gh, Tone(wood, 5, light));
  HLine(img, gx, gx + gw, y + h / 2, Tone(wood, 5, light));
  // Sill.
  Rect(img, x - 3, y + h + 1, w + 6, 3, Tone(ramp::Pave(), 6, light));
  HLine(img, x - 3, x + w + 3, y + h + 4, kOutline);
}

void House(Image8& img, int x, int groundY, const HouseStyle& s, Box* doorOut) {
  const Light L = s.light;
  const int top = groundY - s.h;
  // Chimney behind the roof.
  if (s.chimney) {
    const int cx = x + s.w * 3 / 4 - 6, cy = top - s.roofH + 8;
    Rect(img, cx - 1, cy - 1, 16, s.roofH, kOutline);
    for (int j = 0; j < s.roofH - 2; ++j)
      for (int i = 0; i < 14; ++i)
        img.set(cx + i, cy + j, ((j / 4 + (i + (j / 4) * 3) / 7) % 2) ? Tone(ramp::Brick(), 3, L) : Tone(ramp::Brick(), 4, L));
    Rect(img, cx - 3, cy - 4, 20, 5, Tone(ramp::Pave(), 4, L));
    Frame(img, cx - 4, cy - 5, 22, 7, kOutline);
  }
  // Wall: lit from the left, a band of shade under the eaves.
  Rect(img, x - 1, top - 1, s.w + 2, s.h + 1, kOutline);
  for (int j = 0; j < s.h; ++j)
    for (int i = 0; i < s.w; ++i) {
      float pos = 5.2f - 0.9f * float(i) / float(s.w);
      if (j < 6) pos -= 1.6f;
      if (j > s.h - 8) pos -= 1.0f;
      const float n = Noise(float(x + i), float(top + j), 5, 11);
      img.set(x + i, top + j, Tone(s.wall, int(std::floor(pos + (n - 0.5f) * 0.5f + Bayer(x + i, top + j) * 0.6f)), L));
    }
  // Roof: a gable with rows of tiles.
  const int ov = 8;
  const float rx0 = float(x - ov), rx1 = float(x + s.w + ov), ry0 = float(top + 2), apexY = float(top - s.roofH);
  const float apexX = (rx0 + rx1) / 2;
  std::vector<V2> roof{{rx0, ry0}, {apexX, apexY}, {rx1, ry0}};
  std::vector<V2> roofOut{{rx0 - 2, ry0 + 1.5f}, {apexX, apexY - 2.5f}, {rx1 + 2, ry0 + 1.5f}};
  Poly(img, roofOut, kOutline);
  Fill(img, Box{int(rx0) - 2, int(apexY) - 2, int(rx1) + 3, int(ry0) + 3}, [&](V2 p) { return SdPolygon(p, roof); },
       [&](int px, int py) {
         const int row = (py - int(apexY)) / 6;
         const int ry = (py - int(apexY)) % 6;
         const int shift = (row % 2) * 5;
         const bool seam = ((px + shift) % 10) == 0;
         const bool rightSide = float(px) > apexX;
         int t = rightSide ? 3 : 4;
         if (ry == 5) t = 1;
         else if (ry == 0) t += 2;
         else if (seam) t -= 1;
         return int(Tone(s.roof, t, L));
       });
  // Eave board.
  HLine(img, int(rx0) - 1, int(rx1) + 2, int(ry0) + 1, kOutline);
  HLine(img, int(rx0), int(rx1) + 1, int(ry0), Tone(s.roof, 2, L));
  // Upstairs window in the gable.
  if (s.upstairs && s.roofH > 34) {
    const int ww = 16, wh = 16;
    Window(img, int(apexX) - ww / 2, int(ry0) - s.roofH / 2 - 2, ww, wh, L, false, s.roof);
  }
  // Door and windows.
  const int dw = std::max(20, s.w / 5), dh = std::min(s.h - 12, 46);
  int dx = s.doorSide == 0 ? x + s.w / 6 : s.doorSide == 1 ? x + (s.w - dw) / 2 : x + s.w - s.w / 6 - dw;
  const int dy = groundY - dh;
  if (s.door) {
    Rect(img, dx - 2, dy - 2, dw + 4, dh + 2, kOutline);
    Rect(img, dx - 1, dy - 1, dw + 2, dh + 1, Tone(s.wall, 2, L));
    for (int j = 0; j < dh; ++j)
      for (int i = 0; i < dw; ++i) {
        int t = i < dw / 2 ? 4 : 3;
        if ((i == 3 || i == dw - 4) && j > 3 && j < dh - 3) t -= 1;
        if ((j == 4 || j == dh / 2 || j == dh - 4) && i > 2 && i < dw - 3) t -= 1;
        img.set(dx + i, dy + j, Tone(ramp::Wood(), t, L));
      }
    img.set(dx + dw - 5, dy + dh / 2 + 2, kSignYellow + 6);
    img.set(dx + dw - 5, dy + dh / 2 + 3, kSignYellow + 4);
    Rect(img, dx - 5, groundY - 1, dw + 10, 3, Tone(ramp::Pave(), 5, L));
    HLine(img, dx - 5, dx + dw + 5, groundY + 2, kOutline);
    if (doorOut) *doorOut = Box{dx, dy, dx + dw, groundY};
  }
  if (s.awning >= 0) {
    // A striped shop awning over the whole front.
    const int ay = top + 8, ah = 14;
    for (int j = 0; j < ah; ++j)
      for (int i = -4; i < s.w + 4; ++i) {
        const bool stripe = ((i + 400) / 8) % 2 == 0;
        const Ramp aw = R(uint8_t(s.awning));
        const uint8_t c = stripe ? Tone(aw, j < ah - 4 ? 5 : 3, L) : (j < ah - 4 ? Tone(ramp::Plaster(), 7, L) : Tone(ramp::Plaster(), 5, L));
        img.set(x + i, ay + j, c);
      }
    for (int i = -4; i < s.w + 4; i += 8) {
      Disc(img, float(x + i + 4), float(ay + ah), 4, Tone(R(uint8_t(s.awning)), 3, L));
    }
    HLine(img, x - 5, x + s.w + 5, ay - 1, kOutline);
  }
  const int wy = top + (s.awning >= 0 ? 30 : 16);
  const int wwid = 22, whgt = std::min(26, s.h - 34);
  std::vector<int> slots;
  const int free0 = x + 10, free1 = x + s.w - 10;
  for (int k = 0; k < s.windows; ++k) {
    const int wx = free0 + (free1 - free0) * (2 * k + 1) / (2 * s.windows) - wwid / 2;
    if (s.door && wx + wwid + 8 > dx - 4 && wx - 8 < dx + dw + 4) continue;
    Window(img, wx, wy, wwid, whgt, L, s.awning < 0 && s.w >= 100, s.roof);
  }
  // Foundation.
  for (int i = 0; i < s.w; ++i)
    for (int j = groundY - 5; j < groundY; ++j)
      if (!(s.door && i + x >= dx - 1 && i + x < dx + dw + 1)) img.set(x + i, j, Tone(ramp::Pave(), (i / 9 + j) % 3 ? 3 : 2, L));
}

void Tree(Image8& img, float cx, float groundY, float size, int seed, Light light) {
  Image8 layer(int(size * 1.4f) + 12, int(size * 1.9f) + 12, 0);
  const float lx = float(layer.w) / 2, ly = float(layer.h) - 4;
  // Trunk.
  const float tw = size * 0.13f;
  Fill(layer, Box{0, 0, layer.w, layer.h},
       [&](V2 p) { return SdBox(p, {lx, ly - size * 0.35f}, {tw, size * 0.35f}); },
       [&](int x, int) { return int(Tone(ramp::Wood(), float(x) < lx - tw * 0.2f ? 3 : 2, light)); });
  // Crown of overlapping balls.
  std::vector<V2> c;
  std::vector<float> r;
  const float top = ly - size * 1.25f;
  c.push_back({lx, top + size * 0.05f});
  r.push_back(size * 0.38f);
  for (int i = 0; i < 5; ++i) {
    const float a = float(i) / 5.0f * 6.283f + Hash(seed, i) * 0.8f;
    c.push_back({lx + std::cos(a) * size * 0.32f, top + size * 0.12f + std::sin(a) * size * 0.22f});
    r.push_back(size * (0.24f + 0.06f * Hash(seed, i + 20)));
  }
  const Ramp leaf = ramp::Leaf();
  Fill(layer, Box{0, 0, layer.w, layer.h},
       [&](V2 p) {
         float d = 1e9f;
         for (size_t i = 0; i < c.size(); ++i) d = std::min(d, SdCircle(p, c[i], r[i]));
         return d;
       },
       [&](int x, int y) {
         const V2 p{float(x) + 0.5f, float(y) + 0.5f};
         // Shade by the ball in front (the last one that contains the point) and the whole crown.
         size_t bi = 0;
         for (size_t i = 0; i < c.size(); ++i)
           if (SdCircle(p, c[i], r[i]) <= 0) bi = i;
         const float nx = (p.x - c[bi].x) / r[bi], ny = (p.y - c[bi].y) / r[bi];
         const float gx = (p.x - lx) / (size * 0.7f), gy = (p.y - top) / (size * 0.6f);
         float pos = 3.6f - 1.2f * (nx * 0.55f + ny * 0.83f) - 1.0f * (gx * 0.5f + gy * 0.6f);
         pos += (Noise(p.x, p.y, 3.0f, seed) - 0.5f) * 1.4f;
         return int(Tone(leaf, int(std::lround(pos)), light));
       });
  Outline(layer, kOutline);
  img.blit(layer, int(cx - lx), int(groundY - ly), true);
  // Shadow on the ground.
  for (int i = -int(size * 0.45f); i <= int(size * 0.45f); ++i)
    for (int j = 0; j < 3; ++j)
      if (((i + j) & 1) == 0) img.set(int(cx) + i, int(groundY) + j - 1, kShadow);
}

void Bush(Image8& img, float cx, float groundY, float w, int seed, Light light) {
  Image8 layer(int(w) + 8, int(w * 0.7f) + 8, 0);
  const float ly = float(layer.h) - 2;
  std::vector<V2> c;
  std::vector<float> r;
  const int n = 3 + int(w / 20);
  for (int i = 0; i < n; ++i) {
    const float t = (float(i) + 0.5f) / float(n);
    const float rr = w * (0.2f + 0.08f * std::sin(t * 3.14f)) + Hash(seed, i) * 3;
    c.push_back({4 + t * w, ly - rr * 0.8f});
    r.push_back(rr);
  }
  Fill(layer, Box{0, 0, layer.w, layer.h},
       [&](V2 p) {
         float d = p.y - ly;
         for (size_t i = 0; i < c.size(); ++i) d = std::min(d, SdCircle(p, c[i], r[i]));
         return std::max(d, p.y - ly);
       },
       [&](int x, int y) {
         const V2 p{float(x) + 0.5f, float(y) + 0.5f};
         float pos = 4.2f - 2.5f * (p.y - (ly - w * 0.5f)) / (w * 0.5f);
         pos += (Noise(p.x, p.y, 2.5f, seed + 3) - 0.5f) * 1.6f;
         return int(Tone(ramp::Leaf(), int(std::lround(pos)), light));
       });
  Outline(layer, kOutline);
  img.blit(layer, int(cx - w / 2 - 4), int(groundY - ly), true);
}

void Fence(Image8& img, int x0, int x1, int groundY, Light light) {
  const Ramp wood = ramp::Wood();
  Rect(img, x0, groundY - 22, x1 - x0, 4, Tone(wood, 4, light));
  Rect(img, x0, groundY - 11, x1 - x0, 4, Tone(wood, 3, light));
  HLine(img, x0, x1, groundY - 23, kOutline);
  HLine(img, x0, x1, groundY - 18, kOutline);
  HLine(img, x0, x1, groundY - 12, kOutline);
  HLine(img, x0, x1, groundY - 7, kOutline);
  for (int x = x0 + 2; x < x1 - 4; x += 11) {
    std::vector<V2> picket{{float(x), float(groundY)}, {float(x), float(groundY - 26)}, {float(x) + 3, float(groundY - 30)},
                           {float(x) + 6, float(groundY - 26)}, {float(x) + 6, float(groundY)}};
    std::vector<V2> out{{float(x) - 1, float(groundY)}, {float(x) - 1, float(groundY - 27)}, {float(x) + 3, float(groundY - 32)},
                        {float(x) + 7, float(groundY - 27)}, {float(x) + 7, float(groundY)}};
    Poly(img, out, kOutline);
    Fill(img, Box{x - 2, groundY - 33, x + 9, groundY + 1}, [&](V2 p) { return SdPolygon(p, picket); },
         [&](int px, int) { return int(Tone(ramp::Plaster(), px < x + 3 ? 7 : 5, light)); });
  }
}

void Lamp(Image8& img, int x, int groundY, bool lit) {
  const Ramp g = ramp::Grey();
  if (lit) {
    // A soft pool of light around the lamp head.
    for (int j = -40; j <= 40; ++j)
      for (int i = -40; i <= 40; ++i) {
        const float d = std::sqrt(float(i * i + j * j)) / 40.0f;
        if (d < 1 && Bayer(x + i, groundY - 92 + j) > d * 1.25f + 0.05f) {
          const int px = x + i, py = groundY - 92 + j;
          if (!img.inside(px, py)) continue;
          const uint8_t v = img.at(px, py);
          if (v >= kSky && v < kSky + 8) img.at(px, py) = uint8_t(std::min(int(v) + 2, kSky + 7));
        }
      }
  }
  Rect(img, x - 3, groundY - 86, 6, 86, kOutline);
  Rect(img, x - 2, groundY - 85, 2, 85, g[9]);
  Rect(img, x, groundY - 85, 2, 85, g[6]);
  Rect(img, x - 6, groundY - 6, 12, 6, kOutline);
  Rect(img, x - 5, groundY - 5, 10, 5, g[7]);
  // Head.
  std::vector<V2> head{{float(x) - 9, float(groundY) - 88}, {float(x) + 9, float(groundY) - 88},
                       {float(x) + 6, float(groundY) - 104}, {float(x) - 6, float(groundY) - 104}};
  std::vector<V2> headOut{{float(x) - 11, float(groundY) - 87}, {float(x) + 11, float(groundY) - 87},
                          {float(x) + 7, float(groundY) - 106}, {float(x) - 7, float(groundY) - 106}};
  Poly(img, headOut, kOutline);
  Poly(img, head, lit ? kLampGlow : uint8_t(kTeal + 5));
  Rect(img, x - 8, groundY - 109, 16, 4, g[5]);
  Frame(img, x - 9, groundY - 110, 18, 6, kOutline);
  VLine(img, x, groundY - 104, groundY - 88, lit ? kCream : uint8_t(kTeal + 7));
}

void SignFace(Image8& img, float cx, float cy, float r, int kind, int dir) {
  if (kind == 1) {
    // Octagonal stop sign.
    std::vector<V2> o, in;
    for (int i = 0; i < 8; ++i) {
      const float a = (float(i) + 0.5f) * 3.14159f / 4;
      o.push_back({cx + std::cos(a) * (r + 1.5f), cy + std::sin(a) * (r + 1.5f)});
      in.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    Poly(img, o, kOutline);
    Poly(img, in, kWhite);
    std::vector<V2> in2;
    for (auto& p : in) in2.push_back({cx + (p.x - cx) * 0.82f, cy + (p.y - cy) * 0.82f});
    Fill(img, Box{int(cx - r), int(cy - r), int(cx + r) + 2, int(cy + r) + 2}, [&](V2 p) { return SdPolygon(p, in2); },
         [&](int x, int y) { return int(kSignRed + ((x - int(cx)) + (y - int(cy)) < 0 ? 5 : 4)); });
    Rect(img, int(cx - r * 0.5f), int(cy - r * 0.12f), int(r), std::max(2, int(r * 0.26f)), kWhite);
    return;
  }
  if (kind == 2) {
    std::vector<V2> o{{cx, cy - r - 2}, {cx + r + 2, cy}, {cx, cy + r + 2}, {cx - r - 2, cy}};
    std::vector<V2> in{{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}};
    Poly(img, o, kOutline);
    Poly(img, in, kSignYellow + 5);
    Rect(img, int(cx) - 1, int(cy - r * 0.5f), 3, int(r * 0.6f), kOutline);
    Rect(img, int(cx) - 1, int(cy + r * 0.25f), 3, 3, kOutline);
    return;
  }
  Disc(img, cx, cy, r + 1.5f, kOutline);
  Fill(img, Box{int(cx - r) - 1, int(cy - r) - 1, int(cx + r) + 2, int(cy + r) + 2},
       [&](V2 p) { return SdCircle(p, {cx, cy}, r); }, [&](int x, int y) {
         const float nx = (float(x) + 0.5f - cx) / r, ny = (float(y) + 0.5f - cy) / r;
         return int(kSignBlue + std::clamp(Lit(nx, ny, 4.3f, 1.6f), 2, 6));
       });
  // The arrow, built pointing right and turned to dir.
  auto turn = [&](float ax, float ay) -> V2 {
    switch (dir) {
      case 1: return {cx - ax, cy + ay};
      case 2: return {cx - ay, cy + ax};
      case 3: return {cx + ay, cy - ax};
      default: return {cx + ax, cy + ay};
    }
  };
  const float s = r / 10;
  std::vector<V2> arrow{turn(-6 * s, -2.2f * s), turn(1 * s, -2.2f * s), turn(1 * s, -5.5f * s), turn(7 * s, 0),
                        turn(1 * s, 5.5f * s),   turn(1 * s, 2.2f * s),  turn(-6 * s, 2.2f * s)};
  Poly(img, arrow, kWhite);
}

void SignPost(Image8& img, int x, int groundY, int kind, int dir, float size) {
  const int top = groundY - int(size * 2.6f);
  Rect(img, x - 3, top, 6, groundY - top, kOutline);
  Rect(img, x - 2, top, 2, groundY - top, kGrey + 10);
  Rect(img, x, top, 2, groundY - top, kGrey + 7);
  SignFace(img, float(x) + 0.5f, float(top), size / 2, kind, dir);
}

void Street(Image8& img, int y0, int kerbY, int y1, Light light) {
  const Ramp pave = ramp::Pave(), asph = ramp::Asphalt();
  for (int y = y0; y < kerbY; ++y)
    for (int x = 0; x < img.w; ++x) {
      const int row = (y - y0) / 16;
      const int sx = (x + (row % 2) * 12) % 24;
      const int sy = (y - y0) % 16;
      int t = 5;
      if (sx == 0 || sy == 0) t = 3;
      else if (sx == 1 || sy == 1) t = 6;
      else if (Hash(x, y, 5) > 0.93f) t = 4;
      img.set(x, y, Tone(pave, t, light));
    }
  // Kerb stones.
  for (int x = 0; x < img.w; ++x) {
    img.set(x, kerbY, Tone(pave, 7, light));
    img.set(x, kerbY + 1, Tone(pave, 6, light));
    img.set(x, kerbY + 2, Tone(pave, x % 32 == 0 ? 2 : 4, light));
    img.set(x, kerbY + 3, Tone(pave, 2, light));
    img.set(x, kerbY + 4, kOutline);
  }
  for (int y = kerbY + 5; y < y1; ++y)
    for (int x = 0; x < img.w; ++x) {
      const float n = Hash(x, y, 17);
      const float pos = 3.0f + (n - 0.5f) * 1.4f + (y - kerbY < 10 ? -0.6f : 0.0f);
      img.set(x, y, Tone(asph, int(std::lround(pos)), light));
    }
  const int cy = (kerbY + 5 + y1) / 2;
  if (y1 - kerbY > 30)
    for (int x = 10; x < img.w; x += 64) Rect(img, x, cy - 2, 36, 4, Tone(ramp::Plaster(), 7, light));
}

void Flower(Image8& img, int x, int y, const Ramp& petals) {
  VLine(img, x, y, y + 6, kLeaf + 3);
  img.set(x - 1, y, petals[5]);
  img.set(x + 1, y, petals[5]);
  img.set(x, y - 1, petals[6]);
  img.set(x, y + 1, petals[4]);
  img.set(x, y, kSignYellow + 6);
}

// ---- figures ----

namespace {

struct ChildLook {
  Ramp top, bottom, hair, shoes, accent;
};

ChildLook LookOf(int child) {
  if (child == 0) return {ramp::Blue(), ramp::Blue(), ramp::HairBrown(), ramp::Red(), ramp::Red()};
  return {ramp::Pink(), ramp::Pink(), ramp::HairGold(), ramp::Red(), ramp::Red()};
}

}  // namespace

void Child(Image8& img, int child, float x, float groundY, float scale, const Pose& pose) {
  // Designed facing right in units of 1/100 of the height, feet at y 0.
  const float u = scale / 100.0f;
  Image8 layer(int(scale * 1.1f) + 20, int(scale * 1.1f) + 20, 0);
  const float ox = float(layer.w) / 2, oy = float(layer.h) - 6;
  const bool front = pose.facing == 2;
  const float dirx = pose.facing == 1 ? -1.0f : 1.0f;
  auto P = [&](float ux, float uy) { return V2{ox + ux * u * dirx, oy + uy * u}; };
  const ChildLook look = LookOf(child);
  const Ramp skin = ramp::Skin();

  const float swing[4] = {1.0f, 0.0f, -1.0f, 0.0f};
  const float s = pose.walking ? swing[pose.phase & 3] : 0.0f;
  const float bob = pose.walking && (pose.phase & 1) ? -1.5f : 0.0f;

  // Back arm (behind the body), back leg.
  const V2 hip = P(0, -24 + bob), shoulderB = P(-9, -46 + bob), shoulderF = P(9, -46 + bob);
  auto leg = [&](float side, float sw, float shade) {
    const V2 h = P(side * 5, -24 + bob);
    const V2 foot = P(side * 5 + sw * 10, -5 + (sw < 0 && pose.walking ? -1.5f : 0.0f));
    ShadedLimb(layer, h, foot, 9 * u, skin, 4.2f - shade);
    if (child == 0) {
      // Socks.
      const V2 mid = h + (foot - h) * 0.72f;
      ShadedLimb(layer, mid, foot, 9.5f * u, ramp::Grey(), 13 - shade * 2);
    }
    ShadedEllipse(layer, foot.x + 3 * u * dirx, foot.y + 1.5f * u, 7.5f * u, 4 * u, look.shoes, 4.2f - shade, 1.6f);
  };
  auto arm = [&](V2 sh, float sw, float shade, bool waving) {
    V2 hand = sh + V2{sw * 9 * u * dirx, 20 * u};
    if (waving) hand = sh + V2{8 * u * dirx, -22 * u};
    ShadedLimb(layer, sh, hand, 7.5f * u, look.top, 4 - shade);
    ShadedEllipse(layer, hand.x, hand.y, 4.2f * u, 4.2f * u, skin, 5 - shade, 1.4f);
    return hand;
  };
  if (!front) {
    leg(-1, -s, 1.0f);
    arm(shoulderB, s, 1.0f, false);
  }
  // Body: the boy wears a shirt and shorts, the girl a dress.
  if (child == 0) {
    ShadedEllipse(layer, hip.x, hip.y + 1 * u, 13 * u, 7 * u, R(kClothBlue), 2.6f, 1.2f);
    Shaded(layer, BoxAround(P(0, -36 + bob).x, P(0, -36 + bob).y, 15 * u, 16 * u),
           [&](V2 p) { return SdRoundBox(p, P(0, -37 + bob), {13 * u, 13 * u}, 6 * u); }, ramp::Yellow(), P(0, -37 + bob).x,
           P(0, -37 + bob).y, 13 * u, 13 * u, 4.6f, 1.6f);
  } else {
    const V2 a = P(-10, -50 + bob), b = P(10, -50 + bob), c = P(17, -20 + bob), d = P(-17, -20 + bob);
    std::vector<V2> dress{a, b, c, d};
    const V2 m = P(0, -36 + bob);
    Shaded(layer, BoxAround(m.x, m.y, 20 * u, 18 * u), [&](V2 p) { return SdPolygon(p, dress) - 2.5f * u; }, look.top,
           m.x, m.y, 18 * u, 16 * u, 4.6f, 1.6f);
    // A white collar.
    Ellipse(layer, P(0, -49 + bob).x, P(0, -49 + bob).y, 8 * u, 3 * u, kWhite);
  }
  if (front) {
    leg(-1, 0, 0.4f);
    leg(1, 0, 0);
  } else {
    leg(1, s, 0);
  }
  // Basket in the front hand.
  V2 handF;
  if (front) {
    arm(shoulderB, 0.3f, 0.6f, false);
    handF = arm(shoulderF, -0.3f, 0, pose.wave);
  } else {
    handF = arm(shoulderF, -s, 0, pose.wave);
  }
  if (pose.basket && !pose.wave) {
    const V2 bc = handF + V2{2 * u * dirx, 9 * u};
    Fill(layer, BoxAround(bc.x, bc.y, 12 * u, 10 * u),
         [&](V2 p) { return std::max(SdEllipse(p, bc, 11 * u, 9 * u), bc.y - 1 * u - p.y); }, [&](int px, int py) {
           const bool weave = ((px + py) / 2) % 2 == 0;
           return int(R(kWood)[weave ? 5 : 4]);
         });
    Fill(layer, BoxAround(bc.x, bc.y - 6 * u, 11 * u, 10 * u),
         [&](V2 p) { return std::max(std::fabs(SdEllipse(p, bc, 9 * u, 10 * u)) - 1.2f * u, p.y - bc.y); },
         [&](int, int) { return int(kWood + 3); });
    // Something green and a bread peeking out.
    Ellipse(layer, bc.x - 4 * u * dirx, bc.y - 2 * u, 3 * u, 2.5f * u, kLeaf + 5);
    Ellipse(layer, bc.x + 3 * u * dirx, bc.y - 2.5f * u, 4 * u, 2 * u, kSand + 5);
  }
  // Head.
  const V2 hc = P(front ? 0 : 1, -70 + bob);
  const float hr = 21 * u;
  const Ramp hair = look.hair;
  if (child == 1) {
    // Pigtails behind the head.
    for (int side = -1; side <= 1; side += 2) {
      if (!front && side == 1) continue;
      const V2 pc = hc + V2{float(side) * (front ? 23 : 19) * u * (front ? 1 : dirx) * (front ? 1 : -1), 5 * u};
      ShadedEllipse(layer, pc.x, pc.y, 8 * u, 11 * u, hair, 4.4f, 1.5f);
      Disc(layer, (hc.x + pc.x) / 2, pc.y - 8 * u, 3.5f * u, kClothRed + 5);
    }
  }
  ShadedEllipse(layer, hc.x, hc.y, hr, hr * 0.95f, skin, 4.8f, 1.3f);
  // Ear on the far side of the face.
  if (!front) ShadedEllipse(layer, hc.x - 5 * u * dirx, hc.y + 1 * u, 4.5f * u, 5.5f * u, skin, 4.3f, 1.0f);
  // Hair / cap.
  if (child == 0) {
    Shaded(layer, BoxAround(hc.x, hc.y - 8 * u, hr + 3, hr),
           [&](V2 p) { return std::max(SdCircle(p, hc, hr + 1.5f * u), p.y - (hc.y - 4 * u)); }, look.accent, hc.x,
           hc.y - 8 * u, hr, hr, 4.6f, 1.6f);
    // Brim towards the facing side (or a front brim).
    if (front)
      ShadedEllipse(layer, hc.x, hc.y - 4 * u, hr * 0.9f, 4 * u, look.accent, 3.2f, 0.8f);
    else
      ShadedEllipse(layer, hc.x + 16 * u * dirx, hc.y - 4.5f * u, 13 * u, 3.5f * u, look.accent, 3.2f, 0.8f);
    // A white badge on the cap.
    Disc(layer, hc.x + (front ? 0 : 5 * u * dirx), hc.y - 12 * u, 3 * u, kWhite);
    // Hair at the back of the neck.
    if (!front) ShadedEllipse(layer, hc.x - 13 * u * dirx, hc.y + 2 * u, 7 * u, 9 * u, hair, 3.6f, 1.0f);
  } else {
    Shaded(layer, BoxAround(hc.x, hc.y - 6 * u, hr + 3, hr),
           [&](V2 p) {
             const float cap = std::max(SdCircle(p, hc, hr + 1.5f * u), p.y - (hc.y - 2 * u));
             // Fringe: a wavy lower edge over the forehead.
             const float fr = p.y - (hc.y - 7 * u + 2.5f * u * std::sin((p.x - hc.x) / (3.5f * u)));
             return std::max(SdCircle(p, hc, hr + 1.5f * u), std::min(cap, fr));
           },
           hair, hc.x, hc.y - 8 * u, hr, hr, 4.6f, 1.6f);
    if (!front) ShadedEllipse(layer, hc.x - 12 * u * dirx, hc.y + 3 * u, 9 * u, 11 * u, hair, 3.8f, 1.0f);
  }
  // Face: eyes, cheeks, mouth.
  const float ex0 = front ? -7.0f : 5.5f, ex1 = front ? 7.0f : 15.0f;
  for (float ex : {ex0, ex1}) {
    const V2 e = hc + V2{ex * u * (front ? 1 : dirx), 2 * u};
    Ellipse(layer, e.x, e.y, 2.4f * u, 3.6f * u, kOutline);
    layer.set(int(e.x - 0.5f * u), int(e.y - 1.5f * u), kWhite);
  }
  for (float cxu : front ? std::vector<float>{-12, 12} : std::vector<float>{17}) {
    const V2 cc = hc + V2{cxu * u * (front ? 1 : dirx), 8 * u};
    Ellipse(layer, cc.x, cc.y, 3.2f * u, 2 * u, kClothPink + 5);
  }
  {
    const V2 m = hc + V2{(front ? 0.0f : 11.0f) * u * (front ? 1 : dirx), 11 * u};
    Fill(layer, BoxAround(m.x, m.y, 5 * u, 4 * u),
         [&](V2 p) { return std::max(std::fabs(SdCircle(p, m + V2{0, -3 * u}, 4 * u)) - 0.7f * u, m.y - 1.5f * u - p.y); },
         [&](int, int) { return int(kOutlineWarm); });
  }
  Outline(layer, kOutline);
  img.blit(layer, int(x - ox), int(groundY - oy), true);
}

void Father(Image8& img, float x, float groundY, float scale, const Pose& pose, bool sneak, bool sign) {
  const float u = scale / 100.0f;
  Image8 layer(int(scale * 1.2f) + 30, int(scale * 1.15f) + 20, 0);
  const float ox = float(layer.w) / 2, oy = float(layer.h) - 6;
  const float dirx = pose.facing == 1 ? -1.0f : 1.0f;
  auto P = [&](float ux, float uy) { return V2{ox + ux * u * dirx, oy + uy * u}; };
  const Ramp coat = ramp::Green(), trousers = ramp::Asphalt(), skin = ramp::Skin(), hat = ramp::Wood();
  const float swing[4] = {1.0f, 0.0f, -1.0f, 0.0f};
  const float s = pose.walking ? swing[pose.phase & 3] : 0.0f;
  const float lean = sneak ? 10.0f : 0.0f;
  const float crouch = sneak ? 6.0f : 0.0f;
  const V2 hipB = P(-3, -42 + crouch), hipF = P(3, -42 + crouch);
  auto leg = [&](V2 h, float sw, float shade) {
    const V2 knee = h + V2{(6 + sw * 8) * u * dirx, (sneak ? 17 : 20) * u};
    const V2 foot = P((sw * 14 + 2) + (sneak ? 2 : 0), -4);
    ShadedLimb(layer, h, knee, 11 * u, trousers, 3.2f - shade);
    ShadedLimb(layer, knee, foot, 10 * u, trousers, 3.2f - shade);
    ShadedEllipse(layer, foot.x + 5 * u * dirx, foot.y + 1 * u, 9 * u, 4 * u, R(kHairBrown), 3.4f - shade, 1.2f);
  };
  leg(hipB, -s, 1.0f);
  const V2 sh = P(2 + lean, -76 + crouch);
  // Back arm.
  ShadedLimb(layer, sh + V2{-6 * u * dirx, 0}, sh + V2{(-6 + s * 8 - (sneak ? 4 : 0)) * u * dirx, 22 * u}, 9 * u, coat, 2.8f);
  // Coat.
  {
    const V2 a = P(-10 + lean, -80 + crouch), b = P(13 + lean, -80 + crouch), c = P(17, -34 + crouch), d = P(-15, -34 + crouch);
    std::vector<V2> body{a, b, c, d};
    const V2 m = P(lean / 2, -58 + crouch);
    Shaded(layer, BoxAround(m.x, m.y, 26 * u, 28 * u), [&](V2 p) { return SdPolygon(p, body) - 3 * u; }, coat, m.x, m.y,
           18 * u, 24 * u, 4.4f, 1.5f);
    // Buttons.
    for (int k = 0; k < 3; ++k) {
      const V2 bt = P(8 + lean * (1 - float(k) / 3) , -70 + float(k) * 10 + crouch);
      Disc(layer, bt.x, bt.y, 1.4f * u, kSignYellow + 5);
    }
  }
  leg(hipF, s, 0);
  // Head with hat and moustache.
  const V2 hc = P(8 + lean * 1.2f, -92 + crouch);
  const float hr = 13 * u;
  ShadedEllipse(layer, hc.x, hc.y, hr, hr * 1.05f, skin, 4.6f, 1.3f);
  ShadedEllipse(layer, hc.x - 4 * u * dirx, hc.y + 1 * u, 3 * u, 4 * u, skin, 4.0f, 1.0f);
  Shaded(layer, BoxAround(hc.x, hc.y - 10 * u, 14 * u, 10 * u),
         [&](V2 p) { return SdRoundBox(p, hc + V2{0, -12 * u}, {11 * u, 7 * u}, 4 * u); }, hat, hc.x, hc.y - 12 * u, 11 * u,
         7 * u, 3.6f, 1.3f);
  ShadedEllipse(layer, hc.x + 1 * u * dirx, hc.y - 6 * u, 19 * u, 3.2f * u, hat, 2.8f, 0.8f);
  Rect(layer, int(hc.x - 10 * u), int(hc.y - 9 * u), int(20 * u), std::max(1, int(2 * u)), kClothRed + 3);
  Ellipse(layer, hc.x + 8 * u * dirx, hc.y + 0.5f * u, 1.6f * u, 2.4f * u, kOutline);
  Ellipse(layer, hc.x + 9 * u * dirx, hc.y + 6 * u, 5 * u, 2.2f * u, R(kHairBrown)[2]);
  Ellipse(layer, hc.x + 12 * u * dirx, hc.y + 3 * u, 2.2f * u, 2.6f * u, skin[5]);
  // Front arm, maybe with a sign.
  const V2 hand = sh + V2{(sneak ? 18.0f : 4 - s * 8) * u * dirx, (sneak ? 8.0f : 22.0f) * u};
  if (sign) {
    const V2 top = hand + V2{4 * u * dirx, -40 * u};
    Stroke(layer, hand.x, hand.y + 10 * u, top.x, top.y, 4 * u, kGrey + 8);
    SignFace(layer, top.x, top.y - 6 * u, 11 * u, 0, pose.facing == 1 ? 1 : 0);
  }
  ShadedLimb(layer, sh + V2{4 * u * dirx, 0}, hand, 9 * u, coat, 4.2f);
  ShadedEllipse(layer, hand.x, hand.y, 4.5f * u, 4.5f * u, skin, 5, 1.4f);
  Outline(layer, kOutline);
  img.blit(layer, int(x - ox), int(groundY - oy), true);
}

}  // namespace scr
