// The town as the screens paint it: sky, clouds, hills, houses, trees, fences, lamps, signs,
// road and pavement, and the figures of the two children and their father at picture scale.
// Every piece takes a `night` flag where it matters, so the same town serves the day
// screens, the evening continue screen and the night staff roll.
#pragma once

#include "screens/paint.h"

namespace scr {

enum class Light { Day, Dusk, Night };

void SkyGradient(Image8& img, int y0, int y1, float top, float bottom);
void Cloud(Image8& img, float cx, float cy, float w, int seed, Light light = Light::Day);
void Stars(Image8& img, int y0, int y1, int count, int seed);
// Rolling hills filling from their crest line down to y1.
void Hills(Image8& img, int baseY, float amplitude, float period, int y1, const Ramp& r, float pos, int seed);

struct HouseStyle {
  int w = 110;     // wall width
  int h = 80;      // wall height
  int roofH = 46;  // roof height above the wall
  Ramp wall = ramp::Plaster();
  Ramp roof = ramp::RoofRed();
  int windows = 2;  // windows on the ground floor beside the door
  bool upstairs = true;
  bool door = true;
  int doorSide = 0;  // 0 left third, 1 middle, 2 right third
  bool chimney = true;
  int awning = -1;           // -1 none, else a shop awning in this ramp first index
  int doorW = 0, doorH = 0;  // 0: from the wall's size
  int doorX = -1;            // door's left edge from the wall's left edge; -1: from doorSide
  int winW = 22, winH = 26;
  Light light = Light::Day;
};
// Draws a house standing on groundY with its wall's left edge at x. Returns the door's
// rectangle (x, y, w, h) in `door` when given.
void House(Image8& img, int x, int groundY, const HouseStyle& s, Box* door = nullptr);

void Tree(Image8& img, float cx, float groundY, float size, int seed, Light light = Light::Day);
void Bush(Image8& img, float cx, float groundY, float w, int seed, Light light = Light::Day);
void Fence(Image8& img, int x0, int x1, int groundY, Light light = Light::Day);
void Lamp(Image8& img, int x, int groundY, bool lit);
// A town sign on a post: kind 0 a blue direction sign with a white arrow (dir 0 right,
// 1 left, 2 down, 3 up), kind 1 a red stop sign, kind 2 a yellow warning sign.
void SignPost(Image8& img, int x, int groundY, int kind, int dir = 0, float size = 26);
void SignFace(Image8& img, float cx, float cy, float r, int kind, int dir);
// Pavement (slabs and kerb) from y0 to kerbY, road from kerbY to y1 with a dashed centre line.
void Street(Image8& img, int y0, int kerbY, int y1, Light light = Light::Day);
void Flower(Image8& img, int x, int y, const Ramp& petals);

// Figures. `phase` 0..3 is the walk cycle; `wave` raises the right arm.
struct Pose {
  int phase = 0;
  bool walking = false;
  bool wave = false;
  int facing = 0;  // 0 right, 1 left, 2 towards the viewer
  bool basket = true;
};
// The boy (child 0, red cap, blue shirt) or the girl (child 1, pigtails, pink dress), about
// 3.4 * scale pixels tall, feet on groundY, centred on x.
void Child(Image8& img, int child, float x, float groundY, float scale, const Pose& pose);
// The father: green coat, brown hat; `sneak` bends him forward, `sign` lets him carry a sign.
void Father(Image8& img, float x, float groundY, float scale, const Pose& pose, bool sneak, bool sign);

}  // namespace scr
