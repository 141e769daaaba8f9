// The music of the SDL2 backend: the tracks as rendered at build time (Music/<track>.ogg under
// the data folder, made from Midi/<track>.mid with the General MIDI soundfont), streamed by
// SDL2_mixer's own Ogg decoder. Nothing of a synthesizer or a soundfont is needed while the
// game runs, and nothing here is particular to one operating system.
//
// A track's natural end is its MIDI playing time, counted on the backend's frame clock from
// the moment it starts (TrackClock, shared with the browser), so the real device and the
// headless run report it on the same frame whatever the decoder and the audio device's
// buffering do. A track that was stopped or replaced never reports an end.
//
// Every rendered file carries its loop point (the LOOPSTART/LOOPLENGTH comments, in samples:
// the MIDI length) and runs on past it with the last notes' release. The decoder jumps to the
// loop point sample-exactly when it is told to loop, but it must be told before it gets
// there, and whether the game restarts a track comes only with the end notice, after the
// audio device has taken the samples around the end. The game says at the start whether it
// will restart the track (PlatformMusicPlay's `loops`): a looping track is started looping,
// and the restart that comes with the notice continues the lap already playing (no gap, no
// drift); a track that does not loop is played once, release and all. Should a track started
// looping not be restarted after all, it goes on from its release at the place it would have
// reached, at the next pump (the start of the next lap sounds meanwhile, up to a frame and the
// device's buffer, 20 to 45 ms) and is played once from then on; should one started once be
// restarted, it starts again from its first note at the restart and loops from then on.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <set>
#include <string>

#include "platform/backend.h"
#include "platform/midi_length.h"
#include "platform/sdl2/audio.h"
#include "platform/sdl2/sdl2_ext.h"
#include "platform/track_clock.h"

namespace {

struct Music {
  bool open = false;            // the mixer is open: tracks can play
  Mix_Music* track = nullptr;   // the started track's decoder, or null
  std::string name;             // its name
  bool looping = false;         // the decoder was told to loop
  std::set<std::string> once;   // tracks that ended without a restart: played once
  TrackClock clock;             // its end, on the frame clock
  bool lapWaits = false;        // the end was reported while the decoder went on into its next lap
  uint32_t endedAt = 0;         // the clock value of that end
  int volume = MIX_MAX_VOLUME;  // of the music, 0..MIX_MAX_VOLUME
  std::string lastMissing;      // the last rendered file found missing (said once)
};

Music g_music;

// Music/<track>.ogg under the data folder, or "" for a name that is not a plain file name.
std::string RenderedFile(const char* track) {
  const std::string midi = MidiTrackFile(track);
  return midi.empty() ? std::string() : "Music/" + std::string(track) + ".ogg";
}

}  // namespace

// Called once the mixer is open (sound.cpp); the decoder converts to the mixer's rate.
void SdlMusicOpen(int) {
  Mix_Init(MIX_INIT_OGG);
  g_music.open = true;
  Mix_VolumeMusic(g_music.volume);
}

void SdlMusicClose() {
  if (!g_music.open) return;
  SdlMusicStop();
  g_music.open = false;
}

void SdlMusicStop() {
  Music& m = g_music;
  if (m.track) {
    Mix_HaltMusic();
    Mix_FreeMusic(m.track);
    m.track = nullptr;
  }
  m.clock.Close();
  m.lapWaits = false;
}

bool SdlMusicPlay(const char* track, bool loops) {
  SdlMusicStop();
  Music& m = g_music;
  if (!m.open) return false;  // no device: silent
  const int64_t lengthMs = MidiFileLengthMs(MidiTrackFile(track).c_str());
  const std::string ogg = RenderedFile(track);
  if (lengthMs < 0 || ogg.empty()) return false;
  m.track = Mix_LoadMUS(ogg.c_str());
  if (!m.track) {
    if (ogg != m.lastMissing) std::fprintf(stderr, "Music %s could not be played: %s\n", ogg.c_str(), Mix_GetError());
    m.lastMissing = ogg;
    return false;
  }
  m.clock.Open(lengthMs);
  m.name = track;
  // The game says whether it will restart the track: one that does not loop plays once, its
  // release and all, from the first time on.
  if (loops) m.once.erase(m.name);
  else m.once.insert(m.name);
  return SdlMusicRestart();
}

bool SdlMusicRestart() {
  Music& m = g_music;
  const TrackClock::Start start = m.clock.Play(SdlTicks());
  if (start == TrackClock::Start::None || !m.track) return false;
  if (start == TrackClock::Start::Loop) m.once.erase(m.name);  // the track loops after all
  const bool continues = start == TrackClock::Start::Loop && m.lapWaits && m.looping && Mix_PlayingMusic();
  m.lapWaits = false;
  if (continues) return true;  // the decoder is already in this lap
  m.looping = m.once.count(m.name) == 0;
  Mix_VolumeMusic(m.volume);
  return Mix_PlayMusic(m.track, m.looping ? -1 : 0) == 0;
}

// From the message pump, on the main thread.
void SdlMusicPoll() {
  Music& m = g_music;
  if (!m.open) return;
  const uint32_t now = SdlTicks();
  if (m.lapWaits) {
    // The end notice was taken (the pump runs only once the queue is empty) and the track was
    // not restarted: it ends here, its release going on from where it would be now.
    m.lapWaits = false;
    m.once.insert(m.name);
    const double at = double(m.clock.LengthMs()) / 1000.0 + double(now - m.endedAt) / 1000.0;
    if (m.track && m.looping && Mix_FadeInMusicPos(m.track, 0, 0, at) != 0) Mix_HaltMusic();
    m.looping = false;
  }
  if (m.clock.Poll(now, false).ended) {
    m.lapWaits = true;
    m.endedAt = now;
    PlatformMusicEnded();
  }
}

void SdlMusicSetVolume(int level) {
  g_music.volume = (level < 0 ? 0 : level > 100 ? 100 : level) * MIX_MAX_VOLUME / 100;
  if (g_music.open) Mix_VolumeMusic(g_music.volume);
}
