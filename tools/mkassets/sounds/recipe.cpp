/*
 * Turns recipe text into a checked Recipe: the text is read line by line, each line is split into
 * words, and the values go straight into the recipe or its open layer. Ranges are checked as a
 * line is read, while most rules that tie settings together wait until the layer closes, so its
 * lines can come in nearly free order. A layer stays open until the next "layer" command or the
 * end of the recipe. Included files run through the same parser and share its state. The envelope
 * methods work on the parsed points and give the value at a time.
 */
#include "sounds/recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/mkassets.h"

namespace mk::snd {

// Needs the points in time order, which Points enforces for parsed recipes. With (0, 0) and (2,
// 1), t = 0.5 gives u = 0.25 and so 0.25. An empty envelope gives 0.
double Envelope::Linear(double t) const {
  if (points.empty()) return 0;
  if (t <= points.front().first) return points.front().second;
  if (t >= points.back().first) return points.back().second;
  // Finds the first point later than t, so where two inner points share a time the second one
  // counts and the value jumps: (0, 0), (1, 0), (1, 1), (2, 1) gives 1 at t = 1. The returns above
  // ensure that a point exists on both sides.
  auto it = std::upper_bound(points.begin(), points.end(), t,
                             [](double v, const std::pair<double, double>& p) { return v < p.first; });
  const auto& b = *it;
  const auto& a = *(it - 1);
  const double span = b.first - a.first;
  const double u = span > 0 ? (t - a.first) / span : 1.0;
  return a.second + (b.second - a.second) * u;
}

// The floor must be above 0, since the logarithm of 0 is not finite. An amplitude of 0 comes back
// as about the floor, not as 0.
double Envelope::Curved(double t, double floor) const {
  if (points.empty()) return 0;
  // Equal steps in time multiply the value by equal factors: halfway from 100 to 400 is 200, where
  // a straight line would give 250.
  auto curve = [floor](double a, double b, double u) {
    const double la = std::log(std::max(a, floor)), lb = std::log(std::max(b, floor));
    return std::exp(la + (lb - la) * u);
  };
  double v;
  if (t <= points.front().first) {
    v = std::max(points.front().second, floor);
  } else if (t >= points.back().first) {
    v = std::max(points.back().second, floor);
  } else {
    auto it = std::upper_bound(points.begin(), points.end(), t,
                               [](double x, const std::pair<double, double>& p) { return x < p.first; });
    const auto& b = *it;
    const auto& a = *(it - 1);
    const double span = b.first - a.first;
    v = curve(a.second, b.second, span > 0 ? (t - a.first) / span : 1.0);
  }
  return v;
}

// Writes hz only on success, so callers must test the result before they use it.
bool ParsePitch(const std::string& word, double& hz) {
  if (word.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  // A plain number must fill the whole word. For a note such as "A4" strtod converts nothing, and
  // the word goes on to the note parser.
  if (end != word.c_str() && *end == 0) {
    // The negated range also turns away "nan", which strtod accepts and which fails every
    // comparison.
    if (!(v >= 0 && v < 100000)) return false;
    hz = v;
    return true;
  }
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = char(std::toupper(static_cast<unsigned char>(word[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semis = kSemitone[letter - 'A'];
  size_t i = 1;
  // The note letter may be in either case, but a flat is a small b: "bb3" is B flat, while "BB3"
  // fails at the octave.
  if (i < word.size() && (word[i] == '#' || word[i] == 'b')) semis += word[i++] == '#' ? 1 : -1;
  if (i >= word.size()) return false;
  const char* digits = word.c_str() + i;
  const long octave = std::strtol(digits, &end, 10);
  if (end == digits || *end != 0 || octave < 0 || octave > 9) return false;
  // Bb3 gives (3 + 1) * 12 + 11 - 1 = 58, which is 11 semitones below A4 at 69, so about 233.1 Hz.
  const int midi = int(octave + 1) * 12 + semis;
  hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

namespace {

// FNV-1a in 32 bits; the unsigned product wraps by design. Unlike std::hash, it gives the same
// seed with every standard library, so default seeds stay reproducible.
uint32_t Fnv(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

struct Parser {
  std::string source;
  std::string includeDir;
  Recipe recipe;
  // Points into recipe.layers, so it is valid only until that vector grows. Null while no layer is
  // open.
  Layer* layer = nullptr;
  std::string where;  // "file:line" of the line being read
  int depth = 0;

  [[noreturn]] void Error(const std::string& message) const { Fail(where + ": " + message); }

  // The whole word must be a finite number, so "5ms" fails where strtod stops at the m. Both
  // bounds are allowed values.
  double Number(const std::string& word, double lo, double hi) const {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != 0 || !std::isfinite(v)) Error("\"" + word + "\" is not a number");
    if (v < lo || v > hi) {
      std::ostringstream s;
      s << "\"" << word << "\" is outside " << lo << " .. " << hi;
      Error(s.str());
    }
    return v;
  }

  Layer& NeedLayer(const std::string& cmd) const {
    if (!layer) Error("\"" + cmd + "\" belongs to a layer: start one with \"layer\"");
    return *layer;
  }

  // Counts the words after the command, so w must hold at least the command itself or the
  // subtraction would wrap.
  void Args(const std::vector<std::string>& w, size_t lo, size_t hi) const {
    const size_t n = w.size() - 1;
    if (n < lo || n > hi) {
      std::ostringstream s;
      s << "\"" << w[0] << "\" takes " << lo;
      if (hi != lo) s << (hi > 99 ? " or more" : " to " + std::to_string(hi));
      s << " values";
      Error(s.str());
    }
  }

  // Values from w[first]: one constant, or time/value pairs with times that do not go back.
  Envelope Points(const std::vector<std::string>& w, size_t first, bool pitches, double lo, double hi) const {
    Envelope e;
    const size_t n = w.size() - first;
    auto value = [&](const std::string& word) {
      if (pitches) {
        double hz;
        if (!ParsePitch(word, hz) || hz < lo || hz > hi) Error("\"" + word + "\" is not a usable frequency");
        return hz;
      }
      return Number(word, lo, hi);
    };
    // A constant is stored as a point at time 0, so its end() is 0.
    if (n == 1) {
      e.points.push_back({0.0, value(w[first])});
      return e;
    }
    if (n == 0 || n % 2 != 0) Error("\"" + w[0] + "\" needs one value or pairs of time and value");
    for (size_t i = first; i < w.size(); i += 2) {
      const double t = Number(w[i], 0, 30);
      // Equal times pass on purpose of the format: two points at one time make a step.
      if (!e.points.empty() && t < e.points.back().first) Error("times in \"" + w[0] + "\" go back");
      e.points.push_back({t, value(w[i + 1])});
    }
    return e;
  }

  // Checks what can only be judged once the whole layer is known, then closes it. Does nothing
  // when no layer is open, as before the first "layer" command.
  void FinishLayer() {
    if (!layer) return;
    const Layer& l = *layer;
    where = source + ":" + std::to_string(l.line);
    if (l.wave == Wave::None) Error("layer has neither \"wave\" nor \"speak\"");
    if (l.wave == Wave::Speech) {
      if (!l.pitch.empty() || !l.notes.empty() || l.fmIndex != 0 || l.detuneCents != 0 || l.vibratoDepth != 0)
        Error("a speech layer takes no pitch, notes, fm, detune or vibrato");
    } else {
      if (l.amp.empty()) Error("layer has no \"amp\" envelope");
      // Noise is the one oscillator that may go without a pitch.
      if (l.pitch.empty() && l.notes.empty() && l.wave != Wave::Noise) Error("layer has no \"pitch\" or \"notes\"");
      if (!l.pitch.empty() && !l.notes.empty()) Error("layer has both \"pitch\" and \"notes\"");
      // Without notes the last amp point has to lie after 0: "amp 0 1" is refused here, but
      // accepted in a layer with notes.
      if (l.notes.empty() && l.amp.end() <= 0) Error("the \"amp\" envelope of this layer has no length");
    }
    layer = nullptr;
  }

  void Line(const std::string& raw) {
    std::string text = raw;
    // getline leaves the carriage return of a CRLF file. The trimming in "speak" removes only
    // spaces and tabs, so it would end up in the spoken text.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    std::istringstream in(text);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    if (w.empty()) return;
    const std::string& cmd = w[0];
    if (cmd == "use") {
      Args(w, 1, 1);
      // Stops a file that includes itself. The test comes before the increment, so five levels of
      // "use" are allowed and the sixth fails.
      if (depth > 4) Error("\"use\" nested too deeply");
      const std::string path = (std::filesystem::path(includeDir) / w[1]).string();
      // Text overwrites the position as it reads the included file, so it is kept here for later
      // messages about this file. The open layer is not saved: an included file can add settings
      // to it or start layers of its own.
      const std::string saved = where;
      ++depth;
      Text(ReadTextFile(path), path);
      --depth;
      where = saved;
      return;
    }
    if (cmd == "layer") {
      Args(w, 0, 0);
      // The old layer must be checked before the vector grows, because growing may move the layers
      // and leave the pointer dangling.
      FinishLayer();
      recipe.layers.emplace_back();
      layer = &recipe.layers.back();
      layer->line = std::stoi(where.substr(where.rfind(':') + 1));
      // The default seed depends on the recipe path and the layer's number, counted from 1, so
      // layers differ from each other but repeat between builds. Inserting a layer changes the
      // default seeds of those after it.
      layer->seed = Fnv(source) ^ (uint32_t(recipe.layers.size()) * 2654435761u);
      return;
    }
    // Whole-sound settings.
    if (cmd == "length") {
      Args(w, 1, 1);
      recipe.length = w[1] == "auto" ? -1 : Number(w[1], 0.01, 10);
      return;
    }
    if (cmd == "peak") {
      Args(w, 1, 1);
      recipe.peak = Number(w[1], 0.5, 0.97);
      return;
    }
    if (cmd == "fade") {
      Args(w, 2, 2);
      // Given in milliseconds, stored in seconds: "fade 3 12" gives 0.003 and 0.012.
      recipe.fadeIn = Number(w[1], 1, 200) / 1000;
      recipe.fadeOut = Number(w[2], 1, 500) / 1000;
      return;
    }
    if (cmd == "echo") {
      Args(w, 3, 3);
      recipe.echoDelay = Number(w[1], 0.01, 1);
      recipe.echoFeedback = Number(w[2], 0, 0.9);
      recipe.echoMix = Number(w[3], 0, 1);
      return;
    }
    if (cmd == "reverb") {
      Args(w, 2, 2);
      recipe.reverbSize = Number(w[1], 0.05, 1);
      recipe.reverbMix = Number(w[2], 0, 1);
      return;
    }
    // Layer settings.
    Layer& l = NeedLayer(cmd);
    if (cmd == "wave") {
      Args(w, 1, 2);
      if (l.wave == Wave::Speech) Error("a speech layer has no wave");
      static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                            {"square", Wave::Square},
                                                            {"triangle", Wave::Triangle},
                                                            {"saw", Wave::Saw},
                                                            {"noise", Wave::Noise}};
      // Cleared first so that an unknown name is noticed even when an earlier line had set a wave.
      l.wave = Wave::None;
      for (auto& [name, wave] : kWaves)
        if (w[1] == name) l.wave = wave;
      if (l.wave == Wave::None) Error("unknown wave \"" + w[1] + "\"");
      if (w.size() == 3) {
        if (l.wave != Wave::Square) Error("only a square wave takes a duty");
        l.duty = Number(w[2], 0.05, 0.95);
      }
    } else if (cmd == "start") {
      Args(w, 1, 1);
      l.start = Number(w[1], 0, 10);
      l.follow = false;
    } else if (cmd == "follow") {
      Args(w, 1, 1);
      // The count includes the current layer, so fewer than 2 means this is the first.
      if (recipe.layers.size() < 2) Error("\"follow\" needs a layer before this one");
      l.start = Number(w[1], -2, 10);
      l.follow = true;
    } else if (cmd == "pitch") {
      Args(w, 1, 200);
      l.pitch = Points(w, 1, true, 1, 40000);
    } else if (cmd == "notes") {
      Args(w, 2, 200);
      l.noteLength = Number(w[1], 0.005, 5);
      // A second "notes" line replaces the first instead of adding to it.
      l.notes.clear();
      for (size_t i = 2; i < w.size(); ++i) {
        double hz = 0;
        // A rest is written "-" and stored as 0; a written 0 is refused because it is below 1 Hz.
        if (w[i] != "-" && (!ParsePitch(w[i], hz) || hz < 1 || hz > 40000)) Error("\"" + w[i] + "\" is not a note");
        l.notes.push_back(hz);
      }
    } else if (cmd == "amp") {
      Args(w, 2, 200);
      l.amp = Points(w, 1, false, 0, 1);
    } else if (cmd == "shape") {
      Args(w, 1, 1);
      if (w[1] != "lin" && w[1] != "exp") Error("shape is \"lin\" or \"exp\"");
      l.expShape = w[1] == "exp";
    } else if (cmd == "vibrato") {
      Args(w, 2, 3);
      l.vibratoRate = Number(w[1], 0, 100);
      l.vibratoDepth = Number(w[2], 0, 24);
      l.vibratoDelay = w.size() > 3 ? Number(w[3], 0, 10) : 0;
    } else if (cmd == "tremolo") {
      Args(w, 2, 2);
      l.tremoloRate = Number(w[1], 0, 100);
      l.tremoloDepth = Number(w[2], 0, 1);
    } else if (cmd == "fm") {
      Args(w, 2, 2);
      l.fmRatio = Number(w[1], 0.01, 32);
      l.fmIndex = Number(w[2], 0, 50);
    } else if (cmd == "detune") {
      Args(w, 1, 1);
      l.detuneCents = Number(w[1], 0, 1200);
    } else if (cmd == "level") {
      Args(w, 1, 1);
      l.level = Number(w[1], 0, 4);
    } else if (cmd == "wet") {
      Args(w, 1, 1);
      l.wet = Number(w[1], 0, 1);
    } else if (cmd == "lowpass" || cmd == "highpass" || cmd == "bandpass") {
      Args(w, 2, 200);
      Filter f;
      f.mode = cmd == "lowpass" ? Filter::Low : cmd == "highpass" ? Filter::High : Filter::Band;
      f.q = Number(w[1], 0.3, 30);
      f.cutoff = Points(w, 2, true, 10, 40000);
      // Filters add up, one per line and in the order written, unlike settings that a later line
      // replaces.
      l.filters.push_back(f);
    } else if (cmd == "seed") {
      Args(w, 1, 1);
      // A double holds every 32-bit integer exactly, and the range keeps the conversion from
      // overflowing.
      l.seed = uint32_t(Number(w[1], 1, 4294967295.0));
    } else if (cmd == "speak") {
      if (l.wave != Wave::None && l.wave != Wave::Speech) Error("a layer with a wave cannot also speak");
      // Cut from the line rather than joined from the words, so spacing inside the sentence
      // survives. The command is the first word, so the first match is the command itself.
      const size_t at = text.find("speak") + 5;
      std::string said = text.substr(at);
      said.erase(0, said.find_first_not_of(" \t"));
      said.erase(said.find_last_not_of(" \t") + 1);
      if (said.empty()) Error("\"speak\" needs the text to say");
      // The text becomes an argument of espeak-ng, which would read a leading dash as an option.
      if (said[0] == '-') Error("the text to say may not start with '-'");
      l.wave = Wave::Speech;
      l.text = said;
    } else if (cmd == "speaker") {
      Args(w, 3, 4);
      for (char c : w[1])
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '_')
          Error("\"" + w[1] + "\" is not a voice name");
      l.voice = w[1];
      // Fractions are cut off, not rounded: 50.9 becomes 50.
      l.speakerPitch = int(Number(w[2], 0, 99));
      l.speakerRate = int(Number(w[3], 80, 450));
      l.speakerGap = w.size() > 4 ? int(Number(w[4], 0, 100)) : 0;
    } else if (cmd == "release") {
      Args(w, 1, 1);
      l.release = Number(w[1], 0, 1000) / 1000;
    } else if (cmd == "shift") {
      Args(w, 1, 1);
      l.shift = Number(w[1], 0.5, 2);
    } else {
      Error("unknown command \"" + cmd + "\"");
    }
  }

  void Text(const std::string& text, const std::string& file) {
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      where = file + ":" + std::to_string(++number);
      Line(line);
    }
  }
};

}  // namespace

Recipe ParseRecipe(const std::string& text, const std::string& source, const std::string& includeDir) {
  Parser p;
  p.source = source;
  p.includeDir = includeDir;
  p.recipe.source = source;
  p.Text(text, source);
  // No "layer" command follows the last layer, so it has to be checked and closed here.
  p.FinishLayer();
  if (p.recipe.layers.empty()) Fail(source + ": no layers");
  return p.recipe;
}

}  // namespace mk::snd
