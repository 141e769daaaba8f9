#include "platform/sdl2/present.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <dirent.h>
#endif

#include "platform/backend.h"
#include "platform/frame_convert.h"
#include "platform/sdl2/sdl2_ext.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kMaxSpans = 32;

struct Video {
  SDL_Window* window = nullptr;
  VideoPath path = VideoPath::Surface;
  SDL_Renderer* renderer = nullptr;  // renderer path
  SDL_Texture* texture = nullptr;    // renderer path: the picture, 640x480 ARGB
  SDL_Surface* surface = nullptr;    // surface path: the window surface last drawn into
  int surfaceWidth = 0, surfaceHeight = 0;
  uint8_t shown[kWidth * kHeight] = {};  // the last frame handed in
  uint8_t palette[256 * 4] = {};
  uint32_t lut[256] = {};
  bool lutValid = false;
  bool haveFrame = false;
  bool whole = true;               // the whole window must be drawn again
  std::vector<uint32_t> unscaled;  // the picture at 1x, for a reduction
  uint32_t framesIn = 0, framesShown = 0;
};

Video* v = nullptr;

// What is drawn: the changed spans of the picture, or all of it (and the border).
struct Change {
  FrameSpan spans[kMaxSpans];
  int count = 0;
  bool whole = false;   // every row of the picture (after a palette change)
  bool border = false;  // and the border around it: the whole window
};

bool IsSoftwareRasterizer(const std::string& glRenderer) {
  static const char* const kNames[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SwiftShader"};
  for (const char* n : kNames)
    if (glRenderer.find(n) != std::string::npos) return true;
  return false;
}

// Why OpenGL could only rasterize in software here, seen without loading a GL driver (a probe
// renderer on a machine without a GPU loads the software rasterizer and its compiler for the
// whole run, tens of megabytes, though the window surface is then used): a video driver that
// shows nothing, software GL asked for in the environment, or on Linux no GPU device node at
// all (/dev/dri for the kernel's drivers, /dev/nvidia* for NVIDIA's own). Empty when a GPU may
// be there; the renderer probe then decides.
std::string NoGpuReason() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
    return std::string("video driver ") + driver;
  if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && std::strcmp(soft, "0") != 0)
    return "LIBGL_ALWAYS_SOFTWARE is set";
#if defined(__linux__)
  bool device = false;
  for (const char* folder : {"/dev/dri", "/dev"}) {
    DIR* d = opendir(folder);
    if (!d) continue;
    const bool dri = std::strcmp(folder, "/dev/dri") == 0;
    while (const dirent* e = readdir(d)) {
      const char* n = e->d_name;
      if (dri ? (std::strncmp(n, "renderD", 7) == 0 || std::strncmp(n, "card", 4) == 0)
              : std::strncmp(n, "nvidia", 6) == 0) {
        device = true;
        break;
      }
    }
    closedir(d);
    if (device) break;
  }
  if (!device) return "no GPU device (/dev/dri, /dev/nvidia*)";
#endif
  return std::string();
}

void BuildLut(const SDL_PixelFormat* format) {
  for (int i = 0; i < 256; ++i) {
    const uint8_t* e = &v->palette[i * 4];
    v->lut[i] = format ? SDL_MapRGB(format, e[0], e[1], e[2])
                       : 0xFF000000u | uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | uint32_t(e[2]);
  }
  v->lutValid = true;
}

// ---- Surface path ------------------------------------------------------------------------

