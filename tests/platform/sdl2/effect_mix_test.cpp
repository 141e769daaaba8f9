// The effects mixer on its own (no device): what each output buffer gets from the voices,
// and where each voice is afterwards.
#include "platform/sdl2/effect_mix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A position is fixed point: the upper 32 bits count whole sound frames and the lower 32 bits hold
// the fraction between two of them. At half the device's rate a voice thus moves on by kFrame / 2
// for each output frame.
constexpr uint64_t kFrame = uint64_t(1) << 32;  // one frame of a voice's position

// The cases fill this struct by position, so the order of the fields is part of the table: a field
// added or moved here shifts the meaning of the values in the braces.
struct VoiceCase {
  int bits, channels, rate;
  std::vector<int> values;  // 16-bit: signed samples; 8-bit: the file's unsigned bytes
  // Start of the voice, in units of 1 / kFrame of a frame; 2 * kFrame in a sound of two frames is
  // its very end.
  uint64_t position = 0;
  bool playing = true, loops = false;
  // Gains count in 128ths, toward zero: at 64 a sample of -3 gives -192 / 128 = -1, not -2.
  int left = kEffectFullGain, right = kEffectFullGain;
  // After the mix:
  bool playingAfter = false;
  // A voice that ends rests at its frame count times kFrame; a looping one wraps, so 7 output
  // frames over 3 sound frames leave it at 7 - 6 = 1 frame.
  uint64_t positionAfter = 0;
};

// Packs the case's values into bytes as the mixer reads them. The channel count must not be zero,
// as the frame count is divided by it.
EffectSamples Samples(const VoiceCase& v) {
  EffectSamples s;
  s.bits = v.bits;
  s.channels = v.channels;
  s.rate = v.rate;
  for (int x : v.values) {
    if (v.bits == 8) {
      s.bytes.push_back(uint8_t(x));
    } else {
      // Low byte first, in two's complement: -2000 is 0xF830 and goes in as 0x30, 0xF8.
      s.bytes.push_back(uint8_t(x & 0xFF));
      s.bytes.push_back(uint8_t((x >> 8) & 0xFF));
    }
  }
  // Values of a stereo sound are interleaved, so four of them make two frames.
  s.frames = uint32_t(v.values.size() / size_t(v.channels));
  return s;
}

struct MixCase {
  const char* name;
  std::vector<VoiceCase> voices;
  int channels, rate;
  // Its length also sets how many frames are mixed: 12 values on 2 channels ask for 6. It must be
  // a multiple of the channel count and as long as the expected buffer.
  std::vector<int16_t> before;  // the buffer as the mixer hands it over (the music)
  std::vector<int16_t> after;
};

