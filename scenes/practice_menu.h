// The title's practice menu: R on the title opens it over the title picture. Up and Down
// choose the level, or after Hard the player's own stages (the editor's slots MyStage01..20),
// Left and Right a stage cleared in it (a slot that holds a stage), Space the child; Enter
// starts the practice (game/practice.h), Escape closes the menu. Stages not yet cleared, and
// empty slots, are shown but cannot be chosen.
#pragma once

#include <cstdint>
#include <string>

// The menu's "level" of the player's own stages, after the three of the game.
constexpr int32_t kOwnStagesLevel = 3;
constexpr int32_t kOwnStageSlots = 20;

struct PracticeMenuRecord {
  bool open = false;
  bool start = false;  // Enter on a cleared stage: the title fades out into the practice
  int32_t level = 0;   // 0..2 the game's levels, kOwnStagesLevel the player's stages
  int32_t stage = 1;   // 1..15, or the slot's number 1..20
  int32_t child = 0;
  uint32_t own = 0;                            // bit n: slot n holds a stage (read when the menu opens)
  std::string ownTitles[kOwnStageSlots] = {};  // their titles (Shift-JIS)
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
