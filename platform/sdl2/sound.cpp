// Sound through SDL2_mixer: one chunk and one reserved channel per sound buffer.
#include <SDL.h>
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

namespace {
// The SDL backend's buffer behind the opaque PlatformSound.
struct MixerSound {
  Mix_Chunk* chunk = nullptr;
  std::vector<uint8_t> pcm;  // converted to the device format
  int channel = -1;
  unsigned device = 0;  // the opening of the sound device the channel belongs to
};
MixerSound* Of(PlatformSound* p) { return reinterpret_cast<MixerSound*>(p); }
}  // namespace

namespace {
bool g_open = false;
unsigned g_device = 0;            // counts the openings of the sound device
int g_channels = 0;               // mixer channels allocated so far
std::vector<int> g_freeChannels;  // channels of released sounds, taken again first
int g_volume = MIX_MAX_VOLUME;    // of every channel

// A channel of its own for a new sound. Every stage attempt loads a goal sound and releases
// the last one, so released channels are used again instead of the mixer growing for good.
int TakeChannel() {
  if (!g_freeChannels.empty()) {
    const int channel = g_freeChannels.back();
    g_freeChannels.pop_back();
    return channel;
  }
  Mix_AllocateChannels(g_channels + 1);
  Mix_Volume(g_channels, g_volume);
  return g_channels++;
}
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

int SdlSoundInit() {
  std::string why;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
    } else if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 512) != 0) {
      // 22050 Hz, the rate of the game's sound effects (they play without resampling), and
      // half the work of the music synthesizer, which renders at the device's rate on the
      // audio thread. 512 frames keep the latency at 23 ms.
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
  if (fmt == AUDIO_S16SYS && chans == 2) SdlMusicOpen(freq);
  return 1;
}

void SdlSoundSetVolume(int level) {
  g_volume = (level < 0 ? 0 : level > 100 ? 100 : level) * MIX_MAX_VOLUME / 100;
  if (g_open) Mix_Volume(-1, g_volume);
}

void SdlSoundShutdown() {
  if (!g_open) return;
  SdlMusicClose();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
  g_channels = 0;
  g_freeChannels.clear();
}

namespace {
// Six minutes of 44.1 kHz 16-bit stereo: far more than any sound effect.
constexpr uint64_t kMaxConvertedBytes = uint64_t(64) << 20;
}  // namespace

PlatformSound* SdlSoundCreate(const PlatformPcmFormat& f, const void* pcm, uint32_t bytes) {
  if ((f.channels != 1 && f.channels != 2) || (f.bitsPerSample != 8 && f.bitsPerSample != 16) || f.samplesPerSec <= 0)
    return nullptr;
  auto* s = new MixerSound;
  auto* handle = reinterpret_cast<PlatformSound*>(s);
  if (!g_open) return handle;  // silent: the sound exists but never plays
  int freq = 0, chans = 0;
  Uint16 fmt = 0;
  Mix_QuerySpec(&freq, &fmt, &chans);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, f.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB, Uint8(f.channels), f.samplesPerSec, fmt,
                        Uint8(chans), freq) < 0)
    return handle;
  // The conversion may need many times the file's samples (a very low sample rate played at
  // the device's): a sound whose converted samples would exceed kMaxConvertedBytes is silent
  // rather than a huge allocation.
  if (cvt.len_mult <= 0 || uint64_t(bytes) * uint64_t(cvt.len_mult) > kMaxConvertedBytes) return handle;
  s->pcm.resize(size_t(bytes) * size_t(cvt.len_mult) + 16);
  std::memcpy(s->pcm.data(), pcm, bytes);
  cvt.buf = s->pcm.data();
  cvt.len = int(bytes);
  if (SDL_ConvertAudio(&cvt) != 0) return handle;
  // The conversion needed room for len_mult times the file's samples; the sound keeps only
  // what it gave (a vector made smaller keeps its memory until asked to let it go).
  s->pcm.resize(size_t(cvt.len_cvt));
  s->pcm.shrink_to_fit();
  s->chunk = Mix_QuickLoad_RAW(s->pcm.data(), Uint32(s->pcm.size()));
  if (!s->chunk) return handle;
  s->channel = TakeChannel();
  s->device = g_device;
  return handle;
}

void SdlSoundRelease(PlatformSound* p) {
  MixerSound* s = Of(p);
  if (s->chunk) {
    Mix_HaltChannel(s->channel);
    Mix_FreeChunk(s->chunk);
    if (g_open && s->device == g_device) g_freeChannels.push_back(s->channel);
  }
  delete s;
}

void SdlSoundPlay(PlatformSound* p) {
  MixerSound* s = Of(p);
  if (s->chunk && !Mix_Playing(s->channel)) Mix_PlayChannel(s->channel, s->chunk, 0);
}

void SdlSoundStop(PlatformSound* p) {
  MixerSound* s = Of(p);
  if (s->chunk) Mix_HaltChannel(s->channel);
}

void SdlSoundRewind(PlatformSound* p) {
  MixerSound* s = Of(p);
  if (s->chunk && Mix_Playing(s->channel)) Mix_PlayChannel(s->channel, s->chunk, 0);
}

int SdlSoundIsPlaying(PlatformSound* p) {
  MixerSound* s = Of(p);
  return s->chunk && Mix_Playing(s->channel) ? 1 : 0;
}
