#include "game/field.h"

#include <algorithm>
#include <cstring>

#include "base/app.h"
#include "game/cellobject.h"
#include "game/cheat.h"
#include "game/panel.h"
#include "game/person.h"
#include "game/rules.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/surface.h"

ViewRecord View;
bool FieldFastPaths = true;

namespace {

int32_t MapPixelWidth() { return MapWidth() * 32; }
int32_t MapPixelHeight() { return MapHeight() * 32; }

// Limits one scroll coordinate: not below 0, and not so far that the view passes the map's
// far edge (which leaves it negative when the map is smaller than the view).
int32_t Limit(int32_t v, int32_t viewSize, int32_t mapSize) {
  if (v < 0) v = 0;
  if (v + viewSize > mapSize) v = mapSize - viewSize;
  return v;
}

// The part of Canvas that PresentField's copy of the field covers: the map's picture placed
// in the view (centred along an axis where the map is smaller) and cut to Canvas. Empty when
// the copy cannot take place. The copy reads the same-sized part of VideoCanvas, so the part
// is only counted when it lies inside VideoCanvas too.
DDRect FieldCover() {
  if (!Canvas || !VideoCanvas) return DDRect{0, 0, 0, 0};
  const int32_t w = MapPixelWidth(), h = MapPixelHeight();
  const int32_t x = ViewColumns() > Stage.width ? (ViewWidth() - w) / 2 : 0;
  const int32_t y = ViewRows() > Stage.height ? (ViewHeight() - h) / 2 : 0;
  const int32_t left = std::max(x, 0), top = std::max(y, 0);
  const int32_t right = std::min(x + w, Canvas->Width()), bottom = std::min(y + h, Canvas->Height());
  if (left >= right || top >= bottom) return DDRect{0, 0, 0, 0};
  if (right - x > VideoCanvas->Width() || bottom - y > VideoCanvas->Height()) return DDRect{0, 0, 0, 0};
  return DDRect{left, top, right, bottom};
}

// What DrawField left of Canvas as it was, for PresentField's copy to cover.
DDRect g_uncleared{0, 0, 0, 0};

bool SameRect(const DDRect& a, const DDRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Whether every tile the field can show is a whole tile of Tiles0: each tile of the map, and
// the one the purge leaves (it may be put down before the next frame).
bool SheetHoldsMapTiles() {
  if (!Tiles0 || Tiles0->Width() < 5 * 32) return false;
  const int32_t sheetRows = Tiles0->Height() / 32;
  if (kPurgeTile / 5 >= sheetRows) return false;
  uint8_t highest = 0;
  const int32_t width = MapWidth(), height = MapHeight();
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) highest = std::max(highest, Stage.tiles[x][y]);
  return highest / 5 < sheetRows;
}

// Whether the next DrawField is bound to cover the view's part of VideoCanvas with whole
// tiles before anything reads it: the map is at least as big as the view along both axes,
// the view lies inside the map where every setter of it keeps it, the view fits VideoCanvas,
// and every tile of the map is on the sheet. The tiles drawn start at the view's scroll
// rounded down to a cell and run one cell past the view's far edge, or up to the map's.
bool NextTilesCoverView() {
  const int32_t vw = ViewWidth(), vh = ViewHeight();
  if (MapPixelWidth() < vw || MapPixelHeight() < vh) return false;
  if (View.scrollX < 0 || View.scrollY < 0 || View.scrollX + vw > MapPixelWidth() ||
      View.scrollY + vh > MapPixelHeight())
    return false;
  if (vw > VideoCanvas->Width() || vh > VideoCanvas->Height()) return false;
  return SheetHoldsMapTiles();
}

// Draws one band of tiles (the cells of one map row from `firstColumn`) at height y of
// VideoCanvas, the first at x0 and each next one 32 pixels on, as DrawPart would draw each.
// When the band lies wholly inside VideoCanvas from top to bottom, its whole tiles inside it
// (DrawPart's clipping leaves those as they are) are copied row by row straight from the
// sheet, along each row of VideoCanvas in turn; the tiles at the sides and tiles not on the
// sheet go through DrawPart.
void DrawTileBand(DDSurface* dst, DDSurface* sheet, int32_t row, int32_t firstColumn, int32_t count, int32_t x0,
                  int32_t y) {
  const uint8_t* rows[32];  // the direct tiles' first rows in the sheet
  int32_t at[32];           // and their x in VideoCanvas
  int32_t direct = 0;
  const bool inside = FieldFastPaths && y >= 0 && y + 32 <= dst->height;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t t = Stage.tiles[firstColumn + i][row];
    const DDRect src{t % 5 * 32, t / 5 * 32, t % 5 * 32 + 32, t / 5 * 32 + 32};
    const int32_t x = x0 + i * 32;
    if (inside && direct < 32 && x >= 0 && x + 32 <= dst->width && src.right <= sheet->width &&
        src.bottom <= sheet->height) {
      rows[direct] = sheet->pixels.data() + size_t(src.top) * size_t(sheet->pitch) + size_t(src.left);
      at[direct++] = x;
    } else {
      Tiles0->DrawPart(x, y, src, dst, 0);
    }
  }
  if (direct == 0) return;
  const size_t dstPitch = size_t(dst->pitch), srcPitch = size_t(sheet->pitch);
  uint8_t* line = dst->pixels.data() + size_t(y) * dstPitch;
  for (int32_t r = 0; r < 32; ++r, line += dstPitch)
    for (int32_t k = 0; k < direct; ++k) std::memcpy(line + at[k], rows[k] + size_t(r) * srcPitch, 32);
}

}  // namespace

