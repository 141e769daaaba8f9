// Group "glyphs": the four font images of Bmp/Font.rzp and the two glyph tables, and the
// Latin faces of Bmp/Latin.rzp with their glyph table.
//
//   Font0  small glyphs, 19 x 19 cells, 11 a row, 265 cells (264 characters + "missing")
//   Font1  large digits 0-9, 11 x 20 cells in one row
//   Font2  large glyphs, 88 x 88 cells, 5 a row, 265 cells
//   Font3  small digits 0-9, 6 x 11 cells in one row
//   Dat/KanaTbl.dat, Dat/KanaTbl2.dat: the Shift-JIS code of each glyph of Font0 / Font2
//   Latin0  small Latin glyphs, 10 x 19 cells, 16 a row: printable ASCII + "missing"
//   Latin1  large Latin glyphs, 48 x 88 cells, 8 a row, the same characters
//   Dat/LatinTbl.dat: the ASCII code of each glyph of Latin0 and Latin1 (2 bytes each)
//
// The Latin faces are Unifont's half-width Latin glyphs (8 x 16) drawn by the same small
// and large renderers as the kana, so English texts look like the Japanese ones: the cells
// are the full-width cells cut down to the half-width shape with its outline and shadow.
//
// Sources: assets/glyphs/small.txt and large.txt (the characters of each table, in order),
// texts.txt (every text the game draws, checked against the tables), digits.txt (the digit
// pixel art). The character shapes come from GNU Unifont's Japanese 16 x 16 glyphs
// (package unifont), read at build time.
//
// Small glyphs are the 16 x 16 pixels as they are, white with a dark outline. Large glyphs
// are the same shapes enlarged five times through a smoothed field (so stair steps become
// straight or round edges), supersampled 4 x 4, filled with a pale-yellow-to-orange gradient
// with a light upper-left bevel, ringed by a warm inner and a dark outer outline and a drop
// shadow, then matched to the game palette.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/mkassets.h"
#include "glyphs/glyph_lists.h"
#include "palette/palette.h"

namespace {

using mk::Image8;
namespace pal = mk::pal;

constexpr const char* kUnifontPath = "/usr/share/unifont/unifont_jp.hex";

// A 16 x 16 glyph: bit 15 of rows[y] is the leftmost pixel.
struct Glyph16 {
  std::array<uint16_t, 16> rows{};
  bool ink(int x, int y) const { return x >= 0 && y >= 0 && x < 16 && y < 16 && (rows[y] >> (15 - x)) & 1; }
  bool empty() const {
    for (uint16_t r : rows)
      if (r) return false;
    return true;
  }
};

// unifont_jp.hex: "XXXX:" then 32 hex digits (8 pixels wide) or 64 (16 wide) per glyph.
std::map<char32_t, Glyph16> LoadUnifont(const std::string& path) {
  std::map<char32_t, Glyph16> font;
  std::istringstream in(mk::ReadTextFile(path));
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string hex = line.substr(colon + 1);
    if (hex.size() != 32 && hex.size() != 64) continue;
    char* end = nullptr;
    const unsigned long cp = std::strtoul(line.substr(0, colon).c_str(), &end, 16);
    Glyph16 g;
    const size_t digits = hex.size() / 16;
    bool ok = true;
    for (int y = 0; y < 16 && ok; ++y) {
      const std::string part = hex.substr(size_t(y) * digits, digits);
      const unsigned long v = std::strtoul(part.c_str(), &end, 16);
      ok = end && *end == 0;
      // Half-width glyphs are centred in the full-width cell.
      g.rows[y] = digits == 4 ? uint16_t(v) : uint16_t(v << 4);
    }
    if (ok) font[char32_t(cp)] = g;
  }
  if (font.empty()) mk::Fail("no glyphs in " + path);
  return font;
}

