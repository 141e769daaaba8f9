#include "game/play.h"

#include "audio/music.h"
#include "audio/options.h"
#include "audio/sound.h"
#include "base/app.h"
#include "game/play_notes.h"
#include "game/stage.h"
#include "platform/platform.h"

PlayStateRecord PlayState;

StageReportHook EndingReportHook = nullptr;

namespace {

void AdvanceEnding() {
  if (EndingReportHook) EndingReportHook();
}

}  // namespace

void StageGoal() {
  PlatformTrace("goal");
  ForgetMiss();
  if (App.scene == ScenePlay) {
    PlayState.step = PlayStepGoal;
    PlayMusic(kMusicStageClear);
  } else if (App.scene == SceneEnding) {
    AdvanceEnding();
  }
  if (Options.goalSoundOn && Stage.goalSound) Stage.goalSound->Play();
}

void StageMiss(const char* cause) {
  PlatformTrace("miss %s", cause ? cause : "");
  NoteMiss(cause);
  if (App.scene == ScenePlay) {
    PlayState.step = PlayStepMiss;
    PlayMusic(kMusicMiss);
  } else if (App.scene == SceneEnding) {
    AdvanceEnding();
  }
}
