// The channel events behind the music (MidiParse, the list the SDL backend's synthesizer
// plays from). The input is the file. A file the reader takes gives channel events only
// (status 0x80..0xEF, data bytes below 0x80) in playing order, no more of them than the file
// has bytes, none after the file's length, and the same length as the length reader; a
// file it refuses gets -1 from the length reader too.
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "platform/midi_length.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  MidiSequence s;
  const bool parsed = MidiParse(file.data(), file.size(), &s);
  const int64_t ms = MidiLengthMs(file.data(), file.size());
  if (!parsed) {
    Check(ms == -1);
    return 0;
  }
  Check(ms == s.lengthMs && ms >= 0);
  Check(s.events.size() <= size);
  uint64_t last = 0;
  for (const MidiEvent& e : s.events) {
    Check(e.status >= 0x80 && e.status <= 0xEF && e.data1 < 0x80 && e.data2 < 0x80);
    Check(e.us >= last);
    last = e.us;
  }
  // Every event comes before its track's end, and the length runs to the last end.
  Check(last / 1000 <= uint64_t(s.lengthMs));
  return 0;
}
