// midilen FILE.mid: prints the file's playing time in milliseconds as the game counts it
// (the music's end notice comes after this long), for the build's music rendering.
#include <cstdio>

#include "platform/midi_length.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: midilen FILE.mid\n");
    return 2;
  }
  const long long ms = MidiFileLengthMs(argv[1]);
  if (ms < 0) {
    std::fprintf(stderr, "midilen: %s is not a standard MIDI file\n", argv[1]);
    return 1;
  }
  std::printf("%lld\n", ms);
  return 0;
}