// The shape a character is drawn with. Most come from Unifont as they are; a few codes mean
// something else in Shift-JIS texts than their Unicode name suggests:
//  - 81 60 "～" is the JIS wave dash: drawn as Unifont's WAVE DASH (centred), not as its
//    FULLWIDTH TILDE, which sits at the top of the cell.
//  - 81 7C "－" is written as the long vowel mark of horizontal katakana in the game's texts
//    ("ゴ－ル", "リタ－ン"): drawn as a bar across the cell, where Unifont's FULLWIDTH
//    HYPHEN-MINUS is a short dash that would read as a gap inside the word.
Glyph16 ShapeOf(char32_t cp, const std::map<char32_t, Glyph16>& font) {
  if (cp == U'\u3000') return Glyph16{};
  if (cp == U'－') {
    Glyph16 g;
    g.rows[7] = g.rows[8] = 0x3FFC;  // columns 2..13
    return g;
  }
  const char32_t from = cp == U'～' ? U'〜' : cp;
  const auto it = font.find(from);
  if (it == font.end()) mk::Fail("Unifont has no glyph for \"" + glyphs::detail::Utf8(cp) + "\"");
  return it->second;
}

// The mark drawn for a character missing from a table: a frame with a question mark.
Glyph16 MissingShape(const std::map<char32_t, Glyph16>& font) {
  Glyph16 g;
  const auto q = font.find(U'?');
  if (q != font.end()) g = q->second;
  g.rows[2] |= 0x7FFE;
  g.rows[15] |= 0x7FFE;
  for (int y = 2; y <= 15; ++y) g.rows[y] |= 0x4002;
  return g;
}

// Colours ----------------------------------------------------------------------------------

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb Entry(const mk::Palette& p, int i) { return {double(p.rgb[i][0]), double(p.rgb[i][1]), double(p.rgb[i][2])}; }

// Nearest palette entry among `candidates` (never the colour key, so a shaded pixel stays
// opaque), by squared distance weighted for the eye.
uint8_t Nearest(const mk::Palette& p, const std::vector<uint8_t>& candidates, Rgb c) {
  uint8_t best = candidates.front();
  double bestD = 1e30;
  for (uint8_t i : candidates) {
    const double dr = p.rgb[i][0] - c.r, dg = p.rgb[i][1] - c.g, db = p.rgb[i][2] - c.b;
    const double d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (d < bestD) bestD = d, best = i;
  }
  return best;
}

std::vector<uint8_t> Ramps(std::initializer_list<int> firsts, std::initializer_list<int> singles) {
  std::vector<uint8_t> v;
  for (int f : firsts)
    for (int k = 0; k < pal::kRampLength; ++k) v.push_back(uint8_t(f + k));
  for (int s : singles) v.push_back(uint8_t(s));
  return v;
}

// A colour scheme of the shaded glyphs: fill gradient top / middle / bottom, the bevel's
// light, the outline rings and the shadow, and the palette entries the result may use.
struct Style {
  Rgb top, mid, bottom, light, inner, outer, shadow;
  std::vector<uint8_t> candidates;
};

Style GoldStyle(const mk::Palette& p) {
  return {{255, 250, 196},
          {252, 204, 36},
          {232, 112, 20},
          {255, 255, 255},
          Entry(p, pal::kDeepRed),
          Entry(p, pal::kOutline),
          Entry(p, pal::kOutline),
          Ramps({pal::kSignYellow, pal::kOrange, pal::kClothYellow, pal::kHairGold, pal::kRoofRed},
                {pal::kOutline, pal::kOutlineWarm, pal::kDeepRed, pal::kLampGlow, pal::kCream, pal::kWhite})};
}

Style MissingStyle(const mk::Palette& p) {
  return {{255, 170, 160},         {226, 40, 40},
          {140, 10, 20},           {255, 255, 255},
          Entry(p, pal::kOutline), Entry(p, pal::kOutline),
          Entry(p, pal::kOutline), Ramps({pal::kSignRed, pal::kClothRed}, {pal::kOutline, pal::kDeepRed, pal::kWhite})};
}

