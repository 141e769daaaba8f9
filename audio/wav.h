// A RIFF/WAVE reader: finds the "fmt " and "data" chunks of a WAV file held in memory.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest sound file the game loads; a larger one stays silent.
constexpr uint32_t kMaxWaveFile = 64u << 20;

struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;
};

struct WaveData {
  WaveFormat format;
  size_t dataOffset = 0;  // where the samples start in the file
  uint32_t dataSize = 0;  // sample bytes, limited to what the file holds, whole sample frames
};

// Parses a RIFF form of type "WAVE": chunks in any order, unknown chunks skipped, a "fmt "
// chunk of 16 or more bytes (read up to its 18th byte into a zero-filled record). Returns 1
// when the file holds playable PCM (8-bit unsigned or 16-bit, mono or stereo), else 0.
int ParseWave(const uint8_t* file, size_t size, WaveData* out);
