// The pictures of the screens group: backgrounds (Bmp/Wnd.rzp), cursors and the maker's
// logo (Bmp/Misc.rzp), the children's faces (Bmp/Face.rzp) and the opening film
// (Bmp/Opening.mov). Each function paints one picture from scratch.
#pragma once

#include <string>
#include <vector>

#include "common/mkassets.h"

namespace scr {

// Text-grid pixel art from assets/screens/*.txt, read once by the group before painting.
// A file holds legend lines "= C NAME [STEP]" (character C paints the named colour, STEP
// inside a ramp) and rows of characters; '.' and unknown characters are left transparent.
void LoadArt(const std::string& assetsDir);
struct ArtSize {
  int w, h;
};
ArtSize SizeOfArt(const std::string& name);
void DrawArt(mk::Image8& img, const std::string& name, int x, int y, int scale = 1, bool mirror = false);

mk::Image8 TallyBackground();     // Wnd0
mk::Image8 SlotFrames();          // Wnd1
mk::Image8 TimeBar();             // Wnd2
mk::Image8 StatusPanel();         // Wnd3
mk::Image8 TitleBackground();     // Wnd4
mk::Image8 SetupBackground();     // Wnd5
mk::Image8 OptionsBackground();   // Wnd6
mk::Image8 ContinueBackground();  // Wnd7
mk::Image8 RecordsBackground();   // Wnd8
mk::Image8 StaffBackground();     // Wnd9

mk::Image8 NameCursor();  // Misc0
mk::Image8 Pointer();     // Misc1
mk::Image8 MakerLogo();   // Misc2

mk::Image8 Face(int child);   // Face0, Face1
mk::Image8 FaceHighlights();  // Face2

std::vector<mk::Image8> OpeningFrames();
mk::Palette OpeningPalette();

// One composed picture per scene in outDir, for checking the layout by eye (mockups.cpp).
void WriteMockups(const std::string& gameDir, const std::string& outDir);

}  // namespace scr