Rgb Gradient(const Style& s, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t < 0.45 ? Mix(s.top, s.mid, t / 0.45) : Mix(s.mid, s.bottom, (t - 0.45) / 0.55);
}

// Small glyphs -----------------------------------------------------------------------------

constexpr int kSmallCell = 19;
constexpr int kSmallPerRow = 11;

// The 16 x 16 shape at (1, 1) of the 19 x 19 cell: white, the lower rows a touch greyer, and
// a dark outline on the 8 neighbours of every ink pixel.
Image8 SmallCell(const Glyph16& g, bool missing) {
  Image8 cell(kSmallCell, kSmallCell, pal::kKey);
  auto ink = [&](int x, int y) { return g.ink(x - 1, y - 1); };
  for (int y = 0; y < kSmallCell; ++y)
    for (int x = 0; x < kSmallCell; ++x) {
      if (ink(x, y)) {
        if (missing) cell.at(x, y) = y < 10 ? uint8_t(pal::kSignRed + 6) : uint8_t(pal::kSignRed + 4);
        else cell.at(x, y) = y < 10 ? pal::kWhite : uint8_t(pal::kGrey + 13);
        continue;
      }
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = ink(x + dx, y + dy);
      if (near) cell.at(x, y) = pal::kOutline;
    }
  return cell;
}

// Large glyphs -----------------------------------------------------------------------------

constexpr int kLargeCell = 88;
constexpr int kLargePerRow = 5;
constexpr int kBox = 80;    // the glyph's 16 pixels become 80 output pixels ...
constexpr int kOffset = 4;  // ... starting 4 pixels into the cell
constexpr int kSS = 4;      // supersamples per output pixel and axis
constexpr int kHi = kLargeCell * kSS;
constexpr int kGrid = 64;       // the shape after two Scale2x steps
constexpr double kSigma = 1.0;  // smoothing of the 64 x 64 shape, in its pixels
constexpr double kThreshold = 0.5;
constexpr double kInnerRing = 1.6;  // outline widths in output pixels
constexpr double kOuterRing = 3.6;
constexpr int kShadowDx = 2, kShadowDy = 3;
constexpr double kBevel = 1.4;

using Grid = std::vector<uint8_t>;  // n x n, 1 = ink

// Scale2x: doubles a pixel picture, filling the inner corner of every diagonal step, so
// stair steps turn into 45-degree edges instead of growing into bigger steps.
Grid Scale2x(const Grid& g, int n) {
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, n - 1);
    y = std::clamp(y, 0, n - 1);
    return g[size_t(y) * size_t(n) + size_t(x)];
  };
  const int m = 2 * n;
  Grid out(size_t(m) * size_t(m));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const uint8_t p = at(x, y), a = at(x, y - 1), b = at(x + 1, y), c = at(x - 1, y), d = at(x, y + 1);
      uint8_t e[4] = {p, p, p, p};
      if (c == a && c != d && a != b) e[0] = a;
      if (a == b && a != c && b != d) e[1] = b;
      if (d == c && d != b && c != a) e[2] = c;
      if (b == d && b != a && d != c) e[3] = d;
      for (int k = 0; k < 4; ++k) out[size_t(2 * y + k / 2) * size_t(m) + size_t(2 * x + k % 2)] = e[k];
    }
  return out;
}

// Grows the ink by one pixel (3 x 3): the 1-pixel strokes of the source come out bold.
Grid Dilate(const Grid& g, int n) {
  Grid out(g.size());
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t v = 0;
      for (int dy = -1; dy <= 1 && !v; ++dy)
        for (int dx = -1; dx <= 1 && !v; ++dx) {
          const int xx = x + dx, yy = y + dy;
          v = xx >= 0 && yy >= 0 && xx < n && yy < n && g[size_t(yy) * size_t(n) + size_t(xx)];
        }
      out[size_t(y) * size_t(n) + size_t(x)] = v;
    }
  return out;
}

