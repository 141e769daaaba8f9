// The headless backend: no window, a virtual clock that moves only when the game waits,
// input from a script, frames kept in memory and optionally saved as PNG files.
#include "platform/headless/headless.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/backend.h"
#include "platform/vk.h"

void HeadlessMusicPoll();  // music.cpp

namespace {

struct ScriptEvent {
  uint32_t frame;
  enum Kind { Down, Up, Press } kind;
  int vkey;
};

struct State {
  PlatformConfig config;
  uint32_t clock = kHeadlessClockStart;
  bool window = false;
  bool closeSent = false;
  uint8_t held[256] = {};
  std::vector<ScriptEvent> script;  // sorted by frame
  size_t next = 0;
  std::vector<int> releaseAfterFrame;  // keys pressed for one frame
  uint32_t releaseFrame = 0;
  HeadlessFrame last;
  uint32_t presents = 0;
};

State g;

int KeyFromName(const std::string& name) {
  static const std::map<std::string, int> names = {
      {"enter", vk::Return}, {"return", vk::Return}, {"escape", vk::Escape}, {"esc", vk::Escape},
      {"left", vk::Left},    {"right", vk::Right},   {"up", vk::Up},         {"down", vk::Down},
      {"shift", vk::Shift},  {"space", vk::Space},   {"pause", vk::Pause},   {"backspace", vk::Back},
  };
  std::string lower;
  for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
  if (auto it = names.find(lower); it != names.end()) return it->second;
  if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    long v = std::strtol(name.c_str(), nullptr, 10);
    if (v > 0 && v < 256) return int(v);
  }
  return -1;
}

bool ParseScript(const std::string& text, std::vector<ScriptEvent>* out, uint32_t* clock, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream ls(line);
    std::string first, verb, key, extra;
    if (!(ls >> first)) continue;
    auto fail = [&](const std::string& why) {
      if (error) *error = "script line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (first == "clock") {
      unsigned long v;
      if (!(ls >> v) || (ls >> extra)) return fail("expected: clock MILLISECONDS");
      *clock = uint32_t(v);
      continue;
    }
    char* end = nullptr;
    unsigned long frame = std::strtoul(first.c_str(), &end, 10);
    if (*end || first.empty()) return fail("expected a frame number, got '" + first + "'");
    if (!(ls >> verb >> key) || (ls >> extra)) return fail("expected: FRAME down|up|press KEY");
    ScriptEvent ev{uint32_t(frame), ScriptEvent::Down, KeyFromName(key)};
    if (ev.vkey < 0) return fail("unknown key '" + key + "'");
    if (verb == "down") ev.kind = ScriptEvent::Down;
    else if (verb == "up") ev.kind = ScriptEvent::Up;
    else if (verb == "press") ev.kind = ScriptEvent::Press;
    else return fail("unknown action '" + verb + "' (down, up or press)");
    out->push_back(ev);
  }
  std::stable_sort(out->begin(), out->end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return true;
}

void KeyDown(int vkey, bool repeat) {
  PlatformQueuePush({PM_KEYDOWN, uint32_t(vkey), repeat ? (1u << 30) | 1u : 1u});
}

int Start(const PlatformConfig& config) {
  g = State{};
  g.config = config;
  if (!config.script.empty()) {
    std::ifstream f(config.script, std::ios::binary);
    if (!f) {
      std::fprintf(stderr, "cannot read script %s\n", config.script.c_str());
      return 0;
    }
    std::stringstream s;
    s << f.rdbuf();
    std::string error;
    if (!ParseScript(s.str(), &g.script, &g.clock, &error)) {
      std::fprintf(stderr, "%s: %s\n", config.script.c_str(), error.c_str());
      return 0;
    }
  }
  return 1;
}

void Stop() { g.window = false; }

int CreateWindow(const char*) {
  g.window = true;
  PlatformQueuePush({PM_CREATE, 0, 0});
  PlatformQueuePush({PM_ACTIVATEAPP, 1, 0});
  return 1;
}

void DestroyWindow() { g.window = false; }

