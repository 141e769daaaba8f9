// Tiles4, the cell-object sheet: kind k at column k mod 5, row k div 5, each sprite on
// index 0 (the colour key) with a dark outline. The four sign families differ in shape and
// colour at a glance; the arrow fills most of the sign's face so its direction reads even at
// the size of a hand-slot icon.
#include <cmath>

#include "town/paint.h"
#include "town/town.h"

namespace town {
namespace {

using namespace mk::pal;
using Pts = std::vector<std::pair<double, double>>;

enum Dir { kRight = 0, kLeft = 1, kDown = 2, kUp = 3 };

// The direction of a sign kind: 0, 5, 10, 15 right; 1, 6, 11, 16 left; 2, 7, 12, 17 down;
// 3, 8, 13, 18 up.
Dir SignDir(int kind) { return Dir(kind % 5); }

// A fat arrow centred on (cx, cy) pointing in dir; len is its whole length.
Pts Arrow(double cx, double cy, Dir dir, double len, double shaft, double head) {
  const double hl = len * 0.48;  // head length
  Pts p = {{-len / 2, -shaft / 2},   {len / 2 - hl, -shaft / 2}, {len / 2 - hl, -head / 2}, {len / 2, 0},
           {len / 2 - hl, head / 2}, {len / 2 - hl, shaft / 2},  {-len / 2, shaft / 2}};
  for (auto& [x, y] : p) {
    double rx = x, ry = y;
    switch (dir) {
      case kRight: break;
      case kLeft: rx = -x, ry = y; break;
      case kDown: rx = -y, ry = x; break;
      case kUp: rx = y, ry = -x; break;
    }
    x = cx + rx, y = cy + ry;
  }
  return p;
}

void ArrowWithShadow(Image8& f, double cx, double cy, Dir dir, double len, double shaft, double head, uint8_t c,
                     uint8_t shadow) {
  Polygon(f, Arrow(cx + 1, cy + 1, dir, len, shaft, head), shadow);
  Polygon(f, Arrow(cx, cy, dir, len, shaft, head), c);
}

// Fixed sign: blue disc on a metal post set in a concrete block.
void FixedSign(Image8& f, Dir dir) {
  Rect(f, 9, 25, 14, 5, Grey(7));
  HLine(f, 9, 22, 25, Grey(11));
  Rect(f, 9, 28, 14, 2, Grey(5));
  f.set(11, 26, Grey(3)), f.set(20, 26, Grey(3));
  Rect(f, 15, 19, 3, 7, Grey(9));
  VLine(f, 15, 19, 25, Grey(12));
  Ellipse(f, 16, 11, 11, 11, Grey(14));
  Ellipse(f, 16, 11, 9.5, 9.5, Sh(kSignBlue, 4));
  Ellipse(f, 14.5, 9, 5, 4, Sh(kSignBlue, 5));
  ArrowWithShadow(f, 16, 11, dir, 15, 5, 12, Grey(15), Sh(kSignBlue, 2));
}

// Portable sign: yellow board with a black arrow on a light wooden stand with a handle.
void PortableSign(Image8& f, Dir dir, uint8_t board, uint8_t arrow, uint8_t arrowShade, bool lock) {
  // Legs of the stand.
  Line(f, 9, 21, 5, 29, Sh(kWood, 3));
  Line(f, 10, 21, 6, 29, Sh(kWood, 4));
  Line(f, 22, 21, 26, 29, Sh(kWood, 2));
  Line(f, 21, 21, 25, 29, Sh(kWood, 3));
  // Handle.
  Rect(f, 12, 1, 8, 2, Sh(kWood, 4));
  Rect(f, 12, 1, 2, 4, Sh(kWood, 4));
  Rect(f, 18, 1, 2, 4, Sh(kWood, 3));
  // Board.
  Rect(f, 4, 4, 24, 19, Sh(kWood, 2));
  Rect(f, 5, 5, 22, 17, Sh(board, 4));
  HLine(f, 5, 26, 5, Sh(board, 6));
  VLine(f, 5, 5, 21, Sh(board, 5));
  HLine(f, 5, 26, 21, Sh(board, 2));
  ArrowWithShadow(f, 16, 13.5, dir, dir == kLeft || dir == kRight ? 18 : 14, 5, 12, arrow, arrowShade);
  if (lock) {
    Rect(f, 13, 24, 6, 5, Sh(kSignYellow, 4));
    HLine(f, 13, 18, 24, Sh(kSignYellow, 6));
    Rect(f, 14, 21, 1, 3, Grey(10)), Rect(f, 17, 21, 1, 3, Grey(10)), HLine(f, 14, 17, 21, Grey(10));
    f.set(15, 26, kOutline), f.set(16, 26, kOutline);
  }
}

// Turnable sign: orange disc on a post that stands on a round turntable with curved arrows.
void TurnableSign(Image8& f, Dir dir) {
  Ellipse(f, 16, 26.5, 12, 4, Grey(6));
  Ellipse(f, 16, 26, 12, 3.5, Grey(10));
  // Curved arrows on the plate.
  for (int i = 0; i < 7; ++i) f.set(7 + i, 25 + (i < 2 ? 1 : 0) - (i > 4 ? 1 : 0), Sh(kOrange, 4));
  f.set(13, 23, Sh(kOrange, 4)), f.set(13, 25, Sh(kOrange, 4)), f.set(14, 24, Sh(kOrange, 4));
  for (int i = 0; i < 7; ++i) f.set(24 - i, 27 - (i < 2 ? 1 : 0) + (i > 4 ? 1 : 0), Sh(kOrange, 3));
  f.set(18, 28, Sh(kOrange, 3)), f.set(18, 26, Sh(kOrange, 3)), f.set(17, 27, Sh(kOrange, 3));
  Rect(f, 15, 19, 3, 7, Grey(8));
  VLine(f, 15, 19, 25, Grey(12));
  Ellipse(f, 16, 11, 11, 11, Grey(15));
  Ellipse(f, 16, 11, 9.5, 9.5, Sh(kOrange, 4));
  Ellipse(f, 14.5, 9, 5, 4, Sh(kOrange, 5));
  ArrowWithShadow(f, 16, 11, dir, 15, 5, 12, Grey(15), Sh(kOrange, 1));
}

void Heart(Image8& f, double cx, double cy, double s, uint8_t ramp) {
  Ellipse(f, cx - s * 0.5, cy - s * 0.2, s * 0.58, s * 0.58, Sh(ramp, 4));
  Ellipse(f, cx + s * 0.5, cy - s * 0.2, s * 0.58, s * 0.58, Sh(ramp, 4));
  Polygon(f, {{cx - s * 1.07, cy}, {cx + s * 1.07, cy}, {cx, cy + s * 1.15}}, Sh(ramp, 4));
  // Shading: darker towards the lower right.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (f.at(x, y) == Sh(ramp, 4) && (x - cx) + (y - cy) > s * 0.7) f.at(x, y) = Sh(ramp, 3);
  Ellipse(f, cx - s * 0.55, cy - s * 0.35, s * 0.25, s * 0.2, Sh(ramp, 7));
}

void ExtraLife(Image8& f, bool badge) {
  if (badge) {
    Ellipse(f, 16, 16, 13, 13, Sh(kSignYellow, 3));
    Ellipse(f, 16, 16, 12, 12, Sh(kSignYellow, 5));
    Ellipse(f, 16, 16, 10, 10, Sh(kSignYellow, 6));
    Ellipse(f, 16, 16, 9, 9, kCream);
    Heart(f, 16, 15, 6.5, kSignRed);
  } else {
    Heart(f, 16, 14, 9, kSignRed);
    // Sparkles.
    for (auto [x, y] : {std::pair{4, 5}, {27, 6}, {26, 25}}) {
      f.set(x, y, kCream), f.set(x - 1, y, Sh(kSignYellow, 6)), f.set(x + 1, y, Sh(kSignYellow, 6));
      f.set(x, y - 1, Sh(kSignYellow, 6)), f.set(x, y + 1, Sh(kSignYellow, 6));
    }
  }
}

// The drug: a violet potion in a round flask, with a cork and a star on the label.
void Potion(Image8& f) {
  Rect(f, 13, 4, 6, 4, Sh(kWood, 4));
  HLine(f, 13, 18, 4, Sh(kWood, 6));
  Rect(f, 12, 8, 8, 5, Sh(kTeal, 6));
  Ellipse(f, 16, 20, 10, 9, Sh(kTeal, 6));
  Ellipse(f, 16, 21, 8.5, 7.5, Sh(kViolet, 1));
  Ellipse(f, 16, 22, 8.5, 6.5, Sh(kViolet, 2));
  Ellipse(f, 13, 17, 3, 2, Sh(kViolet, 3));
  f.set(11, 14, kCream), f.set(11, 15, kCream), f.set(12, 13, kCream);
  // Star.
  Pts star;
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 1.6 : 4;
    star.push_back({16.5 + std::cos(a) * r, 22 + std::sin(a) * r});
  }
  Polygon(f, star, Sh(kSignYellow, 6));
}

// Speed-up: a red running shoe with a wing and speed lines.
void Shoe(Image8& f) {
  for (int i = 0; i < 3; ++i) HLine(f, 1, 6 - i, 15 + i * 4, Grey(14));
  Polygon(f, {{9, 12}, {17, 11}, {20, 17}, {28, 19}, {30, 23}, {30, 26}, {8, 26}}, Sh(kClothRed, 4));
  Polygon(f, {{9, 12}, {14, 12}, {15, 18}, {9, 20}}, Sh(kClothRed, 5));
  Rect(f, 8, 24, 23, 3, Grey(14));
  HLine(f, 8, 30, 27, Grey(9));
  for (int i = 0; i < 3; ++i) Line(f, 15 + i * 3, 15 + i, 18 + i * 3, 14 + i, Grey(15));
  // Wing on the heel.
  Polygon(f, {{10, 13}, {3, 5}, {8, 6}, {6, 2}, {12, 6}, {12, 2}, {15, 9}}, Grey(15));
  Line(f, 6, 6, 11, 10, Grey(11));
  Line(f, 10, 4, 13, 9, Grey(11));
}

void ManholeRim(Image8& f) {
  Ellipse(f, 16, 17, 14, 11, Grey(8));
  Ellipse(f, 16, 17.5, 13, 10, Grey(5));
}

void OpenManhole(Image8& f) {
  ManholeRim(f);
  Ellipse(f, 16, 17, 11.5, 8.5, kNavy);
  Ellipse(f, 16, 18.5, 10, 6.5, kOutline);
  // Rungs of the ladder going down.
  for (int y : {13, 17, 21}) HLine(f, 13, 18, y, Grey(6));
  VLine(f, 13, 12, 22, Grey(5));
  VLine(f, 18, 12, 22, Grey(5));
  HLine(f, 6, 26, 9, Grey(11));
}

void LidPattern(Image8& f, double cx, double cy, double rx, double ry) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy > 0.72) continue;
      if ((x + y) % 4 == 0 || (x - y + 64) % 4 == 0) f.set(x, y, Grey(6));
    }
  Ellipse(f, cx, cy, 2.5, 2, Grey(11));
}

