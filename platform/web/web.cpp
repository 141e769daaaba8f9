// The browser backend: the 8-bit frame drawn into a 640x480 <canvas> (the page scales it by
// CSS), keyboard events through the shared key table (the browser's own shortcuts left to
// it), pads through the Gamepad API and the page's touch buttons, focus loss as
// deactivation, a hidden page as a pause, the clock from performance.now. The game's own
// loop runs unchanged: its waits become emscripten_sleep (ASYNCIFY), which hands control
// back to the browser until the next frame is due. The player's files are the storage
// table's (storage.cpp). A `script=` in the page's address feeds input like the headless
// --script.
#include "platform/web/web.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <emscripten/html5.h>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/ext_config.h"
#include "platform/headless/script.h"
#include "platform/keys.h"
#include "platform/storage.h"
#include "platform/vk.h"
#include "platform/web/storage.h"

// ---- JavaScript side ---------------------------------------------------------------------
// (JavaScript bodies: kept out of clang-format, which would read them as C++.)
// clang-format off

// The page's on-screen buttons and the pads (the Gamepad API): every input that came since
// the last call, as pairs of (input code, 1 down / 0 up) into `out` (at most `max` pairs);
// returns the number of pairs. A touch button gives 1000 + its action. Pad buttons are read with the standard mapping; a pad that
// went away gives code -1.
EM_JS(int, web_take_input, (int* out, int max), {
  const q = Module.olvInput || (Module.olvInput = []);
  // Pads: each button and the left stick against what was seen at the last call.
  const pads = (navigator.getGamepads ? Array.from(navigator.getGamepads()) : []).filter(p => p && p.connected);
  const seen = Module.olvPads || (Module.olvPads = {});
  const map = [[0, 0], [1, 1], [2, 2], [3, 3], [4, 4], [5, 5], [6, 6], [7, 7], [9, 8], [8, 9],
               [12, 10], [13, 11], [14, 12], [15, 13]];
  const now = {};
  for (const p of pads) {
    const held = new Array(14).fill(false);
    for (const pair of map) {
      const b = p.buttons[pair[0]];
      if (b && (b.pressed || b.value > 0.5)) held[pair[1]] = true;
    }
    const ax = p.axes[0] || 0, ay = p.axes[1] || 0;
    if (ax < -0.5) held[12] = true;
    if (ax > 0.5) held[13] = true;
    if (ay < -0.5) held[10] = true;
    if (ay > 0.5) held[11] = true;
    const before = seen[p.index] || new Array(14).fill(false);
    for (let b = 0; b < 14; ++b)
      if (held[b] != before[b]) q.push([256 + b, held[b] ? 1 : 0]);
    now[p.index] = held;
  }
  for (const i in seen)
    if (!(i in now)) q.push([-1, 0]);
  Module.olvPads = now;
  let n = 0;
  while (q.length && n < max) {
    const item = q.shift();
    HEAP32[(out >> 2) + 2 * n] = item[0];
    HEAP32[(out >> 2) + 2 * n + 1] = item[1];
    ++n;
  }
  return n;
});

// The page's paste events (Ctrl+V, the browser's menu) hand their text to the game: kept
// until the next pump takes it. Listened to from the start on, on the whole document.
EM_JS(void, web_listen_paste, (), {
  document.addEventListener("paste", e => {
    const text = e.clipboardData ? e.clipboardData.getData("text/plain") : "";
    (Module.olvPasted || (Module.olvPasted = [])).push(String(text));
    e.preventDefault();
  });
});

// The oldest paste not taken yet, its first `limit` characters (the caller frees it), or null.
EM_JS(char*, web_take_paste, (int limit), {
  const q = Module.olvPasted;
  if (!q || !q.length) return 0;
  let text = q.shift();
  if (text.length > limit) text = text.slice(0, limit);  // the game cuts it to `limit` bytes
  const n = lengthBytesUTF8(text) + 1;
  const p = _malloc(n);
  stringToUTF8(text, p, n);
  return p;
});

