// Tiles0, the town tile sheet: grounds, roads, water, fences, hedges, trees, buildings and
// the goal house. Families that join their neighbours (roads, rivers, fences, hedges, walls,
// roofs) come as sets of 16 indexed by a connection mask:
//   bit 0 (1) joins the cell above, bit 1 (2) the right, bit 2 (4) below, bit 3 (8) the left.
// Light comes from the upper left; objects standing on a tile are drawn on a layer of
// their own, outlined, then laid over the ground.
#include <algorithm>
#include <cmath>
#include <functional>

#include "town/paint.h"
#include "town/town.h"

namespace town {
namespace {

using namespace mk::pal;
using Draw = std::function<void(Image8&)>;

// A family's tile number is its first tile plus this mask. Left and right together give 2 + 8 =
// 10, so the straight left-right road is tile 5 + 10 = 15.
constexpr int U = 1, R = 2, D = 4, L = 8;

// Sets a pixel with both coordinates wrapped into 0..31: 32 becomes 0 and -1 becomes 31. A mark
// that runs off one edge comes back on the opposite one, so a repeated tile shows no cut marks.
inline void W(Image8& im, int x, int y, uint8_t c) { im.set(x & 31, y & 31, c); }

// ---------------------------------------------------------------- grounds

void Grass(Image8& im, uint32_t seed = 1, bool lush = false) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The speckle is keyed by position and a fixed 11, not by the seed. Every grass variant
      // therefore shares this base, and only the blades below move with the seed.
      const double r = Rand01(x, y, 11);
      uint8_t c = Sh(kGrass, 3);
      if (r < 0.16) c = Sh(kGrass, 2);
      else if (r > 0.86) c = Sh(kGrass, 4);
      im.at(x, y) = c;
    }
  // Blades: a light tip over a dark root, scattered on a fixed pattern so every grass tile
  // joins its neighbours without a seam.
  for (int i = 0; i < (lush ? 26 : 18); ++i) {
    // A blade takes three rows from y downwards and relies on W to wrap. One starting at row 31
    // has its middle in row 0 and its root in row 1.
    const int x = int(Hash(i, 1, 97 + seed) % 32), y = int(Hash(i, 2, 97 + seed) % 32);
    W(im, x, y, Sh(kGrass, 5));
    W(im, x, y + 1, Sh(kGrass, 4));
    W(im, x, y + 2, Sh(kGrass, 1));
    if (Hash(i, 3, seed) & 1) W(im, x + 1, y + 1, Sh(kGrass, 5));
  }
}

// Draws over a ground that is already painted. Centres fall in x 3..28 and y 3..27, so with a
// petal's reach of one pixel and a shadow two rows down, a flower stays within 2..29 and never
// wraps. The centre is written last, on top of its own petals.
void Flowers(Image8& im, uint8_t petal, uint8_t petalDark, uint32_t seed) {
  for (int i = 0; i < 7; ++i) {
    const int x = 3 + int(Hash(i, 5, seed) % 26), y = 3 + int(Hash(i, 6, seed) % 25);
    W(im, x, y + 2, Sh(kGrass, 1));
    W(im, x, y - 1, petal);
    W(im, x - 1, y, petal);
    W(im, x + 1, y, petal);
    W(im, x, y + 1, petalDark);
    W(im, x, y, Sh(kSignYellow, 6));
  }
}

void Asphalt(Image8& im, int x0 = 0, int y0 = 0, int w = 32, int h = 32) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      // The noise uses the absolute pixel position, so a partial rectangle gets the same grain
      // that the full tile has at that place.
      const double r = Rand01(x, y, 23);
      uint8_t c = Sh(kAsphalt, 3);
      if (r < 0.18) c = Sh(kAsphalt, 2);
      else if (r > 0.90) c = Sh(kAsphalt, 4);
      im.set(x, y, c);
    }
}

// Paves the cell with square slabs. The size must be above zero and should divide 32, as 8 and 16
// do: then the dark joint falls on the last row and column and the next tile starts with a fresh
// slab.
void Slabs(Image8& im, uint8_t ramp, int size, uint32_t seed) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int sx = x % size, sy = y % size;
      // A number per slab, so that the hash gives one tone to the whole slab. With size 16 the
      // four slabs get 0, 7, 3 and 10.
      const int slab = (x / size) * 7 + (y / size) * 3;
      uint8_t c = Sh(ramp, 5 - int(Hash(slab, 0, seed) % 2));
      const double r = Rand01(x, y, seed);
      if (r < 0.10) c = Sh(ramp, 4);
      // Joints win over everything, then the lit upper and left rims, then the speckle. The corner
      // pixel (15, 0) of a 16-pixel slab is therefore joint, not rim.
      if (sx == size - 1 || sy == size - 1) c = Sh(ramp, 3);
      else if (sx == 0 || sy == 0) c = Sh(ramp, 6);
      im.at(x, y) = c;
    }
}

void Pavers(Image8& im) {
  // Red brick pavers in a running bond, 8x4 with staggered joints.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Odd rows shift by half a brick. In row 0 the upright joint is at x = 7, in row 1 at x = 3,
      // because (3 + 4) % 8 is 7. Eight rows fit the cell, an even number, so the stagger carries
      // on into the tile below.
      const int row = y / 4, off = (row % 2) * 4;
      const int bx = (x + off) % 8, by = y % 4;
      const int brick = ((x + off) / 8) * 5 + row * 3;
      uint8_t c = Sh(kBrick, 4 + int(Hash(brick, 1, 5) % 2));
      if (by == 3 || bx == 7) c = Sh(kPave, 3);
      else if (by == 0) c = Sh(kBrick, 6);
      im.at(x, y) = c;
    }
}

// Fills the cell with the joint colour, then sets 36 small ellipses on it, shifting every second
// row by half a stone. The grid is 36 pixels wide and W wraps it, so stones of the last column and
// row land over those of the first.
void Cobbles(Image8& im) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) im.at(x, y) = Sh(kPave, 2);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) {
      const double cx = i * 6 + (j % 2) * 3 + 2.5, cy = j * 6 + 2.5;
      // Halving v as an integer leaves 0 for 0 and 1, so only the value 2 raises a stone's tone,
      // from 4 to 5. With the light and shade steps below, the shades used run from 3 to 7.
      const int v = int(Hash(i, j, 71) % 3);
      for (int y = -3; y <= 3; ++y)
        for (int x = -3; x <= 3; ++x) {
          const double dx = (x + 0.5) / 2.6, dy = (y + 0.5) / 2.4;
          if (dx * dx + dy * dy > 1.0) continue;
          int s = 4 + v / 2;
          if (dx + dy < -0.6) s += 2;
          else if (dx + dy > 0.6) s -= 1;
          W(im, int(cx) + x, int(cy) + y, Sh(kPave, s));
        }
    }
}

// Speckled ground with six pebbles. The code uses base - 2 for the pebbles' shadows and base + 1
// for the light grains, so base has to leave room in the ramp on both sides; base 3 uses shades 1
// to 4.
void Dirt(Image8& im, uint8_t ramp, int base, uint32_t seed) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double r = Rand01(x, y, seed);
      uint8_t c = Sh(ramp, base);
      if (r < 0.15) c = Sh(ramp, base - 1);
      else if (r > 0.88) c = Sh(ramp, base + 1);
      im.at(x, y) = c;
    }
  for (int i = 0; i < 6; ++i) {
    // Each pebble is a light pair of pixels over a dark pair, wrapped at the edges. The dark pair
    // comes from the ground's own ramp, so it reads as a shadow on that ground.
    const int x = int(Hash(i, 9, seed) % 32), y = int(Hash(i, 8, seed) % 32);
    W(im, x, y, Sh(kPave, 5));
    W(im, x + 1, y, Sh(kPave, 4));
    W(im, x, y + 1, Sh(ramp, base - 2));
    W(im, x + 1, y + 1, Sh(ramp, base - 2));
  }
}

void Gravel(Image8& im) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Both coordinates are halved so that each 2 by 2 block shares one hash and looks like a
      // single stone. The same hash decides through bit 3 whether the block also gets dark pixels
      // on the odd checker squares.
      const uint32_t h = Hash(x / 2, y / 2, 31);
      im.at(x, y) = Grey(6 + int(h % 5));
      if (((x + y) & 1) && (h & 8)) im.at(x, y) = Grey(4);
    }
}

void Planks(Image8& im, bool vertical, uint8_t ramp) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // a runs across the boards and b along them, so one loop serves both directions. Boards are
      // 6 pixels wide, and a / 6 gives each its own tone.
      const int a = vertical ? x : y, b = vertical ? y : x;
      const int board = a / 6;
      uint8_t c = Sh(ramp, 4 + int(Hash(board, 0, 41) % 2));
      if (a % 6 == 5) c = Sh(ramp, 1);
      else if (a % 6 == 0) c = Sh(ramp, 6);
      else if (Rand01(x, y, 43) < 0.08) c = Sh(ramp, 3);
      // Nails where the boards cross the beams.
      if ((b == 3 || b == 28) && (a % 6 == 2 || a % 6 == 3)) c = Sh(ramp, 1);
      im.at(x, y) = c;
    }
}

// ---------------------------------------------------------------- water

void Water(Image8& im, bool ripples) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double r = Rand01(x, y, 61);
      uint8_t c = Sh(kWater, 3);
      if (r < 0.10) c = Sh(kWater, 2);
      else if (r > 0.93) c = Sh(kWater, 4);
      im.at(x, y) = c;
    }
  // Wavelets: a light crest over a dark trough, in a brick pattern that tiles.
  const int n = ripples ? 8 : 5;
  // Wavelets sit in rows of four, the second row 16 pixels lower and half a step to the side. Five
  // wavelets fill the first row and put one in the second; eight fill both. Jitter can push one
  // over the edge, where W wraps it.
  for (int i = 0; i < n; ++i) {
    const int x = (i % 4) * 8 + ((i / 4) % 2) * 4 + int(Hash(i, 1, 3) % 3);
    const int y = (i / 4) * 16 + 5 + int(Hash(i, 2, 3) % 6) + (ripples ? (i % 2) * 4 : 0);
    // The two end columns sit one pixel lower than the middle three, which bends the crest into an
    // arch. The trough repeats the same shape one row below.
    for (int k = 0; k < 5; ++k) {
      W(im, x + k, y + (k == 0 || k == 4 ? 1 : 0), Sh(kWater, 5));
      W(im, x + k, y + 1 + (k == 0 || k == 4 ? 1 : 0), Sh(kWater, 2));
    }
  }
  if (ripples)
    for (int i = 0; i < 4; ++i) W(im, int(Hash(i, 7, 5) % 32), int(Hash(i, 8, 5) % 32), Sh(kWater, 7));
}

