// The playing time and the channel events of a standard MIDI file, from its ticks and tempo
// changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One channel event at its time from the start of the file.
struct MidiEvent {
  uint64_t us;  // microseconds from the first event
  uint8_t status, data1, data2;
};

// A parsed file: its channel events in playing order and its length.
struct MidiSequence {
  std::vector<MidiEvent> events;
  int64_t lengthMs = 0;  // from the first event to the last end of track
};

// Parses the data; false when it is not a standard MIDI file this reader understands (SMPTE
// time division included). No allocation is larger than the data can hold.
bool MidiParse(const uint8_t* data, size_t size, MidiSequence* out);
bool MidiParseFile(const char* path, MidiSequence* out);

// Milliseconds from the first event to the last end of track, or -1 when the data is not a
// standard MIDI file this reader understands (SMPTE time division included: -1).
int64_t MidiLengthMs(const uint8_t* data, size_t size);
int64_t MidiFileLengthMs(const char* path);

// The MIDI file of music track `track` ("Main"): Midi/<track>.mid under the data folder (the
// current directory), or "" for a name that is not a plain file name.
std::string MidiTrackFile(const char* track);
