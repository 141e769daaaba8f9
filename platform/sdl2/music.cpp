// The music device of the SDL2 backend: the tracks as rendered at build time (Music/<name>.ogg
// beside the game's Midi/ folder, made from the MIDI files with the General MIDI soundfont),
// streamed by SDL2_mixer's own Ogg decoder. Nothing of the synthesizer or the soundfont is
// needed while the game runs.
//
// A track's natural end is its MIDI playing time, counted on the backend's frame clock from
// the moment it starts (TrackClock, shared with the browser), so that the real device and
// the headless run report it on the same frame whatever the decoder and the audio device's
// buffering do. A track that was stopped or replaced never reports an end.
//
// Every rendered file carries its loop point (the LOOPSTART/LOOPLENGTH comments, in samples:
// the MIDI length), and the decoder jumps there sample-exactly, so a looping track never
// pauses. A track played with an end notice keeps its rendered tail (the last notes' release)
// after the notice; a play that comes with the notice (the game's loop) continues the lap the
// decoder has already begun. The device cannot know beforehand whether that play will come,
// so every track is started looping; when the notice passed without a play the lap is cut at
// once, a frame or two into it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/midi_length.h"
#include "platform/music_command.h"
#include "platform/sdl2/audio.h"
#include "platform/sdl2/sdl2_ext.h"
#include "platform/track_clock.h"

namespace {

// How long after the end notice a play may come and still continue the lap already playing;
// later, the lap is cut. The game answers the notice in the frame that takes it (20 ms).
constexpr uint32_t kLapWaitMs = 30;

struct Music {
  bool open = false;            // the mixer is open: tracks can play
  Mix_Music* track = nullptr;   // the opened track's decoder, or null
  TrackClock clock;             // its end, on the frame clock
  bool lapWaits = false;        // the end was reported while the decoder went on into its next lap
  uint32_t reportedAt = 0;      // when
  int volume = MIX_MAX_VOLUME;  // of the music, 0..MIX_MAX_VOLUME
  std::string lastMissing;      // the last rendered file found missing (said once)
};

Music g_music;

// "<folder>/Midi/<name>.mid" -> "<folder>/Music/<name>.ogg": the rendered file lies in the
// data set's Music folder beside its Midi folder.
std::string RenderedFile(const std::string& midi) {
  const size_t slash = midi.rfind('/');
  std::string name = slash == std::string::npos ? midi : midi.substr(slash + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  const std::string dir = slash == std::string::npos ? std::string() : midi.substr(0, slash);
  const size_t up = dir.rfind('/');
  const std::string parent = up == std::string::npos ? std::string() : dir.substr(0, up + 1);
  return parent + "Music/" + name + ".ogg";
}

void Stop(Music& m) {
  if (m.track) {
    Mix_HaltMusic();
    Mix_FreeMusic(m.track);
    m.track = nullptr;
  }
  m.clock.Close();
  m.lapWaits = false;
}

bool Open(Music& m, const std::string& midi) {
  Stop(m);
  const int64_t lengthMs = MidiFileLengthMs(midi.c_str());
  if (lengthMs < 0) return false;
  const std::string ogg = RenderedFile(midi);
  m.track = Mix_LoadMUS(ogg.c_str());
  if (!m.track) {
    if (ogg != m.lastMissing) std::fprintf(stderr, "Music %s could not be played: %s\n", ogg.c_str(), Mix_GetError());
    m.lastMissing = ogg;
    return false;
  }
  m.clock.Open(lengthMs);
  return true;
}

bool Play(Music& m) {
  const TrackClock::Start start = m.clock.Play(SdlTicks());
  if (start == TrackClock::Start::None || !m.track) return false;
  if (start == TrackClock::Start::Loop && m.lapWaits && Mix_PlayingMusic()) {
    m.lapWaits = false;  // the decoder is already in this lap
    return true;
  }
  m.lapWaits = false;
  Mix_VolumeMusic(m.volume);
  return Mix_PlayMusic(m.track, -1) == 0;
}

}  // namespace

// Called once the mixer is open (sound.cpp).
void SdlMusicOpen(int) {
  Mix_Init(MIX_INIT_OGG);
  g_music.open = true;
  Mix_VolumeMusic(g_music.volume);
}

void SdlMusicClose() {
  if (!g_music.open) return;
  Stop(g_music);
  g_music.open = false;
}

uint32_t SdlMusicCommand(const char* command) {
  const MusicCommand c = ParseMusicCommand(command);
  if (c.kind == MusicCommand::Invalid) return 1;
  Music& m = g_music;
  if (!m.open) return c.kind == MusicCommand::CloseAll ? 0 : 1;  // no device: silent
  switch (c.kind) {
    case MusicCommand::CloseAll: Stop(m); return 0;
    case MusicCommand::Open: return Open(m, c.path) ? 0 : 1;
    case MusicCommand::Play: return Play(m) ? 0 : 1;
    default: return 1;
  }
}

// From the message pump, on the main thread.
void SdlMusicPoll() {
  Music& m = g_music;
  if (!m.open) return;
  const uint32_t now = SdlTicks();
  if (m.lapWaits && now - m.reportedAt >= kLapWaitMs) {
    m.lapWaits = false;  // not played again: the track ends here
    Mix_HaltMusic();
  }
  if (m.clock.Poll(now, false).ended) {
    m.lapWaits = true;
    m.reportedAt = now;
    PlatformQueuePush({PM_MUSICNOTIFY, 1, 0});
  }
}

void SdlMusicSetVolume(int level) {
  g_music.volume = (level < 0 ? 0 : level > 100 ? 100 : level) * MIX_MAX_VOLUME / 100;
  if (g_music.open) Mix_VolumeMusic(g_music.volume);
}