// Land bands along the sides of a water cell. land: mask of sides that are land; nubs: corners
// (bit 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) with a small land corner.
void Banks(Image8& im, int land, int nubs) {
  // Width of the land strip before the wobble is added. It is also the radius of the corner
  // pieces, so straight banks and corners have about the same reach.
  const int kBand = 6;
  Image8 grass(32, 32);
  // The default seed makes the land on these tiles match plain grass, tile 0, pixel for pixel.
  Grass(grass);
  // The bank line wanders a pixel in and out, the same way on every tile, so neighbours meet.
  auto wob = [](int along) {
    // The two waves repeat after 16 and 32 pixels, so the line leaves one tile at the height where
    // it enters the next. A different period would break the bank at each cell border.
    return int(std::lround(std::sin(along * M_PI / 8) * 0.8 + std::sin(along * M_PI / 16 + 1) * 0.7));
  };
  // Tells land from water by geometry alone, and also answers for points outside the cell. The
  // later passes rely on both: they can recolour pixels in place without upsetting the test, and a
  // strip that runs on into the neighbour gets no rim along the border.
  auto landAt = [&](int x, int y) {
    if ((land & U) && y < kBand + wob(x)) return true;
    if ((land & D) && y >= 32 - kBand - wob(x + 5)) return true;
    if ((land & L) && x < kBand + wob(y + 3)) return true;
    if ((land & R) && x >= 32 - kBand - wob(y + 9)) return true;
    // A quarter disc centred one pixel outside the corner. At the top left, pixel (4, 0) is 25 + 1
    // = 26 from the centre squared and counts as land; (5, 0) is 36 + 1 = 37, above 36, and stays
    // water.
    auto nub = [&](int cx, int cy) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kBand * kBand; };
    if ((nubs & 1) && nub(-1, -1)) return true;
    if ((nubs & 2) && nub(32, -1)) return true;
    if ((nubs & 4) && nub(-1, 32)) return true;
    if ((nubs & 8) && nub(32, 32)) return true;
    return false;
  };
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (landAt(x, y)) im.at(x, y) = grass.at(x, y);
  // The bank: an earth rim on the land's edge, and the shadow it casts on the water.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Land touching water on one of its four sides becomes the dark earth rim. Other land keeps
      // its grass and skips the water tests.
      if (landAt(x, y)) {
        const bool edge = !landAt(x, y + 1) || !landAt(x + 1, y) || !landAt(x - 1, y) || !landAt(x, y - 1);
        if (edge) im.at(x, y) = Sh(kSand, 2);
        continue;
      }
      // Distance from this water pixel to the closest land straight up, down, left or right, or 0
      // if there is none within 3. Under a top bank in column 8, where the wobble is 0, land ends
      // at row 5: row 6 is stones, rows 7 and 8 are shadow. The third step counts only below land,
      // since the light comes from above.
      int near = 0;
      for (int d = 1; d <= 3; ++d)
        if (landAt(x, y - d) || landAt(x - d, y) || landAt(x + d, y) || landAt(x, y + d)) {
          near = d;
          break;
        }
      if (near == 1) im.at(x, y) = Sh(kSand, 4);  // wet stones at the waterline
      else if (near == 2) im.at(x, y) = Sh(kWater, 1);
      else if (near == 3 && landAt(x, y - 3)) im.at(x, y) = Sh(kWater, 2);
    }
  // The land side of the rim: a lighter bank top.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (landAt(x, y) && im.at(x, y) != Sh(kSand, 2)) {
        // Picks land two pixels from water. The colour test before it leaves out the rim, so this
        // pass has to follow the one that painted the rim.
        const bool nearEdge = (!landAt(x, y + 2) || !landAt(x + 2, y) || !landAt(x - 2, y) || !landAt(x, y - 2));
        if (nearEdge) im.at(x, y) = Sh(kGrass, 2);
      }
}

// ---------------------------------------------------------------- roads

// An asphalt cell with kerbs on the sides that are not road (mask bits = road sides).
// nubs as in Banks: kerb corners where two road sides meet.
void Road(Image8& im, int open, int nubs, bool centreLine) {
  Asphalt(im);
  // Gives the distance in pixels to the nearest closed side, 0 at the border, and says whether the
  // pixel belongs to the kerb. 99 stands for no kerb nearby. With only left and right open, rows 2
  // and 29 both get depth 2.
  auto kerbAt = [&](int x, int y, int& depth) {
    depth = 99;
    if (!(open & U)) depth = std::min(depth, y);
    if (!(open & D)) depth = std::min(depth, 31 - y);
    if (!(open & L)) depth = std::min(depth, x);
    if (!(open & R)) depth = std::min(depth, 31 - x);
    // A corner nub: the kerb turns round the corner of the neighbouring block.
    auto nub = [&](int dx, int dy) { return dx < 4 && dy < 4 ? std::max(dx, dy) : 99; };
    // Each nub is a 4 by 4 square in its corner, with the depth counted as the larger of the two
    // distances. Pixel (2, 1) at the top left has depth 2, so the rings line up with the kerbs of
    // the adjoining tiles.
    if (nubs & 1) depth = std::min(depth, nub(x, y));
    if (nubs & 2) depth = std::min(depth, nub(31 - x, y));
    if (nubs & 4) depth = std::min(depth, nub(x, 31 - y));
    if (nubs & 8) depth = std::min(depth, nub(31 - x, 31 - y));
    return depth <= 3;
  };
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int d;
      if (!kerbAt(x, y, d)) continue;
      // Shades by depth, from the border inwards. The last entry is never read, because depth 3 is
      // painted as gutter and skipped just below.
      static const int kRamp[4] = {5, 6, 4, -1};
      if (d == 3) {
        im.at(x, y) = Sh(kAsphalt, 1);  // gutter shadow
        continue;
      }
      uint8_t c = Sh(kPave, kRamp[d]);
      // Joints between kerb stones.
      const bool horiz = (!(open & U) && y <= 3) || (!(open & D) && y >= 28);
      // Stones are counted along the kerb's direction. Where a top or bottom kerb meets a side
      // kerb, the horizontal one decides. The joint on every eighth pixel lets the stone length
      // carry on across tiles.
      const int along = horiz ? x : y;
      if (d < 2 && along % 8 == 7) c = Sh(kPave, 3);
      im.at(x, y) = c;
    }
  if (centreLine) {
    // A road open on all four sides also counts as horizontal here, so mask 15 can never produce
    // an up-down line through this branch. Tile 44 draws its own for that reason.
    const bool horiz = (open & (L | R)) == (L | R);
    for (int a = 0; a < 32; ++a) {
      // Five pixels of paint and three of gap, moved on by 2: the dashes cover 2..6, 10..14,
      // 18..22 and 26..30. The period of 8 fits the cell, so the rhythm holds over a row of tiles.
      if (a % 8 >= 5) continue;
      for (int b = 15; b <= 16; ++b) {
        if (horiz) im.at((a + 2) & 31, b) = Grey(b == 15 ? 14 : 12);
        else im.at(b, (a + 2) & 31) = Grey(b == 15 ? 14 : 12);
      }
    }
  }
}

// Finds the corners lying between two open sides, where the block diagonally opposite pokes into
// the cell. Up and right (mask 3) give 2, the top-right corner; a straight piece (mask 5 or 10)
// gives 0; a full crossing gives 15. Roads and rivers share it.
int NubsFor(int open) {
  int n = 0;
  if ((open & U) && (open & L)) n |= 1;
  if ((open & U) && (open & R)) n |= 2;
  if ((open & D) && (open & L)) n |= 4;
  if ((open & D) && (open & R)) n |= 8;
  return n;
}

// Lays the stripes over a straight road without a centre line. The stripes run along the road and
// are stacked from kerb to kerb, starting at 5 to stay clear of the kerb and gutter in 0..3.
void Zebra(Image8& im, bool roadHorizontal) {
  Road(im, roadHorizontal ? (L | R) : (U | D), 0, false);
  for (int a = 5; a <= 26; ++a) {
    // Three pixels painted, two left bare: 5..7, 10..12, 15..17, 20..22, and a last stripe of two
    // at 25..26, where the loop stops.
    if ((a - 5) % 5 >= 3) continue;
    for (int b = 6; b <= 25; ++b) {
      const uint8_t c = (b == 6 || a % 5 == 0) ? Grey(15) : Grey(13);
      if (roadHorizontal) im.at(b, a) = c;
      else im.at(a, b) = c;
    }
  }
}

// ---------------------------------------------------------------- layers and outlines

// Draws fn onto a transparent layer, outlines it and lays it over im.
void Layer(Image8& im, const Draw& fn, uint8_t outline = kOutline) {
  // Index 0 means empty on this layer. A painter may therefore write 0 to erase something it drew
  // earlier, as the bush does with its trunk.
  Image8 layer(32, 32);
  fn(layer);
  // The outline is made while the object is alone on the layer. Once it lies on the ground, its
  // silhouette could no longer be told from the ground's pixels.
  Outline(layer, outline);
  im.blit(layer, 0, 0, true, 0);
}

// Darkens the pixels of a ground by one step of their own ramp (a cast shadow).
void ShadowOn(Image8& im, const std::function<bool(int, int)>& inShadow) {
  // Works directly on the finished ground and darkens whatever is there at the time. Callers that
  // want the object to stay bright cast the shadow first and lay the object afterwards.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (!inShadow(x, y)) continue;
      uint8_t& c = im.at(x, y);
      // Greys drop two entries but never below the first grey. From kAsphalt on, colours are taken
      // as ramps of eight and stay within their own: offset 13 falls to 11, while offset 9, the
      // second entry of its ramp, stops at 8. Colours in neither range stay as they are.
      if (c >= kGrey && c < kGrey + 16) c = uint8_t(std::max<int>(kGrey, c - 2));
      else if (c >= kAsphalt) c = uint8_t(((c - kAsphalt) % 8) >= 2 ? c - 2 : c - ((c - kAsphalt) % 8));
    }
}