// During play the field ends where the status panel begins.
int32_t ViewWidth() { return App.scene == SceneEnding ? screenWidth : PanelLeft(); }
int32_t ViewHeight() { return screenHeight; }
int32_t ViewColumns() { return ViewWidth() / 32 + 1; }
int32_t ViewRows() { return ViewHeight() / 32 + 1; }

void DrawField(int32_t update) {
  if (ViewColumns() > Stage.width) View.scrollX = 0;
  if (ViewRows() > Stage.height) View.scrollY = 0;
  // The view never lies left of or above the map here; a negative value (only SetView on a
  // map that fits along one axis leaves one) would name cells outside the grid.
  if (View.scrollX < 0) View.scrollX = 0;
  if (View.scrollY < 0) View.scrollY = 0;

  const int32_t firstColumn = View.scrollX / 32, firstRow = View.scrollY / 32;
  const int32_t ox = View.scrollX % 32, oy = View.scrollY % 32;
  const int32_t columns = (ViewWidth() + 31) / 32 + 1;
  const int32_t rows = (ViewHeight() + 31) / 32 + 1;

  // Canvas starts black, except where PresentField's copy of the field is going to cover it
  // anyway (nothing draws into Canvas in between): clearing that part would be wasted.
  g_uncleared = DDRect{0, 0, 0, 0};
  if (Canvas) {
    const DDRect c = FieldCover();
    if (c.right <= c.left) {
      ClearSurface(Canvas->Handle(), 0);
    } else {
      const int32_t cw = Canvas->Width(), ch = Canvas->Height();
      const DDRect bands[4] = {
          {0, 0, cw, c.top}, {0, c.bottom, cw, ch}, {0, c.top, c.left, c.bottom}, {c.right, c.top, cw, c.bottom}};
      for (const DDRect& b : bands)
        if (b.right > b.left && b.bottom > b.top) VidFill(Canvas->Handle(), &b, 0);
      g_uncleared = c;
    }
  }

  if (Tiles0 && VideoCanvas) {
    DDSurface* dst = VideoCanvas->Handle();
    DDSurface* sheet = Tiles0->Handle();
    const int32_t mapWidth = MapWidth(), mapHeight = MapHeight();
    const int32_t count = std::max(0, std::min(columns, mapWidth - firstColumn));
    for (int32_t j = 0; j < rows; ++j) {
      const int32_t row = firstRow + j;
      if (row >= mapHeight) break;
      DrawTileBand(dst, sheet, row, firstColumn, count, -ox, j * 32 - oy);
    }
  }

  if (update && Stage.triggers) {
    for (int32_t i = 0; i < Stage.triggerCount; ++i)
      if (Trigger* t = Stage.triggers[i]) t->Update();
  }

  for (int32_t y = 0; y < MapHeight(); ++y)
    for (int32_t x = 0; x < MapWidth(); ++x)
      if (CellObject* c = Stage.cells[x][y]) c->Update();

  for (int32_t i = 0; i < PersonCount(); ++i) {
    Person* p = PersonAt(i);
    if (!p) continue;
    if (update) p->Update();
    p->Draw();
  }

  // The purge (a cheat word) draws its marker over the field while it runs.
  if (PurgeActive) DrawPurgeMarker();
}

