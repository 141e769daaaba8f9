// Headless music device: no output, but a track "plays" for its length on the virtual clock
// and its natural end is reported once, like the real device.
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/headless/audio.h"
#include "platform/midi_length.h"
#include "platform/music_command.h"

namespace {
struct {
  std::string path;  // the opened track
  int64_t lengthMs = -1;
  bool playing = false;
  uint32_t startedAt = 0;
} g_music;
}  // namespace

uint32_t HeadlessMusicCommand(const char* command) {
  const MusicCommand c = ParseMusicCommand(command);
  switch (c.kind) {
    case MusicCommand::CloseAll: g_music = {}; return 0;
    case MusicCommand::Open:
      g_music = {};
      g_music.lengthMs = MidiFileLengthMs(c.path.c_str());
      if (g_music.lengthMs < 0) return 1;
      g_music.path = c.path;
      return 0;
    case MusicCommand::Play:
      if (g_music.path.empty()) return 1;
      g_music.playing = true;
      g_music.startedAt = HeadlessClockNow();
      return 0;
    default: return 1;
  }
}

// Called from the message pump: reports the end of a track that played to its end.
void HeadlessMusicPoll() {
  if (!g_music.playing) return;
  if (int64_t(HeadlessClockNow() - g_music.startedAt) >= g_music.lengthMs) {
    g_music.playing = false;
    PlatformQueuePush({PM_MUSICNOTIFY, 1, 0});
  }
}