// A raised block seen from the upper front: the footprint gets the top surface, the band of
// `face` pixels below the footprint's lower edge gets the front, then a shadow on the ground.
struct Block {
  // Must also answer for points outside 0..31. DrawBlock looks past the cell border to learn
  // whether the shape goes on in the neighbour.
  std::function<bool(int, int)> foot;
  // edge is true for a footprint pixel with open ground on at least one of its four sides.
  std::function<uint8_t(int, int, bool edge)> top;
  std::function<uint8_t(int, int, int depth)> front;  // depth 0 = just under the top
  // Height of the front in rows. The footprint's lowest row plus this height and the shadow has to
  // fit above row 32, as anything beyond is cut off: the hedge ends its footprint at 21, its front
  // at 28 and its shadow at 30.
  int face = 6;
  int shadow = 2;
  uint8_t outline = kOutline;
};

void DrawBlock(Image8& im, const Block& b) {
  Image8 layer(32, 32);
  // This one is limited to the cell and decides which pixels get painted. The unlimited test next
  // to it is for looking at neighbours; using the limited one there would put rims and fronts
  // along joined borders.
  auto foot = [&](int x, int y) { return x >= 0 && x < 32 && y >= 0 && y < 32 && b.foot(x, y); };
  auto footAny = [&](int x, int y) { return b.foot(x, y); };  // may look outside the cell
  // Fronts and shadows first, then the top over them.
  std::vector<int> frontDepth(32 * 32, -1);
  // Looks for footprint pixels with nothing below them and hangs the front from there, noting each
  // row's depth. An arm joined downwards is still solid at row 32, so it gets no front at the cell
  // border and runs smoothly into the next tile.
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 32; ++y) {
      if (!footAny(x, y) || footAny(x, y + 1)) continue;
      for (int d = 0; d < b.face; ++d)
        if (y + 1 + d < 32 && !footAny(x, y + 1 + d)) frontDepth[size_t(y + 1 + d) * 32 + size_t(x)] = d;
    }
  // The shadow goes onto the ground image before the block is laid over it. Pixels of the block
  // itself are left out.
  ShadowOn(im, [&](int x, int y) {
    if (foot(x, y) || frontDepth[size_t(y) * 32 + size_t(x)] >= 0) return false;
    // The shadow reaches up to b.shadow rows below a front, but only one pixel to the right of the
    // block, which fits light from the upper left.
    for (int s = 1; s <= b.shadow; ++s) {
      if (y - s >= 0 && frontDepth[size_t(y - s) * 32 + size_t(x)] >= 0) return true;
      if (x - s >= 0 && (foot(x - s, y) || frontDepth[size_t(y) * 32 + size_t(x - s)] >= 0) && s == 1) return true;
    }
    return false;
  });
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int d = frontDepth[size_t(y) * 32 + size_t(x)];
      // The front is written before the top, so the top would win if both claimed a pixel.
      if (d >= 0) layer.at(x, y) = b.front(x, y, d);
      if (foot(x, y)) {
        const bool edge = !footAny(x - 1, y) || !footAny(x, y - 1) || !footAny(x + 1, y) || !footAny(x, y + 1);
        layer.at(x, y) = b.top(x, y, edge);
      }
    }
  // Outline only towards open sides: pixels on the cell border that continue into the
  // neighbour are not outlined because the neighbour is solid there too.
  Image8 rim = layer;
  Outline(rim, b.outline);
  // Only outline pixels that fall on empty places are copied back. The painted top and front keep
  // their own colours whatever the outlining did to the copy.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (rim.at(x, y) == b.outline && layer.at(x, y) == 0) layer.at(x, y) = b.outline;
  im.blit(layer, 0, 0, true, 0);
}

// Footprint of a joined family: a central box and arms towards the joined sides.
std::function<bool(int, int)> Arms(int mask, int x0, int y0, int x1, int y1) {
  // The parameters are captured by value because the function object lives on after this call.
  // Arms have no outer limit: one joined to the right stays solid for every x beyond x1, which is
  // what DrawBlock needs when it looks past the border.
  return [=](int x, int y) {
    const bool inX = x >= x0 && x <= x1, inY = y >= y0 && y <= y1;
    if (inX && inY) return true;
    if ((mask & U) && inX && y < y0) return true;
    if ((mask & D) && inX && y > y1) return true;
    if ((mask & L) && inY && x < x0) return true;
    if ((mask & R) && inY && x > x1) return true;
    return false;
  };
}

void Hedge(Image8& im, int mask) {
  Grass(im);
  Block b;
  // An unjoined hedge fills x 3..28 and y 2..21. Arms keep the full width or height of this box,
  // so two joined hedges meet with equal sections.
  b.foot = Arms(mask, 3, 2, 28, 21);
  b.face = 7;
  b.shadow = 2;
  b.outline = Sh(kLeaf, 0);
  b.outline = kOutline;
  b.top = [](int x, int y, bool edge) {
    // Leafy clumps in a staggered pattern, lit at their upper left.
    const int row = y / 4, cx = (x + (row % 2) * 2) % 5, cy = y % 4;
    int s = 3;
    if (cx <= 1 && cy <= 1) s = 5;
    else if (cx <= 2 && cy <= 2) s = 4;
    else if (cx == 4 || cy == 3) s = 2;
    // A few scattered pixels catch the light, whatever the clump pattern gave them. The edge limit
    // comes after this, so such a glint cannot break the darker rim.
    if (Hash(x, y, 203) % 11 == 0) s = 6;
    if (edge) s = std::min(s, 3);
    return Sh(kLeaf, s);
  };
  // Leaves hang in blocks of 2 by 3 pixels and get darker downwards: shades 2 or 3 in the first
  // two rows, 1 or 2 in the next three, 0 or 1 from depth 5. Shade 0 is the lowest that can come
  // out.
  b.front = [](int x, int y, int d) {
    const uint32_t h = Hash(x / 2, y / 3, 207);
    return Sh(kLeaf, (d < 2 ? 2 : 1) + int(h % 2) - (d >= 5 ? 1 : 0));
  };
  DrawBlock(im, b);
}

void GardenWall(Image8& im, int mask) {
  Grass(im);
  Block b;
  // The top is narrow and the front tall: the footprint ends at row 12, and the 12 rows of face
  // fill 13..24.
  b.foot = Arms(mask, 10, 5, 21, 12);
  b.face = 12;
  b.shadow = 3;
  // The top: the upper course of bricks seen from above, lit from the upper left.
  b.top = [](int x, int y, bool edge) {
    if (edge) return Sh(kBrick, 2);
    const int row = y / 4, bx = (x + (row % 2) * 3) % 6;
    // Mortar is tested before the lit rows and columns. Bricks here are 6 wide and 4 deep, shifted
    // by 3 in every second row.
    if (y % 4 == 3 || bx == 5) return Sh(kBrick, 3);
    return Sh(kBrick, (y % 4 == 0 || bx == 0) ? 7 : 6);
  };
  b.front = [](int x, int, int d) {
    if (d == 0) return Grey(7);
    // Depth 0 is the coping, so courses count from depth 1. Each has two brick rows and a mortar
    // row, which puts the mortar at depths 3, 6 and 9.
    const int row = (d - 1) / 3, bx = (x + (row % 2) * 3) % 6;
    if ((d - 1) % 3 == 2 || bx == 5) return Sh(kBrick, 1);
    return Sh(kBrick, (row % 2 ? 4 : 3) + ((d - 1) % 3 == 0 ? 1 : 0));
  };
  DrawBlock(im, b);
}

void Fence(Image8& im, int mask) {
  Grass(im);
  // The mask is captured by value for the painter, which draws only the fence; Layer adds the
  // outline in a soft grey instead of the usual dark one.
  Layer(
      im,
      [mask](Image8& f) {
        const uint8_t wood = Grey(14), woodShade = Grey(11);
        // Horizontal run: two rails and pointed pickets.
        const int xa = (mask & L) ? 0 : 13, xb = (mask & R) ? 31 : 18;
        const int ya = (mask & U) ? 0 : 11, yb = (mask & D) ? 31 : 22;
        if (mask & (L | R)) {
          for (int x = xa; x <= xb; ++x) {
            f.set(x, 14, wood), f.set(x, 19, woodShade);
          }
          // Pickets start at x = 1, 5, 9 and so on up to 29 and are two pixels wide. The spacing
          // of 4 divides 32, so they stay even from one tile to the next.
          for (int x = xa; x <= xb; ++x)
            if ((x & 3) == 1) {
              for (int y = 10; y <= 23; ++y) {
                f.set(x, y, y > 20 ? woodShade : wood);
                f.set(x + 1, y, Grey(y > 20 ? 9 : 12));
              }
              f.set(x, 9, wood);
            }
        }
        // A run up or down is seen end on: a solid strip four pixels wide, with wider caps every 8
        // rows at 4, 12, 20 and 28.
        if (mask & (U | D)) {
          for (int y = ya; y <= yb; ++y) {
            for (int x = 14; x <= 17; ++x) f.set(x, y, x < 16 ? wood : woodShade);
          }
          for (int y = ya; y <= yb; ++y)
            if ((y & 7) == 4)
              for (int x = 13; x <= 18; ++x) {
                f.set(x, y, Grey(15));
                f.set(x, y + 1, Grey(13));
                f.set(x, y + 2, Grey(10));
              }
        }
        // In effect the post appears when there is no sideways run or when there is an arm up or
        // down. Masks 2, 8 and 10, which only join sideways, go without it.
        if (mask == 0 || (mask & (L | R)) != (mask & (L | R | U | D)) || (mask & (L | R)) == 0) {
          // A post where the fence ends or turns.
          for (int y = 8; y <= 23; ++y)
            for (int x = 14; x <= 17; ++x) f.set(x, y, x < 16 ? Grey(15) : Grey(11));
          f.set(14, 7, Grey(15)), f.set(15, 7, Grey(15)), f.set(16, 7, Grey(13)), f.set(17, 7, Grey(13));
        }
      },
      Grey(5));
  // Comes after the fence has been laid and so darkens whatever lies in rows 24 and 25. These are
  // just below the pickets, which end at row 23. Fences without a sideways run cast no shadow.
  ShadowOn(im, [&](int x, int y) {
    return (mask & (L | R)) && y >= 24 && y <= 25 && x >= ((mask & L) ? 0 : 12) && x <= ((mask & R) ? 31 : 19);
  });
}

// ---------------------------------------------------------------- trees and plants