void ClosedManhole(Image8& f) {
  ManholeRim(f);
  Ellipse(f, 16, 17, 11.5, 8.5, Grey(9));
  Ellipse(f, 14.5, 15.5, 8, 5.5, Grey(10));
  LidPattern(f, 16, 17, 11.5, 8.5);
}

void Lid(Image8& f) {
  // A loose lid lying tilted, its thickness showing.
  Ellipse(f, 16, 19, 13, 9, Grey(5));
  Ellipse(f, 16, 16.5, 13, 9, Grey(9));
  Ellipse(f, 14, 14.5, 9, 6, Grey(11));
  LidPattern(f, 16, 16.5, 13, 9);
  // A lifting ring.
  Ellipse(f, 24, 9, 3.5, 3, Grey(13));
  Ellipse(f, 24, 9, 2, 1.5, 0);
}

void TrafficLight(Image8& f, int lit) {
  Rect(f, 15, 20, 3, 10, Grey(6));
  VLine(f, 15, 20, 29, Grey(9));
  Rect(f, 11, 28, 11, 2, Grey(5));
  RoundRect(f, 9, 0, 14, 22, 3, Grey(4));
  VLine(f, 10, 2, 19, Grey(6));
  const uint8_t ramps[3] = {kSignRed, kSignYellow, kClothGreen};
  for (int i = 0; i < 3; ++i) {
    const double cy = 4.5 + i * 6.5;
    if (i == lit) {
      Ellipse(f, 16, cy, 3.5, 3, Sh(ramps[i], 5));
      Ellipse(f, 15, cy - 1, 1.5, 1.2, Sh(ramps[i], 7));
    } else {
      Ellipse(f, 16, cy, 3.5, 3, Sh(ramps[i], 1));
    }
  }
  // A glow around the lit lamp, so the state reads at a glance.
  const double cy = 4.5 + lit * 6.5;
  for (auto [dx, dy] : {std::pair{-7, 0}, {7, 0}, {-6, -2}, {6, -2}, {-6, 2}, {6, 2}})
    f.set(16 + dx, int(cy) + dy, Sh(ramps[lit], 6));
}

