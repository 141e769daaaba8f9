// What a backend provides behind platform.h. The shared parts (the message queue, the
// option parsing, the frame counter and the trace) live in platform/platform.cpp; each
// backend fills one PlatformBackend, a table per service. Outside platform/ only the
// program's entry (shell/main.cpp) and the tests include this header, to start a backend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/storage.h"

struct PlatformConfig {
  bool headless = false;
  bool fullscreen = false;
  bool trace = false;
  bool verbose = false;  // the backend tells on stderr how it shows frames
  long frames = -1;      // headless: stop after this many frames (-1: no limit)
  std::string script;    // headless: scripted input
  std::string shotDir;   // headless: PNG frames
  long shotEvery = 1;
  std::string record;     // windowed: save the session's input and clock
  std::string replay;     // headless: replay a recorded session
  std::string lang;       // --lang: the language of this run's texts (empty: the kept one)
  bool infoOnly = false;  // --help or --version was answered: nothing starts, the program ends with 0
};

// A backend is a set of service tables, each filled by name (designated initialisers) in the
// backend's own file. Every slot is filled: a backend without a facility fills the slot with a
// function that does nothing on purpose and says so in its name (FixedClock, IgnoreTraceEvent).
// PlatformBackendFilled checks that in each backend (a static_assert) and at start.

// Starting and ending the backend.
struct PlatformLifecycleService {
  int (*start)(const PlatformConfig& config);  // 1 on success
  void (*stop)();
};

// The one window, and the message box shown on a fatal error.
struct PlatformWindowService {
  int (*create)(const char* title);
  void (*destroy)();
  void (*messageBox)(const char* utf8Text);
};

// Showing frames.
struct PlatformVideoService {
  void (*present)(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette);
};

// Input: moving pending events into the message queue, the keys held now.
struct PlatformInputService {
  void (*pump)();  // moves pending input (and the music's end notices) into the message queue
  int (*keyHeld)(int vkey);
  void (*traceEvent)(const char* text);  // a trace line was emitted (scripted input may wait on it)
};

// The millisecond clock, and waiting on it.
struct PlatformClockService {
  uint32_t (*ticks)();
  void (*wait)(uint32_t timeoutMs);  // sleeps until input or the timeout
  // Sets the clock to a recorded reading, so that a replay's readings also drive the
  // backend's own timing (the headless sounds and music); a real clock ignores it.
  void (*set)(uint32_t ms);
};

// The clipboard's text (platform.h, PlatformClipboardText): at most `limit` bytes of it;
// writeText puts a text there (PlatformSetClipboardText).
struct PlatformClipboardService {
  std::string (*readText)(size_t limit);
  void (*writeText)(const std::string& text);
};

// Sound effects (platform/<backend>/sound.cpp).
struct PlatformSoundService {
  int (*init)();
  void (*shutdown)();
  PlatformSound* (*create)(const PlatformPcmFormat& format, const void* pcm, uint32_t bytes);
  void (*release)(PlatformSound* sound);
  void (*play)(PlatformSound* sound);
  void (*stop)(PlatformSound* sound);
  void (*rewind)(PlatformSound* sound);
  int (*isPlaying)(PlatformSound* sound);
  void (*setVolume)(int level);  // 0..100 for every effect
};

// Music by track name (platform.h; platform/<backend>/music.cpp): the backend chooses the
// file it plays under the data folder, and reports a track's natural end with
// PlatformMusicEnded.
struct PlatformMusicService {
  bool (*play)(const char* track, bool loops);
  bool (*restart)();
  void (*stop)();
  void (*setVolume)(int level);  // 0..100
};

// The player's files by name (platform/storage.h): where they live is the backend's choice.
struct PlatformStorageService {
  StorageResult (*load)(const char* name, size_t limit, std::string* bytes);
  bool (*save)(const char* name, const void* data, size_t size);                // atomic; kept once it returns true
  bool (*update)(const char* name, size_t limit, const StorageChange& change);  // read-change-save, locked
  bool (*available)();
  std::string (*location)(const char* name);
};

struct PlatformBackend {
  const char* name;
  PlatformLifecycleService lifecycle;
  PlatformWindowService window;
  PlatformVideoService video;
  PlatformInputService input;
  PlatformClockService clock;
  PlatformClipboardService clipboard;
  PlatformSoundService sound;
  PlatformMusicService music;
  PlatformStorageService storage;
};

