/*
 * Turns the text of a score into a Song, and a Song into the bytes of a standard MIDI file.
 * Compile runs the stages in order: ReadScore splits the lines into a Score that still holds raw
 * tokens, Parser makes Node trees of them, and Layout walks the trees with a Cursor to fill the
 * tracks and the tempo list. Gates and the tempo order are settled last, once the sections are all
 * placed. Open ties and other state that must outlive a section sit in one Voice per part. Errors
 * in a score come back as false with a message that starts with its name.
 */
#include "music/score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace music {

namespace {

// ---------------------------------------------------------------------------------------------
// Names

const char* const kProgramNames[128] = {
    "piano",         "brightpiano",  "electricgrand",  "honkytonk",    "epiano",       "epiano2",     "harpsichord",
    "clav",          "celesta",      "glockenspiel",   "musicbox",     "vibraphone",   "marimba",     "xylophone",
    "tubularbells",  "dulcimer",     "drawbarorgan",   "percorgan",    "rockorgan",    "churchorgan", "reedorgan",
    "accordion",     "harmonica",    "tangoaccordion", "nylonguitar",  "steelguitar",  "jazzguitar",  "cleanguitar",
    "mutedguitar",   "overdrive",    "distortion",     "harmonics",    "acousticbass", "fingerbass",  "pickbass",
    "fretless",      "slapbass",     "slapbass2",      "synthbass",    "synthbass2",   "violin",      "viola",
    "cello",         "contrabass",   "tremolo",        "pizzicato",    "harp",         "timpani",     "strings",
    "slowstrings",   "synthstrings", "synthstrings2",  "choir",        "oohs",         "synthvoice",  "orchhit",
    "trumpet",       "trombone",     "tuba",           "mutedtrumpet", "horn",         "brass",       "synthbrass",
    "synthbrass2",   "sopranosax",   "altosax",        "tenorsax",     "barisax",      "oboe",        "englishhorn",
    "bassoon",       "clarinet",     "piccolo",        "flute",        "recorder",     "panflute",    "bottle",
    "shakuhachi",    "whistle",      "ocarina",        "square",       "saw",          "calliope",    "chiff",
    "charang",       "voicelead",    "fifths",         "basslead",     "newage",       "warmpad",     "polysynth",
    "choirpad",      "bowed",        "metallic",       "halo",         "sweep",        "rain",        "soundtrack",
    "crystal",       "atmosphere",   "brightness",     "goblins",      "echoes",       "scifi",       "sitar",
    "banjo",         "shamisen",     "koto",           "kalimba",      "bagpipe",      "fiddle",      "shanai",
    "tinklebell",    "agogo",        "steeldrums",     "woodblock",    "taiko",        "melodictom",  "synthdrum",
    "reversecymbal", "fretnoise",    "breath",         "seashore",     "birds",        "telephone",   "helicopter",
    "applause",      "gunshot",
};

struct DrumName {
  const char* name;
  int key;
};
// No key here is 0, which leaves 0 free to mean "no such drum" in DrumByName.
const DrumName kDrums[] = {
    {"bkick", 35},     {"kick", 36},      {"rim", 37},     {"snare", 38},     {"clap", 39},    {"esnare", 40},
    {"flotom", 41},    {"hat", 42},       {"ftom", 43},    {"phat", 44},      {"lotom", 45},   {"ohat", 46},
    {"midtom", 47},    {"himidtom", 48},  {"crash", 49},   {"hitom", 50},     {"ride", 51},    {"china", 52},
    {"bell", 53},      {"tamb", 54},      {"splash", 55},  {"cowbell", 56},   {"crashb", 57},  {"vibraslap", 58},
    {"rideb", 59},     {"hibongo", 60},   {"lobongo", 61}, {"muteconga", 62}, {"hiconga", 63}, {"loconga", 64},
    {"hitimbale", 65}, {"lotimbale", 66}, {"hiagogo", 67}, {"loagogo", 68},   {"cabasa", 69},  {"shaker", 70},
    {"swhistle", 71},  {"lwhistle", 72},  {"sguiro", 73},  {"lguiro", 74},    {"claves", 75},  {"hiblock", 76},
    {"loblock", 77},   {"mcuica", 78},    {"ocuica", 79},  {"mtri", 80},      {"tri", 81},
};

// ---------------------------------------------------------------------------------------------
// Source text

struct Token {
  std::string text;
  // Carried along so that the parser and the layout can still name the line long after the text is
  // gone.
  int line = 0;
};

// Cuts at the first double slash; the single slash of a duration is left alone.
std::string StripComment(const std::string& line) {
  size_t p = line.find("//");
  return p == std::string::npos ? line : line.substr(0, p);
}

std::vector<std::string> SplitWords(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// These characters end a word even with no space before them: "c/4|" gives "c/4" and "|".
bool IsSpecial(char c) { return c == '(' || c == ')' || c == '[' || c == ']' || c == '|'; }

// Splits the music of one line into tokens: words, "(", "tN(", ")" or ")*N", "[", "]" with the
// chord's duration and marks attached ("]/2~"), and "|".
void Tokenize(const std::string& s, int line, std::vector<Token>& out) {
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    // These stand alone whatever follows, so "[c4" gives "[" and "c4".
    if (c == '(' || c == '[' || c == '|') {
      out.push_back({std::string(1, c), line});
      ++i;
      continue;
    }
    size_t j = i + 1;
    // A closing bracket keeps what is glued to it, because the repeat count or the chord's
    // duration is read from the same token later.
    if (c == ')' || c == ']') {
      while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])) && !IsSpecial(s[j])) ++j;
      out.push_back({s.substr(i, j - i), line});
      i = j;
      continue;
    }
    j = i;
    while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])) && !IsSpecial(s[j])) ++j;
    std::string w = s.substr(i, j - i);
    if (j < s.size() && s[j] == '(') {  // "t3(" opens a tuplet
      w += '(';
      ++j;
    }
    out.push_back({w, line});
    i = j;
  }
}

// Accepts an optional sign and digits, and nothing else, not even spaces. On failure v keeps the
// value it had.
bool ParseInt(const std::string& s, int& v) {
  if (s.empty()) return false;
  size_t i = 0;
  if (s[0] == '+' || s[0] == '-') i = 1;
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
  // At most six digits, leading zeros included, so atoi cannot overflow; the callers then check
  // their own narrower ranges.
  if (s.size() - i > 6) return false;
  v = std::atoi(s.c_str());
  return true;
}

bool ParseNumber(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  // The whole string must be consumed, so "120x" fails, and the words strtod reads as infinity or
  // not-a-number are refused too.
  return end == s.c_str() + s.size() && std::isfinite(v);
}

// ---------------------------------------------------------------------------------------------
// Parsed music

// A duration as written: a sum of terms "/N" with dots, e.g. "/4.+16". ticks == 0: none written.
bool ParseDuration(const std::string& s, uint32_t& ticks, std::string& err) {
  // An empty string passes with 0 ticks. Otherwise, at 480 ticks to a quarter, "/4.+16" gives 480
  // + 240 for the dotted quarter and 120 for the sixteenth, 840 in all.
  ticks = 0;
  size_t i = 0;
  while (i < s.size()) {
    // Only the first term starts with a slash; later ones are joined by a plus.
    if (i == 0 ? s[i] != '/' : s[i] != '+') {
      err = "bad duration \"" + s + "\"";
      return false;
    }
    ++i;
    size_t j = i;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    int den = 0;
    if (j == i || !ParseInt(s.substr(i, j - i), den) ||
        (den != 1 && den != 2 && den != 4 && den != 8 && den != 16 && den != 32 && den != 64)) {
      err = "duration \"" + s + "\": the note value must be 1, 2, 4, 8, 16, 32 or 64";
      return false;
    }
    uint32_t base = uint32_t(kTicksPerQuarter) * 4 / uint32_t(den);
    uint32_t t = base;
    i = j;
    while (i < s.size() && s[i] == '.') {
      // Each dot adds half of what the one before it added. An odd base cannot be halved in whole
      // ticks, and rounding would let the parts of a section drift apart, so it is an error.
      if (base % 2) {
        err = "duration \"" + s + "\" is shorter than a tick";
        return false;
      }
      base /= 2;
      t += base;
      ++i;
    }
    ticks += t;
  }
  return true;
}

