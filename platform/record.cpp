/*
 * Writes a session as lines of text, and reads such a file back into memory to answer the same
 * questions again. The writing half goes through one open file and does nothing while there is
 * none. The reading half parses and checks the whole file in ReplayOpen, so the getters after it
 * work on memory alone. Clock readings, sound answers, clipboard texts and messages are used up in
 * order, each kind behind its own position, while frame clocks and held keys are looked up by
 * frame number. Both halves keep their state in file-level variables, so there is one recording
 * and one replay at a time.
 */
#include "platform/record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "base/filesys.h"
#include "base/regular_file.h"

namespace {

// Null while no recording is open; the Record functions test it, so callers need not ask first.
FILE* g_out = nullptr;
// The keys as the last K line gave them. All clear at the start, so no K line is written until a
// key is first held.
uint8_t g_lastHeld[256] = {};

// Everything read from the recording, plus how far the replay has come in it. Assigning a fresh
// Replay{} clears the lists and positions together.
struct Replay {
  bool on = false;
  // Every record takes a few bytes of memory for the few bytes of its line, so a recording
  // never needs much more memory than its file's size.
  std::vector<uint32_t> frameClock;  // frame N at [N - 1]
  std::vector<uint32_t> ticks;
  size_t nextTick = 0;
  std::vector<uint8_t> playing;
  size_t nextPlaying = 0;
  std::vector<std::string> clipboard;
  size_t nextClipboard = 0;
  std::vector<std::pair<uint32_t, PlatformMessage>> messages;
  size_t nextMessage = 0;
  // One K line. Its keys are the slice [begin, end) of the shared heldKeys, which spares each line
  // a vector of its own; begin == end means no key is held.
  struct Held {
    uint32_t frame;       // from this frame on
    uint32_t begin, end;  // its keys in heldKeys
  };
  std::vector<Held> held;  // in frame order
  std::vector<uint8_t> heldKeys;
  // Kept apart from the text because a recorded command line may be empty, which differs from none
  // recorded.
  bool hasCommandLine = false;
  std::string commandLine;
  std::string language;  // empty: recorded before sessions named their language
} g_replay;

constexpr uint32_t kFrameMs = 20;  // the frame loop runs a frame at most every 20 ms

// Keeps a text on one line of the file. CR is escaped as well as LF, since ReplayOpen drops a bare
// CR at the end of a line.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// Undoes Escape. An unknown escape or a lone backslash at the end gives false, and `out` then
// holds only the part read so far.
bool Unescape(const std::string& s, std::string* out) {
  out->clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\0') return false;  // no command line holds one
    if (s[i] != '\\') {
      *out += s[i];
      continue;
    }
    if (++i >= s.size()) return false;
    if (s[i] == '\\') *out += '\\';
    else if (s[i] == 'n') *out += '\n';
    else if (s[i] == 'r') *out += '\r';
    else return false;
  }
  return true;
}

// What a session can have recorded, or why this recording cannot be one.
std::string Inconsistency(const Replay& r) {
  for (size_t i = 1; i < r.frameClock.size(); ++i) {
    // The signed difference survives the clock's 32-bit wrap: from 4294967290 to 14 it is 20,
    // which passes. A clock that goes backwards gives a negative step and is refused.
    const int32_t step = int32_t(r.frameClock[i] - r.frameClock[i - 1]);
    // 0: a frame run in the same wait as the one before (the game's fast-forward).
    if (step != 0 && step < int32_t(kFrameMs))
      return "frame " + std::to_string(i + 1) + " comes " + std::to_string(step) + " ms after the one before";
  }
  const uint32_t frames = uint32_t(r.frameClock.size());
  for (size_t i = 1; i < r.messages.size(); ++i)
    if (r.messages[i].first < r.messages[i - 1].first) return "messages out of order";
  // While the window is inactive no frame runs: before each frame the messages recorded up to
  // it leave the window active.
  bool active = false;
  size_t next = 0;
  for (uint32_t f = 0; f < frames; ++f) {
    // A message numbered f was delivered after frame f and before frame f + 1, so those numbered 0
    // must already activate the window for frame 1 to run.
    for (; next < r.messages.size() && r.messages[next].first <= f; ++next)
      if (r.messages[next].second.type == PM_ACTIVATEAPP) active = r.messages[next].second.value != 0;
    if (!active)
      return "the window is inactive after frame " + std::to_string(f) + ", but frame " + std::to_string(f + 1) +
             " follows";
  }
  return {};
}

}  // namespace

