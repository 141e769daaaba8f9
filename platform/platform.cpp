// The shared half of the platform layer: option parsing, the message queue, the frame
// counter and the trace. Every call is forwarded to the backend chosen at start.
#include "platform/platform.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "base/filesys.h"
#include "base/save_folder.h"
#include "base/sjis.h"
#include "platform/backend.h"
#include "platform/ext_config.h"
#include "platform/folder_storage.h"
#include "platform/record.h"
#include "platform/vk.h"

namespace {

const PlatformBackend* g_backend = nullptr;
PlatformConfig g_config;
std::deque<PlatformMessage> g_queue;
uint32_t g_frame = 0;
uint32_t g_lastFrameClock = 0;     // recording: the frame clock reading that let a frame run
uint8_t g_heldSnapshot[256] = {};  // recording: the keys held in the current frame
bool g_replayEndSent = false;
uint32_t g_clockAskedFrame = 0;  // replay: the frame whose recorded clock was last handed out
int g_clockAsked = 0;            // and how often in a row
int g_exitStatus = 0;
bool g_capture = false;  // the next input is taken as it is (PlatformCaptureInput)

// A path given relative to the folder the program was started from, made absolute before the
// program moves to its own folder.
std::string FromStartFolder(const std::string& path) {
  if (path.empty() || fsys::IsAbsolutePath(path)) return path;
  const std::string cwd = fsys::CurrentFolder();
  if (cwd.empty()) return path;
  return cwd + fsys::FolderSeparator() + path;
}

// A replay that cannot go on the way the session did: said once, and the window closed.
void EndInconsistentReplay(const char* why) {
  if (g_exitStatus == 2) return;
  std::fprintf(stderr, "inconsistent recording %s: %s at frame %u\n", g_config.replay.c_str(), why, g_frame);
  g_exitStatus = 2;
  g_queue.push_back({PM_CLOSE});
}

// The options, as --help lists them: one line each (an option added to the parser below
// gets its line here, and in the manual page).
struct OptionHelp {
  const char* name;
  const char* text;
};
constexpr OptionHelp kOptionHelp[] = {
    {"--fullscreen", "letterboxed full screen (Alt+Enter toggles)"},
    {"--headless", "run without a window: virtual clock, scripted input"},
    {"--frames N", "headless: stop after N frames"},
    {"--script FILE", "headless: input script (FRAME down|up|press KEY ...)"},
    {"--shot DIR", "headless: save frames as PNG files in DIR"},
    {"--shot-every K", "headless: save every K-th frame (default 1)"},
    {"--trace", "print scene changes and game events on stdout"},
    {"--record FILE", "save this session's input and clock for replay"},
    {"--replay FILE", "headless: replay a recorded session"},
    {"--save-dir DIR", "keep the player's files in DIR (headless: a temporary folder otherwise)"},
    {"--lang ja|en", "the language of the texts for this run (default: as chosen)"},
    {"--verbose", "log how the video output is set up, on stderr"},
    {"--stage-link LINK", "open the stage of a link (from the editor) in test play"},
    {"--version", "print the version and end"},
    {"--help, -h", "print this help and end"},
};

// The exit statuses, as --help lists them.
constexpr const char* kExitStatusHelp[] = {
    "0  the game ended normally",
    "1  a fatal error ended the game",
    "2  a usage error, a bad script line or an inconsistent recording",
    "3  a headless run ended while its script still waited for an event",
    "4  an output asked for (--record, --shot, --trace) could not be written in full",
};

void Usage(FILE* out, const char* program) {
  std::fprintf(out, "usage: %s [options] [stage.tmq]\n", program);
  for (const OptionHelp& o : kOptionHelp) std::fprintf(out, "  %-20s  %s\n", o.name, o.text);
  std::fprintf(out, "A stage file given as argument starts test play with that stage.\nExit status:\n");
  for (const char* line : kExitStatusHelp) std::fprintf(out, "  %s\n", line);
}
void Usage(const char* program) { Usage(stderr, program); }

bool ParseLong(const char* s, long* out) {
  // The whole string must be a number: "12x" stops at the x and fails. On failure *out keeps its
  // old value.
  if (!s || !*s) return false;
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (*end) return false;
  *out = v;
  return true;
}

}  // namespace