// Unifont draws the voicing mark (dakuten) of a 16-pixel kana as a tiny diamond of four
// pixels round an empty centre. Enlarged and made bold, that diamond fills up into a round
// dot; drawn large, the mark must be the two short strokes of the written form. Finds every
// such diamond of a kana glyph standing clear of the other ink, removes it from the glyph
// and returns its centres.
std::vector<std::pair<int, int>> TakeDakuten(Glyph16& g, char32_t cp) {
  std::vector<std::pair<int, int>> centres;
  if (cp < 0x3040 || cp > 0x30FF) return centres;
  for (int y = 1; y < 15; ++y)
    for (int x = 1; x < 15; ++x) {
      if (g.ink(x, y) || !g.ink(x, y - 1) || !g.ink(x, y + 1) || !g.ink(x - 1, y) || !g.ink(x + 1, y)) continue;
      // The four pixels touch no other ink side by side (a corner contact is allowed: in
      // some kana the mark nearly touches a stroke).
      bool clear = true;
      for (auto [px, py] : {std::pair{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}})
        for (auto [dx, dy] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
          const int qx = px + dx, qy = py + dy;
          if (qx == x && qy == y) continue;
          if (g.ink(qx, qy)) clear = false;
        }
      if (!clear) continue;
      for (auto [dx, dy] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}})
        g.rows[size_t(y + dy)] &= uint16_t(~(0x8000u >> (x + dx)));
      centres.push_back({x, y});
    }
  return centres;
}

// Draws a round-ended stroke of radius r from (x0, y0) to (x1, y1) into an n x n grid.
void Stroke(Grid& g, int n, double x0, double y0, double x1, double y1, double r) {
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double px = x + 0.5, py = y + 0.5, dx = x1 - x0, dy = y1 - y0;
      const double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
      if (ex * ex + ey * ey <= r * r) g[size_t(y) * size_t(n) + size_t(x)] = 1;
    }
}

double Phi(double z) { return 0.5 * (1.0 + std::erf(z / std::sqrt(2.0))); }

// Squared distance transform in one dimension (lower envelope of parabolas).
void Edt1d(const std::vector<float>& f, std::vector<float>& d, int n) {
  std::vector<int> v(static_cast<size_t>(n));
  std::vector<float> z(static_cast<size_t>(n) + 1);
  int k = 0;
  v[0] = 0;
  z[0] = -1e30f;
  z[1] = 1e30f;
  for (int q = 1; q < n; ++q) {
    float s;
    while (true) {
      const int p = v[size_t(k)];
      s = ((f[size_t(q)] + float(q) * float(q)) - (f[size_t(p)] + float(p) * float(p))) / float(2 * q - 2 * p);
      if (s <= z[size_t(k)] && k > 0) {
        --k;
        continue;
      }
      break;
    }
    ++k;
    v[size_t(k)] = q;
    z[size_t(k)] = s;
    z[size_t(k) + 1] = 1e30f;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[size_t(k) + 1] < float(q)) ++k;
    const int p = v[size_t(k)];
    d[size_t(q)] = float(q - p) * float(q - p) + f[size_t(p)];
  }
}

// Distance (in samples) from every sample to the nearest sample where `feature` is set.
std::vector<float> DistanceTo(const Grid& feature, int n) {
  const float inf = 1e20f;
  const size_t sn = static_cast<size_t>(n);
  std::vector<float> grid(sn * sn), f(sn), d(sn);
  for (size_t i = 0; i < grid.size(); ++i) grid[i] = feature[i] ? 0.f : inf;
  for (size_t x = 0; x < sn; ++x) {
    for (size_t y = 0; y < sn; ++y) f[y] = grid[y * sn + x];
    Edt1d(f, d, n);
    for (size_t y = 0; y < sn; ++y) grid[y * sn + x] = d[y];
  }
  for (size_t y = 0; y < sn; ++y) {
    for (size_t x = 0; x < sn; ++x) f[x] = grid[y * sn + x];
    Edt1d(f, d, n);
    for (size_t x = 0; x < sn; ++x) grid[y * sn + x] = std::sqrt(d[x]);
  }
  return grid;
}