// The system clipboard's text, asked of the browser (it may ask the player first: the game
// waits for the answer, at most 30 s), or null when it gives none.
EM_ASYNC_JS(char*, web_read_clipboard, (int limit), {
  let text = null;
  try {
    if (navigator.clipboard && navigator.clipboard.readText)
      text = await Promise.race([navigator.clipboard.readText(), new Promise(ok => setTimeout(() => ok(null), 30000))]);
  } catch (e) {
  }
  if (typeof text !== "string") return 0;
  if (text.length > limit) text = text.slice(0, limit);
  const n = lengthBytesUTF8(text) + 1;
  const p = _malloc(n);
  stringToUTF8(text, p, n);
  return p;
});

// Hands a text to the browser's clipboard where the page may write it (a click or key the
// browser counts as the player's own); a refusal leaves the clipboard as it was.
EM_JS(void, web_write_clipboard, (const char* text), {
  try {
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(UTF8ToString(text)).catch(() => {});
  } catch (e) {
  }
});

// The page's holds on the game: 1 while the game must stand still (the tab hidden, or the
// game taken over by another tab).
EM_JS(int, web_held_back, (), { return Module.olvHeldBack ? (Module.olvHeldBack() ? 1 : 0) : 0; });

// The film comes after the first frame (index.html): 1 once it is in place or failed to come.
EM_JS(int, web_late_files_ready, (), { return Module.olvLateReady ? (Module.olvLateReady() ? 1 : 0) : 1; });

// The opening film is shown once, at the start: once another scene came, its 9 MB go, at
// once (its buffer transferred to nothing) rather than whenever the collector comes.
EM_JS(void, web_drop_film, (), {
  try {
    const bytes = FS.lookupPath('/Bmp/Opening.mov').node.contents;
    FS.unlink('/Bmp/Opening.mov');
    if (bytes && bytes.buffer.transfer && bytes.byteLength === bytes.buffer.byteLength) bytes.buffer.transfer(0);
  } catch (e) {
  }
});

// The game ended (quit from the title, or a fatal error): the page says so and offers a start.
EM_JS(void, web_ended, (int status), { if (Module.olvEnded) Module.olvEnded(status); });

// The page's address parameter `name`, or null (the caller frees it).
EM_JS(char*, web_query_param, (const char* name), {
  const v = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (v === null) return 0;
  const n = lengthBytesUTF8(v) + 1;
  const p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});

// Draws one RGBA frame into the canvas.
EM_JS(void, web_present, (const uint8_t* rgba, int width, int height), {
  const c = Module.canvas;
  if (!c) return;
  if (!Module.olvCtx) Module.olvCtx = c.getContext('2d', {alpha : false});
  // One ImageData over the frame's pixels, made again only when they move (another pointer,
  // size, or the wasm memory grown): none is left behind per frame for the collector.
  let img = Module.olvImage;
  if (!img || img.data.buffer !== HEAPU8.buffer || img.data.byteOffset !== rgba || img.width !== width ||
      img.height !== height) {
    img = Module.olvImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
  }
  Module.olvCtx.putImageData(img, 0, 0);
  if (Module.olvFirstFrame) {
    const f = Module.olvFirstFrame;
    Module.olvFirstFrame = null;
    f();
  }
});

// 1 when the page's audio may play now; otherwise shows the start cover over the canvas.
EM_JS(int, web_audio_gate, (), { return Module.olvGate ? Module.olvGate() : 1; });

// A message for the player, shown on the page (the game goes on, or ends after it).
EM_JS(void, web_alert, (const char* text), {
  const t = UTF8ToString(text);
  console.warn('olv2: ' + t);
  if (Module.olvMessage) Module.olvMessage(t); else alert(t);
});

EM_JS(void, web_set_trace, (int on), { Module.olvTrace = !!on; });

// The scene the game shows now (the page fits its touch controls to it).
EM_JS(void, web_scene, (int scene), { if (Module.olvScene) Module.olvScene(scene); });

