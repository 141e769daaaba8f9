// The title's practice menu: R on the title opens it over the title picture. Up and Down
// choose the level, Left and Right a stage cleared in it, Space the child; Enter starts the
// practice (game/practice.h), Escape closes the menu. Stages not yet cleared are shown but
// cannot be chosen.
#pragma once

#include <cstdint>

struct PracticeMenuRecord {
  bool open = false;
  bool start = false;  // Enter on a cleared stage: the title fades out into the practice
  int32_t level = 0;
  int32_t stage = 1;
  int32_t child = 0;
};
extern PracticeMenuRecord PracticeMenu;

// The title's key for the menu ('R').
constexpr uint32_t kPracticeMenuKey = 'R';

// Opens the menu on the first cleared stage.
void OpenPracticeMenu();
// A key while the menu is open.
void PracticeMenuKey(uint32_t key);
// Draws the menu into Canvas (over the title's picture).
void DrawPracticeMenu();
// The title's fade-out has ended: the practice begins.
void BeginChosenPractice();
