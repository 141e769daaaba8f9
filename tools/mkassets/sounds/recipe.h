// Sound recipes: the text files under assets/sounds/ that describe each sound as layers of
// oscillators or spoken text, with their envelopes and filters, mixed and finished as one
// mono sound. The format is described in assets/sounds/README.md.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mk::snd {

// A value over time: (seconds, value) points joined by straight lines, or by exponential
// curves (straight in the logarithm) for pitches, cutoffs and `shape exp` amplitudes.
// One point is a constant. Before the first point and after the last the end values hold.
struct Envelope {
  std::vector<std::pair<double, double>> points;
  bool empty() const { return points.empty(); }
  double end() const { return points.empty() ? 0.0 : points.back().first; }
  double Linear(double t) const;
  // Interpolated in the logarithm; values at or below `floor` are silence (amplitudes) or
  // clamped (frequencies, which are never that low).
  double Curved(double t, double floor) const;
};

enum class Wave { None, Sine, Square, Triangle, Saw, Noise, Speech };

struct Filter {
  enum Mode { Low, High, Band } mode = Low;
  double q = 0.707;
  Envelope cutoff;  // Hz
};

struct Layer {
  int line = 0;  // where the layer starts in its recipe, for messages
  Wave wave = Wave::None;
  double duty = 0.5;          // square: fraction of the period spent high
  double start = 0;           // seconds from the start of the sound
  bool follow = false;        // `start` counts from the end of the layer before instead
  Envelope pitch;             // Hz (noise: the rate at which a new random value is taken)
  std::vector<double> notes;  // Hz per step, 0 for a rest
  double noteLength = 0;      // seconds per step
  Envelope amp;               // per note when `notes` is given, else over the whole layer
  bool expShape = false;
  double vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;  // Hz, semitones, seconds
  double tremoloRate = 0, tremoloDepth = 0;
  double fmRatio = 0, fmIndex = 0;
  double detuneCents = 0;
  double level = 1;
  double wet = 1;  // share sent to the echo and the room
  std::vector<Filter> filters;
  uint32_t seed = 1;
  // Speech layers.
  std::string text;
  std::string voice = "ja";
  int speakerPitch = 50;  // espeak-ng -p, 0..99
  int speakerRate = 175;  // espeak-ng -s, words per minute
  int speakerGap = 0;     // espeak-ng -g, units of 10 ms
  double shift = 1.0;     // resampling factor: raises pitch and formants, shortens
  double release = 0.06;  // seconds over which the end of the speech fades (the synthesiser
                          // stops its last vowel at full strength)
};

struct Recipe {
  std::string source;  // recipe path, for messages
  std::vector<Layer> layers;
  double length = -1;                      // seconds; below 0: until the sound has died away
  double peak = 0.89;                      // normalised peak, fraction of full scale
  double fadeIn = 0.003, fadeOut = 0.012;  // seconds
  double echoDelay = 0, echoFeedback = 0, echoMix = 0;
  double reverbSize = 0, reverbMix = 0;
};

// Parses recipe text. `includeDir` is the folder `use` names are relative to. Aborts the
// build with "file:line: message" on any error.
Recipe ParseRecipe(const std::string& text, const std::string& source, const std::string& includeDir);

// Frequency of a note name such as "A4", "C#5" or "Bb3" (A4 = 440 Hz), or of a plain number
// in Hz. Returns false when the word is neither.
bool ParsePitch(const std::string& word, double& hz);

}  // namespace mk::snd
