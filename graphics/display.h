// The display: the 640x480 8-bit screen with one back buffer, flipped once per frame, and
// the palette, fade state and colour tables that go with it.
#pragma once

#include <cstdint>

#include "platform/video.h"

using DDSurface = VidSurface;  // a display surface handle, as the game passes it around
using DDRect = VidRect;

struct DisplayRecord {
  int directDraw = 0;  // nonzero while the display device exists
  DDSurface* primary = nullptr;
  DDSurface* backBuffer = nullptr;
  // Palette, fades and colour tables.
  int palette = 0;                   // nonzero once the screen palette exists
  uint8_t gdiPalette[256][3] = {};   // the start-up palette, for NearestColour
  uint8_t workPalette[256][4] = {};  // what was last written to the screen palette
  uint8_t basePalette[256][4] = {};  // the palette as loaded: full brightness
  int32_t fadeLevel = 0;             // 0 black .. 255 full brightness
  int32_t fadeStep = 0;
};

extern DisplayRecord Display;
extern int32_t screenWidth;
extern int32_t screenHeight;
extern uint8_t BlendTable[65536];
extern uint8_t AddTable[65536];

// The display of `width` x `height` (the game's one window is the platform's, so no window is
// passed). 1 on success; a failing step returns 0 at once and leaves what exists for
// ReleaseDisplay.
int InitDisplay(int32_t width, int32_t height);
VidResult ClearSurface(DDSurface* surface, uint8_t index);
void FlipDisplay();
void ReleaseDisplay();
