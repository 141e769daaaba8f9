#include "sounds/synth.h"

#include <algorithm>
#include <cmath>

#include "common/mkassets.h"

namespace mk::snd {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Small fast generator so the noise of a recipe is the same on every build.
struct Random {
  uint32_t state;
  explicit Random(uint32_t seed) : state(seed ? seed : 1) {}
  double Next() {  // -1 .. 1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / 2147483648.0 - 1.0;
  }
};

// Correction for the step of a wave at phase t (0..1) with phase increment dt, which keeps
// the edges of square and saw waves from folding back as aliases.
double PolyBlep(double t, double dt) {
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0;
}

struct Oscillator {
  double phase = 0;
  double modPhase = 0;
  double held = 0;
  Random rng;
  explicit Oscillator(uint32_t seed) : rng(seed) {}

  double Step(const Layer& l, double hz, double env) {
    const double dt = hz / kSynthRate;
    double v = 0;
    double p = phase;
    if (l.fmIndex > 0) {
      p += l.fmIndex * env * std::sin(2 * kPi * modPhase) / (2 * kPi);
      modPhase += dt * l.fmRatio;
      modPhase -= std::floor(modPhase);
    }
    p -= std::floor(p);
    switch (l.wave) {
      case Wave::Sine: v = std::sin(2 * kPi * p); break;
      case Wave::Triangle: v = 1.0 - 4.0 * std::fabs(p - 0.5); break;
      case Wave::Saw: v = 2.0 * p - 1.0 - PolyBlep(p, dt); break;
      case Wave::Square: {
        v = p < l.duty ? 1.0 : -1.0;
        v += PolyBlep(p, dt);
        double q = p + 1.0 - l.duty;
        q -= std::floor(q);
        v -= PolyBlep(q, dt);
        break;
      }
      case Wave::Noise:
        if (hz <= 0 || phase + dt >= 1.0) held = rng.Next();
        v = held;
        break;
      default: break;
    }
    phase += dt;
    phase -= std::floor(phase);
    return v;
  }
};

// Two-pole state-variable filter (trapezoidal form): stable under fast cutoff sweeps.
struct Svf {
  double ic1 = 0, ic2 = 0;
  double Step(const Filter& f, double cutoff, double x) {
    cutoff = std::clamp(cutoff, 10.0, kSynthRate * 0.45);
    const double g = std::tan(kPi * cutoff / kSynthRate);
    const double k = 1.0 / f.q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    switch (f.mode) {
      case Filter::Low: return v2;
      case Filter::Band: return v1;
      case Filter::High: return x - k * v1 - v2;
    }
    return v2;
  }
};

double Amplitude(const Layer& l, double t) {
  return l.expShape ? (l.amp.Curved(t, 1e-3) - 1e-3) / (1 - 1e-3) : l.amp.Linear(t);
}

// A synthesised layer at kSynthRate, from its own start.
std::vector<float> RenderOscillator(const Layer& l) {
  // With notes, the last note sounds for its whole envelope (or one step when it has none).
  const double noteTail = l.amp.end() > 0 ? l.amp.end() : l.noteLength;
  const double length = l.notes.empty() ? l.amp.end() : l.noteLength * double(l.notes.size() - 1) + noteTail;
  const size_t n = size_t(std::ceil(length * kSynthRate)) + 1;
  std::vector<float> out(n);
  const int voices = l.detuneCents > 0 ? 2 : 1;
  std::vector<Oscillator> osc;
  for (int v = 0; v < voices; ++v) osc.emplace_back(l.seed + uint32_t(v) * 7919u);
  // The second detuned voice starts a third of a cycle on, so the pair does not begin in phase.
  if (voices == 2) osc[1].phase = 1.0 / 3.0;
  std::vector<Svf> filters(l.filters.size());
  size_t note = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kSynthRate;
    double hz, env;
    if (!l.notes.empty()) {
      note = std::min(size_t(t / l.noteLength), l.notes.size() - 1);
      const double tn = t - double(note) * l.noteLength;
      // A note's envelope is cut off when the next note begins, closing over the last 2 ms
      // before it so the cut does not click.
      hz = l.notes[note];
      env = hz > 0 ? Amplitude(l, tn) : 0.0;
      if (note + 1 < l.notes.size()) env *= std::min(1.0, (l.noteLength - tn) / 0.002);
    } else {
      hz = l.pitch.empty() ? 0.0 : l.pitch.Curved(t, 1.0);
      env = Amplitude(l, t);
    }
    if (l.vibratoDepth > 0 && t >= l.vibratoDelay) {
      const double ramp = std::min(1.0, (t - l.vibratoDelay) / 0.08);
      hz *= std::pow(2.0, ramp * l.vibratoDepth * std::sin(2 * kPi * l.vibratoRate * (t - l.vibratoDelay)) / 12.0);
    }
    double v = 0;
    if (voices == 1) {
      v = osc[0].Step(l, hz, env);
    } else {
      const double spread = std::pow(2.0, l.detuneCents / 2400.0);
      v = 0.5 * (osc[0].Step(l, hz * spread, env) + osc[1].Step(l, hz / spread, env));
    }
    for (size_t f = 0; f < filters.size(); ++f)
      v = filters[f].Step(l.filters[f], l.filters[f].cutoff.Curved(t, 10.0), v);
    double gain = env * l.level;
    if (l.tremoloDepth > 0) gain *= 1.0 - l.tremoloDepth * 0.5 * (1.0 - std::cos(2 * kPi * l.tremoloRate * t));
    out[i] = float(v * gain);
  }
  // Whatever the envelope does, the layer itself ends on zero: a 2 ms ramp at its very end.
  const size_t ramp = std::min(n, size_t(kSynthRate / 500));
  for (size_t i = 0; i < ramp; ++i) out[n - 1 - i] *= float(double(i) / double(ramp));
  return out;
}