TEST(EffectMix, BuffersFromTheVoices) {
  // A voice counts as stopped as soon as its last frame is used, even when the buffer ends right
  // there: in the pan case 2 sound frames fill 2 output frames and the voice is already off. With
  // volume 0, 3 sound frames meet 2 output frames, so that voice still plays.
  const MixCase cases[] = {
      {"mono 16-bit at the device's rate: each sample on both sides, as it is; it ends mid-buffer",
       {{16, 1, 22050, {1000, -2000, 32767, -32768}, 0, true, false, 128, 128, false, 4 * kFrame}},
       2,
       22050,
       std::vector<int16_t>(12, 0),
       {1000, 1000, -2000, -2000, 32767, 32767, -32768, -32768, 0, 0, 0, 0}},
      {"half volume: sample * 64 / 128, toward zero",
       {{16, 1, 22050, {-3, 3, 32767, -32768}, 0, true, false, 64, 64, false, 4 * kFrame}},
       2,
       22050,
       std::vector<int16_t>(8, 0),
       {-1, -1, 1, 1, 16383, 16383, -16384, -16384}},
      {"volume 0: silent, yet the voice moves on",
       {{16, 1, 22050, {5000, 5000, 5000}, 0, true, false, 0, 0, true, 2 * kFrame}},
       2,
       22050,
       {7, 7, 7, 7},
       {7, 7, 7, 7}},
      {"pan: each side its own gain",
       {{16, 1, 22050, {1000, -1000}, 0, true, false, 128, 32, false, 2 * kFrame}},
       2,
       22050,
       std::vector<int16_t>(4, 0),
       {1000, 250, -1000, -250}},
      {"8-bit: unsigned, 128 the middle, one step 256",
       {{8, 1, 22050, {0, 128, 255, 64, 129}, 0, true, false, 128, 128, false, 5 * kFrame}},
       2,
       22050,
       std::vector<int16_t>(10, 0),
       {-32768, -32768, 0, 0, 32512, 32512, -16384, -16384, 256, 256}},
      {"stereo 16-bit: each side its own samples",
       {{16, 2, 22050, {100, -100, 200, -200}, 0, true, false, 128, 128, false, 2 * kFrame}},
       2,
       22050,
       std::vector<int16_t>(4, 0),
       {100, -100, 200, -200}},
      {"stereo 8-bit",
       {{8, 2, 22050, {255, 0, 128, 192}, 0, true, false, 128, 128, false, 2 * kFrame}},
       2,
       22050,
       std::vector<int16_t>(4, 0),
       {32512, -32768, 0, 16384}},
      {"half the device's rate: a frame between each two, on the line between them; the last held",
       {{16, 1, 11025, {0, 1000, 2000, -2000}, 0, true, false, 128, 128, false, 4 * kFrame}},
       1,
       22050,
       std::vector<int16_t>(9, 0),
       {0, 500, 1000, 1500, 2000, 0, -2000, -2000, 0}},
      {"twice the device's rate: every other frame",
       {{16, 1, 44100, {1, 2, 3, 4, 5, 6}, 0, true, false, 128, 128, false, 6 * kFrame}},
       1,
       22050,
       std::vector<int16_t>(4, 0),
       {1, 3, 5, 0}},
      {"a mono device: the two sides averaged",
       {{16, 2, 22050, {100, 300, -32768, -32768}, 0, true, false, 128, 128, false, 2 * kFrame}},
       1,
       22050,
       std::vector<int16_t>(2, 0),
       {200, -32768}},
      {"a four-channel device: the first two channels only",
       {{16, 1, 22050, {1000, 2000}, 0, true, false, 128, 128, false, 2 * kFrame}},
       4,
       22050,
       {9, 9, 9, 9, 9, 9, 9, 9},
       {1009, 1009, 9, 9, 2009, 2009, 9, 9}},
      {"several voices at full scale: the sum clipped",
       {{16, 1, 22050, {32767, -32768, 20000}, 0, true, false, 128, 128, false, 3 * kFrame},
        {16, 1, 22050, {32767, -32768, 20000}, 0, true, false, 128, 128, false, 3 * kFrame},
        {16, 1, 22050, {32767, -32768, -30000}, 0, true, false, 128, 128, false, 3 * kFrame}},
       2,
       22050,
       std::vector<int16_t>(6, 0),
       {32767, 32767, -32768, -32768, 2767, 2767}},
      {"clipped as each voice is added, in their order, on top of the music",
       {{16, 1, 22050, {10000}, 0, true, false, 128, 128, false, kFrame},
        {16, 1, 22050, {-10000}, 0, true, false, 128, 128, false, kFrame}},
       2,
       22050,
       {30000, -30000},
       {22767, -30000}},
      {"a stopped voice adds nothing and stays where it is",
       {{16, 1, 22050, {1000, 2000, 3000}, kFrame, false, false, 128, 128, false, kFrame}},
       2,
       22050,
       {5, 5, 5, 5},
       {5, 5, 5, 5}},
      {"a voice stopped in its middle goes on from there",
       {{16, 1, 22050, {1000, 2000, 3000}, kFrame, true, false, 128, 128, false, 3 * kFrame}},
       2,
       22050,
       std::vector<int16_t>(6, 0),
       {2000, 2000, 3000, 3000, 0, 0}},
      {"a voice at its end adds nothing and stops",
       {{16, 1, 22050, {1000, 2000}, 2 * kFrame, true, false, 128, 128, false, 2 * kFrame}},
       1,
       22050,
       {0, 0},
       {0, 0}},
      {"a looping voice wraps to its first frame and plays on",
       {{16, 1, 22050, {1, 2, 3}, 0, true, true, 128, 128, true, kFrame}},
       1,
       22050,
       std::vector<int16_t>(7, 0),
       {1, 2, 3, 1, 2, 3, 1}},
      {"a looping voice at half the rate: its last frame leads to its first",
       {{16, 1, 11025, {0, 1000}, 0, true, true, 128, 128, true, kFrame}},
       1,
       22050,
       std::vector<int16_t>(6, 0),
       {0, 500, 1000, 500, 0, 500}},
      {"an empty sound stops at once",
       {{16, 1, 22050, {}, 0, true, false, 128, 128, false, 0}},
       1,
       22050,
       {4, 4},
       {4, 4}},
  };
  for (const MixCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled completely before any address is taken below: a later push_back could move the
    // elements and leave the voices with dangling pointers. The voices are created at full size
    // for the same reason.
    std::vector<EffectSamples> samples;
    for (const VoiceCase& v : c.voices) samples.push_back(Samples(v));
    std::vector<EffectVoice> voices(c.voices.size());
    std::vector<EffectVoice*> list;
    for (size_t i = 0; i < voices.size(); ++i) {
      voices[i].samples = &samples[i];
      voices[i].position = c.voices[i].position;
      voices[i].playing = c.voices[i].playing;
      voices[i].loops = c.voices[i].loops;
      voices[i].left = c.voices[i].left;
      voices[i].right = c.voices[i].right;
      // The order counts because the sum is clipped after each voice: 30000 + 10000 stops at
      // 32767, then -10000 gives 22767, while the other order would end at 30000.
      list.push_back(&voices[i]);
      list.push_back(nullptr);  // free slots between the voices are passed over
    }
    std::vector<int16_t> out = c.before;
    // The mixer adds to the buffer in place and takes a count of frames, not of samples. The
    // list's length includes the null slots.
    MixEffects(out.data(), int(out.size()) / c.channels, c.channels, c.rate, list.data(), list.size());
    // Comparing the whole buffer also covers what must stay untouched: the frames after a voice's
    // end and the channels beyond the second.
    EXPECT_EQ(out, c.after);
    for (size_t i = 0; i < voices.size(); ++i) {
      EXPECT_EQ(voices[i].playing, c.voices[i].playingAfter) << "voice " << i;
      EXPECT_EQ(voices[i].position, c.voices[i].positionAfter) << "voice " << i;
    }
  }
}

