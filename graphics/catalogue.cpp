/*
 * Holds the shared pictures as global pointers, null until they are filled from outside, and
 * destroys them in two separate groups. Drawing code uses the pointers directly or picks a font
 * through FontSurface, which reads the pointer at the moment of the call.
 */
#include "graphics/catalogue.h"

Surface* Canvas = nullptr;
Surface* VideoCanvas = nullptr;
Surface* MiniMap = nullptr;
Surface* Tiles0 = nullptr;
Surface* Tiles1 = nullptr;
Surface* Tiles2 = nullptr;
Surface* Tiles3 = nullptr;
Surface* Tiles4 = nullptr;
Surface* Wnd0 = nullptr;
Surface* Wnd1 = nullptr;
Surface* Wnd2 = nullptr;
Surface* Wnd3 = nullptr;
Surface* Wnd4 = nullptr;
Surface* Wnd5 = nullptr;
Surface* Wnd6 = nullptr;
Surface* Wnd7 = nullptr;
Surface* Wnd8 = nullptr;
Surface* Wnd9 = nullptr;
Surface* Misc0 = nullptr;
Surface* Misc1 = nullptr;
Surface* Misc2 = nullptr;
Surface* Face0 = nullptr;
Surface* Face1 = nullptr;
Surface* Face2 = nullptr;
Surface* Font0 = nullptr;
Surface* Font1 = nullptr;
Surface* Font2 = nullptr;
Surface* Font3 = nullptr;
Surface* Latin0 = nullptr;
Surface* Latin1 = nullptr;

// Null comes back for a number outside 0..5, and also for a valid one whose font is not loaded or
// is already released.
Surface* FontSurface(int font) {
  switch (font) {
    case 0: return Font0;
    case 1: return Font1;
    case 2: return Font2;
    case 3: return Font3;
    case 4: return Latin0;
    case 5: return Latin1;
    default: return nullptr;
  }
}

namespace {

// The reference parameter lets the global itself become null; deleting null does nothing, so
// repeated release is harmless.
void Release(Surface*& s) {
  delete s;
  s = nullptr;
}

}  // namespace

// The six font pointers stay usable until ReleaseFonts.
void ReleaseCatalogue() {
  Release(Canvas);
  Release(Wnd3);
  Release(Wnd1);
  Release(VideoCanvas);
  Release(MiniMap);
  Release(Tiles0);
  Release(Tiles1);
  Release(Tiles2);
  Release(Tiles3);
  Release(Tiles4);
  Release(Wnd0);
  Release(Wnd2);
  Release(Wnd4);
  Release(Wnd5);
  Release(Wnd6);
  Release(Face0);
  Release(Face1);
  Release(Face2);
  Release(Wnd7);
  Release(Wnd8);
  Release(Wnd9);
  Release(Misc0);
  Release(Misc1);
  Release(Misc2);
}

void ReleaseFonts() {
  Release(Font0);
  Release(Font1);
  Release(Font2);
  Release(Font3);
  Release(Latin0);
  Release(Latin1);
}