// A speech layer at kSynthRate: the spoken samples, trimmed, shifted, shaped and filtered.
std::vector<float> RenderSpeech(const Layer& l, const SpeakFn& speak) {
  int rate = 0;
  std::vector<float> said = speak(l, rate);
  said = TrimSilence(said, rate, -42);
  if (said.empty()) Fail("the speech synthesiser said nothing for \"" + l.text + "\"");
  // Played faster by `shift`: pitch and formants rise together, the clip gets shorter.
  std::vector<float> out = Resample(said, double(rate) * l.shift, kSynthRate);
  std::vector<Svf> filters(l.filters.size());
  const size_t kOnset = kSynthRate * 5 / 1000;  // 5 ms, so a vowel that starts the clip does not click
  const size_t release = std::min(out.size(), size_t(l.release * kSynthRate));
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kSynthRate;
    double v = out[i];
    const size_t left = out.size() - i;
    if (i < kOnset) v *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(kOnset));
    if (left <= release) v *= 0.5 - 0.5 * std::cos(kPi * double(left) / double(release + 1));
    for (size_t f = 0; f < filters.size(); ++f)
      v = filters[f].Step(l.filters[f], l.filters[f].cutoff.Curved(t, 10.0), v);
    double gain = l.level * (l.amp.empty() ? 1.0 : Amplitude(l, t));
    if (l.tremoloDepth > 0) gain *= 1.0 - l.tremoloDepth * 0.5 * (1.0 - std::cos(2 * kPi * l.tremoloRate * t));
    out[i] = float(v * gain);
  }
  return out;
}

// Repeats of `send` `delay` apart, each `feedback` times the one before (the first repeat
// at full strength); returns the repeats only.
std::vector<float> Echo(const std::vector<float>& send, double delay, double feedback) {
  const size_t d = size_t(delay * kSynthRate);
  const double tail = feedback > 0 ? delay * std::min(12.0, std::log(1e-3) / std::log(feedback)) : delay;
  std::vector<float> line(send.size() + size_t(tail * kSynthRate) + d, 0.0f);
  for (size_t i = d; i < line.size(); ++i)
    line[i] = float((i - d < send.size() ? send[i - d] : 0.0f) + feedback * line[i - d]);
  return line;
}

