// The full-screen backgrounds of the front-end scenes (Wnd0, Wnd5 .. Wnd9). Each keeps the
// band where its scene writes texts calm and dark, so the white glyphs with their dark
// outline read well, and puts its story at the edges.
#include "palette/palette.h"
#include "screens/lettering.h"
#include "screens/scenery.h"
#include "screens/screens.h"

namespace scr {

using namespace mk::pal;

namespace {

// A wooden picture or window frame around the inside (x, y, w, h), `t` thick.
void WoodFrame(Image8& img, int x, int y, int w, int h, int t, const Ramp& r = ramp::Wood()) {
  // This also fills the opening with the outline colour, so callers paint the inside after calling
  // WoodFrame(), not before.
  Rect(img, x - t - 1, y - t - 1, w + 2 * t + 2, h + 2 * t + 2, kOutline);
  for (int j = -t; j < h + t; ++j)
    for (int i = -t; i < w + t; ++i) {
      if (i >= 0 && i < w && j >= 0 && j < h) continue;
      // The top bar widens by one pixel per row outwards, which cuts its right corner at 45
      // degrees. At the left corner the left bar wins, because it is tested first below.
      const bool top = j < 0 && i - j >= 0 && (w - 1 - i) - j >= 0;
      const bool bottom =
          j >= h && i + (j - h) < w + t && i - (j - h) >= -t && (w - 1 - i) + (j - h + 1) >= 0 && i + (j - h + 1) >= 0;
      const bool left = i < 0;
      int tone = left ? 5 : top ? 6 : bottom ? 3 : 4;
      // What remains is the right bar; it shares tone 3 with the bottom, so the light seems to
      // come from the top left.
      if (!left && !top && !bottom) tone = 3;
      // The outermost row and column on the lit sides get the brightest tone, over whatever the
      // bar had.
      if (j == -t || i == -t) tone = 7;
      img.set(x + i, y + j, r[tone]);
    }
  Frame(img, x - 1, y - 1, w + 2, h + 2, kOutline);
}

// A vase of flowers, base on (x, y).
void Vase(Image8& img, int x, int y) {
  // Seven stems fan out from -1.1 to about 1.1 radians. The middle one ends about 62 pixels above
  // the base, the outer ones about 53 above it and 23 to the side.
  for (int k = 0; k < 7; ++k) {
    const float a = -1.1f + float(k) * 0.37f;
    const float ex = float(x) + std::sin(a) * 26, ey = float(y) - 46 - std::cos(a) * 16;
    Stroke(img, float(x), float(y) - 26, ex, ey, 2, kLeaf + 3);
    const Ramp petal = k % 3 == 0 ? ramp::Pink() : k % 3 == 1 ? ramp::Yellow() : ramp::Violet();
    Disc(img, ex, ey, 5.5f, kOutline);
    // Counted from the end of the ramp, so the 4-entry violet works as well as the 8-entry pink
    // and yellow.
    Disc(img, ex, ey, 4.5f, petal[petal.len - 2]);
    Disc(img, ex - 1, ey - 1, 2, petal[petal.len - 1]);
    img.set(int(ex), int(ey), kSignYellow + 3);
  }
  // The vase is painted after the flowers so that it covers the lower ends of the stems, and on
  // its own small image so that Outline() follows the vase alone.
  Image8 v(36, 34, 0);
  Fill(
      v, Box{0, 0, 36, 34},
      [](V2 p) {
        // The smaller of two distances joins the shapes: a round body and a neck.
        return std::min(SdEllipse(p, {18, 22}, 14, 11), SdBox(p, {18, 6}, {7, 7}));
      },
      [](int i, int) {
        return int(kTeal + (i < 14 ? 5 : i < 22 ? 4 : 3));
      });
  Outline(v, kOutline);
  img.blit(v, x - 18, y - 34, true);
}

// Makes `count` attempts, not `count` pieces: one that falls into `avoid` is dropped without a
// replacement. Position, colour and shape come from the attempt number and the seed.
void Confetti(Image8& img, int count, int seed, Box avoid) {
  const uint8_t colours[] = {kSignRed + 5,    kSignYellow + 6, kSignBlue + 5,
                             kClothGreen + 5, kClothPink + 5,  kViolet + 3};
  for (int i = 0; i < count; ++i) {
    const int x = int(Hash(i, 1, seed) * 640), y = int(Hash(i, 2, seed) * 480);
    // The 6 pixel margin keeps pieces, up to 3 pixels across, clear of the box's edge.
    if (x > avoid.x0 - 6 && x < avoid.x1 + 6 && y > avoid.y0 - 6 && y < avoid.y1 + 6) continue;
    // The remainder keeps the index inside the six colours even if the product should reach 6.
    const uint8_t c = colours[int(Hash(i, 3, seed) * 6) % 6];
    const int kind = int(Hash(i, 4, seed) * 3);
    if (kind == 0) {
      Rect(img, x, y, 3, 2, c);
    } else if (kind == 1) {
      Rect(img, x, y, 2, 3, c);
    } else {
      img.set(x, y, c);
      img.set(x + 1, y + 1, c);
      img.set(x + 2, y + 2, c);
    }
  }
}

// A string of pennants hanging between two points, sagging in the middle.
void Bunting(Image8& img, float x0, float y0, float x1, float y1, float sag, int seed) {
  // One pennant per 26 pixels of horizontal distance: from -10 to 650 that is 660 / 26, so 25. The
  // points have to be given left to right.
  const int n = int((x1 - x0) / 26);
  // 4t(1-t) is 0 at both ends and 1 in the middle, so `sag` is the drop in pixels at the centre.
  // Ends at y 6 and 10 with a sag of 40 put the middle at 48.
  auto at = [&](float t) { return V2{x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + sag * 4 * t * (1 - t)}; };
  for (int k = 0; k < 200; ++k) {
    const V2 a = at(float(k) / 200), b = at(float(k + 1) / 200);
    Stroke(img, a.x, a.y, b.x, b.y, 1.5f, kOutline);
  }
  const Ramp colours[] = {ramp::SignRed(), ramp::Gold(), ramp::SignBlue(), ramp::Green(), ramp::Pink()};
  for (int k = 0; k < n; ++k) {
    const float t = (float(k) + 0.5f) / float(n);
    // A pennant takes 0.7 of its slot, about 18 of 26 pixels, which leaves a gap to its
    // neighbours.
    const V2 a = at(t - 0.35f / float(n)), b = at(t + 0.35f / float(n));
    const V2 tip{(a.x + b.x) / 2, (a.y + b.y) / 2 + 22};
    // The seed shifts the colour order, so two strings above each other need not match: seed 2
    // starts on blue.
    const Ramp r = colours[(k + seed) % 5];
    Poly(img, {{a.x - 1, a.y - 1}, {b.x + 1, b.y - 1}, {tip.x, tip.y + 2}}, kOutline);
    Poly(img, {a, b, tip}, r[5]);
    // The half nearer the first point is repainted one tone lighter, as a fold.
    Poly(img, {a, {(a.x + b.x) / 2, (a.y + b.y) / 2}, tip}, r[6]);
  }
}

// (x, y) is the centre of the body. The string starts at y + 24 and is drawn first, so the knot,
// which reaches down to y + 25, covers its upper end.
void Balloon(Image8& img, float x, float y, const Ramp& r, float len) {
  for (int k = 0; k < 30; ++k) {
    const float t0 = float(k) / 30, t1 = float(k + 1) / 30;
    Stroke(img, x + std::sin(t0 * 9) * 3, y + 24 + t0 * len, x + std::sin(t1 * 9) * 3, y + 24 + t1 * len, 1, kGrey + 9);
  }
  Image8 b(44, 56, 0);
  Fill(
      b, Box{0, 0, 44, 56},
      [](V2 p) {
        return std::min(SdEllipse(p, {22, 24}, 17, 21), SdPolygon(p, {{19, 44}, {25, 44}, {22, 49}}));
      },
      [&](int i, int j) {
        const float nx = (float(i) - 22) / 17, ny = (float(j) - 24) / 21;
        // Light from above and slightly left: l runs from about 1 on the lit side to -1 opposite,
        // which gives tones 6 down to 2.
        const float l = -(nx * 0.6f + ny * 0.8f);
        int t = int(std::lround(4.2f + 2.0f * l));
        // 8 lies outside the ramp and serves as a mark for the white highlight, picked out in the
        // next line.
        if (nx > -0.55f && nx < -0.3f && ny > -0.65f && ny < -0.25f) t = 8;
        return int(t >= 8 ? kWhite : r[t]);
      });
  Outline(b, kOutline);
  img.blit(b, int(x) - 22, int(y) - 24, true);
}

// Distant houses and trees as one dark shape along baseY, with a few lit windows.
void Skyline(Image8& img, int baseY, const Ramp& r, int tone, int seed, bool lit, float height = 1.0f) {
  // Starts and ends beyond the picture's sides so that no gap shows at the edges; k numbers the
  // shapes, so each gets its own hash values.
  int x = -10, k = 0;
  while (x < 650) {
    const int w = 34 + int(Hash(k, 1, seed) * 40), h = int((18 + Hash(k, 2, seed) * 30) * height);
    const bool tree = Hash(k, 3, seed) > 0.7f;
    if (tree) {
      // The crown is centred on the top of the trunk, and its radius is held to h + 6 so that a
      // wide, low tree does not sink far below the base line.
      Disc(img, float(x + w / 2), float(baseY - h), std::min(float(w) * 0.45f, float(h) + 6), r[tone]);
      Rect(img, x + w / 2 - 3, baseY - h, 6, h, r[tone]);
    } else {
      Rect(img, x, baseY - h, w, h, r[tone]);
      Poly(img,
           {{float(x) - 3, float(baseY - h)},
            {float(x + w / 2), float(baseY - h) - float(w) * 0.4f * height},
            {float(x + w) + 3, float(baseY - h)}},
           r[tone]);
      // Windows sit on a grid of 14 by 12 pixels below the eaves. The hash takes the window's
      // position on the picture, so moving the skyline changes which ones are lit.
      if (lit)
        for (int wy = baseY - h + 6; wy < baseY - 6; wy += 12)
          for (int wx = x + 6; wx < x + w - 8; wx += 14)
            if (Hash(wx, wy, seed) > 0.5f) Rect(img, wx, wy, 4, 5, kSignYellow + 5);
    }
    // The next shape follows after a small gap, and the line along baseY ties them all together at
    // the foot.
    x += w + int(Hash(k, 4, seed) * 6);
    ++k;
  }
  Rect(img, 0, baseY, 640, 1, r[tone]);
}

// (x, y) is the centre of the head, and s scales all parts. Only the head takes the colour; stem
// and flag are in the outline colour.
void MusicNote(Image8& img, float x, float y, float s, uint8_t c) {
  Ellipse(img, x, y, 5.5f * s, 4 * s, kOutline);
  Ellipse(img, x, y, 4.5f * s, 3 * s, c);
  // At scale 0.9 the width would truncate to 1 pixel, so it is held at 2 or more.
  Rect(img, int(x + 3.5f * s), int(y - 22 * s), std::max(2, int(2 * s)), int(22 * s), kOutline);
  Stroke(img, x + 4.5f * s, y - 21 * s, x + 11 * s, y - 13 * s, 3 * s, kOutline);
}

}  // namespace

// ---- Wnd0: the stage-clear tally, a chalkboard outside the shop the errand led to ----

Image8 TallyBackground() {
  // Painted from back to front: wall, awning, windows, pavement, board, children, crates. Later
  // steps overwrite earlier ones, so the order matters.
  Image8 img(640, 480, 0);
  // The shop front: warm plaster wall, a striped awning on top, crates of fruit at the foot.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const float n = Noise(float(x), float(y), 6, 31);
      // The tone falls from 4.4 at the top to 3.6 at the bottom, with noise added to break up the
      // surface.
      img.at(x, y) = Dith(ramp::Plaster(), 4.4f + (n - 0.5f) * 0.8f - 0.8f * float(y) / 480, x, y);
    }
  for (int y = 0; y < 52; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool stripe = (x / 32) % 2 == 0;
      int t = y < 44 ? 5 : 3;
      if (y < 3) t = 6;
      img.at(x, y) = stripe ? ramp::SignRed()[t] : ramp::Plaster()[t + 2];
    }
  for (int x = 0; x < 640; x += 32)
    Disc(img, float(x) + 16, 50, 16, (x / 32) % 2 == 0 ? uint8_t(kSignRed + 4) : uint8_t(kPlaster + 6));
  HLine(img, 0, 640, 0, kOutline);
  for (int x = 0; x < 640; ++x)
    for (int y = 52; y < 70; ++y) {
      // The centre of the scallop in this pixel's own 32 pixel column: x = 70 gives 2 * 32 + 16 =
      // 80. The ring between radius 16 and 17.3 outlines the disc drawn above.
      const float cx = float((x / 32) * 32 + 16);
      if (std::fabs(float(x) + 0.5f - cx) < 16.5f && Len(V2{float(x) + 0.5f - cx, float(y) - 50}) > 16 &&
          Len(V2{float(x) + 0.5f - cx, float(y) - 50}) < 17.3f)
        img.at(x, y) = kOutline;
    }
  // Shop windows left and right, with shelves of goods.
  for (int side = 0; side < 2; ++side) {
    // The two windows mirror each other, both 22 pixels from the picture's side.
    const int wx = side == 0 ? 22 : 496, wy = 96, ww = 122, wh = 190;
    WoodFrame(img, wx, wy, ww, wh, 6, ramp::SignBlue());
    VGradient(img, wx, wy, ww, wh, ramp::Teal(), 5.5f, 2.5f);
    for (int s = 0; s < 3; ++s) {
      const int sy = wy + 56 + s * 62;
      Rect(img, wx, sy, ww, 4, kWood + 4);
      HLine(img, wx, wx + ww, sy + 4, kOutline);
      for (int k = 0; k < 5; ++k) {
        const float gx = float(wx + 14 + k * 24);
        // Each shelf starts one kind further on, and so does the right window, so the same goods
        // do not stand in a column.
        const int kind = (k + s + side) % 4;
        if (kind == 0) {  // bread
          Ellipse(img, gx, float(sy) - 9, 11, 8, kOutline);
          Ellipse(img, gx, float(sy) - 9, 10, 7, kSand + 5);
          Stroke(img, gx - 5, float(sy) - 12, gx - 2, float(sy) - 6, 1.5f, kSand + 3);
          Stroke(img, gx + 1, float(sy) - 12, gx + 4, float(sy) - 6, 1.5f, kSand + 3);
        } else if (kind == 1) {  // jar
          RoundRect(img, int(gx) - 8, sy - 24, 16, 24, 3, kOutline);
          RoundRect(img, int(gx) - 7, sy - 23, 14, 22, 3, kOrange + 4);
          Rect(img, int(gx) - 7, sy - 26, 14, 5, kSignRed + 4);
          Rect(img, int(gx) - 4, sy - 16, 8, 7, kCream);
        } else if (kind == 2) {  // apples
          for (int a = 0; a < 3; ++a) {
            // The middle apple sits 5 pixels higher than the two beside it.
            Disc(img, gx - 6 + float(a) * 6, float(sy) - 6 - float(a % 2) * 5, 5.5f, kOutline);
            Disc(img, gx - 6 + float(a) * 6, float(sy) - 6 - float(a % 2) * 5, 4.5f, kSignRed + 5);
            img.set(int(gx) - 7 + a * 6, sy - 9 - (a % 2) * 5, kWhite);
          }
        } else {  // milk bottle
          RoundRect(img, int(gx) - 6, sy - 28, 12, 28, 4, kOutline);
          RoundRect(img, int(gx) - 5, sy - 27, 10, 26, 4, kWhite);
          Rect(img, int(gx) - 5, sy - 12, 10, 7, kSignBlue + 5);
        }
      }
    }
    // Reflection.
    for (int j = 0; j < wh; ++j)
      for (int i = 0; i < ww; ++i)
        if ((i + j) % 60 < 6 && (i + j) % 60 > 1) {
          // Runs after the goods are painted, and brightens only glass pixels, so bread and jars
          // stay unchanged. The lightest teal is left out because one step more would be kSky.
          const uint8_t v = img.at(wx + i, wy + j);
          if (v >= kTeal && v < kTeal + 7) img.at(wx + i, wy + j) = uint8_t(v + 1);
        }
  }
  // The pavement in front of the shop.
  for (int y = 436; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // Slabs of 32 by 22 pixels; the second row is moved by 16, half a slab, so the joints do not
      // line up.
      const int sx = (x + ((y - 436) / 22) * 16) % 32, sy = (y - 436) % 22;
      img.at(x, y) = ramp::Pave()[sx == 0 || sy == 0 ? 3 : sx == 1 || sy == 1 ? 6 : 5];
    }
  HLine(img, 0, 640, 436, kOutline);
  // The chalkboard where the tally is written, on an easel between the crates.
  const int bx = 178, by = 74, bw = 294, bh = 276;
  // The legs are drawn in two passes, a wide dark stroke and a narrower wooden one, which leaves a
  // rim of about 1.5 pixels. The board comes afterwards and covers their upper ends.
  Stroke(img, float(bx + 40), float(by + bh), float(bx + 20), 478, 8, kOutline);
  Stroke(img, float(bx + bw - 40), float(by + bh), float(bx + bw - 20), 478, 8, kOutline);
  Stroke(img, float(bx + 40), float(by + bh), float(bx + 20), 478, 5, kWood + 4);
  Stroke(img, float(bx + bw - 40), float(by + bh), float(bx + bw - 20), 478, 5, kWood + 4);
  WoodFrame(img, bx, by, bw, bh, 8);
  for (int j = 0; j < bh; ++j)
    for (int i = 0; i < bw; ++i) {
      const float n = Noise(float(i), float(j), 14, 41);
      // Stays near the dark end of the ramp so that writing on the board stands out.
      img.at(bx + i, by + j) = Dith(ramp::Panel(), 0.9f + (n - 0.5f) * 1.1f, bx + i, by + j);
    }
  // Chalk: faint ruling under the number lines, a doodle of the child in a corner.
  for (int y : {115, 155, 205, 245, 295}) {
    // The hash leaves out some of the pixels, which makes the line look like chalk. The rows are
    // picture coordinates, so they do not follow if the board's `by` changes.
    for (int x = bx + 16; x < bx + bw - 16; ++x)
      if (Hash(x, y, 3) > 0.35f) img.set(x, y, kPanel + 3);
  }
  // Both children in front of the board, glad the errand is done.
  {
    Pose boy;
    // Both children stand on the same base line, 474; only one carries the basket.
    boy.facing = 2, boy.wave = true, boy.basket = false;
    Child(img, 0, 290, 474, 98, boy);
    Pose girl;
    girl.facing = 2, girl.basket = true;
    Child(img, 1, 352, 474, 98, girl);
  }
  // The board's ledge with a stick of chalk.
  Rect(img, bx - 4, by + bh + 8, bw + 8, 6, kWood + 5);
  HLine(img, bx - 4, bx + bw + 4, by + bh + 14, kOutline);
  Rect(img, bx + bw - 60, by + bh + 5, 16, 4, kOutline);
  Rect(img, bx + bw - 59, by + bh + 6, 14, 2, kWhite);
  // Crates of fruit along the bottom.
  for (int k = 0; k < 8; ++k) {
    const int cx = 4 + k * 80, cy = 396;
    // These two places stay empty because the children stand there, at x 290 and 352.
    if (k == 3 || k == 4) continue;
    Rect(img, cx - 1, cy - 1, 74, 86, kOutline);
    // Planks 14 pixels high alternate between two tones, and the three outer columns on either
    // side are one entry darker, which still stays inside the wood ramp.
    for (int j = 0; j < 84; ++j)
      for (int i = 0; i < 72; ++i)
        img.set(cx + i, cy + j, ramp::Wood()[(j / 14) % 2 ? 4 : 5] - (i < 3 || i > 68 ? 1 : 0));
    for (int j = 14; j < 84; j += 14) HLine(img, cx, cx + 72, cy + j, kWood + 2);
    const Ramp fruit = k % 3 == 0 ? ramp::SignRed() : k % 3 == 1 ? ramp::Orange() : ramp::Green();
    for (int a = 0; a < 6; ++a) {
      // (a * 7) % 5 gives 0, 2, 4, 1, 3, 0: an uneven heap without a hash. The fruit is painted
      // after the crate, so it overlaps the upper edge.
      const float fx = float(cx + 8 + a * 11), fy = float(cy) - 4 - float((a * 7) % 5);
      Disc(img, fx, fy, 7, kOutline);
      Disc(img, fx, fy, 6, fruit[5]);
      Disc(img, fx - 2, fy - 2, 2, fruit[7]);
    }
  }
  return img;
}

