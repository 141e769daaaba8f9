// What the headless backend offers tests beyond its tables: the frames it kept, its clock, its
// input and the volume levels it was given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HeadlessFrame {
  int width = 0, height = 0;
  std::vector<uint8_t> indices;  // width * height, rows top-down
  uint8_t palette[256 * 4] = {};
  uint32_t number = 0;  // the frame number it was shown in
};

// The last frame shown (empty before the first flip).
const HeadlessFrame& HeadlessLastFrame();
// Off (the default), a frame's indices are copied from the display's memory only when the
// frame is asked for or that memory is about to change; on, every frame is copied as it is
// presented. Both keep the same frames (tests and the bench compare them).
void HeadlessCopyAtPresent(bool on);
// Frames shown so far (flips).
uint32_t HeadlessPresentCount();
// The music and effects levels (0..100) the platform layer last set; -1 before any was set
// since the backend started.
struct HeadlessVolumeLevels {
  int music = -1;
  int effects = -1;
};
HeadlessVolumeLevels HeadlessVolume();
void HeadlessSetClock(uint32_t ms);
void HeadlessAdvanceClock(uint32_t ms);
// Input for tests that drive the game directly: queue a key press, hold or release a key.
void HeadlessPressKey(int vkey);
void HeadlessHoldKey(int vkey, bool down);
// What the clipboard holds from now on (a script's `clipboard` line does the same).
void HeadlessSetClipboard(const std::string& text);
// What the clipboard holds now (a script's line, or a text the game wrote there).
const std::string& HeadlessClipboard();
// Loads script text as --script would (returns false and an error line on a bad script).
bool HeadlessLoadScript(const std::string& text, std::string* error);
// Writes a frame as an RGB PNG; returns false on failure.
bool HeadlessWritePng(const std::string& path, const HeadlessFrame& frame);
// The headless clock's value at start, well above 15000 so that nothing timed against the
// millisecond clock looks active at program start.
constexpr uint32_t kHeadlessClockStart = 1000000;
