/*
 * Ends an attempt as a goal or a miss, and runs the stage clock, which reports its own miss
 * through StageMiss. Both reports test measuring first, then autopilot, then the play scene, so an
 * outcome takes one route.
 */
#include "game/play.h"

#include "audio/music.h"
#include "audio/options.h"
#include "audio/sound.h"
#include "base/app.h"
#include "game/play_notes.h"
#include "game/stage.h"
#include "platform/platform.h"

PlayStateRecord PlayState;

PlayModeRecord PlayMode;
StageOutcomeFn StageOutcomeHook = nullptr;
MeasuredOutcomeFn MeasuredOutcomeHook = nullptr;

namespace {

void ReportOutcome() {
  if (StageOutcomeHook) StageOutcomeHook();
}

}  // namespace

void StageGoal() {
  if (PlayMode.measuring) {
    PlayState.step = PlayStepGoal;
    if (MeasuredOutcomeHook) MeasuredOutcomeHook(nullptr);
    return;
  }
  PlatformTrace("goal");
  ForgetMiss();
  if (PlayMode.autopilot) {
    ReportOutcome();
  } else if (App.scene == ScenePlay) {
    PlayState.step = PlayStepGoal;
    PlayMusic(kMusicStageClear);
  }
  if (Options.goalSoundOn && Stage.goalSound) Stage.goalSound->Play();
}

void StageMiss(const char* cause) {
  if (PlayMode.measuring) {
    PlayState.step = PlayStepMiss;
    // A null cause means a goal to this hook, so a miss without a cause goes out as an empty
    // string.
    if (MeasuredOutcomeHook) MeasuredOutcomeHook(cause ? cause : "");
    return;
  }
  PlatformTrace("miss %s", cause ? cause : "");
  NoteMiss(cause);
  if (PlayMode.autopilot) {
    ReportOutcome();
  } else if (App.scene == ScenePlay) {
    PlayState.step = PlayStepMiss;
    PlayMusic(kMusicMiss);
  }
}

void StageClockTick() {
  // Counting from zero with timeLimit 2, calls 51 and 102 raise elapsed and call 153 reports the
  // miss.
  if (Stage.tickFrames >= kTimeUnitFrames - 1) {
    if (Stage.elapsed >= Stage.timeLimit) StageMiss("time");
    else Stage.elapsed = int16_t(Stage.elapsed + 1);
    Stage.tickFrames = 0;
  } else {
    Stage.tickFrames = int16_t(Stage.tickFrames + 1);
  }
}