int PlatformStartWith(int argc, char** argv, std::vector<std::string>* rest, const PlatformBackend* windowed,
                      const PlatformBackend* headless) {
  g_config = PlatformConfig{};
  g_queue.clear();
  g_capture = false;
  PlatformUseExtConfig(ExtConfig{});
  g_frame = 0;
  const char* program = argc > 0 ? argv[0] : "olv2";
  std::string saveDir;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    auto value = [&](const char** out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (std::strcmp(a, "--") == 0) {  // the end of the options: the rest are arguments
      for (++i; i < argc; ++i)
        if (rest) rest->push_back(argv[i]);
      break;
    }
    if (std::strcmp(a, "--headless") == 0) {
      g_config.headless = true;
    } else if (std::strcmp(a, "--fullscreen") == 0) {
      g_config.fullscreen = true;
    } else if (std::strcmp(a, "--trace") == 0) {
      g_config.trace = true;
    } else if (std::strcmp(a, "--verbose") == 0) {
      g_config.verbose = true;
    } else if (std::strcmp(a, "--frames") == 0) {
      if (!value(&v) || !ParseLong(v, &g_config.frames) || g_config.frames < 0) return Usage(program), 0;
    } else if (std::strcmp(a, "--shot-every") == 0) {
      if (!value(&v) || !ParseLong(v, &g_config.shotEvery) || g_config.shotEvery < 1) return Usage(program), 0;
    } else if (std::strcmp(a, "--script") == 0) {
      if (!value(&v)) return Usage(program), 0;
      g_config.script = v;
    } else if (std::strcmp(a, "--shot") == 0) {
      if (!value(&v)) return Usage(program), 0;
      g_config.shotDir = v;
    } else if (std::strcmp(a, "--record") == 0) {
      if (!value(&v)) return Usage(program), 0;
      g_config.record = v;
    } else if (std::strcmp(a, "--lang") == 0) {
      if (!value(&v)) return Usage(program), 0;
      g_config.lang = v;
    } else if (std::strcmp(a, "--replay") == 0) {
      if (!value(&v)) return Usage(program), 0;
      g_config.replay = v;
    } else if (std::strcmp(a, "--save-dir") == 0) {
      if (!value(&v) || !*v) return Usage(program), 0;
      saveDir = v;
    } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      Usage(stdout, program);
      g_config.infoOnly = true;
      return 0;
    } else if (std::strcmp(a, "--version") == 0) {
      std::printf("olv2 (Tarvelo2) %s\n", OLV2_VERSION);
      g_config.infoOnly = true;
      return 0;
    } else if (a[0] == '-' && a[1] == '-') {
      std::fprintf(stderr, "%s: unknown option %s\n", program, a);
      Usage(program);
      return 0;
    } else {
      if (rest) rest->push_back(a);
    }
  }
  if (!g_config.replay.empty()) g_config.headless = true;
  const bool wantHeadless = g_config.headless || !windowed;
  if (!wantHeadless && (!g_config.script.empty() || !g_config.shotDir.empty() || g_config.frames >= 0)) {
    std::fprintf(stderr, "%s: --frames, --script and --shot need --headless\n", program);
    Usage(program);
    return 0;
  }
  if (!g_config.replay.empty() && !g_config.record.empty()) {
    std::fprintf(stderr, "%s: --record and --replay cannot be combined\n", program);
    Usage(program);
    return 0;
  }
  g_config.headless = wantHeadless;
  g_config.script = FromStartFolder(g_config.script);
  g_config.shotDir = FromStartFolder(g_config.shotDir);
  g_config.record = FromStartFolder(g_config.record);
  g_config.replay = FromStartFolder(g_config.replay);
  // A headless run is a test, a replay or a screenshot: outside a portable tree it must not
  // read or write the player's own scores and settings.
  ChooseSaveFolder(!saveDir.empty()    ? SaveFolderChoice::Folder
                   : g_config.headless ? SaveFolderChoice::Temporary
                                       : SaveFolderChoice::Default,
                   FromStartFolder(saveDir));
  g_replayEndSent = false;
  g_clockAsked = 0;
  g_exitStatus = 0;
  if (!g_config.record.empty() && !RecordOpen(g_config.record)) {
    std::fprintf(stderr, "%s: cannot write %s\n", program, g_config.record.c_str());
    return 0;
  }
  if (!g_config.replay.empty()) {
    std::string error;
    if (!ReplayOpen(g_config.replay, &error)) {
      std::fprintf(stderr, "%s: %s\n", program, error.c_str());
      return 0;
    }
  }
  g_backend = wantHeadless ? headless : windowed;
  if (g_backend && !PlatformBackendFilled(*g_backend)) {
    std::fprintf(stderr, "%s: the %s backend leaves a slot of its tables empty\n", program, g_backend->name);
    g_backend = nullptr;
    return 0;
  }
  if (!g_backend || !g_backend->lifecycle.start(g_config)) {
    std::fprintf(stderr, "%s: the %s platform could not start\n", program, g_backend ? g_backend->name : "chosen");
    g_backend = nullptr;
    return 0;
  }
  PlatformCatchEndSignals();  // after the backend's start, which may set handlers of its own
  return 1;
}

