// Turning the 8-bit game frame into a window's 32-bit pixels: where the picture goes in a
// window of any size, which rows changed since the last frame, and the conversion through
// the palette with the integer scale done in the same pass (or, for a window smaller than the
// picture, a smooth reduction). No SDL type appears here: the window backend hands in its
// pixel memory and a palette table already in the window's pixel format.
#pragma once

#include <cstdint>

// The picture's place in a window: the largest integer scale that fits, centred, the rest
// left as a black border. A window smaller than the picture in either direction gets it
// reduced to the largest size of the same shape that fits (scale 0 then).
struct PictureLayout {
  int scale = 1;  // window pixels per picture pixel; 0 when reduced
  int x = 0, y = 0;
  int width = 0, height = 0;  // the picture's size in the window
};
PictureLayout FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// Rows y0..y1-1, columns x0..x1-1 of the picture.
struct FrameSpan {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Compares `frame` with `shown` (the last frame, both width x height, their own pitches),
// copies what changed into `shown` and lists the changed rows as at most maxSpans spans:
// neighbouring changed rows are joined, with the union of their changed columns, and when
// more spans would be needed the last one takes in the rest. Returns the number of spans
// (0: nothing changed).
int DiffFrame(const uint8_t* frame, int framePitch, uint8_t* shown, int shownPitch, int width, int height,
              FrameSpan* spans, int maxSpans);

// Writes span `s` of the 8-bit picture `src` into 32-bit pixels at `dst` (the picture's top
// left corner in the window, dstPitch bytes a row), each picture pixel as a scale x scale
// square of lut[index].
void ConvertScaled(const uint8_t* src, int srcPitch, const uint32_t* lut, const FrameSpan& s, int scale, uint8_t* dst,
                   int dstPitch);

// ConvertScaled one pixel at a time with ordinary stores (ConvertScaled itself writes four
// at a time where the processor allows); the reference for the tests and the benchmarks.
void ConvertScaledPlain(const uint8_t* src, int srcPitch, const uint32_t* lut, const FrameSpan& s, int scale,
                        uint8_t* dst, int dstPitch);

// The same without a scale, done the plain way (one pixel at a time through the table); a
// reference for the tests and the benchmarks.
void ConvertPlain(const uint8_t* src, int srcPitch, const uint32_t* lut, int width, int height, uint32_t* dst,
                  int dstPitch);

// Reduces a 32-bit picture (each byte a channel) to width x height at dst by averaging the
// source pixels each destination pixel covers. Only for reductions (width <= srcWidth,
// height <= srcHeight).
void ReduceSmooth(const uint32_t* src, int srcPitch, int srcWidth, int srcHeight, uint8_t* dst, int dstPitch, int width,
                  int height);