// ---- Wnd5: the setup, the hall at home before setting off ----

Image8 SetupBackground() {
  Image8 img(640, 480, 0);
  // Wallpaper: dark blue with a lighter stripe and a small flower print.
  for (int y = 0; y < 392; ++y)
    for (int x = 0; x < 640; ++x) {
      // The wall darkens from 2.0 at the top to 1.4 at the wainscot; stripe, flower and lamp then
      // change this base tone.
      float pos = 2.0f - 0.6f * float(y) / 392;
      if ((x % 40) >= 30) pos += 0.5f;
      // The flower repeats every 40 pixels, and every second column is moved down by half of that.
      const int px = x % 40, py = (y + (x / 40 % 2) * 20) % 40;
      // A cross of 5 by 5 pixels around (14, 19). It replaces the tone instead of adding to it,
      // but comes before the lamp light, so flowers brighten near the lamp too.
      if ((px == 14 && py >= 17 && py <= 21) || (py == 19 && px >= 12 && px <= 16)) pos = 3.6f;
      // A soft pool of lamp light round the top centre.
      const float d = Len(V2{float(x) - 320, float(y) - 40}) / 300;
      // Adds 0.9 at the centre and 0.45 at 150 pixels. Without the test the term would turn
      // negative beyond 300 pixels and darken the wall.
      if (d < 1) pos += 0.9f * (1 - d);
      img.at(x, y) = Dith(ramp::Panel(), pos, x, y);
    }
  // Picture rail and wainscot.
  Rect(img, 0, 112, 640, 6, kWood + 5);
  HLine(img, 0, 640, 111, kOutline);
  HLine(img, 0, 640, 118, kOutline);
  HLine(img, 0, 640, 113, kWood + 6);
  for (int y = 392; y < 448; ++y)
    for (int x = 0; x < 640; ++x) {
      // The last matching test wins. A dark line at the left and top and a light one at the right
      // and bottom make each 80 pixel panel look sunken.
      int t = 4;
      const int px = x % 80;
      if (px < 3 || px > 76 || y < 398 || y > 441) t = 3;
      if (px == 3 || y == 398) t = 2;
      if (px == 76 || y == 441) t = 5;
      img.at(x, y) = ramp::Wood()[t];
    }
  Rect(img, 0, 390, 640, 4, kWood + 6);
  HLine(img, 0, 640, 389, kOutline);
  HLine(img, 0, 640, 394, kOutline);
  // Floor boards.
  for (int y = 448; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // Boards are 8 pixels high with a joint every 120. Each row moves its joints by 53: row 0
      // has one at x = 0, row 1 at x = 67.
      const int row = (y - 448) / 8;
      const bool seam = (y - 448) % 8 == 0 || (x + row * 53) % 120 == 0;
      img.at(x, y) =
          seam ? uint8_t(kWood + 1) : Dith(ramp::Wood(), 2.7f + Noise(float(x), float(y), 20, 7) * 0.8f, x, y);
    }
  HLine(img, 0, 640, 448, kOutline);
  // The hanging lamp at the top centre.
  VLine(img, 320, 0, 40, kOutline);
  // A dark shape first, then the same shape slightly smaller, so a thin rim is left as the
  // outline.
  Poly(img, {{296, 64}, {344, 64}, {332, 38}, {308, 38}}, kOutline);
  Poly(img, {{298, 62}, {342, 62}, {331, 40}, {309, 40}}, kOrange + 5);
  Poly(img, {{298, 62}, {320, 62}, {316, 40}, {309, 40}}, kOrange + 6);
  Ellipse(img, 320, 64, 10, 4, kLampGlow);
  Rect(img, 312, 34, 16, 5, kWood + 3);
  // Two windows where the faces appear; a garden behind them.
  for (int side = 0; side < 2; ++side) {
    const int wx = side == 0 ? 50 : 370, wy = 200;
    WoodFrame(img, wx, wy, 150, 150, 7, ramp::Plaster());
    VGradient(img, wx, wy, 150, 150, ramp::Sky(), 7, 5.5f);
    Cloud(img, float(wx + 50 + side * 40), float(wy + 40), 60, 11 + side);
    Hills(img, 0, 0, 1, 0, ramp::Grass(), 0, 0);
    // The lawn fills the lowest 40 rows and darkens from tone 4.5 at its far edge to about 3 at
    // the sill.
    for (int j = 110; j < 150; ++j)
      for (int i = 0; i < 150; ++i)
        img.at(wx + i, wy + j) = Dith(ramp::Grass(), 4.5f - float(j - 110) / 40 * 1.5f, wx + i, wy + j);
    // Tree and fence are drawn in an image the size of the opening, so a wide crown is cut off at
    // the window instead of running over the frame. Coordinates in it count from the window's
    // corner.
    Image8 view(150, 150, 0);
    Tree(view, side == 0 ? 110 : 36, 122, 50, 3 + side);
    Fence(view, 0, 150, 136);
    img.blit(view, wx, wy, true);
    // Window bars and a sill.
    Rect(img, wx + 73, wy, 4, 150, kPlaster + 6);
    // With the upright bar it divides the 150 pixels into 73, 4 and 73, and both lie over the
    // garden view.
    Rect(img, wx, wy + 73, 150, 4, kPlaster + 6);
    VLine(img, wx + 72, wy, wy + 150, kOutline);
    VLine(img, wx + 77, wy, wy + 150, kOutline);
    HLine(img, wx, wx + 150, wy + 72, kOutline);
    HLine(img, wx, wx + 150, wy + 77, kOutline);
    // Starts 157 below the window's top, which is its height plus the frame's 7, and juts out 14
    // pixels on both sides.
    Rect(img, wx - 14, wy + 157, 178, 8, kPlaster + 6);
    Frame(img, wx - 15, wy + 156, 180, 10, kOutline);
    HLine(img, wx - 14, wx + 164, wy + 163, kPlaster + 4);
  }
  // By the door: the children's shoes on a mat, and a vase of flowers.
  RoundRect(img, 220, 452, 200, 20, 6, kOutline);
  RoundRect(img, 221, 453, 198, 18, 6, kSignRed + 3);
  for (int x = 228; x < 412; x += 8) VLine(img, x, 456, 468, kSignRed + 2);
  for (int k = 0; k < 2; ++k) {
    const float sx = 262 + float(k) * 90;
    // One pair of shoes in red, one in pink, 90 pixels apart.
    const Ramp r = k == 0 ? ramp::Red() : ramp::Pink();
    for (int s = 0; s < 2; ++s) {
      Ellipse(img, sx + float(s) * 22, 458, 11, 6, kOutline);
      Ellipse(img, sx + float(s) * 22, 458, 10, 5, r[4]);
      Ellipse(img, sx + float(s) * 22 - 3, 456, 4, 2, r[6]);
      HLine(img, int(sx) + s * 22 - 9, int(sx) + s * 22 + 10, 462, kWhite);
    }
  }
  // A little table with a vase of flowers.
  Rect(img, 556, 352, 78, 8, kOutline);
  Rect(img, 557, 353, 76, 6, kWood + 5);
  for (int lx : {564, 622}) {
    Rect(img, lx - 1, 359, 6, 84, kOutline);
    Rect(img, lx, 359, 4, 83, kWood + 3);
  }
  // The base lies on y = 352, the upper edge of the table.
  Vase(img, 596, 352);
  return img;
}