// An event of the stage editor ("editor stage ...", "editor link ...", "editor mode TOOL
// DIALOG"), for the page's trace and its touch buttons.
EM_JS(void, web_editor_event, (const char* text), {
  const t = UTF8ToString(text);
  if (Module.olvTrace) console.log('olv2: ' + t);
  if (Module.olvEditorEvent) Module.olvEditorEvent(t);
});

// The editor made a stage's link: the page offers its address to copy or share.
EM_JS(void, web_shared_link, (const char* link), { if (Module.olvSharedLink) Module.olvSharedLink(UTF8ToString(link)); });

// clang-format on

// ---- State -------------------------------------------------------------------------------

namespace {

constexpr uint32_t kClockStart = 1000000;  // nothing timed against the clock looks active at start
constexpr int kWidth = 640, kHeight = 480;
// The start cover waits on the first settled picture (the logo faded in), or this many frames.
constexpr uint32_t kCoverLatestFrame = 120;
// The page's touch buttons send kTouchBase + an action (platform/ext_config.h); the mouse
// or a finger on the picture sends kPointerBase + its buttons with x + 1024 * y.
constexpr int kTouchBase = 1000;
constexpr int kPointerBase = 2000;

struct State {
  PlatformConfig config;
  bool window = false;
  uint8_t held[kInputCodeCount] = {};  // keys and the pad buttons a script names
  HeadlessScript script;
  bool scripted = false;
  std::vector<int> releaseAfterFrame;        // script keys pressed for one frame
  uint32_t pressedAt[kInputCodeCount] = {};  // the frame a page button or pad press came before (+1)
  std::vector<int> releaseLater;             // taps let go before their frame ran
  uint32_t releaseFrame = 0;
  double pausedMs = 0;  // time spent behind the start cover or hidden, left out of the clock
  bool filmDropped = false;
  bool audioStarted = false;
  bool pastStart = false;  // the start hold (the cover, the film on its way) is over
  std::vector<uint8_t> rgba = std::vector<uint8_t>(size_t(kWidth) * kHeight * 4);
  std::vector<uint8_t> previous;  // the last frame's indices and palette, until the cover is passed
  std::string clipboard;          // the text of the last paste (or of a script's clipboard line)
  bool pasted = false;            // that text came with a paste not read yet
};

State* g = nullptr;
std::string g_givenScript;  // WebUseScript's, read at the start

void KeyDown(int code, bool repeat) { PlatformKeyPressed(code, repeat); }

// Keys the browser keeps for itself: reload, full screen, the developer tools.
bool BrowserKey(const EmscriptenKeyboardEvent* e) {
  return std::strcmp(e->key, "F5") == 0 || std::strcmp(e->key, "F11") == 0 || std::strcmp(e->key, "F12") == 0;
}

bool ModifierKey(const EmscriptenKeyboardEvent* e) {
  return std::strcmp(e->key, "Control") == 0 || std::strcmp(e->key, "Alt") == 0 || std::strcmp(e->key, "Meta") == 0 ||
         std::strcmp(e->key, "AltGraph") == 0;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  if (!g) return EM_FALSE;
  // Keys through the shared key table: the layout's letter, or the key's position.
  const int key = KeyFromDomEvent(e->key, e->code);
  if (type != EMSCRIPTEN_EVENT_KEYDOWN) {
    if (key) g->held[key] = 0;  // a release always counts, whatever was held with it
    return key && !ModifierKey(e) ? EM_TRUE : EM_FALSE;
  }
  // The browser's shortcuts reach the browser, and not the game: anything with Ctrl, Meta
  // or Alt (Alt+Enter is the page's full-screen switch, handled by the page script), F5,
  // F11, F12. The modifier keys themselves still count as held for the game.
  if (BrowserKey(e) || ((e->ctrlKey || e->metaKey || e->altKey) && !ModifierKey(e))) return EM_FALSE;
  if (!key) return EM_FALSE;
  g->held[key] = 1;
  KeyDown(key, e->repeat != 0);
  return ModifierKey(e) ? EM_FALSE : EM_TRUE;  // taken: no scrolling
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
  if (!g || !g->window) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_BLUR) {
    std::memset(g->held, 0, sizeof g->held);  // the key-ups go elsewhere now
    PlatformWindowActive(false);
  } else {
    PlatformWindowActive(true);
  }
  return EM_FALSE;
}

