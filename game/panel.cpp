/*
 * Draws the status panel onto Canvas from the state in Run, Stage and PlayState, leaving out
 * pictures that are not loaded. The mini-map has two stages: BuildMiniMap paints the town into
 * MiniMap and fills MiniMapColours, then DrawMiniMap copies that picture and sets dots for persons
 * and goals on top. BuildMiniMap therefore has to run first, and both take their scale from the
 * same cell size functions so that dots land on their cells.
 */
#include "game/panel.h"

#include "base/app.h"
#include "game/cellobject.h"
#include "game/person.h"
#include "game/play.h"
#include "game/rules.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "text/glyph_draw.h"
#include "text/language.h"
#include "text/texts.h"

uint8_t MiniMapColours[8] = {};

namespace {

constexpr int32_t kPanelWidth = 136;
constexpr int32_t kMiniMapSize = 120;
constexpr int32_t kMiniMapY = 304;
constexpr int32_t kBarFull = 74;
constexpr int32_t kDigitFont = 1;

// The colours of the mini-map, by entry of MiniMapColours.
constexpr uint8_t kMiniMapRgb[8][3] = {
    {0, 255, 0},     {150, 150, 250}, {100, 250, 100}, {0, 0, 255},
    {255, 150, 150}, {50, 255, 255},  {255, 0, 0},     {255, 255, 0},
};

// A colour fill of a rectangle of a surface; a rectangle reaching outside is cut to it.
void Fill(Surface* s, int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t index) {
  if (!s || !s->Handle()) return;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > s->Width()) right = s->Width();
  if (bottom > s->Height()) bottom = s->Height();
  // A rectangle wholly outside ends up reversed by the cuts: on a surface 640 wide, left 650 meets
  // right 640 and nothing is filled.
  if (left >= right || top >= bottom) return;
  const DDRect r{left, top, right, bottom};
  VidFill(s->Handle(), &r, index);
}

void Dot(int32_t column, int32_t row, uint8_t colour) {
  const int32_t cw = MiniMapCellWidth(), ch = MiniMapCellHeight();
  const int32_t x = PanelColumn() + column * cw, y = kMiniMapY + row * ch;
  Fill(Canvas, x, y, x + cw, y + ch, colour);
}

}  // namespace

// ViewWidth takes this as the field's width during play, so a wider panel also narrows the field.
int32_t PanelLeft() { return screenWidth - kPanelWidth; }
int32_t PanelColumn() { return screenWidth - 131; }

int32_t TimeBarWidth(int32_t remaining, int32_t limit) {
  if (limit <= 0 || remaining <= 0) return 0;
  // 50 of 200 gives 50 * 256 / 200 = 64, then 64 * 74 = 4736, and the shift leaves 18 pixels. The
  // division rounds down, so 1 of 300 shows no bar. The first product fits int32_t while remaining
  // is below 8388608.
  const int32_t w = (((remaining * 256) / limit) * kBarFull) >> 8;
  return w < kBarFull ? w : kBarFull;
}

// A map 50 cells wide gets 2 pixels a cell and fills 100 of the 120; one wider than 120 gets 0,
// and nothing is painted.
int32_t MiniMapCellWidth() { return Stage.width > 0 ? kMiniMapSize / Stage.width : 0; }
int32_t MiniMapCellHeight() { return Stage.height > 0 ? kMiniMapSize / Stage.height : 0; }

void DrawStatusPanel() {
  if (!Canvas) return;
  const int32_t xt = PanelColumn();
  if (Wnd3) Wnd3->DrawPart(PanelLeft(), 0, DDRect{0, 0, kPanelWidth, 480}, Canvas->Handle(), false);
  if (Stage.title) DrawText(Stage.title, 0, xt, 23);
  // Raised before it is drawn, so a new record shows in the same frame.
  if (Run.hiScore <= Run.score) Run.hiScore = Run.score;
  DrawText(TX("ハイスコア"), 0, xt, 69);
  DrawNumber(Run.hiScore, kDigitFont, xt, 92, 10);
  DrawText(TX("スコア"), 0, xt, 115);
  DrawNumber(Run.score, kDigitFont, xt, 138, 10);
  DrawText(TX("じかん"), 0, xt, 184);
  DrawTimeBar();
  DrawItemSlots();
  DrawText(TX("ちず"), 0, xt, 281);
  DrawMiniMap();
  DrawLives();
}

