// The built town data (Bmp/Tiles.rzp, Dat/MapDat.dat, Dat/PsnAni.dat, Dat/ItemAni.dat) and
// palette data (Bmp/Pal.rzp, Dat/Blend.pal) read back the way the game reads them, checked
// against what the drawing and loading code cuts from them; and the nearest-colour search.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/colour_match.h"
#include "rzp2.h"

namespace {

const std::string kGame = OLV2_GAME_DIR;
const std::string kTiles = kGame + "/Bmp/Tiles.rzp";
const std::string kPal = kGame + "/Bmp/Pal.rzp";

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> b;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return b;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
  std::fclose(f);
  return b;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// One container image as top-down rows.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  uint8_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
  bool CellEmpty(int col, int row) const {
    for (int y = row * 32; y < row * 32 + 32; ++y)
      for (int x = col * 32; x < col * 32 + 32; ++x)
        if (at(x, y) != 0) return false;
    return true;
  }
  bool SameBlock(const Picture& o, int size) const {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (at(x, y) != o.at(x, y)) return false;
    return true;
  }
};

Picture Load(const std::string& path, int index) {
  Picture p;
  p.w = GetRZPInfo(path.c_str(), index, RZP_INFO_WIDTH);
  p.h = GetRZPInfo(path.c_str(), index, RZP_INFO_HEIGHT);
  const int size = GetRZPInfo(path.c_str(), index, RZP_INFO_BYTESIZE);
  if (p.w <= 0 || p.h <= 0 || size <= 0) return Picture{};
  const int stride = (p.w + 3) & ~3;
  std::vector<uint8_t> raw(size_t(std::max(size, stride * p.h)));
  if (ExpandToMemory(path.c_str(), index, raw.data()) != 1) return Picture{};
  p.px.resize(size_t(p.w) * size_t(p.h));
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      p.px[size_t(y) * size_t(p.w) + size_t(x)] = raw[size_t(p.h - 1 - y) * size_t(stride) + size_t(x)];
  return p;
}

using Rgb = std::array<std::array<uint8_t, 3>, 256>;

Rgb LoadPalette(const std::string& path, int index) {
  uint8_t raw[768] = {};
  Rgb p{};
  if (GetPaletteEntry(path.c_str(), index, raw) != 1) {
    ADD_FAILURE() << "palette " << index << " of " << path << " cannot be read";
    return p;
  }
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k) p[size_t(i)][size_t(k)] = raw[i * 3 + k];
  return p;
}

// A plain nearest-colour search, written apart from graphics/colour_match.h so that the
// tables are checked against the rule rather than against their own code.
int Nearest(const Rgb& p, int r, int g, int b) {
  int best = -1;
  long bestD = 0;
  for (int i = 0; i < 256; ++i) {
    const long dr = p[size_t(i)][0] - r, dg = p[size_t(i)][1] - g, db = p[size_t(i)][2] - b;
    const long d = dr * dr + dg * dg + db * db;
    if (best < 0 || d < bestD) best = i, bestD = d;
  }
  return best;
}

struct Anim {
  uint8_t column, row, frames, hold;
};

std::vector<std::vector<Anim>> LoadPsnAni() {
  const auto b = ReadAll(kGame + "/Dat/PsnAni.dat");
  std::vector<std::vector<Anim>> sets;
  if (b.size() < 4) return sets;
  size_t at = 4;
  for (uint32_t s = 0; s < U32(b, 0); ++s) {
    if (at + 4 > b.size()) return {};
    const uint32_t n = U32(b, at);
    at += 4;
    if (at + 4 * size_t(n) > b.size()) return {};
    std::vector<Anim> set;
    for (uint32_t e = 0; e < n; ++e, at += 4) set.push_back({b[at], b[at + 1], b[at + 2], b[at + 3]});
    sets.push_back(set);
  }
  EXPECT_EQ(at, b.size()) << "bytes after the last animation set";
  return sets;
}

