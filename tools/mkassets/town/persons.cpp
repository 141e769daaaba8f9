// The person sheets. Figures are built from shaded parts on a transparent cell and outlined
// afterwards; the left-facing frames are the right-facing ones mirrored.
//
// Child sheet (Tiles2, Tiles3; also the top-left 256x256 of Tiles1), 8 columns x 8 rows:
//   rows 0-3: walking down, right, left, up (8 frames); rows 4-7: sliding in the same order.
//   Standing is frame 0 of the walking row, so cell (0, 0) is the child seen face-on.
// Tiles1, right of the child block (columns 8-15):
//   rows 0-3 the father walking down, right, left, up; row 4 the truck (2 frames each for
//   right, left, down, up); rows 5-8 the abductor walking down, right, left, up.
//
// Walking cycles are four poses (passing, stride, passing, other stride) shown twice, eight
// frames held 4 updates each: 32 updates per cycle, a whole number of cells at every speed
// the persons move with (1, 2, 4 and 8 pixels per update), so a walk that has run through its
// frames falls back to standing exactly when the person lands on a cell and is restarted
// there, never in the middle of a step.
#include <cmath>

#include "town/paint.h"
#include "town/town.h"

namespace town {
namespace {

using namespace mk::pal;

enum Facing { kFaceDown, kFaceRight, kFaceUp };

struct Look {
  uint8_t skin = kSkin;
  uint8_t hair = kHairBrown;
  uint8_t top = kClothYellow;   // shirt, dress or coat
  uint8_t bottom = kClothBlue;  // shorts or trousers
  uint8_t shoes = kClothRed;
  enum Style { kBoy, kGirl, kFather, kAbductor } style = kBoy;
};

// Pose: 0 passing, 1 stride (left foot ahead), 2 passing, 3 stride (right foot ahead);
// 4 and 5: the two flailing poses of a slide.
struct Pose {
  int legA = 0, legB = 0;  // foot offsets: >0 nearer / ahead, <0 behind / lifted
  int armA = 0, armB = 0;  // arm swing
  int bob = 0;             // body drop in pixels
  bool slide = false;
  int flail = 0;
};

Pose PoseOf(int p) {
  Pose q;
  switch (p % 6) {
    case 0:
    case 2: break;
    case 1: q.legA = 1, q.legB = -1, q.armA = -1, q.armB = 1, q.bob = 1; break;
    case 3: q.legA = -1, q.legB = 1, q.armA = 1, q.armB = -1, q.bob = 1; break;
    case 4: q.slide = true, q.flail = 0; break;
    case 5: q.slide = true, q.flail = 1; break;
  }
  return q;
}

// ----------------------------------------------------------------- child

void ChildHead(Image8& f, const Look& lk, Facing face, int oy, bool shock) {
  const double cx = 15.5, cy = 12 + oy;
  // Pigtails behind the head.
  if (lk.style == Look::kGirl) {
    if (face != kFaceRight) {
      ShadedEllipse(f, 7.5, cy + 2, 2.6, 4, lk.hair, 2, 5);
      ShadedEllipse(f, 23.5, cy + 2, 2.6, 4, lk.hair, 2, 5);
    } else {
      ShadedEllipse(f, 9, cy + 2, 2.6, 4, lk.hair, 2, 5);
    }
  }
  ShadedEllipse(f, cx, cy, 7, 6, lk.skin, 3, 6);
  auto hair = [&](int x, int y, int s) { f.set(x, y + oy, Sh(lk.hair, s)); };
  // Hair mass: rows of the head above a fringe line.
  for (int y = 6; y <= 17; ++y)
    for (int x = 8; x <= 23; ++x) {
      const int yy = y + oy;
      if (!f.inside(x, yy) || f.at(x, yy) < lk.skin || f.at(x, yy) >= lk.skin + 8) continue;
      bool h = false;
      if (face == kFaceUp) h = y <= 16;
      else if (face == kFaceDown) {
        h = y <= 8 || (y <= 9 && (x % 3 != 1)) || ((x <= 9 || x >= 22) && y <= 13);
        if (lk.style == Look::kGirl) h = h || ((x <= 10 || x >= 21) && y <= 15);
      } else {  // right: hair at the back and top, face at the front
        h = y <= 8 || x <= 14 || (y <= 9 && x <= 19);
        if (x >= 15 && x <= 16 && y >= 11 && y <= 13) h = false;  // ear
        if (lk.style == Look::kGirl) h = h || (x <= 13 && y <= 16);
      }
      if (!h) continue;
      // Lit from the upper left, with a band of shine across the crown.
      int s = 4;
      if (x >= 19 || y >= 14) s = 3;
      if (y == 7 && x >= 10 && x <= 15) s = 6;
      else if (y <= 8 && x <= 12) s = 5;
      if (x >= 21 && y >= 12) s = 2;
      hair(x, y, s);
    }
  if (face == kFaceRight) {
    f.set(15, 12 + oy, Sh(lk.skin, 3)), f.set(16, 12 + oy, Sh(lk.skin, 2)), f.set(15, 13 + oy, Sh(lk.skin, 2));
  }
  // Face.
  if (face == kFaceDown) {
    const int ey = 12 + oy;
    for (int x : {12, 19}) {
      f.set(x, ey, kOutline), f.set(x, ey + 1, kOutline);
      if (shock) f.set(x, ey - 1, kOutline);
    }
    f.set(12, ey, Grey(15)), f.set(19, ey, Grey(15));
    f.set(11, ey + 2, Sh(kClothPink, 5)), f.set(20, ey + 2, Sh(kClothPink, 5));
    if (shock) {
      f.set(15, ey + 3, kOutline), f.set(16, ey + 3, kOutline);
      f.set(15, ey + 4, kOutline), f.set(16, ey + 4, kOutline);
    } else {
      f.set(15, ey + 3, Sh(kSkin, 1)), f.set(16, ey + 3, Sh(kSkin, 1));
    }
  } else if (face == kFaceRight) {
    const int ey = 12 + oy;
    f.set(19, ey, kOutline), f.set(19, ey + 1, kOutline);
    if (shock) f.set(19, ey - 1, kOutline);
    f.set(19, ey, Grey(15));
    f.set(20, ey + 2, Sh(kClothPink, 5));
    f.set(21, ey + 3, shock ? kOutline : Sh(kSkin, 1));
  }
  // Headwear.
  if (lk.style == Look::kBoy) {
    const uint8_t cap = kClothBlue;
    if (face == kFaceDown) {
      ShadedEllipse(f, cx, 8 + oy, 7.5, 3.6, cap, 3, 6);
      HLine(f, 8, 23, 10 + oy, Sh(cap, 2));
      HLine(f, 9, 22, 11 + oy, Sh(cap, 1));
      f.set(15, 6 + oy, Sh(kPlaster, 7)), f.set(16, 6 + oy, Sh(kPlaster, 7)), f.set(15, 7 + oy, Sh(kPlaster, 6)),
          f.set(16, 7 + oy, Sh(kPlaster, 6));  // badge
    } else if (face == kFaceUp) {
      ShadedEllipse(f, cx, 8 + oy, 7.5, 3.8, cap, 3, 6);
      HLine(f, 12, 19, 11 + oy, Sh(cap, 2));
      f.set(15, 11 + oy, Sh(kPlaster, 5)), f.set(16, 11 + oy, Sh(kPlaster, 5));
    } else {
      ShadedEllipse(f, 14.5, 8 + oy, 7, 3.6, cap, 3, 6);
      for (int x = 18; x <= 24; ++x) f.set(x, 10 + oy, Sh(cap, x > 22 ? 3 : 2));
      HLine(f, 18, 23, 11 + oy, Sh(cap, 1));
    }
  } else if (lk.style == Look::kGirl) {
    // Bows where the pigtails are tied.
    auto bow = [&](int x, int y) {
      f.set(x - 1, y, Sh(kClothRed, 5)), f.set(x + 1, y, Sh(kClothRed, 4)), f.set(x, y, Sh(kClothRed, 3));
      f.set(x - 1, y + 1, Sh(kClothRed, 4)), f.set(x + 1, y + 1, Sh(kClothRed, 3));
      f.set(x - 2, y, Sh(kClothRed, 5)), f.set(x + 2, y + 1, Sh(kClothRed, 3));
    };
    if (face != kFaceRight) {
      bow(8, 8 + oy), bow(23, 8 + oy);
    } else {
      bow(10, 8 + oy);
    }
  }
}

// armsOnly: draws just the arms thrown up in a slide, which come over the head and hair.
void ChildBody(Image8& f, const Look& lk, Facing face, const Pose& p, int oy, bool armsOnly = false) {
  const bool girl = lk.style == Look::kGirl;
  const uint8_t top = lk.top, bottom = girl ? lk.top : lk.bottom;
  if (face != kFaceRight && !armsOnly) {
    // Legs.
    auto leg = [&](int x, int d) {
      const int foot = 29 + (d > 0 ? 1 : 0) - (d < 0 ? 1 : 0);
      for (int y = 24 + oy; y <= foot; ++y) {
        uint8_t c = Sh(lk.skin, x < 16 ? 5 : 4);
        if (y >= foot - 1) c = Sh(lk.shoes, y == foot ? 2 : 4);
        else if (y == foot - 2) c = Grey(14);
        f.set(x, y, c), f.set(x + 1, y, c == Sh(lk.skin, 5) ? Sh(lk.skin, 4) : c);
        if (y >= foot - 1) f.set(x + (x < 16 ? -1 : 2), y, Sh(lk.shoes, 3));
      }
    };
    leg(12, face == kFaceDown ? p.legA : p.legB);
    leg(18, face == kFaceDown ? p.legB : p.legA);
    // Shorts or skirt.
    if (girl) {
      Polygon(f, {{11, 21.0 + oy}, {21, 21.0 + oy}, {23, 26.0 + oy}, {9, 26.0 + oy}}, Sh(top, 4));
      for (int x = 9; x <= 22; ++x) f.set(x, 25 + oy, Sh(top, 3)), f.set(x, 26 + oy, Sh(kPlaster, x % 2 ? 7 : 6));
    } else {
      Rect(f, 11, 22 + oy, 10, 4, Sh(bottom, 3));
      Rect(f, 11, 22 + oy, 4, 4, Sh(bottom, 4));
      VLine(f, 16, 23 + oy, 25 + oy, Sh(bottom, 1));
    }
    // Torso.
    for (int y = 17 + oy; y <= 22 + oy; ++y)
      for (int x = 11; x <= 20; ++x) f.set(x, y, Sh(top, x <= 12 ? 5 : (x >= 19 ? 3 : 4)));
    if (face == kFaceDown) {
      if (girl) {
        f.set(14, 17 + oy, Sh(kPlaster, 7)), f.set(15, 18 + oy, Sh(kPlaster, 7)), f.set(16, 18 + oy, Sh(kPlaster, 7)),
            f.set(17, 17 + oy, Sh(kPlaster, 7));
      } else {
        // A star on the shirt.
        f.set(15, 19 + oy, Sh(kClothRed, 4)), f.set(16, 19 + oy, Sh(kClothRed, 4));
        f.set(15, 20 + oy, Sh(kClothRed, 3)), f.set(16, 20 + oy, Sh(kClothRed, 3));
        f.set(14, 19 + oy, Sh(kClothRed, 5)), f.set(17, 19 + oy, Sh(kClothRed, 4));
      }
    }
    // Arms.
    auto arm = [&](int x, int swing, bool leftSide) {
      int y0 = 17 + oy, y1 = 22 + oy + swing;
      int hx = x;
      if (p.slide) return;  // drawn over the head, see armsOnly
      for (int y = y0; y <= y1; ++y) {
        uint8_t c = y <= y0 + 2 ? Sh(top, leftSide ? 5 : 3) : Sh(lk.skin, leftSide ? 5 : 4);
        f.set(hx, y, c), f.set(hx + 1, y, y <= y0 + 2 ? Sh(top, leftSide ? 4 : 2) : Sh(lk.skin, 3));
      }
    };
    arm(9, face == kFaceDown ? p.armA : p.armB, true);
    arm(21, face == kFaceDown ? p.armB : p.armA, false);
    return;
  }
  if (armsOnly) {
    if (face == kFaceRight || !p.slide) return;
    // Both arms up, one higher than the other by turns.
    for (int side = 0; side < 2; ++side) {
      const int x = side ? 23 : 7, y0 = 8 + oy + ((side == 0) == (p.flail == 0) ? 0 : 2);
      for (int y = y0; y <= 18 + oy; ++y) {
        const int xx = x + (side ? -1 : 1) * (y - y0) / 4;
        f.set(xx, y, Sh(top, side ? 3 : 4)), f.set(xx + 1, y, Sh(top, side ? 2 : 3));
      }
      f.set(x, y0 - 1, Sh(lk.skin, 5)), f.set(x + 1, y0 - 1, Sh(lk.skin, 4));
      f.set(x, y0 - 2, Sh(lk.skin, 5)), f.set(x + 1, y0 - 2, Sh(lk.skin, 4));
    }
    return;
  }
  // Facing right.
  auto sideLeg = [&](int dx, bool far) {
    const int legTop = 24 + oy;
    for (int y = legTop; y <= 29; ++y) {
      const int t = y - legTop;
      const int x = 15 + (dx * t) / 3;
      uint8_t c = Sh(lk.skin, far ? 3 : 5);
      if (y >= 28) c = Sh(lk.shoes, far ? 2 : 4);
      else if (y == 27) c = Grey(far ? 11 : 14);
      f.set(x, y, c), f.set(x + 1, y, y >= 28 ? Sh(lk.shoes, far ? 2 : 3) : Sh(lk.skin, far ? 2 : 4));
      if (y >= 28) f.set(x + 2, y, Sh(lk.shoes, far ? 2 : 3));
    }
  };
  if (p.slide) {
    sideLeg(3, true), sideLeg(4, false);
  } else {
    sideLeg(p.legB * 2, true);
    sideLeg(p.legA * 2, false);
  }
  if (girl) {
    Polygon(f, {{12, 21.0 + oy}, {19, 21.0 + oy}, {21, 26.0 + oy}, {10, 26.0 + oy}}, Sh(top, 4));
    for (int x = 10; x <= 20; ++x) f.set(x, 25 + oy, Sh(top, 3)), f.set(x, 26 + oy, Sh(kPlaster, x % 2 ? 7 : 6));
  } else {
    Rect(f, 12, 22 + oy, 8, 4, Sh(bottom, 3));
    Rect(f, 12, 22 + oy, 3, 4, Sh(bottom, 4));
  }
  for (int y = 17 + oy; y <= 22 + oy; ++y)
    for (int x = 12; x <= 19; ++x) f.set(x, y, Sh(top, x <= 13 ? 5 : (x >= 18 ? 3 : 4)));
  // The near arm, swinging forward and back.
  if (p.slide) return;  // the arm is drawn over the head (ChildSlideArm)
  const int swing = p.armA * 2;
  for (int y = 17 + oy; y <= 22 + oy; ++y) {
    const int t = y - (17 + oy);
    const int x = 15 + (swing * t) / 5;
    const uint8_t c = t <= 2 ? Sh(top, 3) : Sh(lk.skin, 4);
    f.set(x, y, c), f.set(x + 1, y, t <= 2 ? Sh(top, 2) : Sh(lk.skin, 3));
  }
}

// Sliding sideways the near arm is flung forward and up, in front of the face.
void ChildSlideArm(Image8& f, const Look& lk, const Pose& p) {
  const int hx = p.flail ? 24 : 22, hy = p.flail ? 12 : 8;
  for (int i = 0; i <= 8; ++i) {
    const int x = 15 + (hx - 15) * i / 8, y = 18 + (hy - 18) * i / 8;
    const uint8_t c = i <= 3 ? Sh(lk.top, 4) : Sh(lk.skin, 5);
    f.set(x, y, c), f.set(x, y + 1, i <= 3 ? Sh(lk.top, 2) : Sh(lk.skin, 3));
  }
  f.set(hx, hy - 1, Sh(lk.skin, 5)), f.set(hx + 1, hy, Sh(lk.skin, 4));
}

Image8 ChildFrame(const Look& lk, Facing face, int poseNo) {
  const Pose p = PoseOf(poseNo);
  Image8 f(kCell, kCell);
  const int oy = p.bob;
  ChildBody(f, lk, face, p, oy);
  ChildHead(f, lk, face, oy, p.slide);
  if (p.slide && face == kFaceRight) ChildSlideArm(f, lk, p);
  ChildBody(f, lk, face, p, oy, true);
  Outline(f, kOutline);
  return f;
}

// ----------------------------------------------------------------- adults

void AdultFrame(Image8& f, const Look& lk, Facing face, const Pose& p) {
  const int oy = p.bob;
  const bool father = lk.style == Look::kFather;
  const uint8_t top = lk.top;
  // Legs.
  if (face != kFaceRight) {
    auto leg = [&](int x, int d) {
      const int foot = 30 + (d > 0 ? 1 : 0) - (d < 0 ? 1 : 0);
      for (int y = 24 + oy; y <= std::min(foot, 31); ++y) {
        uint8_t c = Sh(lk.bottom, x < 16 ? 4 : 3);
        if (y >= foot - 1) c = Sh(lk.shoes, y == foot ? 1 : 3);
        f.set(x, y, c), f.set(x + 1, y, c), f.set(x + 2, y, y >= foot - 1 ? c : Sh(lk.bottom, 2));
      }
    };
    leg(12, face == kFaceDown ? p.legA : p.legB);
    leg(17, face == kFaceDown ? p.legB : p.legA);
  } else {
    auto sideLeg = [&](int dx, bool far) {
      const int t0 = 24 + oy;
      for (int y = t0; y <= 30; ++y) {
        const int x = 15 + (dx * (y - t0)) / 4;
        uint8_t c = Sh(lk.bottom, far ? 2 : 4);
        if (y >= 29) c = Sh(lk.shoes, far ? 1 : 3);
        f.set(x, y, c), f.set(x + 1, y, c), f.set(x + 2, y, y >= 29 ? c : Sh(lk.bottom, far ? 1 : 3));
        if (y >= 29) f.set(x + 3, y, c);
      }
    };
    sideLeg(p.legB * 3, true);
    sideLeg(p.legA * 3, false);
  }
  // Body: a coat for the father, a striped jumper for the abductor.
  const int bx0 = face == kFaceRight ? 11 : 10, bx1 = face == kFaceRight ? 20 : 21;
  const int by0 = 13 + oy, by1 = father ? 25 + oy : 23 + oy;
  for (int y = by0; y <= by1; ++y) {
    const int flare = father ? std::max(0, (y - by0 - 8) / 2) : 0;
    for (int x = bx0 - flare; x <= bx1 + flare; ++x) {
      int s = x <= bx0 + 1 ? 5 : (x >= bx1 - 1 ? 3 : 4);
      uint8_t c = Sh(top, s);
      if (!father) c = ((y - by0) % 3 == 2) ? Grey(3) : Grey(x <= bx0 + 1 ? 15 : (x >= bx1 - 1 ? 11 : 13));
      f.set(x, y, c);
    }
  }
  if (father) {
    // Belt, lapels and buttons of the trench coat.
    HLine(f, bx0, bx1, 20 + oy, Sh(top, 1));
    if (face == kFaceDown) {
      f.set(15, 20 + oy, Sh(kSignYellow, 5)), f.set(16, 20 + oy, Sh(kSignYellow, 5));
      Line(f, 12, by0, 15, by0 + 4, Sh(top, 6));
      Line(f, 19, by0, 16, by0 + 4, Sh(top, 2));
      for (int y : {17, 23}) f.set(14, y + oy, Sh(top, 1)), f.set(17, y + oy, Sh(top, 1));
      VLine(f, 15, by0 + 5, by1, Sh(top, 2));
    } else if (face == kFaceUp) {
      VLine(f, 15, 21 + oy, by1, Sh(top, 2));
    } else {
      f.set(20, 20 + oy, Sh(kSignYellow, 5));
      Line(f, 18, by0, 20, by0 + 3, Sh(top, 6));
    }
  } else if (face != kFaceUp) {
    // The sack over the abductor's shoulder.
    const double sx = face == kFaceRight ? 10 : 23.5;
    ShadedEllipse(f, sx, 12 + oy, 5.5, 6.5, kSand, 2, 6);
    HLine(f, int(sx) - 2, int(sx) + 2, 6 + oy, Sh(kSand, 2));
    f.set(int(sx), 5 + oy, Sh(kSand, 3)), f.set(int(sx) + 1, 4 + oy, Sh(kSand, 4));
  } else {
    ShadedEllipse(f, 21, 15 + oy, 6, 7.5, kSand, 2, 6);
    HLine(f, 18, 23, 9 + oy, Sh(kSand, 2));
  }
  // Arms.
  auto arm = [&](int x, int swing, int shade) {
    const int y0 = by0 + 1, y1 = by0 + 10 + swing;
    for (int y = y0; y <= y1; ++y) {
      uint8_t c = father ? Sh(top, shade) : (((y - by0) % 3 == 2) ? Grey(3) : Grey(shade + 8));
      if (y >= y1 - 1) c = Sh(lk.skin, shade);
      f.set(x, y, c), f.set(x + 1, y, y >= y1 - 1 ? Sh(lk.skin, shade - 1) : (father ? Sh(top, shade - 1) : c));
    }
  };
  if (face != kFaceRight) {
    arm(8, face == kFaceDown ? p.armA : p.armB, 5);
    arm(22, face == kFaceDown ? p.armB : p.armA, 4);
  } else {
    const int swing = p.armA * 3;
    for (int y = by0 + 1; y <= by0 + 10; ++y) {
      const int t = y - by0 - 1;
      const int x = 15 + (swing * t) / 9;
      uint8_t c = father ? Sh(top, 3) : ((t % 3 == 1) ? Grey(3) : Grey(12));
      if (t >= 8) c = Sh(lk.skin, 4);
      f.set(x, y, c), f.set(x + 1, y, t >= 8 ? Sh(lk.skin, 3) : (father ? Sh(top, 2) : c));
    }
  }
  // Head.
  const double hx = face == kFaceRight ? 16 : 15.5, hy = 8 + oy;
  ShadedEllipse(f, hx, hy, 5.5, 5.5, lk.skin, 3, 6);
  if (face == kFaceUp) {
    for (int y = 3 + oy; y <= 13 + oy; ++y)
      for (int x = 9; x <= 22; ++x)
        if (f.inside(x, y) && f.at(x, y) >= lk.skin && f.at(x, y) < lk.skin + 8 && y <= 11 + oy)
          f.set(x, y, Sh(lk.hair, x < 14 ? 4 : 3));
  } else if (face == kFaceRight) {
    for (int y = 3 + oy; y <= 13 + oy; ++y)
      for (int x = 9; x <= 22; ++x)
        if (f.inside(x, y) && f.at(x, y) >= lk.skin && f.at(x, y) < lk.skin + 8 && (x <= 14 || y <= 5 + oy))
          f.set(x, y, Sh(lk.hair, 3));
    f.set(15, 9 + oy, Sh(lk.skin, 2)), f.set(15, 10 + oy, Sh(lk.skin, 2));
  }
  if (father) {
    // Fedora and dark glasses: the father does not want to be recognised.
    const uint8_t hat = kHairBrown;
    if (face == kFaceRight) {
      Rect(f, 11, 0 + oy, 10, 5, Sh(hat, 4));
      Rect(f, 11, 0 + oy, 4, 5, Sh(hat, 5));
      HLine(f, 11, 20, 3 + oy, Sh(kClothRed, 3));
      HLine(f, 8, 24, 5 + oy, Sh(hat, 3));
      HLine(f, 9, 23, 6 + oy, Sh(hat, 2));
      Rect(f, 18, 8 + oy, 4, 2, kOutline);
      f.set(20, 8 + oy, Grey(12));
    } else {
      Rect(f, 11, 0 + oy, 10, 5, Sh(hat, 4));
      Rect(f, 11, 0 + oy, 3, 5, Sh(hat, 5));
      HLine(f, 11, 20, 3 + oy, Sh(kClothRed, 3));
      HLine(f, 7, 24, 5 + oy, Sh(hat, 3));
      HLine(f, 8, 23, 6 + oy, Sh(hat, 2));
      if (face == kFaceDown) {
        Rect(f, 11, 8 + oy, 4, 2, kOutline);
        Rect(f, 17, 8 + oy, 4, 2, kOutline);
        HLine(f, 15, 16, 8 + oy, kOutline);
        f.set(12, 8 + oy, Grey(12)), f.set(18, 8 + oy, Grey(12));
        HLine(f, 14, 17, 11 + oy, Sh(lk.skin, 2));
      }
    }
  } else {
    // Black beanie and eye mask.
    const uint8_t cap = kGrey;
    for (int y = 1 + oy; y <= 6 + oy; ++y)
      for (int x = 10; x <= 21; ++x) {
        const double dx = (x + 0.5 - hx) / 6.0, dy = (y + 0.5 - (6 + oy)) / 5.2;
        if (dx * dx + dy * dy <= 1.0 || y >= 5 + oy) f.set(x, y, Sh(cap, x < 14 ? 4 : 2));
      }
    HLine(f, 10, 21, 6 + oy, Sh(cap, 5));
    if (face == kFaceDown) {
      HLine(f, 10, 21, 8 + oy, kOutline);
      HLine(f, 10, 21, 9 + oy, kOutline);
      f.set(12, 8 + oy, Grey(15)), f.set(13, 9 + oy, Grey(15)), f.set(18, 8 + oy, Grey(15)),
          f.set(19, 9 + oy, Grey(15));
      // Stubble and a grin.
      for (int x = 12; x <= 19; x += 2) f.set(x, 12 + oy, Sh(lk.skin, 2));
      HLine(f, 14, 17, 11 + oy, Sh(lk.skin, 1));
    } else if (face == kFaceRight) {
      HLine(f, 16, 22, 8 + oy, kOutline);
      HLine(f, 16, 22, 9 + oy, kOutline);
      f.set(20, 8 + oy, Grey(15)), f.set(20, 9 + oy, Grey(15));
    } else {
      HLine(f, 10, 21, 8 + oy, kOutline);
    }
  }
}

Image8 AdultCell(const Look& lk, Facing face, int poseNo) {
  Image8 f(kCell, kCell);
  AdultFrame(f, lk, face, PoseOf(poseNo));
  Outline(f, kOutline);
  return f;
}

// ----------------------------------------------------------------- truck

// A small delivery truck: orange cab, cream box with a blue stripe. Frame 1 bounces a pixel
// and turns the wheels.
Image8 TruckCell(Facing face, int frame) {
  Image8 f(kCell, kCell);
  const int b = frame;  // body drop
  auto wheel = [&](int cx, int cy) {
    Ellipse(f, cx, cy, 3.5, 3.5, Grey(2));
    f.set(int(cx) - 1 + frame, int(cy) - 1, Grey(9)), f.set(int(cx) - frame, int(cy), Grey(7));
  };
  if (face == kFaceRight) {
    wheel(8, 26), wheel(24, 26);  // whole pixels (the centres are ints)
    // Box.
    Rect(f, 1, 5 + b, 19, 19, Grey(13));
    Rect(f, 1, 5 + b, 19, 2, Grey(15));
    Rect(f, 17, 5 + b, 3, 19, Grey(11));
    Rect(f, 1, 14 + b, 19, 3, Sh(kClothBlue, 4));
    HLine(f, 1, 19, 14 + b, Sh(kClothBlue, 5));
    // Cab.
    Polygon(f, {{20, 10.0 + b}, {27, 10.0 + b}, {31, 17.0 + b}, {31, 25.0 + b}, {20, 25.0 + b}}, Sh(kOrange, 4));
    Rect(f, 20, 10 + b, 3, 15, Sh(kOrange, 5));
    Polygon(f, {{22, 12.0 + b}, {26.5, 12.0 + b}, {29.5, 17.0 + b}, {22, 17.0 + b}}, Sh(kTeal, 4));
    Line(f, 23, 13 + b, 25, 15 + b, Sh(kTeal, 7));
    Rect(f, 29, 21 + b, 3, 2, kLampGlow);
    HLine(f, 1, 31, 24 + b, Grey(5));
    wheel(8, 26), wheel(24, 26);
    return f;
  }
  if (face == kFaceDown) {
    // Seen from the front: the box's roof behind the cab.
    Rect(f, 5, 1 + b, 22, 8, Grey(14));
    Rect(f, 5, 1 + b, 22, 2, Grey(15));
    Rect(f, 5, 7 + b, 22, 2, Grey(11));
    Rect(f, 4, 9 + b, 24, 16, Sh(kOrange, 4));
    Rect(f, 4, 9 + b, 3, 16, Sh(kOrange, 5));
    Rect(f, 25, 9 + b, 3, 16, Sh(kOrange, 3));
    Rect(f, 7, 11 + b, 18, 6, Sh(kTeal, 4));
    Line(f, 9, 16 + b, 13, 12 + b, Sh(kTeal, 7));
    Line(f, 10, 16 + b, 14, 12 + b, Sh(kTeal, 6));
    // Grille, lights, bumper.
    for (int y = 19; y <= 21; y += 2) HLine(f, 11, 20, y + b, Sh(kOrange, 1));
    Rect(f, 5, 19 + b, 4, 3, kLampGlow), Rect(f, 23, 19 + b, 4, 3, kLampGlow);
    f.set(5, 19 + b, kCream), f.set(23, 19 + b, kCream);
    Rect(f, 3, 24 + b, 26, 3, Grey(9));
    HLine(f, 3, 28, 24 + b, Grey(12));
    Rect(f, 4, 27, 5, 4, Grey(2)), Rect(f, 23, 27, 5, 4, Grey(2));
    f.set(5 + frame, 28, Grey(7)), f.set(24 + frame, 28, Grey(7));
    return f;
  }
  // Seen from behind: the box's rear doors.
  Rect(f, 4, 3 + b, 24, 21, Grey(13));
  Rect(f, 4, 3 + b, 24, 2, Grey(15));
  Rect(f, 4, 3 + b, 3, 21, Grey(14));
  Rect(f, 25, 3 + b, 3, 21, Grey(10));
  VLine(f, 16, 5 + b, 23 + b, Grey(7));
  Rect(f, 4, 13 + b, 24, 3, Sh(kClothBlue, 4));
  f.set(14, 18 + b, Grey(5)), f.set(18, 18 + b, Grey(5)), f.set(14, 19 + b, Grey(5)), f.set(18, 19 + b, Grey(5));
  Rect(f, 4, 20 + b, 3, 3, Sh(kSignRed, 5)), Rect(f, 25, 20 + b, 3, 3, Sh(kSignRed, 5));
  Rect(f, 3, 24 + b, 26, 3, Grey(7));
  Rect(f, 4, 27, 5, 4, Grey(2)), Rect(f, 23, 27, 5, 4, Grey(2));
  f.set(5 + frame, 28, Grey(7)), f.set(24 + frame, 28, Grey(7));
  return f;
}

Image8 Outlined(Image8 f) {
  Outline(f, kOutline);
  return f;
}

// ----------------------------------------------------------------- sheets

constexpr int kWalkFrames = 8, kWalkHold = 3;
constexpr int kSlideFrames = 8, kSlideHold = 7;
constexpr int kTruckFrames = 2, kTruckHold = 3;
constexpr int kFatherColumn = 8, kTruckRow = 4, kAbductorRow = 5;

// Sheet rows are ordered down, right, left, up; entries by direction right, left, down, up.
constexpr uint8_t kRowOfDir[4] = {1, 2, 0, 3};

Look ChildLook(int child) {
  Look lk;
  if (child == 0) {
    lk.style = Look::kBoy;
    lk.hair = kHairBrown;
    lk.top = kClothYellow;
    lk.bottom = kClothBlue;
    lk.shoes = kClothRed;
  } else {
    lk.style = Look::kGirl;
    lk.hair = kHairGold;
    lk.top = kClothPink;
    lk.shoes = kClothRed;
  }
  return lk;
}

// Draws four rows (down, right, left, up) of a walking figure, or of its slide.
template <typename CellFn>
void FourRows(Image8& sheet, int col0, int row0, int frames, CellFn cell) {
  const Facing faces[4] = {kFaceDown, kFaceRight, kFaceRight, kFaceUp};
  for (int r = 0; r < 4; ++r)
    for (int i = 0; i < frames; ++i) {
      Image8 c = cell(faces[r], i);
      if (r == 2) c = MirrorX(c);
      sheet.blit(c, (col0 + i) * kCell, (row0 + r) * kCell);
    }
}

}  // namespace

std::vector<std::vector<AnimEntry>> PersonAnimationTable() {
  std::vector<std::vector<AnimEntry>> sets(4);
  for (int d = 0; d < 4; ++d) sets[0].push_back({0, kRowOfDir[d], 1, 0});
  for (int d = 0; d < 4; ++d) sets[0].push_back({0, kRowOfDir[d], kWalkFrames, kWalkHold});
  for (int d = 0; d < 4; ++d) sets[0].push_back({0, uint8_t(4 + kRowOfDir[d]), kSlideFrames, kSlideHold});
  for (int d = 0; d < 4; ++d) sets[1].push_back({kFatherColumn, kRowOfDir[d], 1, 0});
  for (int d = 0; d < 4; ++d) sets[1].push_back({kFatherColumn, kRowOfDir[d], kWalkFrames, kWalkHold});
  // Truck cells: right, left, down, up, two frames each.
  for (int d = 0; d < 4; ++d) sets[2].push_back({uint8_t(kFatherColumn + 2 * d), kTruckRow, 1, 0});
  for (int d = 0; d < 4; ++d) sets[2].push_back({uint8_t(kFatherColumn + 2 * d), kTruckRow, kTruckFrames, kTruckHold});
  for (int d = 0; d < 4; ++d) sets[3].push_back({kFatherColumn, uint8_t(kAbductorRow + kRowOfDir[d]), 1, 0});
  for (int d = 0; d < 4; ++d)
    sets[3].push_back({kFatherColumn, uint8_t(kAbductorRow + kRowOfDir[d]), kWalkFrames, kWalkHold});
  return sets;
}

Image8 BuildChildSheet(int child, const std::string&) {
  const Look lk = ChildLook(child);
  Image8 sheet(8 * kCell, 8 * kCell);
  FourRows(sheet, 0, 0, kWalkFrames, [&](Facing f, int i) { return ChildFrame(lk, f, i % 4); });
  FourRows(sheet, 0, 4, kSlideFrames, [&](Facing f, int i) { return ChildFrame(lk, f, 4 + i % 2); });
  return sheet;
}

Image8 BuildPersonSheet(const std::string& assetsDir) {
  Image8 sheet(16 * kCell, 9 * kCell);
  sheet.blit(BuildChildSheet(0, assetsDir), 0, 0);
  Look father;
  father.style = Look::kFather;
  father.top = kSand;
  father.hair = kHairBrown;
  father.shoes = kHairBrown;
  // Trousers: the dark greys, shifted so entry 3 is mid grey.
  father.bottom = uint8_t(kGrey + 2);
  FourRows(sheet, kFatherColumn, 0, kWalkFrames, [&](Facing f, int i) { return AdultCell(father, f, i % 4); });
  Look thief;
  thief.style = Look::kAbductor;
  thief.top = kGrey;
  thief.bottom = uint8_t(kGrey + 1);
  thief.hair = kHairBrown;
  thief.shoes = kHairBrown;
  FourRows(sheet, kFatherColumn, kAbductorRow, kWalkFrames,
           [&](Facing f, int i) { return AdultCell(thief, f, i % 4); });
  const Facing truckFaces[4] = {kFaceRight, kFaceRight, kFaceDown, kFaceUp};
  for (int d = 0; d < 4; ++d)
    for (int i = 0; i < kTruckFrames; ++i) {
      Image8 c = Outlined(TruckCell(truckFaces[d], i));
      if (d == 1) c = MirrorX(c);
      sheet.blit(c, (kFatherColumn + 2 * d + i) * kCell, kTruckRow * kCell);
    }
  return sheet;
}

}  // namespace town