class LargeRenderer {
 public:
  explicit LargeRenderer(const mk::Palette& p) : pal_(p) {
    // Weight of grid pixel i at supersample t: the smoothing kernel integrated over the
    // pixel; only the pixels within reach of the kernel are kept.
    for (int t = 0; t < kHi; ++t) {
      const double u = ((t + 0.5) / kSS - kOffset) * kGrid / kBox;
      Taps& tp = taps_[size_t(t)];
      tp.first = std::clamp(int(std::floor(u - 4 * kSigma)), 0, kGrid);
      const int last = std::clamp(int(std::ceil(u + 4 * kSigma)), 0, kGrid);
      for (int i = tp.first; i < last; ++i) tp.w.push_back(Phi((u - i) / kSigma) - Phi((u - i - 1) / kSigma));
    }
  }

  Image8 Cell(Glyph16 g, char32_t cp, const Style& s) const {
    const auto dakuten = TakeDakuten(g, cp);
    Grid src(16 * 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) src[size_t(y) * 16 + size_t(x)] = g.ink(x, y);
    Grid grown = Scale2x(Scale2x(src, 16), 32);
    for (auto [x, y] : dakuten) {  // two short slanted strokes in place of the diamond
      // Kept clear of the grid's edge so the strokes are not cut off.
      const double k = kGrid / 16.0;
      const double cx = std::min((x + 0.5) * k, kGrid - 7.5), cy = std::max((y + 0.5) * k, 6.5);
      Stroke(grown, kGrid, cx - 5.0, cy - 4.0, cx - 3.2, cy + 2.5, 1.1);
      Stroke(grown, kGrid, cx + 2.0, cy - 5.0, cx + 3.8, cy + 1.5, 1.1);
    }
    const Grid shape = Dilate(grown, kGrid);

    // The smoothed field, thresholded: the enlarged shape at supersample resolution.
    const int n = kHi;
    std::vector<double> rows(size_t(kGrid) * size_t(n));  // rows[j][u]: horizontal pass
    for (int j = 0; j < kGrid; ++j)
      for (int u = 0; u < n; ++u) {
        const Taps& tp = taps_[size_t(u)];
        double a = 0;
        for (size_t k = 0; k < tp.w.size(); ++k)
          if (shape[size_t(j) * kGrid + size_t(tp.first) + k]) a += tp.w[k];
        rows[size_t(j) * size_t(n) + size_t(u)] = a;
      }
    Grid in(size_t(n) * size_t(n));
    for (int v = 0; v < n; ++v) {
      const Taps& tp = taps_[size_t(v)];
      for (int u = 0; u < n; ++u) {
        double f = 0;
        for (size_t k = 0; k < tp.w.size(); ++k) f += tp.w[k] * rows[(size_t(tp.first) + k) * size_t(n) + size_t(u)];
        in[size_t(v) * size_t(n) + size_t(u)] = f >= kThreshold;
      }
    }
    const std::vector<float> dOut = DistanceTo(in, n);  // outside: how far from the shape
    auto inside = [&](int u, int v) {
      return u >= 0 && v >= 0 && u < n && v < n && in[size_t(v) * size_t(n) + size_t(u)];
    };
    auto ringDist = [&](int u, int v) {
      return (u >= 0 && v >= 0 && u < n && v < n) ? dOut[size_t(v) * size_t(n) + size_t(u)] / kSS : 1e9f;
    };

    Image8 cell(kLargeCell, kLargeCell, pal::kKey);
    const int bevel = int(std::lround(kBevel * kSS));
    for (int y = 0; y < kLargeCell; ++y)
      for (int x = 0; x < kLargeCell; ++x) {
        Rgb sum{0, 0, 0};
        int opaque = 0;
        for (int sy = 0; sy < kSS; ++sy)
          for (int sx = 0; sx < kSS; ++sx) {
            const int u = x * kSS + sx, v = y * kSS + sy;
            Rgb c;
            if (inside(u, v)) {
              c = Gradient(s, ((v + 0.5) / kSS - kOffset) / kBox);
              if (!inside(u - bevel, v - bevel)) c = Mix(c, s.light, 0.65);
              else if (!inside(u + bevel, v + bevel)) c = Mix(c, s.bottom, 0.5);
            } else if (ringDist(u, v) <= kInnerRing) {
              c = s.inner;
            } else if (ringDist(u, v) <= kOuterRing) {
              c = s.outer;
            } else if (ringDist(u - kShadowDx * kSS, v - kShadowDy * kSS) <= kOuterRing) {
              c = s.shadow;
            } else {
              continue;
            }
            sum.r += c.r, sum.g += c.g, sum.b += c.b;
            ++opaque;
          }
        if (opaque * 2 < kSS * kSS) continue;  // the colour key: less than half covered
        cell.at(x, y) = Nearest(pal_, s.candidates, {sum.r / opaque, sum.g / opaque, sum.b / opaque});
      }
    return cell;
  }

