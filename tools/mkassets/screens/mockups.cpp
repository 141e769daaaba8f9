// Composed pictures of every scene for checking the layout by eye: the scene's background,
// its cut-out pieces where the scene draws them, and glyphs and digits at the places where
// the scene writes its texts (from Bmp/Font.rzp when it exists, else plain boxes).
#include <cstdio>
#include <filesystem>

#include "palette/palette.h"
#include "rzp2.h"
#include "screens/paint.h"
#include "screens/screens.h"

namespace scr {

namespace {

using namespace mk::pal;

// Unpacks picture `index` of an RZP file into `out`. On every failure it returns false before
// `out` is assigned, so the caller's image stays as it was.
bool LoadImage(const std::string& path, int index, Image8& out) {
  const int w = GetRZPInfo(path.c_str(), index, RZP_INFO_WIDTH);
  const int h = GetRZPInfo(path.c_str(), index, RZP_INFO_HEIGHT);
  const int size = GetRZPInfo(path.c_str(), index, RZP_INFO_BYTESIZE);
  if (w <= 0 || h <= 0 || size <= 0) return false;
  // Rows are stored padded to a multiple of four bytes: a width of 150 gives a stride of 152,
  // while a width of 640 stays 640.
  const int stride = (w + 3) & ~3;
  std::vector<uint8_t> px(size_t(size) + size_t(stride), 0);
  if (ExpandToMemory(path.c_str(), index, px.data()) != 1) return false;
  out = Image8(w, h, 0);
  // The unpacked rows run from bottom to top, so picture row 0 is read from stored row h - 1.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.at(x, y) = px[size_t(h - 1 - y) * size_t(stride) + size_t(x)];
  return true;
}

// The pictures shared by all mock-ups. One that fails to load keeps its default-constructed image;
// only the font and the child have flags, because Text, Digits and Figure draw plain shapes in
// their place.
struct Pieces {
  Image8 wnd[10], misc[3], face[3], font0, font1, child;
  bool hasFont = false, hasChild = false;
};

// Copies a w x h piece of `src` from (sx, sy) to (dx, dy). Source pixels outside the picture are
// skipped, so a missing or smaller picture leaves the destination unchanged there. With `keyed`,
// index 0 is transparent; without it, index 0 overwrites like any other colour.
void Part(Image8& dst, const Image8& src, int sx, int sy, int w, int h, int dx, int dy, bool keyed) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      if (!src.inside(sx + i, sy + j)) continue;
      const uint8_t c = src.at(sx + i, sy + j);
      if (keyed && c == 0) continue;
      dst.set(dx + i, dy + j, c);
    }
}

// `n` glyph cells of the small font; glyph numbers taken from a spread of the table.
void Text(Image8& dst, const Pieces& p, int x, int y, int n, int seed = 0) {
  // 9999 asks for a centred line: four glyphs of 19 pixels take 76, so x becomes 282.
  if (x == 9999) x = (640 - 19 * n) / 2;
  for (int k = 0; k < n; ++k) {
    if (p.hasFont) {
      // Stays within glyphs 11 to 160, past the first row of eleven cells. Seed 1 with k = 0 gives
      // 18, which is column 7 of row 1, at (133, 19) in the font picture.
      const int j = 11 + (seed * 7 + k * 13) % 150;
      Part(dst, p.font0, (j % 11) * 19, (j / 11) * 19, 19, 19, x + 19 * k, y, true);
    } else {
      Rect(dst, x + 19 * k + 2, y + 2, 15, 15, kOutline);
      Rect(dst, x + 19 * k + 3, y + 3, 13, 13, kWhite);
    }
  }
}

void Digits(Image8& dst, const Pieces& p, int x, int y, int n) {
  for (int k = 0; k < n; ++k) {
    if (p.hasFont) {
      // Stepping by three visits all ten digits before any repeats: 1, 4, 7, 0, 3, 6, 9, 2, 5, 8.
      Part(dst, p.font1, ((k * 3 + 1) % 10) * 11, 0, 11, 20, x + 11 * k, y, true);
    } else {
      Rect(dst, x + 11 * k + 1, y + 1, 9, 18, kOutline);
      Rect(dst, x + 11 * k + 2, y + 2, 7, 16, kCream);
    }
  }
}

// The brightening copy of the face highlight: each pixel becomes the palette colour nearest
// to the sum of the two colours, as the game's add table does.
void AddPart(Image8& dst, const Image8& src, int sx, int sy, int w, int h, int dx, int dy, const mk::Palette& pal) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Both pictures are checked because the destination is read as well as written. There is no
      // key test: index 0 of the source is added like any other colour.
      if (!src.inside(sx + i, sy + j) || !dst.inside(dx + i, dy + j)) continue;
      const uint8_t s = src.at(sx + i, sy + j), d = dst.at(dx + i, dy + j);
      int want[3], best = 0;
      long bestD = -1;
      // Each channel is capped at 255, so 200 + 100 asks for 255.
      for (int c = 0; c < 3; ++c) want[c] = std::min(255, int(pal.rgb[d][c]) + int(pal.rgb[s][c]));
      for (int k = 0; k < 256; ++k) {
        long dd = 0;
        for (int c = 0; c < 3; ++c) dd += long(want[c] - pal.rgb[k][c]) * long(want[c] - pal.rgb[k][c]);
        // A negative bestD means that nothing has been compared yet. The strict comparison keeps
        // the lowest index when several colours are equally near.
        if (bestD < 0 || dd < bestD) bestD = dd, best = k;
      }
      dst.at(dx + i, dy + j) = uint8_t(best);
    }
}