void Crown(Image8& f, double cx, double cy, double r, uint8_t ramp, uint32_t seed) {
  // Builds a treetop from one large ball, slightly flattened, with smaller balls over it in
  // lighter shades. The radius must be at least 0.5, because the sparkle loop takes a remainder by
  // 2 * r as a whole number.
  ShadedEllipse(f, cx, cy, r, r * 0.92, ramp, 1, 5);
  // Bumps of foliage along the upper rim and inside.
  for (int i = 0; i < 7; ++i) {
    // Angles run from -2.6 to 1.9 in steps of 0.75. With y pointing down, negative angles are at
    // the top, so the bumps start at the upper left, pass over the crown and end near the bottom.
    const double a = -2.6 + i * 0.75;
    const double bx = cx + std::cos(a) * r * 0.62, by = cy + std::sin(a) * r * 0.58;
    ShadedEllipse(f, bx, by, r * 0.42, r * 0.40, ramp, 2, 6);
  }
  for (int i = 0; i < 10; ++i) {
    const int x = int(cx - r + Hash(i, 1, seed) % uint32_t(2 * r));
    const int y = int(cy - r + Hash(i, 2, seed) % uint32_t(2 * r));
    // A light and dark pair is added only where both pixels already belong to the crown. Loose
    // pixels outside it would each get an outline of their own.
    if (f.inside(x, y) && f.at(x, y) != 0 && f.inside(x, y + 1) && f.at(x, y + 1) != 0) {
      f.set(x, y, Sh(ramp, 6));
      f.set(x, y + 1, Sh(ramp, 2));
    }
  }
}

// Kind 0 is the plain round tree, 1 the pine, 2 the apple tree, 3 the blossoming tree and 4 the
// bush. The shadow is cast first, to the right of the trunk, so that the tree covers part of it.
void Tree(Image8& im, int kind) {
  Grass(im);
  ShadowOn(im, [](int x, int y) {
    const double dx = (x - 18.5) / 11.0, dy = (y - 27.0) / 4.0;
    return dx * dx + dy * dy <= 1.0;
  });
  Layer(
      im,
      [kind](Image8& f) {
        if (kind == 1) {  // pine
          Rect(f, 14, 24, 4, 5, Sh(kWood, 2));
          Rect(f, 14, 24, 2, 5, Sh(kWood, 3));
          for (int tier = 0; tier < 3; ++tier) {
            // The tiers start at rows 2, 8 and 14 and end at 13, 19 and 25, with half widths 6,
            // 8.5 and 11. Each overlaps the one before by five rows and is drawn over its lower
            // edge.
            const double top = 2 + tier * 6, bottom = 13 + tier * 6, half = 6 + tier * 2.5;
            Polygon(f, {{16, top}, {16 + half, bottom}, {16 - half, bottom}}, Sh(kLeaf, 2));
            Polygon(f, {{16, top}, {16, bottom}, {16 - half, bottom}}, Sh(kLeaf, 3));
            Polygon(f, {{16, top + 1}, {15.5, bottom - 2}, {16 - half + 2, bottom - 1}}, Sh(kLeaf, 4));
          }
          return;
        }
        Rect(f, 14, 20, 4, 9, Sh(kWood, 2));
        Rect(f, 14, 20, 2, 9, Sh(kWood, 4));
        f.set(13, 28, Sh(kWood, 2)), f.set(18, 28, Sh(kWood, 2));
        uint8_t ramp = kind == 3 ? kClothPink : kLeaf;
        if (kind == 4) {  // round bush, no trunk
          // Writing index 0 takes the trunk away again. It has to happen before Layer outlines the
          // picture, or the trunk's shape would be traced.
          Rect(f, 14, 20, 4, 9, 0);
          f.set(13, 28, 0), f.set(18, 28, 0);
          Crown(f, 16, 19, 11, kLeaf, 17);
          for (int i = 0; i < 7; ++i)
            f.set(8 + int(Hash(i, 1, 19) % 16), 12 + int(Hash(i, 2, 19) % 12), Sh(kViolet, 3));
          return;
        }
        // The blossoming tree also gets a green crown; its pink comes only from the blossoms added
        // below. Adding the kind to the seed gives each tree its own sparkle pattern.
        Crown(f, 16, 12, 12, ramp == kClothPink ? kLeaf : ramp, 13 + uint32_t(kind));
        if (kind == 2)  // apples
          for (int i = 0; i < 6; ++i) {
            // Apples fall in x 8..23 and y 6..17. Each is a 2 by 2 fruit in three reds with a
            // bright pixel above it.
            const int x = 8 + int(Hash(i, 1, 77) % 16), y = 6 + int(Hash(i, 2, 77) % 12);
            f.set(x, y, Sh(kClothRed, 4));
            f.set(x + 1, y, Sh(kClothRed, 3));
            f.set(x, y - 1, Sh(kClothRed, 6));
            f.set(x + 1, y + 1, Sh(kClothRed, 2));
          }
        if (kind == 3)  // blossoms
          for (int i = 0; i < 22; ++i) {
            const int x = 5 + int(Hash(i, 1, 79) % 22), y = 2 + int(Hash(i, 2, 79) % 18);
            // Blossoms are kept to pixels that are already leaves or trunk, so they never change
            // the outline of the tree.
            if (f.inside(x, y) && f.at(x, y) != 0) {
              f.set(x, y, Sh(kClothPink, 6));
              if (f.inside(x + 1, y) && f.at(x + 1, y) != 0) f.set(x + 1, y, Sh(kClothPink, 4));
            }
          }
      },
      kOutline);
}

void FlowerBed(Image8& im, uint8_t petal) {
  Grass(im);
  Block b;
  b.foot = [](int x, int y) { return x >= 3 && x <= 28 && y >= 4 && y <= 22; };
  b.face = 5;
  // Works inwards: a stone rim at the edge, a line of soil behind it, then plants in 3 by 3
  // squares. Two of the three possible remainders give a square a flower, the third gives only
  // leaves.
  b.top = [petal](int x, int y, bool edge) {
    if (edge) return Sh(kPave, 5);
    if (x == 4 || y == 5 || x == 27 || y == 21) return Sh(kSand, 2);
    const uint32_t h = Hash(x / 3, y / 3, 301);
    const int px = x % 3, py = y % 3;
    // The centre is tested before the petals, because it lies on both petal lines and would
    // otherwise be painted as petal.
    if (h % 3 != 0 && px == 1 && py == 1) return Sh(kSignYellow, 6);
    if (h % 3 != 0 && (px == 1 || py == 1)) return Sh(petal, 4 + int(h % 2));
    return Sh(kLeaf, 3 + int(Hash(x, y, 303) % 2));
  };
  b.front = [](int x, int, int d) { return Sh(kPave, d == 0 ? 4 : ((x % 6 == 5) ? 2 : 3)); };
  DrawBlock(im, b);
}

// ---------------------------------------------------------------- buildings

// Roof of a building, joined to its neighbours by mask. Tiles run in courses with
// staggered joints; free sides get a verge or ridge, the lower free side the eaves.
void Roof(Image8& im, int mask, uint8_t ramp, bool slate) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int s;
      if (slate) {
        // Fish-scale slates: rounded lower edges, each row half a slate to the side.
        const int course = y / 5, cy = y % 5, cx = (x + (course % 2) * 3) % 6;
        const int slab = (x + (course % 2) * 3) / 6 * 3 + course * 7;
        s = 3 + int(Hash(slab, 0, 402) % 2);
        // The light sits at a slate's upper left. Dark pixels in the two lower corners over the
        // last two rows make the end look round. The lowest row is decided last and overrides the
        // light.
        if (cy == 0 && cx == 1) s += 2;
        else if (cy <= 1 && cx <= 2) s += 1;
        if (cy == 4) s = (cx == 0 || cx == 5) ? 1 : 2;
        else if (cy == 3 && (cx == 0 || cx == 5)) s = 1;
        else if (cx == 5) s = 2;
      } else {
        // Rounded clay tiles in columns, each course overlapping the one below.
        const int cy = y % 6, cx = x % 4;
        // Shades across one column of tiles, from the lit left side to the dark groove. Each
        // course then adds a brighter lip at row 4, a dark line at row 5 and a slightly darker
        // start at row 0.
        static const int kCol[4] = {5, 4, 3, 2};
        s = kCol[cx];
        if (cy == 5) s = 1;
        else if (cy == 4 && cx < 3) s += 1;
        else if (cy == 0) s -= 1;
      }
      im.at(x, y) = Sh(ramp, s);
    }
  // A free side gets its trim painted over the finished tiles. A joined side keeps the bare
  // pattern, so that two roof cells run together without a line between them.
  if (!(mask & U)) {
    for (int x = 0; x < 32; ++x) {
      im.at(x, 0) = kOutline;
      im.at(x, 1) = Sh(ramp, 2);
      im.at(x, 2) = Sh(ramp, (x % 4 == 3) ? 3 : 6);
      im.at(x, 3) = Sh(ramp, (x % 4 == 3) ? 2 : 5);
      im.at(x, 4) = Sh(ramp, 2);
    }
  }
  if (!(mask & D)) {
    for (int x = 0; x < 32; ++x) {
      // Rows 28 to 31 form the eaves: a shaded last row of tiles, a light board of two rows and
      // the outline.
      im.at(x, 28) = Sh(ramp, 2);
      im.at(x, 29) = Sh(kPlaster, 6);
      im.at(x, 30) = Sh(kPlaster, 4);
      im.at(x, 31) = kOutline;
    }
  }
  if (!(mask & L))
    for (int y = 0; y < 32; ++y) {
      im.at(0, y) = kOutline;
      // Rows 0 and 31 are left out so that the outline drawn along a free top or bottom is not
      // broken near the corner.
      if (y > 0 && y < 31) im.at(1, y) = Sh(ramp, 6), im.at(2, y) = Sh(ramp, 5);
    }
  if (!(mask & R))
    for (int y = 0; y < 32; ++y) {
      im.at(31, y) = kOutline;
      if (y > 0 && y < 31) im.at(30, y) = Sh(ramp, 2), im.at(29, y) = Sh(ramp, 3);
    }
}

