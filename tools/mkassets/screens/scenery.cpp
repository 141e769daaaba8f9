/*
 * Paints the street scene, from sky, hills, houses, plants and road up to the walking figures,
 * straight into a palette picture. Later calls cover earlier ones, so a scene has to be built from
 * far to near, and the glow of a lit lamp changes only sky that is already there. Clouds, trees,
 * bushes and people are first composed on a private layer cleared to index 0, then copied over
 * with their base or feet on the given line. The light setting works mostly by shifting ramp
 * positions, while outlines and glowing parts keep fixed indices. Irregular detail comes from
 * hashes of coordinates and seeds, so equal arguments repeat the same shapes, and nothing is
 * remembered between calls.
 */
#include "screens/scenery.h"

#include <algorithm>

namespace scr {

using namespace mk::pal;

namespace {

// Dusk moves a ramp position down two steps and night three, and Ramp clamps the result to its
// ends. Position 5 becomes 3 at dusk and 2 at night, while position 2 at night asks for -1 and
// gets entry 0, so dark details merge in poor light instead of running into a neighbouring ramp.
uint8_t Tone(const Ramp& r, int i, Light light) {
  const int shift = light == Light::Day ? 0 : light == Light::Dusk ? -2 : -3;
  return r[i + shift];
}

}  // namespace

// Covers the full picture width; y1 is exclusive, since the height passed on is y1 - y0.
void SkyGradient(Image8& img, int y0, int y1, float top, float bottom) {
  VGradient(img, 0, y0, img.w, y1 - y0, ramp::Sky(), top, bottom);
}

// cx is the middle of the cloud but cy is its flat underside, because the final blit puts the
// layer row `base` on cy. The seed alone decides the number and the sizes of the puffs.
void Cloud(Image8& img, float cx, float cy, float w, int seed, Light light) {
  // A row of puffs over a flat base; the underside is shaded.
  Image8 layer(int(w) + 20, int(w * 0.6f) + 20, 0);
  const float lx = 10, base = float(layer.h) - 12;
  // Hash stays below 1, so this gives 4, 5 or 6 puffs.
  const int puffs = 4 + int(Hash(seed, 1) * 3);
  std::vector<V2> c;
  std::vector<float> rr;
  for (int i = 0; i < puffs; ++i) {
    const float t = (float(i) + 0.5f) / float(puffs);
    // The sine makes the middle puffs largest. With w = 100 and 4 puffs, the end ones (t = 0.125)
    // get a radius of 17.6 plus up to 5, the inner ones (t = 0.375) 24.1 plus up to 5.
    const float r = w * (0.13f + 0.12f * std::sin(t * 3.14159f) + 0.05f * Hash(seed, i + 7));
    // The centre sits 0.55 r above the base, so each circle hangs 0.45 r below it; the distance
    // function cuts that part away.
    c.push_back({lx + t * w, base - r * 0.55f});
    rr.push_back(r);
  }
  const uint8_t hi = light == Light::Day ? kWhite : light == Light::Dusk ? uint8_t(kClothPink + 6) : uint8_t(kGrey + 6);
  const uint8_t mid = light == Light::Day    ? uint8_t(kSky + 7)
                      : light == Light::Dusk ? uint8_t(kClothPink + 4)
                                             : uint8_t(kGrey + 4);
  const uint8_t lo = light == Light::Day    ? uint8_t(kSky + 5)
                     : light == Light::Dusk ? uint8_t(kClothPurple + 3)
                                            : uint8_t(kGrey + 3);
  Fill(
      layer, Box{0, 0, layer.w, layer.h},
      [&](V2 p) {
        // Puffs over a flat-bottomed rounded base.
        float d = SdRoundBox(p, {lx + w / 2, base - w * 0.06f}, {w * 0.5f, w * 0.06f}, w * 0.06f);
        for (size_t i = 0; i < c.size(); ++i) d = std::min(d, SdCircle(p, c[i], rr[i]));
        // Taking the maximum with p.y - base intersects the union of shapes with the half plane
        // above the base, which gives the flat underside.
        return std::max(d, p.y - base);
      },
      [&](int x, int y) {
        const float fy = float(y) + 0.5f;
        // The four pixel rows just above the base take the shadow colour, whichever puff they
        // belong to.
        if (fy > base - 4) return int(lo);
        float best = 1e9f;
        size_t bi = 0;
        for (size_t i = 0; i < c.size(); ++i) {
          const float d = SdCircle({float(x) + 0.5f, fy}, c[i], rr[i]);
          // The smallest signed distance picks the puff in which the pixel lies deepest. Its
          // centre and radius then give the local position nx, ny for shading, so every puff looks
          // round by itself.
          if (d < best) best = d, bi = i;
        }
        const float ny = (fy - c[bi].y) / rr[bi];
        const float nx = (float(x) + 0.5f - c[bi].x) / rr[bi];
        if (ny > 0.35f) return int(mid);
        if (-(nx * 0.4f + ny * 0.9f) > 0.45f || ny < -0.6f) return int(hi);
        // Between the lit top and the shaded lower part, 0.7 exceeds 11 of the 16 dither
        // thresholds, so 11 pixels in each 4 x 4 cell are light and 5 are mid-tone.
        return int(Mix(mid, hi, 0.7f, x, y));
      });
  img.blit(layer, int(cx - w / 2 - lx), int(cy - base), true);
}

// Each star draws its column, row and kind from separate hashes of its number, so raising count
// adds stars without moving the earlier ones. About a tenth become crosses with a glow, four
// tenths single cream dots, and the rest faint sky-coloured dots.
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

// Fills each column from a wavy crest down to y1 (exclusive); a column whose crest is at or below
// y1 stays untouched. `period` divides x inside a sine, so a full wave is about 6.28 times that
// many pixels long.
void Hills(Image8& img, int baseY, float amplitude, float period, int y1, const Ramp& r, float pos, int seed) {
  for (int x = 0; x < img.w; ++x) {
    const float fx = float(x);
    // The weights 0.6 and 0.4 add up to 1, so the crest stays within `amplitude` of baseY. The
    // second, shorter wave keeps the hills from repeating evenly, and the seed shifts the phase of
    // both.
    const float h = amplitude * (0.6f * std::sin(fx / period + float(seed)) +
                                 0.4f * std::sin(fx / (period * 0.43f) + float(seed) * 2.1f));
    const int top = baseY - int(h);
    for (int y = top; y < y1; ++y) {
      if (y == top) {
        img.set(x, y, r[int(pos) + 1]);
        continue;
      }
      const float n = Noise(fx, float(y), 9, seed);
      // The tone sinks by up to 0.6 of a step towards y1, and the noise moves it by at most 0.3
      // either way, so the crest line one step above int(pos) stays visible as a light edge.
      img.set(x, y, Dith(r, pos - 0.6f * float(y - top) / float(y1 - top + 1) + (n - 0.5f) * 0.6f, x, y));
    }
  }
}

// x, y, w, h describe the wooden frame without its outline. Shutters add 8 pixels on each side and
// the sill reaches 4 rows below the frame; House counts on the 8 pixels when it keeps windows off
// the door.
static void Window(Image8& img, int x, int y, int w, int h, Light light, bool shutters, const Ramp& shutterRamp) {
  const Ramp wood = ramp::Wood();
  if (shutters) {
    Rect(img, x - 7, y, 6, h, Tone(shutterRamp, 4, light));
    Rect(img, x + w + 1, y, 6, h, Tone(shutterRamp, 4, light));
    for (int j = y + 2; j < y + h; j += 3) {
      HLine(img, x - 7, x - 1, j, Tone(shutterRamp, 2, light));
      HLine(img, x + w + 1, x + w + 7, j, Tone(shutterRamp, 2, light));
    }
    // The inner column of each shutter outline falls on the column where the window outline is
    // drawn next, so the two parts share one dark line instead of showing a double one.
    Frame(img, x - 8, y - 1, 8, h + 2, kOutline);
    Frame(img, x + w, y - 1, 8, h + 2, kOutline);
  }
  Rect(img, x - 1, y - 1, w + 2, h + 2, kOutline);
  Rect(img, x, y, w, h, Tone(wood, 6, light));
  const int gx = x + 2, gy = y + 2, gw = w - 4, gh = h - 4;
  // Dusk and night both show a lit room. The gold gradient does not go through Tone, so the glass
  // stays bright while the frame and wall around it darken.
  if (light != Light::Day) {
    VGradient(img, gx, gy, gw, gh, ramp::Gold(), light == Light::Night ? 7.0f : 6.5f, 4.5f);
    for (int j = 0; j < gh; ++j)
      for (int i = 0; i < gw; ++i)
        if (Hash(gx + i, gy + j, 77) > 0.985f) img.set(gx + i, gy + j, kLampGlow);
  } else {
    VGradient(img, gx, gy, gw, gh, ramp::Teal(), light == Light::Dusk ? 3.5f : 5.5f,
              light == Light::Dusk ? 1.5f : 2.5f);
    // Reflection streaks.
    for (int j = 0; j < gh; ++j)
      for (int i = 0; i < gw; ++i) {
        // i + j is constant along a diagonal, so remainders 3 and 4 of 11 give slanting streaks
        // two pixels wide, repeated every 11 pixels.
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

// Painted back to front: chimney, wall, roof, gable window, door, awning, front windows,
// foundation. groundY is the first row below the wall; a door adds a step that reaches down to
// groundY + 2. *doorOut is written only when the style has a door, in picture coordinates with
// exclusive right and bottom edges, so otherwise the caller's box keeps its old value.
void House(Image8& img, int x, int groundY, const HouseStyle& s, Box* doorOut) {
  const Light L = s.light;
  const int top = groundY - s.h;
  // Chimney behind the roof.
  if (s.chimney) {
    // The bricks run from cy down to six rows below the wall's top edge. Wall and roof are painted
    // afterwards and hide this foot, so the chimney seems to rise from behind the roof.
    const int cx = x + s.w * 3 / 4 - 6, cy = top - s.roofH + 8;
    Rect(img, cx - 1, cy - 1, 16, s.roofH, kOutline);
    for (int j = 0; j < s.roofH - 2; ++j)
      for (int i = 0; i < 14; ++i)
        img.set(cx + i, cy + j,
                ((j / 4 + (i + (j / 4) * 3) / 7) % 2) ? Tone(ramp::Brick(), 3, L) : Tone(ramp::Brick(), 4, L));
    Rect(img, cx - 3, cy - 4, 20, 5, Tone(ramp::Pave(), 4, L));
    Frame(img, cx - 4, cy - 5, 22, 7, kOutline);
  }
  // Wall: lit from the left, a band of shade under the eaves.
  Rect(img, x - 1, top - 1, s.w + 2, s.h + 1, kOutline);
  for (int j = 0; j < s.h; ++j)
    for (int i = 0; i < s.w; ++i) {
      // Brightness falls from 5.2 at the left to about 4.3 at the right, with less in the six rows
      // under the eaves and the seven lowest rows. Halfway along, 4.75 with neutral noise crosses
      // 5 where Bayer * 0.6 is at least 0.25, so 9 of 16 pixels get tone 5 and 7 get tone 4.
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
  // The same triangle, slightly larger, is filled dark first; the part the tiles leave uncovered
  // becomes the outline.
  std::vector<V2> roofOut{{rx0 - 2, ry0 + 1.5f}, {apexX, apexY - 2.5f}, {rx1 + 2, ry0 + 1.5f}};
  Poly(img, roofOut, kOutline);
  Fill(
      img, Box{int(rx0) - 2, int(apexY) - 2, int(rx1) + 3, int(ry0) + 3}, [&](V2 p) { return SdPolygon(p, roof); },
      [&](int px, int py) {
        // Tile rows are 6 pixels high, counted from the apex, and odd rows shift by 5 of the
        // 10-pixel tile width so the seams alternate. The polygon test drops pixels above the apex
        // and Fill clips the box to the picture, so neither remainder works on a negative number.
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
    const int ww = std::max(16, s.roofH / 3), wh = ww;
    Window(img, int(apexX) - ww / 2, int(ry0) - s.roofH * 2 / 5 - wh / 2, ww, wh, L, false, s.roof);
  }
  // Door and windows.
  const int dw = s.doorW ? s.doorW : std::max(20, s.w / 5), dh = s.doorH ? s.doorH : std::min(s.h - 12, 46);
  // Sides 0 and 1 mean left and centre, anything else right. For that 120-pixel wall the door
  // starts at x + 20, x + 48 or x + 76. A doorX of zero or more replaces this choice and counts
  // from the wall's left edge.
  int dx = s.doorSide == 0 ? x + s.w / 6 : s.doorSide == 1 ? x + (s.w - dw) / 2 : x + s.w - s.w / 6 - dw;
  if (s.doorX >= 0) dx = x + s.doorX;
  const int dy = groundY - dh;
  if (s.door) {
    Rect(img, dx - 2, dy - 2, dw + 4, dh + 2, kOutline);
    Rect(img, dx - 1, dy - 1, dw + 2, dh + 1, Tone(s.wall, 2, L));
    for (int j = 0; j < dh; ++j)
      for (int i = 0; i < dw; ++i) {
        int t = i < dw / 2 ? 4 : 3;
        // Darker lines near the edges and three crossbars suggest door panels; where both
        // conditions hold the tone drops twice.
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
        // i starts at -4, and integer division rounds towards zero, so without the 400 the values
        // -4 to 7 would form one stripe 12 pixels wide. With it, -4 to -1 give 49 and 0 to 7 give
        // 50, which keeps the pattern regular.
        const bool stripe = ((i + 400) / 8) % 2 == 0;
        const Ramp aw = R(uint8_t(s.awning));
        const uint8_t c = stripe ? Tone(aw, j < ah - 4 ? 5 : 3, L)
                                 : (j < ah - 4 ? Tone(ramp::Plaster(), 7, L) : Tone(ramp::Plaster(), 5, L));
        img.set(x + i, ay + j, c);
      }
    for (int i = -4; i < s.w + 4; i += 8) {
      Disc(img, float(x + i + 4), float(ay + ah), 4, Tone(R(uint8_t(s.awning)), 3, L));
    }
    HLine(img, x - 5, x + s.w + 5, ay - 1, kOutline);
  }
  // The awning and its scallops end about 26 rows below the wall top, so windows under it start at
  // 30 instead of 16.
  const int wy = top + (s.awning >= 0 ? 30 : 16);
  const int wwid = s.winW, whgt = std::min(s.winH, s.h - 34);
  std::vector<int> slots;
  const int free0 = x + 10, free1 = x + s.w - 10;
  for (int k = 0; k < s.windows; ++k) {
    // Centres the windows in equal shares of the wall less 10 pixels at each end. Two windows on a
    // 120-pixel wall have a 100-pixel span and centres at x + 35 and x + 85. With zero windows the
    // loop does not run, so there is no division by zero.
    const int wx = free0 + (free1 - free0) * (2 * k + 1) / (2 * s.windows) - wwid / 2;
    // The 8 is the room for shutters, counted even if none are drawn, and the 4 is a margin at the
    // door. A window that would touch the door is left out, not moved, so a house can show fewer
    // than s.windows.
    if (s.door && wx + wwid + 8 > dx - 4 && wx - 8 < dx + dw + 4) continue;
    Window(img, wx, wy, wwid, whgt, L, s.awning < 0 && s.w >= 100, s.roof);
  }
  // Foundation.
  for (int i = 0; i < s.w; ++i)
    for (int j = groundY - 5; j < groundY; ++j)
      if (!(s.door && i + x >= dx - 1 && i + x < dx + dw + 1))
        img.set(x + i, j, Tone(ramp::Pave(), (i / 9 + j) % 3 ? 3 : 2, L));
}

// cx, groundY is the foot of the trunk. The crown tops out roughly 1.6 times `size` above it, so
// `size` is not the full height. The ground shadow goes straight into the picture after the blit,
// because on the layer it would get an outline too.
void Tree(Image8& img, float cx, float groundY, float size, int seed, Light light) {
  Image8 layer(int(size * 1.4f) + 12, int(size * 1.9f) + 12, 0);
  const float lx = float(layer.w) / 2, ly = float(layer.h) - 4;
  // Trunk.
  const float tw = size * 0.13f;
  Fill(
      layer, Box{0, 0, layer.w, layer.h},
      [&](V2 p) {
        // The trunk is 0.7 * size high, which puts its top behind the lower crown; the crown must
        // therefore be filled after it.
        return SdBox(p, {lx, ly - size * 0.35f}, {tw, size * 0.35f});
      },
      [&](int x, int) { return int(Tone(ramp::Wood(), float(x) < lx - tw * 0.2f ? 3 : 2, light)); });
  // Crown of overlapping balls.
  std::vector<V2> c;
  std::vector<float> r;
  const float top = ly - size * 1.25f;
  c.push_back({lx, top + size * 0.05f});
  r.push_back(size * 0.38f);
  for (int i = 0; i < 5; ++i) {
    // Five balls sit about 1.26 radians apart on a flattened ring. The jitter stays below 0.8, so
    // neighbours cannot change order, but the gaps differ from tree to tree.
    const float a = float(i) / 5.0f * 6.283f + Hash(seed, i) * 0.8f;
    c.push_back({lx + std::cos(a) * size * 0.32f, top + size * 0.12f + std::sin(a) * size * 0.22f});
    r.push_back(size * (0.24f + 0.06f * Hash(seed, i + 20)));
  }
  const Ramp leaf = ramp::Leaf();
  Fill(
      layer, Box{0, 0, layer.w, layer.h},
      [&](V2 p) {
        float d = 1e9f;
        for (size_t i = 0; i < c.size(); ++i) d = std::min(d, SdCircle(p, c[i], r[i]));
        return d;
      },
      [&](int x, int y) {
        const V2 p{float(x) + 0.5f, float(y) + 0.5f};
        // Shade by the ball in front (the last one that contains the point) and the whole crown.
        size_t bi = 0;
        // The order in the vectors acts as depth: the last ball containing the pixel counts as the
        // front one. Fill calls this only inside the union, so some ball matches.
        for (size_t i = 0; i < c.size(); ++i)
          if (SdCircle(p, c[i], r[i]) <= 0) bi = i;
        const float nx = (p.x - c[bi].x) / r[bi], ny = (p.y - c[bi].y) / r[bi];
        const float gx = (p.x - lx) / (size * 0.7f), gy = (p.y - top) / (size * 0.6f);
        // Combines light on the single ball with light on the whole crown, both from the upper
        // left. At a ball's centre in the middle of the crown the value is 3.6; the ball's
        // upper-left rim adds about 1.2, its lower right takes as much away, and the noise then
        // breaks up the bands.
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

// Like the tree's crown, but cut flat at the ground, with cx as the middle and groundY as the base
// line.
void Bush(Image8& img, float cx, float groundY, float w, int seed, Light light) {
  Image8 layer(int(w) + 8, int(w * 0.7f) + 8, 0);
  const float ly = float(layer.h) - 2;
  std::vector<V2> c;
  std::vector<float> r;
  // Wider bushes get more balls: 5 at w = 40 and 7 at w = 80.
  const int n = 3 + int(w / 20);
  for (int i = 0; i < n; ++i) {
    const float t = (float(i) + 0.5f) / float(n);
    const float rr = w * (0.2f + 0.1f * std::sin(t * 3.14f)) + Hash(seed, i) * 3;
    c.push_back({4 + t * w, ly - rr * 0.55f - w * 0.12f * std::sin(t * 3.14f)});
    r.push_back(rr);
  }
  Fill(
      layer, Box{0, 0, layer.w, layer.h},
      [&](V2 p) {
        float d = 1e9f;
        for (size_t i = 0; i < c.size(); ++i) d = std::min(d, SdCircle(p, c[i], r[i]));
        return std::max(d, p.y - ly);
      },
      [&](int x, int y) {
        const V2 p{float(x) + 0.5f, float(y) + 0.5f};
        // Light depends on height alone: 4.2 at half the width above the ground, falling evenly to
        // 1.7 at the base, and rising further above that point.
        float pos = 4.2f - 2.5f * (p.y - (ly - w * 0.5f)) / (w * 0.5f);
        pos += (Noise(p.x, p.y, 2.5f, seed + 3) - 0.5f) * 1.6f;
        return int(Tone(ramp::Leaf(), int(std::lround(pos)), light));
      });
  Outline(layer, kOutline);
  img.blit(layer, int(cx - w / 2 - 4), int(groundY - ly), true);
}

// The rails and their outlines come first so that the pickets, one every 11 pixels, cover them. x1
// is exclusive for the rails; a picket starts only if it is more than 4 pixels short of x1.
void Fence(Image8& img, int x0, int x1, int groundY, Light light) {
  const Ramp wood = ramp::Wood();
  Rect(img, x0, groundY - 22, x1 - x0, 4, Tone(wood, 4, light));
  Rect(img, x0, groundY - 11, x1 - x0, 4, Tone(wood, 3, light));
  HLine(img, x0, x1, groundY - 23, kOutline);
  HLine(img, x0, x1, groundY - 18, kOutline);
  HLine(img, x0, x1, groundY - 12, kOutline);
  HLine(img, x0, x1, groundY - 7, kOutline);
  for (int x = x0 + 2; x < x1 - 4; x += 11) {
    std::vector<V2> picket{{float(x), float(groundY)},
                           {float(x), float(groundY - 26)},
                           {float(x) + 3, float(groundY - 30)},
                           {float(x) + 6, float(groundY - 26)},
                           {float(x) + 6, float(groundY)}};
    // The picket shape grown outwards by one or two pixels, filled dark underneath to leave an
    // outline on the sides and tip but none at the ground.
    std::vector<V2> out{{float(x) - 1, float(groundY)},
                        {float(x) - 1, float(groundY - 27)},
                        {float(x) + 3, float(groundY - 32)},
                        {float(x) + 7, float(groundY - 27)},
                        {float(x) + 7, float(groundY)}};
    Poly(img, out, kOutline);
    Fill(
        img, Box{x - 2, groundY - 33, x + 9, groundY + 1}, [&](V2 p) { return SdPolygon(p, picket); },
        [&](int px, int) { return int(Tone(ramp::Plaster(), px < x + 3 ? 7 : 5, light)); });
  }
}

// The post stands centred on x and the lamp is 110 pixels high. `lit` changes the glass and adds
// the glow; the metal keeps its grey tones at any time of day.
void Lamp(Image8& img, int x, int groundY, bool lit) {
  const Ramp g = ramp::Grey();
  if (lit) {
    // A soft pool of light around the lamp head.
    for (int j = -40; j <= 40; ++j)
      for (int i = -40; i <= 40; ++i) {
        const float d = std::sqrt(float(i * i + j * j)) / 40.0f;
        // The threshold rises with distance, so the lightened pixels thin out. At the centre 15 of
        // 16 pass, at half the radius (0.675) 5 of 16, and beyond about 29 pixels none, so the
        // 40-pixel circle shows no hard rim.
        if (d < 1 && Bayer(x + i, groundY - 92 + j) > d * 1.25f + 0.05f) {
          const int px = x + i, py = groundY - 92 + j;
          // The square around the head may hang over the picture edge, so the position is tested
          // before at() reads it.
          if (!img.inside(px, py)) continue;
          const uint8_t v = img.at(px, py);
          // Only sky indices are raised, by two steps and no further than kSky + 7. This keeps the
          // result inside the sky ramp and leaves houses or trees behind the lamp unchanged.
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
  std::vector<V2> head{{float(x) - 9, float(groundY) - 88},
                       {float(x) + 9, float(groundY) - 88},
                       {float(x) + 6, float(groundY) - 104},
                       {float(x) - 6, float(groundY) - 104}};
  std::vector<V2> headOut{{float(x) - 11, float(groundY) - 87},
                          {float(x) + 11, float(groundY) - 87},
                          {float(x) + 7, float(groundY) - 106},
                          {float(x) - 7, float(groundY) - 106}};
  Poly(img, headOut, kOutline);
  Poly(img, head, lit ? kLampGlow : uint8_t(kTeal + 5));
  Rect(img, x - 8, groundY - 109, 16, 4, g[5]);
  Frame(img, x - 9, groundY - 110, 18, 6, kOutline);
  VLine(img, x, groundY - 104, groundY - 88, lit ? kCream : uint8_t(kTeal + 7));
}

// Kind 1 is the octagon, kind 2 the yellow diamond, and any other kind the blue disc with an
// arrow. Only the arrow uses dir. r excludes the outline, which adds 1.5 to 2 pixels.
void SignFace(Image8& img, float cx, float cy, float r, int kind, int dir) {
  if (kind == 1) {
    // Octagonal stop sign.
    std::vector<V2> o, in;
    for (int i = 0; i < 8; ++i) {
      // The half step puts the corners at 22.5, 67.5 degrees and so on, so the octagon has flat
      // sides at top, bottom, left and right. r reaches to the corners, so the flat sides lie a
      // little closer to the centre.
      const float a = (float(i) + 0.5f) * 3.14159f / 4;
      o.push_back({cx + std::cos(a) * (r + 1.5f), cy + std::sin(a) * (r + 1.5f)});
      in.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    Poly(img, o, kOutline);
    Poly(img, in, kWhite);
    std::vector<V2> in2;
    // Shrinking the white octagon towards the centre leaves the outer 18 percent as a white border
    // around the red.
    for (auto& p : in) in2.push_back({cx + (p.x - cx) * 0.82f, cy + (p.y - cy) * 0.82f});
    Fill(
        img, Box{int(cx - r), int(cy - r), int(cx + r) + 2, int(cy + r) + 2}, [&](V2 p) { return SdPolygon(p, in2); },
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
  Fill(
      img, Box{int(cx - r) - 1, int(cy - r) - 1, int(cx + r) + 2, int(cy + r) + 2},
      [&](V2 p) {
        return SdCircle(p, {cx, cy}, r);
      },
      [&](int x, int y) {
        const float nx = (float(x) + 0.5f - cx) / r, ny = (float(y) + 0.5f - cy) / r;
        // The middle gives 4, the upper-left rim 4.3 + 1.6, rounded to 6, and the lower right 3.
        // The clamp keeps the sum inside the blue ramp, which matters because kSignBlue is added
        // directly, without Ramp's own limits.
        return int(kSignBlue + std::clamp(Lit(nx, ny, 4.3f, 1.6f), 2, 6));
      });
  // The arrow, built pointing right and turned to dir.
  auto turn = [&](float ax, float ay) -> V2 {
    // With y growing downwards, 1 points left, 2 down, 3 up and everything else right. Left is a
    // mirror image, which looks the same as a half turn because the arrow is symmetric about its
    // axis.
    switch (dir) {
      case 1: return {cx - ax, cy + ay};
      case 2: return {cx - ay, cy + ax};
      case 3: return {cx + ay, cy - ax};
      default: return {cx + ax, cy + ay};
    }
  };
  // The arrow is laid out in tenths of the radius, so it scales with the sign: at r = 20 the tip
  // at 7 lies 14 pixels from the centre.
  const float s = r / 10;
  std::vector<V2> arrow{turn(-6 * s, -2.2f * s), turn(1 * s, -2.2f * s), turn(1 * s, -5.5f * s), turn(7 * s, 0),
                        turn(1 * s, 5.5f * s),   turn(1 * s, 2.2f * s),  turn(-6 * s, 2.2f * s)};
  Poly(img, arrow, kWhite);
}

void SignPost(Image8& img, int x, int groundY, int kind, int dir, float size) {
  // `size` is the diameter of the face, which is centred on the top of the post. With size 20 the
  // post is 52 pixels high and the face spans 42 to 62 above the ground, plus its outline.
  const int top = groundY - int(size * 2.6f);
  Rect(img, x - 3, top, 6, groundY - top, kOutline);
  Rect(img, x - 2, top, 2, groundY - top, kGrey + 10);
  Rect(img, x, top, 2, groundY - top, kGrey + 7);
  SignFace(img, float(x) + 0.5f, float(top), size / 2, kind, dir);
}

// Three bands: paving from y0 to kerbY, five rows of kerb, then asphalt up to y1 (exclusive).
void Street(Image8& img, int y0, int kerbY, int y1, Light light) {
  const Ramp pave = ramp::Pave(), asph = ramp::Asphalt();
  for (int y = y0; y < kerbY; ++y)
    for (int x = 0; x < img.w; ++x) {
      const int row = (y - y0) / 16;
      // Slabs are 24 x 16 pixels and every second row is shifted by half a slab. The first row and
      // column of a slab are the dark joint, and the ones after them a light edge, which makes the
      // slab look raised.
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
      // The grain moves the tone between 2 and 4; the first five rows below the kerb are 0.6
      // darker, which reads as its shadow.
      const float pos = 3.0f + (n - 0.5f) * 1.4f + (y - kerbY < 10 ? -0.6f : 0.0f);
      img.set(x, y, Tone(asph, int(std::lround(pos)), light));
    }
  // The centre line runs midway down the asphalt, in 36-pixel dashes every 64 pixels, and is left
  // out when there are 30 rows or fewer from kerbY to y1.
  const int cy = (kerbY + 5 + y1) / 2;
  if (y1 - kerbY > 30)
    for (int x = 10; x < img.w; x += 64) Rect(img, x, cy - 2, 36, 4, Tone(ramp::Plaster(), 7, light));
}

void Flower(Image8& img, int x, int y, const Ramp& petals) {
  // The stem starts in the flower head itself, so the lower petal and the yellow centre must be
  // set after it.
  VLine(img, x, y, y + 6, kLeaf + 3);
  img.set(x - 1, y, petals[5]);
  img.set(x + 1, y, petals[5]);
  img.set(x, y - 1, petals[6]);
  img.set(x, y + 1, petals[4]);
  img.set(x, y, kSignYellow + 6);
}

// ---- figures ----
//
// The figures follow the town's sprites: the boy in a blue cap, yellow shirt, blue shorts
// and red shoes; the girl with golden pigtails tied with red bows, a pink dress and red
// shoes; the father in a sand-coloured coat, grey trousers, a brown hat and dark glasses.
// They are designed in units of 1/100 of their height with the feet at y 0, facing right.

namespace {

// Turns figure units into layer pixels: ox, oy is the point between the feet, u the pixels per
// unit, and heights are negative because y grows downwards. dirx = -1 mirrors the figure, so poses
// are written once, facing right.
struct Rig {
  Image8* layer;
  float ox, oy, u, dirx;
  V2 pivot{0, 0};  // units; the upper body turns round it by `lean` radians
  float lean = 0;
  V2 P(float ux, float uy) const { return {ox + ux * u * dirx, oy + uy * u}; }
  // A point of the upper body, turned forward round the pivot.
  V2 U(float ux, float uy) const {
    // Turns in figure units before P mirrors, so a positive lean tips forward whichever way the
    // figure faces. With lean 0.28, a point 43 units above the pivot moves about 12 units forward
    // and sinks by less than 2.
    const float dx = ux - pivot.x, dy = uy - pivot.y;
    const float c = std::cos(lean), s = std::sin(lean);
    return P(pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c);
  }
};

// A limb from a to b: `sleeve` (0..1) of its length in cloth, the rest in skin (or all cloth).
void Limb(Image8& l, V2 a, V2 b, float w, const Ramp& cloth, const Ramp& skin, float sleeve, float base) {
  if (sleeve >= 1) {
    ShadedLimb(l, a, b, w, cloth, base);
    return;
  }
  const V2 m = a + (b - a) * sleeve;
  // The skin part comes first and the sleeve is slightly wider, so the cuff overlaps the arm at m.
  // A sleeve of 0 leaves only skin.
  ShadedLimb(l, m, b, w * 0.85f, skin, base + 0.4f);
  if (sleeve > 0) ShadedLimb(l, a, m, w * 1.05f, cloth, base);
}

// The shoe sits 3 units ahead of the foot point. Child passes dirx 0 for the front view, which
// centres it instead.
void Shoe(Image8& l, V2 foot, float u, float dirx, const Ramp& r, float shade) {
  ShadedEllipse(l, foot.x + 3 * u * dirx, foot.y - 1.5f * u, 7.5f * u, 4.2f * u, r, 4.3f - shade, 1.5f);
}

}  // namespace

// Child 1 is the girl, any other number the boy. Facing 1 looks left, 2 towards the viewer,
// anything else right. x, groundY is the point between the feet and scale the nominal height in
// pixels. Parts are laid over one another from the far side to the near side, so moving a block
// changes what covers what.
void Child(Image8& img, int child, float x, float groundY, float scale, const Pose& pose) {
  const float u = scale / 100.0f;
  Image8 layer(int(scale * 1.2f) + 24, int(scale * 1.15f) + 20, 0);
  const bool front = pose.facing == 2;
  Rig rig{&layer, float(layer.w) / 2, float(layer.h) - 6, u, pose.facing == 1 ? -1.0f : 1.0f};
  auto P = [&](float a, float b) { return rig.P(a, b); };
  const float dirx = rig.dirx;
  const bool girl = child == 1;
  const Ramp skin = ramp::Skin(), shirt = girl ? ramp::Pink() : ramp::Yellow(), shorts = ramp::Blue();
  const Ramp hair = girl ? ramp::HairGold() : ramp::HairBrown(), shoes = ramp::Red(), cap = ramp::Blue();
  const float swing[4] = {1.0f, 0.0f, -1.0f, 0.0f};
  // A four-step walk: one leg forward, legs together, that leg back, together again. The mask lets
  // the phase count on past 3. On the odd steps, when the legs pass, `bob` lifts the body by 1.5
  // units.
  const float s = pose.walking ? swing[pose.phase & 3] : 0.0f;
  const float bob = pose.walking && (pose.phase & 1) ? -1.5f : 0.0f;

  auto leg = [&](float side, float sw, float shade) {
    const V2 hip = P(side * (front ? 5.5f : 1.5f), -24 + bob);
    // The foot swings up to 10 units either way, and the one at the back is raised by 2.5 so that
    // it seems to push off.
    const V2 foot = P(side * (front ? 5.5f : 0) + sw * 10, -4 + (pose.walking && sw < -0.5f ? -2.5f : 0.0f));
    ShadedLimb(layer, hip, foot, 8.5f * u, skin, 4.4f - shade);
    // The sock is the lower 38 percent of the leg, drawn again half a unit wider so that it fully
    // covers the skin.
    const V2 sock = hip + (foot - hip) * 0.62f;
    ShadedLimb(layer, sock, foot, 9 * u, ramp::Grey(), 14.0f - shade * 2);
    Shoe(layer, foot, u, front ? 0.0f : dirx, shoes, shade);
  };
  // Returns the hand position so that the basket can hang from it. Waving puts the hand 19 units
  // above the shoulder instead of below it.
  auto arm = [&](float side, float sw, float shade, bool waving) {
    const V2 sh = P(side * (front ? 11.5f : 2.0f), -46 + bob);
    V2 hand = sh + V2{(front ? side * 3.0f : sw * 11.0f * dirx) * u, 19 * u};
    if (waving) hand = sh + V2{side * 9 * u * (front ? 1.0f : dirx), -19 * u};
    Limb(layer, sh, hand, 7.5f * u, shirt, skin, 0.38f, 4.2f - shade);
    ShadedEllipse(layer, hand.x, hand.y, 4.4f * u, 4.4f * u, skin, 5 - shade, 1.4f);
    return hand;
  };

  // Behind the body: the far arm and leg.
  if (!front) {
    // Far arm and near leg take s, far leg and near arm take -s, so arms and legs swing crosswise
    // as in a real walk. The larger shade value darkens the far limbs and sets them apart. The
    // front view passes 0 for all swings and shows walking only by the bob.
    arm(-1, s, 1.2f, false);
    leg(-1, -s, 1.0f);
  }
  if (girl) {
    const std::vector<V2> dress{P(-8, -50 + bob), P(8, -50 + bob), P(15, -21 + bob), P(-15, -21 + bob)};
    const V2 m = P(0, -36 + bob);
    if (front) {
      leg(-1, 0, 0.5f);
      leg(1, 0, 0);
    } else {
      leg(1, s, 0);
    }
    Shaded(
        layer, BoxAround(m.x, m.y, 20 * u, 20 * u), [&](V2 p) { return SdPolygon(p, dress) - 2.5f * u; }, shirt, m.x,
        m.y, 16 * u, 16 * u, 4.7f, 1.5f);
    // Hem and collar.
    for (float t = -14; t <= 14; t += 0.5f) layer.set(int(P(t, -20 + bob).x), int(P(t, -20 + bob).y), shirt[2]);
    Ellipse(layer, P(0, -49 + bob).x, P(0, -49 + bob).y, 8.5f * u, 3 * u, kWhite);
  } else {
    Shaded(
        layer, BoxAround(P(0, -24 + bob).x, P(0, -24 + bob).y, 14 * u, 9 * u),
        [&](V2 p) {
          return SdRoundBox(p, P(0, -25 + bob), {11.5f * u, 6 * u}, 3 * u);
        },
        shorts, P(0, -25 + bob).x, P(0, -25 + bob).y, 12 * u, 6 * u, 3.6f, 1.2f);
    if (front) {
      leg(-1, 0, 0.5f);
      leg(1, 0, 0);
    } else {
      leg(1, s, 0);
    }
    Shaded(
        layer, BoxAround(P(0, -38 + bob).x, P(0, -38 + bob).y, 14 * u, 15 * u),
        [&](V2 p) {
          return SdRoundBox(p, P(0, -38 + bob), {(front ? 12.5f : 10.5f) * u, 12 * u}, 5 * u);
        },
        shirt, P(0, -40 + bob).x, P(0, -40 + bob).y, 12 * u, 12 * u, 4.8f, 1.4f);
    // A blue stripe across the shirt.
    const V2 st = P(0, -38 + bob);
    for (int yy = int(st.y - 1.5f * u); yy < int(st.y + 1.5f * u); ++yy)
      for (int xx = int(st.x - 12 * u); xx <= int(st.x + 12 * u); ++xx)
        if (xx >= 0 && yy >= 0 && xx < layer.w && yy < layer.h) {
          // Only pixels in the shirt's colours are changed, and each keeps its step: shirt entry 5
          // becomes blue entry 5. The stripe thus follows the shading and stops at the shirt's
          // edge; the near arm, painted later, stays plain.
          const uint8_t v = layer.at(xx, yy);
          if (v >= shirt.first && v < shirt.first + 8) layer.at(xx, yy) = uint8_t(kClothBlue + (v - shirt.first));
        }
  }
  // The near arm, maybe with the basket.
  V2 hand;
  if (front) {
    arm(-1, 0, 0.6f, false);
    hand = arm(1, 0, 0, pose.wave);
  } else {
    hand = arm(1, -s, 0, pose.wave);
  }
  // A waving hand is above the head, so the basket is left out of that pose.
  if (pose.basket && !pose.wave) {
    const V2 bc = hand + V2{1.5f * u * dirx, 10 * u};
    Fill(
        layer, BoxAround(bc.x, bc.y, 12 * u, 10 * u),
        [&](V2 p) { return std::max(SdEllipse(p, bc, 10.5f * u, 8.5f * u), bc.y - 1 * u - p.y); },
        [&](int px, int py) { return int(kWood + ((((px + py) / std::max(1, int(u * 2))) % 2) ? 5 : 4)); });
    Fill(
        layer, BoxAround(bc.x, bc.y - 6 * u, 11 * u, 10 * u),
        [&](V2 p) { return std::max(std::fabs(SdEllipse(p, bc, 8.5f * u, 10 * u)) - 1.1f * u, p.y - bc.y); },
        [&](int, int) { return int(kWood + 3); });
    Ellipse(layer, bc.x - 4 * u * dirx, bc.y - 1.5f * u, 3.5f * u, 2.5f * u, kLeaf + 5);
    Ellipse(layer, bc.x + 3.5f * u * dirx, bc.y - 2 * u, 4 * u, 2.2f * u, kSand + 6);
  }

  // Head: hair behind, the face, then cap or fringe.
  const V2 hc = P(front ? 0.0f : 2.0f, -72 + bob);
  const float hr = 23 * u;
  if (girl) {
    for (int side = -1; side <= 1; side += 2) {
      // In profile only one pigtail is drawn, on the side away from the face; the bows further
      // down follow the same rule.
      if (!front && side == 1) continue;
      const V2 pc = front ? hc + V2{float(side) * 25 * u, 6 * u} : hc + V2{-21 * u * dirx, 7 * u};
      ShadedEllipse(layer, pc.x, pc.y, 7.5f * u, 11.5f * u, hair, 4.4f, 1.4f);
    }
  }
  ShadedEllipse(layer, hc.x, hc.y, hr + 1, hr, hair, 3.8f, 1.2f);  // the back of the hair
  // In profile the face is smaller than the hair and pushed forward, which leaves hair visible at
  // the back of the head.
  const V2 fc = front ? hc + V2{0, 1.5f * u} : hc + V2{5 * u * dirx, 1.5f * u};
  Fill(
      layer, BoxAround(fc.x, fc.y, hr, hr), [&](V2 p) { return SdEllipse(p, fc, (front ? 21.5f : 19.5f) * u, 21 * u); },
      [&](int px, int py) {
        const float nx = (float(px) - fc.x) / (20 * u), ny = (float(py) - fc.y) / (21 * u);
        return int(skin[Lit(nx, ny, 5.2f, 1.1f)]);
      });
  if (!front) {
    const V2 ear = hc + V2{-3 * u * dirx, 2 * u};
    ShadedEllipse(layer, ear.x, ear.y, 4.2f * u, 5.2f * u, skin, 4.3f, 1.0f);
    layer.set(int(ear.x), int(ear.y), skin[3]);
  } else {
    for (int side = -1; side <= 1; side += 2)
      ShadedEllipse(layer, hc.x + float(side) * 22 * u, hc.y + 3 * u, 3.8f * u, 5 * u, skin, 4.3f, 1.0f);
  }
  if (!girl) {
    // The blue cap: dome and brim.
    Shaded(
        layer, BoxAround(hc.x, hc.y - 10 * u, hr + 3, hr),
        [&](V2 p) {
          // The dome is a circle slightly larger than the head, cut off 6 units above its centre.
          // The brim is drawn next to hide the straight cut.
          return std::max(SdCircle(p, hc + V2{0, 1 * u}, hr + 1.5f * u), p.y - (hc.y - 6 * u));
        },
        cap, hc.x, hc.y - 12 * u, hr, hr * 0.7f, 4.7f, 1.5f);
    if (front) ShadedEllipse(layer, hc.x, hc.y - 6 * u, hr * 0.95f, 3.6f * u, cap, 3.0f, 0.6f);
    else ShadedEllipse(layer, hc.x + 17 * u * dirx, hc.y - 6.5f * u, 13 * u, 3.3f * u, cap, 3.0f, 0.6f);
    Disc(layer, hc.x + (front ? 0.0f : 4 * u * dirx), hc.y - 14 * u, 3.2f * u, kWhite);
  } else {
    Shaded(
        layer, BoxAround(hc.x, hc.y - 8 * u, hr + 3, hr),
        [&](V2 p) {
          // The absolute sine gives the fringe a scalloped lower edge, with locks about 12.6 units
          // wide and 2.5 deep.
          const float fr = hc.y - 8 * u + 2.5f * u * std::fabs(std::sin((p.x - hc.x) / (4.0f * u)));
          return std::max(SdCircle(p, hc, hr + 1.2f * u), p.y - fr);
        },
        hair, hc.x, hc.y - 12 * u, hr, hr * 0.7f, 4.6f, 1.5f);
    // Red bows where the pigtails are tied.
    for (int side = -1; side <= 1; side += 2) {
      if (!front && side == 1) continue;
      const V2 b = front ? hc + V2{float(side) * 20 * u, -6 * u} : hc + V2{-15 * u * dirx, -8 * u};
      Poly(layer, {b, b + V2{-5 * u, -4.5f * u}, b + V2{-5 * u, 4.5f * u}}, kClothRed + 5);
      Poly(layer, {b, b + V2{5 * u, -4.5f * u}, b + V2{5 * u, 4.5f * u}}, kClothRed + 4);
      Disc(layer, b.x, b.y, 1.8f * u, kClothRed + 6);
    }
  }
  // Eyes, cheeks and a smile.
  const float eyes[2] = {front ? -7.5f : 9.0f, front ? 7.5f : 18.5f};
  for (int k = 0; k < 2; ++k) {
    const V2 e = hc + V2{eyes[k] * u * (front ? 1.0f : dirx), 3 * u};
    const float ew = (!front && k == 0) ? 2.0f : 2.5f;
    Ellipse(layer, e.x, e.y, ew * u, 3.8f * u, kOutline);
    layer.set(int(e.x - 0.6f * u), int(e.y - 1.6f * u), kWhite);
  }
  for (float cxu : front ? std::vector<float>{-13, 13} : std::vector<float>{19.5f}) {
    const V2 c = hc + V2{cxu * u * (front ? 1.0f : dirx), 10 * u};
    Ellipse(layer, c.x, c.y, 3.2f * u, 1.9f * u, kClothPink + 5);
  }
  {
    const V2 m = hc + V2{(front ? 0.0f : 14.5f) * u * (front ? 1.0f : dirx), 12.5f * u};
    Fill(
        layer, BoxAround(m.x, m.y, 5 * u, 4 * u),
        [&](V2 p) {
          // A ring around a point above m, limited to its lower part, leaves an upturned arc 1.5
          // units thick as the smile.
          return std::max(std::fabs(SdCircle(p, m + V2{0, -3.2f * u}, 4.2f * u)) - 0.75f * u, m.y - 1.6f * u - p.y);
        },
        [&](int, int) { return int(kOutlineWarm); });
  }
  // The outline waits until every part is on the layer, so it runs round the whole figure and not
  // between arm, body and head.
  Outline(layer, kOutline);
  img.blit(layer, int(x - rig.ox), int(groundY - rig.oy), true);
}

// Always drawn in profile: facing 1 looks left and everything else right. The legs stand on P,
// while body, head and shoulders go through U, so sneaking bends him without lifting his feet.
void Father(Image8& img, float x, float groundY, float scale, const Pose& pose, bool sneak, bool sign) {
  const float u = scale / 100.0f;
  Image8 layer(int(scale * 1.1f) + 30, int(scale * 1.1f) + 20, 0);
  Rig rig{&layer, float(layer.w) / 2, float(layer.h) - 6, u, pose.facing == 1 ? -1.0f : 1.0f};
  const float dirx = rig.dirx;
  rig.pivot = {0, -46};
  rig.lean = sneak ? 0.28f : 0.0f;
  const float crouch = sneak ? 5.0f : 0.0f;
  // Crouching lowers the pivot by 5 units, and U adds the same 5 to every point, so the upper body
  // moves down as one piece. The hip at (0, -46) lands exactly on the pivot and therefore stays
  // put however far he leans.
  rig.pivot.y += crouch;
  auto P = [&](float a, float b) { return rig.P(a, b); };
  auto U = [&](float a, float b) { return rig.U(a, b + crouch); };
  // The trousers use an eight-step window of the grey ramp, so their tones are limited to kGrey +
  // 3 up to kGrey + 10.
  const Ramp coat = ramp::Sand(), trousers = R(kGrey + 3, 8), skin = ramp::Skin(), hat = ramp::HairBrown();
  const Ramp shoes = ramp::HairBrown();
  const float swing[4] = {1.0f, 0.0f, -1.0f, 0.0f};
  const float s = pose.walking ? swing[pose.phase & 3] : 0.0f;

  auto leg = [&](float sw, float shade) {
    const V2 hip = U(0, -46);
    const V2 foot = P(sw * 13 + (sneak ? 4 : 0), -3 + (pose.walking && sw < -0.5f ? -3.0f : 0.0f));
    // The knee is the midpoint of hip and foot pushed forwards: 7 units when sneaking, otherwise
    // 2, and 4 at full stride.
    const V2 knee = (hip + foot) * 0.5f + V2{(sneak ? 7.0f : 2.0f + std::fabs(sw) * 2) * u * dirx, 0};
    ShadedLimb(layer, hip, knee, 10 * u, trousers, 4.0f - shade);
    ShadedLimb(layer, knee, foot, 9 * u, trousers, 4.0f - shade);
    Fill(
        layer, BoxAround(foot.x + 3 * u * dirx, foot.y - 1.5f * u, 9 * u, 5 * u),
        [&](V2 p) {
          return SdEllipse(p, foot + V2{3.5f * u * dirx, -1.5f * u}, 8 * u, 3.6f * u);
        },
        [&](int, int py) { return int(shoes[float(py) < foot.y - 2 * u ? 4 - int(shade) : 2]); });
  };
  auto arm = [&](float sw, float shade, bool forward) {
    const V2 sh = U(1, -78);
    // The forward pose ignores the swing and holds the hand at a fixed point that leans with the
    // body; otherwise the hand hangs 27 units below the shoulder and swings by up to 10.
    V2 hand = forward ? U(17, -60) : sh + V2{sw * 10 * u * dirx, 27 * u};
    const V2 elbow = forward ? U(9, -62) : (sh + hand) * 0.5f + V2{-1.5f * u * dirx, 0};
    ShadedLimb(layer, sh, elbow, 9 * u, coat, 4.2f - shade);
    ShadedLimb(layer, elbow, hand, 8.5f * u, coat, 4.2f - shade);
    ShadedEllipse(layer, hand.x, hand.y, 4 * u, 4 * u, skin, 5 - shade, 1.3f);
    return hand;
  };
  // The far arm and both legs come before the coat so that it covers shoulder and hips; the near
  // arm waits until the head is done.
  arm(-s, 1.3f, false);
  leg(-s, 1.0f);
  leg(s, 0);
  // The coat: shoulders to the knees, a little wider at the hem, belted.
  {
    const std::vector<V2> body{U(-9, -82), U(9, -82), U(13, -36), U(-13, -36)};
    const V2 m = U(0, -60);
    Shaded(
        layer, BoxAround(m.x, m.y, 30 * u, 30 * u), [&](V2 p) { return SdPolygon(p, body) - 3 * u; }, coat, m.x, m.y,
        14 * u, 22 * u, 4.6f, 1.4f);
    const V2 b0 = U(-12, -54), b1 = U(12, -54);
    Stroke(layer, b0.x, b0.y, b1.x, b1.y, 3 * u, kSand + 2);
    const V2 buckle = U(6, -54);
    // The lower limit of 2 pixels keeps the buckle visible on small figures, where 3 units at
    // scale 60 would be cut down to 1 pixel.
    Rect(layer, int(buckle.x - 1.5f * u), int(buckle.y - 2 * u), std::max(2, int(3 * u)), std::max(2, int(4 * u)),
         kSignYellow + 4);
    // Lapel.
    const V2 l0 = U(2, -82), l1 = U(8, -66);
    Stroke(layer, l0.x, l0.y, l1.x, l1.y, 1.6f * u, kSand + 2);
  }
  // Head: neck, face, fedora, dark glasses.
  const V2 neck = U(3, -84);
  ShadedLimb(layer, neck, U(4, -89), 6 * u, skin, 4.0f);
  const V2 hc = U(5, -93);
  const float hr = 9.5f * u;
  ShadedEllipse(layer, hc.x, hc.y, hr, hr * 1.1f, skin, 5.0f, 1.2f);
  ShadedEllipse(layer, hc.x - 3 * u * dirx, hc.y + 1 * u, 2.5f * u, 3.5f * u, skin, 4.2f, 1.0f);
  ShadedEllipse(layer, hc.x + 9 * u * dirx, hc.y + 1.5f * u, 2.2f * u, 2.6f * u, skin, 4.6f, 1.0f);  // nose
  Shaded(
      layer, BoxAround(hc.x, hc.y - 9 * u, 11 * u, 8 * u),
      [&](V2 p) {
        return SdRoundBox(p, hc + V2{0, -10.5f * u}, {8 * u, 6 * u}, 3 * u);
      },
      hat, hc.x, hc.y - 11 * u, 8 * u, 6 * u, 4.0f, 1.3f);
  ShadedEllipse(layer, hc.x + 1 * u * dirx, hc.y - 5 * u, 15 * u, 2.6f * u, hat, 3.0f, 0.7f);
  Rect(layer, int(hc.x - 8 * u), int(hc.y - 8 * u), int(16 * u), std::max(1, int(1.6f * u)), kOutline);
  // RoundRect takes the left edge, so facing left needs the width subtracted: the glasses cover 2
  // to 9 units ahead of the centre facing right, and -9 to -2 facing left.
  RoundRect(layer, int(hc.x + 2 * u * dirx - (dirx < 0 ? 7 * u : 0)), int(hc.y - 1.5f * u), int(7 * u),
            std::max(2, int(3.4f * u)), 1, kOutline);
  layer.set(int(hc.x + 4 * u * dirx), int(hc.y - 0.5f * u), kGrey + 9);
  // Mouth.
  Stroke(layer, hc.x + 4 * u * dirx, hc.y + 5 * u, hc.x + 6.5f * u * dirx, hc.y + 5 * u, 1.2f * u, kOutlineWarm);
  // The near arm: forward while he sneaks, holding a sign if he has one.
  const V2 hand = arm(s, 0, sneak);
  if (sign) {
    // Sneaking, he holds the sign low and well ahead; upright, it stands almost straight above the
    // hand.
    const V2 top = hand + V2{(sneak ? 17.0f : 4.0f) * u * dirx, (sneak ? -14.0f : -30.0f) * u};
    Stroke(layer, hand.x, hand.y + 8 * u, top.x, top.y, 2.8f * u, kGrey + 9);
    // Facing left selects the left arrow, so the sign points the way he faces.
    SignFace(layer, top.x, top.y - 6 * u, 9 * u, 0, dirx < 0 ? 1 : 0);
    // The pole was drawn across the hand, so the hand is painted once more on top to look as if it
    // grips the pole.
    ShadedEllipse(layer, hand.x, hand.y, 4 * u, 4 * u, skin, 5, 1.3f);
  }
  Outline(layer, kOutline);
  img.blit(layer, int(x - rig.ox), int(groundY - rig.oy), true);
}

}  // namespace scr
