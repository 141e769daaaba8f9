/*
 * Gives each background, cursor, face and the logo as an unpainted image built from a fixed size
 * and one value, while OpeningFrames returns twenty equal full-screen frames and OpeningPalette
 * hands back the game palette, so the film shares its colours.
 */
#include "screens/paint.h"
#include "screens/screens.h"
#include "palette/palette.h"
namespace scr {
Image8 TallyBackground() { return Image8(640, 480, 40); }
Image8 SetupBackground() { return Image8(640, 480, 40); }
Image8 OptionsBackground() { return Image8(640, 480, 40); }
Image8 ContinueBackground() { return Image8(640, 480, 40); }
Image8 RecordsBackground() { return Image8(640, 480, 40); }
Image8 StaffBackground() { return Image8(640, 480, 40); }
Image8 NameCursor() { return Image8(19, 19, 252); }
Image8 Pointer() { return Image8(45, 140, 0); }
Image8 MakerLogo() { return Image8(200, 100, 254); }
Image8 Face(int) { return Image8(150, 150, 112); }
Image8 FaceHighlights() { return Image8(150, 600, 0); }
std::vector<Image8> OpeningFrames() { return std::vector<Image8>(20, Image8(640, 480, 232)); }
mk::Palette OpeningPalette() { return mk::GamePalette(); }
}