// ---- Wnd6: the options, the music corner of the living room at night ----

namespace {

void Gramophone(Image8& img, int x, int y) {
  // All parts go on one image of their own, so that Outline() runs once around the joined shape
  // and not around each part.
  Image8 g(170, 150, 0);
  // Cabinet with a record on it.
  RoundRect(g, 14, 104, 110, 40, 4, kWood + 3);
  Rect(g, 14, 104, 110, 7, kWood + 5);
  Rect(g, 20, 116, 98, 22, kWood + 2);
  Rect(g, 24, 120, 90, 14, kWood + 4);
  // Flat ellipses show the record from a low angle; the first is one pixel lower and larger, so it
  // shows as a rim.
  Ellipse(g, 66, 104, 48, 7, kOutline);
  Ellipse(g, 66, 103, 45, 6, kGrey + 2);
  Ellipse(g, 66, 103, 32, 4, kGrey + 4);
  Ellipse(g, 66, 103, 10, 2, kSignRed + 4);
  // Arm and horn: a neck widening into a bell that faces up and right.
  Stroke(g, 92, 100, 104, 70, 5, kSignYellow + 3);
  Fill(
      g, Box{90, 0, 170, 90},
      [](V2 p) {
        const std::vector<V2> horn{{98, 74}, {108, 68}, {148, 22}, {120, 6}};
        // Subtracting 1 from the distance grows the horn by a pixel and rounds its corners.
        return SdPolygon(p, horn) - 1;
      },
      [](int i, int j) { return int(kSignYellow + (((i - j) / 6) % 2 ? 5 : 4)); });
  Fill(
      g, Box{110, 0, 160, 30},
      [](V2 p) {
        // Turns the point by about 40 degrees around (134, 14), the midpoint between the horn's
        // last two corners, so that a plain ellipse forms the slanted mouth.
        const V2 q{(p.x - 134) * 0.76f + (p.y - 14) * 0.65f, -(p.x - 134) * 0.65f + (p.y - 14) * 0.76f};
        return SdEllipse(q, {0, 0}, 20, 6);
      },
      [](int, int) { return int(kSignYellow + 1); });
  Outline(g, kOutline);
  img.blit(g, x, y, true);
}

void Curtain(Image8& img, int x0, int x1, bool left) {
  for (int y = 0; y < 182; ++y)
    for (int x = x0; x < x1; ++x) {
      // One fold is about 44 pixels wide, and the tone swings between 1.9 and 4.5 before rounding.
      const float fold = std::sin(float(x - x0) / 7.0f);
      int t = int(std::lround(3.2f + 1.3f * fold));
      // Tied back half way down.
      const float tie = 210 + 30 * std::fabs(float(left ? x - x0 : x1 - x) / float(x1 - x0));
      if (std::fabs(float(y) - tie) < 4) t = 2;
      img.set(x, y, ramp::SignRed()[t]);
    }
  // The outline goes on the side that faces the window: right of the left curtain, left of the
  // right one.
  VLine(img, left ? x1 : x0 - 1, 0, 182, kOutline);
  HLine(img, x0, x1, 182, kOutline);
}

}  // namespace

