/*
 * Runs the real game inside a test on the headless backend. The constructor starts the platform,
 * enters the game folder and resets the save folder; Boot must follow before RunFrames, which
 * alternates message dispatch with FrameTick until enough frames ran or the window closed. Game
 * state sits in the globals App and Run, so the destructor resets both for the next harness.
 */
#include "tests/support/game_harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "audio/sound.h"
#include "base/app.h"
#include "base/save_folder.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "shell/startup.h"
#include "shell/winmain.h"
#include "text/language.h"

#ifndef OLV2_GAME_DIR
#error "OLV2_GAME_DIR must name the build's game folder"
#endif

std::string GameDir() { return OLV2_GAME_DIR; }

// Other messages are dropped undispatched, and *code stays untouched when no quit message was
// queued.
bool DrainForQuit(uint32_t* code) {
  bool quit = false;
  PlatformMessage m;
  while (PlatformGetMessage(&m))
    if (m.type == PM_QUIT) {
      quit = true;
      *code = m.value;
    }
  return quit;
}

GameHarness::GameHarness(const std::vector<std::string>& extraArgs) {
  std::vector<std::string> args = {"olv2", "--headless"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must not grow or change from here on.
  for (auto& a : args) argv.push_back(a.data());
  std::vector<std::string> rest;
  if (!PlatformStartWith(int(argv.size()), argv.data(), &rest, nullptr, HeadlessBackend())) std::abort();
  if (chdir(OLV2_GAME_DIR) != 0) std::abort();
  ResetSaveFolder();
}

GameHarness::~GameHarness() {
  if (App.windowOpen) DestroyMainWindow();  // shutdown releases the sounds as well
  PlatformMessage m;
  while (PlatformGetMessage(&m)) {
  }
  PlatformStop();
  App = AppRecord{};
  Run = RunRecord{};
  SetCurrentLanguage(kLanguageJapanese);  // a test that chose a language leaves none behind
}

void GameHarness::Boot(bool load) {
  if (!CreateMainWindow()) std::abort();
  if (!InitDisplay(640, 480)) std::abort();
  if (load) {
    InitSound();
    StartupLoad();
  } else {
    // StartupLoad is skipped here, so the two values RunFrames paces itself by are set by hand.
    App.frameInterval = 20;
    App.lastTick = PlatformTicks();
  }
  PumpMessages();
}

void GameHarness::PumpMessages() {
  PlatformMessage m;
  while (PlatformPeekMessage() && PlatformGetMessage(&m)) {
    // The quit message is consumed here, so a later DrainForQuit will not find it.
    if (m.type == PM_QUIT) continue;
    WindowProc(m);
  }
}

int GameHarness::RunFrames(int frames) {
  int ran = 0;
  while (ran < frames && App.windowOpen) {
    PumpMessages();
    // A message just handled may have closed the window.
    if (!App.windowOpen) break;
    if (FrameTick()) {
      ++ran;
    } else {
      // With 5 of 20 ms gone it waits 15; from 20 on it waits 0, as the unsigned difference would
      // wrap.
      const uint32_t elapsed = PlatformTicks() - App.lastTick;
      PlatformWaitMessage(elapsed < App.frameInterval ? App.frameInterval - elapsed : 0);
    }
  }
  return ran;
}

void GameHarness::Press(int vkey) { HeadlessPressKey(vkey); }
void GameHarness::Hold(int vkey, bool down) { HeadlessHoldKey(vkey, down); }
bool GameHarness::Shot(const std::string& pngPath) const { return HeadlessWritePng(pngPath, HeadlessLastFrame()); }
bool GameHarness::WindowAlive() const { return App.windowOpen; }
