/*
 * Plots palette-index shapes into an image, post-processes finished pictures and turns text grids
 * into sprites. The filled shapes sample at pixel centres, so a coordinate of 15.5 means the
 * middle of pixel 15. Outlining works from the colours already present, so it has to run after the
 * parts are drawn. For text sprites, ParseGridFile collects rows by name, Get hands them out, and
 * GridImage checks them and looks up the colours.
 */
#include "town/paint.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace town {

uint32_t Hash(int x, int y, uint32_t seed) {
  // The unsigned casts let negative coordinates wrap in a defined way.
  uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  h *= 0x27D4EB2Du;
  // Folds the high bits down, because Rand01 keeps only the low 24.
  h ^= h >> 16;
  return h;
}

void Rect(Image8& im, int x, int y, int w, int h, uint8_t c) { im.fill(x, y, w, h, c); }

// Both ends are painted, so 8 to 23 gives 16 pixels; Rect takes a width instead.
void HLine(Image8& im, int x0, int x1, int y, uint8_t c) {
  if (x0 > x1) std::swap(x0, x1);
  for (int x = x0; x <= x1; ++x) im.set(x, y, c);
}

void VLine(Image8& im, int x, int y0, int y1, uint8_t c) {
  if (y0 > y1) std::swap(y0, y1);
  for (int y = y0; y <= y1; ++y) im.set(x, y, c);
}

void Line(Image8& im, int x0, int y0, int x1, int y1, uint8_t c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    im.set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // Both tests must use this one saved value, since the first changes err. When both pass, the
    // step is diagonal: (0,0) to (3,1) plots (0,0), (1,0), (2,1), (3,1).
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Ellipse(Image8& im, double cx, double cy, double rx, double ry, uint8_t c) {
  for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
    for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) im.set(x, y, c);
    }
}

void ShadedEllipse(Image8& im, double cx, double cy, double rx, double ry, uint8_t ramp, int lo, int hi) {
  for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
    for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      const double d2 = dx * dx + dy * dy;
      if (d2 > 1.0) continue;
      // Treats the ellipse as the front of a unit ball; dz is the height of its surface towards
      // the viewer.
      const double dz = std::sqrt(1.0 - d2);
      // Light from the upper left and a little from the front.
      double l = -0.55 * dx - 0.65 * dy + 0.55 * dz;
      // The centre has l = 0.55, which becomes 0.77; with lo 3 and hi 6 that gives entry 5. The
      // far lower right falls below zero and is held at lo.
      l = std::clamp((l + 0.45) / 1.3, 0.0, 1.0);
      int i = lo + int(std::lround(l * (hi - lo)));
      im.set(x, y, Sh(ramp, i));
    }
}

void Polygon(Image8& im, const std::vector<std::pair<double, double>>& pts, uint8_t c) {
  if (pts.size() < 3) return;
  double minY = pts[0].second, maxY = pts[0].second;
  for (auto& p : pts) minY = std::min(minY, p.second), maxY = std::max(maxY, p.second);
  for (int y = int(std::floor(minY)); y <= int(std::ceil(maxY)); ++y) {
    const double sy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      auto a = pts[i], b = pts[(i + 1) % pts.size()];
      // Half-open test: a vertex exactly on the sample line is not counted twice where the outline
      // passes through it. Horizontal edges never match, which also keeps the division below from
      // being by zero.
      if ((a.second <= sy && b.second > sy) || (b.second <= sy && a.second > sy))
        xs.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings pair up as entry and exit. A span from 2.0 to 5.0 fills pixels 2, 3 and 4,
    // whose centres lie inside.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x) im.set(x, y, c);
  }
}

void RoundRect(Image8& im, int x, int y, int w, int h, int r, uint8_t c) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int dx = 0, dy = 0;
      if (i < r) dx = r - i;
      if (i >= w - r) dx = i - (w - r - 1);
      if (j < r) dy = r - j;
      if (j >= h - r) dy = j - (h - r - 1);
      // The r / 2 slack softens the corner: with r = 3 the limit is 10, so the top row loses two
      // pixels and the next row one.
      if (dx * dx + dy * dy > r * r + r / 2) continue;
      im.set(x + i, y + j, c);
    }
}

