// The screen pictures of the built game folder: that every picture the scenes use exists
// with the size they need, that every rectangle they cut from it lies inside it, that the
// pictures drawn with a colour key (or blended, or added) are transparent where they must
// be and solid where they must be, and that the opening film is a film.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rzp2.h"

namespace {

const std::string kBmp = std::string(OLV2_GAME_DIR) + "/Bmp/";

// One container image, rows top-down.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  uint8_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
  bool operator==(const Picture& o) const { return w == o.w && h == o.h && px == o.px; }
};

Picture Load(const std::string& container, int image) {
  const std::string path = kBmp + container;
  Picture p;
  const int w = GetRZPInfo(path.c_str(), image, RZP_INFO_WIDTH);
  const int h = GetRZPInfo(path.c_str(), image, RZP_INFO_HEIGHT);
  const int size = GetRZPInfo(path.c_str(), image, RZP_INFO_BYTESIZE);
  if (w <= 0 || h <= 0 || size <= 0) return p;
  const int stride = (w + 3) & ~3;
  if (size < stride * h) return p;
  std::vector<uint8_t> raw(size_t(size) + size_t(stride), 0);
  if (ExpandToMemory(path.c_str(), image, raw.data()) != 1) return p;
  p.w = w, p.h = h;
  p.px.resize(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.px[size_t(y) * size_t(w) + size_t(x)] = raw[size_t(h - 1 - y) * size_t(stride) + size_t(x)];
  return p;
}

int Count(const std::string& container) { return GetRZPInfo((kBmp + container).c_str(), 0, RZP_INFO_IMAGECOUNT); }

struct Rect {
  int l, t, r, b;
};

// Every rectangle the game cuts from a screen picture, with the Part's own numbers.
struct Cut {
  const char* container;
  int image;
  const char* use;
  Rect rect;
};

const Cut kCuts[] = {
    {"Wnd.rzp", 0, "stage-clear background", {0, 0, 640, 480}},
    {"Wnd.rzp", 1, "slot frame", {40, 0, 80, 40}},
    {"Wnd.rzp", 2, "time-bar frame", {0, 0, 100, 23}},
    {"Wnd.rzp", 2, "time bar at full time", {0, 23, 74, 33}},
    {"Wnd.rzp", 3, "status panel", {0, 0, 136, 480}},
    {"Wnd.rzp", 4, "title background", {0, 0, 640, 480}},
    {"Wnd.rzp", 5, "setup background", {0, 0, 640, 480}},
    {"Wnd.rzp", 6, "options background", {0, 0, 640, 480}},
    {"Wnd.rzp", 7, "continue background", {0, 0, 640, 480}},
    {"Wnd.rzp", 8, "name entry and ranking background", {0, 0, 640, 480}},
    {"Wnd.rzp", 9, "staff roll background", {0, 0, 640, 480}},
    {"Misc.rzp", 0, "name marker", {0, 0, 19, 19}},
    {"Misc.rzp", 1, "pointer frame 0", {0, 0, 45, 35}},
    {"Misc.rzp", 1, "pointer frame 1", {0, 35, 45, 70}},
    {"Misc.rzp", 1, "pointer frame 2", {0, 70, 45, 105}},
    {"Misc.rzp", 1, "pointer frame 3", {0, 105, 45, 140}},
    {"Face.rzp", 0, "first child's face", {0, 0, 150, 150}},
    {"Face.rzp", 1, "second child's face", {0, 0, 150, 150}},
    {"Face.rzp", 2, "highlight 0", {0, 0, 150, 150}},
    {"Face.rzp", 2, "highlight 1", {0, 150, 150, 300}},
    {"Face.rzp", 2, "highlight 2", {0, 300, 150, 450}},
    {"Face.rzp", 2, "highlight 3", {0, 450, 150, 600}},
};

TEST(ScreenPictures, ContainersHoldTheCatalogueImages) {
  EXPECT_EQ(Count("Wnd.rzp"), 10);
  EXPECT_EQ(Count("Misc.rzp"), 3);
  EXPECT_EQ(Count("Face.rzp"), 3);
}

TEST(ScreenPictures, EveryCutRectangleLiesInsideItsPicture) {
  for (const Cut& c : kCuts) {
    const Picture p = Load(c.container, c.image);
    ASSERT_GT(p.w, 0) << c.container << " image " << c.image << " is missing or unreadable";
    EXPECT_TRUE(c.rect.l >= 0 && c.rect.t >= 0 && c.rect.r <= p.w && c.rect.b <= p.h)
        << c.container << " image " << c.image << " (" << c.use << ") is " << p.w << "x" << p.h;
  }
}

TEST(ScreenPictures, FullScreenPicturesHaveTheScreenSize) {
  // Backgrounds are drawn whole at (0, 0): anything but 640 x 480 leaves an edge unpainted
  // or is cut off.
  for (int i : {0, 4, 5, 6, 7, 8, 9}) {
    const Picture p = Load("Wnd.rzp", i);
    EXPECT_EQ(p.w, 640) << "Wnd" << i;
    EXPECT_EQ(p.h, 480) << "Wnd" << i;
  }
  const Picture panel = Load("Wnd.rzp", 3);
  EXPECT_EQ(panel.h, 480);
}

TEST(ScreenPictures, LogoFitsTheScreenAndMeetsTheClearedBackground) {
  // The logo is centred on a screen cleared to index 254: it must fit, and its edge must be
  // that same colour so no seam shows.
  const Picture p = Load("Misc.rzp", 2);
  ASSERT_GT(p.w, 0);
  EXPECT_LE(p.w, 640);
  EXPECT_LE(p.h, 480);
  for (int x = 0; x < p.w; ++x) {
    EXPECT_EQ(p.at(x, 0), 254) << "top edge at x " << x;
    EXPECT_EQ(p.at(x, p.h - 1), 254) << "bottom edge at x " << x;
  }
  for (int y = 0; y < p.h; ++y) {
    EXPECT_EQ(p.at(0, y), 254) << "left edge at y " << y;
    EXPECT_EQ(p.at(p.w - 1, y), 254) << "right edge at y " << y;
  }
  std::set<uint8_t> colours(p.px.begin(), p.px.end());
  EXPECT_GT(colours.size(), 8u) << "the logo has no picture on its background";
}

// A region of a picture that a keyed, blended or added copy shows through.
struct Clear {
  const char* container;
  int image;
  const char* what;
  Rect rect;
};

const Clear kClear[] = {
    // Keyed: the rounded corners of the slot frame and the area around the time track.
    {"Wnd.rzp", 1, "slot frame top-left corner", {40, 0, 41, 1}},
    {"Wnd.rzp", 1, "slot frame bottom-right corner", {79, 39, 80, 40}},
    {"Wnd.rzp", 2, "above the time track", {24, 0, 100, 5}},
    // Keyed pointer frames: their corners.
    {"Misc.rzp", 1, "pointer frame 0 corner", {0, 0, 2, 2}},
    {"Misc.rzp", 1, "pointer frame 1 corner", {43, 35, 45, 37}},
    {"Misc.rzp", 1, "pointer frame 2 corner", {0, 103, 2, 105}},
    {"Misc.rzp", 1, "pointer frame 3 corner", {43, 138, 45, 140}},
    // Blended with index 0 left untouched: the marker's rounded corners.
    {"Misc.rzp", 0, "name marker corner", {0, 0, 1, 1}},
    // Added: index 0 adds nothing, so the middle of every highlight leaves the face as it is.
    {"Face.rzp", 2, "highlight 0 middle", {30, 30, 120, 120}},
    {"Face.rzp", 2, "highlight 1 middle", {30, 180, 120, 270}},
    {"Face.rzp", 2, "highlight 2 middle", {30, 330, 120, 420}},
    {"Face.rzp", 2, "highlight 3 middle", {30, 480, 120, 570}},
};

TEST(ScreenPictures, TransparentWhereTheCopyMustShowThrough) {
  for (const Clear& c : kClear) {
    const Picture p = Load(c.container, c.image);
    ASSERT_GT(p.w, 0) << c.container << " image " << c.image;
    int solid = 0;
    for (int y = c.rect.t; y < c.rect.b; ++y)
      for (int x = c.rect.l; x < c.rect.r; ++x)
        if (p.at(x, y) != 0) ++solid;
    EXPECT_EQ(solid, 0) << c.what << ": " << solid << " pixels are not index 0";
  }
}

// Regions that must be solid: drawn without a key (index 0 would show black), or the
// visible part of a keyed picture.
const Clear kSolid[] = {
    {"Wnd.rzp", 2, "time bar", {0, 23, 74, 33}},
    {"Wnd.rzp", 2, "empty time track", {23, 10, 97, 20}},
    {"Wnd.rzp", 1, "slot frame rim", {44, 1, 76, 3}},
    {"Misc.rzp", 1, "pointer frame 0 shaft", {6, 15, 18, 20}},
    {"Misc.rzp", 1, "pointer frame 2 shaft", {10, 85, 22, 90}},
    {"Misc.rzp", 0, "name marker middle", {5, 5, 14, 14}},
    {"Face.rzp", 0, "first child's face", {0, 0, 150, 150}},
    {"Face.rzp", 1, "second child's face", {0, 0, 150, 150}},
};

TEST(ScreenPictures, SolidWhereTheyAreSeen) {
  for (const Clear& c : kSolid) {
    const Picture p = Load(c.container, c.image);
    ASSERT_GT(p.w, 0) << c.container << " image " << c.image;
    int holes = 0;
    for (int y = c.rect.t; y < c.rect.b; ++y)
      for (int x = c.rect.l; x < c.rect.r; ++x)
        if (p.at(x, y) == 0) ++holes;
    EXPECT_EQ(holes, 0) << c.what << ": " << holes << " pixels are index 0";
  }
}

TEST(ScreenPictures, HighlightsPulse) {
  // The four highlight pictures are frames of one glow: they differ from each other.
  const Picture p = Load("Face.rzp", 2);
  ASSERT_GE(p.h, 600);
  // (Pictures as strings of bytes: gcc 12 at -O3 warns falsely about the length of the
  // comparison of byte vectors in a set, -Wstringop-overread.)
  std::set<std::string> frames;
  for (int f = 0; f < 4; ++f)
    frames.insert(std::string(p.px.begin() + ptrdiff_t(f) * 150 * p.w, p.px.begin() + ptrdiff_t(f + 1) * 150 * p.w));
  EXPECT_EQ(frames.size(), 4u);
}

TEST(ScreenPictures, PicturesArePaintedForTheGamePalette) {
  // The game shows every picture with palette 0 of Pal.rzp; the containers' own palette is
  // the one they were painted with.
  const std::string pal = kBmp + "Pal.rzp";
  uint8_t game[768] = {};
  if (GetPaletteEntry(pal.c_str(), 0, game) != 1) GTEST_SKIP() << "no Bmp/Pal.rzp in the game folder";
  for (const char* c : {"Wnd.rzp", "Misc.rzp", "Face.rzp"}) {
    uint8_t own[768] = {};
    ASSERT_EQ(GetPaletteEntry((kBmp + c).c_str(), 0, own), 1) << c;
    EXPECT_EQ(std::vector<uint8_t>(own, own + 768), std::vector<uint8_t>(game, game + 768)) << c;
  }
}

TEST(OpeningFilm, HasEnoughFramesAllOfTheFirstFramesSize) {
  const int n = Count("Opening.mov");
  ASSERT_GE(n, 20);
  const Picture first = Load("Opening.mov", 0);
  ASSERT_GT(first.w, 0);
  EXPECT_LE(first.w, 640);
  EXPECT_LE(first.h, 480);
  // Every frame is drawn with the first frame's size: a smaller one would be read past its end.
  std::set<std::string> distinct;
  for (int i = 0; i < n; ++i) {
    const Picture p = Load("Opening.mov", i);
    ASSERT_EQ(p.w, first.w) << "frame " << i;
    ASSERT_EQ(p.h, first.h) << "frame " << i;
    distinct.insert(std::string(p.px.begin(), p.px.end()));
  }
  // Frames 0 .. n-2 are shown; they must move.
  EXPECT_GE(distinct.size(), size_t(n) / 2) << "the film hardly changes";
}

TEST(OpeningFilm, CarriesItsOwnPalette) {
  const std::string path = kBmp + "Opening.mov";
  uint8_t rgb[768] = {};
  ASSERT_EQ(GetPaletteEntry(path.c_str(), 0, rgb), 1);
  std::set<int> colours;
  for (int i = 0; i < 256; ++i) colours.insert(rgb[i * 3] << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2]);
  EXPECT_GT(colours.size(), 64u) << "palette 0 of the film is nearly empty";
}

}  // namespace
