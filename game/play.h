// The play scene's record, how the town is played (as a stage or as the ending's walk home),
// and the two reports through which every rule ends an attempt.
#pragma once

#include <cstdint>

constexpr uint16_t kSlotEmpty = 0xFFFF;

struct PlayStateRecord {
  uint32_t step = 0;    // step of the play scene; 0 at start and whenever the scene is left
  uint32_t paused = 0;  // 1 while the player has paused
  uint16_t slots[3] = {kSlotEmpty, kSlotEmpty, kSlotEmpty};  // the father's hand slots
  int16_t selectedSlot = 0;                                  // the slot the last C, V or B chose
};
extern PlayStateRecord PlayState;

// Steps of the play scene (PlayFrame); the rules look at Running, Goal, Miss and Paused.
enum : uint32_t {
  PlayStepStart = 0,       // load the stage, start the attempt
  PlayStepReady = 1,       // "ready": the player looks around until Return
  PlayStepGo = 2,          // "ready" leaves, "go" comes in
  PlayStepRunning = 3,     // the town plays
  PlayStepGoal = 4,        // the goal caption comes in
  PlayStepGoalPrompt = 5,  // goal and prompt shown until Return
  PlayStepCleared = 6,     // on to the stage-clear tally
  PlayStepMiss = 7,        // a miss: the continue offer, or one life less
  PlayStepMissShown = 8,   // the miss caption comes in
  PlayStepMissFade = 9,    // the miss caption leaves in the fade out; the attempt starts again
  PlayStepPaused = 10,     // the pause caption until the player resumes
};

// How the town is played. By default it is a stage of the play scene: the field leaves room
// for the status panel and the outcomes move the play scene's steps. With `autopilot` set the
// town is a walk that plays itself: the field covers the whole screen, the father walks on in
// the direction he faces (collecting still works, the arrow keys do nothing), father and
// child move one pixel a step, the child never sees the father, and the outcomes go to
// StageOutcomeHook only. The ending scene sets it for its town and clears it when it leaves.
//
// With `measuring` set the town is replayed to measure it (game/stage_slack.h), out of sight:
// the rules run as in the play scene and its steps Goal and Miss are set as there, but no
// outcome is traced, heard or noted; each goes to MeasuredOutcomeHook alone.
struct PlayModeRecord {
  bool autopilot = false;
  bool measuring = false;
};
extern PlayModeRecord PlayMode;

// Called on every goal (cause null) and miss (its cause) while PlayMode.measuring is set.
using MeasuredOutcomeFn = void (*)(const char* missCause);
extern MeasuredOutcomeFn MeasuredOutcomeHook;

// One time unit of the stage clock, in frames.
constexpr int32_t kTimeUnitFrames = 51;
// The stage clock's frame, once in each running frame after the rules: a time unit more
// every kTimeUnitFrames frames, and the miss "time" when the unit after the limit begins.
void StageClockTick();

// Called on every goal and miss while the town plays under autopilot (null: nobody listens);
// the scene that sets the autopilot installs it.
using StageOutcomeFn = void (*)();
extern StageOutcomeFn StageOutcomeHook;

// The child has reached the goal: in the play scene step 4 and the goal music, under autopilot
// StageOutcomeHook; then the stage's own goal sound when the option is on. Traced as "goal".
void StageGoal();
// The attempt is lost: in the play scene step 7 and the miss music, under autopilot
// StageOutcomeHook. `cause` is one of time, trigger, seen, manhole, wall, river, abductor,
// truck, giveup, traced as "miss CAUSE".
void StageMiss(const char* cause);
