/*
 * Sets up and tears down the 8-bit screen, and owns the state that drawing and palette code share:
 * the Display record, the screen size and both colour tables.
 */
#include "graphics/display.h"

#include <cstring>

DisplayRecord Display;
int32_t screenWidth = 640;
int32_t screenHeight = 480;
uint8_t BlendTable[65536];
uint8_t AddTable[65536];

int InitDisplay(int32_t width, int32_t height) {
  Display = DisplayRecord{};
  screenWidth = width;
  screenHeight = height;
  if (VidCreateDevice() != VidResult::Ok) return 0;
  // Set before the later steps can fail, so that ReleaseDisplay still gives the device back.
  Display.directDraw = 1;
  if (VidSetDisplayMode(width, height, 8) != VidResult::Ok) return 0;
  if (VidCreatePrimary(&Display.primary) != VidResult::Ok) return 0;
  if (VidGetAttachedBack(Display.primary, &Display.backBuffer) != VidResult::Ok) return 0;
  // Each flip brings the other buffer to the back, so two rounds clear both.
  for (int i = 0; i < 2; ++i) {
    ClearSurface(Display.backBuffer, 0);
    VidFlip(Display.primary);
  }
  // Fade state: step 1, level 0, towards black, every entry taking part.
  Display.fadeStep = 1;
  Display.fadeLevel = 0;
  return 1;
}

VidResult ClearSurface(DDSurface* surface, uint8_t index) { return VidFill(surface, nullptr, index); }

void FlipDisplay() {
  if (Display.primary) VidFlip(Display.primary);
}

void ReleaseDisplay() {
  if (Display.primary) {
    VidReleaseSurface(Display.primary);
    Display.primary = nullptr;
    // Obtained from the primary, so it is only forgotten here.
    Display.backBuffer = nullptr;
  }
  if (Display.directDraw) {
    VidRestoreDisplayMode();
    VidReleaseDevice();
    Display.directDraw = 0;
  }
}
