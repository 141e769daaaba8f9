// Start-up to the first frame (headless, the full data set), a music track switch on the
// real device (FluidSynth into SDL2_mixer; SDL's dummy audio driver where there is no sound
// card), and the hot drawing paths.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio/sound.h"
#include "base/app.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/surface.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "shell/startup.h"
#include "shell/winmain.h"

int64_t SdlMusicLongestLockWaitNs();  // platform/sdl2/music.cpp

namespace {

void StartPlatform(bool headless) {
  char arg0[] = "olv2", arg1[] = "--headless";
  char* argv[] = {arg0, arg1, nullptr};
  if (!PlatformStartWith(headless ? 2 : 1, argv, nullptr, SdlBackend(), HeadlessBackend())) std::abort();
  if (chdir(OLV2_GAME_DIR) != 0) std::abort();
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    StartPlatform(true);
    CreateMainWindow();
    InitDisplay(App.hwnd, 640, 480);
    InitSound();
    StartupLoad();
    App.lastTick -= App.frameInterval;  // the first frame is due
    FrameTick();
    state.PauseTiming();
    DestroyMainWindow();
    PlatformMessage m;
    while (PlatformGetMessage(&m)) {
    }
    PlatformStop();
    App = AppRecord{};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_MusicTrackSwitch(benchmark::State& state) {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  StartPlatform(false);
  if (!PlatformSoundInit()) {
    state.SkipWithError("no audio device");
    PlatformStop();
    return;
  }
  const std::string dir = OLV2_GAME_DIR;
  const std::string tracks[2] = {dir + "/Midi/Main.mid", dir + "/Midi/opening.mid"};
  int i = 0;
  for (auto _ : state) {
    PlatformMusicCommand("close all");
    PlatformMusicCommand(("open " + tracks[i ^= 1] + " type sequencer alias BGM").c_str());
    PlatformMusicCommand("play BGM from 0 notify");
  }
  PlatformMusicCommand("close all");
  PlatformSoundShutdown();
  PlatformStop();
}
BENCHMARK(BM_MusicTrackSwitch)->Unit(benchmark::kMicrosecond);

// The longest time the audio callback waited for the music lock across 100 track switches,
// one every 10 ms while the audio thread renders (counter lock_wait_us).
void BM_MusicSwitchLockWait(benchmark::State& state) {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  StartPlatform(false);
  if (!PlatformSoundInit() || SdlMusicLongestLockWaitNs() < 0) {
    state.SkipWithError("no audio device or no soundfont");
    PlatformStop();
    return;
  }
  const std::string dir = OLV2_GAME_DIR;
  const std::string tracks[2] = {dir + "/Midi/Main.mid", dir + "/Midi/opening.mid"};
  int i = 0;
  for (auto _ : state) {
    PlatformMusicCommand("close all");
    PlatformMusicCommand(("open " + tracks[i ^= 1] + " type sequencer alias BGM").c_str());
    PlatformMusicCommand("play BGM from 0 notify");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  state.counters["lock_wait_us"] = double(SdlMusicLongestLockWaitNs()) / 1000.0;
  PlatformMusicCommand("close all");
  PlatformSoundShutdown();
  PlatformStop();
}
BENCHMARK(BM_MusicSwitchLockWait)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_DrawTiles(benchmark::State& state) {
  StartPlatform(true);
  CreateMainWindow();
  InitDisplay(App.hwnd, 640, 480);
  Surface tiles(160, 1280, 1), field(640, 480, 1);
  for (auto _ : state) {
    // A full 16x15 field of 32x32 tiles, as the town is drawn every frame.
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 16; ++x) tiles.DrawPart(x * 32, y * 32, DDRect{32, 64, 64, 96}, field.Handle(), 0);
    benchmark::DoNotOptimize(field.Handle()->pixels.data());
  }
  DestroyMainWindow();
  PlatformStop();
  App = AppRecord{};
}
BENCHMARK(BM_DrawTiles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