struct Pitch {
  int key = 0;        // drum key, or semitone within the octave (may be -1 or 12 with accidentals)
  int octave = -100;  // -100: not written (the sticky octave applies)
  bool drum = false;
};

// One element of parsed music. The kind decides which fields carry meaning; some are used for
// different things by different kinds.
struct Node {
  enum Kind { kNote, kRest, kBar, kGroup, kRef, kVelocity, kTempo, kControl, kProgram, kGate, kRamp, kTempoRamp };
  Kind kind = kNote;
  int line = 0;
  std::vector<Pitch> pitches;  // kNote: one or more (a chord)
  uint32_t dur = 0;            // written duration, 0 = the sticky one; kRamp/kTempoRamp: its length
  bool staccato = false, tenuto = false, accent = false, tie = false;
  std::vector<Node> children;  // kGroup
  int repeat = 1;              // kGroup
  int tupletNotes = 0;         // kGroup: t3( ... ) plays 3 in the time of 2; 0 for a plain group
  std::string ref;             // kRef
  int transpose = 0;           // kRef
  int value = 0, value2 = 0;   // velocity, controller number + value, program, gate, ramp ends
  double bpm = 0, bpm2 = 0;    // kTempo, kTempoRamp
};

bool ParsePitch(const std::string& w, bool drumPart, Pitch& p, std::string& err) {
  size_t i = 0;
  while (i < w.size() && std::isalpha(static_cast<unsigned char>(w[i]))) ++i;
  const std::string alpha = w.substr(0, i);
  if (drumPart) {
    int k = DrumByName(alpha);
    // Drum names are tried before pitches, since many of them begin with a pitch letter. "crash"
    // is taken here; "c" or "e5" names no drum and falls through, so a drum part may also use
    // plain notes.
    if (k && i == w.size()) {
      p.key = k;
      p.drum = true;
      return true;
    }
  }
  // Semitones above the c of the same octave, which is why a and b come out highest.
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (w.empty() || w[0] < 'a' || w[0] > 'g') {
    err = "\"" + w + "\" is not a note" + (drumPart ? " or drum" : "");
    return false;
  }
  int semi = kSemis[w[0] - 'a'];
  i = 1;
  while (i < w.size() && (w[i] == '#' || w[i] == 'b')) {
    // Accidentals add up: "f##" is 5 + 2 = 7. After the first letter a b is a flat, so "bb" is 11
    // - 1 = 10. Results outside 0..11 are kept, and "cb4" lands one below c4 as it should.
    semi += w[i] == '#' ? 1 : -1;
    ++i;
  }
  if (i < w.size()) {
    int oct = 0;
    if (!ParseInt(w.substr(i), oct) || oct < -1 || oct > 9) {
      err = "\"" + w + "\": bad octave";
      return false;
    }
    p.octave = oct;
  }
  p.key = semi;
  p.drum = false;
  return true;
}

// Splits "e5/8.'~" into the pitch part, the duration and the marks.
bool ParseNoteSuffix(const std::string& w, std::string& head, Node& n, std::string& err) {
  // Marks are taken off the end one by one, in whatever order they were written. In "e5/8.'~" this
  // leaves "e5/8.", with staccato and tie set.
  size_t end = w.size();
  while (end > 0 && (w[end - 1] == '\'' || w[end - 1] == '_' || w[end - 1] == '>' || w[end - 1] == '~')) {
    const char m = w[end - 1];
    if (m == '\'') n.staccato = true;
    if (m == '_') n.tenuto = true;
    if (m == '>') n.accent = true;
    if (m == '~') n.tie = true;
    --end;
  }
  // Without a slash n.dur stays 0, which later means the sticky duration. The slash and what
  // follows go to ParseDuration, dots included.
  const size_t slash = w.find('/');
  if (slash != std::string::npos && slash < end) {
    if (!ParseDuration(w.substr(slash, end - slash), n.dur, err)) return false;
    head = w.substr(0, slash);
  } else {
    head = w.substr(0, end);
  }
  return true;
}

// The mf entry is the reference point: a dynamic in the music counts as its distance from mf,
// added to the part's own velocity.
const std::map<std::string, int>& Dynamics() {
  static const std::map<std::string, int> d = {{"ppp", 20}, {"pp", 32}, {"p", 46},   {"mp", 60},
                                               {"mf", 74},  {"f", 90},  {"ff", 106}, {"fff", 120}};
  return d;
}

// The MIDI controller numbers behind the short names, shared by plain settings and ramps. An
// unknown key leaves cc alone.
bool ControllerOf(const std::string& key, int& cc) {
  if (key == "vol") cc = 7;
  else if (key == "pan") cc = 10;
  else if (key == "expr") cc = 11;
  else if (key == "rev") cc = 91;
  else if (key == "cho") cc = 93;
  else return false;
  return true;
}

// Recursive descent over the tokens of one phrase, or of one part in one section. It keeps a
// reference to the token list, so the list must outlive the parser. The position i is passed by
// reference through the nested calls of Seq, so a group continues where its caller stood.
class Parser {
 public:
  Parser(const std::vector<Token>& toks, bool drumPart) : t_(toks), drum_(drumPart) {}

  // After an error, out still holds the nodes read before it; the caller has to drop them.
  bool Parse(std::vector<Node>& out, std::string& err, int& line) {
    size_t i = 0;
    if (!Seq(i, out, err, false)) {
      line = line_;
      return false;
    }
    return true;
  }

 private:
  const std::vector<Token>& t_;
  bool drum_;
  int line_ = 0;

  // Returns false so that a caller can return it directly. Some callers pass err as the message as
  // well, which keeps the text a helper has put there and adds only the line.
  bool Fail(const Token& tk, std::string& err, const std::string& msg) {
    line_ = tk.line;
    err = msg;
    return false;
  }