// A hidden page pauses play (the game's own pause, shown when the page comes back), and the
// game and its sound stand still until then (the page suspends the audio).
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (!g || !g->window) return EM_FALSE;
  if (e->hidden) {
    std::memset(g->held, 0, sizeof g->held);
    PlatformWindowHidden();
  }
  PlatformWindowActive(!e->hidden);
  return EM_FALSE;
}

// The page's buttons and the pads, since the last pump.
void TakeInput() {
  int pairs[64];
  const int n = web_take_input(pairs, 32);
  for (int i = 0; i < n; ++i) {
    int code = pairs[2 * i];
    const int down = pairs[2 * i + 1];
    if (code < 0) {
      PlatformPadRemoved();
      continue;
    }
    if (code >= kPointerBase) {
      PlatformPointer(down % 1024, down / 1024, (code - kPointerBase) & 3);
      continue;
    }
    if (code >= kTouchBase) {
      // A button of the page names an action: the key that gives it (the player's bindings).
      const std::vector<int>& sources = PlatformInputSources(ActionOf(code - kTouchBase).gameKey);
      if (code - kTouchBase >= kActionCount || sources.empty()) continue;
      code = sources.front();
    }
    if (code <= 0 || code >= kInputCodeCount) continue;
    if (down) {
      KeyDown(code, g->held[code] != 0);
      g->held[code] = 1;
      g->pressedAt[code] = PlatformFrameNumber() + 1;
    } else if (g->pressedAt[code] == PlatformFrameNumber() + 1) {
      g->releaseLater.push_back(code);  // a tap: held through the frame that runs next
    } else {
      g->held[code] = 0;
    }
  }
}

// Taps released once the frame after their press has run.
void ReleaseTaps() {
  std::vector<int> later;
  for (int code : g->releaseLater) {
    if (g->pressedAt[code] == PlatformFrameNumber() + 1) later.push_back(code);
    else g->held[code] = 0;
  }
  g->releaseLater.swap(later);
}

// Stands still while the page holds the game back (hidden, or taken over by another tab):
// the clock leaves that time out, as behind the start cover.
void StandStill() {
  if (!web_held_back()) return;
  const double from = emscripten_get_now();
  while (web_held_back()) emscripten_sleep(50);
  g->pausedMs += emscripten_get_now() - from;
}

int Start(const PlatformConfig& config) {
  g = new State;
  g->config = config;
  web_set_trace(config.trace ? 1 : 0);
  // The input script: the address's `script=`, else the one the program handed over (a
  // link's solution replayed).
  std::string text = g_givenScript;
  if (char* asked = web_query_param("script")) {
    text = asked;
    std::free(asked);
  }
  if (!text.empty()) {
    std::string error;
    uint32_t unusedClock = 0;  // the real clock cannot be set
    if (!g->script.Parse(text, &unusedClock, &error)) {
      std::fprintf(stderr, "script: %s\n", error.c_str());
      return 0;
    }
    g->scripted = true;
  }
  // The player's files: restored before the game reads any (a first visit finds none, and
  // the game writes its first-start settings itself).
  WebStorageStart();
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
  web_listen_paste();
  g->audioStarted = web_audio_gate() != 0;
  return 1;
}

void Stop() {
  if (!g) return;
  web_ended(PlatformExitStatus());
  WebStorageStop();
  delete g;
  g = nullptr;
}

int CreateWindow(const char*) {
  g->window = true;
  PlatformWindowCreated();
  PlatformWindowActive(true);
  return 1;
}

void DestroyWindow() {
  if (g) g->window = false;
}

