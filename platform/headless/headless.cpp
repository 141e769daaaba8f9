// The headless backend: no window, a virtual clock that moves only when the game waits,
// input from a script, frames kept in memory and optionally saved as PNG files.
#include "platform/headless/headless.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/filesys.h"
#include "base/regular_file.h"
#include "platform/backend.h"
#include "platform/folder_storage.h"
#include "platform/headless/audio.h"
#include "platform/headless/script.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "platform/vk.h"

namespace {

struct State {
  PlatformConfig config;
  uint32_t clock = kHeadlessClockStart;
  bool window = false;
  bool closeSent = false;
  uint8_t held[kInputCodeCount] = {};  // keys and pad buttons
  HeadlessScript script;
  std::vector<int> releaseAfterFrame;  // keys pressed for one frame
  uint32_t releaseFrame = 0;
  HeadlessFrame last;
  uint32_t presents = 0;
  // The shown memory whose indices `last` does not hold yet (null when it does): the display
  // model keeps it unchanged until it calls TakeShownFrame.
  const uint8_t* shown = nullptr;
  int shownPitch = 0;
  bool told = false;            // the display model calls TakeShownFrame (between Start and Stop)
  HeadlessVolumeLevels volume;  // the levels the platform layer set, for tests
  bool shotFailed = false;      // a frame of --shot could not be written (said once)
  std::string clipboard;        // what the script's clipboard lines put there
};

State g;
bool g_copyAtPresent = false;

// Copies the indices of the frame last shown into `last`, once.
void TakeShownFrame() {
  if (!g.shown) return;
  HeadlessFrame& f = g.last;
  f.indices.resize(size_t(f.width) * size_t(f.height));
  if (g.shownPitch == f.width)  // rows without padding: one block
    std::memcpy(f.indices.data(), g.shown, f.indices.size());
  else
    for (int y = 0; y < f.height; ++y)
      std::memcpy(&f.indices[size_t(y) * size_t(f.width)], g.shown + size_t(y) * size_t(g.shownPitch), size_t(f.width));
  g.shown = nullptr;
}

void KeyDown(int code, bool repeat) { PlatformKeyPressed(code, repeat); }

int Start(const PlatformConfig& config) {
  g = State{};
  g.config = config;
  // A frame is copied only when it is asked for or its memory is about to change.
  VidSetBeforeShownChange(TakeShownFrame);
  g.told = true;
  if (!config.shotDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(config.shotDir, ec);
    if (ec) {
      std::fprintf(stderr, "cannot create %s: %s\n", config.shotDir.c_str(), ec.message().c_str());
      return 0;
    }
  }
  if (!config.script.empty()) {
    // Only a regular file: a pipe or device is not waited on.
    std::string text;
    if (!ReadRegularFile(config.script.c_str(), size_t(64) << 20, &text)) {
      std::fprintf(stderr, "cannot read script %s\n", config.script.c_str());
      return 0;
    }
    std::string error;
    if (!g.script.Parse(text, &g.clock, &error)) {
      std::fprintf(stderr, "%s: %s\n", config.script.c_str(), error.c_str());
      return 0;
    }
  }
  return 1;
}

void Stop() {
  TakeShownFrame();
  VidSetBeforeShownChange(nullptr);
  g.told = false;
  g.window = false;
}

int CreateWindow(const char*) {
  g.window = true;
  if (g.config.replay.empty()) {  // a replay delivers the recorded messages instead
    PlatformWindowCreated();
    PlatformWindowActive(true);
  }
  return 1;
}

void DestroyWindow() { g.window = false; }

// Feeds the script's events for the frame that runs next, and ends the run after --frames.
void Pump() {
  if (g.config.replay.empty()) HeadlessMusicPoll();  // a replay has the recorded notices
  const uint32_t done = PlatformFrameNumber();
  if (!g.releaseAfterFrame.empty() && done >= g.releaseFrame) {
    for (int k : g.releaseAfterFrame) g.held[k] = 0;
    g.releaseAfterFrame.clear();
  }
  for (const HeadlessScript::Item& ev : g.script.Due(done)) {
    switch (ev.kind) {
      case HeadlessScript::Item::Down:
        KeyDown(ev.vkey, g.held[ev.vkey] != 0);
        g.held[ev.vkey] = 1;
        break;
      case HeadlessScript::Item::Up: g.held[ev.vkey] = 0; break;
      case HeadlessScript::Item::Pointer: PlatformPointer(ev.x, ev.y, ev.buttons); break;
      case HeadlessScript::Item::Clipboard: g.clipboard = ev.text; break;
      case HeadlessScript::Item::Press:
        KeyDown(ev.vkey, false);
        g.held[ev.vkey] = 1;
        g.releaseAfterFrame.push_back(ev.vkey);
        g.releaseFrame = done + 1;
        break;
      default: break;
    }
  }
  if (g.window && !g.closeSent && g.config.frames >= 0 && done >= uint32_t(g.config.frames)) {
    g.closeSent = true;
    if (const HeadlessScript::Item* w = g.script.Waiting()) {
      std::fprintf(stderr, "script line %d: still waiting for '%s' after %u frames\n", w->line, w->text.c_str(), done);
      PlatformSetExitStatus(3);
    }
    PlatformCloseRequested();
  }
}

void Wait(uint32_t timeoutMs) {
  // Time passes only while the game waits: exactly up to the moment it asked for.
  g.clock += timeoutMs == 0xFFFFFFFFu ? 20u : timeoutMs;
}

int KeyHeld(int code) { return code >= 0 && code < kInputCodeCount && g.held[code] ? 1 : 0; }

std::string ClipboardText(size_t limit) { return g.clipboard.substr(0, limit); }
// The text written stays for the next paste, and the trace says how long it is.
void SetClipboardText(const std::string& text) {
  g.clipboard = text;
  PlatformTrace("clipboard written %u bytes", unsigned(text.size()));
}

void NoMessageBox(const char*) {}  // no display: the text is already on stderr

uint32_t Ticks() { return g.clock; }

void Present(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette) {
  HeadlessFrame& f = g.last;
  // The indices are taken later, from the memory given here (the primary's, which the display
  // model keeps as it is until it calls TakeShownFrame); the frame before is not needed.
  g.shown = pixels;
  g.shownPitch = pitch;
  f.width = width;
  f.height = height;
  std::memcpy(f.palette, palette, sizeof f.palette);
  f.number = PlatformFrameNumber();
  ++g.presents;
  if (g_copyAtPresent || !g.told) TakeShownFrame();
  if (!g.config.shotDir.empty() && f.number % uint32_t(g.config.shotEvery) == 0) {
    TakeShownFrame();
    char name[64];
    std::snprintf(name, sizeof name, "/frame%06u.png", f.number);
    // A frame that cannot be written in full leaves no file (a 0-byte or cut PNG).
    if (!HeadlessWritePng(g.config.shotDir + name, f)) {
      const int error = errno;
      ::unlink((g.config.shotDir + name).c_str());
      errno = error;
      if (!g.shotFailed) PlatformOutputFailed(g.config.shotDir + name + " (and perhaps later frames)");
      g.shotFailed = true;
    }
  }
}

void TraceEvent(const char* text) { g.script.OnEvent(text, PlatformFrameNumber()); }

// Nothing is heard, but the levels are kept: tests check that the volume keys reach them.
void SetMusicVolume(int level) { g.volume.music = level; }
void SetEffectsVolume(int level) { g.volume.effects = level; }

constexpr PlatformBackend kBackend = {
    .name = "headless",
    .lifecycle = {.start = Start, .stop = Stop},
    .window = {.create = CreateWindow, .destroy = DestroyWindow, .messageBox = NoMessageBox},
    .video = {.present = Present},
    .input = {.pump = Pump, .keyHeld = KeyHeld, .traceEvent = TraceEvent},
    .clock = {.ticks = Ticks, .wait = Wait, .set = HeadlessSetClock},
    .clipboard = {.readText = ClipboardText, .writeText = SetClipboardText},
    .sound = {.init = HeadlessSoundInit,
              .shutdown = HeadlessSoundShutdown,
              .create = HeadlessSoundCreate,
              .release = HeadlessSoundRelease,
              .play = HeadlessSoundPlay,
              .stop = HeadlessSoundStop,
              .rewind = HeadlessSoundRewind,
              .isPlaying = HeadlessSoundIsPlaying,
              .setVolume = SetEffectsVolume},
    .music = {.play = HeadlessMusicPlay,
              .restart = HeadlessMusicRestart,
              .stop = HeadlessMusicStop,
              .setVolume = SetMusicVolume},
    .storage = {.load = SaveFolderLoad,
                .save = SaveFolderSave,
                .update = SaveFolderUpdate,
                .available = SaveFolderAvailable,
                .location = SaveFolderLocation},
};
static_assert(PlatformBackendFilled(kBackend));

}  // namespace