bool RecordOpen(const std::string& path) {
  // Binary: the lines end in LF on every system, so a recording replays anywhere.
  g_out = fsys::CreateStream(path);
  if (!g_out) return false;
  std::memset(g_lastHeld, 0, sizeof g_lastHeld);
  std::fprintf(g_out, "olv2-record 2\n");
  return true;
}

bool RecordClose() {
  if (!g_out) return true;
  // The stream's error flag stays set after a failed write, so this also catches one from long
  // before the close. The file is closed below whatever the result here.
  const bool written = std::fflush(g_out) == 0 && !std::ferror(g_out);
  const bool closed = std::fclose(g_out) == 0;
  g_out = nullptr;
  return written && closed;
}

bool Recording() { return g_out != nullptr; }

void RecordTicks(uint32_t value) {
  if (g_out) std::fprintf(g_out, "T %u\n", value);
}

void RecordSoundPlaying(int value) {
  if (g_out) std::fprintf(g_out, "P %d\n", value ? 1 : 0);
}

void RecordFrame(uint32_t frame, uint32_t frameClock) {
  if (g_out) std::fprintf(g_out, "F %u %u\n", frame, frameClock);
}

void RecordMessage(uint32_t frame, const PlatformMessage& m) {
  if (!g_out) return;
  if (m.type == PM_KEYDOWN)
    std::fprintf(g_out, "D %u %u %u %d\n", frame, m.key, m.keyData.letter, m.keyData.repeat ? 1 : 0);
  else if (m.type == PM_POINTER)
    std::fprintf(g_out, "Q %u %d %d %d\n", frame, m.pointer.x, m.pointer.y, m.pointer.buttons);
  else std::fprintf(g_out, "M %u %u %u\n", frame, m.type, m.value);
}

void RecordCommandLine(const std::string& commandLine) {
  if (g_out) std::fprintf(g_out, "C %s\n", Escape(commandLine).c_str());
}

void RecordClipboard(const std::string& text) {
  if (g_out) std::fprintf(g_out, "V %s\n", Escape(text).c_str());
}

void RecordLanguage(const std::string& code) {
  if (g_out) std::fprintf(g_out, "L %s\n", code.c_str());
}

void RecordFlush() {
  if (g_out) std::fflush(g_out);
}

void RecordHeld(uint32_t frame, const uint8_t held[256]) {
  // Compares with the last written state byte by byte, so a key that stays down must keep the same
  // nonzero value, or another line is written.
  if (!g_out || std::memcmp(held, g_lastHeld, 256) == 0) return;
  std::memcpy(g_lastHeld, held, 256);
  // The line lists the full state, not the change: with keys 37 and 90 down in frame 12 it is "K
  // 12 37 90", and "K 15" alone says that all were released.
  std::fprintf(g_out, "K %u", frame);
  for (int k = 0; k < 256; ++k)
    if (held[k]) std::fprintf(g_out, " %d", k);
  std::fprintf(g_out, "\n");
}