void PlatformOutputFailed(const std::string& what) {
  const int error = errno;
  static std::vector<std::string> said;
  if (std::find(said.begin(), said.end(), what) == said.end()) {
    said.push_back(what);
    std::fprintf(stderr, "olv2: cannot write %s: %s\n", what.c_str(), error ? std::strerror(error) : "a write failed");
  }
  if (g_exitStatus == 0) g_exitStatus = 4;
}

void PlatformStop() {
  if (!RecordClose()) PlatformOutputFailed("the recording " + g_config.record);
  // The trace is flushed line by line; a line that did not reach its reader shows here.
  if (g_config.trace && (std::fflush(stdout) != 0 || std::ferror(stdout)))
    PlatformOutputFailed("the trace on standard output");
  if (!Replaying()) PlatformSaveExtConfig();  // a replay only shows a past session again
  if (g_backend) g_backend->lifecycle.stop();
  g_backend = nullptr;
  g_queue.clear();
}

const PlatformConfig& PlatformGetConfig() { return g_config; }

bool PlatformSessionCommandLine(std::string* commandLine, std::string* error) {
  // A recording stores the command line. A replay takes over the recorded one when none was given,
  // and otherwise insists that both are equal, since the recorded input only fits the stage it was
  // made with.
  if (Recording()) RecordCommandLine(*commandLine);
  if (!Replaying()) return true;
  std::string recorded;
  const bool has = ReplayCommandLine(&recorded);
  if (commandLine->empty()) {
    *commandLine = recorded;
    return true;
  }
  if (has && recorded == *commandLine) return true;
  if (error)
    *error = g_config.replay + ": the session was recorded with " +
             (recorded.empty() ? std::string("no stage") : "the stage " + recorded) + ", not " + *commandLine;
  return false;
}

std::string PlatformSessionLanguage(const std::string& chosen) {
  std::string code = chosen;
  if (Replaying()) ReplayLanguage(&code);
  if (Recording()) RecordLanguage(code);
  return code;
}

int PlatformExitStatus() { return g_exitStatus; }
void PlatformSetExitStatus(int status) { g_exitStatus = status; }

std::string PlatformExePath() { return fsys::ProgramPath(); }

int PlatformCreateWindow(const char* title) { return g_backend ? g_backend->window.create(title) : 0; }
void PlatformDestroyWindow() {
  if (g_backend) g_backend->window.destroy();
}

