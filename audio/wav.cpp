#include "audio/wav.h"

#include <cstring>

#include "base/bytes.h"

int ParseWave(const uint8_t* file, size_t size, WaveData* out) {
  *out = WaveData{};
  if (!file || size < 12 || std::memcmp(file, "RIFF", 4) != 0 || std::memcmp(file + 8, "WAVE", 4) != 0) return 0;
  // The form ends where its header says, or at the end of the file if that comes first.
  size_t end = size_t(LoadLe32(file + 4)) + 8;
  if (end > size || end < 12) end = size;
  bool haveFormat = false, haveData = false;
  size_t pos = 12;
  while (pos + 8 <= end) {
    const uint8_t* chunk = file + pos;
    const size_t length = LoadLe32(chunk + 4);
    const size_t body = pos + 8;
    const size_t available = end - body < length ? end - body : length;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
      if (length < 16 || available < 16) return 0;
      uint8_t record[18] = {};
      std::memcpy(record, file + body, available < 18 ? available : 18);
      WaveFormat& f = out->format;
      f.formatTag = LoadLe16(record);
      f.channels = LoadLe16(record + 2);
      f.samplesPerSec = LoadLe32(record + 4);
      f.avgBytesPerSec = LoadLe32(record + 8);
      f.blockAlign = LoadLe16(record + 12);
      f.bitsPerSample = LoadLe16(record + 14);
      f.extraSize = length >= 18 ? LoadLe16(record + 16) : 0;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
      out->dataOffset = body;
      out->dataSize = uint32_t(available);  // a cut-off file keeps what it holds
      haveData = true;
    }
    if (length > end - body) break;      // the chunk runs past the end of the file
    pos = body + length + (length & 1);  // chunks are padded to an even length
  }
  if (!haveFormat || !haveData) return 0;
  const WaveFormat& f = out->format;
  if (f.formatTag != 1 || (f.channels != 1 && f.channels != 2) || (f.bitsPerSample != 8 && f.bitsPerSample != 16) ||
      f.samplesPerSec == 0 || f.samplesPerSec > 384000)
    return 0;
  const uint32_t frame = uint32_t(f.channels) * (f.bitsPerSample / 8u);
  out->dataSize -= out->dataSize % frame;
  return 1;
}