// Paints a plain wall that runs to both sides without a border. Doors, windows and the outer edges
// are added by BuildingWall afterwards, so this must come first.
void WallSurface(Image8& im, bool brick) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (brick) {
        const int row = y / 4, bx = (x + (row % 2) * 4) % 8;
        uint8_t c = Sh(kBrick, 4 + int(Hash((x + (row % 2) * 4) / 8, row, 501) % 2));
        if (y % 4 == 3 || bx == 7) c = Sh(kBrick, 2);
        else if (y % 4 == 0) c = Sh(kBrick, 5);
        im.at(x, y) = c;
      } else {
        uint8_t c = Sh(kPlaster, 5);
        const double r = Rand01(x, y, 503);
        if (r < 0.12) c = Sh(kPlaster, 4);
        else if (r > 0.93) c = Sh(kPlaster, 6);
        im.at(x, y) = c;
      }
    }
  // Shadow of the eaves at the top, and the stone plinth at the foot.
  for (int x = 0; x < 32; ++x) {
    // The eaves' shadow fades over three rows, from shade 1 to 3, and replaces whatever the wall
    // pattern had there.
    im.at(x, 0) = Sh(brick ? kBrick : kPlaster, 1);
    im.at(x, 1) = Sh(brick ? kBrick : kPlaster, 2);
    im.at(x, 2) = Sh(brick ? kBrick : kPlaster, 3);
    // The plinth takes rows 27 to 30, with a light top row and a joint every 8 pixels. A door's
    // step is later drawn over it.
    for (int y = 27; y < 31; ++y) im.at(x, y) = Sh(kPave, y == 27 ? 6 : ((x % 8 == 7) ? 2 : 3));
    im.at(x, 31) = kOutline;
  }
}

// x0, y0, w and h measure the frame. The dark outline lies one pixel further out, and the sill is
// two pixels wider on each side and takes two rows below. The shop window at (6, 7), 20 by 14,
// therefore uses x 4..27 and rows 6..22.
void Window(Image8& im, int x0, int y0, int w, int h, bool shop) {
  const uint8_t frame = shop ? Sh(kWood, 2) : Grey(14);
  Rect(im, x0 - 1, y0 - 1, w + 2, h + 2, kOutline);
  Rect(im, x0, y0, w, h, frame);
  for (int y = y0 + 1; y < y0 + h - 1; ++y)
    for (int x = x0 + 1; x < x0 + w - 1; ++x) {
      // t is constant along diagonals going down to the right. Values 1, 2 and 4 become a broad
      // and a narrow streak of reflected light, written after the dark top band so they cross it.
      const int t = (x - x0) - (y - y0);
      uint8_t c = Sh(kTeal, 3);
      if (y < y0 + 3) c = Sh(kTeal, 2);
      if (t >= 1 && t <= 2) c = Sh(kTeal, 6);
      if (t == 4) c = Sh(kTeal, 5);
      im.at(x, y) = c;
    }
  // The bars come after the glass, which would otherwise cover them. A shop window gets only the
  // upright one.
  const int mx = x0 + w / 2, my = y0 + h / 2;
  VLine(im, mx, y0, y0 + h - 1, frame);
  if (!shop) HLine(im, x0, x0 + w - 1, my, frame);
  // Curtains and sill.
  if (!shop) {
    for (int y = y0 + 1; y < y0 + h - 1; ++y) {
      im.set(x0 + 1, y, Sh(kClothRed, y % 2 ? 5 : 4));
      im.set(x0 + w - 2, y, Sh(kClothRed, y % 2 ? 4 : 3));
    }
  }
  // The sill's first row covers the lower line of the outline drawn at the start.
  HLine(im, x0 - 2, x0 + w + 1, y0 + h, Sh(kPave, 6));
  HLine(im, x0 - 2, x0 + w + 1, y0 + h + 1, Sh(kPave, 3));
}

// Leaves and blossoms stand in the two rows above y0. The caller puts the box at row 22 under a
// sill in rows 20 and 21, so the plants overlap the sill and the box has to be drawn after the
// window. An even width keeps the last pair inside it.
void FlowerBox(Image8& im, int x0, int y0, int w) {
  Rect(im, x0, y0, w, 3, Sh(kWood, 3));
  HLine(im, x0, x0 + w - 1, y0, Sh(kWood, 5));
  for (int x = x0; x < x0 + w; x += 2) {
    im.set(x, y0 - 1, Sh(kLeaf, 4));
    im.set(x + 1, y0 - 2, (x / 2) % 2 ? Sh(kClothPink, 5) : Sh(kClothRed, 5));
  }
}

// x0 is the left edge of the door leaf, which is 10 wide. The frame adds one pixel on each side
// and the canopy three. With x0 = 11, the canopy covers x 8..23, which GoalHouse counts on when it
// recolours it.
void Door(Image8& im, int x0, uint8_t ramp) {
  Rect(im, x0 - 1, 8, 12, 20, kOutline);
  Rect(im, x0, 9, 10, 18, Sh(ramp, 3));
  Rect(im, x0 + 1, 10, 8, 7, Sh(ramp, 4));
  Rect(im, x0 + 1, 18, 8, 8, Sh(ramp, 4));
  HLine(im, x0 + 1, x0 + 8, 10, Sh(ramp, 5));
  HLine(im, x0 + 1, x0 + 8, 18, Sh(ramp, 5));
  VLine(im, x0 + 1, 10, 25, Sh(ramp, 5));
  im.set(x0 + 7, 18, Sh(kSignYellow, 6));
  im.set(x0 + 7, 19, Sh(kSignYellow, 3));
  // Canopy over the door.
  Rect(im, x0 - 3, 5, 16, 3, Sh(kWood, 4));
  HLine(im, x0 - 3, x0 + 12, 5, Sh(kWood, 6));
  HLine(im, x0 - 3, x0 + 12, 8, kOutline);
  // Step.
  Rect(im, x0 - 1, 27, 12, 3, Sh(kPave, 6));
  HLine(im, x0 - 1, x0 + 10, 29, Sh(kPave, 4));
}

// joins is not the usual four-way mask: bit 1 means a wall on the left and bit 2 a wall on the
// right. Brick walls show a shop window or a blue door, plaster walls a curtained window with
// flowers or a wooden door.
void BuildingWall(Image8& im, int joins, bool door, bool brick) {
  WallSurface(im, brick);
  if (door) Door(im, 11, brick ? kSignBlue : kWood);
  else if (brick) Window(im, 6, 7, 20, 14, true);
  else {
    Window(im, 9, 7, 14, 13, false);
    FlowerBox(im, 8, 22, 16);
  }
  const uint8_t ramp = brick ? kBrick : kPlaster;
  // Free ends get an outline and a lit or shaded column over the full height, drawn last so that
  // they also cross the eaves' shadow and the plinth.
  if (!(joins & 1))
    for (int y = 0; y < 32; ++y) im.at(0, y) = kOutline, im.at(1, y) = Sh(ramp, 6);
  if (!(joins & 2))
    for (int y = 0; y < 32; ++y) im.at(31, y) = kOutline, im.at(30, y) = Sh(ramp, 2), im.at(29, y) = Sh(ramp, 3);
}

// ---------------------------------------------------------------- the goal house

// A sweet shop with a teal roof, a chimney with a yellow pennant, pink walls and a red door
// with a heart: nothing else in the town looks like it.
void GoalHouse(Image8& im, int part) {
  // Parts are numbered row by row from the top left, 0 to 8. Part 5 is column 2, row 1: the lower
  // right piece of the roof.
  const int col = part % 3, row = part / 3;
  if (row < 2) {
    // Starts as joined on all sides and clears the outer ones. The lower middle part loses only
    // down and becomes 15 - 4 = 11, so it gets eaves but no side trim.
    int mask = U | D | L | R;
    if (row == 0) mask &= ~U;
    if (row == 1) mask &= ~D;
    if (col == 0) mask &= ~L;
    if (col == 2) mask &= ~R;
    Roof(im, mask, kTeal, false);
    if (row == 0 && col == 2) {  // chimney
      // The outline block is drawn first and the bricks inside it, which leaves a dark edge one
      // pixel wide on both sides.
      Rect(im, 9, 3, 10, 17, kOutline);
      Rect(im, 10, 5, 8, 14, Sh(kBrick, 4));
      Rect(im, 10, 5, 3, 14, Sh(kBrick, 5));
      Rect(im, 9, 3, 10, 3, Sh(kPave, 5));
      HLine(im, 9, 18, 3, Sh(kPave, 6));
      HLine(im, 9, 18, 6, kOutline);
      for (int y = 9; y < 19; y += 4) HLine(im, 10, 17, y, Sh(kBrick, 2));
    }
    if (row == 0 && col == 0) {  // pennant on a pole
      VLine(im, 20, 1, 24, kOutline);
      VLine(im, 21, 1, 24, Grey(12));
      // The large dark triangle goes first and the smaller yellow one inside it, so the part still
      // showing forms the outline.
      Polygon(im, {{22, 2}, {31, 6}, {22, 11}}, kOutline);
      Polygon(im, {{22, 3}, {29.5, 6.2}, {22, 9.5}}, Sh(kSignYellow, 5));
      HLine(im, 22, 26, 4, Sh(kSignYellow, 7));
      im.set(19, 24, Sh(kPave, 4)), im.set(22, 24, Sh(kPave, 4));
    }
    if (row == 1 && col == 1) {  // shop sign: a big heart on a board
      Rect(im, 4, 6, 24, 18, kOutline);
      Rect(im, 5, 7, 22, 16, Sh(kPlaster, 7));
      Rect(im, 5, 21, 22, 2, Sh(kPlaster, 4));
      // Two discs side by side make the upper half of the heart, and a triangle with its point
      // down makes the rest.
      Ellipse(im, 12.5, 12, 4, 4, Sh(kSignRed, 4));
      Ellipse(im, 19.5, 12, 4, 4, Sh(kSignRed, 4));
      Polygon(im, {{8.6, 13}, {23.4, 13}, {16, 21}}, Sh(kSignRed, 4));
      Ellipse(im, 11.5, 11, 1.5, 1.5, Sh(kSignRed, 7));
    }
    return;
  }
  // Wall row: pink plaster with windows and the door.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      uint8_t c = Sh(kClothPink, 6);
      if (Rand01(x, y, 601) < 0.10) c = Sh(kClothPink, 5);
      if ((x + 2) % 8 == 0) c = Sh(kClothPink, 5);
      im.at(x, y) = c;
    }
  for (int x = 0; x < 32; ++x) {
    im.at(x, 0) = Sh(kClothPink, 1);
    im.at(x, 1) = Sh(kClothPink, 3);
    for (int y = 27; y < 31; ++y) im.at(x, y) = Sh(kPave, y == 27 ? 6 : 3);
    im.at(x, 31) = kOutline;
  }
  // An awning of stripes over the whole front.
  for (int x = 0; x < 32; ++x)
    for (int y = 2; y < 7; ++y) im.at(x, y) = ((x / 4) % 2) ? Sh(kPlaster, 7) : Sh(kTeal, 4);
  // Row 7 gets only the two middle pixels of each four-pixel stripe, which gives the awning a
  // scalloped lower edge.
  for (int x = 0; x < 32; x += 4) {
    im.at(x + 1, 7) = ((x / 4) % 2) ? Sh(kPlaster, 6) : Sh(kTeal, 3);
    im.at(x + 2, 7) = ((x / 4) % 2) ? Sh(kPlaster, 6) : Sh(kTeal, 3);
  }
  if (col == 1) {
    Door(im, 11, kSignRed);
    // The same rectangle as the canopy that Door has just drawn, so it hides the wooden one. It
    // has to move if the door does.
    Rect(im, 8, 5, 16, 3, Sh(kTeal, 2));  // awning shadow over the canopy
    Ellipse(im, 14.3, 13, 1.6, 1.6, Sh(kSignYellow, 6));
    Ellipse(im, 17.7, 13, 1.6, 1.6, Sh(kSignYellow, 6));
    Polygon(im, {{12.6, 13.5}, {19.4, 13.5}, {16, 17.5}}, Sh(kSignYellow, 6));
  } else {
    Window(im, 7, 11, 18, 12, true);
    // Sweets on show in the window.
    for (int i = 0; i < 4; ++i) {
      // Sweets are centred near x 10, 14, 18 and 22, inside the window's frame, and are drawn
      // after it so that they lie over the glass.
      const int x = 9 + i * 4;
      const uint8_t r = i % 2 ? kSignYellow : kClothRed;
      Ellipse(im, x + 1.5, 19.5, 1.6, 1.6, Sh(r, 5));
      im.set(x + 1, 18, Sh(r, 7));
    }
  }
  // Only the outer columns get a border; the three wall parts meet without a line.
  if (col == 0)
    for (int y = 0; y < 32; ++y) im.at(0, y) = kOutline, im.at(1, y) = Sh(kClothPink, 7);
  if (col == 2)
    for (int y = 0; y < 32; ++y) im.at(31, y) = kOutline, im.at(30, y) = Sh(kClothPink, 3);
}

