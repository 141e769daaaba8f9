// Sound effects through WebAudio: each buffer becomes an AudioBuffer of its own rate and
// channels. Whether a sound is playing is kept on the backend's clock, exactly as long as
// the sound lasts, so the game's waits on sounds behave the same with the page muted or
// before audio may start.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/web/web.h"

EM_JS(int, web_audio_available, (), { return Module.olvAudio ? 1 : 0; });

// The level of every effect (0 music, 1 effects): a gain node of each kind between the
// sources and the output, made on first use.
EM_JS(void, web_set_gain, (int effects, double gain), {
  const ctx = Module.olvAudio;
  if (!ctx) return;
  const key = effects ? 'olvEffectsGain' : 'olvMusicGain';
  if (!Module[key]) {
    Module[key] = ctx.createGain();
    Module[key].connect(ctx.destination);
  }
  Module[key].gain.value = gain;
});

// A new AudioBuffer `id` from interleaved float samples.
EM_JS(void, web_sound_create, (int id, const float* samples, int frames, int channels, int rate), {
  const ctx = Module.olvAudio;
  if (!ctx || frames <= 0) return;
  const sounds = Module.olvSounds || (Module.olvSounds = {});
  let buffer;
  try {
    // An unsupported rate or channel count makes createBuffer throw. No entry is stored then, so
    // later calls for this id find nothing and the sound is timed but silent.
    buffer = ctx.createBuffer(channels, frames, rate);
  } catch (e) {
    return;
  }
  const src = HEAPF32.subarray(samples >> 2, (samples >> 2) + frames * channels);
  for (let c = 0; c < channels; ++c) {
    const out = buffer.getChannelData(c);
    for (let i = 0; i < frames; ++i) out[i] = src[i * channels + c];
  }
  sounds[id] = {buffer : buffer, source : null};
});

EM_JS(void, web_sound_start, (int id, double offsetSec), {
  const s = Module.olvSounds && Module.olvSounds[id];
  if (!s) return;
  if (s.source) s.source.stop();
  const src = Module.olvAudio.createBufferSource();
  src.buffer = s.buffer;
  src.connect(Module.olvEffectsGain || Module.olvAudio.destination);
  src.start(0, Math.min(offsetSec, s.buffer.duration));
  s.source = src;
});

EM_JS(void, web_sound_halt, (int id), {
  const s = Module.olvSounds && Module.olvSounds[id];
  if (s && s.source) {
    s.source.stop();
    s.source = null;
  }
});

EM_JS(void, web_sound_release, (int id), {
  const s = Module.olvSounds && Module.olvSounds[id];
  if (!s) return;
  if (s.source) s.source.stop();
  delete Module.olvSounds[id];
});

namespace {

struct WebSound {
  int id = 0;
  uint64_t lengthUs = 0;    // the sound's length in microseconds
  uint64_t positionUs = 0;  // play position when stopped
  uint32_t startedAt = 0;   // clock when it started playing
  bool playing = false;
};

WebSound* Of(PlatformSound* p) { return reinterpret_cast<WebSound*>(p); }
int g_nextId = 1;
bool g_open = false;

// The unsigned subtraction stays right across a clock wrap: start 0xFFFFFFF0 and now 0x10 give 32
// ms, or 32000 us. Widening before the multiplication keeps long plays from overflowing.
uint64_t Elapsed(const WebSound* s) { return uint64_t(WebClockNow() - s->startedAt) * 1000u; }

// No callback reports a sound's end, so play, stop, rewind and the playing query call this first.
// It turns a run that has lasted its length into a stopped one at the end position.
void Settle(WebSound* s) {
  if (s->playing && s->positionUs + Elapsed(s) >= s->lengthUs) {
    s->playing = false;
    s->positionUs = s->lengthUs;
  }
}

}  // namespace

int WebSoundInit() {
  g_open = web_audio_available() != 0;
  return g_open ? 1 : 0;
}

void WebSoundShutdown() { g_open = false; }

PlatformSound* WebSoundCreate(const PlatformPcmFormat& f, const void* pcm, uint32_t bytes) {
  if ((f.channels != 1 && f.channels != 2) || (f.bitsPerSample != 8 && f.bitsPerSample != 16) || f.samplesPerSec <= 0)
    return nullptr;
  auto* s = new WebSound;
  s->id = g_nextId++;
  const uint32_t frameBytes = uint32_t(f.channels) * uint32_t(f.bitsPerSample / 8);
  const uint32_t frames = bytes / frameBytes;
  // The division above drops a trailing partial frame. 11025 frames at 22050 per second give
  // 500000 us, set even when no audio buffer is made.
  s->lengthUs = uint64_t(frames) * 1000000u / uint64_t(f.samplesPerSec);
  if (g_open && frames > 0) {
    std::vector<float> samples(size_t(frames) * size_t(f.channels));
    const auto* in = static_cast<const uint8_t*>(pcm);
    for (size_t i = 0; i < samples.size(); ++i) {
      if (f.bitsPerSample == 8) {
        // 8-bit samples are unsigned around 128: 0 becomes -1.0 and 128 becomes 0.0. The 16-bit
        // ones below are signed, low byte first.
        samples[i] = (float(in[i]) - 128.0f) / 128.0f;
      } else {
        const int16_t v = int16_t(uint16_t(in[i * 2]) | uint16_t(in[i * 2 + 1]) << 8);
        samples[i] = float(v) / 32768.0f;
      }
    }
    web_sound_create(s->id, samples.data(), int(frames), f.channels, f.samplesPerSec);
  }
  return reinterpret_cast<PlatformSound*>(s);
}

void WebSoundRelease(PlatformSound* p) {
  web_sound_release(Of(p)->id);
  delete Of(p);
}

void WebSoundPlay(PlatformSound* p) {
  WebSound* s = Of(p);
  Settle(s);
  // A finished sound rests at its end position, so it plays again only after a rewind.
  if (s->playing || s->positionUs >= s->lengthUs) return;
  s->playing = true;
  s->startedAt = WebClockNow();
  if (WebAudioStarted()) web_sound_start(s->id, double(s->positionUs) / 1e6);
}

void WebSoundStop(PlatformSound* p) {
  WebSound* s = Of(p);
  Settle(s);
  // Comes before the playing check because the source may still be sounding when the clock already
  // counts the sound as finished.
  web_sound_halt(s->id);
  if (!s->playing) return;
  s->positionUs += Elapsed(s);
  s->playing = false;
}

void WebSoundRewind(PlatformSound* p) {
  WebSound* s = Of(p);
  Settle(s);
  s->positionUs = 0;
  // A playing sound carries on from its beginning, so its start time must move along with the
  // position.
  if (s->playing) {
    s->startedAt = WebClockNow();
    if (WebAudioStarted()) web_sound_start(s->id, 0);
  }
}

int WebSoundIsPlaying(PlatformSound* p) {
  WebSound* s = Of(p);
  Settle(s);
  return s->playing ? 1 : 0;
}

void WebSoundSetVolume(int level) { web_set_gain(1, (level < 0 ? 0 : level > 100 ? 100 : level) / 100.0); }
void WebMusicSetVolume(int level) { web_set_gain(0, (level < 0 ? 0 : level > 100 ? 100 : level) / 100.0); }
