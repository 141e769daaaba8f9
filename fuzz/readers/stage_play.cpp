// A stage played: the stage file is the input; the stage parser must take it, then the game
// (booted once, headless, on the built data set named by OLV2_GAME_DIR) loads it for test play
// and plays it for 300 frames while the father walks, turns and uses his slots as the
// input's bytes say. Whatever the town, the game keeps running in a scene of its own, loads
// it without a fatal error, and AddressSanitizer sees no read or write outside a buffer.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/options.h"
#include "audio/sound.h"
#include "base/app.h"
#include "base/save_folder.h"
#include "fuzz/support/fuzz_support.h"
#include "game/play.h"
#include "game/stage.h"
#include "graphics/display.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "shell/startup.h"
#include "shell/winmain.h"

using fuzz::Check;

namespace {

std::string g_stage;  // where each input is written

[[noreturn]] void FatalFound(const char* message) {
  std::fprintf(stderr, "fuzz_stage_play: fatal error for a stage the parser took: %s\n", message);
  __builtin_trap();
}

void RunFrames(int frames, const uint8_t* data, size_t size) {
  static const int kKeys[] = {vk::Left, vk::Right, vk::Up, vk::Down, vk::Shift, 'C', 'V', 'B', vk::Space};
  int held = 0;
  for (int ran = 0; ran < frames && App.windowOpen;) {
    PlatformMessage m;
    while (PlatformPeekMessage() && PlatformGetMessage(&m))
      if (m.type != PM_QUIT) WindowProc(m);
    if (!App.windowOpen) break;
    if (!FrameTick()) {
      const uint32_t elapsed = PlatformTicks() - App.lastTick;
      PlatformWaitMessage(elapsed < App.frameInterval ? App.frameInterval - elapsed : 0);
      continue;
    }
    // Every 16 frames the next byte of the file picks a key to hold or to press.
    if (++ran % 16 == 0 && size) {
      const uint8_t b = data[size_t(ran / 16) % size];
      HeadlessHoldKey(held, false);
      held = kKeys[b % 9];
      if (b & 0x80) HeadlessPressKey(held);
      else HeadlessHoldKey(held, true);
    }
  }
  HeadlessHoldKey(held, false);
}

}  // namespace

extern "C" void FuzzSetUp() {
  const char* game = std::getenv("OLV2_GAME_DIR");
  if (!game || !*game) {
    std::fprintf(stderr, "fuzz_stage_play: OLV2_GAME_DIR must name the built game folder\n");
    std::exit(1);
  }
  // A game folder of links to the data set, in the scratch folder: the game's saves go to
  // XDG_DATA_HOME, which the support library points into the scratch folder too.
  const std::string dir = fuzz::ScratchPath("game");
  Check(::mkdir(dir.c_str(), 0755) == 0);
  for (const char* part : {"Bmp", "Dat", "Wav", "Midi"})
    Check(::symlink((std::string(game) + "/" + part).c_str(), (dir + "/" + part).c_str()) == 0);
  g_stage = fuzz::ScratchPath("in.tmq");
  char program[] = "olv2", headless[] = "--headless";
  char* argv[] = {program, headless, nullptr};
  Check(PlatformStartWith(2, argv, nullptr, nullptr, HeadlessBackend()) == 1);
  Check(::chdir(dir.c_str()) == 0);
  ResetSaveFolder();
  Check(CreateMainWindow() == 1);
  Check(InitDisplay(640, 480));
  InitSound();
  StartupLoad();
  SetFatalHandler(FatalFound);
  Options.goalSoundOn = 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  StageData parsed;
  if (!ParseStage(file.data(), file.size(), &parsed, nullptr)) return 0;
  fuzz::WriteFile(g_stage, file);
  App.scene = ScenePlay;
  App.testPlay = 1;
  delete[] App.testMapPath;
  App.testMapPath = new char[g_stage.size() + 1];
  std::memcpy(App.testMapPath, g_stage.c_str(), g_stage.size() + 1);
  Run = RunRecord{};
  Run.lives = 3;
  Run.stage = 1;
  PlayState = PlayStateRecord{};
  RunFrames(300, data, size);
  Check(App.windowOpen);
  Check(App.scene >= 0 && App.scene < kSceneCount);
  // The town the game played is the one given.
  if (App.scene == ScenePlay) Check(Stage.width == parsed.width && Stage.height == parsed.height);
  return 0;
}