// Feeds the script's events for the frame that runs next, and ends the run after --frames.
void Pump() {
  HeadlessMusicPoll();
  const uint32_t done = PlatformFrameNumber();
  if (!g.releaseAfterFrame.empty() && done >= g.releaseFrame) {
    for (int k : g.releaseAfterFrame) g.held[k] = 0;
    g.releaseAfterFrame.clear();
  }
  while (g.next < g.script.size() && g.script[g.next].frame <= done + 1) {
    const ScriptEvent& ev = g.script[g.next++];
    switch (ev.kind) {
      case ScriptEvent::Down:
        KeyDown(ev.vkey, g.held[ev.vkey] != 0);
        g.held[ev.vkey] = 1;
        break;
      case ScriptEvent::Up:
        g.held[ev.vkey] = 0;
        break;
      case ScriptEvent::Press:
        KeyDown(ev.vkey, false);
        g.held[ev.vkey] = 1;
        g.releaseAfterFrame.push_back(ev.vkey);
        g.releaseFrame = done + 1;
        break;
    }
  }
  if (g.window && !g.closeSent && g.config.frames >= 0 && done >= uint32_t(g.config.frames)) {
    g.closeSent = true;
    PlatformQueuePush({PM_CLOSE, 0, 0});
  }
}

void Wait(uint32_t timeoutMs) {
  // Time passes only while the game waits: exactly up to the moment it asked for.
  g.clock += timeoutMs == 0xFFFFFFFFu ? 20u : timeoutMs;
}

int KeyHeld(int vkey) {
  if (vkey == vk::Shift) return g.held[vk::Shift] ? 1 : 0;
  return g.held[vkey & 0xFF] ? 1 : 0;
}

void MessageBox(const char*) {}  // the text is already on stderr

uint32_t Ticks() { return g.clock; }

void FrameBegin(uint32_t) {}

void Present(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette) {
  HeadlessFrame& f = g.last;
  f.width = width;
  f.height = height;
  f.indices.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(&f.indices[size_t(y) * size_t(width)], pixels + size_t(y) * size_t(pitch), size_t(width));
  std::memcpy(f.palette, palette, sizeof f.palette);
  f.number = PlatformFrameNumber();
  ++g.presents;
  if (!g.config.shotDir.empty() && f.number % uint32_t(g.config.shotEvery) == 0) {
    char name[64];
    std::snprintf(name, sizeof name, "/frame%06u.png", f.number);
    if (!HeadlessWritePng(g.config.shotDir + name, f))
      std::fprintf(stderr, "cannot write %s%s\n", g.config.shotDir.c_str(), name);
  }
}

int VideoReset() { return 0; }

void TraceEvent(const char*) {}

}  // namespace

// Sound and music of the headless backend (sound.cpp).
int HeadlessSoundInit();
void HeadlessSoundShutdown();
PlatformSound* HeadlessSoundCreate(const PlatformPcmFormat& format, const void* pcm, uint32_t bytes);
void HeadlessSoundRelease(PlatformSound* sound);
void HeadlessSoundPlay(PlatformSound* sound);
void HeadlessSoundStop(PlatformSound* sound);
void HeadlessSoundRewind(PlatformSound* sound);
int HeadlessSoundIsPlaying(PlatformSound* sound);
uint32_t HeadlessMusicCommand(const char* command);

const PlatformBackend* HeadlessBackend() {
  static const PlatformBackend backend = {
      "headless", Start, Stop, CreateWindow, DestroyWindow, Pump, Wait, KeyHeld, MessageBox, Ticks, FrameBegin,
      Present, VideoReset, TraceEvent, HeadlessSoundInit, HeadlessSoundShutdown, HeadlessSoundCreate,
      HeadlessSoundRelease, HeadlessSoundPlay, HeadlessSoundStop, HeadlessSoundRewind, HeadlessSoundIsPlaying,
      HeadlessMusicCommand,
  };
  return &backend;
}

const HeadlessFrame& HeadlessLastFrame() { return g.last; }
uint32_t HeadlessPresentCount() { return g.presents; }
void HeadlessSetClock(uint32_t ms) { g.clock = ms; }
void HeadlessAdvanceClock(uint32_t ms) { g.clock += ms; }
void HeadlessPressKey(int vkey) {
  if (vkey > 0 && vkey < 256) KeyDown(vkey, false);
}
void HeadlessHoldKey(int vkey, bool down) {
  if (vkey > 0 && vkey < 256) g.held[vkey] = down ? 1 : 0;
}
bool HeadlessLoadScript(const std::string& text, std::string* error) {
  g.script.clear();
  g.next = 0;
  return ParseScript(text, &g.script, &g.clock, error);
}

uint32_t HeadlessClockNow() { return g.clock; }

bool HeadlessWritePng(const std::string& path, const HeadlessFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return false;
  FILE* fp = std::fopen(path.c_str(), "wb");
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
  return std::fclose(fp) == 0;
}