  // Reads until the tokens end or, in a group, until a token that starts with ")". It leaves i on
  // that token, because the caller still has to read the repeat count attached to it.
  bool Seq(size_t& i, std::vector<Node>& out, std::string& err, bool inGroup) {
    while (i < t_.size()) {
      const Token& tk = t_[i];
      const std::string& w = tk.text;
      if (w[0] == ')') {
        if (!inGroup) return Fail(tk, err, "\")\" without \"(\"");
        return true;
      }
      Node n;
      n.line = tk.line;
      // A group opener is "(" alone or a word such as "t3(" that Tokenize joined to its bracket.
      if (w == "(" || (w.size() >= 3 && w[0] == 't' && w.back() == '(')) {
        n.kind = Node::kGroup;
        if (w != "(") {
          int k = 0;
          if (!ParseInt(w.substr(1, w.size() - 2), k) || k != 3)
            return Fail(tk, err, "only triplets \"t3(\" are known, not \"" + w + "\"");
          n.tupletNotes = k;
        }
        ++i;
        if (!Seq(i, n.children, err, true)) return false;
        // Seq also returns true when the tokens run out inside a group, so a missing ")" shows
        // only here. The error names the line of the opening bracket, not the end of the text.
        if (i >= t_.size()) return Fail(tk, err, "\"(\" is never closed");
        const std::string& close = t_[i].text;
        if (close.size() > 1) {
          int r = 0;
          // For ")*4" the count is read from the third character on. A bare ")" is one character
          // long and leaves the repeat at 1.
          if (close[1] != '*' || !ParseInt(close.substr(2), r) || r < 1 || r > 999)
            return Fail(t_[i], err, "bad repeat \"" + close + "\" (write \")*N\")");
          if (n.tupletNotes) return Fail(t_[i], err, "a triplet group cannot repeat; put it in ( )*N");
          n.repeat = r;
        }
        ++i;
        out.push_back(std::move(n));
        continue;
      }
      if (w == "[") {
        ++i;
        // Stops at whatever token begins with "]", since the chord's duration and marks are part
        // of it.
        while (i < t_.size() && t_[i].text[0] != ']') {
          Pitch p;
          if (t_[i].text == "[" || t_[i].text == "(" || t_[i].text == "|")
            return Fail(t_[i], err, "\"" + t_[i].text + "\" inside a chord");
          // A chord has one duration for all its notes; this test gives a clearer message than the
          // "bad octave" that ParsePitch would report.
          if (t_[i].text.find('/') != std::string::npos)
            return Fail(t_[i], err, "a duration goes after the chord's \"]\", not on \"" + t_[i].text + "\"");
          if (!ParsePitch(t_[i].text, drum_, p, err)) return Fail(t_[i], err, err);
          n.pitches.push_back(p);
          ++i;
        }
        if (i >= t_.size()) return Fail(tk, err, "\"[\" is never closed");
        if (n.pitches.empty()) return Fail(tk, err, "empty chord");
        std::string head;
        if (!ParseNoteSuffix(t_[i].text, head, n, err)) return Fail(t_[i], err, err);
        // The suffix parser is reused on the closing token: "]/2~" splits into the head "]", a
        // half note and a tie. Any other head means stray text after the bracket.
        if (head != "]") return Fail(t_[i], err, "bad chord ending \"" + t_[i].text + "\"");
        n.kind = Node::kNote;
        ++i;
        out.push_back(std::move(n));
        continue;
      }
      // tk and w refer into the token list and do not depend on i, so both are still good below.
      ++i;
      if (w == "|") {
        n.kind = Node::kBar;
      } else if (w[0] == '$') {
        n.kind = Node::kRef;
        const size_t caret = w.find('^');
        // For "$riff^-5" the caret is at index 5, so four characters from index 1 give "riff", and
        // -5 is the transposition in semitones.
        n.ref = w.substr(1, caret == std::string::npos ? std::string::npos : caret - 1);
        if (caret != std::string::npos && !ParseInt(w.substr(caret + 1), n.transpose))
          return Fail(tk, err, "bad transposition in \"" + w + "\"");
        if (n.ref.empty()) return Fail(tk, err, "\"$\" without a phrase name");
      } else if (w[0] == '!') {
        if (!Dynamics().count(w.substr(1)))
          return Fail(tk, err, "unknown dynamic \"" + w + "\" (!ppp !pp !p !mp !mf !f !ff !fff)");
        n.kind = Node::kVelocity;
        n.value = Dynamics().at(w.substr(1));
        n.value2 = 1;  // relative to the part's own velocity, which is its !mf
      } else if (w.find('=') != std::string::npos) {
        if (!Setting(tk, n, err)) return false;
      } else {
        std::string head;
        if (!ParseNoteSuffix(w, head, n, err)) return Fail(tk, err, err);
        if (head == "r") {
          n.kind = Node::kRest;
          // A rest has no key to carry these marks; a tie in particular needs a note to hold on
          // to.
          if (n.tie || n.accent || n.staccato || n.tenuto) return Fail(tk, err, "marks on a rest");
        } else {
          Pitch p;
          if (!ParsePitch(head, drum_, p, err)) return Fail(tk, err, err);
          n.kind = Node::kNote;
          n.pitches.push_back(p);
        }
      }
      out.push_back(std::move(n));
    }
    return true;
  }

  // "key=value" and "key=from>to/duration" inside the music.
  bool Setting(const Token& tk, Node& n, std::string& err) {
    const std::string& w = tk.text;
    const size_t eq = w.find('=');
    const std::string key = w.substr(0, eq), val = w.substr(eq + 1);
    // An arrow in the value makes it a ramp. For "vol=100>60/2" a is "100", b is "60", and "/2" is
    // the length in which the change takes place.
    const size_t gt = val.find('>');
    if (gt != std::string::npos) {  // a ramp
      const size_t slash = val.find('/', gt);
      if (slash == std::string::npos) return Fail(tk, err, "a ramp needs a length: \"" + w + "\"");
      if (!ParseDuration(val.substr(slash), n.dur, err)) return Fail(tk, err, err);
      const std::string a = val.substr(0, gt), b = val.substr(gt + 1, slash - gt - 1);
      if (key == "t") {
        n.kind = Node::kTempoRamp;
        if (!ParseNumber(a, n.bpm) || !ParseNumber(b, n.bpm2) || n.bpm < 10 || n.bpm > 400 || n.bpm2 < 10 ||
            n.bpm2 > 400)
          return Fail(tk, err, "bad tempo ramp \"" + w + "\"");
        return true;
      }
      int cc = 0;
      if (!ControllerOf(key, cc)) return Fail(tk, err, "no ramp for \"" + key + "\"");
      n.kind = Node::kRamp;
      n.value = cc;
      int from = 0, to = 0;
      if (!ParseInt(a, from) || !ParseInt(b, to) || from < 0 || from > 127 || to < 0 || to > 127)
        return Fail(tk, err, "ramp values are 0..127: \"" + w + "\"");
      n.value2 = from;
      // The end of a controller ramp travels in the bpm field, and Layout casts it back to int.
      // Whole numbers up to 127 are exact in a double.
      n.bpm = to;
      return true;
    }
    if (key == "t") {
      n.kind = Node::kTempo;
      if (!ParseNumber(val, n.bpm) || n.bpm < 10 || n.bpm > 400) return Fail(tk, err, "bad tempo \"" + w + "\"");
      return true;
    }
    if (key == "prog") {
      n.kind = Node::kProgram;
      n.value = ProgramByName(val);
      // A name is tried first; ProgramByName gives 0 for an unknown one, and only then is the
      // value read as a number from 1 to 128.
      if (!n.value && (!ParseInt(val, n.value) || n.value < 1 || n.value > 128))
        return Fail(tk, err, "unknown program \"" + val + "\"");
      return true;
    }
    // The settings left from here on take whole numbers only, unlike the tempo above, which may
    // have a fraction.
    int v = 0;
    if (!ParseInt(val, v)) return Fail(tk, err, "bad number in \"" + w + "\"");
    if (key == "v") {
      if (v < 1 || v > 127) return Fail(tk, err, "velocity is 1..127");
      n.kind = Node::kVelocity;
      // value2 stays 0, which marks this velocity as absolute, not relative to the part.
      n.value = v;
      return true;
    }
    if (key == "gate") {
      if (v < 5 || v > 100) return Fail(tk, err, "gate is 5..100 (percent)");
      n.kind = Node::kGate;
      n.value = v;
      return true;
    }
    int cc = 0;
    if (!ControllerOf(key, cc)) return Fail(tk, err, "unknown setting \"" + key + "\"");
    if (v < 0 || v > 127) return Fail(tk, err, "controller values are 0..127");
    n.kind = Node::kControl;
    n.value = cc;
    n.value2 = v;
    return true;
  }
};

// ---------------------------------------------------------------------------------------------
// The score

struct PartDef {
  std::string name;
  int line = 0;
  int channel = 0;  // 0-based
  int program = 0;  // 1..128, 0 = none sent
  int volume = 100, pan = 64, reverb = 40, chorus = 0;
  // The gate is a percentage of the written length. Accent and human are velocity steps applied in
  // Layout::Sound. Velocity, gate and octave are starting values, taken afresh by the part in each
  // section.
  int gate = 90, velocity = 74, accent = 0, human = 0, octave = 4;
  // Channel 9 counted from 0 is MIDI channel 10, the percussion channel of General MIDI.
  bool drum() const { return channel == 9; }
};

