// The window's identity: its icon, read from the data set (Icons/64.png, drawn by the
// build), and its class name, the desktop entry's id, so that desktops match the window to
// its entry and show the icon.
#include "platform/sdl2/icon.h"

#include <SDL.h>
#include <png.h>

#include <cstdlib>
#include <vector>

#include "base/filesys.h"

void SdlSetWindowClass() {
  // Read when the video subsystem starts (the X11 WM_CLASS, the Wayland app id): SDL 2.26
  // reads them from the environment, later versions as hints. A value the user set wins.
  for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
    fsys::SetEnvDefault(name, OLV2_APP_ID);
    SDL_SetHint(name, OLV2_APP_ID);
  }
}

void SdlSetWindowIcon(SDL_Window* window, const char* pngPath) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, pngPath)) return;  // no icon: the desktop's own
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return;
  }
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), int(image.width), int(image.height), 32,
                                                         int(image.width) * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
