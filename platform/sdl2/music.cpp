// The music device of the SDL2 backend: MIDI through FluidSynth, fed into SDL2_mixer's
// music hook. One synthesizer with the General MIDI soundfont is made once when the sound
// device opens; every "open" makes a new player, so a track switch costs only the parse of
// one small MIDI file. The natural end of a track is found on the main thread by polling the
// player from the message pump, never from the audio thread; a track that was closed or
// replaced never reports an end.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "base/regular_file.h"
#include "platform/backend.h"
#include "platform/music_command.h"
#include "platform/sdl2/audio.h"

namespace {

struct Music {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;  // the opened track, or null
  std::vector<uint8_t> track;        // the opened track's file, read whole (empty: none)
  bool notifyPending = false;        // a started track whose end has not been reported
  std::mutex lock;                   // guards synth and player against the audio thread
};

Music* g_music = nullptr;

void Render(void*, Uint8* stream, int len) {
  Music* m = g_music;
  std::unique_lock<std::mutex> hold(m->lock);
  const int frames = len / 4;  // 16-bit stereo
  if (m->synth) fluid_synth_write_s16(m->synth, frames, stream, 0, 2, stream, 1, 2);
  else SDL_memset(stream, 0, size_t(len));
}

// Only a regular file is handed to the synthesizer, which opens it itself.
bool IsRegular(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

std::string FindSoundfont() {
  if (const char* env = std::getenv("OLV2_SOUNDFONT"); env && *env) return IsRegular(env) ? env : std::string();
  const char* candidates[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                              "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3"};
  for (const char* c : candidates)
    if (IsRegular(c)) return c;
  return {};
}

void DeletePlayer(Music* m) {
  if (!m->player) return;
  fluid_player_stop(m->player);
  delete_fluid_player(m->player);
  m->player = nullptr;
  fluid_synth_all_sounds_off(m->synth, -1);
  fluid_synth_system_reset(m->synth);
}

}  // namespace

// Called once the mixer is open (sound.cpp). Without a soundfont the game runs without music.
void SdlMusicOpen(int frequency) {
  const std::string font = FindSoundfont();
  if (font.empty()) {
    std::fprintf(stderr,
                 "No General MIDI soundfont found (package timgm6mb-soundfont, or set OLV2_SOUNDFONT): no music.\n");
    return;
  }
  auto* m = new Music;
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  m->settings = new_fluid_settings();
  fluid_settings_setnum(m->settings, "synth.sample-rate", double(frequency));
  fluid_settings_setnum(m->settings, "synth.gain", 0.5);
  fluid_settings_setstr(m->settings, "player.timing-source", "sample");
  fluid_settings_setint(m->settings, "synth.reverb.active", 1);
  fluid_settings_setint(m->settings, "synth.chorus.active", 0);
  m->synth = new_fluid_synth(m->settings);
  if (!m->synth || fluid_synth_sfload(m->synth, font.c_str(), 1) == FLUID_FAILED) {
    std::fprintf(stderr, "Soundfont %s could not be loaded: no music.\n", font.c_str());
    if (m->synth) delete_fluid_synth(m->synth);
    delete_fluid_settings(m->settings);
    delete m;
    return;
  }
  g_music = m;
  Mix_HookMusic(Render, nullptr);
}

void SdlMusicClose() {
  if (!g_music) return;
  Mix_HookMusic(nullptr, nullptr);
  {
    std::lock_guard<std::mutex> hold(g_music->lock);
    DeletePlayer(g_music);
    delete_fluid_synth(g_music->synth);
    g_music->synth = nullptr;
  }
  delete_fluid_settings(g_music->settings);
  delete g_music;
  g_music = nullptr;
}

uint32_t SdlMusicCommand(const char* command) {
  const MusicCommand c = ParseMusicCommand(command);
  if (c.kind == MusicCommand::Invalid) return 1;
  Music* m = g_music;
  if (!m) return c.kind == MusicCommand::CloseAll ? 0 : 1;  // no device: silent
  std::lock_guard<std::mutex> hold(m->lock);
  switch (c.kind) {
    case MusicCommand::CloseAll:
      DeletePlayer(m);
      m->track.clear();
      m->notifyPending = false;
      return 0;
    case MusicCommand::Open: {
      DeletePlayer(m);
      m->notifyPending = false;
      // Read here, as a regular file only (a named pipe would stall the synthesizer's own
      // open), and kept for every play of the track.
      m->track.clear();
      if (!ReadRegularFile(c.path.c_str(), size_t(16) << 20, &m->track) || m->track.size() < 4 ||
          std::memcmp(m->track.data(), "MThd", 4) != 0) {
        m->track.clear();
        return 1;
      }
      return 0;
    }
    case MusicCommand::Play: {
      if (m->track.empty()) return 1;
      // Every play starts from the first note: a fresh player on the opened file.
      DeletePlayer(m);
      m->player = new_fluid_player(m->synth);
      if (!m->player || fluid_player_add_mem(m->player, m->track.data(), m->track.size()) != FLUID_OK ||
          fluid_player_play(m->player) != FLUID_OK) {
        DeletePlayer(m);
        return 1;
      }
      m->notifyPending = true;
      return 0;
    }
    default: return 1;
  }
}

// From the message pump, on the main thread.
void SdlMusicPoll() {
  Music* m = g_music;
  if (!m || !m->notifyPending) return;
  bool ended;
  {
    std::lock_guard<std::mutex> hold(m->lock);
    ended = m->player && fluid_player_get_status(m->player) == FLUID_PLAYER_DONE;
  }
  if (ended) {
    m->notifyPending = false;
    PlatformQueuePush({PM_MUSICNOTIFY, 1, 0});
  }
}

void SdlMusicSetVolume(int level) {
  if (!g_music) return;
  std::unique_lock<std::mutex> hold(g_music->lock);
  if (g_music->synth)
    fluid_synth_set_gain(g_music->synth, 0.5f * float(level < 0 ? 0 : level > 100 ? 100 : level) / 100.0f);
}