namespace {
int RawHeld(int code) { return g_backend && g_backend->input.keyHeld(code) ? 1 : 0; }

// A key or button the player pressed becomes the key the game expects for its action. The
// volume keys act here; a letter key bound elsewhere still carries its letter for typing.
void KeyPressed(int code, bool repeat) {
  if (code <= 0 || code >= kInputCodeCount) return;
  if (g_capture) {
    if (repeat) return;
    g_capture = false;
    PlatformMessage msg;
    msg.type = PM_KEYDOWN;
    msg.key = uint32_t(code);
    msg.keyData.captured = true;
    g_queue.push_back(msg);
    return;
  }
  // Ctrl+V asks to paste, whatever V is bound to: the scene reads the clipboard.
  if (code == 'V' && RawHeld(vk::Control)) {
    if (!repeat) g_queue.push_back({PM_PASTE});
    return;
  }
  // The volume goes through the queue as a message of its own, so that a recorded session
  // replays its volume changes too.
  if ((code == kPadBase + PadLB || code == kPadBase + PadRB) && RawHeld(kPadBase + PadStart)) {
    g_queue.push_back({PM_VOLUME, uint32_t(PlatformVolumeRequest(code == kPadBase + PadLB ? -1 : 1))});
    return;
  }
  const int mapped = PlatformMapInput(code);
  if (mapped == kVkVolumeDown || mapped == kVkVolumeUp) {
    g_queue.push_back({PM_VOLUME, uint32_t(PlatformVolumeRequest(mapped == kVkVolumeDown ? -1 : 1))});
    return;
  }
  const uint32_t letter = code >= 'A' && code <= 'Z' ? uint32_t(code) : 0;
  if (!mapped && !letter) return;
  PlatformMessage msg;
  msg.type = PM_KEYDOWN;
  msg.key = uint32_t(mapped);
  msg.keyData.letter = letter;
  msg.keyData.repeat = repeat;
  g_queue.push_back(msg);
}

int MappedHeld(int vkey) {
  for (int code : PlatformInputSources(vkey))
    if (RawHeld(code)) return 1;
  return 0;
}
}  // namespace

void PlatformKeyPressed(int code, bool repeat) { KeyPressed(code, repeat); }
void PlatformCaptureInput(bool on) { g_capture = on; }
void PlatformPadRemoved() { g_queue.push_back({PM_PADREMOVED}); }
void PlatformWindowHidden() { g_queue.push_back({PM_HIDDEN}); }
void PlatformPointer(int x, int y, int buttons) {
  x = x < 0 ? 0 : x > 639 ? 639 : x;
  y = y < 0 ? 0 : y > 479 ? 479 : y;
  PlatformMessage msg{PM_POINTER};
  msg.pointer = {x, y, buttons & 3};
  g_queue.push_back(msg);
}
void PlatformPasteRequested() { g_queue.push_back({PM_PASTE}); }

std::string PlatformClipboardText() {
  std::string text;
  // A replay reads what the session read, whatever the machine's clipboard holds now.
  if (Replaying()) {
    if (!ReplayClipboard(&text)) EndInconsistentReplay("the clipboard was read more often than recorded");
    return text;
  }
  if (g_backend) text = g_backend->clipboard.readText(kClipboardLimit);
  if (text.size() > kClipboardLimit) text.resize(kClipboardLimit);
  if (const size_t end = text.find('\0'); end != std::string::npos) text.resize(end);  // a C string's end
  if (Recording()) RecordClipboard(text);
  return text;
}
void PlatformSetClipboardText(const std::string& text) {
  if (Replaying() || !g_backend) return;
  g_backend->clipboard.writeText(text.substr(0, std::min(text.size(), kClipboardLimit)));
}
void PlatformWindowActive(bool active) { g_queue.push_back({PM_ACTIVATEAPP, active ? 1u : 0u}); }
void PlatformCloseRequested() { g_queue.push_back({PM_CLOSE}); }
void PlatformWindowCreated() { g_queue.push_back({PM_CREATE}); }
void PlatformMusicEnded() { g_queue.push_back({PM_MUSICNOTIFY, 1}); }
void PlatformQueuePush(const PlatformMessage& msg) { g_queue.push_back(msg); }

void PlatformApplyVolume(int music, int effects) {
  if (!g_backend) return;
  g_backend->music.setVolume(music);
  g_backend->sound.setVolume(effects);
}
void PlatformPostMessage(const PlatformMessage& msg) { g_queue.push_back(msg); }

namespace {
// A replay delivers the recorded messages before the frames they came before.
void FeedReplay() {
  if (!Replaying()) return;
  PlatformMessage m;
  while (ReplayNextMessage(g_frame, &m)) {
    // The input a capture took in the session is the next key-down recorded (not a repeat):
    // the game asks for the capture at the same moment of the replay.
    if (g_capture && m.type == PM_KEYDOWN && !m.keyData.repeat) {
      m.keyData.captured = true;
      g_capture = false;
    }
    g_queue.push_back(m);
  }
  uint32_t unused;
  if (!g_replayEndSent && !ReplayFrameClock(g_frame + 1, &unused) && g_queue.empty()) {
    g_replayEndSent = true;  // the recording is over: close the window as the session did
    g_queue.push_back({PM_CLOSE});
  }
}
}  // namespace