void DrawTimeBar() {
  if (!Canvas || !Wnd2) return;
  Wnd2->DrawPart(PanelColumn(), 207, DDRect{0, 0, 100, 23}, Canvas->Handle(), true);
  const int32_t w = TimeBarWidth(Stage.timeLimit - Stage.elapsed, Stage.timeLimit);
  // The bar goes over its frame, so it comes second. It starts 23 pixels into the 100 pixel frame
  // and, at its full 74, ends at 97.
  if (w > 0) Wnd2->DrawPart(screenWidth - 108, 217, DDRect{0, 23, w, 33}, Canvas->Handle(), false);
}

void DrawItemSlots() {
  if (!Canvas) return;
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t x = screenWidth - 132 + 45 * i;
    if (Wnd1) Wnd1->DrawPart(x, 235, DDRect{40, 0, 80, 40}, Canvas->Handle(), true);
    const uint16_t k = PlayState.slots[i];
    if (k == kSlotEmpty || !Tiles4) continue;
    // The held kind is also its tile number on a sheet five tiles wide: 7 is column 2, row 1, so
    // the part starts at (64, 32).
    const int32_t sx = (k % 5) * 32, sy = (k / 5) * 32;
    Tiles4->DrawPart(x + 4, 239, DDRect{sx, sy, sx + 32, sy + 32}, Canvas->Handle(), true);
  }
}

void DrawMiniMap() {
  if (!Canvas) return;
  if (MiniMap)
    MiniMap->DrawPart(PanelColumn(), kMiniMapY, DDRect{0, 0, kMiniMapSize, kMiniMapSize}, Canvas->Handle(), false);
  // Removed persons keep their visible flag, so they stay on the map where they were.
  for (int32_t i = 0; i < PersonCount(); ++i) {
    const Person* p = PersonAt(i);
    if (!p || !p->Visible()) continue;
    const uint8_t colour = p->Kind() == PersonChild    ? MiniMapColours[4]
                           : p->Kind() == PersonFather ? MiniMapColours[5]
                                                       : MiniMapColours[6];
    Dot(p->X() / 32, p->Y() / 32, colour);
  }
  if (Stage.triggers)
    for (int32_t i = 0; i < Stage.triggerCount; ++i) {
      const Trigger* t = Stage.triggers[i];
      // Goals come after the persons, so a goal's dot covers a person on the same cell.
      if (t && t->kind == TriggerGoal) Dot(t->column, t->row, MiniMapColours[7]);
    }
}

void DrawLives() {
  if (!Canvas) return;
  const int32_t xt = PanelColumn();
  if (Tiles1) Tiles1->DrawPart(xt, 442, DDRect{0, 0, 32, 32}, Canvas->Handle(), true);
  DrawText(TX("Ｘ"), 0, xt + 35, 448);
  DrawNumber(Run.lives, kDigitFont, 568, 448, 2);
}

void BuildMiniMap() {
  // The colours are set before the size check, since DrawMiniMap's dots use them even when there
  // is no picture to paint.
  for (int32_t i = 0; i < 8; ++i)
    MiniMapColours[i] = NearestColour(kMiniMapRgb[i][0], kMiniMapRgb[i][1], kMiniMapRgb[i][2]);
  const int32_t cw = MiniMapCellWidth(), ch = MiniMapCellHeight();
  if (!MiniMap || cw <= 0 || ch <= 0) return;
  for (int32_t y = 0; y < MapHeight(); ++y)
    for (int32_t x = 0; x < MapWidth(); ++x) {
      const uint8_t attr = TileAttr[Stage.tiles[x][y]];
      if (attr < 8) Fill(MiniMap, x * cw, y * ch, x * cw + cw, y * ch + ch, MiniMapColours[attr]);
    }
}