class TownData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int i = 0; i < 5; ++i) sheets_[i] = Load(kTiles, i);
  }
  static Picture sheets_[5];
};
Picture TownData::sheets_[5];

TEST_F(TownData, ContainerHoldsFiveSheetsInTheGamePalette) {
  ASSERT_EQ(GetRZPInfo(kTiles.c_str(), 0, RZP_INFO_IMAGECOUNT), 5);
  for (int i = 0; i < 5; ++i) ASSERT_GT(sheets_[i].w, 0) << "Tiles" << i << " cannot be expanded";
  // The sheets are drawn in the palette the screen uses (palette 0 of Pal.rzp).
  const Rgb screen = LoadPalette(kPal, 0);
  for (int i = 0; i < 5; ++i) {
    const int pi = GetRZPInfo(kTiles.c_str(), i, RZP_INFO_PALETTEINDEX);
    ASSERT_GE(pi, 0);
    EXPECT_EQ(LoadPalette(kTiles, pi), screen) << "Tiles" << i;
  }
}

TEST_F(TownData, TileSheetIsFiveTilesWideAndHoldsThePurgeMark) {
  const Picture& t0 = sheets_[0];
  EXPECT_EQ(t0.w, 5 * 32);
  EXPECT_EQ(t0.h % 32, 0);
  // Tile 197 (column 2, row 39) is written by the purge; every tile up to it has a picture.
  ASSERT_GE(t0.h, (197 / 5 + 1) * 32);
  for (int t = 0; t <= 197; ++t) EXPECT_FALSE(t0.CellEmpty(t % 5, t / 5)) << "tile " << t << " is blank";
}

TEST_F(TownData, TileAttributesCoverEveryIndex) {
  const auto b = ReadAll(kGame + "/Dat/MapDat.dat");
  ASSERT_GE(b.size(), 8u);
  const uint32_t size = U32(b, 0), n = U32(b, 4);
  EXPECT_EQ(size, 256u);
  ASSERT_EQ(b.size(), 8 + 3 * size_t(n));
  int attr[256];
  for (int& a : attr) a = -1;
  for (uint32_t i = 0; i < n; ++i) {
    const int16_t index = int16_t(b[8 + 3 * i] | b[9 + 3 * i] << 8);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, int(size));
    attr[index] = b[10 + 3 * i];
  }
  const int tiles = sheets_[0].h / 32 * 5;
  for (int t = 0; t < 256; ++t) {
    // The mini-map has colours for attributes 0..3; 4 blocks without a colour of its own.
    if (attr[t] >= 0) {
      EXPECT_LE(attr[t], 4) << "tile " << t;
    }
    if (t < tiles && !sheets_[0].CellEmpty(t % 5, t / 5)) {
      EXPECT_GE(attr[t], 0) << "drawn tile " << t << " has no record";
    }
  }
  // The purge writes tile 197 where a truck or abductor stood, on ground persons walk on.
  EXPECT_EQ(attr[197], 0);
}

TEST_F(TownData, ObjectSpritesMatchTheirTableAndThePanelIcons) {
  const Picture& t4 = sheets_[4];
  const auto b = ReadAll(kGame + "/Dat/ItemAni.dat");
  ASSERT_GE(b.size(), 4u);
  const uint32_t n = U32(b, 0);
  ASSERT_EQ(b.size(), 4 + 4 * size_t(n));
  ASSERT_GE(n, 31u) << "kinds 0..30 need an entry each";
  for (uint32_t k = 0; k < n; ++k) {
    const int col = b[4 + 4 * k], row = b[5 + 4 * k];
    ASSERT_LE((col + 1) * 32, t4.w) << "kind " << k;
    ASSERT_LE((row + 1) * 32, t4.h) << "kind " << k;
    // The panel cuts hand-slot icons at column k mod 5, row k div 5 without the table:
    // both must show the same sprite.
    EXPECT_EQ(col, int(k % 5)) << "kind " << k;
    EXPECT_EQ(row, int(k / 5)) << "kind " << k;
    const bool shown = k != 24 && k != 28;  // kinds without behaviour are left blank
    if (k <= 30 && shown) {
      EXPECT_FALSE(t4.CellEmpty(col, row)) << "kind " << k << " has no sprite";
    }
  }
  // The purge marker's cell.
  ASSERT_GE(t4.w, 160);
  ASSERT_GE(t4.h, 192);
  EXPECT_FALSE(t4.CellEmpty(4, 5));
}