void Doorstep(Image8& im) {
  Slabs(im, kPave, 16, 3);
  // A welcome mat and two flowerpots, so the goal cell is easy to spot.
  Rect(im, 8, 2, 16, 12, kOutline);
  Rect(im, 9, 3, 14, 10, Sh(kClothRed, 3));
  Rect(im, 10, 4, 12, 8, Sh(kClothRed, 4));
  for (int x = 11; x < 21; x += 2) Rect(im, x, 6, 1, 4, Sh(kSignYellow, 5));
  for (int side = 0; side < 2; ++side) {
    const int x0 = side ? 26 : 1;
    // Each pot goes through a layer of its own and gets an outline, while the mat above is painted
    // straight onto the slabs with its own dark border.
    Layer(im, [x0](Image8& f) {
      Rect(f, x0 + 1, 8, 4, 5, Sh(kBrick, 4));
      HLine(f, x0, x0 + 5, 8, Sh(kBrick, 6));
      Ellipse(f, x0 + 3, 5.5, 3, 3, Sh(kLeaf, 4));
      f.set(x0 + 2, 4, Sh(kClothPink, 6)), f.set(x0 + 4, 5, Sh(kSignYellow, 6));
    });
  }
}

// ---------------------------------------------------------------- street furniture

void Bench(Image8& im) {
  Grass(im);
  ShadowOn(im, [](int x, int y) { return x >= 5 && x <= 28 && y >= 22 && y <= 24; });
  Layer(im, [](Image8& f) {
    Rect(f, 4, 8, 24, 4, Sh(kWood, 5));  // back rest
    HLine(f, 4, 27, 8, Sh(kWood, 6));
    Rect(f, 4, 14, 24, 5, Sh(kWood, 4));  // seat
    HLine(f, 4, 27, 14, Sh(kWood, 6));
    HLine(f, 4, 27, 16, Sh(kWood, 3));
    // The legs start above the seat and are drawn last, so they show in front of it. They end at
    // row 21, right above the shadow.
    for (int x : {6, 24}) Rect(f, x, 12, 2, 10, Grey(4));
  });
}

void LampPost(Image8& im) {
  Slabs(im, kPave, 16, 5);
  ShadowOn(im, [](int x, int y) { return x >= 17 && x <= 24 && y >= 27 && y <= 29; });
  Layer(im, [](Image8& f) {
    // Drawn from the post outwards: the foot and the lamp head cover the ends of the post, and the
    // glow and its bright left part then fill the head.
    Rect(f, 14, 8, 4, 21, Grey(5));
    VLine(f, 14, 8, 28, Grey(8));
    Rect(f, 12, 26, 8, 3, Grey(4));
    Rect(f, 11, 1, 10, 8, Grey(4));
    Rect(f, 12, 2, 8, 5, kLampGlow);
    Rect(f, 12, 2, 3, 5, kCream);
    HLine(f, 10, 21, 1, Grey(6));
  });
}

void Bollards(Image8& im) {
  Slabs(im, kPave, 16, 7);
  Layer(im, [](Image8& f) {
    for (int i = 0; i < 3; ++i) {
      const int x = 4 + i * 10;
      Rect(f, x, 10, 5, 13, Grey(5));
      Rect(f, x, 10, 2, 13, Grey(8));
      Rect(f, x, 13, 5, 2, Sh(kSignYellow, 5));
      Ellipse(f, x + 2.5, 10, 2.5, 1.5, Grey(9));
    }
  });
}

void Postbox(Image8& im) {
  Slabs(im, kPave, 16, 9);
  ShadowOn(im, [](int x, int y) { return x >= 12 && x <= 25 && y >= 27 && y <= 29; });
  Layer(im, [](Image8& f) {
    Rect(f, 9, 5, 14, 23, Sh(kSignRed, 4));
    Rect(f, 9, 5, 4, 23, Sh(kSignRed, 5));
    Rect(f, 20, 5, 3, 23, Sh(kSignRed, 2));
    Ellipse(f, 16, 5, 7, 3, Sh(kSignRed, 6));
    Rect(f, 11, 10, 10, 2, kOutline);
    Rect(f, 12, 15, 8, 6, Sh(kPlaster, 7));
    HLine(f, 13, 18, 17, Sh(kSignRed, 3));
    Rect(f, 8, 27, 16, 2, Grey(3));
  });
}

void Fountain(Image8& im) {
  Slabs(im, kPave, 16, 11);
  Layer(im, [](Image8& f) {
    // The light ellipse is followed by a darker one a pixel lower, which leaves a thin bright rim
    // at the top. The water goes in after both, and the column and bowl stand in front of it.
    Ellipse(f, 16, 18, 14, 10, Sh(kPave, 6));
    Ellipse(f, 16, 19, 14, 10, Sh(kPave, 4));
    Ellipse(f, 16, 17.5, 11.5, 7.5, Sh(kWater, 3));
    Ellipse(f, 14, 16, 6, 3, Sh(kWater, 4));
    Rect(f, 14, 8, 4, 10, Sh(kPave, 5));
    Ellipse(f, 16, 8, 5, 2.5, Sh(kPave, 6));
    for (int i = 0; i < 5; ++i) {
      f.set(11 + i * 2, 4 + (i % 2), Sh(kWater, 7));
      f.set(12 + i * 2, 6, Sh(kWater, 6));
    }
    VLine(f, 16, 2, 7, Sh(kWater, 7));
  });
}

void Pond(Image8& im) {
  Grass(im);
  Layer(im, [](Image8& f) {
    Ellipse(f, 16, 16, 14, 12, Sh(kSand, 3));
    Ellipse(f, 16, 16.5, 12.5, 10.5, Sh(kWater, 2));
    // This lighter water is a little lower than the darker one beneath it. What stays visible of
    // the dark one looks like the bank's shadow on the water.
    Ellipse(f, 16, 17.5, 12, 9.5, Sh(kWater, 3));
    Ellipse(f, 20, 20, 4, 2, Sh(kWater, 4));
    // A lily pad.
    Ellipse(f, 11, 15, 3, 2, Sh(kGrass, 5));
    f.set(11, 15, Sh(kWater, 3));
    f.set(12, 14, Sh(kClothPink, 6));
  });
}

void Boulder(Image8& im) {
  Grass(im);
  ShadowOn(im, [](int x, int y) {
    const double dx = (x - 18.0) / 13.0, dy = (y - 25.0) / 4.0;
    return dx * dx + dy * dy <= 1.0;
  });
  Layer(im, [](Image8& f) {
    ShadedEllipse(f, 16, 16, 13, 10, kGrey, 4, 12);
    ShadedEllipse(f, 10, 19, 7, 6, kGrey, 4, 11);
    f.set(12, 11, Grey(14)), f.set(13, 11, Grey(14)), f.set(12, 12, Grey(13));
  });
}

void Stump(Image8& im) {
  Grass(im);
  Layer(im, [](Image8& f) {
    Rect(f, 9, 14, 14, 10, Sh(kWood, 3));
    Rect(f, 9, 14, 4, 10, Sh(kWood, 4));
    // Three ellipses with the same centre, each smaller and darker than the last, make the rings
    // of the cut. They cover the upper edge of the trunk.
    Ellipse(f, 16, 14, 7, 4, Sh(kWood, 6));
    Ellipse(f, 16, 14, 4.5, 2.5, Sh(kWood, 5));
    Ellipse(f, 16, 14, 2, 1, Sh(kWood, 4));
    f.set(7, 23, Sh(kWood, 3)), f.set(24, 23, Sh(kWood, 3));
  });
}

void Well(Image8& im) {
  Grass(im);
  Layer(im, [](Image8& f) {
    // As on the fountain, a lighter ellipse one pixel higher leaves the lit rim of the stones. The
    // dark opening follows, and then the posts, roof, rope and bucket over it.
    Ellipse(f, 16, 21, 12, 7, Sh(kPave, 5));
    Ellipse(f, 16, 22, 12, 7, Sh(kPave, 3));
    Ellipse(f, 16, 20.5, 8.5, 4.5, kNavy);
    for (int x : {5, 26}) Rect(f, x, 3, 2, 19, Sh(kWood, 3));
    Rect(f, 3, 2, 26, 3, Sh(kRoofRed, 4));
    HLine(f, 3, 28, 2, Sh(kRoofRed, 6));
    VLine(f, 16, 5, 14, Grey(9));
    Rect(f, 14, 14, 4, 4, Sh(kWood, 4));
  });
}

