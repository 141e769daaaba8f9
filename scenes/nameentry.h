// The name entry after a run: decides whether the score enters the table of the run's
// level and, if it does, takes a name of up to four letters, saves the table and writes
// the password line. Then the ranking follows (the ending after a complete run).
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "scenes/highscores.h"

struct NameEntryRecord {
  uint32_t step = 0;
  int16_t rankIndex = 0;           // 0..5, or kNotRanked when the score stayed out
  int16_t name[kNameLength] = {};  // glyphs being typed (kNameEmptyGlyph: an empty place)
  uint32_t position = 0;           // place 0..4 of the next glyph
};
extern NameEntryRecord NameEntry;

// The stage number a complete run has reached: such a run goes on to the ending.
constexpr int32_t kCompleteRunStage = 16;

void NameEntryFrame();
void NameEntryKey(uint32_t key, const KeyData& keyData);
// "Password.txt" for the name just entered and the run's final score. Returns 1 when
// written; a file that cannot be written is not reported and the scene goes on.
int WritePasswordFile();
