// Headless music: no output, but a track "plays" for its length on the virtual clock and its
// natural end is reported once, like the real device.
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/headless/audio.h"
#include "platform/midi_length.h"

namespace {
struct {
  int64_t lengthMs = -1;  // the started track's length; -1: none
  bool playing = false;
  uint32_t startedAt = 0;
} g_music;
}  // namespace

bool HeadlessMusicPlay(const char* track, bool /*loops*/) {
  g_music = {};
  g_music.lengthMs = MidiFileLengthMs(MidiTrackFile(track).c_str());
  return HeadlessMusicRestart();
}

bool HeadlessMusicRestart() {
  if (g_music.lengthMs < 0) return false;
  g_music.playing = true;
  g_music.startedAt = HeadlessClockNow();
  return true;
}

void HeadlessMusicStop() { g_music = {}; }

// Called from the message pump: reports the end of a track that played to its end.
void HeadlessMusicPoll() {
  if (!g_music.playing) return;
  if (int64_t(HeadlessClockNow() - g_music.startedAt) >= g_music.lengthMs) {
    g_music.playing = false;
    PlatformMusicEnded();
  }
}