TEST_F(TownData, SignsOfOneFamilyDifferOnlyByDirection) {
  // Four directions of a sign family must give four different pictures.
  const Picture& t4 = sheets_[4];
  for (int first : {0, 5, 10, 15})
    for (int a = first; a < first + 4; ++a)
      for (int b = a + 1; b < first + 4; ++b) {
        bool same = true;
        for (int y = 0; y < 32 && same; ++y)
          for (int x = 0; x < 32 && same; ++x)
            if (t4.at((a % 5) * 32 + x, (a / 5) * 32 + y) != t4.at((b % 5) * 32 + x, (b / 5) * 32 + y)) same = false;
        EXPECT_FALSE(same) << "kinds " << a << " and " << b << " look alike";
      }
}

TEST_F(TownData, ChildSheetsAreTwoDifferentChildrenWithAFaceOnFirstCell) {
  for (int i : {2, 3}) {
    EXPECT_GE(sheets_[i].w, 256) << "Tiles" << i;
    EXPECT_GE(sheets_[i].h, 256) << "Tiles" << i;
    EXPECT_FALSE(sheets_[i].CellEmpty(0, 0)) << "Tiles" << i << ": the lives icon is blank";
  }
  EXPECT_FALSE(sheets_[2].SameBlock(sheets_[3], 256));
  // Before any stage copies a child in, Tiles1 shows one (the title's figure sheet).
  EXPECT_GE(sheets_[1].w, 256);
  EXPECT_GE(sheets_[1].h, 256);
}

TEST_F(TownData, EveryAnimationFrameLiesOnItsSheetAndShowsAFigure) {
  const auto sets = LoadPsnAni();
  ASSERT_GE(sets.size(), 4u);
  ASSERT_GE(sets[0].size(), 12u) << "the child stands, walks and slides";
  for (size_t s = 1; s < 4; ++s) ASSERT_GE(sets[s].size(), 8u) << "set " << s;
  const Picture& t1 = sheets_[1];
  for (size_t s = 0; s < 4; ++s)
    for (size_t e = 0; e < sets[s].size(); ++e) {
      const Anim a = sets[s][e];
      ASSERT_GE(a.frames, 1) << "set " << s << " entry " << e;
      for (int f = 0; f < a.frames; ++f) {
        const int col = a.column + f;
        SCOPED_TRACE("set " + std::to_string(s) + " entry " + std::to_string(e) + " frame " + std::to_string(f));
        if (s == 0) {
          // The child is cut from the block that is copied in from Tiles2 or Tiles3.
          ASSERT_LE((col + 1) * 32, 256);
          ASSERT_LE((a.row + 1) * 32, 256);
          EXPECT_FALSE(sheets_[2].CellEmpty(col, a.row));
          EXPECT_FALSE(sheets_[3].CellEmpty(col, a.row));
        } else {
          ASSERT_LE((col + 1) * 32, t1.w);
          ASSERT_LE((a.row + 1) * 32, t1.h);
          // Outside the child block, or the copy at stage start would overwrite it.
          EXPECT_TRUE(col >= 8 || a.row >= 8);
          EXPECT_FALSE(t1.CellEmpty(col, a.row));
        }
      }
    }
  // The menu cursor: two cells from entry 2 of set 2 (frame 0 and 1, whatever the count).
  const Anim cursor = sets[2][2];
  for (int f = 0; f < 2; ++f) {
    ASSERT_LE((cursor.column + f + 1) * 32, t1.w);
    EXPECT_FALSE(t1.CellEmpty(cursor.column + f, cursor.row));
    EXPECT_TRUE(cursor.column + f >= 8 || cursor.row >= 8);
  }
}