void Banana(Image8& f, bool spent) {
  if (spent) {
    // Squashed flat and browned: it has done its work.
    Polygon(f, {{4, 20}, {10, 16}, {15, 18}, {21, 15}, {28, 19}, {24, 23}, {16, 24}, {8, 24}}, Sh(kWood, 4));
    Polygon(f, {{8, 20}, {14, 19}, {20, 18}, {24, 20}, {17, 22}}, Sh(kWood, 2));
    Polygon(f, {{11, 18}, {15, 18}, {13, 20}}, Sh(kSignYellow, 2));
    for (int x = 7; x < 26; x += 5) f.set(x, 22, Sh(kWood, 1));
    return;
  }
  // Three wide flaps spread around the stem, brown at their tips.
  Polygon(f, {{13, 17}, {4, 9}, {1, 12}, {3, 17}, {12, 23}}, Sh(kSignYellow, 5));
  Polygon(f, {{19, 17}, {28, 8}, {31, 11}, {29, 16}, {20, 23}}, Sh(kSignYellow, 4));
  Polygon(f, {{13, 21}, {8, 28}, {11, 31}, {16, 31}, {19, 22}}, Sh(kSignYellow, 4));
  Ellipse(f, 16, 19.5, 5.5, 5, Sh(kSignYellow, 6));
  Ellipse(f, 15, 18.5, 2.5, 2, kCream);
  Rect(f, 15, 10, 3, 6, Sh(kWood, 3));
  HLine(f, 15, 17, 10, Sh(kWood, 1));
  f.set(2, 12, Sh(kWood, 2)), f.set(3, 11, Sh(kWood, 2)), f.set(30, 11, Sh(kWood, 2)), f.set(29, 10, Sh(kWood, 2));
  f.set(9, 30, Sh(kWood, 2)), f.set(10, 30, Sh(kWood, 2));
  Line(f, 5, 12, 11, 18, Sh(kSignYellow, 6));
  Line(f, 27, 11, 21, 17, Sh(kSignYellow, 2));
  Line(f, 12, 28, 15, 23, Sh(kSignYellow, 2));
}

