// 16-bit PCM WAV files: writing the game's sounds, and reading the speech synthesiser's output
// and built sounds back for the plots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mk::snd {

// Mono 16-bit PCM as a RIFF/WAVE file with a 16-byte "fmt " chunk and one "data" chunk.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate);

struct WavData {
  int rate = 0;
  int channels = 0;
  int bits = 0;
  std::vector<float> samples;  // first channel, -1..1
};

// Parses a PCM WAV file (8 or 16 bit, any channel count; the first channel is kept). Chunk
// sizes that run past the end of the file are clamped to it, as a writer that streams its
// output may leave the sizes unfinished. Returns false with `error` set for anything that is
// not PCM WAV.
bool DecodeWav(const std::vector<uint8_t>& file, WavData& out, std::string& error);
bool ReadWavFile(const std::string& path, WavData& out, std::string& error);

}  // namespace mk::snd
