// The playing time of a standard MIDI file (MidiLengthMs), which the headless music device
// uses as a track's length.
#include "platform/midi_length.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

void Be(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

// One track of `events` note-off events `delta` ticks apart (running status), after a tempo
// of `tempo` microseconds per quarter note; `division` ticks per quarter note.
std::vector<uint8_t> Track(uint32_t division, uint32_t tempo, uint32_t delta, size_t events) {
  std::vector<uint8_t> body = {0x00, 0xFF, 0x51, 0x03};
  Be(body, tempo, 3);
  for (size_t i = 0; i < events; ++i) {
    for (int shift = 21; shift > 0; shift -= 7) body.push_back(uint8_t(0x80 | ((delta >> shift) & 0x7F)));
    body.push_back(uint8_t(delta & 0x7F));
    if (i == 0) body.push_back(0x80);
    body.push_back(0x40);
    body.push_back(0x00);
  }
  for (uint8_t b : {0x00, 0xFF, 0x2F, 0x00}) body.push_back(b);
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
  Be(file, 6, 4);
  Be(file, 0, 2);
  Be(file, 1, 2);
  Be(file, division, 2);
  for (uint8_t b : {'M', 'T', 'r', 'k'}) file.push_back(b);
  Be(file, uint32_t(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

}  // namespace

TEST(MidiLength, TicksAtTheTempoGiveMilliseconds) {
  // 4 x 480 ticks at 480 a quarter and 0.5 s a quarter: two seconds.
  const std::vector<uint8_t> file = Track(480, 500000, 480, 4);
  EXPECT_EQ(MidiLengthMs(file.data(), file.size()), 2000);
  EXPECT_EQ(MidiLengthMs(file.data(), file.size() - 1), -1) << "a cut-off track";
}

// 2.1 million of the longest delta times at the slowest tempo and one tick a quarter note
// make more milliseconds than 64 bits hold: the length is the largest one, never negative.
TEST(MidiLength, AnOverlongTrackIsTheLongestLength) {
  const std::vector<uint8_t> file = Track(1, 0xFFFFFF, 0x0FFFFFFF, 2100000);
  EXPECT_EQ(MidiLengthMs(file.data(), file.size()), INT64_MAX);
}