bool ReplayOpen(const std::string& path, std::string* error) {
  g_replay = Replay{};
  // A line may end in CR LF (a recording passed through a text-mode copy): the CR is dropped.
  std::string text;
  // At most 256 MiB are asked for; a file that cannot be read is reported below like one with a
  // wrong first line.
  const bool readable = ReadRegularFile(path.c_str(), size_t(256) << 20, &text);
  std::istringstream in(text);
  std::string line;
  auto getLine = [&in](std::string& l) {
    if (!std::getline(in, l)) return false;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    return true;
  };
  if (!readable || !getLine(line) || (line != "olv2-record 1" && line != "olv2-record 2")) {
    if (error) *error = path + ": not a recording";
    return false;
  }
  // The version decides which tags are known: L, Q, V and D in a version 1 file fall through to
  // the last branch and are refused as damaged.
  const bool version1 = line == "olv2-record 1";
  int lineNo = 1;
  while (getLine(line)) {
    ++lineNo;
    std::istringstream ls(line);
    std::string tag;
    // A blank line is skipped but still counted, so the line number in an error matches the file.
    if (!(ls >> tag)) continue;
    bool ok = true;
    if (tag == "C") {
      // The text starts after the tag and one space, taken from the raw line because reading it
      // with >> would lose its spaces. A second C line is refused.
      ok = !g_replay.hasCommandLine && line.size() >= 2 && Unescape(line.substr(2), &g_replay.commandLine);
      g_replay.hasCommandLine = ok;
    } else if (tag == "L" && !version1) {
      std::string code, extra;
      // One word of 2 to 8 lower-case letters, given once; an empty `language` can therefore stand
      // for none recorded.
      ok = g_replay.language.empty() && bool(ls >> code) && !(ls >> extra) && code.size() >= 2 && code.size() <= 8 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
      if (ok) g_replay.language = code;
    } else if (tag == "F") {
      uint32_t n, c;
      ok = bool(ls >> n >> c);
      // Frames come in order, each once: 1, 2, 3...
      ok = ok && n == g_replay.frameClock.size() + 1;
      if (ok) g_replay.frameClock.push_back(c);
    } else if (tag == "T") {
      uint32_t v;
      ok = bool(ls >> v);
      if (ok) g_replay.ticks.push_back(v);
    } else if (tag == "P") {
      int v;
      ok = bool(ls >> v);
      if (ok) g_replay.playing.push_back(v ? 1 : 0);
    } else if (tag == "M" && version1) {
      uint32_t n, w, l;
      PlatformMessage m;
      ok = bool(ls >> n >> m.type >> w >> l) && m.type != PM_POINTER;  // the pointer came later
      if (m.type == PM_KEYDOWN) {
        m.key = w;
        // Only a letter A..Z is one (the game takes no other), as version 2 writes it.
        const uint32_t letter = (l >> 16) & 0xFFu;
        // For example l = 0x40410000 has 0x41 in bits 16-23, the letter 'A', and bit 30 set, an
        // auto-repeat.
        m.keyData.letter = letter >= 'A' && letter <= 'Z' ? letter : 0;
        m.keyData.repeat = (l >> 30) & 1u;
      } else {
        m.value = w;
      }
      if (ok) g_replay.messages.push_back({n, m});
    } else if (tag == "M") {
      uint32_t n;
      PlatformMessage m;
      std::string extra;
      // Key presses have their own D line in version 2, so one written as M is refused.
      ok = bool(ls >> n >> m.type >> m.value) && m.type != PM_KEYDOWN && !(ls >> extra);
      if (ok && m.type == PM_POINTER) {
        // The packed pointer of the recordings made before it had fields of its own.
        ok = (m.value & 1023) <= 639 && (m.value >> 10 & 1023) <= 479 && m.value >> 22 == 0;
        // For example 1099876 is 100 + 50 * 1024 + 1 * 1048576: x 100, y 50, left button. Ten bits
        // can hold up to 1023, hence the range check on both coordinates above.
        m.pointer = {int(m.value & 1023), int(m.value >> 10 & 1023), int(m.value >> 20 & 3)};
        m.value = 0;
      }
      if (ok) g_replay.messages.push_back({n, m});
    } else if (tag == "Q" && !version1) {
      uint32_t n;
      int x, y, buttons;
      PlatformMessage m{PM_POINTER};
      std::string extra;
      ok = bool(ls >> n >> x >> y >> buttons) && !(ls >> extra) && x >= 0 && x <= 639 && y >= 0 && y <= 479 &&
           buttons >= 0 && buttons <= 3;
      m.pointer = {x, y, buttons};
      if (ok) g_replay.messages.push_back({n, m});
    } else if (tag == "V" && !version1) {
      std::string pasted;
      // The size limit applies to the text after unescaping; the escaped line may be up to twice
      // as long.
      ok = line.size() >= 2 && line[1] == ' ' && Unescape(line.substr(2), &pasted) && pasted.size() <= kClipboardLimit;
      if (ok) g_replay.clipboard.push_back(std::move(pasted));
    } else if (tag == "D" && !version1) {
      uint32_t n, repeat;
      PlatformMessage m;
      m.type = PM_KEYDOWN;
      std::string extra;
      ok = bool(ls >> n >> m.key >> m.keyData.letter >> repeat) && repeat <= 1 && !(ls >> extra) &&
           (m.keyData.letter == 0 || (m.keyData.letter >= 'A' && m.keyData.letter <= 'Z'));
      m.keyData.repeat = repeat != 0;
      if (ok) g_replay.messages.push_back({n, m});
    } else if (tag == "K") {
      uint32_t n;
      ok = bool(ls >> n);
      // ReplayHeld searches this list by halving, which needs the frames in rising order.
      ok = ok && (g_replay.held.empty() || n >= g_replay.held.back().frame);
      const uint32_t begin = uint32_t(g_replay.heldKeys.size());
      int k;
      // Numbers outside 0..255 are dropped without refusing the line; ReplayHeld uses the stored
      // ones as indices into its 256 flags.
      while (ok && ls >> k)
        if (k >= 0 && k < 256) g_replay.heldKeys.push_back(uint8_t(k));
      if (ok) {
        // A second K line for the same frame replaces the first, leaving one entry per frame. The
        // replaced keys stay in heldKeys, where no entry points at them.
        if (!g_replay.held.empty() && g_replay.held.back().frame == n) g_replay.held.pop_back();
        g_replay.held.push_back({n, begin, uint32_t(g_replay.heldKeys.size())});
      }
    } else {
      ok = false;
    }
    // One bad line refuses the whole recording, and what was read up to it is thrown away.
    if (!ok) {
      if (error) *error = path + ":" + std::to_string(lineNo) + ": damaged record";
      g_replay = Replay{};
      return false;
    }
  }
  if (const std::string why = Inconsistency(g_replay); !why.empty()) {
    if (error) *error = path + ": inconsistent recording: " + why;
    g_replay = Replay{};
    return false;
  }
  // Set last, so Replaying() turns true only for a recording that passed every check.
  g_replay.on = true;
  return true;
}