// ---------------------------------------------------------------- purge mark

void PurgeMark(Image8& im) {
  Asphalt(im);
  // A scorched ring with a bright star: something vanished here.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Distances are taken from 15.5, the middle between the two central pixels, so the ring is
      // the same on all sides.
      const double dx = x - 15.5, dy = y - 15.5, r = std::sqrt(dx * dx + dy * dy);
      if (r < 14 && r > 11) im.at(x, y) = Sh(kAsphalt, 0);
      if (r <= 11 && Rand01(x, y, 701) < 0.35) im.at(x, y) = Sh(kAsphalt, 1);
    }
  std::vector<std::pair<double, double>> star;
  for (int i = 0; i < 16; ++i) {
    // Sixteen corners, 22.5 degrees apart, starting straight up. Even ones alternate between
    // radius 11 and 7, odd ones are notches at 4: four long and four short points. Corner 0 is at
    // (15.5, 4.5).
    const double a = -M_PI / 2 + i * M_PI / 8, rr = (i % 2) ? 4.0 : (i % 4 == 0 ? 11.0 : 7.0);
    star.push_back({15.5 + std::cos(a) * rr, 15.5 + std::sin(a) * rr});
  }
  Polygon(im, star, Sh(kOrange, 5));
  std::vector<std::pair<double, double>> inner;
  // The same star shrunk to 0.6 about its centre. The top point moves from 4.5 to 15.5 - 11 * 0.6
  // = 8.9, leaving an orange border around the yellow.
  for (auto& p : star) inner.push_back({15.5 + (p.first - 15.5) * 0.6, 15.5 + (p.second - 15.5) * 0.6});
  Polygon(im, inner, Sh(kSignYellow, 6));
  Ellipse(im, 15.5, 15.5, 2, 2, kCream);
}

// ---------------------------------------------------------------- the catalogue

struct Def {
  std::string name;
  // Copied unchanged into the public catalogue. Plain water, banks, rivers, reeds and the pond all
  // carry 3 and the roads and bridges 0, so a new tile has to follow its own kind.
  uint8_t attr;
  Draw draw;
};

std::string MaskName(int m) {
  if (m == 0) return "alone";
  std::string s = "joining";
  // Begins as a space and turns into a comma after the first name. Mask 10 gives "joining right,
  // left", as the sides are always listed in the order of the bits.
  const char* sep = " ";
  for (auto [bit, name] : {std::pair{U, "up"}, {R, "right"}, {D, "down"}, {L, "left"}})
    if (m & bit) s += sep, s += name, sep = ", ";
  return s;
}

