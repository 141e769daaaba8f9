#include "audio/sound.h"

#include <vector>

#include "audio/options.h"
#include "audio/wav.h"
#include "base/datafile.h"
#include "platform/platform.h"

SoundEffect* Sounds[SoundCount] = {};
int SoundDeviceOpen = 0;

namespace {

const char* const kSoundFiles[SoundCount] = {
    "Wav\\Score.wav",
    "Wav\\Item.wav",
    "Wav\\Select.wav",
    "Wav\\Decide.wav",
    "Wav\\Pause.wav",
    "Wav\\1up.wav",
    "Wav\\River.wav",
    "Wav\\Sign.wav",
    "Wav\\Drug.wav",
    "Wav\\Trick.wav",
    "Wav\\Found.wav",
    "Wav\\ManHole.wav",
    "Wav\\Abductor.wav",
    "Wav\\Truck.wav",
    "Wav\\Accel.wav",
    "Wav\\Begin.wav",
    "Wav\\voice\\Vemo.wav",
    "Wav\\voice\\Yoh.wav",
    "Wav\\voice\\Child1\\hai.wav",
    "Wav\\voice\\Child1\\itteki.wav",
    "Wav\\voice\\Child2\\hai.wav",
    "Wav\\voice\\Child2\\itteki.wav",
    "Wav\\voice\\Child1\\otto.wav",
    "Wav\\voice\\Child2\\otto.wav",
    "Wav\\voice\\Child1\\papa.wav",
    "Wav\\voice\\Child2\\papa.wav",
    "Wav\\voice\\Child1\\tada.wav",
    "Wav\\voice\\Child2\\tada.wav",
    "Wav\\voice\\k_9open.wav",
};

// WAV files of the game are small; anything larger is not one of ours.

}  // namespace

const char* SoundFilePath(int32_t id) { return id >= 0 && id < SoundCount ? kSoundFiles[id] : nullptr; }

SoundEffect::~SoundEffect() {
  PlatformSoundRelease(buffer);
  buffer = nullptr;
}

void SoundEffect::LoadById(int32_t newId) {
  id = newId;
  path = SoundFilePath(newId);
  Load();
}

void SoundEffect::LoadFile(const char* newPath) {
  path = newPath;
  Load();
}

void SoundEffect::Load() {
  PlatformSoundRelease(buffer);
  buffer = nullptr;
  if (!path) return;
  DataFile f;
  if (!f.Open(path, DataFileMode::Read)) return;  // a missing file: a silent effect
  const uint32_t size = f.Seek(0, SeekFrom::End);
  if (size == kSeekFailed || size == 0 || size > kMaxWaveFile || f.Seek(0, SeekFrom::Start) != 0) return;
  std::vector<uint8_t> file(size);
  uint32_t got = 0;
  f.ReadCounted(file.data(), size, &got);
  f.Close();
  WaveData wave;
  if (!ParseWave(file.data(), got, &wave)) return;  // damaged or not PCM: silent
  PlatformPcmFormat format;
  format.channels = wave.format.channels;
  format.samplesPerSec = int(wave.format.samplesPerSec);
  format.bitsPerSample = wave.format.bitsPerSample;
  buffer = PlatformSoundCreate(format, file.data() + wave.dataOffset, wave.dataSize);
}

void SoundEffect::Play() {
  if (!Options.seOn || !buffer) return;
  if (PlatformSoundIsPlaying(buffer)) {
    PlatformSoundStop(buffer);
  }
  PlatformSoundRewind(buffer);
  PlatformSoundPlay(buffer);
  // A stage's own goal sound is a file of its own, not one of the numbered effects.
  if (path && path != SoundFilePath(id)) PlatformTrace("sound goal");
  else if (id || path) PlatformTrace("sound %d", id);
}

int SoundEffect::IsPlaying() const { return buffer && PlatformSoundIsPlaying(buffer) ? 1 : 0; }

void InitSound() {
  ReleaseSound();  // a second set-up replaces the first
  // A machine without a sound device runs silently instead of ending the program.
  SoundDeviceOpen = PlatformSoundInit();
  for (int32_t i = 0; i < SoundCount; ++i) {
    Sounds[i] = new SoundEffect;
    Sounds[i]->LoadById(i);
  }
}

void ReleaseSound() {
  for (int32_t i = 0; i < SoundCount; ++i) {
    delete Sounds[i];
    Sounds[i] = nullptr;
  }
  if (SoundDeviceOpen) PlatformSoundShutdown();
  SoundDeviceOpen = 0;
}

void PlaySound(int32_t id) {
  if (id >= 0 && id < SoundCount && Sounds[id]) Sounds[id]->Play();
}