bool ReplayCommandLine(std::string* commandLine) {
  if (!g_replay.hasCommandLine) return false;
  *commandLine = g_replay.commandLine;
  return true;
}

bool ReplayLanguage(std::string* code) {
  if (g_replay.language.empty()) return false;
  *code = g_replay.language;
  return true;
}

bool Replaying() { return g_replay.on; }

bool ReplayClipboard(std::string* text) {
  // Each call uses up one text, so a replay must read the clipboard as often as the session did,
  // and in the same order, to get matching answers.
  if (g_replay.nextClipboard >= g_replay.clipboard.size()) return false;
  *text = g_replay.clipboard[g_replay.nextClipboard++];
  return true;
}

bool ReplayTicks(uint32_t* value) {
  if (g_replay.nextTick >= g_replay.ticks.size()) return false;
  *value = g_replay.ticks[g_replay.nextTick++];
  return true;
}

bool ReplaySoundPlaying(int* value) {
  if (g_replay.nextPlaying >= g_replay.playing.size()) return false;
  *value = g_replay.playing[g_replay.nextPlaying++];
  return true;
}

bool ReplayFrameClock(uint32_t frame, uint32_t* value) {
  // Frames count from 1 and the list from 0. Nothing is used up, so the same frame may be asked
  // for repeatedly.
  if (frame == 0 || frame > g_replay.frameClock.size()) return false;
  *value = g_replay.frameClock[frame - 1];
  return true;
}

bool ReplayNextMessage(uint32_t done, PlatformMessage* m) {
  if (g_replay.nextMessage >= g_replay.messages.size()) return false;
  const auto& [frame, msg] = g_replay.messages[g_replay.nextMessage];
  // A message that is not due yet stays in place for a later call. With `done` 4, repeated calls
  // hand out the messages numbered up to 4, then return false until `done` grows.
  if (frame > done) return false;
  *m = msg;
  ++g_replay.nextMessage;
  return true;
}

const uint8_t* ReplayHeld(uint32_t frame) {
  // The caller gets this shared buffer, not a copy: the next call overwrites it.
  static uint8_t flags[256];
  std::memset(flags, 0, sizeof flags);
  // Finds the first entry after `frame` and steps back one, to the latest state at or before it.
  // With entries at frames 5 and 9, frame 7 gets the keys of 5, and frame 3 finds nothing before
  // it and gets none.
  auto it = std::upper_bound(g_replay.held.begin(), g_replay.held.end(), frame,
                             [](uint32_t f, const Replay::Held& h) { return f < h.frame; });
  if (it == g_replay.held.begin()) return flags;
  --it;
  for (uint32_t i = it->begin; i < it->end; ++i) flags[g_replay.heldKeys[i]] = 1;
  return flags;
}