TEST_F(TownData, WalkCyclesEndOnlyWhenAPersonLandsOnACell) {
  // A walk that has shown all its frames drops to standing until the next move starts it
  // again, which happens only on a cell. The cycle (frames x (hold + 1) updates, starting
  // with the timer at 0 because standing entries hold 0) must therefore last a whole number of
  // cells at every step size the person moves with. A frame number carries over when the
  // direction or the state changes, so all walks of a set (and the child's slides) must have
  // as many frames.
  struct Speeds {
    size_t set;
    std::vector<int> steps;  // pixels per update, ending included
  };
  const Speeds kinds[] = {{0, {1, 2}}, {1, {1, 2, 4, 8}}, {2, {4, 8}}, {3, {2}}};
  const auto sets = LoadPsnAni();
  ASSERT_GE(sets.size(), 4u);
  for (const Speeds& k : kinds) {
    ASSERT_GE(sets[k.set].size(), 8u);
    for (int d = 0; d < 4; ++d) {
      EXPECT_EQ(sets[k.set][size_t(d)].hold, 0) << "set " << k.set << " stand " << d;
      const Anim walk = sets[k.set][size_t(4 + d)];
      EXPECT_EQ(walk.frames, sets[k.set][4].frames) << "set " << k.set << " walk " << d;
      const int cycle = walk.frames * (walk.hold + 1);
      for (int step : k.steps)
        EXPECT_EQ(cycle % (32 / step), 0) << "set " << k.set << " walk " << d << " step " << step;
    }
  }
  for (int d = 0; d < 4; ++d) {
    const Anim slide = sets[0][size_t(8 + d)];
    EXPECT_GE(slide.frames, sets[0][4].frames) << "slide " << d;
    const int cycle = slide.frames * (slide.hold + 1);
    for (int step : {1, 2}) EXPECT_EQ(cycle % (64 / step), 0) << "slide " << d << " step " << step;
  }
}

// ------------------------------------------------------------------ palette and tables

TEST(PaletteData, DayAndDuskKeepBlackAtTheKeyAndWhiteAtTheTop) {
  ASSERT_GE(GetRZPInfo(kPal.c_str(), 0, RZP_INFO_PALETTECOUNT), 2);
  for (int p : {0, 1}) {
    const Rgb c = LoadPalette(kPal, p);
    EXPECT_EQ(c[0], (std::array<uint8_t, 3>{0, 0, 0})) << "palette " << p;
    // No other entry is black, so a nearest search for black lands on the key.
    for (int i = 1; i < 256; ++i)
      EXPECT_NE(c[size_t(i)], (std::array<uint8_t, 3>{0, 0, 0})) << "palette " << p << " index " << i;
  }
  EXPECT_EQ(LoadPalette(kPal, 0)[255], (std::array<uint8_t, 3>{255, 255, 255}));
}

TEST(PaletteData, MiniMapColoursFindCloseAndDistinctEntries) {
  const int want[8][3] = {{0, 255, 0},     {150, 150, 250}, {100, 250, 100}, {0, 0, 255},
                          {255, 150, 150}, {50, 255, 255},  {255, 0, 0},     {255, 255, 0}};
  const Rgb p = LoadPalette(kPal, 0);
  int found[8];
  for (int i = 0; i < 8; ++i) {
    found[i] = colour::Nearest(reinterpret_cast<const uint8_t(*)[3]>(p.data()), want[i][0], want[i][1], want[i][2]);
    const auto& c = p[size_t(found[i])];
    const int dr = c[0] - want[i][0], dg = c[1] - want[i][1], db = c[2] - want[i][2];
    EXPECT_LE(dr * dr + dg * dg + db * db, 3 * 16 * 16) << "mini-map colour " << i;
    for (int j = 0; j < i; ++j) EXPECT_NE(found[i], found[j]) << "mini-map colours " << j << " and " << i;
  }
}

