#include "shell/legend.h"

#include <cstring>

#include "game/briefing.h"
#include "game/person.h"
#include "game/play_notes.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/surface.h"
#include "text/glyph_draw.h"
#include "text/lines.h"

namespace {

constexpr int kCell = 19;
constexpr int kLeft = 40;

int Centred(const char* sjis) { return (640 - int(std::strlen(sjis) / 2) * kCell) / 2; }

Surface* g_light = nullptr;  // the mark over a cell the child sees
int g_lightIndex = -1;

void EnsureLight() {
  if (!g_light) g_light = new Surface(32, 32, false);
  int bright = 1, brightSum = -1;
  for (int i = 1; i < 256; ++i) {
    const int sum = Display.basePalette[i][0] + Display.basePalette[i][1] + Display.basePalette[i][2];
    if (sum > brightSum) brightSum = sum, bright = i;
  }
  if (bright == g_lightIndex) return;
  g_lightIndex = bright;
  ClearSurface(g_light->Handle(), uint8_t(bright));
}

void DrawTile(int tile, int x, int y) {
  if (Tiles0)
    Tiles0->DrawPart(x, y, DDRect{tile % 5 * 32, tile / 5 * 32, tile % 5 * 32 + 32, tile / 5 * 32 + 32},
                     Canvas->Handle(), 0);
}

Surface* g_picture = nullptr;  // one person's picture, keyed on index 0

// A person's standing picture facing `direction` from a person sheet. The children's own
// sheets have no colour key (play copies them onto the keyed sheet): the picture goes through
// a keyed surface of its own.
void DrawPersonPicture(Surface* sheet, int kind, int direction, int x, int y) {
  const AnimEntry* e = FindAnimEntry(kind, direction);
  if (!sheet || !e) return;
  if (!g_picture) {
    g_picture = new Surface(32, 32, false);
    g_picture->SetColorKey(0);
  }
  const int sx = int(e->firstColumn) * 32, sy = int(e->row) * 32;
  ClearSurface(g_picture->Handle(), 0);
  sheet->DrawPart(0, 0, DDRect{sx, sy, sx + 32, sy + 32}, g_picture->Handle(), true);
  g_picture->DrawPart(x, y, DDRect{0, 0, 32, 32}, Canvas->Handle(), true);
}

// A patch of town seven cells by five with the child in the middle of the left half facing
// right, the cells it sees lit: its own and `reach` - 1 ahead, `side` to each side.
void DrawSightPatch(int x0, int y0, Surface* childSheet, int reach, int side) {
  constexpr int kCols = 7, kRows = 5, kChildCol = 1, kChildRow = 2;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) DrawTile(r == kChildRow ? 25 : 0, x0 + c * 32, y0 + r * 32);  // pavement, grass
  EnsureLight();
  const auto light = [&](int c, int r) {
    g_light->BlendPart(0, 0, Canvas->Handle(), x0 + c * 32, y0 + r * 32, 32, 32);
  };
  for (int i = 0; i < reach; ++i) light(kChildCol + i, kChildRow);
  for (int i = 1; i <= side; ++i) {
    light(kChildCol, kChildRow - i);
    light(kChildCol, kChildRow + i);
  }
  DrawPersonPicture(childSheet, PersonChild, DirRight, x0 + kChildCol * 32, y0 + kChildRow * 32);
  // The father just out of the boy's sight, in the girl's.
  DrawPersonPicture(Tiles1, PersonFather, DirLeft, x0 + (kChildCol + 3) * 32, y0 + kChildRow * 32);
}

void DrawObjectsPage() {
  DrawGlyphString(Line(LineLegendHeading), 0, Centred(Line(LineLegendHeading)), 18);
  int y = 46;
  for (int f = 0; f < kFamilyCount; ++f) {
    DrawFamilyIcon(ObjectFamily(f), kLeft, y);
    DrawGlyphString(Line(FamilyLine(ObjectFamily(f))), 0, kLeft + 44, y + 7);
    y += 28;
  }
}

void DrawSightPage() {
  DrawGlyphString(Line(LineSightHeading), 0, Centred(Line(LineSightHeading)), 18);
  DrawGlyphString(Line(LineSightBoy), 0, kLeft, 46);
  DrawSightPatch(kLeft, 70, Tiles2, 3, 1);
  DrawGlyphString(Line(LineSightGirl), 0, kLeft, 238);
  DrawSightPatch(kLeft, 262, Tiles3, 4, 2);
  // Beside each patch what becomes of the father standing there.
  DrawGlyphString(Line(LineSightNotSeen), 0, kLeft + 7 * 32 + 20, 70 + 2 * 32 + 7);
  DrawGlyphString(Line(LineMissSeen), 0, kLeft + 7 * 32 + 20, 262 + 2 * 32 + 7);
}

}  // namespace

void DrawLegendPage(int page) {
  if (!Canvas) return;
  if (page == 1) DrawObjectsPage();
  else if (page == 2) DrawSightPage();
}

void LegendRelease() {
  delete g_light;
  delete g_picture;
  g_light = g_picture = nullptr;
  g_lightIndex = -1;
}
