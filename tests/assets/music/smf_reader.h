// A small, strict reader of standard MIDI files, written apart from the score compiler so
// that the files the build makes are checked by code that does not share its mistakes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace smfcheck {

struct Event {
  uint32_t tick = 0;          // absolute
  uint8_t status = 0;         // 0x80..0xEF channel message, 0xFF meta, 0xF0/0xF7 sysex
  uint8_t meta = 0;           // meta type when status is 0xFF
  std::vector<uint8_t> data;  // channel data bytes, or the meta/sysex payload
};

struct Track {
  std::vector<Event> events;
  uint32_t endTick = 0;  // tick of its end-of-track event
};

struct File {
  int format = 0;
  int division = 0;  // ticks per quarter note
  std::vector<Track> tracks;
};

// Reads the whole file. On any structural fault returns false and says what and where.
bool Read(const std::vector<uint8_t>& bytes, File& out, std::string& error);

// Playing time in seconds from the tempo events of all tracks, up to the last end-of-track
// (500000 microseconds per quarter before the first tempo event, as the format says).
double Seconds(const File& f);
uint32_t LastTick(const File& f);

}  // namespace smfcheck
