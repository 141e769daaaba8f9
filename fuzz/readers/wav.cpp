// The WAV reader (ParseWave) and the silent sound the headless backend makes of what it
// finds. Whatever it accepts is PCM the mixer can take, with samples that lie inside the
// file in whole frames.
#include "audio/wav.h"

#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "platform/backend.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that a read past the end is seen.
  const std::vector<uint8_t> file(data, data + size);
  WaveData wave;
  if (!ParseWave(file.data(), file.size(), &wave)) return 0;
  const WaveFormat& f = wave.format;
  Check(f.formatTag == 1 && (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16));
  Check(f.samplesPerSec > 0 && f.samplesPerSec <= 384000);
  Check(wave.dataOffset <= size && wave.dataSize <= size - wave.dataOffset);
  Check(wave.dataSize % (f.channels * (f.bitsPerSample / 8u)) == 0);

  PlatformPcmFormat format;
  format.channels = f.channels;
  format.samplesPerSec = int(f.samplesPerSec);
  format.bitsPerSample = f.bitsPerSample;
  const PlatformBackend* headless = HeadlessBackend();
  PlatformSound* sound = headless->sound.create(format, file.data() + wave.dataOffset, wave.dataSize);
  Check(sound != nullptr);
  headless->sound.release(sound);
  return 0;
}
