// The music of the SDL2 backend: MIDI through FluidSynth, fed into SDL2_mixer's
// music hook. One synthesizer with the General MIDI soundfont is made once when the sound
// device opens. The file of a track is read and parsed into its channel events on the main
// thread when it is started, outside the lock the audio thread takes; the audio callback only
// sends the events that fall due into the synthesizer, sample-exactly, as it renders.
//
// The natural end of a track is its length as computed from the file, counted on the same
// clock as the frames from the moment it starts: the main thread reports it from the message
// pump once that time has passed (within a frame), so the real device and the headless run
// report it on the same frame. A track that was closed or replaced never reports an end.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>
#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/regular_file.h"
#include "platform/backend.h"
#include "platform/midi_length.h"
#include "platform/sdl2/audio.h"

namespace {

// A track being played: the parsed file and the audio thread's position in it.
struct Playing {
  std::shared_ptr<const MidiSequence> sequence;
  uint64_t sample = 0;  // samples rendered since the start
  size_t next = 0;      // the next event to send
};

struct Music {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  int frequency = 44100;
  // Main thread only.
  std::shared_ptr<const MidiSequence> opened;  // the opened track, or null
  bool notifyPending = false;                  // a started track whose end has not been reported
  uint64_t endAt = 0;                          // when it ends, on NowMs()
  // Guarded by the lock, which the audio callback takes for every buffer.
  std::mutex lock;
  std::unique_ptr<Playing> playing;
  bool reset = false;  // silence the synthesizer before rendering the next buffer
  std::atomic<int64_t> longestWaitNs{0};
};

Music* g_music = nullptr;

// Milliseconds on the clock the backend's frame clock reads.
uint64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

void Send(fluid_synth_t* s, const MidiEvent& e) {
  const int ch = e.status & 0x0F;
  switch (e.status & 0xF0) {
    case 0x80: fluid_synth_noteoff(s, ch, e.data1); break;
    case 0x90:
      if (e.data2) fluid_synth_noteon(s, ch, e.data1, e.data2);
      else fluid_synth_noteoff(s, ch, e.data1);
      break;
    case 0xA0: fluid_synth_key_pressure(s, ch, e.data1, e.data2); break;
    case 0xB0: fluid_synth_cc(s, ch, e.data1, e.data2); break;
    case 0xC0: fluid_synth_program_change(s, ch, e.data1); break;
    case 0xD0: fluid_synth_channel_pressure(s, ch, e.data1); break;
    case 0xE0: fluid_synth_pitch_bend(s, ch, (e.data2 & 0x7F) << 7 | (e.data1 & 0x7F)); break;
    default: break;
  }
}

void Render(void*, Uint8* stream, int len) {
  Music* m = g_music;
  const auto asked = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> hold(m->lock);
  const int64_t waited =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - asked).count();
  if (waited > m->longestWaitNs.load(std::memory_order_relaxed))
    m->longestWaitNs.store(waited, std::memory_order_relaxed);
  if (m->reset) {
    fluid_synth_all_sounds_off(m->synth, -1);
    fluid_synth_system_reset(m->synth);
    m->reset = false;
  }
  const int frames = len / 4;  // 16-bit stereo
  Playing* p = m->playing.get();
  int done = 0;
  while (done < frames) {
    int chunk = frames - done;
    if (p) {
      const auto& events = p->sequence->events;
      const double perUs = m->frequency / 1e6;
      while (p->next < events.size() && uint64_t(double(events[p->next].us) * perUs) <= p->sample)
        Send(m->synth, events[p->next++]);
      if (p->next < events.size()) {
        const uint64_t due = uint64_t(double(events[p->next].us) * perUs);
        if (due - p->sample < uint64_t(chunk)) chunk = int(due - p->sample);
      }
    }
    Uint8* at = stream + size_t(done) * 4;
    fluid_synth_write_s16(m->synth, chunk, at, 0, 2, at, 1, 2);
    done += chunk;
    if (p) p->sample += uint64_t(chunk);
  }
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

// Replaces the playing track (null: silence). The old one is freed after the lock is given
// back, so the audio thread never waits for more than the exchange.
void Switch(Music* m, std::unique_ptr<Playing> next) {
  {
    std::lock_guard<std::mutex> hold(m->lock);
    m->playing.swap(next);
    m->reset = true;
  }
  next.reset();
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
  m->frequency = frequency;
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  m->settings = new_fluid_settings();
  fluid_settings_setnum(m->settings, "synth.sample-rate", double(frequency));
  fluid_settings_setnum(m->settings, "synth.gain", 0.5);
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
  g_music->playing.reset();
  delete_fluid_synth(g_music->synth);
  delete_fluid_settings(g_music->settings);
  delete g_music;
  g_music = nullptr;
}

void SdlMusicStop() {
  Music* m = g_music;
  if (!m) return;
  m->opened.reset();
  m->notifyPending = false;
  Switch(m, nullptr);
}

// The track's MIDI file is read and parsed here, on the main thread.
bool SdlMusicPlay(const char* track) {
  SdlMusicStop();
  Music* m = g_music;
  if (!m) return false;  // no device: silent
  auto sequence = std::make_shared<MidiSequence>();
  if (!MidiParseFile(MidiTrackFile(track).c_str(), sequence.get())) return false;
  m->opened = std::move(sequence);
  return SdlMusicRestart();
}

bool SdlMusicRestart() {
  Music* m = g_music;
  if (!m || !m->opened) return false;
  // Every play starts from the first note.
  auto next = std::make_unique<Playing>();
  next->sequence = m->opened;
  m->endAt = NowMs() + uint64_t(m->opened->lengthMs);
  m->notifyPending = true;
  Switch(m, std::move(next));
  return true;
}

// From the message pump, on the main thread.
void SdlMusicPoll() {
  Music* m = g_music;
  if (!m || !m->notifyPending || NowMs() < m->endAt) return;
  m->notifyPending = false;
  PlatformMusicEnded();
}

void SdlMusicSetVolume(int level) {
  if (!g_music) return;
  std::unique_lock<std::mutex> hold(g_music->lock);
  if (g_music->synth)
    fluid_synth_set_gain(g_music->synth, 0.5f * float(level < 0 ? 0 : level > 100 ? 100 : level) / 100.0f);
}

// The longest time the audio callback has waited for the lock, in nanoseconds (measurements).
int64_t SdlMusicLongestLockWaitNs() { return g_music ? g_music->longestWaitNs.load() : -1; }