// The 32 x 32 cursor figure: the first child's standing cell, or a stand-in.
const Pieces* gPieces = nullptr;
void Figure(Image8& dst, int x, int y) {
  if (gPieces && gPieces->hasChild) {
    Part(dst, gPieces->child, 0, 0, 32, 32, x, y, true);
    return;
  }
  // Each outline shape is one pixel larger on every side than the fill drawn over it, which leaves
  // a dark rim.
  Disc(dst, float(x) + 16, float(y) + 11, 8, kOutline);
  Disc(dst, float(x) + 16, float(y) + 11, 7, kSkin + 5);
  RoundRect(dst, x + 9, y + 18, 14, 13, 3, kOutline);
  RoundRect(dst, x + 10, y + 19, 12, 11, 3, kClothYellow + 5);
}

}  // namespace

// Loads the pictures once, then builds each screen in its own block and saves it as a PNG in
// `outDir`. Failed loads do not stop the run. The coordinates are written out by hand, so a change
// in a scene's layout must be repeated here.
void WriteMockups(const std::string& gameDir, const std::string& outDir) {
  namespace fs = std::filesystem;
  fs::create_directories(outDir);
  Pieces p;
  const mk::Palette pal = mk::GamePalette();
  const std::string bmp = gameDir + "/Bmp/";
  for (int i = 0; i < 10; ++i) LoadImage(bmp + "Wnd.rzp", i, p.wnd[i]);
  for (int i = 0; i < 3; ++i) LoadImage(bmp + "Misc.rzp", i, p.misc[i]);
  for (int i = 0; i < 3; ++i) LoadImage(bmp + "Face.rzp", i, p.face[i]);
  // Both font pictures are needed. If either fails, texts and digits alike fall back to boxes.
  p.hasFont = LoadImage(bmp + "Font.rzp", 0, p.font0) && LoadImage(bmp + "Font.rzp", 1, p.font1);
  p.hasChild = LoadImage(bmp + "Tiles.rzp", 2, p.child);
  // Figure reads the pieces through this pointer, so it must be set before the first screen is
  // drawn.
  gPieces = &p;
  auto save = [&](const std::string& name, const Image8& img) {
    mk::WritePng8((fs::path(outDir) / name).string(), img, pal);
  };
  // Starts a screen from one of the 640 x 480 backgrounds. Where the picture is missing or too
  // small, index 0 remains.
  auto bg = [&](int wnd) {
    Image8 img(640, 480, 0);
    Part(img, p.wnd[wnd], 0, 0, 640, 480, 0, 0, false);
    return img;
  };

  {  // Play: a stand-in field and the status panel as the play scene draws it.
    Image8 img(640, 480, 0);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 504; ++x) img.at(x, y) = ((x / 32 + y / 32) % 2) ? uint8_t(kGrass + 4) : uint8_t(kGrass + 3);
    // The field takes the left 504 pixels and the panel the other 136, together 640.
    Part(img, p.wnd[3], 0, 0, 136, 480, 504, 0, false);
    Text(img, p, 509, 23, 6, 1);
    Text(img, p, 509, 69, 5, 2);
    Digits(img, p, 509, 92, 10);
    Text(img, p, 509, 115, 3, 3);
    Digits(img, p, 509, 138, 10);
    Text(img, p, 509, 184, 3, 4);
    Part(img, p.wnd[2], 0, 0, 100, 23, 509, 207, true);
    // Drawn after the wider piece and without a key, so its 50 x 10 pixels replace what lies
    // beneath, zeros included.
    Part(img, p.wnd[2], 0, 23, 50, 10, 532, 217, false);
    for (int i = 0; i < 3; ++i) {
      Part(img, p.wnd[1], 40, 0, 40, 40, 508 + 45 * i, 235, true);
      // The 32-pixel figure sits centred in the middle 40-pixel box, which starts at (553, 235): a
      // margin of 4 on each side gives (557, 239).
      if (i == 1) Figure(img, 553 + 4, 239);
    }
    Text(img, p, 509, 281, 2, 5);
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x) img.set(509 + x, 304 + y, ((x / 4 + y / 4) % 5) ? kMiniOpen : kMiniSolid1);
    Figure(img, 509, 442);
    Text(img, p, 544, 448, 1, 6);
    Digits(img, p, 568, 448, 2);
    save("play.png", img);
  }
  {  // Title.
    Image8 img = bg(4);
    Text(img, p, 244, 320, 8, 1);
    Text(img, p, 272, 345, 5, 2);
    Text(img, p, 272, 370, 5, 3);
    Text(img, p, 253, 395, 7, 4);
    Figure(img, 202, 314);
    save("title.png", img);
  }
  {  // Setup: the child question and the level question.
    Image8 img = bg(5);
    Text(img, p, 9999, 150, 4, 1);
    Part(img, p.face[0], 0, 0, 150, 150, 50, 200, false);
    Part(img, p.face[1], 0, 0, 150, 150, 370, 200, false);
    // Brightens the first face only. It must follow the copy of that face, because it mixes with
    // the pixels already there.
    AddPart(img, p.face[2], 0, 300, 150, 150, 50, 200, pal);
    save("setup-child.png", img);
    Image8 lv = bg(5);
    Text(lv, p, 9999, 150, 5, 2);
    Text(lv, p, 9999, 200, 4, 3);
    Text(lv, p, 9999, 240, 3, 4);
    Text(lv, p, 9999, 280, 3, 5);
    // The 35-pixel marker is centred on the 19-pixel text row at 240: both have their middle at
    // 249.5.
    Part(lv, p.misc[1], 0, 35, 45, 35, 218, 232, true);
    save("setup-level.png", lv);
  }
  {  // Options.
    Image8 img = bg(6);
    Text(img, p, 100, 400, 24, 1);
    for (int i = 0; i < 3; ++i) {
      Text(img, p, 200, 200 + 30 * i, 9, 2 + i);
      Text(img, p, 440, 200 + 30 * i, i == 1 ? 3 : 2, 5 + i);
    }
    Figure(img, 164, 224);
    save("options.png", img);
  }
  {  // Stage clear tally.
    Image8 img = bg(0);
    Text(img, p, 200, 90, 7, 1);
    // The numbers on this screen all end at x = 450: three digits start at 417, two at 428 and ten
    // at 340.
    Digits(img, p, 417, 90, 3);
    Digits(img, p, 340, 130, 10);
    Text(img, p, 200, 180, 7, 2);
    Digits(img, p, 428, 180, 2);
    Digits(img, p, 340, 220, 10);
    Text(img, p, 200, 270, 7, 3);
    Digits(img, p, 340, 270, 10);
    Text(img, p, 9999, 320, 14, 4);
    save("tally.png", img);
  }
  {  // Continue.
    Image8 img = bg(7);
    Text(img, p, 206, 100, 12, 1);
    Text(img, p, 291, 160, 3, 2);
    Digits(img, p, 265, 180, 10);
    Text(img, p, 301, 260, 2, 3);
    Text(img, p, 291, 300, 3, 4);
    Figure(img, 231, 254);
    save("continue.png", img);
  }
  {  // Name entry.
    Image8 img = bg(8);
    Text(img, p, 206, 100, 12, 1);
    Text(img, p, 282, 200, 2, 2);
    Text(img, p, 282, 213, 4, 3);
    // Lies over the third glyph cell of the row, just after the two glyphs already written.
    Part(img, p.misc[0], 0, 0, 19, 19, 282 + 19 * 2, 200, true);
    save("nameentry.png", img);
  }
  {  // Ranking: level choice and table.
    Image8 img = bg(8);
    Text(img, p, 300, 150, 4, 1);
    Text(img, p, 300, 190, 3, 2);
    Text(img, p, 300, 230, 3, 3);
    Part(img, p.misc[1], 0, 0, 45, 35, 245, 180, true);
    save("ranking-level.png", img);
    Image8 t = bg(8);
    Text(t, p, 272, 100, 5, 4);
    // Six rows, 45 pixels apart, from y = 150 to 375. The seeds change with the row so that the
    // glyphs differ from line to line.
    for (int i = 0; i < 6; ++i) {
      const int y = 150 + 45 * i;
      Digits(t, p, 150, y, 1);
      Text(t, p, 169, y, 2, 5 + i);
      Text(t, p, 226, y, 4, 9 + i);
      Digits(t, p, 359, y, 6);
    }
    save("ranking-table.png", t);
  }
  {  // Staff roll.
    Image8 img = bg(9);
    Text(img, p, 9999, 180, 21, 1);
    for (int s = 0; s < 5; ++s) Text(img, p, 9999, 240 + 35 * s, 6 + s, 2 + s);
    save("staff.png", img);
  }
  {  // The logo as the opening shows it.
    Image8 img(640, 480, kLogoBack);
    // Centred by the picture's own size and copied without a key, so its index 0 pixels cover the
    // backdrop too.
    Part(img, p.misc[2], 0, 0, p.misc[2].w, p.misc[2].h, (640 - p.misc[2].w) / 2, (480 - p.misc[2].h) / 2, false);
    save("logo.png", img);
  }
  // The pieces are local to this function, so the pointer must not outlive them.
  gPieces = nullptr;
  std::printf("mkassets: screen mock-ups in %s%s\n", outDir.c_str(),
              p.hasFont ? "" : " (no font yet: boxes for texts)");
}

}  // namespace scr
