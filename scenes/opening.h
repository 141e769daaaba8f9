// The opening: the maker's logo while the logo tune and the logo voice play, then the
// opening film (the frames of "Bmp\Opening.mov") to the opening tune, then the title.
// Holding Enter skips to the title at any moment.
#pragma once

#include <cstdint>

class Surface;

struct OpeningRecord {
  uint32_t step = 0;
  uint32_t frameCount = 0;  // images in "Bmp\Opening.mov" (0 when it cannot be read)
  // The film is streamed: only the image last drawn is held (system memory, owned), decoded
  // when it is first drawn and released when the next one is.
  Surface* frame = nullptr;
  uint32_t frameIndex = 0;  // the image `frame` holds
  // Frame 0's size, the place every frame is drawn at; known once frame 0 has been decoded
  // (filmMeasured), 0 x 0 when it has no picture.
  bool filmMeasured = false;
  int32_t filmWidth = 0, filmHeight = 0;
  uint32_t currentFrame = 0;
  uint32_t framePeriod = 0;  // 4: a new frame every framePeriod + 1 calls
  uint32_t frameTimer = 0;
  uint32_t logoTimer = 0;  // calls since the logo came up (steps 1 to 3)
};
extern OpeningRecord Opening;

// Upper bound on the frames read from the film: a damaged count cannot make the opening
// load without end.
constexpr uint32_t kOpeningMaxFrames = 1024;
// When the logo voice cannot come (music or effects off, or the voice has no sound), the
// logo stays this many calls from its start: the logo tune (3 s) and the voice (about 2 s).
constexpr uint32_t kLogoQuietCalls = 240;
// With music and effects on, the logo waits for the voice at most this long (a missing or
// damaged logo tune never ends, so its voice would never come).
constexpr uint32_t kLogoVoiceTimeoutCalls = 500;

void OpeningFrame();
// Releases the film's frame (also done by the scene itself before the title).
void ReleaseOpeningFrames();
