// Recordings (ReplayOpen), as `olv2 --replay FILE` reads them. The input is the file. A
// refused recording says why and leaves nothing to replay; an accepted one answers every
// question the headless backend asks of it, with each clock reading, sound answer and
// message handed out once and in order.
#include "platform/record.h"

#include <string>

#include "fuzz/support/fuzz_support.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::ScratchPath("in.rec");
  fuzz::WriteFile(path, data, size);
  std::string error;
  if (!ReplayOpen(path, &error)) {
    Check(!error.empty() && !Replaying());
    return 0;
  }
  Check(Replaying());
  // Every record is at least two bytes of the file, so no list is longer than that.
  size_t n = 0;
  uint32_t tick;
  while (ReplayTicks(&tick)) Check(++n <= size);
  int playing;
  for (n = 0; ReplaySoundPlaying(&playing); ++n) Check(n <= size && (playing == 0 || playing == 1));
  uint32_t clock;
  for (uint32_t frame = 0; frame < 64; ++frame) {
    ReplayFrameClock(frame, &clock);
    Check(ReplayHeld(frame) != nullptr);
    PlatformMessage m;
    for (n = 0; ReplayNextMessage(frame, &m); ++n) Check(n <= size);
  }
  PlatformMessage m;
  for (n = 0; ReplayNextMessage(0xFFFFFFFFu, &m); ++n) Check(n <= size);
  Check(!ReplayNextMessage(0xFFFFFFFFu, &m));
  Check(ReplayHeld(0xFFFFFFFFu) != nullptr);
  return 0;
}
