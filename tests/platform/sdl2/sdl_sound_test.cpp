// Sound buffers of the SDL2 backend on SDL's "disk" audio driver, which writes the mixed
// output to a file: each sound has a voice of its own, a released sound gives its voice back
// (the game loads and releases a goal sound at every stage attempt, so the voices must not
// grow with each one), and what reaches the output is the file's samples at the effects level.
// Beside each sound the test plays the same samples the way the backend played them before
// it mixed them itself, converted ahead of time by SDL to the device's format and played on
// a mixer channel, and compares the two.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/ext_config.h"
#include "platform/platform.h"
#include "platform/sdl2/audio.h"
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
    PlatformUseExtConfig(ExtConfig{});
    PlatformStop();
  }
  // A second of 16-bit mono tone.
  PlatformSound* Tone() {
    std::vector<int16_t> pcm(22050);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t((i / 25) % 2 ? 8000 : -8000);
    return Make(PlatformPcmFormat{}, pcm.data(), uint32_t(pcm.size() * 2));
  }
  PlatformSound* Make(const PlatformPcmFormat& f, const void* pcm, uint32_t bytes) {
    PlatformSound* s = PlatformSoundCreate(f, pcm, bytes);
    if (s) sounds.push_back(s);
    return s;
  }
  void Release(PlatformSound* s) {
    PlatformSoundRelease(s);
    std::erase(sounds, s);
  }
  // The device's output so far (once the device is closed): interleaved stereo samples.
  std::vector<int16_t> Output() {
    std::ifstream in(dir / "out.raw", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }
  TempFolder folder_{"sound"};
  const std::filesystem::path dir = folder_.Path();
  std::vector<PlatformSound*> sounds;
};

// Waits (at most two seconds, about twenty of the sound's seconds on the disk driver) until
// `playing` says no more; then a few buffers of silence follow.
template <class F>
bool WaitForEnd(F playing) {
  for (int i = 0; i < 2000 && playing(); ++i) SDL_Delay(1);
  if (playing()) return false;
  SDL_Delay(20);
  return true;
}

// The stretches of the output that are not silent, as [first, end) stereo frames.
std::vector<std::pair<size_t, size_t>> Bursts(const std::vector<int16_t>& out) {
  std::vector<std::pair<size_t, size_t>> bursts;
  const size_t frames = out.size() / 2;
  for (size_t i = 0; i < frames;) {
    if (out[2 * i] == 0 && out[2 * i + 1] == 0) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < frames && (out[2 * end] != 0 || out[2 * end + 1] != 0)) ++end;
    bursts.emplace_back(i, end);
    i = end;
  }
  return bursts;
}

TEST_F(SdlSound, ReleasedSoundsGiveTheirVoiceBack) {
  PlatformSound* kept = Tone();
  ASSERT_NE(Tone(), nullptr);
  const size_t voices = SdlSoundVoiceSlots();
  // A stage attempt after another: the last goal sound goes, a new one comes.
  for (int attempt = 0; attempt < 50; ++attempt) {
    Release(sounds.back());
    ASSERT_NE(Tone(), nullptr);
  }
  EXPECT_EQ(SdlSoundVoiceSlots(), voices);
  // The newest sound does not share its voice with the one that stayed: both sound at once.
  PlatformSoundPlay(kept);
  PlatformSoundPlay(sounds.back());
  EXPECT_EQ(PlatformSoundIsPlaying(kept), 1);
  EXPECT_EQ(PlatformSoundIsPlaying(sounds.back()), 1);
}

// Play goes on from where the sound is, Stop holds it there, Rewind takes it to the start; a
// sound played to its end stays there until it is rewound.
TEST_F(SdlSound, PlayStopRewind) {
  PlatformSound* s = Tone();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(PlatformSoundIsPlaying(s), 0);
  PlatformSoundPlay(s);
  EXPECT_EQ(PlatformSoundIsPlaying(s), 1);
  PlatformSoundStop(s);
  EXPECT_EQ(PlatformSoundIsPlaying(s), 0);
  PlatformSoundPlay(s);
  EXPECT_EQ(PlatformSoundIsPlaying(s), 1);
  ASSERT_TRUE(WaitForEnd([&] { return PlatformSoundIsPlaying(s) != 0; }));
  PlatformSoundPlay(s);
  EXPECT_EQ(PlatformSoundIsPlaying(s), 0) << "a sound at its end played on";
  PlatformSoundRewind(s);
  PlatformSoundPlay(s);
  EXPECT_EQ(PlatformSoundIsPlaying(s), 1);
}

