// Silent sound for headless runs: every buffer keeps time on the virtual clock, so a sound
// is "playing" for exactly its length, and the game's waits on sounds behave as with output.
#include <cstdint>

#include "platform/headless/audio.h"
#include "platform/platform.h"

namespace {

// Each backend has its own buffer type behind the opaque PlatformSound (both backends are
// linked into one program, so the type must not share a name).
struct SilentSound {
  uint64_t lengthUs = 0;    // the sound's length in microseconds
  uint64_t positionUs = 0;  // play position when stopped
  uint32_t startedAt = 0;   // virtual clock when it started playing
  bool playing = false;
};

SilentSound* Of(PlatformSound* p) { return reinterpret_cast<SilentSound*>(p); }

uint64_t Elapsed(const SilentSound* s) { return uint64_t(HeadlessClockNow() - s->startedAt) * 1000u; }

void Settle(SilentSound* s) {
  if (s->playing && s->positionUs + Elapsed(s) >= s->lengthUs) {
    s->playing = false;
    s->positionUs = s->lengthUs;
  }
}

}  // namespace

int HeadlessSoundInit() { return 1; }
void HeadlessSoundShutdown() {}

PlatformSound* HeadlessSoundCreate(const PlatformPcmFormat& f, const void*, uint32_t bytes) {
  if ((f.channels != 1 && f.channels != 2) || (f.bitsPerSample != 8 && f.bitsPerSample != 16) || f.samplesPerSec <= 0)
    return nullptr;
  auto* s = new SilentSound;
  const uint64_t frameBytes = uint64_t(f.channels) * uint64_t(f.bitsPerSample / 8);
  s->lengthUs = uint64_t(bytes) / frameBytes * 1000000u / uint64_t(f.samplesPerSec);
  return reinterpret_cast<PlatformSound*>(s);
}

void HeadlessSoundRelease(PlatformSound* p) { delete Of(p); }

void HeadlessSoundPlay(PlatformSound* p) {
  SilentSound* s = Of(p);
  Settle(s);
  if (s->playing || s->positionUs >= s->lengthUs) return;
  s->playing = true;
  s->startedAt = HeadlessClockNow();
}

void HeadlessSoundStop(PlatformSound* p) {
  SilentSound* s = Of(p);
  Settle(s);
  if (!s->playing) return;
  s->positionUs += Elapsed(s);
  s->playing = false;
}

void HeadlessSoundRewind(PlatformSound* p) {
  SilentSound* s = Of(p);
  Settle(s);
  s->positionUs = 0;
  if (s->playing) s->startedAt = HeadlessClockNow();
}

int HeadlessSoundIsPlaying(PlatformSound* p) {
  SilentSound* s = Of(p);
  Settle(s);
  return s->playing ? 1 : 0;
}
