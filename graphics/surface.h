// One off-screen picture of 8-bit palette indices, loaded from a container image or blank,
// and the two clipped copy functions all rectangle drawing goes through.
#pragma once

#include <cstdint>

#include "graphics/display.h"

class Surface {
 public:
  // Loads image `index` of a container. A container or image that cannot be read gives a
  // Surface of size 0 that draws nothing.
  Surface(const char* containerPath, int32_t index, int videoMemory);
  // An empty Surface cleared to index 0.
  Surface(int32_t width, int32_t height, int videoMemory);
  virtual ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  void SetColorKey(uint8_t index);
  DDSurface* Handle() const { return surface_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Pitch() const { return pitch_; }
  const uint8_t* PixelCopy() const { return pixelCopy_; }
  void Upload();
  VidResult DrawToBack(int32_t x, int32_t y, int32_t keyed);
  VidResult DrawPart(int32_t x, int32_t y, const DDRect& source, DDSurface* destination, int32_t keyed);
  // Software blends through the colour tables, clipped to the screen: BlendPart mixes the
  // rectangle in (source index 0 transparent), AddPart adds it (every index counts).
  void BlendPart(int32_t srcX, int32_t srcY, DDSurface* destination, int32_t dstX, int32_t dstY, int32_t width,
                 int32_t height);
  void AddPart(int32_t srcX, int32_t srcY, DDSurface* destination, int32_t dstX, int32_t dstY, int32_t width,
               int32_t height);

 private:
  void CreateBuffer(int videoMemory);
  template <bool kBlend>
  void Combine(int32_t srcX, int32_t srcY, DDSurface* destination, int32_t dstX, int32_t dstY, int32_t width,
               int32_t height);

  DDSurface* surface_ = nullptr;
  uint8_t* pixelCopy_ = nullptr;  // bottom row first, pitch bytes a row, one pitch of slack
  uint8_t keyIndex_ = 0;
  int32_t keySet_ = 0;
  int32_t width_ = 0;
  int32_t pitch_ = 0;
  int32_t height_ = 0;
};

VidResult BltToBack(int32_t x, int32_t y, Surface* source, const DDRect& rect, int32_t keyed);
VidResult BltClipped(DDSurface* destination, int32_t x, int32_t y, Surface* source, const DDRect& rect, int32_t keyed);
