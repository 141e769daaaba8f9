// Drawing toolkit of the town pictures: shapes filled with ramp shades, deterministic
// texture noise, outlines, mirroring and text-grid sprites. Everything draws into an
// mk::Image8 and clips at its border.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/mkassets.h"
#include "palette/palette.h"

namespace town {

using mk::Image8;

// Entry i of a ramp of 8, limited to 0..7.
inline uint8_t Sh(uint8_t ramp, int i) { return uint8_t(ramp + (i < 0 ? 0 : (i > 7 ? 7 : i))); }
// Entry i of the 16 greys.
inline uint8_t Grey(int i) { return uint8_t(mk::pal::kGrey + (i < 0 ? 0 : (i > 15 ? 15 : i))); }

// A repeatable pseudo-random value for a pixel: the same (x, y, seed) always gives the
// same number, so textures are stable from build to build.
uint32_t Hash(int x, int y, uint32_t seed);
inline double Rand01(int x, int y, uint32_t seed) { return (Hash(x, y, seed) & 0xFFFFFF) / double(0x1000000); }

void Rect(Image8& im, int x, int y, int w, int h, uint8_t c);
void HLine(Image8& im, int x0, int x1, int y, uint8_t c);
void VLine(Image8& im, int x, int y0, int y1, uint8_t c);
void Line(Image8& im, int x0, int y0, int x1, int y1, uint8_t c);
// Filled ellipse with centre (cx, cy) (may be half-pixel) and radii.
void Ellipse(Image8& im, double cx, double cy, double rx, double ry, uint8_t c);
// Filled ellipse shaded with a ramp: lit from the upper left, darkest at the lower right.
// lo..hi are the ramp entries used.
void ShadedEllipse(Image8& im, double cx, double cy, double rx, double ry, uint8_t ramp, int lo, int hi);
// Filled polygon (even-odd rule), vertex coordinates in pixels.
void Polygon(Image8& im, const std::vector<std::pair<double, double>>& pts, uint8_t c);
// Rounded rectangle.
void RoundRect(Image8& im, int x, int y, int w, int h, int r, uint8_t c);

// Every pixel equal to `key` that touches (4-neighbour) a pixel other than key and other
// than `outline` becomes `outline`. Gives figures a one-pixel dark rim.
void Outline(Image8& im, uint8_t outline, uint8_t key = 0);
// Like Outline, but only inside the rectangle.
void OutlineRect(Image8& im, int x, int y, int w, int h, uint8_t outline, uint8_t key = 0);

Image8 MirrorX(const Image8& im);
Image8 Crop(const Image8& im, int x, int y, int w, int h);

// Replaces colour `from` by `to` everywhere.
void Recolour(Image8& im, uint8_t from, uint8_t to);
// Applies a map of colours (index -> index) to every pixel.
void Remap(Image8& im, const uint8_t map[256]);

// Text-grid sprites. A grid is a block of lines of equal length; each character is looked
// up in a legend (character -> palette index); '.' and ' ' are transparent (index 0).
struct Legend {
  std::map<char, uint8_t> colours;
};
Image8 GridImage(const std::vector<std::string>& rows, const Legend& legend, const std::string& what);

// A text file of named grids:
//   # comment
//   grid NAME
//   <rows>
//   end
struct GridFile {
  std::map<std::string, std::vector<std::string>> grids;
  const std::vector<std::string>& Get(const std::string& name) const;
};
GridFile ParseGridFile(const std::string& text, const std::string& path);

}  // namespace town