// A small room: four damped comb filters in parallel, then two all-pass filters; returns the
// room's sound only.
std::vector<float> Reverb(const std::vector<float>& send, double size) {
  const double combMs[4] = {29.7, 37.1, 41.1, 43.7};
  const double allpassMs[2] = {5.0, 1.7};
  const double feedback = 0.62 + 0.28 * size;
  const double damp = 0.35;
  const double scale = 0.5 + size;
  const double tailSeconds = 0.045 * scale * std::log(1e-3) / std::log(feedback);
  std::vector<double> wet(send.size() + size_t(tailSeconds * kSynthRate), 0.0);
  for (double ms : combMs) {
    const size_t d = std::max<size_t>(1, size_t(ms * scale * kSynthRate / 1000));
    std::vector<double> buf(d, 0.0);
    double low = 0;
    size_t at = 0;
    for (size_t i = 0; i < wet.size(); ++i) {
      const double out = buf[at];
      low = out * (1 - damp) + low * damp;
      buf[at] = (i < send.size() ? double(send[i]) : 0.0) + low * feedback;
      at = (at + 1) % d;
      wet[i] += out * 0.25;
    }
  }
  for (double ms : allpassMs) {
    const size_t d = std::max<size_t>(1, size_t(ms * kSynthRate / 1000));
    std::vector<double> buf(d, 0.0);
    size_t at = 0;
    for (size_t i = 0; i < wet.size(); ++i) {
      const double delayed = buf[at];
      const double in = wet[i];
      buf[at] = in + delayed * 0.5;
      wet[i] = delayed - in * 0.5;
      at = (at + 1) % d;
    }
  }
  return std::vector<float>(wet.begin(), wet.end());
}

void AddInto(std::vector<float>& to, const std::vector<float>& from, double gain) {
  if (to.size() < from.size()) to.resize(from.size(), 0.0f);
  for (size_t i = 0; i < from.size(); ++i) to[i] += float(gain * from[i]);
}

double Peak(const std::vector<float>& s) {
  double p = 0;
  for (float v : s) p = std::max(p, double(std::fabs(v)));
  return p;
}

}  // namespace

std::vector<float> Resample(const std::vector<float>& in, double inRate, double outRate) {
  if (in.empty()) return {};
  constexpr int kZeros = 16;   // zero crossings of the sinc on each side
  constexpr int kSteps = 512;  // table points per zero crossing
  // The Blackman-windowed sinc, tabulated once over 0 .. kZeros and read with interpolation.
  static const std::vector<double> kernel = [] {
    std::vector<double> k(size_t(kZeros * kSteps + 2));
    for (size_t i = 0; i < k.size(); ++i) {
      const double x = double(i) / kSteps;
      const double sinc = x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
      const double w = std::min(1.0, x / kZeros);
      k[i] = sinc * (0.42 + 0.5 * std::cos(kPi * w) + 0.08 * std::cos(2 * kPi * w));
    }
    return k;
  }();
  const double ratio = inRate / outRate;  // input samples per output sample
  const double cutoff = std::min(1.0, 1.0 / ratio) * 0.92;
  const double halfWidth = kZeros / cutoff;  // in input samples
  const size_t n = size_t(std::floor(double(in.size() - 1) / ratio)) + 1;
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double centre = double(i) * ratio;
    const long lo = std::max(0L, long(std::ceil(centre - halfWidth)));
    const long hi = std::min(long(in.size()) - 1, long(std::floor(centre + halfWidth)));
    double sum = 0;
    for (long k = lo; k <= hi; ++k) {
      const double pos = std::fabs(double(k) - centre) * cutoff * kSteps;
      const size_t at = size_t(pos);
      if (at + 1 >= kernel.size()) continue;
      const double frac = pos - double(at);
      sum += in[size_t(k)] * (kernel[at] + (kernel[at + 1] - kernel[at]) * frac);
    }
    out[i] = float(sum * cutoff);
  }
  return out;
}

