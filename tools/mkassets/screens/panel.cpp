// The status panel of the play screen: Wnd3 (its background, 136 x 480 at screen x 504),
// Wnd1 (the hand-slot frame) and Wnd2 (the time-bar frame and the bar). The panel's wells
// sit exactly under the places where the play scene writes the stage title, the scores,
// the labels and the lives, and frame the mini-map.
#include "palette/palette.h"
#include "screens/paint.h"
#include "screens/screens.h"

namespace scr {

using namespace mk::pal;

namespace {

// A sunken well: dark body, shadow on the top and left, light on the bottom and right.
void Well(Image8& img, int x, int y, int w, int h) {
  const Ramp p = ramp::Panel();
  RoundRect(img, x, y, w, h, 3, kOutline);
  Rect(img, x + 1, y + 1, w - 2, h - 2, kNavy);
  for (int j = y + 2; j < y + h - 1; ++j)
    for (int i = x + 2; i < x + w - 1; ++i) img.set(i, j, Dith(p, 0.55f - 0.5f * float(j - y) / float(h), i, j));
  HLine(img, x + 2, x + w - 2, y + h - 1, p[5]);
  VLine(img, x + w - 1, y + 2, y + h - 1, p[5]);
  HLine(img, x + 2, x + w - 2, y + 1, kNavy);
  VLine(img, x + 1, y + 2, y + h - 1, kNavy);
}

// A bevelled rectangle border (raised), 2 pixels.
void Bevel(Image8& img, int x, int y, int w, int h, const Ramp& r, int lo, int hi) {
  HLine(img, x, x + w, y, r[hi]);
  VLine(img, x, y, y + h, r[hi]);
  HLine(img, x + 1, x + w - 1, y + 1, r[hi - 1]);
  VLine(img, x + 1, y + 1, y + h - 1, r[hi - 1]);
  HLine(img, x, x + w, y + h - 1, r[lo]);
  VLine(img, x + w - 1, y, y + h, r[lo]);
  HLine(img, x + 1, x + w - 1, y + h - 2, r[lo + 1]);
  VLine(img, x + w - 2, y + 1, y + h - 1, r[lo + 1]);
}

void Rivet(Image8& img, int x, int y) {
  img.set(x, y, kPanel + 7);
  img.set(x + 1, y, kPanel + 5);
  img.set(x, y + 1, kPanel + 5);
  img.set(x + 1, y + 1, kPanel + 1);
}

}  // namespace

Image8 StatusPanel() {
  Image8 img(136, 480, 0);
  const Ramp p = ramp::Panel();
  // Body: a calm blue with a faint brushed texture.
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const float n = Noise(float(x) * 0.2f, float(y), 6, 21);
      img.at(x, y) = Dith(p, 3.1f + (n - 0.5f) * 0.7f - 0.4f * float(y) / 480.0f, x, y);
    }
  // The seam against the field on the left, and the screen edge on the right.
  VLine(img, 0, 0, 480, kOutline);
  VLine(img, 1, 0, 480, p[6]);
  VLine(img, 2, 0, 480, p[5]);
  VLine(img, 135, 0, 480, p[1]);
  HLine(img, 0, 136, 0, p[6]);
  HLine(img, 0, 136, 479, p[1]);

  // Stage title plate (text at local (5, 23), 19 high).
  Well(img, 3, 17, 131, 31);
  // High score and score (labels at 69 and 115, numbers at 92 and 138).
  Well(img, 3, 63, 131, 52);
  Well(img, 3, 112, 131, 51);
  // Time label (184) and the time-bar frame (207..230).
  Well(img, 3, 179, 131, 54);
  // Map label (281) and the mini-map (5..125, 304..424) in a raised frame.
  Well(img, 3, 276, 131, 153);
  Rect(img, 3, 302, 125, 125, kOutline);
  Bevel(img, 2, 301, 127, 127, p, 1, 7);
  Rect(img, 5, 304, 120, 120, kNavy);
  // Lives (figure at 442, "X" and count at 448).
  Well(img, 3, 437, 131, 40);

  // Small picture labels at the free right ends of the label lines.
  DrawArt(img, "icon_star", 112, 72);
  DrawArt(img, "icon_coin", 113, 118);
  DrawArt(img, "icon_pin", 114, 283);
  DrawArt(img, "icon_heart", 112, 451);
  for (int y : {8, 56, 171, 269, 432}) {
    Rivet(img, 6, y);
    Rivet(img, 127, y);
  }
  return img;
}