Image8 OptionsBackground() {
  Image8 img(640, 480, 0);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const float d = Len(V2{(float(x) - 320) / 1.4f, float(y) - 240}) / 330;
      img.at(x, y) = Dith(ramp::Panel(), 2.3f - 1.5f * d, x, y);
    }
  // A window with the night outside and curtains either side, top left.
  {
    const int wx = 40, wy = 24, ww = 120, wh = 130;
    WoodFrame(img, wx, wy, ww, wh, 6, ramp::Wood());
    VGradient(img, wx, wy, ww, wh, ramp::Sky(), 0.4f, 2.2f);
    Image8 night(ww, wh, 0);
    Stars(night, 0, wh, 14, 31);
    Disc(night, 84, 34, 14, kLampGlow);
    Disc(night, 90, 29, 12, 0);
    img.blit(night, wx, wy, true);
    for (int k = 0; k < ww; ++k) img.set(wx + k, wy + wh / 2, kWood + 5);
    VLine(img, wx + ww / 2, wy, wy + wh, kWood + 5);
    Curtain(img, 16, 44, true);
    Curtain(img, 156, 184, false);
    Rect(img, 8, 16, 186, 6, kWood + 3);
    Frame(img, 7, 15, 188, 8, kOutline);
  }
  // A shelf of records top right.
  Rect(img, 470, 132, 150, 6, kWood + 5);
  Frame(img, 469, 131, 152, 8, kOutline);
  const uint8_t sleeves[] = {kSignRed + 4,    kSignBlue + 4,    kClothGreen + 4,
                             kSignYellow + 4, kClothPurple + 4, kOrange + 4};
  for (int k = 0; k < 13; ++k) {
    const int sx = 476 + k * 11, h = 34 + (k * 7) % 10;
    Rect(img, sx, 131 - h, 9, h, kOutline);
    Rect(img, sx + 1, 132 - h, 7, h - 1, sleeves[k % 6]);
    VLine(img, sx + 2, 133 - h, 130, uint8_t(sleeves[k % 6] + 2));
  }
  // Notes floating across the top on a staff.
  for (int l = 0; l < 5; ++l)
    for (int x = 200; x < 460; ++x) {
      const float yy = 66 + float(l) * 8 + 14 * std::sin(float(x) / 60);
      img.set(x, int(yy), kPanel + 4);
    }
  const uint8_t noteCol[] = {kSignYellow + 6, kClothPink + 6, kTeal + 6, kClothGreen + 6};
  for (int k = 0; k < 5; ++k) {
    const float x = 220 + float(k) * 52;
    const float yy = 66 + float((k * 3) % 5) * 8 + 14 * std::sin(x / 60) + 4;
    MusicNote(img, x, yy, 1.4f, noteCol[k % 4]);
  }
  // Floor and skirting.
  Rect(img, 0, 372, 640, 8, kWood + 5);
  HLine(img, 0, 640, 371, kOutline);
  HLine(img, 0, 640, 380, kOutline);
  for (int y = 381; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const int row = (y - 381) / 11;
      const bool seam = (y - 381) % 11 == 0 || (x + row * 61) % 140 == 0;
      img.at(x, y) = seam ? uint8_t(kWood + 1) : Dith(ramp::Wood(), 2.6f - float(y - 381) / 120, x, y);
    }
  // A round rug in front.
  Fill(
      img, Box{140, 430, 500, 480},
      [](V2 p) {
        return SdEllipse(p, {320, 462}, 170, 26);
      },
      [](int x, int y) {
        const float r = Len(V2{(float(x) - 320) / 170, (float(y) - 462) / 26});
        return int(r > 0.86f ? kClothPurple + 5 : r > 0.7f ? kClothPurple + 3 : kClothPurple + 4);
      });
  Gramophone(img, -4, 240);
  {
    Image8 sp(110, 150, 0);
    RoundRect(sp, 6, 6, 96, 138, 8, kWood + 3);
    RoundRect(sp, 12, 12, 84, 126, 6, kWood + 2);
    for (int k = 0; k < 2; ++k) {
      const float cy = k == 0 ? 46 : 102, r = k == 0 ? 20 : 27;
      Disc(sp, 54, cy, r + 2, kOutline);
      Disc(sp, 54, cy, r, kGrey + 4);
      Disc(sp, 54, cy, r * 0.55f, kGrey + 2);
      Disc(sp, 50, cy - 4, r * 0.2f, kGrey + 7);
    }
    Outline(sp, kOutline);
    img.blit(sp, 516, 226, true);
  }
  // Notes drifting up out of the horn and the speaker.
  MusicNote(img, 120, 350, 1.2f, kSignYellow + 6);
  MusicNote(img, 100, 226, 1.0f, kClothPink + 6);
  MusicNote(img, 498, 338, 1.0f, kTeal + 6);
  MusicNote(img, 536, 208, 0.9f, kClothGreen + 6);
  // Six lines: the three sound switches, the language, and the controls and volume pages
  // (the last ends at y 369, above the skirting's lower edge and the help line's strip).
  TextPanel(img, 150, 184, 380, 200, 10);
  // The help line's strip.
  RoundRect(img, 90, 393, 476, 33, 8, kOutline);
  RoundRect(img, 91, 394, 474, 31, 7, kNavy);
  HLine(img, 98, 558, 395, kPanel + 3);
  return img;
}

