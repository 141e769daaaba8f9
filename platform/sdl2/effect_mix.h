// The sound effects' mixer: every sound keeps its file's samples (8-bit unsigned or 16-bit
// signed little-endian, mono or stereo, at the file's rate) and each output buffer is filled
// from them as it is asked for, converted on the fly to the device's signed 16-bit samples,
// its channels and its rate. A pure function of its inputs: the SDL backend calls it on the
// audio thread (sound.cpp), the tests and the bench call it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A sound's samples as its file holds them.
struct EffectSamples {
  std::vector<uint8_t> bytes;  // interleaved frames
  uint32_t frames = 0;
  int channels = 1;  // 1 or 2
  int bits = 16;     // 8 (unsigned) or 16 (signed little-endian)
  int rate = 22050;  // frames per second, > 0
};

// One voice: a sound and where it is in it.
struct EffectVoice {
  const EffectSamples* samples = nullptr;
  uint64_t position = 0;  // in the sound's frames, 32.32 fixed point
  bool playing = false;
  bool loops = false;           // starts again from its first frame at its end instead of stopping
  int left = 128, right = 128;  // gains of the left and right output channel, 0..128 (128: as is)
};

// Gain 128 leaves a sample as it is.
constexpr int kEffectFullGain = 128;

// Adds every playing voice of `voices` (null entries are skipped) to `out`: `frames` frames
// of `channels` interleaved signed 16-bit samples at `rate` frames per second. The voices are
// added one after another, each sample clipped to the 16-bit range as it is added, and each
// scaled by its gain as sample * gain / 128 (rounded toward zero). A voice at the output's
// rate gives its samples exactly; at another rate its samples are interpolated linearly. A
// mono sound goes to both sides; on a mono output the two sides are averaged; an output of
// more than two channels gets the effects on its first two (front left and right). Each
// voice moves on by what it gave; one that reaches its end stops there (playing false,
// position at its end) unless it loops. Allocates nothing.
void MixEffects(int16_t* out, int frames, int channels, int rate, EffectVoice* const* voices, size_t count);