TEST(PaletteData, BlendTablesFollowTheirRules) {
  const auto t = ReadAll(kGame + "/Dat/Blend.pal");
  ASSERT_EQ(t.size(), 131072u);
  const Rgb p = LoadPalette(kPal, 0);
  const uint8_t* blend = t.data();
  const uint8_t* add = t.data() + 65536;
  for (int i = 0; i < 256; ++i) EXPECT_EQ(blend[i * 256 + i], i) << "diagonal " << i;
  // Half and half is symmetric: below the diagonal every entry equals its mirror.
  for (int d = 0; d < 256; ++d)
    for (int s = 0; s < d; ++s) ASSERT_EQ(blend[d * 256 + s], blend[s * 256 + d]) << d << "," << s;
  // Sample pairs spread over the table, the corners and some neighbours of the diagonal.
  std::vector<std::pair<int, int>> pairs = {{0, 255}, {255, 0}, {0, 1}, {254, 255}, {1, 254}};
  for (int d = 0; d < 256; d += 7)
    for (int s = 3; s < 256; s += 11) pairs.push_back({d, s});
  for (int i = 0; i + 1 < 256; i += 5) pairs.push_back({i + 1, i});
  for (auto [d, s] : pairs) {
    const auto &cd = p[size_t(d)], &cs = p[size_t(s)];
    if (d != s) {
      const int want = Nearest(p, (cd[0] + cs[0]) / 2, (cd[1] + cs[1]) / 2, (cd[2] + cs[2]) / 2);
      EXPECT_EQ(blend[d * 256 + s], want) << "blend " << d << "," << s;
    }
    const int r = std::min(255, cd[0] + cs[0]), g = std::min(255, cd[1] + cs[1]), b = std::min(255, cd[2] + cs[2]);
    const int want = (r == 255 && g == 255 && b == 255) ? 255 : Nearest(p, r, g, b);
    EXPECT_EQ(add[d * 256 + s], want) << "add " << d << "," << s;
  }
  // Adding black changes nothing; adding white gives white.
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(add[0 * 256 + i], Nearest(p, p[size_t(i)][0], p[size_t(i)][1], p[size_t(i)][2])) << i;
    EXPECT_EQ(add[i * 256 + 255], 255) << i;
  }
}

// ------------------------------------------------------------------ nearest-colour search

TEST(ColourMatch, FindsExactColoursLowestIndexOnTiesAndLimitsChannels) {
  uint8_t p[256][3] = {};
  for (int i = 0; i < 256; ++i) p[i][0] = p[i][1] = p[i][2] = 128;  // all alike
  p[10][0] = 200, p[10][1] = 10, p[10][2] = 10;
  p[20][0] = 200, p[20][1] = 10, p[20][2] = 10;  // a repeat of entry 10
  p[30][0] = 0, p[30][1] = 0, p[30][2] = 250;
  p[40][0] = 255, p[40][1] = 255, p[40][2] = 255;
  struct Case {
    int r, g, b, want;
  } cases[] = {
      {200, 10, 10, 10},    // exact colour held twice: the lower index
      {128, 128, 128, 0},   // every grey entry is as near: index 0
      {0, 0, 255, 30},      // nearest, not exact
      {300, 300, 300, 40},  // channels above 255 count as 255
      {-40, -40, 400, 30},  // and below 0 as 0
      {190, 30, 20, 10},
  };
  for (const Case& c : cases) EXPECT_EQ(colour::Nearest(p, c.r, c.g, c.b), c.want) << c.r << "," << c.g << "," << c.b;
}

}  // namespace
