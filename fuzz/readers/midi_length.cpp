// The MIDI length reader, from memory (MidiLengthMs) and from a file (MidiFileLengthMs, as
// the headless music device opens a track): a length of at least 0 ms, or -1, and the same
// answer both ways.
#include "platform/midi_length.h"

#include <vector>

#include "fuzz/support/fuzz_support.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  const int64_t ms = MidiLengthMs(file.data(), file.size());
  Check(ms >= -1);
  static const std::string path = fuzz::ScratchPath("in.mid");
  fuzz::WriteFile(path, file);
  Check(MidiFileLengthMs(path.c_str()) == ms);
  return 0;
}