// A rate that is no simple multiple of the sound's (22050 Hz on a 48 kHz device): every
// output frame lies on the line through the sound's frames at its own time, within one step
// of rounding (the fraction's 16 bits and the step down to a whole sample), and the sound
// takes as many output frames as its length at the device's rate.
TEST(EffectMix, OtherRateFollowsTheSound) {
  // Bits and channels keep their defaults, and the two bytes pushed for each frame fit only 16-bit
  // mono.
  EffectSamples s;
  s.rate = 22050;
  s.frames = 100;
  for (uint32_t i = 0; i < s.frames; ++i) {
    // A straight ramp from -15000 to 14700: points between two frames lie on the same line, so one
    // formula gives the expected value at any time, and nothing reaches the clipping limits.
    const int v = int(i) * 300 - 15000;
    s.bytes.push_back(uint8_t(v & 0xFF));
    s.bytes.push_back(uint8_t((v >> 8) & 0xFF));
  }
  EffectVoice voice;
  voice.samples = &s;
  voice.playing = true;
  EffectVoice* list[] = {&voice};
  // Two buffers in a row: the second goes on where the first ended.
  std::vector<int16_t> out(2 * 2 * 128, 0);
  MixEffects(out.data(), 128, 2, 48000, list, 1);
  // The offset is in samples, two for each frame. The first 128 frames cover 128 * 22050 / 48000 =
  // 58.8 sound frames, so this call starts between two frames, and a fraction lost between the
  // calls would show as a jump.
  MixEffects(out.data() + 2 * 128, 128, 2, 48000, list, 1);
  // 217.69 rounded up: output frames 0 to 217 carry sound, and the 38 after them stay silent.
  const int expectedFrames = int(std::ceil(100.0 * 48000 / 22050));
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE("output frame " + std::to_string(i));
    // Past the last frame there is nothing to lead to, so its value is held: output frames 216 and
    // 217 fall at 99.2 and 99.7 and both expect 14700.
    const double at = std::min(double(i) * 22050 / 48000, 99.0);
    const double expected = i < expectedFrames ? at * 300 - 15000 : 0;
    EXPECT_NEAR(out[size_t(2 * i)], expected, 1.01);
    EXPECT_EQ(out[size_t(2 * i)], out[size_t(2 * i + 1)]);
  }
  EXPECT_FALSE(voice.playing);
}

// Samples that do not hold the frames they claim (or a format the mixer does not read) are
// never read past their end: the voice is silent and stops.
TEST(EffectMix, DamagedSamplesAreSilent) {
  struct Case {
    const char* name;
    int bits, channels, rate;
    uint32_t frames;
    size_t bytes;
  };
  // The first two cases are short of bytes: 10 mono frames of 16 bits need 20, stereo ones 40. In
  // the other three the size fits the frames (2 frames of 3 bytes are 6), so only the format or
  // the rate can be the reason to refuse them.
  const Case cases[] = {
      {"fewer bytes than frames", 16, 1, 22050, 10, 19},
      {"stereo frames in mono bytes", 16, 2, 22050, 10, 20},
      {"24-bit", 24, 1, 22050, 2, 6},
      {"no rate", 16, 1, 0, 2, 4},
      {"three channels", 8, 3, 22050, 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectSamples s;
    s.bits = c.bits;
    s.channels = c.channels;
    s.rate = c.rate;
    s.frames = c.frames;
    // Not the silent value in either format: 0x4040 is 16448 in 16 bits, and 0x40 is -16384 in 8
    // bits, so a sample played by mistake would change the buffer.
    s.bytes.assign(c.bytes, 0x40);
    EffectVoice voice;
    voice.samples = &s;
    voice.playing = true;
    EffectVoice* list[] = {&voice};
    std::vector<int16_t> out(8, 3);
    MixEffects(out.data(), 4, 2, 22050, list, 1);
    EXPECT_EQ(out, std::vector<int16_t>(8, 3));
    // The voice must stop as well as be silent, or it would stay in play without ever reaching an
    // end; at rate 0 it would not even move.
    EXPECT_FALSE(voice.playing);
  }
}

}  // namespace
