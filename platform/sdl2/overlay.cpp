// The volume bar: for a second after each volume key, ten cells in the top right corner of
// the window's picture, lit up to the master level. It is drawn into the final 32-bit
// picture, so the game's own 8-bit picture (and every screenshot of it) stays as it was.
#include "platform/ext_config.h"
#include "platform/sdl2/sdl2_ext.h"

namespace {
constexpr uint32_t kShowMs = 1000;
constexpr int kCells = 10, kCellW = 10, kCellH = 14, kGap = 3, kMargin = 16, kPad = 6;
uint32_t g_seenChanges = 0;
uint32_t g_shownAt = 0;
bool g_lastShown = false;

void Fill(uint8_t* pixels, int pitch, int width, int height, int x0, int y0, int w, int h, uint32_t colour,
          bool halve) {
  for (int y = y0; y < y0 + h; ++y) {
    if (y < 0 || y >= height) continue;
    uint32_t* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(pitch));
    for (int x = x0; x < x0 + w; ++x) {
      if (x < 0 || x >= width) continue;
      uint32_t& p = row[x];
      p = halve ? 0xFF000000u | ((p >> 1) & 0x7F7F7Fu) : colour;
    }
  }
}

// True while the bar stands: for a second after the last volume change.
bool Shown() {
  const uint32_t changes = PlatformVolumeChangeCount();
  const uint32_t now = SDL_GetTicks();
  if (changes != g_seenChanges) {
    g_seenChanges = changes;
    g_shownAt = now;
  }
  return changes != 0 && now - g_shownAt < kShowMs;
}

}  // namespace

bool SdlOverlayNeedsFrame() {
  const bool shown = Shown();
  const bool needed = shown || g_lastShown;
  g_lastShown = shown;
  return needed;
}

void SdlOverlayDraw(uint32_t* argb, int width, int height) {
  SdlOverlayDraw(reinterpret_cast<uint8_t*>(argb), width * 4, width, height);
}

void SdlOverlayDraw(uint8_t* pixels, int pitch, int width, int height) {
  if (!pixels || !Shown()) return;
  const int level = PlatformExtConfig().master / 10;
  const int barW = kCells * kCellW + (kCells - 1) * kGap;
  const int x0 = width - kMargin - barW, y0 = kMargin;
  Fill(pixels, pitch, width, height, x0 - kPad, y0 - kPad, barW + 2 * kPad, kCellH + 2 * kPad, 0, true);
  for (int i = 0; i < kCells; ++i)
    Fill(pixels, pitch, width, height, x0 + i * (kCellW + kGap), y0, kCellW, kCellH,
         i < level ? 0xFFF0F0F0u : 0xFF505050u, false);
}