// True when every slot of every table is filled (a slot added above is added here too).
constexpr bool PlatformBackendFilled(const PlatformBackend& b) {
  const auto& l = b.lifecycle;
  const auto& w = b.window;
  const auto& v = b.video;
  const auto& i = b.input;
  const auto& c = b.clock;
  const auto& p = b.clipboard;
  const auto& s = b.sound;
  const auto& m = b.music;
  const auto& f = b.storage;
  const bool lifecycle = l.start && l.stop;
  const bool window = w.create && w.destroy && w.messageBox;
  const bool video = v.present;
  const bool input = i.pump && i.keyHeld && i.traceEvent;
  const bool clock = c.ticks && c.wait && c.set;
  const bool clipboard = p.readText && p.writeText;
  const bool sound =
      s.init && s.shutdown && s.create && s.release && s.play && s.stop && s.rewind && s.isPlaying && s.setVolume;
  const bool music = m.play && m.restart && m.stop && m.setVolume;
  const bool storage = f.load && f.save && f.update && f.available && f.location;
  return b.name && lifecycle && window && video && input && clock && clipboard && sound && music && storage;
}

// Backend tables (platform/sdl2, platform/headless; platform/web in the browser build only).
const PlatformBackend* SdlBackend();
const PlatformBackend* HeadlessBackend();
const PlatformBackend* WebBackend();

// Parses the options that belong to the platform (--headless, --fullscreen, --frames,
// --script, --shot, --shot-every, --trace, --verbose, --record, --replay) out of argv and starts the
// backend: the windowed one unless --headless or --replay was given or no windowed backend
// is linked (the tests). The arguments that are not ours are returned in `rest` in their
// order. Returns 1 on success; 0 after printing a message: the caller exits with status 2,
// or with 0 when PlatformGetConfig().infoOnly (--help, --version on stdout).
int PlatformStartWith(int argc, char** argv, std::vector<std::string>* rest, const PlatformBackend* windowed,
                      const PlatformBackend* headless);

// The command line of the session (the stage file of test play, or empty). A recording stores
// it; a replay without one takes the recorded one, and refuses one that differs (false with
// a message in `error`).
bool PlatformSessionCommandLine(std::string* commandLine, std::string* error);
// The language of the session's texts: `chosen` (the code the program picked), which a
// recording stores; a replay of a recording that stored one takes the recorded one instead.
std::string PlatformSessionLanguage(const std::string& chosen);

// The exit status the program ends with after a normal close: 0, or 2 when a replay met an
// inconsistent recording, 3 when a headless script still waited when --frames ran out, 4
// when an output asked for could not be written.
int PlatformExitStatus();
void PlatformSetExitStatus(int status);
// An output the user asked for (a recording, a frame, the trace) could not be written: said
// once per `what` on stderr with the system's reason, and the program ends with status 4.
void PlatformOutputFailed(const std::string& what);
// From the start on, SIGTERM and SIGHUP close the program as a closed window does (everything
// pending is saved on the way out).
void PlatformCatchEndSignals();
// Has `wake` called from the end signals' handler (null: no longer), so that a backend whose
// wait for input is endless (an inactive window) ends it and the close is seen at once.
// `wake` may do only what a signal handler may: write into a pipe, say.
void PlatformWakeOnEndSignal(void (*wake)());

// What the backends tell the platform layer, in the order it happened. A key press names the
// physical key or button: its virtual-key code (platform/keys.h names them all) or kPadBase +
// a pad button; the platform layer turns it into the key the game expects (the player's
// bindings, the volume keys).
void PlatformKeyPressed(int code, bool repeat);
// The mouse moved or a button changed, at (x, y) on the 640x480 picture (kept inside it).
void PlatformPointer(int x, int y, int buttons);
// The player asked to paste: queued as PM_PASTE. (Ctrl+V pressed is one such request, taken
// by the platform layer; the browser's page makes the others.)
void PlatformPasteRequested();
void PlatformPadRemoved();
// The page or window was hidden (the browser's tab): play pauses, as for an unplugged pad.
void PlatformWindowHidden();
void PlatformWindowActive(bool active);
void PlatformCloseRequested();
void PlatformWindowCreated();
// The track started last reached its natural end (queued as PM_MUSICNOTIFY).
void PlatformMusicEnded();
// Any other message, queued as it is (tests).
void PlatformQueuePush(const PlatformMessage& msg);
const PlatformConfig& PlatformGetConfig();

// Shift-JIS text to UTF-8, for messages shown or printed by the backends.
std::string PlatformSjisToUtf8(const char* sjis);
