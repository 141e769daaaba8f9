// The playing time of a standard MIDI file, from its ticks and tempo changes.
#pragma once

#include <cstddef>
#include <cstdint>

// Milliseconds from the first event to the last end of track, or -1 when the data is not a
// standard MIDI file this reader understands (SMPTE time division included: -1).
int64_t MidiLengthMs(const uint8_t* data, size_t size);
int64_t MidiFileLengthMs(const char* path);