void PresentField() {
  if (!Canvas || !VideoCanvas) return;
  const int32_t w = MapPixelWidth(), h = MapPixelHeight();
  const int32_t x = ViewColumns() > Stage.width ? (ViewWidth() - w) / 2 : 0;
  const int32_t y = ViewRows() > Stage.height ? (ViewHeight() - h) / 2 : 0;
  // Should the copy no longer cover what DrawField left uncleared, that part is cleared now.
  if (g_uncleared.right > g_uncleared.left && !SameRect(FieldCover(), g_uncleared))
    VidFill(Canvas->Handle(), &g_uncleared, 0);
  g_uncleared = DDRect{0, 0, 0, 0};
  const int32_t cw = Canvas->Width(), ch = Canvas->Height();
  // When the copy would cover all of Canvas from VideoCanvas's origin, the two surfaces trade
  // memories instead: Canvas gets the same bytes. VideoCanvas then holds the old Canvas, so
  // the part of it outside the view is given back the field's picture, and the view's part
  // is left to the next DrawField, whose tiles cover all of it before anything reads it.
  if (FieldFastPaths && x == 0 && y == 0 && w >= cw && h >= ch && NextTilesCoverView() &&
      VidExchange(Canvas->Handle(), VideoCanvas->Handle()) == VidResult::Ok) {
    const int32_t vw = ViewWidth(), vh = ViewHeight();
    if (vw < cw) VidBltFast(VideoCanvas->Handle(), vw, 0, Canvas->Handle(), DDRect{vw, 0, cw, ch}, false);
    if (vh < ch) VidBltFast(VideoCanvas->Handle(), 0, vh, Canvas->Handle(), DDRect{0, vh, std::min(vw, cw), ch}, false);
    return;
  }
  VideoCanvas->DrawPart(x, y, DDRect{0, 0, w, h}, Canvas->Handle(), 0);
}

void ScrollView(int32_t dx, int32_t dy) {
  const int32_t vw = ViewWidth(), vh = ViewHeight();
  if (MapPixelWidth() > vw) View.scrollX = int16_t(Limit(View.scrollX + dx, vw, MapPixelWidth()));
  if (MapPixelHeight() > vh) View.scrollY = int16_t(Limit(View.scrollY + dy, vh, MapPixelHeight()));
}

void SetView(int32_t x, int32_t y) {
  if (ViewColumns() > Stage.width && ViewRows() > Stage.height) return;
  View.scrollX = int16_t(Limit(x, ViewWidth(), MapPixelWidth()));
  View.scrollY = int16_t(Limit(y, ViewHeight(), MapPixelHeight()));
}

void CenterViewOnPlayer() {
  const Person* father = TheFather();
  if (!father) return;
  if (App.scene == SceneEnding) SetView(father->X() - 320, father->Y() - 240);
  else SetView(father->X() - 252, father->Y() - 240);
}
