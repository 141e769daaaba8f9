#include "graphics/surface.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "base/bytes.h"
#include "base/datafile.h"
#include "rzp2.h"

namespace {

// Every control byte of an image's run-length streams gives at most this many pixels.
constexpr int64_t kMaxPixelsPerControlByte = 127;
// No picture of the game comes near this many bytes (the largest is about 2 MB).
constexpr int64_t kMaxImageBytes = int64_t(1) << 24;

// The most pixels the container's streams for image `index` can describe: 127 per byte of its
// control stream, as far as that stream lies inside the file. 0 when the entry cannot be read.
int64_t DescribablePixels(const char* containerPath, int32_t index) {
  DataFile f;
  if (index < 0 || !f.Open(containerPath, DataFileMode::Read)) return 0;
  const uint32_t fileSize = f.Seek(0, SeekFrom::End);
  uint8_t header[16] = {};
  uint32_t got = 0;
  if (fileSize == kSeekFailed || f.Seek(0, SeekFrom::Start) != 0 || !f.ReadCounted(header, 16, &got) || got != 16)
    return 0;
  const int64_t palettes = int16_t(LoadLe16(header + 12));
  const int64_t entry = 16 + 768 * palettes + 64 * int64_t(index);
  uint8_t fields[8] = {};  // stream offset and control stream length
  if (palettes < 0 || entry + 40 > int64_t(fileSize) || entry + 32 > INT32_MAX ||
      f.Seek(int32_t(entry + 32), SeekFrom::Start) != uint32_t(entry + 32) || !f.ReadCounted(fields, 8, &got) ||
      got != 8)
    return 0;
  const int64_t offset = LoadLe32(fields), control = LoadLe32(fields + 4);
  if (offset > int64_t(fileSize)) return 0;
  return kMaxPixelsPerControlByte * std::min(control, int64_t(fileSize) - offset);
}

// The numbers read from the container are only used when they are consistent with each other
// and with the file: the byte size covers the rows (stride x height) and holds at most one
// row more, and the image's own streams in the file can describe that many pixels. Anything
// else is a damaged image, so nothing is allocated from a number the file cannot back.
bool ImageFits(const char* containerPath, int32_t index, int32_t w, int32_t h, int32_t size) {
  if (w <= 0 || h <= 0 || size <= 0) return false;
  const int64_t pitch = (int64_t(w) + 3) & ~int64_t(3);
  const int64_t rows = pitch * h;
  if (int64_t(size) < rows || int64_t(size) > rows + pitch || rows > kMaxImageBytes) return false;
  return int64_t(w) * h <= DescribablePixels(containerPath, index);
}

}  // namespace

Surface::Surface(const char* containerPath, int32_t index, int videoMemory) {
  const int32_t h = GetRZPInfo(containerPath, index, RZP_INFO_HEIGHT);
  const int32_t w = GetRZPInfo(containerPath, index, RZP_INFO_WIDTH);
  const int32_t size = GetRZPInfo(containerPath, index, RZP_INFO_BYTESIZE);
  const int32_t pitch = (w + 3) & ~3;
  // An image that cannot be read, or whose numbers do not add up, leaves a Surface of size 0.
  if (ImageFits(containerPath, index, w, h, size)) {
    pixelCopy_ = new (std::nothrow) uint8_t[size_t(size) + size_t(pitch)]();
    if (pixelCopy_ && ExpandToMemory(containerPath, index, pixelCopy_) == 1) {
      width_ = w;
      height_ = h;
      pitch_ = pitch;
    } else {
      delete[] pixelCopy_;
      pixelCopy_ = nullptr;
    }
  }
  CreateBuffer(videoMemory);
  Upload();
}

Surface::Surface(int32_t width, int32_t height, int videoMemory) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  pitch_ = (width_ + 3) & ~3;
  CreateBuffer(videoMemory);
  ClearSurface(surface_, 0);
}

Surface::~Surface() {
  delete[] pixelCopy_;
  pixelCopy_ = nullptr;
  if (surface_) VidReleaseSurface(surface_);
  surface_ = nullptr;
  width_ = 0;
  height_ = 0;
}

void Surface::CreateBuffer(int videoMemory) {
  // Every surface of the display model is the program's own memory: where the picture was
  // asked to live changes nothing.
  static_cast<void>(videoMemory);
  surface_ = VidCreateSurface(width_, height_);
  keyIndex_ = 0;
  keySet_ = 0;
}

void Surface::SetColorKey(uint8_t index) {
  VidSetColorKey(surface_, index);
  keyIndex_ = index;
  keySet_ = 1;
}

void Surface::Upload() {
  if (!pixelCopy_ || !surface_) return;
  uint8_t* bits = nullptr;
  int32_t pitch = 0;
  if (VidLock(surface_, &bits, &pitch) != VidResult::Ok) return;
  for (int32_t y = 0; y < height_; ++y)
    std::memcpy(bits + size_t(y) * size_t(pitch), pixelCopy_ + size_t(height_ - 1 - y) * size_t(pitch_),
                size_t(width_));
  VidUnlock(surface_);
}

namespace {

// Clips the placed rectangle against the bounds; false when nothing is left to draw.
bool Clip(int32_t& x, int32_t& y, DDRect& r, int32_t boundW, int32_t boundH) {
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  if (x + w < 0 || x > boundW || y + h < 0 || y > boundH) return false;
  if (x < 0) {
    r.left -= x;
    x = 0;
  }
  if (y < 0) {
    r.top -= y;
    y = 0;
  }
  if (x + (r.right - r.left) > boundW) r.right -= x + (r.right - r.left) - boundW;
  if (y + (r.bottom - r.top) > boundH) r.bottom -= y + (r.bottom - r.top) - boundH;
  return r.right > r.left && r.bottom > r.top;
}

}  // namespace

VidResult BltToBack(int32_t x, int32_t y, Surface* source, const DDRect& rect, int32_t keyed) {
  DDRect r = rect;
  if (!source || !Clip(x, y, r, screenWidth, screenHeight)) return VidResult::Ok;
  return VidBltFast(Display.backBuffer, x, y, source->Handle(), r, keyed != 0);
}

VidResult BltClipped(DDSurface* destination, int32_t x, int32_t y, Surface* source, const DDRect& rect, int32_t keyed) {
  int32_t bw = 0, bh = 0;
  if (!destination || !source || VidGetSize(destination, &bw, &bh) != VidResult::Ok) return VidResult::InvalidParams;
  DDRect r = rect;
  if (!Clip(x, y, r, bw, bh)) return VidResult::Ok;
  return VidBltFast(destination, x, y, source->Handle(), r, keyed != 0);
}

VidResult Surface::DrawToBack(int32_t x, int32_t y, int32_t keyed) {
  return BltToBack(x, y, this, DDRect{0, 0, width_, height_}, keyed);
}

VidResult Surface::DrawPart(int32_t x, int32_t y, const DDRect& source, DDSurface* destination, int32_t keyed) {
  return BltClipped(destination, x, y, this, source, keyed);
}