// What reaches the device: each case a sound in the file's format at an effects level (the
// master volume times the effects volume of Olv2Ext.ini), played by the backend and then the
// same samples the earlier way. Ours gives the file's samples exactly, times the level
// (sample * level / 128, toward zero), on both sides; the earlier way gives the same within
// one step (SDL's conversion went through floating point, scaling 16-bit samples by
// 32767/32768), over the same number of frames. The level of a sound made before the
// change and one made after are both the new one.
TEST_F(SdlSound, EffectsReachTheOutputAsTheirFileHasThem) {
  int freq = 0, chans = 0;
  Uint16 fmt = 0;
  ASSERT_EQ(Mix_QuerySpec(&freq, &fmt, &chans), 1);
  ASSERT_EQ(freq, 22050);
  ASSERT_EQ(chans, 2);
  struct Case {
    const char* name;
    int bits;
    int master, effects;
    int gain;         // of 128
    bool madeBefore;  // the sound made before the level was set
  };
  const Case cases[] = {
      {"16-bit, full level", 16, 100, 100, 128, false},
      {"16-bit, 30 x 70", 16, 30, 70, 26, false},
      {"16-bit, half, sound made before", 16, 50, 100, 64, true},
      {"8-bit, full level", 8, 100, 100, 128, false},
      {"8-bit, 50 x 50", 8, 50, 50, 32, true},
  };
  constexpr int kFrames = 3000;
  // The file's samples: full scale at both ends, then a saw that never comes near zero
  // (the bursts are found by their silence around them).
  auto sample16 = [](int i) -> int {
    if (i == 0) return 32767;
    if (i == 1) return -32768;
    const int v = (i * 7919) % 60000 - 30000;
    return v >= 0 ? v + 300 : v - 300;
  };
  std::vector<uint8_t> pcm16(kFrames * 2), pcm8(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    const int v = sample16(i);
    pcm16[size_t(2 * i)] = uint8_t(v & 0xFF);
    pcm16[size_t(2 * i + 1)] = uint8_t((v >> 8) & 0xFF);
    const int b = i == 0 ? 255 : i == 1 ? 0 : 128 + (i % 2 ? 1 : -1) * (20 + i % 100);
    pcm8[size_t(i)] = uint8_t(b);
  }
  auto expected = [&](int bits, int i, int gain) {
    const int v = bits == 16 ? sample16(i) : (int(pcm8[size_t(i)]) - 128) * 256;
    return v * gain / 128;
  };
  Mix_AllocateChannels(1);
  std::vector<std::vector<uint8_t>> converted;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlatformPcmFormat format{1, 22050, c.bits};
    const std::vector<uint8_t>& pcm = c.bits == 16 ? pcm16 : pcm8;
    PlatformSound* before = c.madeBefore ? Make(format, pcm.data(), uint32_t(pcm.size())) : nullptr;
    ExtConfig config;
    config.master = c.master;
    config.effects = c.effects;
    PlatformUseExtConfig(config);
    PlatformSound* s = before ? before : Make(format, pcm.data(), uint32_t(pcm.size()));
    ASSERT_NE(s, nullptr);
    PlatformSoundPlay(s);
    ASSERT_TRUE(WaitForEnd([&] { return PlatformSoundIsPlaying(s) != 0; }));
    // The earlier way: converted by SDL at load, on a mixer channel at the same level.
    SDL_AudioCVT cvt;
    ASSERT_GE(SDL_BuildAudioCVT(&cvt, c.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, 1, 22050, fmt, Uint8(chans), freq), 0);
    converted.emplace_back(pcm.size() * size_t(cvt.len_mult));
    std::memcpy(converted.back().data(), pcm.data(), pcm.size());
    cvt.buf = converted.back().data();
    cvt.len = int(pcm.size());
    ASSERT_EQ(SDL_ConvertAudio(&cvt), 0);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, Uint32(cvt.len_cvt));
    ASSERT_NE(chunk, nullptr);
    Mix_Volume(0, c.gain);
    ASSERT_EQ(Mix_PlayChannel(0, chunk, 0), 0);
    ASSERT_TRUE(WaitForEnd([] { return Mix_Playing(0) != 0; }));
    Mix_FreeChunk(chunk);
  }
  Mix_AllocateChannels(0);
  PlatformSoundShutdown();
  const std::vector<int16_t> out = Output();
  const auto bursts = Bursts(out);
  ASSERT_EQ(bursts.size(), 2 * std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name);
    const auto [ours, oursEnd] = bursts[2 * k];
    const auto [earlier, earlierEnd] = bursts[2 * k + 1];
    ASSERT_EQ(oursEnd - ours, size_t(kFrames));
    ASSERT_EQ(earlierEnd - earlier, size_t(kFrames));
    int worst = 0, mismatches = 0;
    for (int i = 0; i < kFrames; ++i) {
      const int16_t* a = &out[2 * (ours + size_t(i))];
      const int16_t* b = &out[2 * (earlier + size_t(i))];
      const int want = expected(c.bits, i, c.gain);
      if (a[0] != want || a[1] != want) ++mismatches;
      for (int side = 0; side < 2; ++side) worst = std::max(worst, std::abs(a[side] - b[side]));
    }
    EXPECT_EQ(mismatches, 0) << "frames that are not the file's samples at the level";
    EXPECT_LE(worst, 1) << "largest difference from the earlier way";
  }
}

}  // namespace