// ---- Wnd7: continue, the street at dusk, the basket left on the pavement ----

Image8 ContinueBackground() {
  Image8 img(640, 480, 0);
  for (int y = 0; y < 372; ++y)
    for (int x = 0; x < 640; ++x) {
      const float t = float(y) / 330;
      // The sky changes from blue to violet at about row 198, that is 0.6 of 330.
      if (t < 0.6f) img.at(x, y) = Dith(ramp::Sky(), 0.6f + t * 3.0f, x, y);
      else img.at(x, y) = Dith(ramp::Violet(), 1.2f + (t - 0.6f) * 5.5f, x, y);
    }
  // The orange glow comes in as a dither pattern: no pixels at row 270, about half at 300, all
  // from 330 on. From there its tone stays the same as well.
  for (int y = 270; y < 372; ++y)
    for (int x = 0; x < 640; ++x)
      if (Bayer(x, y) < float(y - 270) / 60)
        img.at(x, y) = Dith(ramp::Orange(), 3.5f + float(std::min(y, 330) - 270) / 30, x, y);
  // The distant row goes over the glow and before the houses, which hide part of it. The stars are
  // kept to the top 150 rows, above its roofs.
  Skyline(img, 372, ramp::Violet(), 0, 8, true);
  Stars(img, 0, 150, 40, 4);
  Cloud(img, 560, 80, 110, 5, Light::Dusk);
  Cloud(img, 80, 150, 80, 6, Light::Dusk);
  const int ground = 372;
  HouseStyle a;
  a.light = Light::Dusk, a.w = 130, a.h = 90, a.roofH = 50, a.doorSide = 2;
  House(img, -20, ground, a);
  // Starts as a copy, so light, height and roof height stay the same for both houses unless set
  // here.
  HouseStyle b = a;
  b.roof = ramp::RoofBlue(), b.wall = ramp::Pave(), b.w = 100, b.doorSide = 0, b.chimney = false;
  House(img, 520, ground, b);
  Street(img, ground, 412, 480, Light::Dusk);
  Lamp(img, 150, ground + 10, true);
  // The basket on the pavement, an apple rolled out of it.
  Image8 bk(60, 40, 0);
  Fill(
      bk, Box{0, 0, 60, 40},
      [](V2 p) {
        // The larger of two distances keeps what lies in both shapes: the ellipse, but only from
        // row 18 down, which gives the basket a flat rim.
        return std::max(SdEllipse(p, {30, 22}, 22, 14), 18 - p.y);
      },
      [](int x, int y) { return int(kWood + (((x + y) / 3) % 2 ? 4 : 3)); });
  Fill(
      bk, Box{0, 0, 60, 40},
      [](V2 p) {
        // The absolute distance minus 1.5 turns the circle into a ring 3 pixels thick, and the
        // second term keeps its part above row 19, so the handle's feet meet the rim at 18.
        return std::max(std::fabs(SdEllipse(p, {30, 20}, 17, 17)) - 1.5f, p.y - 19);
      },
      [](int, int) { return int(kWood + 2); });
  Ellipse(bk, 24, 16, 6, 4, kLeaf + 4);
  Outline(bk, kOutline);
  img.blit(bk, 510, 360, true);
  // The apple is drawn straight into the picture, outside the basket's image, so it needs an
  // outline disc of its own.
  Disc(img, 584, 396, 7, kOutline);
  Disc(img, 584, 396, 6, kSignRed + 3);
  img.set(582, 393, kSignRed + 6);
  TextPanel(img, 190, 88, 260, 246, 10);
  return img;
}