// The script's keys for the frame that runs next (as the headless backend feeds them).
void FeedScript() {
  const uint32_t done = PlatformFrameNumber();
  if (!g->releaseAfterFrame.empty() && done >= g->releaseFrame) {
    for (int k : g->releaseAfterFrame) g->held[k] = 0;
    g->releaseAfterFrame.clear();
  }
  for (const HeadlessScript::Item& ev : g->script.Due(done)) {
    switch (ev.kind) {
      case HeadlessScript::Item::Down:
        KeyDown(ev.vkey, g->held[ev.vkey] != 0);
        g->held[ev.vkey] = 1;
        break;
      case HeadlessScript::Item::Up: g->held[ev.vkey] = 0; break;
      case HeadlessScript::Item::Press:
        KeyDown(ev.vkey, false);
        g->held[ev.vkey] = 1;
        g->releaseAfterFrame.push_back(ev.vkey);
        g->releaseFrame = done + 1;
        break;
      case HeadlessScript::Item::Clipboard: g->clipboard = ev.text; break;
      default: break;
    }
  }
}

// Each paste of the page: its text is the clipboard's now, and the game is asked to paste.
void TakePastes() {
  while (char* text = web_take_paste(int(kClipboardLimit))) {
    g->clipboard = text;
    g->pasted = true;
    std::free(text);
    PlatformPasteRequested();
  }
}

void Pump() {
  if (!g) return;
  WebMusicPoll();
  ReleaseTaps();
  TakeInput();
  TakePastes();
  if (g->scripted) FeedScript();
}

// A paste's own text; without one (the editor's menu, a pad or a touch asking) the browser's
// clipboard, else the text last pasted.
std::string ClipboardText(size_t limit) {
  if (!g) return {};
  if (!g->pasted && !g->scripted) {
    if (char* text = web_read_clipboard(int(limit))) {
      g->clipboard = text;
      std::free(text);
    }
  }
  g->pasted = false;
  return g->clipboard.substr(0, limit);
}

// The text is kept for the page's next paste as well, whether the browser took it or not.
void SetClipboardText(const std::string& text) {
  if (!g) return;
  g->clipboard = text;
  if (!g->scripted) web_write_clipboard(text.c_str());
}

// Hands control to the browser until the timeout, or until the music's end is due (so that
// its notice comes on time). Input arrives meanwhile through the event callbacks.
void Wait(uint32_t timeoutMs) {
  StandStill();
  uint32_t ms = timeoutMs == 0xFFFFFFFFu ? 50u : timeoutMs;
  if (const uint32_t due = WebMusicNextDue()) {
    const uint32_t now = WebClockNow();
    const uint32_t left = int32_t(due - now) > 0 ? due - now : 0;
    ms = std::min(ms, left);
  }
  emscripten_sleep(ms);
}

int KeyHeld(int code) { return g && code >= 0 && code < kInputCodeCount && g->held[code] ? 1 : 0; }

void MessageBox(const char* utf8) { web_alert(utf8); }

uint32_t Ticks() { return WebClockNow(); }

// Until the page may play sound, the game stops on its first settled picture (the logo
// faded in) under the page's "click or press a key" cover; the clock stands still meanwhile.
// The wait also covers the film still on its way.
void HoldForStart(const uint8_t* pixels, int pitch, const uint8_t* palette) {
  std::vector<uint8_t> now(size_t(kWidth) * kHeight + 1024);
  for (int y = 0; y < kHeight; ++y) std::memcpy(&now[size_t(y) * kWidth], pixels + size_t(y) * size_t(pitch), kWidth);
  std::memcpy(&now[size_t(kWidth) * kHeight], palette, 1024);
  // Settled: the same as the last frame, and a picture (not one colour, as before a fade-in).
  bool picture = false;
  const uint8_t* first = palette + now[0] * 4;
  for (size_t i = 1; i < size_t(kWidth) * kHeight && !picture; ++i)
    picture = std::memcmp(palette + now[i] * 4, first, 3) != 0;
  const bool settled = picture && now == g->previous;
  g->previous.swap(now);
  if (!settled && PlatformFrameNumber() < kCoverLatestFrame) return;
  g->previous.clear();
  const double from = emscripten_get_now();
  // The film, fetched after the first frame, is in place before the game goes on to it.
  while (!web_audio_gate() || !web_late_files_ready()) emscripten_sleep(30);
  g->pausedMs += emscripten_get_now() - from;
  g->pastStart = true;
  if (g->audioStarted) return;
  g->audioStarted = true;
  WebMusicResume();
}