 private:
  struct Taps {
    int first = 0;
    std::vector<double> w;
  };
  const mk::Palette& pal_;
  std::array<Taps, kHi> taps_{};
};

// Digits -----------------------------------------------------------------------------------

struct DigitArt {
  int w = 0, h = 0;
  std::array<std::vector<std::string>, 10> rows;
};

// digits.txt: "font N W H", then per digit a line with the digit and H rows of W characters.
std::map<int, DigitArt> LoadDigits(const std::string& path) {
  std::map<int, DigitArt> fonts;
  std::istringstream in(mk::ReadTextFile(path));
  std::string line;
  int lineNo = 0;
  DigitArt* cur = nullptr;
  int curFont = -1;
  auto fail = [&](const std::string& m) { mk::Fail(path + ":" + std::to_string(lineNo) + ": " + m); };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("font ", 0) == 0) {
      std::istringstream f(line.substr(5));
      DigitArt a;
      if (!(f >> curFont >> a.w >> a.h) || a.w <= 0 || a.h <= 0 || a.w > 64 || a.h > 64)
        fail("expected \"font N WIDTH HEIGHT\"");
      cur = &(fonts[curFont] = a);
      continue;
    }
    if (line.size() == 1 && line[0] >= '0' && line[0] <= '9') {
      if (!cur) fail("digit before any \"font\" line");
      auto& rows = cur->rows[size_t(line[0] - '0')];
      if (!rows.empty()) fail("digit " + line + " given twice");
      for (int r = 0; r < cur->h; ++r) {
        ++lineNo;
        if (!std::getline(in, line)) fail("digit art cut short");
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (int(line.size()) != cur->w || line.find_first_not_of(".#") != std::string::npos)
          fail("expected " + std::to_string(cur->w) + " characters of '.' and '#'");
        rows.push_back(line);
      }
    }
  }
  for (auto& [n, a] : fonts)
    for (int d = 0; d < 10; ++d)
      if (a.rows[size_t(d)].empty())
        mk::Fail(path + ": font " + std::to_string(n) + " lacks digit " + std::to_string(d));
  return fonts;
}

// Ten digits side by side, each (w + 2) x cellH: art at (1, top), outline round it, the
// gradient of `s` down the art's rows matched to the palette.
Image8 DigitStrip(const DigitArt& a, int cellW, int cellH, const Style& s, const mk::Palette& p) {
  if (a.w + 2 != cellW || a.h + 2 > cellH) mk::Fail("digit art does not fit its cells");
  const int top = (cellH - a.h) / 2;
  Image8 img(cellW * 10, cellH, pal::kKey);
  for (int d = 0; d < 10; ++d) {
    auto ink = [&](int x, int y) {
      const int ax = x - 1, ay = y - top;
      return ax >= 0 && ay >= 0 && ax < a.w && ay < a.h && a.rows[size_t(d)][size_t(ay)][size_t(ax)] == '#';
    };
    for (int y = 0; y < cellH; ++y)
      for (int x = 0; x < cellW; ++x) {
        uint8_t c = pal::kKey;
        if (ink(x, y)) {
          c = Nearest(p, s.candidates, Gradient(s, (y - top + 0.5) / a.h));
        } else {
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              if (ink(x + dx, y + dy)) c = pal::kOutline;
        }
        img.at(d * cellW + x, y) = c;
      }
  }
  return img;
}