const PlatformBackend* HeadlessBackend() { return &kBackend; }

const HeadlessFrame& HeadlessLastFrame() {
  TakeShownFrame();
  return g.last;
}
void HeadlessCopyAtPresent(bool on) { g_copyAtPresent = on; }
uint32_t HeadlessPresentCount() { return g.presents; }
HeadlessVolumeLevels HeadlessVolume() { return g.volume; }
void HeadlessSetClock(uint32_t ms) { g.clock = ms; }
void HeadlessAdvanceClock(uint32_t ms) { g.clock += ms; }
void HeadlessPressKey(int vkey) {
  if (vkey > 0 && vkey < kInputCodeCount) KeyDown(vkey, false);
}
void HeadlessHoldKey(int vkey, bool down) {
  if (vkey > 0 && vkey < kInputCodeCount) g.held[vkey] = down ? 1 : 0;
}
void HeadlessSetClipboard(const std::string& text) { g.clipboard = text; }
const std::string& HeadlessClipboard() { return g.clipboard; }
bool HeadlessLoadScript(const std::string& text, std::string* error) { return g.script.Parse(text, &g.clock, error); }

uint32_t HeadlessClockNow() { return g.clock; }

bool HeadlessWritePng(const std::string& path, const HeadlessFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return false;
  FILE* fp = fsys::CreateStream(path);
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<uint8_t> row(size_t(frame.width) * 3);
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    return false;
  }
  png_init_io(png, fp);
  png_set_IHDR(png, info, uint32_t(frame.width), uint32_t(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const uint8_t c = frame.indices[size_t(y) * size_t(frame.width) + size_t(x)];
      row[size_t(x) * 3] = frame.palette[c * 4];
      row[size_t(x) * 3 + 1] = frame.palette[c * 4 + 1];
      row[size_t(x) * 3 + 2] = frame.palette[c * 4 + 2];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  const bool written = std::fflush(fp) == 0 && !std::ferror(fp);
  return std::fclose(fp) == 0 && written;
}