namespace {
// SIGTERM (the session's end, a logout) and SIGHUP (the terminal gone): the program closes as
// if its window were closed, so that everything pending is saved on the way out.
volatile std::sig_atomic_t g_endSignal = 0;
void (*volatile g_wakeOnEndSignal)() = nullptr;
extern "C" void OnEndSignal(int) {
  g_endSignal = 1;
  // A backend whose wait is endless (an inactive window) is woken to see it.
  if (void (*wake)() = g_wakeOnEndSignal) wake();
}

void CloseOnEndSignal() {
  if (!g_endSignal) return;
  g_endSignal = 0;
  g_queue.push_back({PM_CLOSE});
}
}  // namespace

void PlatformCatchEndSignals() { fsys::CatchEndSignals(OnEndSignal); }

void PlatformWakeOnEndSignal(void (*wake)()) { g_wakeOnEndSignal = wake; }

int PlatformPeekMessage() {
  CloseOnEndSignal();
  FeedReplay();
  if (g_queue.empty() && g_backend) g_backend->input.pump();
  return g_queue.empty() ? 0 : 1;
}

int PlatformGetMessage(PlatformMessage* msg) {
  CloseOnEndSignal();
  FeedReplay();
  if (g_queue.empty() && g_backend) g_backend->input.pump();
  if (g_queue.empty()) return 0;
  *msg = g_queue.front();
  g_queue.pop_front();
  if (Recording() && msg->type != PM_QUIT) RecordMessage(g_frame, *msg);
  if (msg->type == PM_VOLUME) PlatformSetMasterVolume(int(msg->value));
  return 1;
}

void PlatformWaitMessage(uint32_t timeoutMs) {
  if (!g_queue.empty() || !g_backend) return;
  // A replay waiting for a message with none left before the next recorded frame would wait
  // forever (an inactive window the recording never activates again).
  if (Replaying() && timeoutMs == 0xFFFFFFFFu) {
    EndInconsistentReplay("the window stays inactive");
    return;
  }
  g_backend->clock.wait(timeoutMs);
}

int PlatformKeyHeld(int vkey) {
  if (vkey < 0 || vkey >= 256 || !g_backend) return 0;
  // A replay answers from the recorded key state of the frame. A recording answers from the
  // snapshot taken in PlatformFrameBegin, so what the game sees within a frame is what was stored,
  // even if a key changes meanwhile.
  if (Replaying()) return ReplayHeld(g_frame)[vkey];
  if (Recording()) return g_heldSnapshot[vkey];
  return MappedHeld(vkey);
}

std::string PlatformSjisToUtf8(const char* sjis) { return sjis ? sjis::ToUtf8(sjis) : std::string(); }

void PlatformMessageBox(const char* sjisText) {
  const std::string text = PlatformSjisToUtf8(sjisText);
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  if (g_backend) g_backend->window.messageBox(text.c_str());
}

uint32_t PlatformTicks() {
  if (!g_backend) return 0;
  uint32_t v;
  if (Replaying() && ReplayTicks(&v)) {
    g_backend->clock.set(v);
    return v;
  }
  v = g_backend->clock.ticks();
  if (Recording()) RecordTicks(v);
  return v;
}

uint32_t PlatformFrameClock() {
  if (!g_backend) return 0;
  uint32_t v;
  if (Replaying() && ReplayFrameClock(g_frame + 1, &v)) {
    // The recorded reading let the frame run; asked again for the same frame, it did not.
    g_clockAsked = g_clockAskedFrame == g_frame + 1 ? g_clockAsked + 1 : 1;
    g_clockAskedFrame = g_frame + 1;
    if (g_clockAsked > 4) EndInconsistentReplay("the frame clock does not let the frame run");
    g_backend->clock.set(v);
    return v;
  }
  v = g_backend->clock.ticks();
  g_lastFrameClock = v;
  return v;
}

