// The SDL backend's parts beyond the window itself: gamepads, the volume bar over the
// window's picture and the window's remembered placement.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/backend.h"

// Gamepads (pad.cpp): the controller subsystem with SDL's built-in mappings, any number of
// pads, plugged in and out at any time.
void SdlPadStart();
void SdlPadStop();
// Reads the pads and plugs or unplugs them: their events are queued for the next poll.
void SdlPadUpdate();
// Every event passes here first: pads are opened and closed, their buttons become key-downs
// of the pad codes, window moves and resizes are remembered.
void SdlExtEvent(const SDL_Event& e);
// Held state of a pad button (codes from kPadBase) on any pad.
int SdlPadHeld(int code);

// The volume bar (overlay.cpp), drawn into the final 32-bit picture (rows `pitch` bytes
// apart; the first form: rows of `width` pixels) for a second after each volume key.
void SdlOverlayDraw(uint8_t* pixels, int pitch, int width, int height);
void SdlOverlayDraw(uint32_t* argb, int width, int height);
// True while the bar stands, and once more on the first frame after it went, so that the
// present path draws the whole picture again (under the bar too).
bool SdlOverlayNeedsFrame();

// The window's placement from the settings (window_state.cpp): size and position applied to
// the new window, full screen added to `fullscreen`. A size larger than the desktop is
// refused with a message.
void SdlWindowRestore(SDL_Window* window, bool* fullscreen);
// The window's placement as it is now, kept for the settings.
void SdlWindowRemember(SDL_Window* window);

// The backend's millisecond clock, the one its frames are timed by (the music's end too).
uint32_t SdlTicks();
