// Sound buffers of the SDL2 backend on SDL's "disk" audio driver: each sound has a mixer
// channel of its own, and a released sound gives its channel back. (The game loads and
// releases a goal sound at every stage attempt, so the mixer must not grow with each one.)
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/ext_config.h"
#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace {

class SdlSound : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
    unsetenv("DISPLAY");
    char arg0[] = "olv2";
    char* argv[] = {arg0, nullptr};
    ASSERT_EQ(PlatformStartWith(1, argv, nullptr, SdlBackend(), HeadlessBackend()), 1);
    ASSERT_EQ(PlatformSoundInit(), 1) << "the disk audio driver did not open";
  }
  void TearDown() override {
    for (PlatformSound* s : sounds) PlatformSoundRelease(s);
    PlatformSoundShutdown();
    PlatformStop();
  }
  // A second of 16-bit mono tone.
  PlatformSound* Tone() {
    std::vector<int16_t> pcm(22050);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t((i / 25) % 2 ? 8000 : -8000);
    PlatformSound* s = PlatformSoundCreate(PlatformPcmFormat{}, pcm.data(), uint32_t(pcm.size() * 2));
    if (s) sounds.push_back(s);
    return s;
  }
  void Release(PlatformSound* s) {
    PlatformSoundRelease(s);
    std::erase(sounds, s);
  }
  TempFolder folder_{"sound"};
  const std::filesystem::path dir = folder_.Path();
  std::vector<PlatformSound*> sounds;
};

TEST_F(SdlSound, ReleasedSoundsGiveTheirChannelBack) {
  PlatformSound* kept = Tone();
  ASSERT_NE(Tone(), nullptr);
  const int channels = Mix_AllocateChannels(-1);
  // A stage attempt after another: the last goal sound goes, a new one comes.
  for (int attempt = 0; attempt < 50; ++attempt) {
    Release(sounds.back());
    ASSERT_NE(Tone(), nullptr);
  }
  EXPECT_EQ(Mix_AllocateChannels(-1), channels);
  // The newest sound does not share its channel with the one that stayed: both sound at once.
  PlatformSoundPlay(kept);
  PlatformSoundPlay(sounds.back());
  EXPECT_EQ(PlatformSoundIsPlaying(kept), 1);
  EXPECT_EQ(PlatformSoundIsPlaying(sounds.back()), 1);
}

// The effects level (the master volume times the effects volume of Olv2Ext.ini) is the
// volume of every effect's channel, those made before the change and after it (each case
// makes a sound on a channel of its own).
TEST_F(SdlSound, EveryChannelTakesTheEffectsLevel) {
  struct Case {
    int master, effects;
    int channelVolume;  // of MIX_MAX_VOLUME (128)
  };
  const Case cases[] = {
      {100, 100, 128}, {50, 100, 64}, {100, 50, 64}, {50, 50, 32}, {0, 100, 0}, {30, 70, 26}, {100, 0, 0},
  };
  PlatformSound* before = Tone();
  ASSERT_NE(before, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.master) + " x " + std::to_string(c.effects));
    ExtConfig config;
    config.master = c.master;
    config.effects = c.effects;
    PlatformUseExtConfig(config);
    PlatformSound* after = Tone();
    ASSERT_NE(after, nullptr);
    PlatformSoundPlay(before);
    PlatformSoundPlay(after);
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
      EXPECT_EQ(Mix_Volume(channel, -1), c.channelVolume) << "channel " << channel;
  }
  PlatformUseExtConfig(ExtConfig{});
}

}  // namespace
