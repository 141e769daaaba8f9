// The operating-system facilities the game calls on, as one small interface. No SDL type
// appears here or above. Two backends implement it: SDL2 (a real window, sound and music)
// and headless (virtual clock, scripted input, frames kept in memory). One is chosen once at
// start, from the command line (PlatformStartWith, platform/backend.h).
#pragma once

#include <cstdint>
#include <string>

// ---- Start and end ----------------------------------------------------------------------

// Releases the backend (window, audio device). Safe to call more than once.
void PlatformStop();

// The absolute path of the running program, empty when unknown.
std::string PlatformExePath();

// ---- Window and messages ----------------------------------------------------------------

enum PlatformMessageType : uint32_t {
  PM_NONE = 0,
  PM_CREATE,       // the window was created (sent once, from PlatformCreateWindow)
  PM_ACTIVATEAPP,  // wParam: 1 the window became shown/focused, 0 it lost the focus
  PM_KEYDOWN,      // wParam: virtual-key code; lParam: bit 30 set for an auto-repeat
  PM_CLOSE,        // the user or the system asks the window to close
  PM_MUSICNOTIFY,  // wParam: 1 (successful) when the current music track reached its end
  PM_QUIT,         // posted by PlatformPostQuit: the message loop ends with wParam
  PM_PADREMOVED,   // a gamepad was unplugged
  PM_VOLUME,       // wParam: the new master volume 0..100 (acted on by the platform layer)
};

struct PlatformMessage {
  uint32_t type = PM_NONE;
  uint32_t wParam = 0;
  uint32_t lParam = 0;
};

// Creates the one window titled `title` (mouse pointer hidden). Returns 1 on success.
// PM_CREATE and the first PM_ACTIVATEAPP are queued by it.
int PlatformCreateWindow(const char* title);
// Destroys the window; no message is queued for it (the caller runs its own destroy step).
void PlatformDestroyWindow();
// 1 when a message waits, without removing it.
int PlatformPeekMessage();
// Removes the next message into `msg`; 1 when there was one, 0 when the queue is empty.
int PlatformGetMessage(PlatformMessage* msg);
// Queues a message for the loop (e.g. the quit message).
void PlatformPostMessage(const PlatformMessage& msg);
// Sleeps until a message arrives or `timeoutMs` milliseconds have passed (0xFFFFFFFF: no
// limit). The headless backend advances its virtual clock instead of sleeping.
void PlatformWaitMessage(uint32_t timeoutMs);

// 1 while the key is held down (the state of the keyboard now, like an asynchronous read).
// Every physical key or pad button bound to `vkey` counts (see platform/ext_config.h).
int PlatformKeyHeld(int vkey);

// The letter key the player pressed for a PM_KEYDOWN: a key bound to an action arrives as the
// action's key, while typing (names, secret words) wants the letter itself.
inline uint32_t PlatformTypedKey(uint32_t key, uint32_t keyData) {
  const uint32_t pressed = (keyData >> 16) & 0xFFu;
  return pressed ? pressed : key;
}

// Shows a blocking message box with a Shift-JIS text (a stop icon and an OK button) where a
// display exists; the text is always written to stderr as well, in UTF-8.
void PlatformMessageBox(const char* sjisText);

// ---- Clock -------------------------------------------------------------------------------

// Milliseconds, 32-bit, wrapping: like the system's millisecond timer. The SDL2 build counts
// from the machine's boot; headless runs start well above 15000 (settable by a script).
uint32_t PlatformTicks();
// The same clock as read by the frame loop to decide when the next frame is due. (Kept apart
// from PlatformTicks so that a replay can reproduce exactly when frames ran, however often
// the loop looked at the clock while it waited.)
uint32_t PlatformFrameClock();

// ---- Frames ------------------------------------------------------------------------------

// Called by the frame loop each time a frame is about to run (before the scene handler).
// The headless backend counts frames here and feeds scripted input; --record logs here.
void PlatformFrameBegin();
// Called by the frame loop when a frame has run: the trace and a recording are flushed, so a
// program killed from outside keeps them up to its last frame.
void PlatformFrameEnd();
// The number of frames begun so far (the first frame is 1 once it has begun).
uint32_t PlatformFrameNumber();

// Shows one finished frame: `pixels` are 8-bit indices, rows top-down, `pitch` bytes apart;
// `palette` holds 256 entries of red, green, blue, flags.
void PlatformPresent(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette);
// 1 once after the display device lost the contents of its video memory (a renderer reset):
// the display model then marks its video-memory surfaces lost.
int PlatformVideoReset();

// ---- Trace -------------------------------------------------------------------------------

// One trace line for --trace (printed on stdout as "frame N <text>"); scripts can also wait
// for such events. Does nothing unless tracing or a script listens.
void PlatformTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// An event only scripts see (never printed): fine-grained happenings such as the child
// reaching a cell ("child X Y"), which a script can `wait` for.
void PlatformEvent(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// ---- Sound -------------------------------------------------------------------------------

struct PlatformSound;  // one PCM buffer with one voice

struct PlatformPcmFormat {
  int channels = 1;  // 1 or 2
  int samplesPerSec = 22050;
  int bitsPerSample = 16;  // 8 (unsigned) or 16 (signed little-endian)
};

// Opens the sound device. Returns 1 when sound is available, 0 when the machine has no sound
// device: the game then runs silently (every sound call below still works and keeps time).
int PlatformSoundInit();
void PlatformSoundShutdown();
// Copies `bytes` bytes of PCM into a new sound buffer; null when the format is not usable.
PlatformSound* PlatformSoundCreate(const PlatformPcmFormat& format, const void* pcm, uint32_t bytes);
void PlatformSoundRelease(PlatformSound* sound);
// Plays from the current position; a playing sound just continues.
void PlatformSoundPlay(PlatformSound* sound);
void PlatformSoundStop(PlatformSound* sound);
// Moves the play position to the start.
void PlatformSoundRewind(PlatformSound* sound);
int PlatformSoundIsPlaying(PlatformSound* sound);

// ---- Music -------------------------------------------------------------------------------

// The music device: takes the command strings "close all", "open <path> type sequencer
// alias BGM" and "play BGM from 0 notify". Returns 0 on success, nonzero on failure. When a
// track started with "notify" reaches its natural end, a PM_MUSICNOTIFY with wParam 1 is
// queued (never for a track that was closed or replaced).
uint32_t PlatformMusicCommand(const char* command);
