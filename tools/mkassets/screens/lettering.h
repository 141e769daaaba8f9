// Painted title lettering: thick round strokes filled with a ramp gradient, an extruded
// edge, a dark outline and a bright rim on the top edges.
#pragma once

#include "screens/paint.h"

namespace scr {

struct LetterStyle {
  Ramp fill = ramp::Gold();
  float fillTop = 7, fillBottom = 3.5f;  // ramp positions at the top and bottom of the letters
  uint8_t extrude = mk::pal::kOrange + 1;
  int depth = 5;    // extrusion in pixels, down and to the right
  int outline = 2;  // outline thickness
  uint8_t rim = mk::pal::kCream;
  float spacing = 0.22f;
};

// Draws `text` with its top-left at (x, y), letters `size` pixels tall. Returns the width.
int PaintTitle(Image8& img, const std::string& text, int x, int y, float size, float weight, const LetterStyle& st);
int TitleWidth(const std::string& text, float size, float weight, const LetterStyle& st);

}  // namespace scr
