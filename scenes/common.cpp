/*
 * Steps the two animated menu cursors and draws them, player names and full-screen backgrounds
 * into the shared Canvas, which PresentCanvas then puts on the back buffer. The advance functions
 * change only the caller's frame and timer, so each scene keeps its own animation, and the draw
 * functions take the frame by value. The background has to be drawn first because it covers the
 * whole picture, and PresentCanvas called last.
 */
#include "scenes/common.h"

#include "game/person.h"
#include "graphics/catalogue.h"
#include "graphics/surface.h"
#include "text/glyph_draw.h"
#include "text/glyphs.h"

int32_t WrapIndex(int32_t value, int32_t count) {
  if (count <= 0) return 0;
  int32_t r = value % count;  // truncating: the sign of value
  // -5 by 4 leaves -1, and adding 4 gives 3, so steps longer than one wrap too.
  if (r < 0) r += count;
  return r;
}

namespace {
// The figure shown by the menus: standing, facing down, of animation set 2.
constexpr int32_t kFigureAnimSet = 2;
constexpr int32_t kFigureAnimEntry = 2;
constexpr int32_t kFigureCell = 32;
constexpr int32_t kPointerWidth = 45;
constexpr int32_t kPointerHeight = 35;
}  // namespace

void AdvanceFigureCursor(uint32_t& frame, uint32_t& timer, uint32_t frameCount) {
  if (timer > 3) {
    timer = 0;
    frame = static_cast<uint32_t>(WrapIndex(static_cast<int32_t>(frame) + 1, static_cast<int32_t>(frameCount)));
  } else {
    ++timer;
  }
}

void DrawFigureCursor(int32_t x, int32_t y, uint32_t frame) {
  const AnimEntry* entry = FindAnimEntry(kFigureAnimSet, kFigureAnimEntry);
  if (entry == nullptr || Tiles1 == nullptr || Canvas == nullptr) return;
  // An entry's frames lie side by side in one row: with firstColumn 4, frame 1 is column 5, source
  // x 160 to 192.
  const int32_t column = entry->firstColumn + static_cast<int32_t>(frame);
  const int32_t row = entry->row;
  const DDRect source{column * kFigureCell, row * kFigureCell, column * kFigureCell + kFigureCell,
                      row * kFigureCell + kFigureCell};
  Tiles1->DrawPart(x, y, source, Canvas->Handle(), true);
}

void FigureCursor(int32_t x, int32_t y, uint32_t& frame, uint32_t& timer, uint32_t frameCount) {
  AdvanceFigureCursor(frame, timer, frameCount);
  DrawFigureCursor(x, y, frame);
}

void AdvancePointerCursor(uint32_t& frame, uint32_t& timer) {
  if (timer >= 6) {
    timer = 0;
    frame = static_cast<uint32_t>(WrapIndex(static_cast<int32_t>(frame) + 1, 3));
  } else {
    ++timer;
  }
}

void PointerCursor(int32_t x, int32_t y, uint32_t frame) {
  if (Misc1 == nullptr || Canvas == nullptr) return;
  const int32_t top = static_cast<int32_t>(frame) * kPointerHeight;
  const DDRect source{0, top, kPointerWidth, top + kPointerHeight};
  Misc1->DrawPart(x, y, source, Canvas->Handle(), true);
}

bool SmallGlyphDrawable(int32_t glyph) {
  if (glyph < 0 || Font0 == nullptr) return false;
  // Right and bottom are exclusive edges, so a cell that ends exactly at the image's border still
  // counts.
  const DDRect cell = GlyphSource(GlyphCells(kGlyphSmall), glyph);
  return cell.right <= Font0->Width() && cell.bottom <= Font0->Height();
}

void DrawNameGlyphs(const int16_t name[4], int32_t x, int32_t y) {
  const int32_t cell = GlyphCells(kGlyphSmall).width;
  // x steps in the loop header, so a skipped glyph still uses up its cell.
  for (int32_t i = 0; i < 4; ++i, x += cell)
    if (SmallGlyphDrawable(name[i])) DrawGlyphCodes(&name[i], 1, kGlyphSmall, x, y);
}

void DrawBackground(Surface* picture) {
  if (picture == nullptr || Canvas == nullptr) return;
  const DDRect whole{0, 0, 640, 480};
  picture->DrawPart(0, 0, whole, Canvas->Handle(), false);
}

void PresentCanvas() {
  if (Canvas != nullptr) Canvas->DrawToBack(0, 0, false);
}
