// The display model: a software stand-in for the 8-bit full-screen display the game draws
// to. Surfaces are 8-bit palette indices with a pitch; copies are rectangle copies with an
// optional source colour key; a primary surface with one back buffer is flipped once per
// frame and handed, with the 256-entry palette, to the backend to show. Video-memory
// surfaces and the primary can be lost (the device reset, or a test asks for it): every
// operation on a lost surface answers VID_SURFACELOST until VidRestore.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t VID_OK = 0;
constexpr int32_t VID_SURFACELOST = int32_t(0x887601C2u);
constexpr int32_t VID_INVALIDPARAMS = int32_t(0x80070057u);
constexpr int32_t VID_WASSTILLDRAWING = int32_t(0x8876021Cu);  // locked surface in use
constexpr int32_t VID_GENERIC = int32_t(0x80004005u);

struct VidRect {
  int32_t left, top, right, bottom;  // right and bottom exclusive
};

struct VidSurface {
  int32_t width = 0, height = 0, pitch = 0;
  std::vector<uint8_t> pixels;  // rows top-down, pitch bytes apart
  bool videoMemory = false;
  bool primary = false;
  bool lost = false;
  bool locked = false;
  uint8_t keyIndex = 0;
  bool keySet = false;
  VidSurface* back = nullptr;  // the primary's attached back buffer
};

// The device: created once, then the mode is set. Tests can make the next call of a step
// fail (VidFailStep) to check the callers' failure paths.
enum VidStep { VID_STEP_CREATE = 1, VID_STEP_COOPERATIVE, VID_STEP_MODE, VID_STEP_PRIMARY, VID_STEP_ATTACH };
void VidFailStep(int step);  // 0 clears
int32_t VidCreateDevice();
int32_t VidSetCooperativeLevel();
int32_t VidSetDisplayMode(int32_t width, int32_t height, int32_t bpp);
int32_t VidRestoreDisplayMode();
void VidReleaseDevice();
int VidDeviceExists();

// The primary surface with one back buffer.
int32_t VidCreatePrimary(VidSurface** primary);
int32_t VidGetAttachedBack(VidSurface* primary, VidSurface** back);
// The back buffer becomes visible (handed to the backend with the palette); drawing goes on
// into the other buffer, which keeps its last contents.
int32_t VidFlip(VidSurface* primary);
// The memory handed to the backend's present is the primary's, and it stays as it was shown
// until the next flip hands over another, unless the primary is written, locked, restored or
// released first. A backend that keeps that memory instead of copying it names a function
// here, called just before any of those: the backend takes its copy then. Null (the start):
// nothing is called, and a backend must copy the frame as it is presented.
void VidSetBeforeShownChange(void (*beforeChange)());

// Off-screen surfaces.
VidSurface* VidCreateSurface(int32_t width, int32_t height, bool videoMemory);
void VidReleaseSurface(VidSurface* surface);  // the primary releases its back buffer with it
int32_t VidGetSize(VidSurface* surface, int32_t* width, int32_t* height);
int32_t VidSetColorKey(VidSurface* surface, uint8_t index);
// Fills the rectangle (or, with null, the whole surface) with one index.
int32_t VidFill(VidSurface* surface, const VidRect* rect, uint8_t index);
// Copies src's rectangle to (x, y) of dst at its own size; with `keyed`, source pixels equal
// to src's key index are skipped. The rectangle must lie inside both surfaces (the callers
// clip): otherwise VID_INVALIDPARAMS and nothing is copied.
int32_t VidBltFast(VidSurface* dst, int32_t x, int32_t y, VidSurface* src, const VidRect& rect, bool keyed);
// Trades the two surfaces' pixel memories: each then holds what the other held, without a
// copy. Only for surfaces of the same width, height and pitch, neither of them the primary
// nor locked (VID_INVALIDPARAMS otherwise, and nothing changes); VID_SURFACELOST while either
// is lost.
int32_t VidExchange(VidSurface* a, VidSurface* b);

// One row of a keyed copy: each of the width bytes of src that is not `key` is stored at the
// same place in dst, the others leave dst as it was. VidKeyedRow is the form the build uses
// (SSE2 where the machine has it, the portable form elsewhere); all three give the same bytes.
void VidKeyedRow(uint8_t* dst, const uint8_t* src, int32_t width, uint8_t key);
void VidKeyedRowPortable(uint8_t* dst, const uint8_t* src, int32_t width, uint8_t key);  // eight bytes at a time
void VidKeyedRowPlain(uint8_t* dst, const uint8_t* src, int32_t width, uint8_t key);     // byte by byte
int32_t VidLock(VidSurface* surface, uint8_t** bits, int32_t* pitch);
int32_t VidUnlock(VidSurface* surface);
// Gives a lost surface its memory back; its contents are undefined (zeros here) until redrawn.
int32_t VidRestore(VidSurface* surface);
// Marks one surface lost (tests), or every video-memory surface and the primary (a device reset).
void VidMakeLost(VidSurface* surface);
void VidLoseVideoMemory();

// The screen palette: 256 entries of red, green, blue, flags; changed as a whole.
int32_t VidSetPalette(const uint8_t* entries);
const uint8_t* VidGetPalette();