// Builds the table on the first call and hands out the same one afterwards. The position in it is
// the tile number, so both the sheet and the catalogue follow this order, and moving an entry
// changes what existing maps would show.
const std::vector<Def>& Defs() {
  static const std::vector<Def> defs = [] {
    std::vector<Def> t(kTileCount);
    auto set = [&](int i, std::string name, uint8_t attr, Draw d) {
      // There is no range check, so a number must be below kTileCount. Setting one twice keeps the
      // later entry.
      t[size_t(i)] = {std::move(name), attr, std::move(d)};
    };
    // 0-4 grass
    set(0, "grass", 0, [](Image8& im) { Grass(im); });
    set(1, "grass, thick", 0, [](Image8& im) { Grass(im, 5, true); });
    set(2, "grass with yellow and white flowers", 0, [](Image8& im) {
      Grass(im);
      // The two calls use different seeds to scatter the colours independently. Where flowers
      // overlap, the second colour lies on top.
      Flowers(im, Sh(kClothYellow, 6), Sh(kClothYellow, 3), 3);
      Flowers(im, Grey(15), Grey(11), 4);
    });
    set(3, "grass with red and pink flowers", 0, [](Image8& im) {
      Grass(im);
      Flowers(im, Sh(kClothRed, 5), Sh(kClothRed, 3), 5);
      Flowers(im, Sh(kClothPink, 6), Sh(kClothPink, 4), 6);
    });
    set(4, "grass with clover", 0, [](Image8& im) {
      Grass(im, 7);
      for (int i = 0; i < 5; ++i) {
        const int x = 3 + int(Hash(i, 1, 9) % 26), y = 3 + int(Hash(i, 2, 9) % 26);
        for (auto [dx, dy] : {std::pair{0, -1}, {-1, 0}, {1, 0}}) W(im, x + dx, y + dy, Sh(kGrass, 6));
        W(im, x, y, Sh(kGrass, 5)), W(im, x, y + 1, Sh(kGrass, 1));
      }
    });
    // 5-20 roads, one cell wide, by mask
    for (int m = 0; m < 16; ++m) {
      // Only masks 10 and 5 get a centre line; bends, junctions and road ends have none.
      const bool straight = m == (L | R) || m == (U | D);
      set(5 + m, "road, " + MaskName(m), 0, [m, straight](Image8& im) { Road(im, m, NubsFor(m), straight); });
    }
    set(21, "zebra crossing on a road running left-right", 0, [](Image8& im) { Zebra(im, true); });
    set(22, "zebra crossing on a road running up-down", 0, [](Image8& im) { Zebra(im, false); });
    set(23, "asphalt, plain", 0, [](Image8& im) { Asphalt(im); });
    set(24, "asphalt with a patched crack", 0, [](Image8& im) {
      Asphalt(im);
      for (int i = 0; i < 20; ++i) {
        const int x = 6 + i, y = 12 + int(std::lround(std::sin(i * 0.7) * 3));
        im.set(x, y, Sh(kAsphalt, 0)), im.set(x, y + 1, Sh(kAsphalt, 1));
      }
      Rect(im, 18, 18, 8, 6, Sh(kAsphalt, 1));
      Rect(im, 19, 19, 6, 4, Sh(kAsphalt, 2));
    });
    // 25-29 pavements
    set(25, "pavement slabs", 0, [](Image8& im) { Slabs(im, kPave, 16, 1); });
    set(26, "pavement, small slabs", 0, [](Image8& im) { Slabs(im, kPave, 8, 2); });
    set(27, "red brick pavers", 0, [](Image8& im) { Pavers(im); });
    set(28, "cobblestones", 0, [](Image8& im) { Cobbles(im); });
    set(29, "pavement with a drain grate", 0, [](Image8& im) {
      // The same size and seed as tile 25, so the drain fits into a plain pavement without its
      // slabs changing tone.
      Slabs(im, kPave, 16, 1);
      Rect(im, 8, 8, 16, 16, Grey(3));
      for (int x = 10; x < 23; x += 3) Rect(im, x, 10, 2, 12, Grey(1));
      HLine(im, 8, 23, 8, Grey(7));
      VLine(im, 8, 8, 23, Grey(7));
    });
    // 30-44 wide asphalt with kerbs
    const int slice[9] = {R | D, L | R | D, L | D, U | D | R, U | D | L | R, U | D | L, U | R, U | L | R, U | L};
    const char* sliceName[9] = {"top-left", "top",         "top-right", "left",        "middle",
                                "right",    "bottom-left", "bottom",    "bottom-right"};
    // Each mask opens the sides that face the other pieces of the 3 by 3 set. The top-left piece
    // is open to the right and below, 2 + 4 = 6, and so has its kerb above and on the left.
    for (int i = 0; i < 9; ++i)
      set(30 + i, std::string("wide road, ") + sliceName[i] + " piece (kerb on the outer sides)", 0,
          [m = slice[i]](Image8& im) { Road(im, m, 0, false); });
    set(39, "wide road, inner corner, kerb at the top-left corner", 0, [](Image8& im) { Road(im, 15, 1, false); });
    set(40, "wide road, inner corner, kerb at the top-right corner", 0, [](Image8& im) { Road(im, 15, 2, false); });
    set(41, "wide road, inner corner, kerb at the bottom-left corner", 0, [](Image8& im) { Road(im, 15, 4, false); });
    set(42, "wide road, inner corner, kerb at the bottom-right corner", 0, [](Image8& im) { Road(im, 15, 8, false); });
    set(43, "wide road, dashed centre line left-right", 0, [](Image8& im) { Road(im, 15, 0, true); });
    set(44, "wide road, dashed centre line up-down", 0, [](Image8& im) {
      Road(im, 15, 0, false);
      // Repeats the dash pattern of Road for the up-down direction, with the same shift of 2, so
      // that these dashes match those of the narrow road.
      for (int a = 0; a < 32; ++a)
        if (a % 8 < 5) im.at(15, (a + 2) & 31) = Grey(14), im.at(16, (a + 2) & 31) = Grey(12);
    });
    // 45-49 paths
    set(45, "dirt path", 0, [](Image8& im) { Dirt(im, kSand, 3, 81); });
    set(46, "gravel", 0, [](Image8& im) { Gravel(im); });
    set(47, "sand", 0, [](Image8& im) { Dirt(im, kSand, 5, 83); });
    set(48, "stepping stones in grass", 0, [](Image8& im) {
      Grass(im);
      Layer(
          im,
          [](Image8& f) {
            ShadedEllipse(f, 9, 9, 6, 4.5, kPave, 3, 6);
            ShadedEllipse(f, 22, 16, 6, 4.5, kPave, 3, 6);
            ShadedEllipse(f, 10, 25, 6, 4.5, kPave, 3, 6);
          },
          Sh(kGrass, 1));
    });
    set(49, "wooden boardwalk", 0, [](Image8& im) { Planks(im, false, kWood); });
    // 50-63 water and banks
    set(50, "water", 3, [](Image8& im) { Water(im, false); });
    set(51, "water with ripples", 3, [](Image8& im) { Water(im, true); });
    // Here the bits name the sides that are land, the reverse of the road masks, where they name
    // the open sides. There is no middle piece, since plain water, tile 50, serves for it.
    const int bankLand[8] = {U | L, U, U | R, L, R, D | L, D, D | R};
    const char* bankName[8] = {"top-left", "top",         "top-right", "left",
                               "right",    "bottom-left", "bottom",    "bottom-right"};
    for (int i = 0; i < 8; ++i)
      set(52 + i, std::string("water edge, ") + bankName[i] + " piece (bank on the outer sides)", 3,
          [l = bankLand[i]](Image8& im) {
            Water(im, false);
            Banks(im, l, 0);
          });
    set(60, "water, inner bank corner at the top-left", 3, [](Image8& im) { Water(im, false), Banks(im, 0, 1); });
    set(61, "water, inner bank corner at the top-right", 3, [](Image8& im) { Water(im, false), Banks(im, 0, 2); });
    set(62, "water, inner bank corner at the bottom-left", 3, [](Image8& im) { Water(im, false), Banks(im, 0, 4); });
    set(63, "water, inner bank corner at the bottom-right", 3, [](Image8& im) { Water(im, false), Banks(im, 0, 8); });
    // 64-79 narrow river by mask
    for (int m = 0; m < 16; ++m)
      set(64 + m, "river, " + MaskName(m), 3, [m](Image8& im) {
        Water(im, false);
        // A river's mask names its water sides, so the land is whatever is left: mask 10 gives 5,
        // banks above and below. Where two water arms meet, NubsFor puts a corner of land between
        // them.
        Banks(im, (~m) & 15, NubsFor(m));
      });
    // 80-84 bridges
    set(80, "wooden bridge, crossing left-right", 0, [](Image8& im) {
      // The boards run up and down, across the way one walks. The railings are then painted over
      // them in rows 0..2 and 28..31.
      Planks(im, true, kWood);
      for (int x = 0; x < 32; ++x) {
        for (int y : {0, 1, 2}) im.at(x, y) = Sh(kWood, y == 0 ? 6 : (y == 1 ? 5 : 2));
        for (int y : {28, 29, 30, 31}) im.at(x, y) = Sh(kWood, y == 28 ? 6 : (y == 31 ? 0 : 3));
        if (x % 8 == 3) {
          // Posts every 8 pixels come after the rails and reach one row further onto the deck, so
          // they stand out from them.
          for (int y = 0; y <= 3; ++y) im.at(x, y) = Sh(kWood, 1);
          for (int y = 27; y <= 31; ++y) im.at(x, y) = Sh(kWood, 1);
        }
      }
    });
    set(81, "wooden bridge, crossing up-down", 0, [](Image8& im) {
      Planks(im, false, kWood);
      for (int y = 0; y < 32; ++y) {
        for (int x : {0, 1, 2}) im.at(x, y) = Sh(kWood, x == 0 ? 1 : (x == 1 ? 6 : 4));
        for (int x : {29, 30, 31}) im.at(x, y) = Sh(kWood, x == 31 ? 0 : (x == 30 ? 3 : 5));
        if (y % 8 == 3)
          for (int x : {0, 1, 2, 29, 30, 31}) im.at(x, y) = Sh(kWood, 1);
      }
    });
    set(82, "stone bridge, crossing left-right", 0, [](Image8& im) {
      Slabs(im, kPave, 8, 13);
      for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 4; ++y) im.at(x, y) = Grey(y == 0 ? 13 : (y == 3 ? 5 : 10));
        for (int y = 27; y < 32; ++y) im.at(x, y) = Grey(y == 27 ? 13 : (y == 31 ? 2 : 8));
      }
    });
    set(83, "stone bridge, crossing up-down", 0, [](Image8& im) {
      Slabs(im, kPave, 8, 13);
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 4; ++x) im.at(x, y) = Grey(x == 0 ? 3 : (x == 1 ? 13 : (x == 3 ? 5 : 10)));
        for (int x = 28; x < 32; ++x) im.at(x, y) = Grey(x == 28 ? 12 : (x == 31 ? 2 : 7));
      }
    });
    set(84, "water with reeds", 3, [](Image8& im) {
      Water(im, false);
      Layer(
          im,
          [](Image8& f) {
            for (int i = 0; i < 5; ++i) {
              // Stems start between rows 6 and 13 and stand in x 4..30, clear of the borders. The
              // heads begin four rows higher, at row 2 or below, and only every second reed has
              // one.
              const int x = 4 + i * 6 + int(Hash(i, 1, 3) % 2), top = 6 + int(Hash(i, 0, 3) % 8);
              VLine(f, x, top, 25, Sh(kGrass, 4));
              VLine(f, x + 1, top + 2, 25, Sh(kGrass, 2));
              if (i % 2 == 0) Rect(f, x, top - 4, 2, 5, Sh(kWood, 3)), f.set(x, top - 4, Sh(kWood, 5));
            }
          },
          Sh(kLeaf, 0));
    });
    // 85-100 fences, 101-116 hedges
    for (int m = 0; m < 16; ++m) set(85 + m, "white fence, " + MaskName(m), 2, [m](Image8& im) { Fence(im, m); });
    for (int m = 0; m < 16; ++m) set(101 + m, "hedge, " + MaskName(m), 2, [m](Image8& im) { Hedge(im, m); });
    // 117-121 trees
    set(117, "round tree", 2, [](Image8& im) { Tree(im, 0); });
    set(118, "pine tree", 2, [](Image8& im) { Tree(im, 1); });
    set(119, "apple tree", 2, [](Image8& im) { Tree(im, 2); });
    set(120, "blossoming tree", 2, [](Image8& im) { Tree(im, 3); });
    set(121, "round bush", 2, [](Image8& im) { Tree(im, 4); });
    // 122-153 roofs
    for (int m = 0; m < 16; ++m)
      set(122 + m, "red roof, " + MaskName(m), 1, [m](Image8& im) { Roof(im, m, kRoofRed, false); });
    for (int m = 0; m < 16; ++m)
      set(138 + m, "slate roof, " + MaskName(m), 1, [m](Image8& im) { Roof(im, m, kRoofBlue, true); });
    // 154-169 walls of houses: +0..3 window, +4..7 door; low bits: 1 joins left, 2 joins right
    const char* joinName[4] = {"alone", "joining left", "joining right", "joining left and right"};
    // The low two bits of the offset say which neighbours join, the next two the kind of wall.
    // Tile 169 is 154 + 12 + 3: a brick wall with a door, joined on both sides.
    for (int j = 0; j < 4; ++j) {
      set(154 + j, std::string("house wall with window, ") + joinName[j], 1,
          [j](Image8& im) { BuildingWall(im, j, false, false); });
      set(158 + j, std::string("house wall with door, ") + joinName[j], 1,
          [j](Image8& im) { BuildingWall(im, j, true, false); });
      set(162 + j, std::string("brick wall with shop window, ") + joinName[j], 1,
          [j](Image8& im) { BuildingWall(im, j, false, true); });
      set(166 + j, std::string("brick wall with door, ") + joinName[j], 1,
          [j](Image8& im) { BuildingWall(im, j, true, true); });
    }
    // 170-185 garden walls
    for (int m = 0; m < 16; ++m) set(170 + m, "garden wall, " + MaskName(m), 1, [m](Image8& im) { GardenWall(im, m); });
    // 186-195 the goal house
    const char* goalName[9] = {"roof, top-left (pennant)",
                               "roof, top",
                               "roof, top-right (chimney)",
                               "roof, lower left",
                               "roof, lower middle (heart sign)",
                               "roof, lower right",
                               "wall, left window",
                               "wall, door",
                               "wall, right window"};
    // The part number is passed on as it is, so the nine tiles are laid out on a map in the same 3
    // by 3 order. The door is 186 + 7 = 193.
    for (int p = 0; p < 9; ++p)
      set(186 + p, std::string("goal house: ") + goalName[p], 1, [p](Image8& im) { GoalHouse(im, p); });
    set(195, "goal house doorstep with welcome mat (put the goal trigger here)", 0, [](Image8& im) { Doorstep(im); });
    set(196, "flower bed, red", 4, [](Image8& im) { FlowerBed(im, kClothRed); });
    set(197, "purge mark (written by the purge)", 0, [](Image8& im) { PurgeMark(im); });
    set(198, "flower bed, yellow", 4, [](Image8& im) { FlowerBed(im, kClothYellow); });
    set(199, "flower bed, violet", 4, [](Image8& im) { FlowerBed(im, kClothPurple); });
    set(200, "park bench", 4, [](Image8& im) { Bench(im); });
    set(201, "street lamp on pavement", 4, [](Image8& im) { LampPost(im); });
    set(202, "bollards on pavement", 4, [](Image8& im) { Bollards(im); });
    set(203, "postbox on pavement", 4, [](Image8& im) { Postbox(im); });
    set(204, "fountain on pavement", 4, [](Image8& im) { Fountain(im); });
    set(205, "pond in grass", 3, [](Image8& im) { Pond(im); });
    set(206, "boulder", 2, [](Image8& im) { Boulder(im); });
    set(207, "tree stump", 4, [](Image8& im) { Stump(im); });
    set(208, "well", 4, [](Image8& im) { Well(im); });
    set(209, "pavement slabs, shaded", 0, [](Image8& im) {
      Slabs(im, kPave, 16, 1);
      // One step down in the palette is one shade darker. This stays within the ramp because Slabs
      // uses only shades 3 to 6; a ground with shade 0 would slip into the ramp before it.
      for (auto& p : im.px) p = uint8_t(p - 1);
    });
    // A number left out above has an empty function, and calling it would throw while the sheet is
    // being drawn. Checking here names the missing tile instead. It also catches a kTileCount
    // raised without adding its tiles.
    for (int i = 0; i < kTileCount; ++i)
      if (!t[size_t(i)].draw) mk::Fail("tile " + std::to_string(i) + " has no picture");
    return t;
  }();
  return defs;
}

}  // namespace

// Names and attributes without the painters, in tile order. Entry i therefore describes cell i of
// the sheet. The list is built once, and the returned reference stays valid.
const std::vector<TileInfo>& TileCatalogue() {
  static const std::vector<TileInfo> cat = [] {
    std::vector<TileInfo> c;
    for (const Def& d : Defs()) c.push_back({d.name, d.attr});
    return c;
  }();
  return cat;
}

Image8 BuildTileSheet() {
  // Rounds up so that a partly filled last row still gets its space. With 16 columns, for example,
  // 210 tiles would need (210 + 15) / 16 = 14 rows.
  const int rows = (kTileCount + kTileColumns - 1) / kTileColumns;
  Image8 sheet(kTileColumns * kCell, rows * kCell);
  for (int i = 0; i < kTileCount; ++i) {
    // Every tile starts on a fresh image, so nothing is left over from the one before. The
    // painters use fixed coordinates from 0 to 31, so kCell has to be 32.
    Image8 tile(kCell, kCell);
    Defs()[size_t(i)].draw(tile);
    // Tiles fill the sheet from left to right and then downwards: the remainder gives the column,
    // the quotient the row.
    sheet.blit(tile, (i % kTileColumns) * kCell, (i / kTileColumns) * kCell);
  }
  return sheet;
}

}  // namespace town
