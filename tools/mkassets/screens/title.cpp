// Wnd4: the title picture. A sunny street: the child sets off with a basket on the left,
// the father peeks out from behind a tree on the right with a sign in his hand; the game's
// name stands in the sky; the menu is written on a calm panel in the middle.
#include "palette/palette.h"
#include "screens/lettering.h"
#include "screens/scenery.h"
#include "screens/screens.h"

namespace scr {

using namespace mk::pal;

Image8 TitleBackground() {
  Image8 img(640, 480, 0);
  SkyGradient(img, 0, 300, 3.6f, 7.2f);
  Cloud(img, 92, 70, 120, 1);
  Cloud(img, 560, 52, 140, 2);
  Cloud(img, 420, 190, 90, 3);
  Cloud(img, 170, 200, 70, 4);
  Hills(img, 262, 14, 60, 330, ramp::Grass(), 3.2f, 5);
  Hills(img, 282, 10, 38, 330, ramp::Leaf(), 4.0f, 9);

  const int ground = 338;
  HouseStyle a;
  a.w = 120, a.h = 86, a.roofH = 50, a.roof = ramp::RoofRed(), a.doorSide = 0;
  House(img, -30, ground, a);
  HouseStyle b;
  b.w = 104, b.h = 96, b.roofH = 44, b.roof = ramp::RoofBlue(), b.wall = ramp::Pave(), b.doorSide = 2;
  House(img, 108, ground, b);
  HouseStyle c;
  c.w = 130, c.h = 80, c.roofH = 40, c.roof = ramp::RoofRed(), c.wall = ramp::Plaster(), c.awning = kClothGreen,
  c.upstairs = false, c.doorSide = 1, c.windows = 2;
  House(img, 250, ground, c);
  HouseStyle d;
  d.w = 110, d.h = 90, d.roofH = 52, d.roof = ramp::RoofBlue(), d.wall = ramp::Brick(), d.doorSide = 1,
  d.chimney = false;
  House(img, 402, ground, d);
  HouseStyle e;
  e.w = 120, e.h = 84, e.roofH = 46, e.roof = ramp::RoofRed(), e.doorSide = 2;
  House(img, 540, ground, e);

  Street(img, ground, 384, 480);
  Fence(img, 0, 90, ground);
  Bush(img, 560, ground + 2, 60, 3);
  Tree(img, 600, ground + 6, 70, 7);
  Lamp(img, 470, ground + 40, false);
  SignPost(img, 160, ground + 28, 0, 0, 24);
  SignPost(img, 620, ground + 44, 1, 0, 24);
  for (int i = 0; i < 12; ++i) Flower(img, 14 + i * 7, ground + 4 + (i % 2) * 2, i % 3 ? ramp::Pink() : ramp::Yellow());

  Pose walk;
  walk.walking = true, walk.phase = 0;
  Child(img, 0, 96, ground + 30, 92, walk);
  Pose peek;
  peek.facing = 1;
  Father(img, 548, ground + 42, 118, peek, true, true);

  LetterStyle st;
  const float size = 78, weight = 17;
  const int w = TitleWidth("TARVELO", size, weight, st);
  PaintTitle(img, "TARVELO", (640 - w) / 2 - 20, 44, size, weight, st);
  // The "2" on a red badge beside the name.
  const float bx = float((640 + w) / 2 - 12), by = 118;
  Disc(img, bx + 2, by + 3, 38, kShadow);
  Disc(img, bx, by, 37, kOutline);
  Fill(
      img, Box{int(bx) - 36, int(by) - 36, int(bx) + 37, int(by) + 37},
      [&](V2 p) {
        return SdCircle(p, {bx, by}, 35);
      },
      [&](int x, int y) {
        const float ny = (float(y) - by) / 35, nx = (float(x) - bx) / 35;
        return int(kSignRed + std::clamp(int(std::lround(4.4f - 1.6f * (nx * 0.5f + ny * 0.85f))), 2, 6));
      });
  LetterStyle two;
  two.fill = ramp::Grey();
  two.fillTop = 15, two.fillBottom = 11, two.extrude = kDeepRed, two.depth = 3, two.rim = kWhite;
  PaintTitle(img, "2", int(bx) - 14, int(by) - 24, 46, 11, two);

  TextPanel(img, 186, 304, 232, 126, 8);
  return img;
}

}  // namespace scr