Image8 SlotFrames() {
  // Left half: the frame of a chosen slot (gold); right half: the ordinary frame the panel uses.
  Image8 img(80, 40, 0);
  for (int k = 0; k < 2; ++k) {
    const int ox = k * 40;
    const Ramp rim = k == 0 ? ramp::Gold() : ramp::Panel();
    RoundRect(img, ox, 0, 40, 40, 5, kOutline);
    RoundRect(img, ox + 1, 1, 38, 38, 4, rim[k == 0 ? 6 : 6]);
    RoundRect(img, ox + 2, 2, 37, 37, 4, rim[2]);
    RoundRect(img, ox + 2, 2, 36, 36, 4, rim[k == 0 ? 5 : 4]);
    Rect(img, ox + 3, 3, 34, 34, kOutline);
    // The inside where the 32 x 32 object icon sits (4 .. 36).
    for (int y = 4; y < 36; ++y)
      for (int x = 4; x < 36; ++x) img.at(ox + x, y) = ((x / 4 + y / 4) % 2) ? uint8_t(kNavy) : uint8_t(kPanel);
    HLine(img, ox + 4, ox + 36, 4, kOutline);
    VLine(img, ox + 4, 4, 36, kOutline);
  }
  return img;
}

Image8 TimeBar() {
  Image8 img(100, 33, 0);
  // Frame (0..100 x 0..23): a rounded track whose inside (23..97 x 10..20) is where the bar
  // is drawn; what the bar leaves uncovered shows the dark empty track.
  RoundRect(img, 18, 7, 82, 16, 4, kOutline);
  RoundRect(img, 19, 8, 80, 14, 3, kPanel + 6);
  Rect(img, 21, 9, 78, 12, kPanel + 3);
  Rect(img, 22, 9, 76, 12, kOutline);
  for (int y = 10; y < 20; ++y)
    for (int x = 23; x < 97; ++x) img.at(x, y) = Dith(ramp::Panel(), 0.3f + 0.8f * float(y - 10) / 10.0f, x, y);
  for (int x = 23 + 18; x < 97; x += 18) VLine(img, x, 10, 20, kPanel + 2);
  // The clock at the left end of the frame.
  Disc(img, 10.5f, 12.5f, 10.5f, kOutline);
  Fill(
      img, Box{0, 2, 22, 23},
      [](V2 q) {
        return SdCircle(q, {10.5f, 12.5f}, 9.5f);
      },
      [](int x, int y) {
        const float nx = (float(x) - 10.5f) / 9.5f, ny = (float(y) - 12.5f) / 9.5f;
        return int(kSignRed + std::clamp(int(std::lround(4.5f - 1.5f * (nx * 0.5f + ny * 0.85f))), 2, 6));
      });
  Disc(img, 10.5f, 12.5f, 7, kWhite);
  for (int k = 0; k < 12; k += 3) {
    const float a = float(k) * 3.14159f / 6;
    img.set(int(10.5f + std::cos(a) * 5.6f), int(12.5f + std::sin(a) * 5.6f), kGrey + 8);
  }
  Stroke(img, 10.5f, 12.5f, 10.5f, 7.5f, 1.4f, kOutline);
  Stroke(img, 10.5f, 12.5f, 14, 12.5f, 1.4f, kOutline);
  Disc(img, 5, 3, 2.6f, kOutline);
  Disc(img, 16, 3, 2.6f, kOutline);
  Disc(img, 5, 3, 1.5f, kSignRed + 5);
  Disc(img, 16, 3, 1.5f, kSignRed + 5);
  // The bar (row 23..33, x 0..74): red where little time is left, then orange, then green.
  for (int y = 23; y < 33; ++y)
    for (int x = 0; x < 74; ++x) {
      const int j = y - 23;
      const Ramp r = x < 18 ? ramp::SignRed() : x < 37 ? ramp::Orange() : ramp::Grass();
      int t = j == 0 ? 7 : j < 3 ? 6 : j < 6 ? 5 : j < 8 ? 4 : 3;
      if (j == 9) t = 2;
      img.at(x, y) = r[t];
    }
  return img;
}

}  // namespace scr