void Present(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette) {
  if (!g || width != kWidth || height != kHeight) return;
  uint8_t* out = g->rgba.data();
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = pixels + size_t(y) * size_t(pitch);
    for (int x = 0; x < width; ++x, out += 4) {
      const uint8_t* c = palette + src[x] * 4;
      out[0] = c[0];
      out[1] = c[1];
      out[2] = c[2];
      out[3] = 255;
    }
  }
  web_present(g->rgba.data(), width, height);
  if (!g->pastStart) HoldForStart(pixels, pitch, palette);
}

void TraceEvent(const char* text) {
  if (!g) return;
  if (g->scripted) g->script.OnEvent(text, PlatformFrameNumber());
  if (std::strncmp(text, "scene ", 6) == 0) web_scene(std::atoi(text + 6));
  if (std::strncmp(text, "editor ", 7) == 0) {
    web_editor_event(text);
    // The link the editor just made, as it kept it for the player.
    std::string link;
    if (std::strncmp(text, "editor link ", 12) == 0 &&
        StorageLoad("MyStageLink.txt", 256 * 1024, &link) == StorageResult::Found) {
      while (!link.empty() && (link.back() == '\n' || link.back() == '\r')) link.pop_back();
      web_shared_link(link.c_str());
    }
  }
  // The program starts in the opening (scene 0) and never comes back to it.
  if (!g->filmDropped && std::strncmp(text, "scene ", 6) == 0 && std::strcmp(text, "scene 0") != 0) {
    g->filmDropped = true;
    web_drop_film();
  }
}

}  // namespace

uint32_t WebClockNow() {
  const double pausedMs = g ? g->pausedMs : 0;
  return uint32_t(uint64_t(emscripten_get_now() - pausedMs) + kClockStart);
}

bool WebAudioStarted() { return g && g->audioStarted; }

void WebUseScript(const std::string& script) { g_givenScript = script; }

namespace {

// The browser's clock cannot be set (a replay, the only caller, runs on the headless backend).
void FixedClock(uint32_t) {}

constexpr PlatformBackend kBackend = {
    .name = "web",
    .lifecycle = {.start = Start, .stop = Stop},
    .window = {.create = CreateWindow, .destroy = DestroyWindow, .messageBox = MessageBox},
    .video = {.present = Present},
    .input = {.pump = Pump, .keyHeld = KeyHeld, .traceEvent = TraceEvent},
    .clock = {.ticks = Ticks, .wait = Wait, .set = FixedClock},
    .clipboard = {.readText = ClipboardText, .writeText = SetClipboardText},
    .sound = {.init = WebSoundInit,
              .shutdown = WebSoundShutdown,
              .create = WebSoundCreate,
              .release = WebSoundRelease,
              .play = WebSoundPlay,
              .stop = WebSoundStop,
              .rewind = WebSoundRewind,
              .isPlaying = WebSoundIsPlaying,
              .setVolume = WebSoundSetVolume},
    .music = {.play = WebMusicPlay, .restart = WebMusicRestart, .stop = WebMusicStop, .setVolume = WebMusicSetVolume},
    .storage = {.load = WebStorageLoad,
                .save = WebStorageSave,
                .update = WebStorageUpdate,
                .available = WebStorageAvailable,
                .location = WebStorageLocation},
};
static_assert(PlatformBackendFilled(kBackend));

}  // namespace

const PlatformBackend* WebBackend() { return &kBackend; }