// The group -------------------------------------------------------------------------------

// Latin faces -----------------------------------------------------------------------------

constexpr int kLatinSmallW = 10, kLatinLargeW = 48;
constexpr int kLatinSmallPerRow = 16, kLatinLargePerRow = 8;
constexpr char32_t kLatinFirst = 0x20, kLatinLast = 0x7E;

// The columns [left, left + width) of a full-width cell: a half-width glyph sits in the
// middle eight of its sixteen columns (LoadUnifont centres it).
Image8 Cut(const Image8& cell, int left, int width) {
  Image8 out(width, cell.h, pal::kKey);
  for (int y = 0; y < cell.h; ++y)
    for (int x = 0; x < width; ++x) out.at(x, y) = cell.at(left + x, y);
  return out;
}

Image8 CellSheet(const std::vector<Image8>& cells, int cellW, int cellH, int perRow) {
  const int rows = (int(cells.size()) + perRow - 1) / perRow;
  Image8 img(cellW * perRow, cellH * rows, pal::kKey);
  for (size_t j = 0; j < cells.size(); ++j)
    img.blit(cells[j], int(j % size_t(perRow)) * cellW, int(j / size_t(perRow)) * cellH);
  return img;
}

std::vector<char32_t> ReadList(const std::string& path) {
  std::vector<char32_t> chars;
  std::string error;
  if (!glyphs::ParseCharList(mk::ReadTextFile(path), chars, error)) mk::Fail(path + ": " + error);
  return chars;
}

Image8 Sheet(const std::vector<Image8>& cells, int cellSize, int perRow) {
  const int rows = (int(cells.size()) + perRow - 1) / perRow;
  Image8 img(cellSize * perRow, cellSize * rows, pal::kKey);
  for (size_t j = 0; j < cells.size(); ++j)
    img.blit(cells[j], int(j % size_t(perRow)) * cellSize, int(j / size_t(perRow)) * cellSize);
  return img;
}