// ---- Wnd8: name entry and ranking, the town square on a festival day ----

Image8 RecordsBackground() {
  Image8 img(640, 480, 0);
  SkyGradient(img, 0, 420, 3.8f, 6.8f);
  Cloud(img, 90, 120, 100, 21);
  Cloud(img, 570, 190, 90, 22);
  Hills(img, 400, 8, 50, 420, ramp::Leaf(), 3.5f, 3);
  // Cobbles of the square.
  for (int y = 420; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // Stones of 18 by 10 pixels, each row moved by 7: joints fall on x = 0 in row 0 and on x =
      // 11 in row 1. A light line beside each joint gives the stones an edge.
      const int row = (y - 420) / 10;
      const int cx = (x + row * 7) % 18, cy = (y - 420) % 10;
      int t = 4;
      if (cx == 0 || cy == 0) t = 2;
      else if (cx == 1 || cy == 1) t = 6;
      img.at(x, y) = ramp::Pave()[t];
    }
  HLine(img, 0, 640, 420, kOutline);
  // Both strings begin and end outside the picture, so their ends are not seen. Different sags and
  // seeds keep them from looking like copies.
  Bunting(img, -10, 6, 650, 10, 40, 0);
  Bunting(img, -10, 40, 650, 30, 26, 2);
  // The strings of the four balloons end at 394 or 414, above the edge of the square at 420.
  Balloon(img, 60, 240, ramp::SignRed(), 130);
  Balloon(img, 98, 290, ramp::Gold(), 100);
  Balloon(img, 570, 250, ramp::SignBlue(), 120);
  Balloon(img, 606, 300, ramp::Green(), 90);
  Bush(img, 40, 422, 80, 4);
  Bush(img, 600, 422, 80, 5);
  // The box is the text panel's rectangle below, 136 + 368 = 504 and 86 + 322 = 408; if the panel
  // moves, the box has to move with it.
  Confetti(img, 420, 9, Box{136, 86, 504, 408});
  // A rosette with a ribbon above the panel.
  TextPanel(img, 136, 86, 368, 322, 10);
  return img;
}