struct SectionDef {
  int line = 0;
  std::map<std::string, std::vector<Token>> music;  // part name -> tokens
};

struct SeqItem {
  std::string section;
  int transpose = 0;
  int line = 0;
};

struct Score {
  std::string title;
  double tempo = 0;
  double level = 0;  // dB applied to every volume (controller 7) of the score
  int beats = 4, unit = 4;
  std::vector<PartDef> parts;
  // Kept as tokens because a phrase does not say which kind of part will use it; Compile parses
  // each one both ways.
  std::map<std::string, std::vector<Token>> phrases;
  std::map<std::string, SectionDef> sections;
  // The song with its repeats written out, one item for each time a section is played.
  std::vector<SeqItem> order;
};

// A volume (controller 7) with the score's level applied: the synthesiser's gain follows
// 40 * log10(volume / 127) dB, so a level of L dB scales the value by 10^(L / 40).
bool LeveledVolume(int v, double level, int& out) {
  // At level -12 the factor is 10^-0.3, about 0.501, so volume 100 becomes 50. At +12 it is about
  // 1.995: 63 becomes 126, but 64 becomes 128 and is refused, because clipping it would upset the
  // balance between parts.
  out = int(std::lround(double(v) * std::pow(10.0, level / 40.0)));
  return out <= 127;
}

// About nine hours at 120 beats a minute: far beyond any track, well inside the file format.
constexpr uint32_t kMaxTicks = 1u << 26;
// kMaxTicks trips only on time that passes. This limit also ends music that takes no time, such as
// nested repeats of a setting, and it counts over the whole song.
constexpr uint64_t kMaxWork = 20'000'000;

// Running state of one part while its music is laid out.
struct Voice {
  // Both pointers lead into vectors, the score's parts and the song's tracks, which must not grow
  // while voices exist.
  const PartDef* def = nullptr;
  Track* track = nullptr;
  // Ties hold indexes, not pointers, because the track's note list grows and moves while music is
  // laid out.
  std::map<int, size_t> openTies;          // key -> index of the note a tie continues
  std::map<int, uint32_t> tieEnds;         // key -> tick the tied note ends at
  std::map<size_t, uint32_t> lastSegment;  // note index -> length of its last tied piece, for the gate
  // Note index -> gate percentage of its last piece. Compile applies it at the end, when it is
  // known which piece is the last.
  std::map<size_t, int> noteGate;
  uint32_t seed = 1;
};

// The place in the song and the values that stick from note to note. It is copied on entry to a
// group, and Run decides what comes back out.
struct Cursor {
  uint32_t tick = 0;
  uint32_t sectionStart = 0;
  int octave = 4;
  uint32_t dur = kTicksPerQuarter;
  int velocity = 74;
  int gate = 90;
  int transpose = 0;
  int scaleNum = 1, scaleDen = 1;  // tuplet scaling of written durations
};

class Layout {
 public:
  // Keeps references to both objects; Compile sets the song's meter before the first Run, as bars
  // and beats are measured from it.
  Layout(const Score& sc, Song& song, const std::string& name) : sc_(sc), song_(song), name_(name) {}

  std::string err;

  bool Error(int line, const std::string& msg) {
    err = name_ + ":" + std::to_string(line) + ": " + msg;
    return false;
  }

  // Walks nodes in order, moving c forward as notes and rests take time. Settings and ramps act at
  // c.tick without moving it, so a ramp runs under the notes written after it.
  bool Run(Voice& v, const std::vector<Node>& nodes, Cursor& c, int depth) {
    // Groups and phrases both add a level. A phrase that refers to itself would otherwise recurse
    // until the stack ran out.
    if (depth > 32)
      return Error(nodes.empty() ? 0 : nodes[0].line, "phrases nest too deep (a phrase that uses itself?)");
    for (const Node& n : nodes) {
      // Every node and every ramp step costs work; a score that nests repeats of nothing or
      // of ramps without end is stopped instead of running for ever.
      work_ += 1 + ((n.kind == Node::kRamp || n.kind == Node::kTempoRamp) ? n.dur / 120 : 0);
      if (work_ > kMaxWork) return Error(n.line, "the music is far too long (a runaway repeat?)");
      switch (n.kind) {
        case Node::kNote:
        case Node::kRest:
          if (!Sound(v, n, c)) return false;
          break;
        case Node::kBar: {
          const uint32_t bar = song_.BarTicks();
          // Bars count from the start of the section, not of the song. With bars of 1920 ticks, a
          // bar line at 2160 is reported as 240 ticks into bar 2. The bar line takes no time
          // itself; it only checks the sum so far.
          const uint32_t pos = c.tick - c.sectionStart;
          if (pos % bar)
            return Error(n.line, "part " + v.def->name + ": bar line " + std::to_string(pos % bar) + " ticks (" +
                                     Fraction(pos % bar) + ") into bar " + std::to_string(pos / bar + 1));
          break;
        }
        case Node::kGroup:
          for (int r = 0; r < n.repeat; ++r) {
            // Each pass starts from the cursor the last one left, so an octave or velocity set
            // inside a repeated group carries into the next pass and past the group. The tuplet
            // scale is not copied back and ends with the group.
            Cursor inner = c;
            if (n.tupletNotes) {
              // Three notes in the time of two: each length is multiplied by 2/3, on top of the
              // scale already in force.
              inner.scaleNum = c.scaleNum * 2;
              inner.scaleDen = c.scaleDen * 3;
            }
            if (!Run(v, n.children, inner, depth + 1)) return false;
            c.tick = inner.tick;
            c.octave = inner.octave;
            c.velocity = inner.velocity;
            c.gate = inner.gate;
            if (!n.tupletNotes) c.dur = inner.dur;  // a triplet's note values do not leak out of it
          }
          break;
        case Node::kRef: {
          auto it = phrases_->find(n.ref);
          if (it == phrases_->end()) {
            // The name exists, but only in the other kind's table, since its words did not parse
            // for this part; saying so helps more than "no phrase".
            if (otherPhrases_->count(n.ref))
              return Error(n.line, "phrase \"" + n.ref + "\" holds drum names and belongs in the drum part");
            return Error(n.line, "no phrase named \"" + n.ref + "\"");
          }
          const int saved = c.transpose;
          // Transpositions add up through nested phrases: ^2 inside ^3 sounds five semitones up.
          // Only this value is restored afterwards; octave, duration, velocity and gate set in the
          // phrase stay in force.
          c.transpose += n.transpose;
          if (!Run(v, it->second, c, depth + 1)) return false;
          c.transpose = saved;
          break;
        }
        case Node::kVelocity:
          // With a part velocity of 80, !f gives 80 + 90 - 74 = 96. Soft dynamics in a quiet part
          // can fall below 1, hence the clamp; an absolute v= was checked by the parser.
          c.velocity = n.value2 ? std::clamp(v.def->velocity + n.value - Dynamics().at("mf"), 1, 127) : n.value;
          break;
        case Node::kGate: c.gate = n.value; break;
        case Node::kTempo: SetTempo(c.tick, n.bpm); break;
        case Node::kTempoRamp: {
          // MIDI tempo changes in steps, so a ramp becomes one change every eighth note. From 120
          // to 90 over a half note the steps are 120, 112.5, 105, 97.5 and then 90, which is set
          // separately so the end is exact.
          const uint32_t step = kTicksPerQuarter / 2;
          for (uint32_t t = 0; t < n.dur; t += step)
            SetTempo(c.tick + t, n.bpm + (n.bpm2 - n.bpm) * double(t) / double(n.dur));
          SetTempo(c.tick + n.dur, n.bpm2);
          break;
        }
        case Node::kControl: {
          // The level applies to volume changes in the music just as Compile applies it to the
          // part's starting volume; without it, the first vol= would undo the level. Other
          // controllers pass unchanged.
          int val = n.value2;
          if (n.value == 7 && !LeveledVolume(val, sc_.level, val))
            return Error(n.line, "vol=" + std::to_string(n.value2) + " is above 127 at this score's level");
          v.track->controls.push_back({c.tick, 0xB0, uint8_t(n.value), uint8_t(val)});
          break;
        }
        case Node::kRamp: {
          // One step every sixteenth. The ends are leveled first and the values between are
          // interpolated from them, so 100 to 60 over a half note goes 100, 95, 90 and on down to
          // 60.
          const uint32_t step = kTicksPerQuarter / 4;
          int from = n.value2, to = int(n.bpm);
          if (n.value == 7 && (!LeveledVolume(from, sc_.level, from) || !LeveledVolume(to, sc_.level, to)))
            return Error(n.line, "this volume ramp goes above 127 at this score's level");
          int last = -1;
          for (uint32_t t = 0; t <= n.dur; t += step) {
            const int val = from + int(std::lround(double(to - from) * double(t) / double(n.dur)));
            // Repeated values are left out, as a slow ramp would otherwise send the same setting
            // many times.
            if (val != last) v.track->controls.push_back({c.tick + t, 0xB0, uint8_t(n.value), uint8_t(val)});
            last = val;
          }
          // If the length is not a whole number of steps, the loop stops short of the end; this
          // event makes sure the target value is reached.
          if (last != to) v.track->controls.push_back({c.tick + n.dur, 0xB0, uint8_t(n.value), uint8_t(to)});
          break;
        }
        case Node::kProgram:
          if (v.def->drum()) return Error(n.line, "a program change on the drum channel");
          // Programs count from 1 in the score and from 0 in the MIDI message.
          v.track->controls.push_back({c.tick, 0xC0, uint8_t(n.value - 1), 0});
          break;
      }
    }
    return true;
  }

