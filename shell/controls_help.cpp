#include "shell/controls_help.h"

#include <cctype>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/surface.h"
#include "platform/ext_config.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "shell/legend.h"
#include "text/binding_names.h"
#include "text/glyph_draw.h"
#include "text/glyphs.h"
#include "text/language.h"
#include "text/texts.h"

namespace {

constexpr int kCellWidth = 19;  // small glyphs
constexpr int kLabelX = 34, kKeysX = 176, kPadX = 420, kRightEdge = 616;
constexpr int kTop = 12, kRowsY = 62, kRowHeight = 20;

bool g_shown = false;
int g_page = 0;  // 0 the controls, 1 the objects, 2 the child's sight (shell/legend.h)
constexpr int kPages = 3;
Surface* g_saved = nullptr;  // the scene's picture while the help covers it
Surface* g_frame = nullptr;  // the help's border
Surface* g_panel = nullptr;  // and its dark ground

void EnsureSurfaces() {
  if (!g_saved) g_saved = new Surface(640, 480, false);
  if (!g_frame) g_frame = new Surface(640 - 2 * (kLabelX - 18), 480 - 2 * (kTop - 2), false);
  if (!g_panel) g_panel = new Surface(g_frame->Width() - 4, g_frame->Height() - 4, false);
  // The darkest and the brightest colour of the scene's palette.
  int dark = 0, bright = 0, darkSum = 1 << 30, brightSum = -1;
  for (int i = 0; i < 256; ++i) {
    const int sum = Display.basePalette[i][0] + Display.basePalette[i][1] + Display.basePalette[i][2];
    if (sum < darkSum) darkSum = sum, dark = i;
    if (sum > brightSum) brightSum = sum, bright = i;
  }
  ClearSurface(g_frame->Handle(), uint8_t(bright));
  ClearSurface(g_panel->Handle(), uint8_t(dark));
}

void CopyAll(Surface* from, Surface* to) {
  if (from && to) from->DrawPart(0, 0, DDRect{0, 0, 640, 480}, to->Handle(), false);
}

void Open() {
  if (!Canvas) return;
  EnsureSurfaces();
  CopyAll(Canvas, g_saved);
  g_shown = true;
  g_page = 0;
  PlatformTrace("help 1");
}

void Close() {
  CopyAll(g_saved, Canvas);
  g_shown = false;
  PlatformTrace("help 0");
}

}  // namespace

std::vector<ControlsHelpRow> ControlsHelpRows() {
  return BindingRows(PlatformExtConfig(), ((kPadX - kKeysX) / kCellWidth - 1) * kCellWidth,
                     (kRightEdge - kPadX) / kCellWidth * kCellWidth);
}

bool ControlsHelpShown() { return g_shown; }

bool ControlsHelpKey(uint32_t key) {
  if (g_shown) {
    // The help key turns the page (the legend follows the controls); any other key closes.
    if (key == uint32_t(vk::F1)) g_page = (g_page + 1) % kPages;
    else Close();
    return true;
  }
  if (key != uint32_t(vk::F1)) return false;
  Open();
  return g_shown;
}

void ControlsHelpFrame() {
  if (!Canvas) return;
  CopyAll(g_saved, Canvas);
  const DDRect frame{0, 0, g_frame->Width(), g_frame->Height()};
  const DDRect panel{0, 0, g_panel->Width(), g_panel->Height()};
  g_frame->DrawPart(kLabelX - 18, kTop - 2, frame, Canvas->Handle(), false);
  g_panel->DrawPart(kLabelX - 16, kTop, panel, Canvas->Handle(), false);
  if (g_page == 0) {
    DrawText(TX("そうさせつめい"), 0, kCentred, kTop + 6);
    DrawText(TX("キ－ボ－ド"), 0, kKeysX, kTop + 30);
    DrawText(TX("パッド"), 0, kPadX, kTop + 30);
    const int32_t names = LocalSize(kGlyphSmall);
    int y = kRowsY + 8;  // 18 rows end above the foot
    for (const ControlsHelpRow& row : ControlsHelpRows()) {
      DrawText(row.label, 0, kLabelX, y);
      DrawGlyphString(row.keys.c_str(), names, kKeysX, y);
      DrawGlyphString(row.pad.c_str(), names, kPadX, y);
      y += kRowHeight;
    }
  } else {
    DrawLegendPage(g_page);
  }
  // The foot of every page: the help key turns the page, any other key closes.
  constexpr int kFootY = kRowsY + 18 * kRowHeight + 14;
  DrawText(TX("Ｆ１：つぎの　ページ"), 0, kLabelX, kFootY);
  DrawText(TX("なにかおすと　もどります"), 0, kRightEdge - 12 * kCellWidth, kFootY);
  Canvas->DrawToBack(0, 0, false);
  FlipDisplay();
}

void ControlsHelpRelease() {
  delete g_saved;
  delete g_frame;
  delete g_panel;
  g_saved = g_frame = g_panel = nullptr;
  LegendRelease();
  g_shown = false;
}
