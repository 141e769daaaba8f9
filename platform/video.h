// The display model: a software stand-in for the 8-bit full-screen display the game draws
// to. Surfaces are 8-bit palette indices with a pitch; copies are rectangle copies with an
// optional source colour key; a primary surface with one back buffer is flipped once per
// frame and handed, with the 256-entry palette, to the backend to show. The surfaces are
// the program's own memory, which nothing takes away: a backend whose device is reset (an
// SDL renderer losing its texture) shows the frame it was last given again by itself.
#pragma once

#include <cstdint>
#include <vector>

// What a display-model call answers.
enum class VidResult {
  Ok,
  InvalidParams,  // a null surface, a rectangle outside a surface, surfaces that do not match
  Locked,         // the surface is locked by another caller
  Failed,         // a step of the device's set-up failed
};

struct VidRect {
  int32_t left, top, right, bottom;  // right and bottom exclusive
};

struct VidSurface {
  int32_t width = 0, height = 0, pitch = 0;
  std::vector<uint8_t> pixels;  // rows top-down, pitch bytes apart
  bool primary = false;
  bool locked = false;
  uint8_t keyIndex = 0;
  bool keySet = false;
  VidSurface* back = nullptr;  // the primary's attached back buffer
};

// The device: created once, then the mode is set. Tests can make the next call of a step
// fail (VidFailStep) to check the callers' failure paths.
enum class VidStep { None, Create, Mode, Primary, Attach };
void VidFailStep(VidStep step);  // VidStep::None clears
VidResult VidCreateDevice();
VidResult VidSetDisplayMode(int32_t width, int32_t height, int32_t bpp);
VidResult VidRestoreDisplayMode();
void VidReleaseDevice();
int VidDeviceExists();

// The primary surface with one back buffer.
VidResult VidCreatePrimary(VidSurface** primary);
VidResult VidGetAttachedBack(VidSurface* primary, VidSurface** back);
// The back buffer becomes visible (handed to the backend with the palette); drawing goes on
// into the other buffer, which keeps its last contents.
VidResult VidFlip(VidSurface* primary);
// The memory handed to the backend's present is the primary's, and it stays as it was shown
// until the next flip hands over another, unless the primary is written, locked or released
// first. A backend that keeps that memory instead of copying it names a function
// here, called just before any of those: the backend takes its copy then. Null (the start):
// nothing is called, and a backend must copy the frame as it is presented.
void VidSetBeforeShownChange(void (*beforeChange)());

// Off-screen surfaces.
VidSurface* VidCreateSurface(int32_t width, int32_t height);
void VidReleaseSurface(VidSurface* surface);  // the primary releases its back buffer with it
VidResult VidGetSize(VidSurface* surface, int32_t* width, int32_t* height);
VidResult VidSetColorKey(VidSurface* surface, uint8_t index);
// Fills the rectangle (or, with null, the whole surface) with one index.
VidResult VidFill(VidSurface* surface, const VidRect* rect, uint8_t index);
// Copies src's rectangle to (x, y) of dst at its own size; with `keyed`, source pixels equal
// to src's key index are skipped. The rectangle must lie inside both surfaces (the callers
// clip): otherwise InvalidParams and nothing is copied.
VidResult VidBltFast(VidSurface* dst, int32_t x, int32_t y, VidSurface* src, const VidRect& rect, bool keyed);
// Trades the two surfaces' pixel memories: each then holds what the other held, without a
// copy. Only for surfaces of the same width, height and pitch, neither of them the primary
// nor locked (InvalidParams otherwise, and nothing changes).
VidResult VidExchange(VidSurface* a, VidSurface* b);

// One row of a keyed copy: each of the width bytes of src that is not `key` is stored at the
// same place in dst, the others leave dst as it was. VidKeyedRow is the form the build uses
// (SSE2 where the machine has it, the portable form elsewhere); all three give the same bytes.
void VidKeyedRow(uint8_t* dst, const uint8_t* src, int32_t width, uint8_t key);
void VidKeyedRowPortable(uint8_t* dst, const uint8_t* src, int32_t width, uint8_t key);  // eight bytes at a time
void VidKeyedRowPlain(uint8_t* dst, const uint8_t* src, int32_t width, uint8_t key);     // byte by byte
VidResult VidLock(VidSurface* surface, uint8_t** bits, int32_t* pitch);
VidResult VidUnlock(VidSurface* surface);

// The screen palette: 256 entries of red, green, blue, flags; changed as a whole.
VidResult VidSetPalette(const uint8_t* entries);
const uint8_t* VidGetPalette();