// Writes the changed parts of the picture into the window surface. Returns false when the
// surface cannot be had.
bool WriteSurface(Change& c, PictureLayout* layout) {
  SDL_Surface* s = SDL_GetWindowSurface(v->window);
  if (!s) return false;
  if (s != v->surface || s->w != v->surfaceWidth || s->h != v->surfaceHeight) {
    v->surface = s;
    v->surfaceWidth = s->w;
    v->surfaceHeight = s->h;
    v->lutValid = false;
    c.border = true;
  }
  if (!v->lutValid) BuildLut(s->format);
  *layout = FitPicture(s->w, s->h, kWidth, kHeight);
  if (c.border) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    c.whole = true;
  }
  if (c.whole) {
    c.count = 1;
    c.spans[0] = FrameSpan{0, 0, kWidth, kHeight};
  }
  if (layout->width <= 0 || layout->height <= 0) return true;
  const bool direct = s->format->BytesPerPixel == 4 && layout->scale >= 1;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  if (direct) {
    uint8_t* origin = static_cast<uint8_t*>(s->pixels) + size_t(layout->y) * size_t(s->pitch) + size_t(layout->x) * 4;
    for (int i = 0; i < c.count; ++i)
      ConvertScaled(v->shown, kWidth, v->lut, c.spans[i], layout->scale, origin, s->pitch);
  } else {
    // A reduced picture (or a window format that is not 32-bit): the picture at 1x first,
    // then reduced or converted into place; all of it is shown again.
    v->unscaled.resize(size_t(kWidth) * kHeight);
    if (s->format->BytesPerPixel == 4) {
      ConvertPlain(v->shown, kWidth, v->lut, kWidth, kHeight, v->unscaled.data(), kWidth * 4);
      uint8_t* origin = static_cast<uint8_t*>(s->pixels) + size_t(layout->y) * size_t(s->pitch) + size_t(layout->x) * 4;
      ReduceSmooth(v->unscaled.data(), kWidth * 4, kWidth, kHeight, origin, s->pitch, layout->width, layout->height);
    } else {
      for (int i = 0; i < 256; ++i) {
        const uint8_t* e = &v->palette[i * 4];
        v->lut[i] = 0xFF000000u | uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | uint32_t(e[2]);
      }
      v->lutValid = false;
      ConvertPlain(v->shown, kWidth, v->lut, kWidth, kHeight, v->unscaled.data(), kWidth * 4);
      if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
      SDL_Surface* tmp = SDL_CreateRGBSurfaceWithFormatFrom(v->unscaled.data(), kWidth, kHeight, 32, kWidth * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
      if (tmp) {
        SDL_Rect to{layout->x, layout->y, layout->width, layout->height};
        SDL_BlitScaled(tmp, nullptr, s, &to);
        SDL_FreeSurface(tmp);
      }
      c.border = true;
      return true;
    }
    c.count = 1;
    c.spans[0] = FrameSpan{0, 0, kWidth, kHeight};
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return true;
}

// What stands over the picture in window pixels (the volume bar), into the window surface.
void DrawOverSurface() {
  SDL_Surface* s = SDL_GetWindowSurface(v->window);
  if (!s || s->format->BytesPerPixel != 4) return;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  SdlOverlayDraw(static_cast<uint8_t*>(s->pixels), s->pitch, s->w, s->h);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

void ShowSurface(const Change& c, const PictureLayout& layout) {
  if (c.border) {
    SDL_UpdateWindowSurface(v->window);
    return;
  }
  SDL_Rect rects[kMaxSpans];
  for (int i = 0; i < c.count; ++i) {
    const FrameSpan& s = c.spans[i];
    if (layout.scale >= 1) {
      rects[i] = SDL_Rect{layout.x + s.x0 * layout.scale, layout.y + s.y0 * layout.scale, (s.x1 - s.x0) * layout.scale,
                          (s.y1 - s.y0) * layout.scale};
    } else {
      rects[i] = SDL_Rect{layout.x, layout.y, layout.width, layout.height};
    }
  }
  SDL_UpdateWindowSurfaceRects(v->window, rects, c.count);
}

// ---- Renderer path -----------------------------------------------------------------------

bool CreateTexture() {
  if (v->texture) SDL_DestroyTexture(v->texture);
  v->texture = SDL_CreateTexture(v->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  return v->texture != nullptr;
}

// Converts the changed rows into the texture.
bool WriteTexture(Change& c) {
  if (!v->texture && !CreateTexture()) return false;
  if (!v->lutValid) BuildLut(nullptr);
  if (c.whole) {
    c.count = 1;
    c.spans[0] = FrameSpan{0, 0, kWidth, kHeight};
  }
  int top = kHeight, bottom = 0;
  for (int i = 0; i < c.count; ++i) {
    top = std::min(top, c.spans[i].y0);
    bottom = std::max(bottom, c.spans[i].y1);
  }
  if (top >= bottom) return true;
  SDL_Rect rows{0, top, kWidth, bottom - top};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(v->texture, &rows, &pixels, &pitch) != 0) return false;
  const uint8_t* src = v->shown + size_t(top) * kWidth;
  for (int i = 0; i < c.count; ++i) {
    FrameSpan s = c.spans[i];
    s.y0 -= top;
    s.y1 -= top;
    ConvertScaled(src, kWidth, v->lut, s, 1, static_cast<uint8_t*>(pixels), pitch);
  }
  // Anything over the picture comes with whole frames (VideoPresent), drawn at the picture's
  // own size and scaled with it.
  if (top == 0 && bottom == kHeight) SdlOverlayDraw(static_cast<uint8_t*>(pixels), pitch, kWidth, kHeight);
  SDL_UnlockTexture(v->texture);
  return true;
}

void ShowTexture() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(v->renderer, &w, &h) != 0) SDL_GetWindowSize(v->window, &w, &h);
  const PictureLayout layout = FitPicture(w, h, kWidth, kHeight);
  SDL_SetTextureScaleMode(v->texture, layout.scale >= 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_SetRenderDrawColor(v->renderer, 0, 0, 0, 255);
  SDL_RenderClear(v->renderer);
  const SDL_Rect to{layout.x, layout.y, layout.width, layout.height};
  SDL_RenderCopy(v->renderer, v->texture, nullptr, &to);
  SDL_RenderPresent(v->renderer);
}

// ---- Both --------------------------------------------------------------------------------

// Writes the change into the window's pixels, then shows it. Something drawn over the
// picture in window pixels belongs between the two steps (and makes the next frame whole
// again where it goes away: v->whole).
void Draw(Change& c) {
  if (v->whole) c.whole = c.border = true;
  v->whole = false;
  if (v->path == VideoPath::Surface) {
    PictureLayout layout;
    if (!WriteSurface(c, &layout)) {
      v->whole = true;
      return;
    }
    DrawOverSurface();
    ShowSurface(c, layout);
  } else {
    if (!WriteTexture(c)) {
      v->whole = true;
      return;
    }
    ShowTexture();
  }
  ++v->framesShown;
}

}  // namespace