  // Both tables must be set before Run, as Compile does for each part it lays out: this one
  // matches the part's kind, the other serves only for a better error message.
  const std::map<std::string, std::vector<Node>>* phrases_ = nullptr;
  const std::map<std::string, std::vector<Node>>* otherPhrases_ = nullptr;

 private:
  const Score& sc_;
  Song& song_;
  std::string name_;
  uint64_t work_ = 0;

  static std::string Fraction(uint32_t ticks) {
    // Ticks as a note value, e.g. 240 -> "1/8", 720 -> "3/8".
    uint32_t num = ticks, den = kTicksPerQuarter * 4;
    // Euclid's algorithm: a ends as the greatest common divisor. For 720 of 1920 that is 240,
    // giving 3/8.
    uint32_t a = num, b = den;
    while (b) {
      const uint32_t t = a % b;
      a = b;
      b = t;
    }
    return std::to_string(num / a) + "/" + std::to_string(den / a);
  }

  // Keeps one tempo per tick, the last one set. So t= at the very start replaces the score's tempo
  // line. Parts are laid out one after another, so the list is not in tick order until Compile
  // sorts it.
  void SetTempo(uint32_t tick, double bpm) {
    for (TempoChange& t : song_.tempos)
      if (t.tick == tick) {
        t.bpm = bpm;
        return;
      }
    song_.tempos.push_back({tick, bpm});
  }

  // Places one note, chord or rest at c.tick and moves the cursor past it. Rests go through the
  // same steps, so that they too update the sticky duration and are checked against open ties.
  bool Sound(Voice& v, const Node& n, Cursor& c) {
    uint32_t written = n.dur ? n.dur : c.dur;
    // The duration sticks as written, before tuplet scaling, so later notes in the same triplet
    // are scaled once and not twice.
    if (n.dur) c.dur = n.dur;
    const uint64_t scaled = uint64_t(written) * uint64_t(c.scaleNum);
    // At 480 ticks to a quarter, an eighth in a triplet is 240 * 2 / 3 = 160. A length that does
    // not divide evenly is refused, because rounded notes would no longer add up to the bar.
    if (scaled % uint64_t(c.scaleDen)) return Error(n.line, "this note value cannot be played as a triplet");
    const uint32_t len = uint32_t(scaled / uint64_t(c.scaleDen));
    // Also keeps the song's length within the 28 bits that AppendVlq can write.
    if (uint64_t(c.tick) + len > kMaxTicks) return Error(n.line, "the music is far too long (a runaway repeat?)");

    // Keys of this note or chord.
    std::vector<int> keys;
    for (const Pitch& p : n.pitches) {
      int key;
      if (p.drum) {
        key = p.key;
      } else {
        // A written octave holds for the notes after it, inside a chord as well: in "[c4 e g5] a"
        // the e is in octave 4 and the a in octave 5.
        if (p.octave != -100) c.octave = p.octave;
        // Octave 4 begins at key 60, so a4 is 60 + 9 = 69. On the drum channel a key selects an
        // instrument, so transposing it would change the drum.
        key = (c.octave + 1) * 12 + p.key + (v.def->drum() ? 0 : c.transpose);
      }
      if (key < 0 || key > 127) return Error(n.line, "note out of the MIDI range");
      // The same key twice in a chord counts once: the ties are stored by key, and a second key-on
      // would sound the same note again.
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }

    // Open ties must be continued by this event.
    for (auto& [key, idx] : v.openTies) {
      (void)idx;
      if (std::find(keys.begin(), keys.end(), key) == keys.end() || v.tieEnds[key] != c.tick)
        return Error(n.line, "part " + v.def->name + ": a tie (~) is not followed by the same note");
    }

    if (n.kind == Node::kNote) {
      int vel = c.velocity + (n.accent ? 16 : 0);
      const uint32_t bar = song_.BarTicks(), beat = kTicksPerQuarter * 4 / uint32_t(song_.beatUnit);
      // Accents follow the section's own bars, the same count the bar lines are checked against.
      const uint32_t pos = c.tick - c.sectionStart;
      if (v.def->accent) {
        // The first beat of a bar gets the full accent and other beats half, rounded down: an
        // accent of 9 adds 9 or 4. Notes off the beat get none.
        if (pos % bar == 0) vel += v.def->accent;
        else if (pos % beat == 0) vel += v.def->accent / 2;
      }
      if (v.def->human) {
        // One step of a linear congruential generator for each note event, so the keys of a chord
        // share one velocity. The upper bits are used because the low ones repeat quickly. With
        // human=3 the remainder runs 0..6 and the change -3..3.
        v.seed = v.seed * 1103515245u + 12345u;
        vel += int((v.seed >> 16) % uint32_t(2 * v.def->human + 1)) - v.def->human;
      }
      vel = std::clamp(vel, 1, 127);
      // A staccato or tenuto mark overrides the current gate for this note only.
      const int gate = n.staccato ? 50 : n.tenuto ? 100 : c.gate;
      // Collected apart from openTies because that map is still being searched in the loop.
      // Replacing it afterwards closes the ties that this event did not renew.
      std::map<int, size_t> nextTies;
      for (int key : keys) {
        auto open = v.openTies.find(key);
        size_t idx;
        if (open != v.openTies.end()) {
          idx = open->second;
          // The note already in the track is made longer, so it sounds once and keeps the velocity
          // of its first piece.
          v.track->notes[idx].length += len;
        } else {
          idx = v.track->notes.size();
          v.track->notes.push_back({c.tick, len, uint8_t(key), uint8_t(vel)});
        }
        // Overwritten by each further piece of a tied note, so the values left at the end belong
        // to the last piece.
        v.lastSegment[idx] = len;
        v.noteGate[idx] = gate;
        if (n.tie) {
          nextTies[key] = idx;
          v.tieEnds[key] = c.tick + len;
        }
      }
      v.openTies = nextTies;
    }
    c.tick += len;
    return true;
  }
};

