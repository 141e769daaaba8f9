// The surface catalogue: the 28 pictures the game keeps for its whole run (start-up loading
// fills it, shell/startup.h).
#pragma once

#include "graphics/surface.h"

extern Surface* Canvas;
extern Surface* VideoCanvas;
extern Surface* MiniMap;
extern Surface* Tiles0;
extern Surface* Tiles1;
extern Surface* Tiles2;
extern Surface* Tiles3;
extern Surface* Tiles4;
extern Surface* Wnd0;
extern Surface* Wnd1;
extern Surface* Wnd2;
extern Surface* Wnd3;
extern Surface* Wnd4;
extern Surface* Wnd5;
extern Surface* Wnd6;
extern Surface* Wnd7;
extern Surface* Wnd8;
extern Surface* Wnd9;
extern Surface* Misc0;
extern Surface* Misc1;
extern Surface* Misc2;
extern Surface* Face0;
extern Surface* Face1;
extern Surface* Face2;
extern Surface* Font0;
extern Surface* Font1;
extern Surface* Font2;
extern Surface* Font3;
// The Latin faces (Bmp\Latin.rzp): small and large glyphs, font numbers 4 and 5.
extern Surface* Latin0;
extern Surface* Latin1;

// Font surfaces by font number (0..5).
Surface* FontSurface(int font);

// Destroys the catalogue's surfaces in the release order (the fonts last, separately).
void ReleaseCatalogue();
void ReleaseFonts();
