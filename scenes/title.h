// The title menu: the title picture, four entries and the figure cursor.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct TitleRecord {
  uint32_t step = 0;
  uint32_t cursor = 0;  // 0 new game, 1 options, 2 ranking, 3 quit
  uint32_t figureFrame = 0;
  uint32_t figureFrameCount = 0;  // 2 from step 0 on
  uint32_t figureTimer = 0;       // not reset at step 0
  uint32_t keysEnabled = 0;       // 1 only while the menu waits for keys
  uint32_t toEditor = 0;          // 1: the fade-out hands over to the stage editor (key E)
  int32_t message = -1;           // a refused paste's text (scenes/editor_texts.h), -1 none
  uint32_t messageFrames = 0;     // the frames it stays shown
};
extern TitleRecord Title;

constexpr int32_t kTitleEntries = 4;
// The menu lines: text, position.
struct MenuLine {
  const char* text;
  int32_t x, y;
};
extern const MenuLine kTitleMenu[kTitleEntries];

// A paste is taken while the menu waits for keys (the practice menu closed). A stage link
// pasted leaves the title for its test play; a refused paste is said in the editor hint's
// place for a while.
bool TitleTakesPaste();
void TitleLeaveForTestPlay();
void TitlePasteRefused(int32_t text);

void TitleFrame();
void TitleKey(uint32_t key, const KeyData& keyData);