const char* VideoPathName(VideoPath path) { return path == VideoPath::Surface ? "surface" : "renderer"; }

VideoChoice ChooseVideoPath() {
  VideoChoice c;
  if (const char* env = std::getenv("OLV2_VIDEO"); env && *env) {
    if (std::strcmp(env, "surface") == 0 || std::strcmp(env, "renderer") == 0) {
      c.path = std::strcmp(env, "surface") == 0 ? VideoPath::Surface : VideoPath::Renderer;
      c.why = std::string("OLV2_VIDEO=") + env;
      return c;
    }
    std::fprintf(stderr, "OLV2_VIDEO=%s is not surface or renderer; ignored\n", env);
  }
  if (std::string reason = NoGpuReason(); !reason.empty()) {
    c.why = reason + ": OpenGL would rasterize in software";
    return c;
  }
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = probe ? SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!r) {
    c.why = "no hardware-accelerated renderer";
  } else {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    std::string gl;
    if (info.name && std::strncmp(info.name, "opengl", 6) == 0) {
      using GetString = const unsigned char* (*)(unsigned);
      if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
        if (const unsigned char* s = getString(0x1F01 /* GL_RENDERER */)) gl = reinterpret_cast<const char*>(s);
    }
    const std::string name = std::string(info.name ? info.name : "?") + (gl.empty() ? "" : " on " + gl);
    if (!(info.flags & SDL_RENDERER_ACCELERATED) || std::strcmp(info.name ? info.name : "", "software") == 0) {
      c.why = "renderer " + name + " is not hardware accelerated";
    } else if (IsSoftwareRasterizer(gl)) {
      c.why = "renderer " + name + " rasterizes in software";
    } else {
      c.path = VideoPath::Renderer;
      c.why = "renderer " + name;
    }
  }
  if (r) SDL_DestroyRenderer(r);
  if (probe) SDL_DestroyWindow(probe);
  return c;
}

bool VideoOpen(SDL_Window* window, VideoPath path) {
  VideoClose();
  v = new Video;
  v->window = window;
  v->path = path;
  if (path == VideoPath::Renderer) {
    v->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!v->renderer) v->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!v->renderer || !CreateTexture()) {
      VideoClose();
      return false;
    }
  } else {
    // The window surface straight to the display (without this SDL may put it through a
    // renderer of its own, which is the cost this path avoids).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) {
      VideoClose();
      return false;
    }
  }
  return true;
}

void VideoClose() {
  if (!v) return;
  if (PlatformGetConfig().verbose) std::fprintf(stderr, "video: %u of %u frames shown\n", v->framesShown, v->framesIn);
  if (v->texture) SDL_DestroyTexture(v->texture);
  if (v->renderer) SDL_DestroyRenderer(v->renderer);
  delete v;
  v = nullptr;
}

void VideoPresent(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette) {
  if (!v || width != kWidth || height != kHeight || !pixels || !palette) return;
  ++v->framesIn;
  Change c;
  if (!v->haveFrame || std::memcmp(v->palette, palette, sizeof v->palette) != 0) {
    std::memcpy(v->palette, palette, sizeof v->palette);
    v->lutValid = false;
    c.whole = true;
  }
  if (!v->haveFrame || c.whole) {
    // All of it is drawn anyway (the first frame, or every frame of a fade): the frame is
    // only kept, without looking for what changed.
    for (int y = 0; y < kHeight; ++y) std::memcpy(&v->shown[size_t(y) * kWidth], pixels + size_t(y) * pitch, kWidth);
    v->haveFrame = true;
  } else {
    c.count = DiffFrame(pixels, pitch, v->shown, kWidth, kWidth, kHeight, c.spans, kMaxSpans);
  }
  // The volume bar stands over the picture for a second: whole frames while it does, and
  // one more when it goes.
  if (SdlOverlayNeedsFrame()) c.whole = c.border = true;
  if (!c.whole && !v->whole && c.count == 0) return;  // nothing changed: nothing to show
  Draw(c);
}

void VideoRedraw(bool textureLost) {
  if (!v) return;
  v->whole = true;
  if (textureLost && v->renderer && !CreateTexture()) return;
  if (!v->haveFrame) return;
  Change c;
  Draw(c);
}
