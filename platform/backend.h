// What a backend provides behind platform.h. The shared parts (the message queue, the
// option parsing, the frame counter and the trace) live in platform/platform.cpp; each
// backend fills one of these tables. Outside platform/ only the program's entry
// (shell/main.cpp) and the tests include this header, to start a backend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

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
  bool infoOnly = false;  // --help or --version was answered: nothing starts, the program ends with 0
};

// What only some backends have (null entries are skipped).
struct PlatformBackendExtras {
  void (*setVolume)(int music, int effects);  // levels 0..100
};

struct PlatformBackend {
  const char* name;
  int (*start)(const PlatformConfig& config);  // 1 on success
  void (*stop)();
  int (*createWindow)(const char* title);
  void (*destroyWindow)();
  void (*pump)();                    // moves pending input into the message queue
  void (*wait)(uint32_t timeoutMs);  // sleeps until input or the timeout
  int (*keyHeld)(int vkey);
  void (*messageBox)(const char* utf8Text);
  uint32_t (*ticks)();
  void (*frameBegin)(uint32_t frameNumber);
  void (*present)(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette);
  int (*videoReset)();
  void (*traceEvent)(const char* text);  // a trace line was emitted (scripts may wait on it)
  // Sound and music (platform/<backend>/sound.cpp, music.cpp).
  int (*soundInit)();
  void (*soundShutdown)();
  PlatformSound* (*soundCreate)(const PlatformPcmFormat& format, const void* pcm, uint32_t bytes);
  void (*soundRelease)(PlatformSound* sound);
  void (*soundPlay)(PlatformSound* sound);
  void (*soundStop)(PlatformSound* sound);
  void (*soundRewind)(PlatformSound* sound);
  int (*soundIsPlaying)(PlatformSound* sound);
  // Music (platform.h): the backend finds the track's files by its name.
  bool (*musicPlay)(const char* track);
  bool (*musicRestart)();
  void (*musicStop)();
  // Headless only (null elsewhere): sets the virtual clock, so that a replay's clock readings
  // also drive the silent sounds and music.
  void (*setClock)(uint32_t ms);
  const PlatformBackendExtras* extras = nullptr;
};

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

// The exit status the program ends with after a normal close: 0, or 2 when a replay met an
// inconsistent recording, 3 when a headless script still waited when --frames ran out.
int PlatformExitStatus();
void PlatformSetExitStatus(int status);

// What the backends tell the platform layer, in the order it happened. A key press names the
// physical key or button: its virtual-key code (platform/keys.h names them all) or kPadBase +
// a pad button; the platform layer turns it into the key the game expects (the player's
// bindings, the volume keys).
void PlatformKeyPressed(int code, bool repeat);
void PlatformPadRemoved();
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
