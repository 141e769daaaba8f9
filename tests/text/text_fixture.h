// Fixture of the text tests: the display without data, a large Canvas, and marker fonts made
// by the test, whose cells say which cell they are. Every cell j of a character font holds
// three opaque pixels: (0, 0) = 1 + j % 128, (1, 0) = 129 + j / 128 and the bottom-right
// corner = 255; every digit cell d holds (0, 0) = 200 + d (Font1) or 220 + d (Font3) and 255
// at its bottom-right corner. The rest is 0, the colour key. Scanning Canvas for the markers
// tells which cells were drawn where, whole.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_harness.h"

struct DrawnCell {
  int cell;  // glyph index, or digit
  int x, y;  // where its top-left landed on Canvas
  bool operator==(const DrawnCell&) const = default;
};
std::ostream& operator<<(std::ostream& os, const DrawnCell& d);

class TextFixture : public ::testing::Test {
 protected:
  // Canvas is larger than the screen so that glyphs at their far points (640 pixels off
  // their homes) are still drawn and seen.
  static constexpr int kCanvasW = 2048, kCanvasH = 1600;
  void SetUp() override;
  void TearDown() override;

  // Puts the characters of a Shift-JIS text into the table of `size` from entry `first` on.
  static void SetTable(int size, const char* sjis, int first = 0);
  static void ClearCanvas();
  // The character-font cells (glyph size 0 or 2) found on Canvas, in scan order.
  static std::vector<DrawnCell> Glyphs(int size);
  // The digit cells of digit font 1 or 3, left to right.
  static std::vector<DrawnCell> Digits(int font);

  GameHarness game;
};