void OutlineRect(Image8& im, int x0, int y0, int w, int h, uint8_t outline, uint8_t key) {
  std::vector<uint8_t> mark(size_t(w) * size_t(h), 0);
  auto solid = [&](int x, int y) {
    // Neighbours beyond the rectangle count as empty, so an adjacent sheet cell cannot cause a rim
    // here.
    if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h || !im.inside(x, y)) return false;
    const uint8_t c = im.at(x, y);
    // Rejecting the outline colour keeps the rim one pixel wide, even if this is run again.
    return c != key && c != outline;
  };
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      if (!im.inside(x, y) || im.at(x, y) != key) continue;
      if (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1))
        mark[size_t(y - y0) * size_t(w) + size_t(x - x0)] = 1;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (mark[size_t(y) * size_t(w) + size_t(x)]) im.at(x0 + x, y0 + y) = outline;
}

void Outline(Image8& im, uint8_t outline, uint8_t key) { OutlineRect(im, 0, 0, im.w, im.h, outline, key); }

Image8 MirrorX(const Image8& im) {
  Image8 out(im.w, im.h);
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) out.at(im.w - 1 - x, y) = im.at(x, y);
  return out;
}

Image8 Crop(const Image8& im, int x, int y, int w, int h) {
  Image8 out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (im.inside(x + i, y + j)) out.at(i, j) = im.at(x + i, y + j);
  return out;
}

void Recolour(Image8& im, uint8_t from, uint8_t to) {
  for (auto& p : im.px)
    if (p == from) p = to;
}

void Remap(Image8& im, const uint8_t map[256]) {
  // The pixel value is the index, so colours meant to stay need identity entries.
  for (auto& p : im.px) p = map[p];
}

Image8 GridImage(const std::vector<std::string>& rows, const Legend& legend, const std::string& what) {
  if (rows.empty()) mk::Fail("empty grid " + what);
  const int w = int(rows[0].size()), h = int(rows.size());
  Image8 im(w, h);
  for (int y = 0; y < h; ++y) {
    if (int(rows[size_t(y)].size()) != w) mk::Fail("grid " + what + ": rows of different length");
    for (int x = 0; x < w; ++x) {
      const char ch = rows[size_t(y)][size_t(x)];
      // Skipped before the lookup, so legend entries for these two characters have no effect.
      if (ch == '.' || ch == ' ') continue;
      auto it = legend.colours.find(ch);
      if (it == legend.colours.end())
        mk::Fail("grid " + what + ": character '" + std::string(1, ch) + "' has no colour");
      im.at(x, y) = it->second;
    }
  }
  return im;
}

const std::vector<std::string>& GridFile::Get(const std::string& name) const {
  auto it = grids.find(name);
  if (it == grids.end()) mk::Fail("no grid named " + name);
  // The reference points into this GridFile, which must outlive its use.
  return it->second;
}

GridFile ParseGridFile(const std::string& text, const std::string& path) {
  GridFile f;
  std::istringstream in(text);
  std::string line, current;
  int lineNo = 0;
  bool inGrid = false;
  while (std::getline(in, line)) {
    ++lineNo;
    // Without this, files with CRLF line ends would never match "end".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inGrid) {
      if (line.empty() || line[0] == '#') continue;
      if (line.rfind("grid ", 0) == 0) {
        current = line.substr(5);
        if (current.empty() || f.grids.count(current))
          mk::Fail(path + ":" + std::to_string(lineNo) + ": missing or repeated grid name");
        // Creates the entry at once, so even a grid without rows counts as a used name.
        f.grids[current];
        inGrid = true;
        continue;
      }
      mk::Fail(path + ":" + std::to_string(lineNo) + ": expected 'grid NAME'");
    }
    if (line == "end") {
      inGrid = false;
      continue;
    }
    // Inside a grid, blank lines and '#' lines are rows, not skipped.
    f.grids[current].push_back(line);
  }
  if (inGrid) mk::Fail(path + ": grid " + current + " has no 'end'");
  return f;
}

}  // namespace town
