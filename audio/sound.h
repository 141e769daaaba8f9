// Sound effects: PCM sounds loaded from WAV files, one voice each, and the table of the 29
// effects loaded at start.
#pragma once

#include <cstdint>

struct PlatformSound;

enum SoundId : int32_t {
  SndScore = 0,
  SndItem,
  SndSelect,
  SndDecide,
  SndPause,
  Snd1up,
  SndRiver,
  SndSign,
  SndDrug,
  SndTrick,
  SndFound,
  SndManHole,
  SndAbductor,
  SndTruck,
  SndAccel,
  SndBegin,
  SndLogo,
  SndYoh,
  SndChild1Hai,
  SndChild1Itteki,
  SndChild2Hai,
  SndChild2Itteki,
  SndChild1Otto,
  SndChild2Otto,
  SndChild1Papa,
  SndChild2Papa,
  SndChild1Tada,
  SndChild2Tada,
  SndK9Open,
  SoundCount = 29
};

class SoundEffect {
 public:
  SoundEffect() = default;
  virtual ~SoundEffect();
  SoundEffect(const SoundEffect&) = delete;
  SoundEffect& operator=(const SoundEffect&) = delete;

  void LoadById(int32_t id);
  void LoadFile(const char* path);
  // Reads the WAV file into a new buffer. A missing or damaged file leaves a silent effect.
  void Load();
  // Plays once from the start (restarting a sounding effect) when sound effects are on.
  void Play();
  int IsPlaying() const;

  int32_t id = 0;
  const char* path = nullptr;  // not owned
  PlatformSound* buffer = nullptr;
};

// The 29 effects, by id; filled by InitSound.
extern SoundEffect* Sounds[SoundCount];
extern int SoundDeviceOpen;  // 1 when a sound device exists (0: silent run)

// Opens the sound device and loads the 29 effects. No sound device: the game runs silently.
void InitSound();
// Deletes the 29 effects, then closes the sound device.
void ReleaseSound();

// The WAV file of effect `id` (a data path with backslashes, "Wav\\Score.wav"), or null.
const char* SoundFilePath(int32_t id);

// Plays effect `id` (a short form of Sounds[id]->Play()).
void PlaySound(int32_t id);
