/*
 * Converts between 16-bit sample vectors and WAV bytes held in memory. Encoding appends header
 * fields strictly in file order, then the samples. Decoding walks the chunks once, remembering the
 * format fields until the sample chunk arrives, so the format must come first. Reading from disk
 * loads the whole file and passes it to that same parser.
 */
#include "sounds/wav.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "base/bytes.h"

namespace mk::snd {

namespace {

void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate) {
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // Counts everything after this field: 100 samples give 200 data bytes, so 236 here and a
  // 244-byte file.
  AppendLe32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  AppendLe32(b, 16);
  AppendLe16(b, 1);  // PCM
  AppendLe16(b, 1);  // mono
  AppendLe32(b, uint32_t(rate));
  AppendLe32(b, uint32_t(rate) * 2);  // bytes per second
  AppendLe16(b, 2);                   // block alignment
  AppendLe16(b, 16);                  // bits per sample
  PutTag(b, "data");
  AppendLe32(b, dataBytes);
  for (int16_t s : samples) AppendLe16(b, uint16_t(s));
  return b;
}

bool DecodeWav(const std::vector<uint8_t>& file, WavData& out, std::string& error) {
  out = WavData{};
  const size_t n = file.size();
  if (n < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFmt = false;
  int format = 0, align = 0;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const uint8_t* h = file.data() + pos;
    size_t size = LoadLe32(h + 4);
    const size_t body = pos + 8;
    // The loop condition guarantees body <= n, so this subtraction cannot wrap.
    if (size > n - body) size = n - body;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "\"fmt \" chunk shorter than 16 bytes";
        return false;
      }
      const uint8_t* f = file.data() + body;
      format = int(LoadLe16(f));
      out.channels = int(LoadLe16(f + 2));
      out.rate = int(LoadLe32(f + 4));
      align = int(LoadLe16(f + 12));
      out.bits = int(LoadLe16(f + 14));
      haveFmt = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      if (!haveFmt) {
        error = "\"data\" chunk before \"fmt \"";
        return false;
      }
      // Requiring align to match channels and bits also rules out zero before the division below;
      // 16-bit stereo gives 4.
      if (format != 1 || out.channels < 1 || (out.bits != 8 && out.bits != 16) ||
          align != out.channels * out.bits / 8 || out.rate <= 0) {
        error = "not 8- or 16-bit PCM";
        return false;
      }
      // An incomplete last frame is dropped: 10 bytes at align 4 yield 2 frames.
      const size_t frames = size / size_t(align);
      out.samples.resize(frames);
      const uint8_t* d = file.data() + body;
      for (size_t i = 0; i < frames; ++i) {
        const uint8_t* s = d + i * size_t(align);
        // 8-bit samples are unsigned around 128, so 0 becomes -1 and 128 becomes 0; 16-bit ones
        // are signed.
        out.samples[i] = out.bits == 16 ? float(int16_t(LoadLe16(s))) / 32768.0f : (float(s[0]) - 128.0f) / 128.0f;
      }
      return true;
    }
    // Chunks are padded to even length, so a 5-byte body advances 6.
    pos = body + size + (size & 1);
  }
  error = haveFmt ? "no \"data\" chunk" : "no \"fmt \" chunk";
  return false;
}

bool ReadWavFile(const std::string& path, WavData& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return DecodeWav(bytes, out, error);
}

}  // namespace mk::snd
