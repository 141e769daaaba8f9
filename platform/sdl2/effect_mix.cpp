#include "platform/sdl2/effect_mix.h"

namespace {

// Frame `i` of a sound as two signed 16-bit values (a mono sound's one value twice). The
// bytes are read one at a time: a sound's samples need no alignment and are little-endian
// whatever the machine.
template <int Bits, int Channels>
inline void Frame(const uint8_t* data, uint32_t i, int* l, int* r) {
  if constexpr (Bits == 16) {
    const uint8_t* p = data + size_t(i) * Channels * 2;
    *l = int16_t(uint16_t(p[0] | p[1] << 8));
    *r = Channels == 2 ? int16_t(uint16_t(p[2] | p[3] << 8)) : *l;
  } else {
    const uint8_t* p = data + size_t(i) * Channels;
    *l = (int(p[0]) - 128) * 256;
    *r = Channels == 2 ? (int(p[1]) - 128) * 256 : *l;
  }
}

inline void Add(int16_t* out, int value) {
  const int sum = *out + value;
  *out = int16_t(sum > 32767 ? 32767 : sum < -32768 ? -32768 : sum);
}

// Adds one voice to `frames` frames of `out`, its position moving `step` (32.32 frames of
// the sound) per output frame.
template <int Bits, int Channels>
void MixVoice(EffectVoice& v, int16_t* out, int frames, int channels, uint64_t step) {
  const EffectSamples& s = *v.samples;
  const uint64_t end = uint64_t(s.frames) << 32;
  const uint8_t* data = s.bytes.data();
  if (s.frames == 0) {
    v.playing = false;
    return;
  }
  if (v.position >= end) {
    if (!v.loops) {
      v.position = end;
      v.playing = false;
      return;
    }
    v.position %= end;
  }
  for (int i = 0; i < frames; ++i) {
    const uint32_t at = uint32_t(v.position >> 32);
    const uint32_t frac = uint32_t(v.position) >> 16;  // 0..65535 of the way to the next frame
    int l = 0, r = 0;
    Frame<Bits, Channels>(data, at, &l, &r);
    if (frac) {
      // Between two frames (only where the rates differ): the line between them. The last
      // frame leads to the first in a loop, and to itself otherwise.
      const uint32_t next = at + 1 < s.frames ? at + 1 : v.loops ? 0 : at;
      int l2 = 0, r2 = 0;
      Frame<Bits, Channels>(data, next, &l2, &r2);
      l += int((int64_t(l2 - l) * frac) >> 16);
      r += int((int64_t(r2 - r) * frac) >> 16);
    }
    const int gl = l * v.left / kEffectFullGain, gr = r * v.right / kEffectFullGain;
    int16_t* o = out + size_t(i) * size_t(channels);
    if (channels == 1) {
      Add(o, (gl + gr) / 2);
    } else {
      Add(o, gl);
      Add(o + 1, gr);
    }
    const uint64_t room = end - v.position;
    if (step < room) {
      v.position += step;
    } else if (v.loops) {
      v.position = (step - room) % end;
    } else {
      v.position = end;
      v.playing = false;
      return;
    }
  }
}

}  // namespace

void MixEffects(int16_t* out, int frames, int channels, int rate, EffectVoice* const* voices, size_t count) {
  if (!out || frames <= 0 || channels <= 0 || rate <= 0) return;
  for (size_t k = 0; k < count; ++k) {
    EffectVoice* v = voices[k];
    if (!v || !v->playing || !v->samples) continue;
    const EffectSamples& s = *v->samples;
    if (s.rate <= 0 || (s.channels != 1 && s.channels != 2) || (s.bits != 8 && s.bits != 16) ||
        s.bytes.size() < uint64_t(s.frames) * uint64_t(s.channels) * uint64_t(s.bits / 8)) {
      v->playing = false;  // not samples this mixer can read: silent
      continue;
    }
    const uint64_t step = (uint64_t(s.rate) << 32) / uint64_t(rate);
    if (s.bits == 16 && s.channels == 1) MixVoice<16, 1>(*v, out, frames, channels, step);
    else if (s.bits == 16) MixVoice<16, 2>(*v, out, frames, channels, step);
    else if (s.channels == 1) MixVoice<8, 1>(*v, out, frames, channels, step);
    else MixVoice<8, 2>(*v, out, frames, channels, step);
  }
}