std::vector<float> TrimSilence(const std::vector<float>& in, int rate, double thresholdDb) {
  const double peak = Peak(in);
  if (peak <= 0) return {};
  const double threshold = peak * std::pow(10.0, thresholdDb / 20);
  // A 5 ms running mean of the magnitude, so single small spikes of noise do not count.
  const size_t win = std::max<size_t>(1, size_t(rate) / 200);
  std::vector<double> level(in.size());
  double sum = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    sum += std::fabs(in[i]);
    if (i >= win) sum -= std::fabs(in[i - win]);
    level[i] = sum / double(win);
  }
  size_t first = 0, last = in.size();
  while (first < in.size() && level[first] < threshold * 0.5) ++first;
  while (last > first && level[last - 1] < threshold * 0.5) --last;
  if (first >= last) return {};
  const size_t before = size_t(rate) * 15 / 1000, after = size_t(rate) * 40 / 1000;
  first = first > before + win ? first - before - win : 0;
  last = std::min(in.size(), last + after);
  return std::vector<float>(in.begin() + long(first), in.begin() + long(last));
}

std::vector<float> Render(const Recipe& recipe, const SpeakFn& speak) {
  // The dry mix, and what each layer sends (by its `wet`) to the echo and the room.
  std::vector<float> mix, send;
  size_t previousEnd = 0;
  for (const Layer& l : recipe.layers) {
    const std::vector<float> part = l.wave == Wave::Speech ? RenderSpeech(l, speak) : RenderOscillator(l);
    const long offset = std::lround(l.start * kSynthRate);
    const size_t at = l.follow ? size_t(std::max(0L, long(previousEnd) + offset)) : size_t(offset);
    previousEnd = at + part.size();
    if (mix.size() < at + part.size()) {
      mix.resize(at + part.size(), 0.0f);
      send.resize(at + part.size(), 0.0f);
    }
    for (size_t i = 0; i < part.size(); ++i) {
      mix[at + i] += part[i];
      send[at + i] += float(part[i] * l.wet);
    }
  }
  if (recipe.echoMix > 0) {
    const std::vector<float> echo = Echo(send, recipe.echoDelay, recipe.echoFeedback);
    AddInto(mix, echo, recipe.echoMix);
    AddInto(send, echo, recipe.echoMix);  // the room hears the repeats too
  }
  if (recipe.reverbMix > 0) AddInto(mix, Reverb(send, recipe.reverbSize), recipe.reverbMix);

  std::vector<float> out = Resample(mix, kSynthRate, kRate);
  // Remove any offset from zero (a 20 Hz high-pass), so the sound rests on the centre line.
  {
    const double r = std::exp(-2 * kPi * 20.0 / kRate);
    double x1 = 0, y1 = 0;
    for (float& v : out) {
      const double y = double(v) - x1 + r * y1;
      x1 = v;
      y1 = y;
      v = float(y);
    }
  }
  const double peak = Peak(out);
  if (peak < 1e-4) Fail(recipe.source + ": the recipe makes no sound");
  if (recipe.length > 0) {
    out.resize(size_t(recipe.length * kRate), 0.0f);
  } else {
    // Cut what follows the last sample above -60 dB of the peak, keeping 10 ms.
    const double floor = peak * 1e-3;
    size_t last = out.size();
    while (last > 0 && std::fabs(out[last - 1]) < floor) --last;
    out.resize(std::min(out.size(), last + size_t(kRate / 100)));
  }
  const size_t fadeIn = std::min(out.size() / 4, size_t(recipe.fadeIn * kRate));
  const size_t fadeOut = std::min(out.size() / 2, size_t(recipe.fadeOut * kRate));
  for (size_t i = 0; i < fadeIn; ++i) out[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(fadeIn)));
  for (size_t i = 0; i < fadeOut; ++i)
    out[out.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(fadeOut)));
  const double finalPeak = Peak(out);
  if (finalPeak < 1e-4) Fail(recipe.source + ": the recipe makes no sound");
  const float gain = float(recipe.peak / finalPeak);
  for (float& v : out) v *= gain;
  return out;
}

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = int16_t(std::clamp(std::lround(double(samples[i]) * 32767.0), -32767L, 32767L));
  return pcm;
}

}  // namespace mk::snd
