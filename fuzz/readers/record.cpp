// Recordings (ReplayOpen), as `olv2 --replay FILE` reads them. The input is the file. A
// refused recording says why and leaves nothing to replay; an accepted one answers every
// question the headless backend asks of it, with each clock reading, sound answer, clipboard
// text and message handed out once and in order. And it round-trips: what a replay hands out,
// recorded again through the recorder (as the windowed backend records a session) and
// replayed, is handed out the same.
#include "platform/record.h"

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"

using fuzz::Check;

namespace {

// Everything a replay hands out, frame by frame.
struct Session {
  bool hasCommandLine = false;
  std::string commandLine;
  std::vector<uint32_t> ticks;
  std::vector<int> playing;
  std::vector<std::string> clipboard;
  struct Frame {
    uint32_t clock = 0;
    std::vector<PlatformMessage> before;  // delivered before this frame
    uint8_t held[256] = {};
  };
  std::vector<Frame> frames;           // frames 1, 2, ...
  std::vector<PlatformMessage> after;  // delivered after the last frame
};

bool Same(const PlatformMessage& a, const PlatformMessage& b) {
  return a.type == b.type && a.value == b.value && a.key == b.key && a.keyData.letter == b.keyData.letter &&
         a.keyData.repeat == b.keyData.repeat && a.pointer.x == b.pointer.x && a.pointer.y == b.pointer.y &&
         a.pointer.buttons == b.pointer.buttons;
}
bool Same(const std::vector<PlatformMessage>& a, const std::vector<PlatformMessage>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!Same(a[i], b[i])) return false;
  return true;
}

// Takes what the open replay hands out (each list once: it is used up).
Session Take(size_t size) {
  Session s;
  s.hasCommandLine = ReplayCommandLine(&s.commandLine);
  // Every record is at least two bytes of the file, so no list is longer than that.
  uint32_t tick;
  while (ReplayTicks(&tick)) {
    s.ticks.push_back(tick);
    Check(s.ticks.size() <= size);
  }
  int playing;
  while (ReplaySoundPlaying(&playing)) {
    Check(playing == 0 || playing == 1);
    s.playing.push_back(playing);
    Check(s.playing.size() <= size);
  }
  std::string text;
  while (ReplayClipboard(&text)) {
    Check(text.size() <= kClipboardLimit);
    s.clipboard.push_back(text);
    Check(s.clipboard.size() <= size);
  }
  PlatformMessage m;
  std::vector<PlatformMessage> before;
  while (ReplayNextMessage(0, &m)) before.push_back(m);
  for (uint32_t frame = 1;; ++frame) {
    uint32_t clock;
    if (!ReplayFrameClock(frame, &clock)) break;
    Check(frame <= size);
    Session::Frame f;
    f.clock = clock;
    f.before = before;
    const uint8_t* held = ReplayHeld(frame);
    Check(held != nullptr);
    std::memcpy(f.held, held, 256);
    before.clear();
    while (ReplayNextMessage(frame, &m)) before.push_back(m);
    s.frames.push_back(f);
  }
  while (ReplayNextMessage(0xFFFFFFFFu, &m)) {
    before.push_back(m);
    Check(before.size() <= size);
  }
  s.after = before;
  Check(ReplayHeld(0xFFFFFFFFu) != nullptr);
  return s;
}

// Records the session again, in the order a session writes it.
void Record(const std::string& path, const Session& s) {
  Check(RecordOpen(path));
  if (s.hasCommandLine) RecordCommandLine(s.commandLine);
  for (uint32_t t : s.ticks) RecordTicks(t);
  for (int p : s.playing) RecordSoundPlaying(p);
  for (const std::string& t : s.clipboard) RecordClipboard(t);
  for (size_t i = 0; i < s.frames.size(); ++i) {
    const uint32_t frame = uint32_t(i + 1);
    for (const PlatformMessage& m : s.frames[i].before) RecordMessage(frame - 1, m);
    RecordFrame(frame, s.frames[i].clock);
    RecordHeld(frame, s.frames[i].held);
  }
  for (const PlatformMessage& m : s.after) RecordMessage(uint32_t(s.frames.size()), m);
  Check(RecordClose());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::ScratchPath("in.rec"), again = fuzz::ScratchPath("again.rec");
  fuzz::WriteFile(path, data, size);
  std::string error;
  if (!ReplayOpen(path, &error)) {
    Check(!error.empty() && !Replaying());
    return 0;
  }
  Check(Replaying());
  const Session first = Take(size);
  Record(again, first);
  Check(ReplayOpen(again, &error));
  const Session second = Take(fuzz::ReadFile(again).size());
  Check(second.hasCommandLine == first.hasCommandLine && second.commandLine == first.commandLine);
  Check(second.ticks == first.ticks && second.playing == first.playing && second.clipboard == first.clipboard);
  Check(second.frames.size() == first.frames.size() && Same(second.after, first.after));
  for (size_t i = 0; i < first.frames.size(); ++i) {
    Check(second.frames[i].clock == first.frames[i].clock && Same(second.frames[i].before, first.frames[i].before));
    Check(std::memcmp(second.frames[i].held, first.frames[i].held, 256) == 0);
  }
  return 0;
}
