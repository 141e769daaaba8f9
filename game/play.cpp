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

namespace {

void ReportOutcome() {
  if (StageOutcomeHook) StageOutcomeHook();
}

}  // namespace

void StageGoal() {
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
  PlatformTrace("miss %s", cause ? cause : "");
  NoteMiss(cause);
  if (PlayMode.autopilot) {
    ReportOutcome();
  } else if (App.scene == ScenePlay) {
    PlayState.step = PlayStepMiss;
    PlayMusic(kMusicMiss);
  }
}
