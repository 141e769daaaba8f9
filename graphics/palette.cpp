/*
 * Loads palettes, fades them and matches colours, working on copies kept in Display. The work
 * palette goes to the screen, while the base palette keeps the full brightness that fades scale
 * from. Screen writes take effect only after LoadPalette has succeeded. A fade is begun once, then
 * stepped until the step function returns 1.
 */
#include "graphics/palette.h"

#include <cstring>

#include "base/datafile.h"
#include "graphics/colour_match.h"
#include "graphics/display.h"
#include "rzp2.h"

namespace {

void WriteScreenPalette() {
  if (Display.palette) VidSetPalette(&Display.workPalette[0][0]);
}

void CopyToBase() {
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) Display.basePalette[i][c] = Display.workPalette[i][c];
}

// The work palette at the current fade level: base * level / 255, rounded down.
void WriteFadeLevel() {
  // Scaling from the base keeps rounding losses from piling up: 200 at level 128 gives 25600 / 255
  // = 100.
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      Display.workPalette[i][c] = uint8_t(int32_t(Display.basePalette[i][c]) * Display.fadeLevel / 255);
  WriteScreenPalette();
}

}  // namespace

int LoadPalette(const char* containerPath) {
  const int32_t r = GetPalEntryPE(containerPath, 0, Display.workPalette);
  CopyToBase();
  if (r < 0) return 0;
  Display.palette = 1;
  WriteScreenPalette();
  // The nearest-colour lookup keeps the start-up palette for the whole run.
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) Display.gdiPalette[i][c] = Display.workPalette[i][c];
  return 1;
}

void ReloadPalette(const char* containerPath, int32_t number) {
  GetPalEntryPE(containerPath, number, Display.workPalette);
  CopyToBase();
  WriteScreenPalette();
}

// The file holds all of BlendTable first, then AddTable, 65536 bytes each.
void LoadBlendTables(const char* path) {
  DataFile f;
  f.Open(path, DataFileMode::Read);
  for (int row = 0; row < 256; ++row) f.Read(&BlendTable[row * 256], 256);
  for (int row = 0; row < 256; ++row) f.Read(&AddTable[row * 256], 256);
  f.Close();
}

uint8_t NearestColour(uint8_t red, uint8_t green, uint8_t blue) {
  return colour::Nearest(Display.gdiPalette, red, green, blue);
}

// The step must be positive, or neither fade reaches its end.
void SetFadeSpeed(int32_t step) { Display.fadeStep = step; }
void BeginFadeOut() { Display.fadeLevel = 255; }
void BeginFadeIn() { Display.fadeLevel = 0; }

// The level is written before it is lowered: with step 100, three calls write 255, 155 and 55, and
// the fourth returns 1.
int FadeOutStep() {
  if (Display.fadeLevel <= 0) return 1;
  WriteFadeLevel();
  Display.fadeLevel -= Display.fadeStep;
  if (Display.fadeLevel <= 0) Display.fadeLevel = 0;
  return 0;
}

int FadeInStep() {
  if (Display.fadeLevel >= 255) return 1;
  WriteFadeLevel();
  Display.fadeLevel += Display.fadeStep;
  if (Display.fadeLevel >= 255) Display.fadeLevel = 255;
  return 0;
}
