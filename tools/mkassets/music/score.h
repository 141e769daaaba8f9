// The score language of the game's music and its compiler to standard MIDI files.
// The language is described in docs/music.md. A score is compiled in two stages: Compile()
// reads the text into a Song (notes and controller events per part, with ticks), and
// WriteSmf() turns a Song into the bytes of a format-1 standard MIDI file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music {

constexpr int kTicksPerQuarter = 480;

// A note as it sounds: key on at `start`, key off at `start + length`.
struct Note {
  uint32_t start = 0;
  uint32_t length = 0;
  uint8_t key = 0;
  uint8_t velocity = 0;
};

// A channel message other than a note: controller change (type 0xB0) or program change (0xC0).
struct Control {
  uint32_t tick = 0;
  uint8_t type = 0xB0;
  uint8_t a = 0;  // controller number, or the program
  uint8_t b = 0;  // controller value (unused for a program change)
};

struct Track {
  std::string name;
  int channel = 0;  // 0-based: MIDI channel 10 is 9
  std::vector<Control> controls;
  std::vector<Note> notes;
};

struct TempoChange {
  uint32_t tick = 0;
  double bpm = 120;  // quarter notes per minute
};

struct Song {
  std::string title;
  int beatsPerBar = 4;
  int beatUnit = 4;
  std::vector<TempoChange> tempos;  // sorted by tick, the first at tick 0
  std::vector<Track> tracks;        // one per part, in the order the parts were declared
  uint32_t length = 0;              // ticks; every track ends here

  uint32_t BarTicks() const { return uint32_t(beatsPerBar) * kTicksPerQuarter * 4 / uint32_t(beatUnit); }
  double Seconds() const;  // playing time from the tempo map
};

// Appends v as a MIDI variable-length quantity (7 bits per byte, most significant first, the
// high bit set on every byte but the last). v must be at most 0x0FFFFFFF.
void AppendVlq(std::vector<uint8_t>& out, uint32_t v);

// Reads a score. `name` prefixes the messages ("Main.score:12: ..."). On failure returns false
// and sets `error`; the song is then incomplete.
bool Compile(const std::string& text, const std::string& name, Song& song, std::string& error);

// Format 1: track 0 holds the title, time signature and tempo map; one track per part follows
// with its name, program, controllers and notes. Every track ends with end-of-track at song.length.
std::vector<uint8_t> WriteSmf(const Song& song);

// General MIDI program number (1..128) of a short instrument name such as "flute", or 0.
int ProgramByName(const std::string& name);
// General MIDI percussion key (35..81) of a drum name such as "kick", or 0.
int DrumByName(const std::string& name);

}  // namespace music