void PlatformFrameBegin() {
  ++g_frame;
  if (Recording()) {
    RecordFrame(g_frame, g_lastFrameClock);
    for (int k = 0; k < 256; ++k) g_heldSnapshot[k] = uint8_t(MappedHeld(k));
    RecordHeld(g_frame, g_heldSnapshot);
  }
}

void PlatformFrameEnd() {
  // Flushing at the end of a frame hands on the recording and the trace output up to this frame
  // before the next begins.
  RecordFlush();
  std::fflush(stdout);
}

uint32_t PlatformFrameNumber() { return g_frame; }

void PlatformPresent(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette) {
  if (g_backend) g_backend->video.present(pixels, pitch, width, height, palette);
}

void PlatformTrace(const char* fmt, ...) {
  char text[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  if (g_config.trace) {
    std::printf("frame %u %s\n", g_frame, text);
    std::fflush(stdout);
  }
  if (g_backend) g_backend->input.traceEvent(text);
}

void PlatformEvent(const char* fmt, ...) {
  if (!g_backend) return;
  char text[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  g_backend->input.traceEvent(text);
}

int PlatformSoundInit() {
  const int ok = g_backend ? g_backend->sound.init() : 0;
  const ExtConfig& c = PlatformExtConfig();
  PlatformApplyVolume(c.music * c.master / 100, c.effects * c.master / 100);
  return ok;
}
void PlatformSoundShutdown() {
  if (g_backend) g_backend->sound.shutdown();
}
PlatformSound* PlatformSoundCreate(const PlatformPcmFormat& format, const void* pcm, uint32_t bytes) {
  return g_backend ? g_backend->sound.create(format, pcm, bytes) : nullptr;
}
void PlatformSoundRelease(PlatformSound* s) {
  if (g_backend && s) g_backend->sound.release(s);
}
void PlatformSoundPlay(PlatformSound* s) {
  if (g_backend && s) g_backend->sound.play(s);
}
void PlatformSoundStop(PlatformSound* s) {
  if (g_backend && s) g_backend->sound.stop(s);
}
void PlatformSoundRewind(PlatformSound* s) {
  if (g_backend && s) g_backend->sound.rewind(s);
}
int PlatformSoundIsPlaying(PlatformSound* s) {
  if (!g_backend || !s) return 0;
  int v;
  if (Replaying() && ReplaySoundPlaying(&v)) return v;
  v = g_backend->sound.isPlaying(s);
  if (Recording()) RecordSoundPlaying(v);
  return v;
}
bool PlatformMusicPlay(const char* track, bool loops) {
  return g_backend && track && g_backend->music.play(track, loops);
}
bool PlatformMusicRestart() { return g_backend && g_backend->music.restart(); }
void PlatformMusicStop() {
  if (g_backend) g_backend->music.stop();
}

// With no backend started (tools, fuzz targets) the files are the save folder's.
StorageResult StorageLoad(const char* name, size_t limit, std::string* bytes) {
  return g_backend ? g_backend->storage.load(name, limit, bytes) : SaveFolderLoad(name, limit, bytes);
}
bool StorageAvailable() { return g_backend ? g_backend->storage.available() : SaveFolderAvailable(); }

namespace {
// A failed save, said once per file (a game that saves often would repeat it otherwise). Where
// nothing can be saved at all, the start said so once and the saves fail silently.
bool SaveOutcome(const char* name, bool saved) {
  const int error = errno;
  static std::vector<std::string> said;
  if (saved || !StorageAvailable() || std::find(said.begin(), said.end(), name) != said.end()) return saved;
  said.push_back(name);
  std::fprintf(stderr, "olv2: %s could not be saved in %s: %s\n", name, StorageLocation(name).c_str(),
               error ? std::strerror(error) : "the write failed");
  return saved;
}
}  // namespace

bool StorageSave(const char* name, const void* data, size_t size) {
  errno = 0;
  return SaveOutcome(name, g_backend ? g_backend->storage.save(name, data, size) : SaveFolderSave(name, data, size));
}
bool StorageUpdate(const char* name, size_t limit, const StorageChange& change) {
  errno = 0;
  return SaveOutcome(
      name, g_backend ? g_backend->storage.update(name, limit, change) : SaveFolderUpdate(name, limit, change));
}
std::string StorageLocation(const char* name) {
  return g_backend ? g_backend->storage.location(name) : SaveFolderLocation(name);
}
