// Bmp/Opening.mov: the opening film, shown at ten frames a second. A spring morning: the
// door of the family's house opens, the child steps out with the shopping basket, waves
// and sets off along the street; the father peeks out after it, then sneaks along behind
// with a sign in his hand and ducks behind a bush. The film uses the game palette as its
// palette 0, so the figures and the town look as they do in play.
#include "palette/palette.h"
#include "screens/scenery.h"
#include "screens/screens.h"

namespace scr {

using namespace mk::pal;

namespace {

constexpr int kFrames = 52;
constexpr int kGround = 396;  // the pavement line the figures stand on

struct Set {
  Image8 back;  // everything that does not move
  Box door{};   // the front door's rectangle
};

Set BuildSet() {
  Set s;
  Image8& img = s.back;
  img = Image8(640, 480, 0);
  SkyGradient(img, 0, 300, 4.4f, 7.3f);
  // Morning sun with a soft halo.
  for (int y = 0; y < 200; ++y)
    for (int x = 400; x < 640; ++x) {
      const float d = Len(V2{float(x) - 560, float(y) - 70});
      if (d < 90 && Bayer(x, y) > (d - 30) / 60) {
        const uint8_t v = img.at(x, y);
        if (v >= kSky && v < kSky + 7) img.at(x, y) = uint8_t(v + 1);
      }
    }
  Disc(img, 560, 70, 27, kSignYellow + 6);
  Disc(img, 560, 70, 24, kLampGlow);
  Disc(img, 552, 62, 9, kCream);
  Cloud(img, 250, 70, 130, 41);
  Cloud(img, 440, 150, 90, 42);
  Hills(img, 290, 12, 55, 340, ramp::Grass(), 3.4f, 12);
  Hills(img, 312, 8, 35, 340, ramp::Leaf(), 4.2f, 13);
  for (int y = 330; y < kGround; ++y)
    for (int x = 0; x < 640; ++x)
      if (y >= 340 || img.at(x, y) == 0) img.at(x, y) = Dith(ramp::Grass(), 3.6f + float(y - 330) / 40, x, y);
  // The family's house on the left, big enough to walk out of.
  HouseStyle home;
  home.w = 300, home.h = 214, home.roofH = 118;
  home.roof = ramp::RoofRed(), home.wall = ramp::Plaster();
  home.doorW = 78, home.doorH = 160, home.doorX = 36;
  home.windows = 3, home.winW = 50, home.winH = 62;
  Box door{};
  House(img, 24, kGround, home, &door);
  s.door = door;
  // The neighbours on the right.
  Street(img, kGround, 438, 480);
  Tree(img, 420, kGround - 2, 96, 17);
  HouseStyle far;
  far.w = 150, far.h = 110, far.roofH = 60, far.roof = ramp::RoofBlue(), far.wall = ramp::Pave(), far.doorSide = 1;
  House(img, 470, kGround - 24, far);
  Fence(img, 330, 640, kGround - 2);
  for (int i = 0; i < 16; ++i) Flower(img, 40 + i * 17, kGround - 8 + (i % 3), i % 2 ? ramp::Pink() : ramp::Yellow());
  SignPost(img, 610, kGround + 34, 0, 0, 26);
  return s;
}

// The front door, closed (open = 0) to wide open (open = 1): the leaf swings inwards on its
// left hinge and the hall behind it shows.
void DrawDoor(Image8& img, const Box& d, float open) {
  const int w = d.x1 - d.x0, h = d.y1 - d.y0;
  // The hall: the blue wallpaper of home and the floor.
  for (int y = d.y0; y < d.y1; ++y)
    for (int x = d.x0; x < d.x1; ++x) {
      const bool floor = y > d.y1 - 22;
      img.at(x, y) =
          floor ? Dith(ramp::Wood(), 1.5f, x, y) : Dith(ramp::Panel(), 1.2f + 0.8f * float(y - d.y0) / float(h), x, y);
    }
  const int leaf = int(std::lround(float(w) * (1 - open * 0.82f)));
  for (int y = d.y0; y < d.y1; ++y)
    for (int x = d.x0; x < d.x0 + leaf; ++x) {
      const int i = x - d.x0, j = y - d.y0;
      int t = open > 0 ? 3 : 4;
      if (i < 2 || i >= leaf - 2) t -= 1;
      if ((j == 8 || j == h / 2 || j == h - 8) && i > 4 && i < leaf - 5) t -= 1;
      if (leaf > 16 && (i == 6 || i == leaf - 7) && j > 8 && j < h - 8) t -= 1;
      img.at(x, y) = ramp::Wood()[t];
    }
  if (leaf > 0) VLine(img, d.x0 + leaf, d.y0, d.y1, kOutline);
  if (open == 0) {
    img.set(d.x1 - 9, d.y0 + h / 2, kSignYellow + 6);
    img.set(d.x1 - 9, d.y0 + h / 2 + 1, kSignYellow + 4);
    img.set(d.x1 - 10, d.y0 + h / 2, kSignYellow + 5);
  }
}

// Copies the figures drawn on `layer` onto the frame, only inside `clip`.
void BlitClipped(Image8& img, const Image8& layer, Box clip) {
  for (int y = std::max(0, clip.y0); y < std::min(img.h, clip.y1); ++y)
    for (int x = std::max(0, clip.x0); x < std::min(img.w, clip.x1); ++x)
      if (layer.at(x, y)) img.at(x, y) = layer.at(x, y);
}

void Birds(Image8& img, int f) {
  for (int k = 0; k < 3; ++k) {
    const float x = 660 - float(f) * 7 - float(k) * 34, y = 110 + float(k % 2) * 14 - float(k) * 6;
    const float flap = ((f + k) % 4 < 2) ? -4.0f : 2.0f;
    Stroke(img, x - 6, y + flap, x, y, 1.6f, kOutline);
    Stroke(img, x, y, x + 6, y + flap, 1.6f, kOutline);
  }
}

}  // namespace

std::vector<Image8> OpeningFrames() {
  const Set set = BuildSet();
  std::vector<Image8> frames;
  const Box& d = set.door;
  const float doorX = float(d.x0 + d.x1) / 2;
  for (int f = 0; f < kFrames; ++f) {
    Image8 img = set.back;
    Birds(img, f);
    // Door: closed until frame 6, opens over four frames, stays open.
    const float open = f < 6 ? 0.0f : f < 10 ? float(f - 5) / 4.0f : 1.0f;
    DrawDoor(img, d, open);
    // The father: peeks out of the door (26..31), then sneaks after the child and stops
    // behind the bush by the fence.
    if (f >= 26) {
      Pose p;
      Image8 layer(640, 480, 0);
      if (f < 32) {
        const float lean = std::min(1.0f, float(f - 25) / 3.0f);
        Father(layer, float(d.x0) - 4 + lean * 24, float(d.y1) + 4, 150, p, true, false);
        BlitClipped(img, layer, Box{d.x0, d.y0, d.x1, d.y1 + 8});
      } else {
        const float x = doorX + float(f - 31) * 11;
        p.walking = x < 330;
        p.phase = (f / 2) % 4;
        Father(layer, std::min(x, 330.0f), float(kGround) + 10, 150, p, true, true);
        BlitClipped(img, layer, Box{0, 0, 640, 480});
      }
    }
    // The child: in the doorway facing us and waving (10..17), then walking right.
    if (f >= 10) {
      Pose p;
      float x = doorX, ground = float(d.y1);
      if (f < 18) {
        p.facing = 2;
        p.wave = f >= 12 && f < 16 && (f % 2 == 0);
      } else {
        p.walking = true;
        p.phase = f % 4;
        x = doorX + float(f - 17) * 14;
        ground = float(kGround) + std::min(14.0f, float(f - 17) * 4);
      }
      Image8 layer(640, 480, 0);
      Child(layer, 0, x, ground + 2, 118, p);
      // Inside the doorway the child is cut by the door frame until it steps out.
      if (f < 18) BlitClipped(img, layer, Box{d.x0, 0, d.x1, d.y1 + 12});
      else BlitClipped(img, layer, Box{0, 0, 640, 480});
    }
    // The bush the father hides behind stands in front of everything.
    Bush(img, 352, float(kGround) + 16, 74, 5);
    frames.push_back(img);
  }
  // The last picture is never shown; repeat the held one so nothing jumps if it were.
  frames.push_back(frames.back());
  return frames;
}

mk::Palette OpeningPalette() { return mk::GamePalette(); }

}  // namespace scr
