// The play scene's side of a practice (game/practice.h holds its record and the cleared
// stages): starting one from the title's practice menu, its steps in the play scene, and the
// hand-back to the title with the run's lives and score as they were.
#pragma once

#include <cstdint>

// Starts a practice of `stage` of `level` with `child`: the run's lives and score are kept
// aside, the play scene is set to load the stage.
void StartPractice(int32_t level, int32_t stage, int32_t child);
// Starts a practice of the player's own stage in `slot` (MyStageNN.tmq, 0-based) with `child`:
// the stage's bytes are held in memory as test play holds them and played without a
// briefing; nothing of it is counted as cleared. False, with nothing changed, when the slot
// holds no stage the game can play.
bool StartOwnPractice(int32_t slot, int32_t child);

// The play scene's practice steps, each true when it took the frame's step over: a miss
// (no life lost; giving up restarts at once), the goal's hand-over (back to the title), and
// leaving on Escape.
bool PracticeMiss();
bool PracticeCleared();
bool PracticeLeaving();
// The play scene's key: Escape leaves a practice. True when the key was used.
bool PracticeKey(uint32_t key);
// Practice is over, however play was left (the goal, Escape, the ending's secret word, a new
// game begun): the held stage of a player's own is let go and the run's lives and score are
// given back, so that nothing of the practice reaches a later game. Nothing when none runs.
void LeavePractice();