// The purge marker: a burst of light.
void Burst(Image8& f) {
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4 + M_PI / 8;
    const double r0 = 6, r1 = (i % 2) ? 12 : 15;
    Line(f, int(16 + std::cos(a) * r0), int(16 + std::sin(a) * r0), int(16 + std::cos(a) * r1),
         int(16 + std::sin(a) * r1), Sh(kSignYellow, 6));
  }
  Pts star;
  for (int i = 0; i < 8; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 4, r = i % 2 ? 4 : 11;
    star.push_back({16 + std::cos(a) * r, 16 + std::sin(a) * r});
  }
  Polygon(f, star, Sh(kOrange, 6));
  Ellipse(f, 16, 16, 4.5, 4.5, Sh(kSignYellow, 7));
  Ellipse(f, 16, 16, 2.5, 2.5, kWhite);
}

void DrawKind(Image8& f, int k) {
  if (k <= 3) return FixedSign(f, SignDir(k));
  if (k >= 5 && k <= 8) return PortableSign(f, SignDir(k), kSignYellow, kOutline, Sh(kSignYellow, 2), false);
  if (k >= 10 && k <= 13) return TurnableSign(f, SignDir(k));
  if (k >= 15 && k <= 18) return PortableSign(f, SignDir(k), kTeal, Grey(15), Sh(kTeal, 1), true);
  switch (k) {
    case 4: return ExtraLife(f, false);
    case 9: return Potion(f);
    case 14: return Shoe(f);
    case 19: return ExtraLife(f, true);
    case 20: return OpenManhole(f);
    case 21: return TrafficLight(f, 2);
    case 22: return TrafficLight(f, 1);
    case 23: return TrafficLight(f, 0);
    case 25: return Lid(f);
    case 26: return Banana(f, false);
    case 27: return Banana(f, true);
    case 29: return Burst(f);
    case 30: return ClosedManhole(f);
    default: return;  // 24 and 28: nothing to see
  }
}

}  // namespace