void BuildGlyphs(const std::string& assetsDir, const std::string& gameDir) {
  const std::string src = assetsDir + "/glyphs/";
  const std::vector<char32_t> small = ReadList(src + "small.txt");
  const std::vector<char32_t> large = ReadList(src + "large.txt");

  // Every character the game draws must be in the table of its size.
  std::vector<glyphs::Text> texts;
  std::string error;
  if (!glyphs::ParseTexts(mk::ReadTextFile(src + "texts.txt"), texts, error)) mk::Fail(src + "texts.txt: " + error);
  for (const glyphs::Text& t : texts) {
    const auto& table = t.size == glyphs::kSmall ? small : large;
    for (char32_t cp : t.chars)
      if (std::find(table.begin(), table.end(), cp) == table.end())
        mk::Fail(src + "texts.txt:" + std::to_string(t.line) + ": \"" + glyphs::detail::Utf8(cp) + "\" of \"" + t.utf8 +
                 "\" is not in " + (t.size == glyphs::kSmall ? "small.txt" : "large.txt"));
  }
  // The name entry types Ａ..Ｚ as glyphs 198..223 and marks an empty place with glyph 5.
  for (int k = 0; k < 26; ++k)
    if (small[size_t(198 + k)] != char32_t(U'Ａ' + k)) mk::Fail(src + "small.txt: glyphs 198-223 must be Ａ-Ｚ");

  const auto font = LoadUnifont(kUnifontPath);
  const mk::Palette palette = mk::GamePalette();

  std::vector<Image8> smallCells;
  for (char32_t cp : small) smallCells.push_back(SmallCell(ShapeOf(cp, font), false));
  smallCells.push_back(SmallCell(MissingShape(font), true));

  const LargeRenderer large2(palette);
  const Style gold = GoldStyle(palette);
  // The large cells take most of the group's time; they are independent, so they are
  // shared out over a few threads.
  std::vector<Image8> largeCells(large.size() + 1);
  const Style missing = MissingStyle(palette);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t j; (j = next++) < largeCells.size();)
      largeCells[j] = j < large.size() ? large2.Cell(ShapeOf(large[j], font), large[j], gold)
                                       : large2.Cell(MissingShape(font), 0, missing);
  };
  std::vector<std::thread> threads;
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  for (unsigned t = 1; t < count; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();

  const auto digits = LoadDigits(src + "digits.txt");
  if (!digits.count(1) || !digits.count(3)) mk::Fail(src + "digits.txt needs fonts 1 and 3");

  std::vector<mk::PackItem> items;
  items.push_back({"Font0.bmp", Sheet(smallCells, kSmallCell, kSmallPerRow), 0});
  items.push_back({"Font1.bmp", DigitStrip(digits.at(1), 11, 20, gold, palette), 0});
  items.push_back({"Font2.bmp", Sheet(largeCells, kLargeCell, kLargePerRow), 0});
  items.push_back({"Font3.bmp", DigitStrip(digits.at(3), 6, 11, gold, palette), 0});
  mk::PackContainer(gameDir + "/Bmp/Font.rzp", items, {palette});

  mk::WriteFile(gameDir + "/Dat/KanaTbl.dat", glyphs::TableBytes(small));
  mk::WriteFile(gameDir + "/Dat/KanaTbl2.dat", glyphs::TableBytes(large));

  // The Latin faces: printable ASCII in code order, then the "missing" mark. Small cells
  // keep the glyph's eight columns with a one-pixel outline each side (columns 3..12 of the
  // full-width cell); large cells keep the enlarged eight columns (x 24..63) with the rings
  // and the shadow (x 20..67).
  std::vector<char32_t> latin;
  for (char32_t c = kLatinFirst; c <= kLatinLast; ++c) latin.push_back(c);
  std::vector<Image8> latinSmall, latinLarge(latin.size() + 1);
  for (char32_t c : latin) {
    const auto it = font.find(c);
    if (it == font.end()) mk::Fail("Unifont has no glyph for ASCII " + std::to_string(unsigned(c)));
    latinSmall.push_back(Cut(SmallCell(it->second, false), 3, kLatinSmallW));
  }
  latinSmall.push_back(Cut(SmallCell(MissingShape(font), true), 3, kLatinSmallW));
  next = 0;
  auto latinWork = [&] {
    for (size_t j; (j = next++) < latinLarge.size();)
      latinLarge[j] = Cut(j < latin.size() ? large2.Cell(font.at(latin[j]), latin[j], gold)
                                           : large2.Cell(MissingShape(font), 0, missing),
                          20, kLatinLargeW);
  };
  threads.clear();
  for (unsigned t = 1; t < count; ++t) threads.emplace_back(latinWork);
  latinWork();
  for (std::thread& t : threads) t.join();
  std::vector<mk::PackItem> latinItems;
  latinItems.push_back({"Latin0.bmp", CellSheet(latinSmall, kLatinSmallW, kSmallCell, kLatinSmallPerRow), 0});
  latinItems.push_back({"Latin1.bmp", CellSheet(latinLarge, kLatinLargeW, kLargeCell, kLatinLargePerRow), 0});
  mk::PackContainer(gameDir + "/Bmp/Latin.rzp", latinItems, {palette});
  std::vector<uint8_t> table;
  for (char32_t c : latin) table.push_back(uint8_t(c)), table.push_back(0);
  mk::WriteFile(gameDir + "/Dat/LatinTbl.dat", table);
}

}  // namespace

MKASSETS_GROUP(glyphs, BuildGlyphs);
