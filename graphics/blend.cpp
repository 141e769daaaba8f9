// Translucent and additive drawing: both surfaces are locked and combined pixel by pixel
// through BlendTable (row: destination index, column: source index) or AddTable.
#include <cstring>

#include "graphics/display.h"
#include "graphics/surface.h"

template <bool kBlend>
void Surface::Combine(int32_t srcX, int32_t srcY, DDSurface* destination, int32_t dstX, int32_t dstY, int32_t width,
                      int32_t height) {
  if (!destination || !surface_) return;
  // Clipped to the screen, as every destination has the screen's size; and, so that nothing
  // outside either buffer is ever touched, to the destination's and the source's own sizes.
  const int32_t boundW = destination->width < screenWidth ? destination->width : screenWidth;
  const int32_t boundH = destination->height < screenHeight ? destination->height : screenHeight;
  if (dstX > screenWidth || dstY > screenHeight || dstX + width < 0 || dstY + height < 0) return;
  if (dstX < 0) srcX -= dstX, width += dstX, dstX = 0;
  if (dstY < 0) srcY -= dstY, height += dstY, dstY = 0;
  if (dstX + width > boundW) width = boundW - dstX;
  if (dstY + height > boundH) height = boundH - dstY;
  if (srcX < 0 || srcY < 0) return;
  if (srcX + width > width_) width = width_ - srcX;
  if (srcY + height > height_) height = height_ - srcY;
  if (width <= 0 || height <= 0) return;

  uint8_t* dBits = nullptr;
  int32_t dPitch = 0;
  if (VidLock(destination, &dBits, &dPitch) != VidResult::Ok) return;
  uint8_t* sBits = nullptr;
  int32_t sPitch = 0;
  if (VidLock(surface_, &sBits, &sPitch) != VidResult::Ok) {
    VidUnlock(destination);
    return;
  }
  const uint8_t* table = kBlend ? BlendTable : AddTable;
  uint8_t* d = dBits + size_t(dstY) * size_t(dPitch) + size_t(dstX);
  const uint8_t* s = sBits + size_t(srcY) * size_t(sPitch) + size_t(srcX);
  for (int32_t y = 0; y < height; ++y, d += dPitch, s += sPitch) {
    int32_t x = 0;
    if (kBlend) {
      // Groups of four transparent source pixels are skipped at once.
      for (; x + 4 <= width; x += 4) {
        uint32_t four;
        std::memcpy(&four, s + x, 4);
        if (four == 0) continue;
        for (int k = 0; k < 4; ++k)
          if (s[x + k]) d[x + k] = table[d[x + k] * 256 + s[x + k]];
      }
      for (; x < width; ++x)
        if (s[x]) d[x] = table[d[x] * 256 + s[x]];
    } else {
      for (; x < width; ++x) d[x] = table[d[x] * 256 + s[x]];
    }
  }
  VidUnlock(destination);
  VidUnlock(surface_);
}

void Surface::BlendPart(int32_t srcX, int32_t srcY, DDSurface* destination, int32_t dstX, int32_t dstY, int32_t width,
                        int32_t height) {
  Combine<true>(srcX, srcY, destination, dstX, dstY, width, height);
}

void Surface::AddPart(int32_t srcX, int32_t srcY, DDSurface* destination, int32_t dstX, int32_t dstY, int32_t width,
                      int32_t height) {
  Combine<false>(srcX, srcY, destination, dstX, dstY, width, height);
}
