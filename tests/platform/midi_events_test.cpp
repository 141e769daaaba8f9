// The channel events the music device plays, read from a MIDI file: tracks merged in time
// order, running status, tempo changes on the way, and the length the end is reported at.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/midi_length.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Chunk(const char* id, const Bytes& body) {
  const uint32_t n = uint32_t(body.size());
  Bytes c = {uint8_t(id[0]),   uint8_t(id[1]),   uint8_t(id[2]),  uint8_t(id[3]),
             uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
  for (uint8_t b : body) c.push_back(b);
  return c;
}

// Format 1, 96 ticks a quarter. Track 0: 120 bpm, at tick 96 60 bpm, end at 192. Track 1: a
// note at tick 48 (running status for its note-off at 144), a program change at 96.
Bytes TwoTracks() {
  Bytes f = Chunk("MThd", {0, 1, 0, 2, 0, 96});
  const Bytes t0 =
      Chunk("MTrk", {0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 96, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40, 96, 0xFF, 0x2F, 0});
  const Bytes t1 = Chunk("MTrk", {48, 0x91, 60, 100, 48, 0xC1, 5, 48, 0x91, 60, 0, 0, 0xFF, 0x2F, 0});
  for (uint8_t b : t0) f.push_back(b);
  for (uint8_t b : t1) f.push_back(b);
  return f;
}

TEST(MidiEvents, TracksMergedOnTheTempoMap) {
  const Bytes f = TwoTracks();
  MidiSequence s;
  ASSERT_TRUE(MidiParse(f.data(), f.size(), &s));
  // Tick 48: 250 ms; tick 96: 500 ms; after it a tick is twice as long: tick 144 at 1000 ms.
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[0].us, 250000u);
  EXPECT_EQ(s.events[0].status, 0x91);
  EXPECT_EQ(s.events[1].us, 500000u);
  EXPECT_EQ(s.events[1].status, 0xC1);
  EXPECT_EQ(s.events[1].data1, 5);
  EXPECT_EQ(s.events[2].us, 1000000u);
  EXPECT_EQ(s.events[2].status, 0x91);  // running status
  EXPECT_EQ(s.events[2].data2, 0);
  EXPECT_EQ(s.lengthMs, 1500);  // track 0 ends at tick 192
  EXPECT_EQ(MidiLengthMs(f.data(), f.size()), 1500);
}

TEST(MidiEvents, FilesCutShortAreRefused) {
  const Bytes f = TwoTracks();
  for (size_t n = 0; n < f.size(); ++n) {
    // Every cut falls inside a chunk the header or a chunk length promises.
    const Bytes cut(f.begin(), f.begin() + long(n));
    MidiSequence s;
    EXPECT_FALSE(MidiParse(cut.data(), cut.size(), &s)) << n;
    EXPECT_EQ(MidiLengthMs(cut.data(), cut.size()), -1) << n;
  }
}

}  // namespace

namespace {

// A track may hold channel messages besides meta and system exclusive events: a system
// status where a channel message goes, or a data byte of 0x80 or more, is a damaged file (the
// synthesizer would be handed events no file can mean).
TEST(MidiEvents, DamagedChannelMessagesAreRefused) {
  struct Case {
    const char* what;
    Bytes track;
  };
  const Case cases[] = {
      {"a song position pointer", {0, 0xF2, 1, 2, 0, 0xFF, 0x2F, 0}},
      {"a note with a velocity of 0x90", {0, 0x90, 60, 0x90, 0, 0xFF, 0x2F, 0}},
      {"a program change to 0x80", {0, 0xC0, 0x80, 0, 0xFF, 0x2F, 0}},
  };
  for (const Case& c : cases) {
    Bytes f = Chunk("MThd", {0, 0, 0, 1, 0, 96});
    const Bytes t = Chunk("MTrk", c.track);
    f.insert(f.end(), t.begin(), t.end());
    MidiSequence s;
    EXPECT_FALSE(MidiParse(f.data(), f.size(), &s)) << c.what;
    EXPECT_EQ(MidiLengthMs(f.data(), f.size()), -1) << c.what;
  }
}

}  // namespace
