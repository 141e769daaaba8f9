// The window's placement kept between runs: size and position of the window as last seen
// windowed (the client area's, the picture's top left on the desktop), whether it was full
// screen, and whether it was maximised.
#include <cstdio>

#include "platform/ext_config.h"
#include "platform/sdl2/sdl2_ext.h"

namespace {
bool g_restoring = false;  // placement events caused by the restore itself are not news

// Whether the window manager has told the window's frame yet (X11: _NET_FRAME_EXTENTS).
bool BordersKnown(SDL_Window* window) {
  int top = 0, left = 0, bottom = 0, right = 0;
  return SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && (top || left || bottom || right);
}
}  // namespace

void SdlWindowRestore(SDL_Window* window, bool* fullscreen) {
  const ExtConfig& c = PlatformExtConfig();
  if (!window || !c.hasWindow) return;
  g_restoring = true;
  SDL_DisplayMode desktop{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (c.width > 0 && c.height > 0) {
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) == 0 &&
        (c.width > desktop.w || c.height > desktop.h)) {
      std::fprintf(stderr,
                   "Olv2Ext.ini line %d: a window of %dx%d is larger than the desktop (%dx%d); line ignored, the "
                   "default size is used\n",
                   c.sizeLine, c.width, c.height, desktop.w, desktop.h);
    } else {
      SDL_SetWindowSize(window, c.width, c.height);
    }
  }
  // The position only when some display still shows the window's top left corner.
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0 && c.x >= r.x && c.y >= r.y && c.x < r.x + r.w && c.y < r.y + r.h) {
      SDL_SetWindowPosition(window, c.x, c.y);
      break;
    }
  }
  if (c.fullscreen) *fullscreen = true;
  g_restoring = false;
}

void SdlWindowShown(SDL_Window* window) {
  const ExtConfig& c = PlatformExtConfig();
  if (!window || !c.hasWindow) return;
  g_restoring = true;
  // Before the window is shown nobody knows the frame a window manager puts around it, so
  // the position given then places the frame, not the client area, which lands lower and to
  // the right by the frame's size (at every start again). Once the frame is known (within a
  // moment of showing), the client area is put where it was left.
  if (!c.fullscreen) {
    for (int i = 0; i < 50 && !BordersKnown(window); ++i) {
      SDL_PumpEvents();
      SDL_Delay(4);
    }
    SDL_PumpEvents();  // the frame's own move, if it came with it
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    if (BordersKnown(window) && (x != c.x || y != c.y)) SDL_SetWindowPosition(window, c.x, c.y);
  }
  if (c.maximized && !c.fullscreen) SDL_MaximizeWindow(window);
  g_restoring = false;
}

void SdlWindowRemember(SDL_Window* window) {
  if (g_restoring) return;
  const uint32_t flags = SDL_GetWindowFlags(window);
  const ExtConfig& c = PlatformExtConfig();
  const bool fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  if (flags & SDL_WINDOW_MINIMIZED) return;
  if (fullscreen || (flags & SDL_WINDOW_MAXIMIZED)) {
    // Full screen or maximised: the windowed placement stays as it was; a maximised window
    // (not full screen) opens maximised again.
    const bool maximized = fullscreen ? c.maximized : true;
    if (c.hasWindow) PlatformRememberWindow(c.x, c.y, c.width, c.height, fullscreen, maximized);
    return;
  }
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  if (w > 0 && h > 0) PlatformRememberWindow(x, y, w, h, false, false);
}
