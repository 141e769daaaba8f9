#include "scenes/practice.h"

#include "audio/music.h"
#include "base/app.h"
#include "game/play.h"
#include "game/play_notes.h"
#include "game/practice.h"
#include "game/stage.h"
#include "platform/storage.h"
#include "platform/vk.h"
#include "scenes/editor.h"
#include "scenes/playscene.h"

void LeavePractice() {
  if (!Practice.active && Practice.slot < 0) return;
  if (Practice.slot >= 0) ReleaseTestStage();
  Run.lives = Practice.savedLives;
  Run.score = Practice.savedScore;
  Practice = PracticeRecord{};
}

namespace {

void EndPractice() {
  LeavePractice();
  ResetPlayStep();
  PlayMusic(kMusicOpening);
  App.scene = SceneTitle;
}

}  // namespace

void StartPractice(int32_t level, int32_t stage, int32_t child) {
  Practice = PracticeRecord{};
  Practice.active = true;
  Practice.savedLives = Run.lives;
  Practice.savedScore = Run.score;
  Run.level = level;
  Run.stage = stage;
  Run.child = child;
  Run.speed = 0;
  if (Run.lives <= 0) Run.lives = 1;  // shown on the panel; a practice never spends it
  ForgetMiss();
  PlayState.step = PlayStepStart;
  App.scene = ScenePlay;
}

bool StartOwnPractice(int32_t slot, int32_t child) {
  if (slot < 0 || slot >= kEditorSlots) return false;
  std::string bytes;
  if (StorageLoad(EditorSlotName(slot, "tmq").c_str(), kStageFileLimit, &bytes) != StorageResult::Found) return false;
  const std::vector<uint8_t> stage(bytes.begin(), bytes.end());
  StageData parsed;
  if (!ParseStage(stage.data(), stage.size(), &parsed, nullptr)) return false;  // a damaged file is not played
  StartPractice(0, slot + 1, child);
  Practice.slot = slot;
  HoldTestStage(stage);
  return true;
}

bool PracticeMiss() {
  if (!Practice.active) return false;
  if (MissNote.cause == MissCause::GiveUp) {
    // The restart key: the stage again at once, as it was.
    ForgetMiss();
    ResetPlayStep();
    return true;
  }
  return false;  // the miss is shown as in a game; the play scene spends no life in practice
}

bool PracticeCleared() {
  if (!Practice.active) return false;
  EndPractice();
  return true;
}

bool PracticeLeaving() {
  if (!Practice.active || !Practice.leave) return false;
  EndPractice();
  return true;
}

bool PracticeKey(uint32_t key) {
  if (!Practice.active || key != uint32_t(vk::Escape)) return false;
  Practice.leave = true;
  return true;
}
