// The SDL2 backend: one resizable window showing the 640x480 8-bit frame at the largest
// integer scale that fits, centred (present.cpp), key events as virtual-key codes, the
// millisecond clock.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/filesys.h"
#include "platform/backend.h"
#include "platform/folder_storage.h"
#include "platform/frame_convert.h"
#include "platform/keys.h"
#include "platform/sdl2/audio.h"
#include "platform/sdl2/icon.h"
#include "platform/sdl2/present.h"
#include "platform/sdl2/sdl2_ext.h"
#include "platform/vk.h"

namespace {

struct State {
  PlatformConfig config;
  bool videoUp = false;
  SDL_Window* window = nullptr;
  bool videoOpen = false;
  bool fullscreen = false;
  // Enter pressed with Alt toggled full screen: it is not held for the game until let go.
  bool enterForWindow = false;
};

State* g = nullptr;

// A key event's key, through the shared key table: a symbol that is a character (letters,
// digits, minus, equals, Enter, Escape...) by that character, so that letters follow the
// keyboard's layout; any other symbol is SDL's scancode of the key it stands for.
int KeyFromSdl(const SDL_Keysym& k) {
  const SDL_Keycode c = k.sym;
  if (c & SDLK_SCANCODE_MASK) return KeyFromUsage(int(c & ~SDLK_SCANCODE_MASK));
  return KeyFromChar(int(c));
}

// The end signals' wake-up. SIGTERM and SIGHUP send SDL no event, and an inactive window waits
// for events without end; the handler writes a byte into a pipe (all a handler may do), and a
// thread of the backend's own, asleep on the pipe's other end, turns it into an SDL event,
// which ends the wait at once (SDL_PushEvent may be called from any thread). The pipe is made
// once and kept for the program's life, so that the handler never writes into a descriptor
// closed (and perhaps reused) under it.
constexpr char kWake = 'w', kWakeStop = 'q';
int g_wakePipe[2] = {-1, -1};
volatile std::sig_atomic_t g_wakeWrite = -1;
SDL_Thread* g_wakeThread = nullptr;
Uint32 g_wakeEvent = Uint32(-1);

void WakeFromSignal() {
  const int fd = g_wakeWrite;
  if (fd >= 0 && ::write(fd, &kWake, 1) < 0) {
    // Nothing to be done in a handler; the pipe is full only when wakes are pending anyway.
  }
}

int WakeThread(void*) {
  for (;;) {
    char c = 0;
    const auto n = ::read(g_wakePipe[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == kWakeStop) return 0;
    SDL_Event e{};
    e.type = g_wakeEvent;
    SDL_PushEvent(&e);
  }
}

void StartSignalWake() {
  if (g_wakePipe[0] < 0 && !fsys::MakePipe(g_wakePipe)) return;
  if (g_wakeEvent == Uint32(-1)) g_wakeEvent = SDL_RegisterEvents(1);
  if (g_wakeEvent == Uint32(-1)) return;
  g_wakeThread = SDL_CreateThread(WakeThread, "olv2-end-wake", nullptr);
  if (!g_wakeThread) return;
  g_wakeWrite = g_wakePipe[1];
  PlatformWakeOnEndSignal(WakeFromSignal);
}

void StopSignalWake() {
  PlatformWakeOnEndSignal(nullptr);
  g_wakeWrite = -1;
  if (!g_wakeThread) return;
  if (::write(g_wakePipe[1], &kWakeStop, 1) == 1) SDL_WaitThread(g_wakeThread, nullptr);
  else SDL_DetachThread(g_wakeThread);
  g_wakeThread = nullptr;
}

int Start(const PlatformConfig& config) {
  g = new State;
  g->config = config;
  g->fullscreen = config.fullscreen;
  SdlSetWindowClass();
  // Without a display the window cannot be made; the game then ends with its own message.
  g->videoUp = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (g->videoUp) SdlPadStart();
  if (g->videoUp) StartSignalWake();
  return 1;
}

void DestroyWindow() {
  if (!g) return;
  // Goes before SDL_DestroyWindow, because the renderer and its texture are tied to the window.
  VideoClose();
  g->videoOpen = false;
  if (g->window) SDL_DestroyWindow(g->window);
  g->window = nullptr;
}

void Stop() {
  if (!g) return;
  DestroyWindow();
  StopSignalWake();
  SdlPadStop();
  SDL_Quit();
  delete g;
  g = nullptr;
}

// FULLSCREEN_DESKTOP keeps the desktop's resolution, so only the picture's scale changes. Flag 0
// goes back to a window.
void ApplyFullscreen() { SDL_SetWindowFullscreen(g->window, g->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

// Where and how large the window opens: centred, at the largest integer scale of the
// picture (at least 2) that the desktop's usable area holds.
struct WindowPlacement {
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int width = 1280, height = 960;
  bool fullscreen = false;
};

WindowPlacement DefaultPlacement() {
  WindowPlacement p;
  int scale = 2;
  SDL_Rect usable;
  // A usable area of 3840x2100 gives min(6, 4) = 4, a window of 2560x1920. One of 1024x768 gives
  // 1, raised to 2. If the query fails, scale stays 2.
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) scale = std::max(2, std::min(usable.w / 640, usable.h / 480));
  p.width = 640 * scale;
  p.height = 480 * scale;
  p.fullscreen = g->fullscreen;
  return p;
}

// The window is made without a renderer of its own when frames go to its surface; the path
// is chosen first, by what the machine has.
int CreateWindow(const char* title) {
  if (!g->videoUp) return 0;
  const VideoChoice choice = ChooseVideoPath();
  const WindowPlacement place = DefaultPlacement();
  g->window = SDL_CreateWindow(title, place.x, place.y, place.width, place.height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!g->window) return 0;
  SdlSetWindowIcon(g->window, "Icons/64.png");
  SDL_SetWindowMinimumSize(g->window, 160, 120);
  VideoPath path = choice.path;
  if (!VideoOpen(g->window, path)) {
    path = path == VideoPath::Renderer ? VideoPath::Surface : VideoPath::Renderer;
    if (!VideoOpen(g->window, path)) return 0;
  }
  g->videoOpen = true;
  if (PlatformGetConfig().verbose)
    std::fprintf(stderr, "video: %s (%s)\n", path == VideoPath::Surface ? "window surface" : "renderer",
                 path == choice.path ? choice.why.c_str() : "the chosen path could not be set up");
  PlatformTrace("video %s", VideoPathName(path));
  SDL_ShowCursor(SDL_DISABLE);
  g->fullscreen = place.fullscreen;
  SdlWindowRestore(g->window, &g->fullscreen);  // after the renderer, which may make the window anew
  if (g->fullscreen) ApplyFullscreen();
  SDL_ShowWindow(g->window);
  SdlWindowShown(g->window);
  PlatformWindowCreated();
  return 1;
}

void Translate(const SDL_Event& e) {
  SdlExtEvent(e);
  switch (e.type) {
    case SDL_QUIT: PlatformCloseRequested(); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: PlatformWindowActive(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: PlatformWindowActive(false); break;
        case SDL_WINDOWEVENT_CLOSE: PlatformCloseRequested(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: VideoRedraw(); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
        if (!e.key.repeat) {
          g->fullscreen = !g->fullscreen;
          ApplyFullscreen();
        }
        g->enterForWindow = true;
        break;
      }
      if (const int key = KeyFromSdl(e.key.keysym)) PlatformKeyPressed(key, e.key.repeat != 0);
      break;
    }
    case SDL_KEYUP:
      if (e.key.keysym.sym == SDLK_RETURN) g->enterForWindow = false;
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Window points to the picture's pixels, through the layout the picture is shown in.
      int w = 0, h = 0, x = 0, y = 0;
      SDL_GetWindowSize(g->window, &w, &h);
      const uint32_t held = SDL_GetMouseState(&x, &y);
      const PictureLayout l = FitPicture(w, h, 640, 480);
      if (l.width <= 0 || l.height <= 0) break;
      const int buttons = (held & SDL_BUTTON_LMASK ? 1 : 0) | (held & SDL_BUTTON_RMASK ? 2 : 0);
      PlatformPointer((x - l.x) * 640 / l.width, (y - l.y) * 480 / l.height, buttons);
      break;
    }
    case SDL_RENDER_DEVICE_RESET:
    case SDL_RENDER_TARGETS_RESET:
      // Only the renderer's texture is gone: the window is drawn again from the frame kept.
      VideoRedraw(e.type == SDL_RENDER_DEVICE_RESET);
      break;
    default: break;
  }
}

void Pump() {
  // Ahead of the guard, so music is polled even without a display.
  SdlMusicPoll();
  if (!g || !g->videoUp) return;
  // Before the loop, so pad events raised here are handled in this same pump.
  SdlPadUpdate();
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
}

void Wait(uint32_t timeoutMs) {
  if (!g || !g->videoUp) return;
  // An endless wait (an inactive window) ends with the next event; SIGTERM and SIGHUP end it
  // too, through the end signals' wake-up (without it, as a last resort, it looks every
  // quarter second).
  if (timeoutMs == 0xFFFFFFFFu) SDL_WaitEventTimeout(nullptr, g_wakeThread ? -1 : 250);
  else SDL_WaitEventTimeout(nullptr, int(std::min<uint32_t>(timeoutMs, 0x7FFFFFFF)));
}

// A key of the table is held when the key of its symbol is down (found through the layout,
// as key events are), or its second position (the keypad's, the right-hand modifier).
int KeyHeld(int code) {
  if (!g || !g->videoUp) return 0;
  if (code >= kPadBase) return SdlPadHeld(code);
  const KeyInfo* k = KeyOf(code);
  if (!k) return 0;
  int n = 0;
  const Uint8* state = SDL_GetKeyboardState(&n);
  auto down = [&](int s) { return s > 0 && s < n && state[s]; };
  const SDL_Keycode sym = k->ch ? SDL_Keycode(k->ch) : SDL_Keycode(SDL_SCANCODE_TO_KEYCODE(SDL_Scancode(k->usage[0])));
  const int main = int(SDL_GetScancodeFromKey(sym));
  // Alt+Enter belongs to the window (full screen): the main Enter key is not held for the game
  // while Alt is, nor after a toggle until it is let go.
  const bool forWindow = code == vk::Return && (g->enterForWindow || (SDL_GetModState() & KMOD_ALT));
  return (down(main) && !forWindow) || down(k->usage[1]) ? 1 : 0;
}

void MessageBox(const char* utf8) {
  if (g && g->videoUp) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tarvelo2", utf8, nullptr);
}

uint32_t Ticks() {
  // Milliseconds since the machine booted, 32-bit and wrapping like the system timer.
  return uint32_t(fsys::BootMilliseconds());
}

void Present(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette) {
  if (g && g->videoOpen) VideoPresent(pixels, pitch, width, height, palette);
}

// The desktop's clipboard (X11 or Wayland selection, the Windows clipboard), through SDL.
std::string ClipboardText(size_t limit) {
  if (!g || !g->videoUp || !SDL_HasClipboardText()) return {};
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string out(text, strnlen(text, limit));
  SDL_free(text);
  return out;
}

void SetClipboardText(const std::string& text) {
  if (g && g->videoUp) SDL_SetClipboardText(text.c_str());
}

// Scripted input is the headless backend's: a trace line means nothing here.
void IgnoreTraceEvent(const char*) {}
// The real clock cannot be set (only a replay sets one, and a replay runs headless).
void FixedClock(uint32_t) {}

constexpr PlatformBackend kBackend = {
    .name = "SDL2",
    .lifecycle = {.start = Start, .stop = Stop},
    .window = {.create = CreateWindow, .destroy = DestroyWindow, .messageBox = MessageBox},
    .video = {.present = Present},
    .input = {.pump = Pump, .keyHeld = KeyHeld, .traceEvent = IgnoreTraceEvent},
    .clock = {.ticks = Ticks, .wait = Wait, .set = FixedClock},
    .clipboard = {.readText = ClipboardText, .writeText = SetClipboardText},
    .sound = {.init = SdlSoundInit,
              .shutdown = SdlSoundShutdown,
              .create = SdlSoundCreate,
              .release = SdlSoundRelease,
              .play = SdlSoundPlay,
              .stop = SdlSoundStop,
              .rewind = SdlSoundRewind,
              .isPlaying = SdlSoundIsPlaying,
              .setVolume = SdlSoundSetVolume},
    .music = {.play = SdlMusicPlay, .restart = SdlMusicRestart, .stop = SdlMusicStop, .setVolume = SdlMusicSetVolume},
    .storage = {.load = SaveFolderLoad,
                .save = SaveFolderSave,
                .update = SaveFolderUpdate,
                .available = SaveFolderAvailable,
                .location = SaveFolderLocation},
};
static_assert(PlatformBackendFilled(kBackend));

}  // namespace

uint32_t SdlTicks() { return Ticks(); }

const PlatformBackend* SdlBackend() { return &kBackend; }