const std::vector<std::string>& ObjectNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n(kObjectKinds);
    const char* dirs[4] = {"right", "left", "down", "up"};
    for (int d = 0; d < 4; ++d) {
      n[size_t(d)] = std::string("fixed sign ") + dirs[d] + ": blue round sign on a metal post in a concrete block";
      n[size_t(5 + d)] =
          std::string("portable sign ") + dirs[d] + ": yellow board, black arrow, wooden stand with a handle";
      n[size_t(10 + d)] =
          std::string("turnable sign ") + dirs[d] + ": orange round sign on a turntable with curved arrows";
      n[size_t(15 + d)] =
          std::string("portable fixed sign ") + dirs[d] + ": teal board, white arrow, wooden stand with a padlock";
    }
    n[4] = "extra life: a red heart with sparkles";
    n[9] = "drug: a violet potion in a round flask";
    n[14] = "speed-up: a red running shoe with a wing";
    n[19] = "extra life: a red heart on a gold badge";
    n[20] = "open manhole: a dark hole with a ladder";
    n[21] = "traffic light, green";
    n[22] = "traffic light, yellow";
    n[23] = "traffic light, red (trucks stop)";
    n[24] = "nothing drawn";
    n[25] = "manhole lid: a loose iron lid with a lifting ring";
    n[26] = "slippery object: a banana peel";
    n[27] = "spent slippery object: a squashed brown peel";
    n[28] = "nothing drawn";
    n[29] = "burst of light (the purge marker's cell)";
    n[30] = "closed manhole: an iron lid set in its rim";
    return n;
  }();
  return names;
}

Image8 BuildObjectSheet() {
  Image8 sheet(kObjectColumns * kCell, kObjectRows * kCell);
  for (int k = 0; k < kObjectKinds; ++k) {
    Image8 cell(kCell, kCell);
    DrawKind(cell, k);
    Outline(cell, kOutline);
    sheet.blit(cell, (k % kObjectColumns) * kCell, (k / kObjectColumns) * kCell);
  }
  return sheet;
}

}  // namespace town
