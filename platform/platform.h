// The operating-system facilities the game calls on, as one small interface. No SDL type
// appears here or above. Three backends implement it: SDL2 (a real window, sound and music),
// headless (virtual clock, scripted input, frames kept in memory) and the browser's (the web
// build only). One is chosen once at start (PlatformStartWith, platform/backend.h), and
// fills a table per service. The player's files are read and saved through platform/storage.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// ---- Start and end ----------------------------------------------------------------------

// Releases the backend (window, audio device). Safe to call more than once.
void PlatformStop();

// The absolute path of the running program, empty when unknown.
std::string PlatformExePath();

// ---- Window and messages ----------------------------------------------------------------

// The numbers are kept in recordings (platform/record.h): a new kind gets a new number.
enum PlatformMessageType : uint32_t {
  PM_NONE = 0,
  PM_CREATE,       // the window was created (sent once, from PlatformCreateWindow)
  PM_ACTIVATEAPP,  // value: 1 the window became shown/focused, 0 it lost the focus
  PM_KEYDOWN,      // key, keyData: a key or pad button was pressed
  PM_CLOSE,        // the user or the system asks the window to close
  PM_MUSICNOTIFY,  // value: 1 (successful) when the current music track reached its natural end
  PM_QUIT,         // posted by PlatformPostQuit: the message loop ends with value
  PM_PADREMOVED,   // a gamepad was unplugged
  PM_VOLUME,       // value: the new master volume 0..100 (acted on by the platform layer)
  PM_HIDDEN,       // the game's page was hidden (the browser's tab): play pauses
  PM_POINTER,      // pointer: the mouse (or a touch) on the 640x480 picture
  PM_PASTE,        // the player asked to paste (Ctrl+V, the page's paste): PlatformClipboardText
};

// Where the pointer is on the picture, and its buttons.
struct PointerState {
  int x = 0, y = 0;  // 0..639, 0..479
  int buttons = 0;   // bit 0 the left button or a touch, bit 1 the right one
};

// What comes with a key press besides the key the game expects for it.
struct KeyData {
  // 'A'..'Z' when the key pressed was that letter key, whatever action it is bound to, so that
  // typing (names, secret words) gets the letter itself; 0 for every other key or button.
  uint32_t letter = 0;
  bool repeat = false;  // an auto-repeat of a key held down
  // The key-down carries the physical input code itself (a key, or kPadBase + a pad button),
  // unmapped: the one input taken while PlatformCaptureInput was on.
  bool captured = false;
};

struct PlatformMessage {
  PlatformMessage(uint32_t type_ = PM_NONE, uint32_t value_ = 0) : type(type_), value(value_) {}
  uint32_t type = PM_NONE;
  uint32_t value = 0;  // PM_ACTIVATEAPP, PM_MUSICNOTIFY, PM_QUIT, PM_VOLUME (above)
  // PM_KEYDOWN: the virtual-key code the game expects (the key's own, or that of the action
  // it is bound to; 0 for a letter key bound to no action), and the rest of the press.
  uint32_t key = 0;
  KeyData keyData;
  PointerState pointer;  // PM_POINTER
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
// While on, the next key or button pressed (not an auto-repeat) arrives as a key-down of its
// physical input code with keyData.captured set, unmapped and not acted on (not even the
// volume keys); capturing then ends by itself. Binding a key in the options uses it.
void PlatformCaptureInput(bool on);

// The text on the system's clipboard, as UTF-8 (empty when it holds none, or no text): the
// desktop's clipboard, the text the browser's page was last handed in a paste, a headless
// script's `clipboard` line. At most kClipboardLimit bytes are taken; a recording keeps what
// was read, and its replay reads the same.
std::string PlatformClipboardText();
constexpr size_t kClipboardLimit = 256 * 1024;
// Puts `text` (UTF-8) on the system's clipboard: the desktop's, the browser's where the page
// is allowed to write it (and kept for the page's next paste either way), the headless
// backend's own (a later paste reads it back). Nothing happens during a replay.
void PlatformSetClipboardText(const std::string& text);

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
// The frame is counted here (scripted input is fed by the frame number); --record logs here.
void PlatformFrameBegin();
// Called by the frame loop when a frame has run: the trace and a recording are flushed, so a
// program killed from outside keeps them up to its last frame.
void PlatformFrameEnd();
// The number of frames begun so far (the first frame is 1 once it has begun).
uint32_t PlatformFrameNumber();

// Shows one finished frame: `pixels` are 8-bit indices, rows top-down, `pitch` bytes apart;
// `palette` holds 256 entries of red, green, blue, flags.
void PlatformPresent(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette);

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

// One track plays at a time. A track is named by its file name without folder or extension
// ("Main"); the backend chooses the file it plays under the data folder (the current
// directory) and keeps time by the MIDI file Midi/<name>.mid.
//
// Starts `track` from its first note in place of whatever played, which never reports an end.
// When the track reaches its natural end a PM_MUSICNOTIFY with value 1 is queued, once.
// Returns false when the track cannot be played (no such file, no music device): nothing
// plays then, and the game goes on silently. `loops` says whether the game will restart the
// track at its end notice: a player that must prepare a loop ahead of the end (the decoder is
// told before it gets there) prepares one only then, and a track that does not loop is played
// to the end of its release. It changes nothing of when the end notice comes.
bool PlatformMusicPlay(const char* track, bool loops);
// Plays the track last started again from its first note, with the same end notice (a loop).
// false when there is none: nothing was started since the last stop, or it could not play.
bool PlatformMusicRestart();
// Stops the music: nothing plays, and nothing that played reports an end.
void PlatformMusicStop();