// Reads line by line in one of three modes: the top level, or inside a phrase or section block
// until a line with only "end". Music is only tokenized here; mistakes in the notes come up later,
// in Compile.
bool ReadScore(const std::string& text, const std::string& name, Score& sc, std::string& err) {
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  enum { kTop, kPhrase, kSection } mode = kTop;
  std::string blockName, lastPart;
  int blockLine = 0;
  // Uses the current value of line, so code that reports about another place sets line first.
  auto fail = [&](const std::string& msg) {
    err = name + ":" + std::to_string(line) + ": " + msg;
    return false;
  };
  auto partOf = [&](const std::string& n) -> const PartDef* {
    for (const PartDef& p : sc.parts)
      if (p.name == n) return &p;
    return nullptr;
  };
  while (std::getline(in, raw)) {
    ++line;
    const std::string s = StripComment(raw);
    const std::vector<std::string> words = SplitWords(s);
    if (words.empty()) continue;
    const std::string& w0 = words[0];
    if (mode != kTop) {
      if (w0 == "end" && words.size() == 1) {
        mode = kTop;
        continue;
      }
      if (mode == kPhrase) {
        // Adds to the tokens already there, so a group or chord may run over several lines.
        Tokenize(s, line, sc.phrases[blockName]);
        continue;
      }
      const size_t colon = s.find(':');
      if (colon == std::string::npos) {  // a line without "PART:" continues the part above
        if (lastPart.empty()) return fail("expected \"PART: music\" or \"end\" in section " + blockName);
        Tokenize(s, line, sc.sections[blockName].music[lastPart]);
        continue;
      }
      const std::vector<std::string> pn = SplitWords(s.substr(0, colon));
      // Parts are looked up at once, so a part must be declared above the sections that use it.
      // Compile relies on these names being known.
      if (pn.size() != 1 || !partOf(pn[0])) return fail("no part named \"" + s.substr(0, colon) + "\"");
      // Remembered for continuation lines. Naming the same part again later in the section
      // continues its music too.
      lastPart = pn[0];
      Tokenize(s.substr(colon + 1), line, sc.sections[blockName].music[pn[0]]);
      continue;
    }
    if (w0 == "title") {
      const size_t q1 = s.find('"'), q2 = s.rfind('"');
      if (q1 == std::string::npos || q2 == q1) return fail("title \"text\"");
      sc.title = s.substr(q1 + 1, q2 - q1 - 1);
    } else if (w0 == "tempo") {
      if (words.size() != 2 || !ParseNumber(words[1], sc.tempo) || sc.tempo < 10 || sc.tempo > 400)
        return fail("tempo BPM (10..400)");
    } else if (w0 == "level") {
      if (words.size() != 2 || !ParseNumber(words[1], sc.level) || sc.level < -40 || sc.level > 12)
        return fail("level DB (-40..12)");
    } else if (w0 == "time") {
      int b = 0, u = 0;
      const size_t sl = words.size() == 2 ? words[1].find('/') : std::string::npos;
      if (sl == std::string::npos || !ParseInt(words[1].substr(0, sl), b) || !ParseInt(words[1].substr(sl + 1), u) ||
          b < 1 || b > 32 || (u != 2 && u != 4 && u != 8 && u != 16))
        return fail("time N/M (M is 2, 4, 8 or 16)");
      sc.beats = b;
      sc.unit = u;
    } else if (w0 == "part") {
      if (words.size() < 2) return fail("part NAME ch=N ...");
      if (partOf(words[1])) return fail("part " + words[1] + " is declared twice");
      PartDef p;
      p.name = words[1];
      p.line = line;
      bool haveChannel = false;
      for (size_t k = 2; k < words.size(); ++k) {
        const size_t eq = words[k].find('=');
        if (eq == std::string::npos) return fail("part settings are key=value: \"" + words[k] + "\"");
        const std::string key = words[k].substr(0, eq), val = words[k].substr(eq + 1);
        if (key == "prog") {
          p.program = ProgramByName(val);
          if (!p.program && (!ParseInt(val, p.program) || p.program < 1 || p.program > 128))
            return fail("unknown program \"" + val + "\"");
          continue;
        }
        int v = 0;
        if (!ParseInt(val, v)) return fail("bad number in \"" + words[k] + "\"");
        auto range = [&](int lo, int hi) { return v >= lo && v <= hi; };
        bool ok = true;
        // Each branch stores the value before ok is looked at. That does no harm: p is local and
        // is dropped when the range check fails.
        if (key == "ch") ok = range(1, 16), p.channel = v - 1, haveChannel = true;
        else if (key == "vol") ok = range(0, 127), p.volume = v;
        else if (key == "pan") ok = range(0, 127), p.pan = v;
        else if (key == "rev") ok = range(0, 127), p.reverb = v;
        else if (key == "cho") ok = range(0, 127), p.chorus = v;
        else if (key == "gate") ok = range(5, 100), p.gate = v;
        else if (key == "vel") ok = range(1, 127), p.velocity = v;
        else if (key == "accent") ok = range(0, 40), p.accent = v;
        else if (key == "human") ok = range(0, 20), p.human = v;
        else if (key == "oct") ok = range(-1, 9), p.octave = v;
        else return fail("unknown part setting \"" + key + "\"");
        if (!ok) return fail("\"" + words[k] + "\" is out of range");
      }
      if (!haveChannel) return fail("part " + p.name + " needs ch=N");
      // Two parts on one channel would fight over its program and volume. Drum parts may share,
      // because the key picks the sound there.
      for (const PartDef& q : sc.parts)
        if (q.channel == p.channel && !p.drum())
          return fail("parts " + q.name + " and " + p.name + " share a channel (only drum parts may)");
      // Checked after the loop because prog= may be written before ch=.
      if (p.drum() && p.program) return fail("the drum channel takes no program");
      sc.parts.push_back(p);
    } else if (w0 == "phrase") {
      if (words.size() < 2) return fail("phrase NAME [: music]");
      std::string pname = words[1];
      const size_t colon = s.find(':');
      // The colon may be glued to the name or stand apart, but music must not touch it: in "phrase
      // A:c" the first word is "A:c", which is refused.
      if (pname.back() == ':') pname.pop_back();
      if (pname.find(':') != std::string::npos || pname.empty()) return fail("bad phrase name");
      if (sc.phrases.count(pname)) return fail("phrase " + pname + " is defined twice");
      // Creates the entry even when the block stays empty, so a phrase without music can still be
      // used and a second definition is noticed.
      sc.phrases[pname];
      if (colon != std::string::npos && !SplitWords(s.substr(colon + 1)).empty()) {
        Tokenize(s.substr(colon + 1), line, sc.phrases[pname]);
      } else {
        if (words.size() != 2) return fail("phrase NAME: music, or phrase NAME: then lines then end");
        mode = kPhrase;
        blockName = pname;
        blockLine = line;
      }
    } else if (w0 == "section") {
      if (words.size() != 2) return fail("section NAME");
      if (sc.sections.count(words[1])) return fail("section " + words[1] + " is defined twice");
      sc.sections[words[1]].line = line;
      mode = kSection;
      blockName = words[1];
      // A section must begin with a line that names its part; music must not run on from the
      // section before.
      lastPart.clear();
      blockLine = line;
    } else if (w0 == "song:" || w0.rfind("song:", 0) == 0) {
      // Each song line adds to the order, so a long song can take several lines, but a group must
      // close on the line it began.
      std::vector<Token> toks;
      Tokenize(s.substr(s.find(':') + 1), line, toks);
      // Flatten "( A B )*2" groups in place.
      std::vector<std::pair<size_t, int>> stack;  // start index in order, line
      for (const Token& t : toks) {
        if (t.text == "(") {
          stack.push_back({sc.order.size(), t.line});
        } else if (t.text[0] == ')') {
          if (stack.empty()) return fail("\")\" without \"(\" in the song");
          int r = 1;
          if (t.text.size() > 1 && (t.text[1] != '*' || !ParseInt(t.text.substr(2), r) || r < 1 || r > 99))
            return fail("bad repeat \"" + t.text + "\"");
          const size_t start = stack.back().first;
          stack.pop_back();
          // Copied first, because inserting into a vector from its own range is not allowed. For
          // "( A B )*2" the body is A B and is added once more. Inner groups are expanded before
          // outer ones, so nesting needs nothing further.
          const std::vector<SeqItem> body(sc.order.begin() + long(start), sc.order.end());
          for (int k = 1; k < r; ++k) sc.order.insert(sc.order.end(), body.begin(), body.end());
        } else if (t.text == "[" || t.text == "|") {
          return fail("\"" + t.text + "\" in the song line");
        } else {
          SeqItem it;
          it.line = line;
          const size_t caret = t.text.find('^');
          it.section = t.text.substr(0, caret);
          if (caret != std::string::npos && !ParseInt(t.text.substr(caret + 1), it.transpose))
            return fail("bad transposition \"" + t.text + "\"");
          sc.order.push_back(it);
        }
      }
      if (!stack.empty()) return fail("\"(\" is never closed in the song");
    } else {
      return fail("unknown line \"" + w0 + "\"");
    }
  }
  if (mode != kTop) {
    // The text has run out by now, so the error points back to the line that opened the block.
    line = blockLine;
    return fail("\"" + blockName + "\" has no \"end\"");
  }
  line = 0;
  if (sc.tempo == 0) return fail("no tempo line");
  if (sc.parts.empty()) return fail("no parts");
  if (sc.order.empty()) return fail("no song line");
  // Checked only at the end, so the song line may come before the sections it names. Compile then
  // looks them up without testing again.
  for (const SeqItem& it : sc.order)
    if (!sc.sections.count(it.section)) {
      line = it.line;
      return fail("the song names section \"" + it.section + "\", which is not defined");
    }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

int ProgramByName(const std::string& name) {
  // Gives the program counted from 1, which leaves 0 to mean that the name is unknown.
  for (int i = 0; i < 128; ++i)
    if (name == kProgramNames[i]) return i + 1;
  return 0;
}

int DrumByName(const std::string& name) {
  for (const DrumName& d : kDrums)
    if (name == d.name) return d.key;
  return 0;
}

// Adds up the stretches between tempo changes. It needs the list sorted by tick and the length
// set, as Compile leaves them.
double Song::Seconds() const {
  double s = 0;
  for (size_t i = 0; i < tempos.size(); ++i) {
    if (tempos[i].tick >= length) break;
    const uint32_t end = i + 1 < tempos.size() ? std::min(tempos[i + 1].tick, length) : length;
    // Rounded to whole microseconds because the file stores the tempo that way. At 100 beats a
    // minute this is 600000, so 960 ticks at 480 to a quarter last 1.2 seconds.
    const double usPerQuarter = std::round(60e6 / tempos[i].bpm);
    s += double(end - tempos[i].tick) / kTicksPerQuarter * usPerQuarter / 1e6;
  }
  return s;
}

// MIDI's variable-length number: seven bits to a byte, highest first, with the top bit set on all
// but the last. The loop collects them lowest first and writes them backwards: 200 becomes 0x81
// 0x48. Four bytes hold values below 2^28.
void AppendVlq(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[4];
  int n = 0;
  do {
    bytes[n++] = uint8_t(v & 0x7F);
    v >>= 7;
  } while (v && n < 4);
  while (n-- > 0) out.push_back(uint8_t(bytes[n] | (n ? 0x80 : 0)));
}

// The song is left untouched if ReadScore fails, but after a later error it may be half filled and
// must not be used.
bool Compile(const std::string& text, const std::string& name, Song& song, std::string& error) {
  Score sc;
  if (!ReadScore(text, name, sc, error)) return false;
  song = Song();
  song.title = sc.title;
  song.beatsPerBar = sc.beats;
  song.beatUnit = sc.unit;
  song.tempos.push_back({0, sc.tempo});

  Layout lay(sc, song, name);
  // Parse the phrases for both kinds of part: drum names are words only in drum parts.
  std::map<std::string, std::vector<Node>> drumPhrases, pitchPhrases;
  // A parser reports only a line and a text; the score's name is put in front here.
  auto parse = [&](const std::vector<Token>& toks, bool drum, std::vector<Node>& out) {
    Parser p(toks, drum);
    int line = 0;
    std::string e;
    if (!p.Parse(out, e, line)) {
      error = name + ":" + std::to_string(line) + ": " + e;
      return false;
    }
    return true;
  };
  // Each phrase is tried as drum music and as pitched music, and the tables keep the readings that
  // worked. One is enough. If both fail, error holds the message of the pitched attempt, which ran
  // last.
  for (auto& [pn, toks] : sc.phrases) {
    if (!parse(toks, true, drumPhrases[pn])) {
      // A phrase with pitches only must still parse as pitched music; report that error instead.
      drumPhrases.erase(pn);
    }
    if (!parse(toks, false, pitchPhrases[pn])) {
      if (!drumPhrases.count(pn)) return false;
      pitchPhrases.erase(pn);
    }
    // One reading worked, so a message left by the other must not reach the caller.
    error.clear();
  }

  // Replaces the written volume by the leveled one, before the parts are copied into the tracks'
  // opening settings.
  for (PartDef& p : sc.parts) {
    const int written = p.volume;
    if (!LeveledVolume(written, sc.level, p.volume)) {
      error = name + ":" + std::to_string(p.line) + ": part " + p.name + ": vol=" + std::to_string(written) +
              " is above 127 at this score's level";
      return false;
    }
  }
  // Both vectors get their full size first, because the voices keep pointers to their elements.
  std::vector<Voice> voices(sc.parts.size());
  song.tracks.resize(sc.parts.size());
  for (size_t i = 0; i < sc.parts.size(); ++i) {
    const PartDef& p = sc.parts[i];
    Track& t = song.tracks[i];
    t.name = p.name;
    t.channel = p.channel;
    // The channel's settings come from the first part on it (drum parts may share channel 10).
    bool firstOnChannel = true;
    for (size_t k = 0; k < i; ++k) firstOnChannel = firstOnChannel && sc.parts[k].channel != p.channel;
    if (firstOnChannel) {
      // Resetting all controllers comes first, so that it cannot undo the expression value sent
      // below. These settings enter the track before the music does, so a setting in the music at
      // tick 0 comes after them and wins.
      t.controls.push_back({0, 0xB0, 121, 0});
      if (p.program) t.controls.push_back({0, 0xC0, uint8_t(p.program - 1), 0});
      t.controls.push_back({0, 0xB0, 7, uint8_t(p.volume)});
      t.controls.push_back({0, 0xB0, 10, uint8_t(p.pan)});
      t.controls.push_back({0, 0xB0, 11, 127});
      t.controls.push_back({0, 0xB0, 91, uint8_t(p.reverb)});
      t.controls.push_back({0, 0xB0, 93, uint8_t(p.chorus)});
    }
    voices[i].def = &p;
    voices[i].track = &t;
    uint32_t h = 2166136261u;  // FNV-1a of the part name: the same variation on every build
    for (char ch : p.name) h = (h ^ uint8_t(ch)) * 16777619u;
    voices[i].seed = h;
  }

  uint32_t tick = 0;
  // Places the sections one after another. A section played twice is parsed and laid out again,
  // since its transposition, ties and random velocities may differ.
  for (const SeqItem& item : sc.order) {
    const SectionDef& sec = sc.sections.at(item.section);
    uint32_t sectionLen = 0;
    std::string firstPart;
    for (auto& [pn, toks] : sec.music) {
      size_t pi = 0;
      while (sc.parts[pi].name != pn) ++pi;
      const PartDef& p = sc.parts[pi];
      lay.phrases_ = p.drum() ? &drumPhrases : &pitchPhrases;
      lay.otherPhrases_ = p.drum() ? &pitchPhrases : &drumPhrases;
      std::vector<Node> nodes;
      if (!parse(toks, p.drum(), nodes)) return false;
      // A fresh cursor: sticky values do not pass from one section to the next. The voice does, so
      // a tie may reach over the boundary if the next section begins with the same note.
      Cursor c;
      c.tick = tick;
      c.sectionStart = tick;
      c.octave = p.octave;
      c.velocity = p.velocity;
      c.gate = p.gate;
      c.transpose = item.transpose;
      if (!lay.Run(voices[pi], nodes, c, 0)) {
        error = lay.err;
        return false;
      }
      const uint32_t len = c.tick - tick;
      // The first part in name order sets the length, and the others must match it to the tick, or
      // the next section would start at different times.
      if (firstPart.empty()) {
        firstPart = pn;
        sectionLen = len;
      } else if (len != sectionLen) {
        const uint32_t bar = song.BarTicks();
        auto show = [&](uint32_t l) {
          const std::string bars = std::to_string(l / bar) + (l / bar == 1 ? " bar" : " bars");
          const std::string ticks = std::to_string(l % bar) + " ticks";
          // With bars of 1920 ticks, 2400 is shown as "1 bar + 480 ticks" and 960 as "960 ticks".
          return l % bar == 0 ? bars : l < bar ? ticks : bars + " + " + ticks;
        };
        error = name + ":" + std::to_string(sec.line) + ": section " + item.section + ": part " + pn + " lasts " +
                show(len) + " but part " + firstPart + " lasts " + show(sectionLen);
        return false;
      }
    }
    // Also true for a section that holds only settings or empty music, as neither takes time.
    if (sectionLen == 0) {
      error = name + ":" + std::to_string(sec.line) + ": section " + item.section + " is empty";
      return false;
    }
    tick += sectionLen;
  }
  for (const Voice& v : voices)
    if (!v.openTies.empty()) {
      error = name + ": part " + v.def->name + " ends on a tie (~)";
      return false;
    }
  song.length = tick;

  // The gate shortens the last piece of every note.
  for (Voice& v : voices) {
    for (size_t i = 0; i < v.track->notes.size(); ++i) {
      Note& n = v.track->notes[i];
      const uint32_t last = v.lastSegment[i];
      // Only the last piece is cut. A half tied to an eighth at 480 ticks to a quarter lasts 960 +
      // 240; gate 90 cuts 240 - 216 = 24 and leaves 1176.
      const uint32_t cut = last - uint32_t(uint64_t(last) * uint64_t(v.noteGate[i]) / 100u);
      // At least one tick remains, so a key-off never falls on the tick of its own key-on, where
      // it would be sorted in front of it.
      n.length = std::max<uint32_t>(1, n.length - cut);
    }
  }
  // Tempos at or after the end, such as the last step of a closing ramp, are dropped once the list
  // is sorted. The one at tick 0 remains.
  std::sort(song.tempos.begin(), song.tempos.end(),
            [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  while (song.tempos.size() > 1 && song.tempos.back().tick >= song.length) song.tempos.pop_back();
  return true;
}

namespace {

// Highest byte first, as MIDI files store their numbers.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

struct TimedBytes {
  uint32_t tick;
  // The order matters when a key is struck again just as it ends: were the key-on first, the
  // key-off would silence the new note. Settings before key-ons let a new program apply to the
  // notes at its tick.
  int order;  // events at one tick: key-offs first, then settings, then key-ons
  // Keeps events of one tick and order as they were added, so the later of two settings still
  // wins.
  size_t seq;
  std::vector<uint8_t> bytes;
};

// Sorts ev in place and appends it to out as one track chunk, with each time written as the
// distance from the event before.
void Chunk(std::vector<uint8_t>& out, std::vector<TimedBytes>& ev, uint32_t length) {
  std::stable_sort(ev.begin(), ev.end(), [](const TimedBytes& a, const TimedBytes& b) {
    if (a.tick != b.tick) return a.tick < b.tick;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });
  std::vector<uint8_t> body;
  uint32_t now = 0;
  for (const TimedBytes& e : ev) {
    // Events past the end, from a ramp that runs on, are pulled back to the last tick. Sorting
    // came first, so the distances stay zero or more.
    const uint32_t t = std::min(e.tick, length);
    AppendVlq(body, t - now);
    now = t;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  // The end-of-track event sits exactly at the song's length, so the tracks all end together, even
  // one that falls silent early.
  AppendVlq(body, length - now);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  // The size stands before the data, which is why the body is built separately.
  Put32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
}

std::vector<uint8_t> Meta(uint8_t type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b = {0xFF, type};
  AppendVlq(b, uint32_t(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

}  // namespace

// Writes format 1: a first track with title, meter and tempos, then one track for each part. It
// expects a Song that Compile has finished.
std::vector<uint8_t> WriteSmf(const Song& song) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  const size_t ntracks = song.tracks.size() + 1;
  out.push_back(uint8_t(ntracks >> 8));
  out.push_back(uint8_t(ntracks));
  out.push_back(uint8_t(kTicksPerQuarter >> 8));
  out.push_back(uint8_t(kTicksPerQuarter & 0xFF));

  std::vector<TimedBytes> ev;
  size_t seq = 0;
  if (!song.title.empty())
    ev.push_back({0, 0, seq++, Meta(0x03, std::vector<uint8_t>(song.title.begin(), song.title.end()))});
  // The meter's lower number is stored as a power of two: 8 becomes 3.
  uint8_t log2unit = 0;
  while ((1 << log2unit) < song.beatUnit) ++log2unit;
  ev.push_back({0, 0, seq++, Meta(0x58, {uint8_t(song.beatsPerBar), log2unit, 24, 8})});
  for (const TempoChange& t : song.tempos) {
    // Microseconds per quarter in three bytes: 120 beats a minute gives 500000, or 07 A1 20. The
    // lowest tempo a score may have, 10, gives 6000000, which still fits.
    const uint32_t us = uint32_t(std::lround(60e6 / t.bpm));
    ev.push_back({t.tick, 1, seq++, Meta(0x51, {uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)})});
  }
  Chunk(out, ev, song.length);

  for (const Track& tr : song.tracks) {
    ev.clear();
    seq = 0;
    ev.push_back({0, 0, seq++, Meta(0x03, std::vector<uint8_t>(tr.name.begin(), tr.name.end()))});
    const uint8_t ch = uint8_t(tr.channel & 0x0F);
    for (const Control& c : tr.controls) {
      // A program change has one data byte and a controller has two; a surplus byte would be read
      // as the start of the next event.
      if (c.type == 0xC0) ev.push_back({c.tick, 1, seq++, {uint8_t(0xC0 | ch), c.a}});
      else ev.push_back({c.tick, 1, seq++, {uint8_t(0xB0 | ch), c.a, c.b}});
    }
    for (const Note& n : tr.notes) {
      ev.push_back({n.start, 2, seq++, {uint8_t(0x90 | ch), n.key, n.velocity}});
      ev.push_back({n.start + n.length, 0, seq++, {uint8_t(0x80 | ch), n.key, 0x40}});
    }
    Chunk(out, ev, song.length);
  }
  return out;
}

}  // namespace music
