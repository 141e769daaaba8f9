// Sound through SDL2_mixer: every sound keeps its file's samples and one voice, and the
// voices are mixed into the mixer's output by our own mixer (effect_mix.h) in the mixer's
// post-mix hook, on the audio thread, after the music. Nothing is converted ahead of time.
#include <SDL.h>
#include <SDL_atomic.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/filesys.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/sdl2/audio.h"
#include "platform/sdl2/effect_mix.h"

namespace {
// The SDL backend's buffer behind the opaque PlatformSound.
struct MixerSound {
  EffectSamples samples;
  EffectVoice voice;    // while it has a slot, read and changed only under g_lock
  int slot = -1;        // its place among the mixed voices, -1: silent (no device)
  unsigned device = 0;  // the opening of the sound device the slot belongs to
};
MixerSound* Of(PlatformSound* p) { return reinterpret_cast<MixerSound*>(p); }
}  // namespace

namespace {
bool g_open = false;
bool g_mixing = false;                     // the post-mix hook is in place: the effects sound
unsigned g_device = 0;                     // counts the openings of the sound device
int g_outChannels = 2, g_outRate = 22050;  // of the mixer's output (signed 16-bit samples)
// The voices the audio thread mixes, by slot (null: a free slot), in the order they are added.
// The audio thread holds g_lock while it mixes; the main thread holds it only to change a
// voice or the slots, never while it calls SDL_mixer (which takes the device's own lock).
SDL_SpinLock g_lock = 0;
std::vector<EffectVoice*> g_slots;
std::vector<int> g_freeSlots;    // slots of released sounds, taken again first
int g_volume = kEffectFullGain;  // of every effect, 0..128

class Locked {
 public:
  Locked() { SDL_AtomicLock(&g_lock); }
  ~Locked() { SDL_AtomicUnlock(&g_lock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

// The mixer's post-mix hook, on the audio thread: the playing effects added to the music.
void MixPlaying(void*, Uint8* stream, int len) {
  Locked lock;
  const int frames = len / (2 * g_outChannels);
  MixEffects(reinterpret_cast<int16_t*>(stream), frames, g_outChannels, g_outRate, g_slots.data(), g_slots.size());
}

// A slot of its own for a new sound's voice. Every stage attempt loads a goal sound and
// releases the last one, so released slots are used again instead of the voices growing for
// good.
int TakeSlot(EffectVoice* voice) {
  Locked lock;
  if (!g_freeSlots.empty()) {
    const int slot = g_freeSlots.back();
    g_freeSlots.pop_back();
    g_slots[size_t(slot)] = voice;
    return slot;
  }
  g_slots.push_back(voice);
  return int(g_slots.size()) - 1;
}

// The sound's voice, when it is among those mixed.
bool Mixed(const MixerSound* s) { return s->slot >= 0 && g_open && s->device == g_device; }
}  // namespace

namespace {
// The sound libraries below SDL (ALSA above all) write lines of their own on stderr while
// they look for a device; on a machine without one the player would see only those. They
// are kept off stderr while the device opens (unless --verbose), and the outcome is said in
// one line of ours.
class QuietStderr {
 public:
  QuietStderr() {
    if (PlatformGetConfig().verbose) return;
    std::fflush(stderr);
    saved_ = dup(2);
    const int null = fsys::OpenNullDevice();
    if (saved_ < 0 || null < 0 || dup2(null, 2) < 0) Restore();
    if (null >= 0) close(null);
  }
  ~QuietStderr() { Restore(); }

 private:
  void Restore() {
    if (saved_ < 0) return;
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
  }
  int saved_ = -1;
};

bool g_saidNoSound = false;

void SayNoSound(const std::string& why) {
  if (g_saidNoSound) return;
  g_saidNoSound = true;
  std::fprintf(stderr, "olv2: no sound device could be opened (%s); the game plays without sound\n", why.c_str());
}
}  // namespace

void SdlSoundForgetSaid() { g_saidNoSound = false; }

size_t SdlSoundVoiceSlots() {
  Locked lock;
  return g_slots.size();
}

int SdlSoundInit() {
  std::string why;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
    } else if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 512) != 0) {
      // 22050 Hz, the rate of the game's sound effects (they play without resampling), and
      // half the work of the music decoder's resampling. 512 frames keep the latency at 23 ms.
      // The device may take another rate or channel count; the mixer converts to it.
      why = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (!why.empty() || !SDL_WasInit(SDL_INIT_AUDIO)) {
    SayNoSound(why.empty() ? "unknown reason" : why);
    return 0;
  }
  g_open = true;
  ++g_device;
  int freq = 22050, chans = 2;
  Uint16 fmt = 0;
  Mix_QuerySpec(&freq, &fmt, &chans);
  // The effects need none of the mixer's channels; the post-mix hook adds them. Its output
  // is always signed 16-bit (the mixer converts to the device's own format).
  Mix_AllocateChannels(0);
  if (fmt == AUDIO_S16SYS && chans > 0 && freq > 0) {
    {
      Locked lock;
      g_outChannels = chans;
      g_outRate = freq;
      g_slots.clear();
      g_freeSlots.clear();
    }
    Mix_SetPostMix(MixPlaying, nullptr);
    g_mixing = true;
  }
  if (fmt == AUDIO_S16SYS && chans == 2) SdlMusicOpen(freq);
  return 1;
}

void SdlSoundSetVolume(int level) {
  const int volume = (level < 0 ? 0 : level > 100 ? 100 : level) * kEffectFullGain / 100;
  Locked lock;
  g_volume = volume;
  for (EffectVoice* v : g_slots)
    if (v) v->left = v->right = volume;
}

void SdlSoundShutdown() {
  if (!g_open) return;
  SdlMusicClose();
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
  g_mixing = false;
  Locked lock;
  g_slots.clear();
  g_freeSlots.clear();
}

PlatformSound* SdlSoundCreate(const PlatformPcmFormat& f, const void* pcm, uint32_t bytes) {
  if ((f.channels != 1 && f.channels != 2) || (f.bitsPerSample != 8 && f.bitsPerSample != 16) || f.samplesPerSec <= 0)
    return nullptr;
  auto* s = new MixerSound;
  auto* handle = reinterpret_cast<PlatformSound*>(s);
  if (!g_open || !g_mixing) return handle;  // silent: the sound exists but never plays
  EffectSamples& samples = s->samples;
  samples.channels = f.channels;
  samples.bits = f.bitsPerSample;
  samples.rate = f.samplesPerSec;
  // A part frame at the end is left out.
  samples.frames = pcm ? bytes / uint32_t(f.channels * (f.bitsPerSample / 8)) : 0;
  const size_t kept = size_t(samples.frames) * size_t(f.channels) * size_t(f.bitsPerSample / 8);
  if (kept > 0) samples.bytes.assign(static_cast<const uint8_t*>(pcm), static_cast<const uint8_t*>(pcm) + kept);
  s->voice.samples = &s->samples;
  s->voice.left = s->voice.right = g_volume;
  s->slot = TakeSlot(&s->voice);
  s->device = g_device;
  return handle;
}

void SdlSoundRelease(PlatformSound* p) {
  MixerSound* s = Of(p);
  if (!s) return;
  if (Mixed(s)) {
    {
      Locked lock;
      g_slots[size_t(s->slot)] = nullptr;
    }
    g_freeSlots.push_back(s->slot);
  }
  delete s;
}

// Plays from where the sound is; a sound at its end stays there until it is rewound.
void SdlSoundPlay(PlatformSound* p) {
  MixerSound* s = Of(p);
  if (!Mixed(s)) return;
  Locked lock;
  if (s->voice.position < uint64_t(s->samples.frames) << 32) s->voice.playing = true;
}

void SdlSoundStop(PlatformSound* p) {
  MixerSound* s = Of(p);
  if (!Mixed(s)) return;
  Locked lock;
  s->voice.playing = false;
}

void SdlSoundRewind(PlatformSound* p) {
  MixerSound* s = Of(p);
  if (!Mixed(s)) return;
  Locked lock;
  s->voice.position = 0;
}

int SdlSoundIsPlaying(PlatformSound* p) {
  MixerSound* s = Of(p);
  if (!Mixed(s)) return 0;
  Locked lock;
  return s->voice.playing ? 1 : 0;
}