// ---- Wnd9: the staff roll, the town asleep under the stars ----

Image8 StaffBackground() {
  Image8 img(640, 480, 0);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) img.at(x, y) = Dith(ramp::Sky(), 0.2f + 1.4f * float(y) / 480, x, y);
  // Before the moon and the town, which then cover the stars that fall behind them.
  Stars(img, 0, 400, 160, 12);
  // The moon, top right.
  Disc(img, 548, 78, 30, kOutline);
  Disc(img, 548, 78, 29, kLampGlow);
  // A lighter disc set towards the upper left gives the moon its roundness; the three small ones
  // are spots on it.
  Disc(img, 542, 72, 20, kCream);
  Disc(img, 558, 90, 6, kSignYellow + 6);
  Disc(img, 536, 88, 4, kSignYellow + 6);
  Disc(img, 560, 66, 3.5f, kSignYellow + 6);
  // The sleeping town along the bottom, below the names: two rows of roofs, a few lit
  // windows, a church tower at the left and a tall tree at the right.
  Skyline(img, 468, ramp::Sky(), 1, 21, true, 0.75f);
  // The nearer row is a single flat colour, hence a ramp of one entry and tone 0. Its base line
  // lies just below the picture, so the houses' feet are cut off.
  Skyline(img, 482, R(kNightBlue, 1), 0, 22, true, 0.9f);
  // Tower and tree use the same colour as the nearer row, so all three merge into one silhouette.
  Rect(img, 40, 330, 34, 150, kNightBlue);
  Poly(img, {{36, 330}, {57, 282}, {78, 330}}, kNightBlue);
  Disc(img, 57, 350, 8, kSignYellow + 5);
  Disc(img, 57, 350, 6, kLampGlow);
  // The longer hand points up and the shorter one right, so the clock shows three.
  Stroke(img, 57, 350, 57, 345, 1, kOutline);
  Stroke(img, 57, 350, 60, 350, 1, kOutline);
  Disc(img, 590, 370, 44, kNightBlue);
  Disc(img, 560, 392, 30, kNightBlue);
  Rect(img, 586, 400, 8, 80, kNightBlue);
  return img;
}

}  // namespace scr
