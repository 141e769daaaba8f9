// Program entry, the window's message handling, the frame loop, shutdown and fatal errors.
#include "shell/winmain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/music.h"
#include "audio/options.h"
#include "audio/sound.h"
#include "base/clock_lead.h"
#include "base/filesys.h"
#include "base/save_folder.h"
#include "game/cellobject.h"
#include "game/person.h"
#include "game/play.h"
#include "game/play_notes.h"
#include "game/practice.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "platform/ext_config.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "scenes/editor.h"
#include "scenes/editor_play.h"
#include "scenes/opening.h"
#include "scenes/playscene.h"
#include "shell/controls_help.h"
#include "shell/language_choice.h"
#include "shell/scenes.h"
#include "shell/startup.h"
#include "text/captions.h"

namespace {

int16_t g_tracedScene = -1;  // the scene last reported to the trace

// The fatal error of a running program: everything is released, the message shown, and the
// program ends with status 1.
[[noreturn]] void EndWithFatalMessage(const char* message) {
  App.fatalMessage = message;
  Shutdown();
  if (App.windowOpen) {
    PlatformDestroyWindow();
    App.windowOpen = false;
  }
  PlatformStop();
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace

void GetExeDirectory(const char* path, char* directory) {
  if (!path || !directory) return;
  const char* slash = std::strrchr(path, '/');
  if (const char* own = std::strrchr(path, fsys::FolderSeparator()); own && (!slash || own > slash)) slash = own;
  if (!slash) return;
  std::memcpy(directory, path, size_t(slash - path));
  directory[slash - path] = 0;
}

std::string GameDataFolder(const std::string& programFolder) {
  auto holdsData = [](const std::string& folder) {
    return fsys::PathKind((folder + "/Dat").c_str()) == fsys::Kind::kFolder;
  };
  if (holdsData(programFolder)) return programFolder;
  const std::string installed = programFolder + "/../share/tarvelo2";
  if (holdsData(installed)) return installed;
  return programFolder;
}

// Destroying the window releases everything and ends the message loop with exit code 0.
void DestroyMainWindow() {
  if (!App.windowOpen) return;
  PlatformDestroyWindow();
  App.windowOpen = false;
  Shutdown();
  PlatformPostMessage({PM_QUIT, 0});
}

int CreateMainWindow() {
  SetFatalHandler(EndWithFatalMessage);
  if (!PlatformCreateWindow("Tarvelo2")) return 0;
  App.windowOpen = true;
  return 1;
}

intptr_t WindowProc(const PlatformMessage& message) {
  switch (message.type) {
    case PM_CREATE: return 0;  // the backend hides the mouse pointer over the window
    case PM_ACTIVATEAPP: App.active = int32_t(message.value); return 0;
    case PM_KEYDOWN:
      // A captured input is the scene's (a key being bound), never the help's F1.
      if (message.keyData.captured || !ControlsHelpKey(message.key)) DispatchKey(message.key, message.keyData);
      return 0;
    case PM_POINTER:
      if (App.scene == SceneEditor) EditorPointer(message.pointer.x, message.pointer.y, message.pointer.buttons);
      return 0;
    case PM_PASTE: PasteStageLink(); return 0;
    case PM_PADREMOVED:
    case PM_HIDDEN:
      // A pad unplugged, or the page hidden, in the middle of play pauses the game.
      if (App.scene == ScenePlay && PlayState.step == PlayStepRunning && !PlayState.paused)
        DispatchKey(vk::Pause, KeyData{});
      return 0;
    case PM_MUSICNOTIFY:
      if (message.value == 1) OnMusicEnd();  // the track reached its end; other codes are ignored
      return 0;
    case PM_CLOSE:
      // A close request destroys the window, which runs the destroy step.
      DestroyMainWindow();
      return 0;
    default: return 0;
  }
}

void DispatchKey(uint32_t key, const KeyData& keyData) {
  if (App.scene < 0 || App.scene >= kSceneCount) return;
  if (KeyHandler h = kSceneTable[App.scene].keys) h(key, keyData);
}

namespace {

constexpr int kFastForwardFactor = 4;

// Fast-forward applies while its key is held in the running town (not paused, no help).
bool FastForwarding() {
  return App.scene == ScenePlay && PlayState.step == PlayStepRunning && !PlayState.paused && !ControlsHelpShown() &&
         PlatformKeyHeld(ActionOf(ActFastForward).gameKey);
}

// After the frame the tick ran, up to three more frames of play in the same wait, each as
// the loop would run it at normal speed: the messages that came before it are handled
// first, it is begun and ended as a frame of its own (so its number, its input and its trace
// are those of a normal frame) and the game's clock is one frame interval further on. Only
// the last of them is shown. Stops when play stops running (a goal, a miss, a pause) or a
// quit message arrives, which is left for the loop. Returns false when it ended the last
// frame itself (the quit), true when the last frame is still to be ended by the caller.
bool FastForwardFrames() {
  for (int i = 1; i < kFastForwardFactor && FastForwarding(); ++i) {
    PlatformFrameEnd();
    while (PlatformPeekMessage()) {
      PlatformMessage msg;
      if (!PlatformGetMessage(&msg)) continue;
      if (msg.type == PM_QUIT) {
        PlatformPostMessage(msg);
        return false;
      }
      WindowProc(msg);
    }
    ClockLead += App.frameInterval;
    PlatformFrameBegin();
    if (App.scene != ScenePlay || ControlsHelpShown()) return true;
    PlayFrame();
  }
  return true;
}

}  // namespace

int FrameTick() {
  const uint32_t now = PlatformFrameClock();
  const uint32_t elapsed = now - App.lastTick;
  if (elapsed < App.frameInterval) return 0;
  App.lastTick = now;
  PlatformFrameBegin();
  if (App.scene != g_tracedScene) {
    PlatformTrace("scene %d", App.scene);
    g_tracedScene = App.scene;
  }
  if (App.scene == SceneQuit) {
    DestroyMainWindow();
    return 1;
  }
  if (ControlsHelpShown()) {
    ControlsHelpFrame();  // the scene stands still under the help, which shows its own picture
  } else {
    if (App.scene >= 0 && App.scene < kSceneCount)
      if (SceneHandler h = kSceneTable[App.scene].frame) h();
    const bool open = FastForwardFrames();
    FlipDisplay();
    if (!open) return 1;
  }
  PlatformFrameEnd();
  return 1;
}

void Shutdown() {
  // 0: what the player changed and no scene saved yet (sound options changed in an options
  // scene that a closed window or the end of the session never let the player leave).
  SavePendingSettings();
  // The current stage, when the program ends during play (its goal sound needs the sound
  // device, released below).
  FreeStage();
  // 1: the tile attribute table, and with it the person and item animation tables that
  // start-up loaded beside it.
  ReleaseTileAttributes();
  FreePersonAnimations();
  FreeItemAnimations();
  // 2: the catalogue except the fonts, and the opening film's frames when the program
  // ends during the opening.
  ReleaseCatalogue();
  ReleaseOpeningFrames();
  // 3: the caption set.
  ReleaseCaptions();
  // 4: the fonts.
  ReleaseFonts();
  // 5-6: the sound effects, then the sound device.
  ReleaseSound();
  // 7: the display, after the surfaces of the controls help.
  ControlsHelpRelease();
  ReleasePlayNotes();
  ReleasePracticeSight();
  ReleaseDisplay();
  // 8: the fatal message, shown on the normal desktop.
  if (App.fatalMessage) PlatformMessageBox(App.fatalMessage);
  delete[] App.testMapPath;
  App.testMapPath = nullptr;
}

namespace {
std::string g_startupLink;
}  // namespace

void SetStartupStageLink(const std::string& link) { g_startupLink = link; }

void EnterTestPlay(const std::string& commandLine) {
  if (commandLine.empty()) return;
  App.testPlay = 1;
  App.scene = SceneSetup;
  delete[] App.testMapPath;
  // The whole command line, however long the path the system allows.
  App.testMapPath = new char[commandLine.size() + 1]();
  std::memcpy(App.testMapPath, commandLine.data(), commandLine.size());
}

int WinMain(const std::string& commandLine) {
  {
    // Data paths are relative to the game's data folder: the program's own directory, or
    // the installed data set beside the program's bin/ folder. The buffers take the whole
    // path, however long (a fixed 256 bytes would leave a deep folder's data unfound).
    const std::string exe = PlatformExePath();
    std::string dir(exe.size() + 1, '\0');
    GetExeDirectory(exe.c_str(), dir.data());
    dir.resize(std::strlen(dir.c_str()));
    if (!dir.empty()) dir = GameDataFolder(dir);
    if (!dir.empty() && !fsys::ChangeFolder(dir)) {
      // Data files are then looked up in the current directory.
      std::fprintf(stderr, "olv2: cannot move to the game folder %s; looking in the current folder\n", dir.c_str());
    }
  }
  // Without a console (the Windows game started from the desktop) stderr goes to a log beside
  // the saves.
  if (SavingEnabled()) fsys::LogWithoutConsole(SavePath("olv2.log"));
  PlatformLoadExtConfig();
  ChooseLanguage();
  if (!CreateMainWindow()) FatalError(kMsgNoWindow);
  if (!InitDisplay(640, 480)) FatalError(kMsgNoDisplay);
  InitSound();
  StartupLoad();
  EnterTestPlay(commandLine);
  if (!g_startupLink.empty()) {
    // Checked on the command line already; a link the browser gives is refused here with
    // the decoder's reason, and the game starts as it would without one.
    std::string why;
    if (!OpenStageLinkPlay(g_startupLink, &why)) std::fprintf(stderr, "stage link: %s\n", why.c_str());
    g_startupLink.clear();
  }
  g_tracedScene = -1;
  for (;;) {
    if (PlatformPeekMessage()) {
      PlatformMessage msg;
      if (!PlatformGetMessage(&msg)) continue;
      if (msg.type == PM_QUIT) {
        // A quit message that did not come from the destroy step (one in a recording, say)
        // still releases everything: the opening's film frames, the stage, the catalogue.
        DestroyMainWindow();
        return int(msg.value);
      }
      WindowProc(msg);
    } else if (App.active) {
      if (!FrameTick()) {
        // Nothing to do until the next frame is due or a message arrives.
        const uint32_t elapsed = PlatformFrameClock() - App.lastTick;
        if (elapsed < App.frameInterval) PlatformWaitMessage(App.frameInterval - elapsed);
      }
    } else {
      PlatformWaitMessage(0xFFFFFFFFu);
    }
  }
}
