/*
 * Draws shapes, panels and letters into images of palette indices. Most shapes are signed distance
 * functions, negative inside, which are handed to FillSolid with a box that bounds the work.
 * Letters are lists of points on a grid ten units high, scaled and drawn segment by segment with
 * Stroke. Outline, InnerShade and DropShadow work on a finished layer in which one index means
 * empty, so a figure is drawn on its own layer first and treated afterwards.
 */
#include "screens/paint.h"

#include <algorithm>
#include <map>

namespace scr {

// Smooth value noise: hashes the four corners of the grid cell around the point and blends them,
// so the result stays between the corner values. `scale` is the cell size in pixels and must not
// be zero.
float Noise(float x, float y, float scale, int seed) {
  const float fx = x / scale, fy = y / scale;
  // Floor, not a plain cast, keeps cells even across zero: -0.5 belongs to cell -1 with a fraction
  // of 0.5.
  const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  const float tx = fx - float(ix), ty = fy - float(iy);
  // The smoothstep curve flattens the blend at cell borders, which hides the grid. A fraction of
  // 0.25 becomes about 0.156.
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

float SdCircle(V2 p, V2 c, float r) { return Len(p - c) - r; }

// An approximation, exact for circles. The sign is right, but distances along the longer axis come
// out short: with radii 10 and 5, a point 12 to the right of the centre gives 1 instead of 2. Both
// radii must be nonzero.
float SdEllipse(V2 p, V2 c, float rx, float ry) {
  const V2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
  const float k = Len(q);
  return (k - 1.0f) * std::min(rx, ry);
}

// The first term measures outside the box, the second inside. With half sizes 4 and 3, an offset
// of (7, 7) gives 5 and the centre gives -3.
float SdBox(V2 p, V2 c, V2 half) {
  const float dx = std::fabs(p.x - c.x) - half.x, dy = std::fabs(p.y - c.y) - half.y;
  const float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f);
}

// Shrinks the box by r and grows it back with round corners, so the outer size is kept. r must not
// exceed the smaller half size.
float SdRoundBox(V2 p, V2 c, V2 half, float r) { return SdBox(p, c, V2{half.x - r, half.y - r}) - r; }

float SdSegment(V2 p, V2 a, V2 b, float r) {
  const V2 pa = p - a, ba = b - a;
  const float bb = Dot(ba, ba);
  // Clamping to the ends gives the round caps. When both ends coincide the segment becomes a disc
  // of radius r instead of dividing by zero.
  const float h = bb > 0 ? std::clamp(Dot(pa, ba) / bb, 0.0f, 1.0f) : 0.0f;
  return Len(pa - ba * h) - r;
}

// Keeps the smallest squared distance to any edge and flips the sign at each edge crossed by a
// sideways ray. The points may run in either direction, and self-overlapping areas follow the
// even-odd rule.
float SdPolygon(V2 p, const std::vector<V2>& v) {
  const size_t n = v.size();
  // Too few points for an area, so every position counts as far outside.
  if (n < 3) return 1e9f;
  float d = Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const V2 e = v[j] - v[i], w = p - v[i];
    const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    const V2 b = w - e * h;
    d = std::min(d, Dot(b, b));
    // One end of the height range is included and the other is not, so a ray through a shared
    // corner does not count it twice.
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

void Rect(Image8& img, int x, int y, int w, int h, uint8_t c) { img.fill(x, y, w, h, c); }

void Frame(Image8& img, int x, int y, int w, int h, uint8_t c) {
  HLine(img, x, x + w, y, c);
  HLine(img, x, x + w, y + h - 1, c);
  VLine(img, x, y, y + h, c);
  VLine(img, x + w - 1, y, y + h, c);
}

// x1 is excluded, and an empty or reversed range draws nothing. VLine treats y1 the same way.
void HLine(Image8& img, int x0, int x1, int y, uint8_t c) {
  for (int x = x0; x < x1; ++x) img.set(x, y, c);
}
void VLine(Image8& img, int x, int y0, int y1, uint8_t c) {
  for (int y = y0; y < y1; ++y) img.set(x, y, c);
}

// A box with a spare pixel all round. The far side adds 2 because it is exclusive: centre 10 with
// radius 3 gives 6 to 15, thus pixels 6 to 14.
static Box Around(float cx, float cy, float rx, float ry) {
  return Box{int(std::floor(cx - rx)) - 1, int(std::floor(cy - ry)) - 1, int(std::ceil(cx + rx)) + 2,
             int(std::ceil(cy + ry)) + 2};
}

void Disc(Image8& img, float cx, float cy, float r, uint8_t c) {
  FillSolid(
      img, Around(cx, cy, r, r),
      [&](V2 p) {
        return SdCircle(p, {cx, cy}, r);
      },
      c);
}

void Ellipse(Image8& img, float cx, float cy, float rx, float ry, uint8_t c) {
  FillSolid(
      img, Around(cx, cy, rx, ry),
      [&](V2 p) {
        return SdEllipse(p, {cx, cy}, rx, ry);
      },
      c);
}

// `width` is the full thickness, and the round caps reach half of it beyond both end points.
void Stroke(Image8& img, float x0, float y0, float x1, float y1, float width, uint8_t c) {
  const float r = width / 2;
  Box b{int(std::floor(std::min(x0, x1) - r)) - 1, int(std::floor(std::min(y0, y1) - r)) - 1,
        int(std::ceil(std::max(x0, x1) + r)) + 2, int(std::ceil(std::max(y0, y1) + r)) + 2};
  FillSolid(
      img, b,
      [&](V2 p) {
        return SdSegment(p, {x0, y0}, {x1, y1}, r);
      },
      c);
}

void Poly(Image8& img, const std::vector<V2>& pts, uint8_t c) {
  if (pts.size() < 3) return;
  float minx = pts[0].x, maxx = pts[0].x, miny = pts[0].y, maxy = pts[0].y;
  for (const V2& p : pts) {
    minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
  }
  Box b{int(std::floor(minx)) - 1, int(std::floor(miny)) - 1, int(std::ceil(maxx)) + 2, int(std::ceil(maxy)) + 2};
  FillSolid(
      img, b, [&](V2 p) { return SdPolygon(p, pts); }, c);
}

// The shape never leaves its rectangle, so the box needs no spare pixels here.
void RoundRect(Image8& img, int x, int y, int w, int h, float r, uint8_t c) {
  const V2 centre{float(x) + float(w) / 2, float(y) + float(h) / 2};
  const V2 half{float(w) / 2, float(h) / 2};
  FillSolid(
      img, Box{x, y, x + w, y + h}, [&](V2 p) { return SdRoundBox(p, centre, half, r); }, c);
}

void VGradient(Image8& img, int x, int y, int w, int h, const Ramp& r, float top, float bottom) {
  for (int j = 0; j < h; ++j) {
    // The last row lands exactly on `bottom`; a single row uses `top` and avoids dividing by zero.
    const float t = h > 1 ? float(j) / float(h - 1) : 0.0f;
    const float pos = top + (bottom - top) * t;
    for (int i = 0; i < w; ++i) img.set(x + i, y + j, Dith(r, pos, x + i, y + j));
  }
}

// The order of the layers matters, as each covers most of the one before. Width and height must
// exceed 4, since the body is inset by two pixels on every side.
void TextPanel(Image8& img, int x, int y, int w, int h, int radius) {
  using namespace mk::pal;
  const Ramp p = ramp::Panel();
  const float rr = float(radius);
  // Shadow, then rim, then body with a faint vertical gradient.
  Image8 shadow(w, h, 0);
  RoundRect(shadow, 0, 0, w, h, rr, 1);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (shadow.at(i, j)) {
        const int sx = x + i + 3, sy = y + j + 3;
        // Every second pixel is set, in a checkerboard, so the shadow looks half transparent. The
        // panel then hides all but the part sticking out at the lower right.
        if (img.inside(sx, sy) && ((sx + sy) & 1) == 0) img.at(sx, sy) = kShadow;
      }
  RoundRect(img, x, y, w, h, rr, kOutline);
  RoundRect(img, x + 1, y + 1, w - 2, h - 2, rr - 1, p[6]);
  // Starts one pixel further in than the light shape but ends at the same right and bottom edge,
  // so the light colour survives only at the top and left. The body drawn last leaves this darker
  // tone at the right and bottom.
  RoundRect(img, x + 2, y + 2, w - 3, h - 3, rr - 1, p[3]);
  Image8 body(w - 4, h - 4, 0);
  RoundRect(body, 0, 0, w - 4, h - 4, rr - 2, 1);
  for (int j = 0; j < body.h; ++j)
    for (int i = 0; i < body.w; ++i)
      if (body.at(i, j)) img.set(x + 2 + i, y + 2 + j, Dith(p, 1.6f - 0.9f * float(j) / float(body.h), x + i, y + j));
}

// Recolours empty pixels that touch a filled one, so the outline grows outwards by one pixel per
// call. It cannot grow past the layer, so callers must leave a margin.
void Outline(Image8& layer, uint8_t c, bool diagonal, uint8_t key) {
  // Neighbours are read from a copy; otherwise fresh outline pixels would count as filled and
  // spread across the layer in one pass.
  Image8 src = layer;
  for (int y = 0; y < layer.h; ++y)
    for (int x = 0; x < layer.w; ++x) {
      if (src.at(x, y) != key) continue;
      bool touch = false;
      for (int dy = -1; dy <= 1 && !touch; ++dy)
        for (int dx = -1; dx <= 1 && !touch; ++dx) {
          if (dx == 0 && dy == 0) continue;
          if (!diagonal && dx != 0 && dy != 0) continue;
          const int nx = x + dx, ny = y + dy;
          if (src.inside(nx, ny) && src.at(nx, ny) != key) touch = true;
        }
      if (touch) layer.at(x, y) = c;
    }
}

// Darkens or lightens the lower right rim by moving `steps` down the ramp. Pixels with colours
// outside the ramp are left alone, and the layer's border counts as empty.
void InnerShade(Image8& layer, const Ramp& r, int steps, uint8_t key) {
  Image8 src = layer;
  for (int y = 0; y < layer.h; ++y)
    for (int x = 0; x < layer.w; ++x) {
      const uint8_t v = src.at(x, y);
      if (v == key) continue;
      const bool edge = !src.inside(x + 1, y + 1) || src.at(x + 1, y + 1) == key;
      if (edge && v >= r.first && v < r.first + r.len) layer.at(x, y) = r[v - r.first - steps];
    }
}

// Paints only the shadow, not the layer itself. Index 0 is the empty colour here.
void DropShadow(Image8& dst, const Image8& layer, int x, int y, int dx, int dy, uint8_t shade) {
  for (int j = 0; j < layer.h; ++j)
    for (int i = 0; i < layer.w; ++i) {
      if (layer.at(i, j) == 0) continue;
      const int si = i + dx, sj = j + dy;
      // Shadow pixels hidden by the figure are skipped, so the call may come before or after the
      // figure is blitted.
      if (layer.inside(si, sj) && layer.at(si, sj) != 0) continue;
      dst.set(x + si, y + sj, shade);
    }
}

// ---- stroke alphabet ----

namespace {

using Strokes = std::vector<std::vector<V2>>;
// Units are tenths of the letter height, with y = 0 at the top and 10 at the bottom. Each inner
// list is one unbroken pen line.
struct Glyph {
  float advance;
  Strokes strokes;
};

// Points along an arc, angles in degrees. As y grows downwards, 90 is the bottom and rising angles
// run clockwise; a1 below a0 runs the other way. A full circle gets 30 segments, short arcs at
// least 4.
std::vector<V2> Arc(float cx, float cy, float rx, float ry, float a0, float a1) {
  std::vector<V2> pts;
  const int n = std::max(4, int(std::fabs(a1 - a0) / 12.0f));
  for (int i = 0; i <= n; ++i) {
    const float a = (a0 + (a1 - a0) * float(i) / float(n)) * 3.14159265f / 180.0f;
    pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return pts;
}

// Joins two lines into one; any gap between them is bridged by a straight segment when drawn.
std::vector<V2> Join(std::vector<V2> a, const std::vector<V2>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Built on the first call and shared afterwards. Characters absent from the table, such as
// lower-case letters, are handled by the callers.
const std::map<char, Glyph>& Alphabet() {
  static const std::map<char, Glyph> g = [] {
    std::map<char, Glyph> m;
    m['A'] = {6, {{{0, 10}, {3, 0}, {6, 10}}, {{1.1f, 6.5f}, {4.9f, 6.5f}}}};
    m['B'] = {5.5f,
              {Join(Join({{0, 5}, {0, 0}, {3, 0}}, Arc(3, 2.5f, 2.3f, 2.5f, -90, 90)),
                    Join({{3, 5}, {3.2f, 5}}, Join(Arc(3.2f, 7.5f, 2.5f, 2.5f, -90, 90), {{0, 10}, {0, 5}, {3, 5}})))}};
    m['C'] = {6.5f, {Arc(3.6f, 5, 3.6f, 5, 40, 320)}};
    m['D'] = {6.5f, {Join(Join({{0, 0}, {0, 10}, {1.5f, 10}}, Arc(1.5f, 5, 4.7f, 5, 90, -90)), {{0, 0}})}};
    m['E'] = {5.5f, {{{5.5f, 0}, {0, 0}, {0, 10}, {5.5f, 10}}, {{0, 5}, {4.3f, 5}}}};
    m['F'] = {5.2f, {{{5.2f, 0}, {0, 0}, {0, 10}}, {{0, 5}, {4.2f, 5}}}};
    m['G'] = {7, {Join(Arc(3.6f, 5, 3.6f, 5, -40, -320), {{7.2f, 6}, {7.2f, 5.5f}, {4.2f, 5.5f}})}};
    m['H'] = {6, {{{0, 0}, {0, 10}}, {{6, 0}, {6, 10}}, {{0, 5}, {6, 5}}}};
    m['I'] = {0.5f, {{{0.25f, 0}, {0.25f, 10}}}};
    m['J'] = {5, {Join({{5, 0}, {5, 7.5f}}, Arc(2.5f, 7.5f, 2.5f, 2.5f, 0, 160))}};
    m['K'] = {5.8f, {{{0, 0}, {0, 10}}, {{5.8f, 0}, {0, 6.2f}}, {{2, 4.6f}, {5.8f, 10}}}};
    m['L'] = {5, {{{0, 0}, {0, 10}, {5, 10}}}};
    m['M'] = {7.5f, {{{0, 10}, {0, 0}, {3.75f, 6}, {7.5f, 0}, {7.5f, 10}}}};
    m['N'] = {6.2f, {{{0, 10}, {0, 0}, {6.2f, 10}, {6.2f, 0}}}};
    m['O'] = {7.2f, {Arc(3.6f, 5, 3.6f, 5, 0, 360)}};
    m['P'] = {5.5f, {Join(Join({{0, 10}, {0, 0}, {3, 0}}, Arc(3, 2.8f, 2.5f, 2.8f, -90, 90)), {{0, 5.6f}})}};
    m['Q'] = {7.2f, {Arc(3.6f, 5, 3.6f, 5, 0, 360), {{4.6f, 7.2f}, {7.4f, 10.4f}}}};
    m['R'] = {5.8f,
              {Join(Join({{0, 10}, {0, 0}, {3, 0}}, Arc(3, 2.8f, 2.5f, 2.8f, -90, 90)), {{0, 5.6f}}),
               {{2.8f, 5.6f}, {5.8f, 10}}}};
    // The upper bowl ends at y = 5.2 and the lower one starts at 4.8, both at x = 2.8, so the
    // joining segment is tiny.
    m['S'] = {5.6f, {Join(Arc(2.8f, 2.6f, 2.7f, 2.6f, -15, -270), Arc(2.8f, 7.4f, 2.8f, 2.6f, -90, 160))}};
    m['T'] = {6, {{{0, 0}, {6, 0}}, {{3, 0}, {3, 10}}}};
    m['U'] = {6, {Join(Join({{0, 0}, {0, 7}}, Arc(3, 7, 3, 3, 180, 0)), {{6, 0}})}};
    m['V'] = {6.4f, {{{0, 0}, {3.2f, 10}, {6.4f, 0}}}};
    m['W'] = {8.6f, {{{0, 0}, {2.1f, 10}, {4.3f, 2.5f}, {6.5f, 10}, {8.6f, 0}}}};
    m['X'] = {6, {{{0, 0}, {6, 10}}, {{6, 0}, {0, 10}}}};
    m['Y'] = {6, {{{0, 0}, {3, 5}, {6, 0}}, {{3, 5}, {3, 10}}}};
    m['Z'] = {5.8f, {{{0, 0}, {5.8f, 0}, {0, 10}, {5.8f, 10}}}};
    m['0'] = {6, {Arc(3, 5, 3, 5, 0, 360)}};
    m['1'] = {3.2f, {{{0, 2.2f}, {2.6f, 0}, {2.6f, 10}}}};
    m['2'] = {6, {Join(Arc(3, 3, 3, 3, 195, 380), {{0, 10}, {6, 10}})}};
    m['3'] = {5.6f, {Join(Arc(2.8f, 2.6f, 2.7f, 2.6f, 200, 450), Arc(2.8f, 7.4f, 2.8f, 2.6f, 270, 520))}};
    m['4'] = {6, {{{4.5f, 10}, {4.5f, 0}, {0, 7}, {6, 7}}}};
    m['5'] = {5.8f, {Join({{5.6f, 0}, {0.4f, 0}, {0, 4.4f}}, Arc(2.8f, 6.9f, 3, 3.1f, -125, 150))}};
    // A very short segment, which the round caps turn into a dot as wide as the stroke.
    m['.'] = {0.5f, {{{0.25f, 9.75f}, {0.25f, 9.8f}}}};
    m['!'] = {0.5f, {{{0.25f, 0}, {0.25f, 6.5f}}, {{0.25f, 9.75f}, {0.25f, 9.8f}}}};
    m['-'] = {3.5f, {{{0, 5.5f}, {3.5f, 5.5f}}}};
    m[' '] = {3, {}};
    return m;
  }();
  return g;
}

}  // namespace

// Returns how far to move on, without letter spacing. Unknown characters draw nothing but advance
// 0.3 of the size, the same as a space. Strokes are centred on their points, so the ink reaches
// half of `weight` outside the letter's box.
float Letter(Image8& img, char ch, float x, float y, float size, float weight, uint8_t c) {
  const auto& a = Alphabet();
  auto it = a.find(ch);
  if (it == a.end()) return size * 0.3f;
  const float s = size / 10.0f;
  for (const auto& st : it->second.strokes) {
    // A single point has no segment for the loop below, so it is drawn as a disc.
    if (st.size() == 1) {
      Disc(img, x + st[0].x * s, y + st[0].y * s, weight / 2, c);
      continue;
    }
    for (size_t i = 0; i + 1 < st.size(); ++i)
      Stroke(img, x + st[i].x * s, y + st[i].y * s, x + st[i + 1].x * s, y + st[i + 1].y * s, weight, c);
  }
  return it->second.advance * s;
}

// Must use the same advances as Letter. Spacing counts only between characters: "AI" at size 20
// with spacing 0.22 gives 12 + 4.4 + 1 = 17.4.
float LetteringWidth(const std::string& text, float size, float spacing) {
  const auto& a = Alphabet();
  float w = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    auto it = a.find(text[i]);
    w += (it == a.end() ? 3.0f : it->second.advance) * size / 10.0f;
    if (i + 1 < text.size()) w += spacing * size;
  }
  return w;
}

// Unlike LetteringWidth, the result includes the spacing after the last character, so the same
// "AI" returns 21.8.
float Lettering(Image8& img, const std::string& text, float x, float y, float size, float weight, uint8_t c,
                float spacing) {
  float cx = x;
  for (char ch : text) cx += Letter(img, ch, cx, y, size, weight, c) + spacing * size;
  return cx - x;
}

// Each character becomes a square of `scale` pixels. Characters missing from the legend leave the
// picture untouched, rows may differ in length, and the first matching legend entry wins.
void Sprite(Image8& img, int x, int y, const std::vector<std::string>& rows, const std::vector<Legend>& legend,
            int scale) {
  for (size_t j = 0; j < rows.size(); ++j)
    for (size_t i = 0; i < rows[j].size(); ++i) {
      for (const Legend& l : legend)
        if (l.ch == rows[j][i]) {
          img.fill(x + int(i) * scale, y + int(j) * scale, scale, scale, l.index);
          break;
        }
    }
}

}  // namespace scr
