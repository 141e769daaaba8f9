// Renders a sound recipe into finished 22050 Hz mono samples.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sounds/recipe.h"

namespace mk::snd {

constexpr int kRate = 22050;    // the game's sample rate
constexpr int kOversample = 4;  // oscillators run at 4 x kRate, then are filtered down
constexpr int kSynthRate = kRate * kOversample;

// Speaks a speech layer's text and returns its samples at `rate` (see speech.cpp).
using SpeakFn = std::function<std::vector<float>(const Layer&, int& rate)>;
// The build's SpeakFn: espeak-ng run as a child process (speech.cpp).
std::vector<float> SpeakWithEspeak(const Layer& l, int& rate);

// Layers mixed, echo and reverb added, brought to kRate, silence after the end cut (for
// `length auto`), faded in and out and normalised to the recipe's peak.
std::vector<float> Render(const Recipe& recipe, const SpeakFn& speak);

// 16-bit samples, rounded and clamped.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples);

// Band-limited resampling (windowed sinc, low-pass at the lower of the two Nyquist rates).
std::vector<float> Resample(const std::vector<float>& in, double inRate, double outRate);

// Cuts the quiet ends of spoken samples: keeps from a little before the first sound above
// `thresholdDb` (relative to the peak) to a little after the last.
std::vector<float> TrimSilence(const std::vector<float>& in, int rate, double thresholdDb);

}  // namespace mk::snd
