// Practice: a stage already cleared, or one of the player's own stages (made in the editor and
// saved to a slot), picked from the title, played with free restarts. The
// give-up key restarts the attempt at once and no miss costs a life; a goal or Escape goes
// back to the title with the run's lives and score as they were, so nothing of a practice
// reaches the tally, the continue offer or the high scores. The cells the child sees are lit
// faintly on the field while it runs.
//
// Which stages have been cleared is kept per level in the player's file "Cleared.dat" (save
// folder): the 4 bytes "TVC1", then for Easy, Normal and Hard one 16-bit little-endian mask
// each, bit n for stage n (1..15). A file of any other size or magic counts as no stage
// cleared; it is replaced at the next clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PracticeRecord {
  bool active = false;                     // the play scene runs a practice
  bool leave = false;                      // Escape was pressed: back to the title at the next frame
  int32_t savedLives = 0, savedScore = 0;  // the run's, given back when the practice ends
  int32_t slot = -1;                       // a player's own stage (MyStageNN, 0-based), -1 a shipped one
};
extern PracticeRecord Practice;

constexpr int32_t kPracticeLevels = 3, kPracticeStages = 15;
constexpr size_t kClearedFileSize = 10;

// The file's bytes for these masks, and the masks of a file's bytes (false: not such a file,
// the masks are left at 0).
std::vector<uint8_t> FormatCleared(const uint16_t masks[kPracticeLevels]);
bool ParseCleared(const uint8_t* data, size_t size, uint16_t masks[kPracticeLevels]);

// Whether stage `stage` of `level` has been won in a game (read from the file on first use).
bool StageCleared(int32_t level, int32_t stage);
bool AnyStageCleared();
// Records a won stage; writes the file when the stage is new to it.
void MarkStageCleared(int32_t level, int32_t stage);
// The play scene's goal has been confirmed: outside test play the stage counts as cleared.
void NoteStageCleared();
// Forgets what was read, so that the next question reads the file again (tests).
void ForgetClearedStages();

// The faint marks on the cells the child sees (drawn into Canvas over the field), and the
// release of their surface (shutdown).
void DrawPracticeSight();
void ReleasePracticeSight();
