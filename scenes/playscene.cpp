#include "scenes/playscene.h"

#include <climits>

#include "audio/music.h"
#include "audio/sound.h"
#include "base/app.h"
#include "game/cheat.h"
#include "game/control.h"
#include "game/field.h"
#include "game/panel.h"
#include "game/person.h"
#include "game/play.h"
#include "game/play_notes.h"
#include "game/practice.h"
#include "game/rules.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "scenes/editor_play.h"
#include "scenes/practice.h"
#include "text/captions.h"

namespace {

constexpr int32_t kFadeSpeed = 6;
constexpr int32_t kScrollStep = 5;

// What was last reported to the trace and to scripts.
struct Reported {
  int32_t lives = INT_MIN;
  int32_t score = INT_MIN;
  uint32_t step = 0;
  int32_t childX = -1, childY = -1;
  int32_t fatherX = -1, fatherY = -1;
};
Reported g_reported;

// Every drawing step begins with this picture; only the running step plays (update true).
void FieldPicture(bool update) {
  DrawField(update);
  PresentField();
  DrawStatusPanel();
}

void ReportStep() {
  if (PlayState.step != g_reported.step) {
    g_reported.step = PlayState.step;
    PlatformEvent("step %u", PlayState.step);
  }
}

void ReportChanges() {
  if (Run.lives != g_reported.lives) {
    g_reported.lives = Run.lives;
    PlatformTrace("lives %d", Run.lives);
  }
  if (Run.score != g_reported.score) {
    g_reported.score = Run.score;
    PlatformTrace("score %d", Run.score);
  }
  ReportStep();
}

// A person who has come to rest on a new cell is reported once.
void ReportArrival(const Person* p, const char* name, int32_t& lastX, int32_t& lastY) {
  if (!p || !p->IsAligned() || (p->CellX() == lastX && p->CellY() == lastY)) return;
  lastX = p->CellX();
  lastY = p->CellY();
  PlatformEvent("%s %d %d", name, int(lastX), int(lastY));
}

void StartAttempt() {
  const std::string path = BuildStagePath();
  LoadStage(path.c_str());
  PlatformTrace("stage %d", Run.stage);
  // The chosen child's figures replace the first block of the person sheet.
  Surface* sheet = Run.child ? Tiles3 : Tiles2;
  if (sheet && Tiles1) sheet->DrawPart(0, 0, DDRect{0, 0, 256, 256}, Tiles1->Handle(), false);
  for (uint16_t& slot : PlayState.slots) slot = kSlotEmpty;
  PlayState.selectedSlot = 0;
  CenterViewOnPlayer();
  PlayState.paused = 0;
  SetFadeSpeed(kFadeSpeed);
  BeginFadeIn();
  PlayMusic(kMusicReady);
  const Person* child = TheChild();
  const Person* father = TheFather();
  g_reported.childX = child ? child->CellX() : -1;
  g_reported.childY = child ? child->CellY() : -1;
  g_reported.fatherX = father ? father->CellX() : -1;
  g_reported.fatherY = father ? father->CellY() : -1;
  // Every attempt reports the lives and the score it starts with.
  g_reported.lives = INT_MIN;
  g_reported.score = INT_MIN;
}

void LookAround() {
  if (PlatformKeyHeld(vk::Left)) ScrollView(-kScrollStep, 0);
  if (PlatformKeyHeld(vk::Right)) ScrollView(kScrollStep, 0);
  if (PlatformKeyHeld(vk::Up)) ScrollView(0, -kScrollStep);
  if (PlatformKeyHeld(vk::Down)) ScrollView(0, kScrollStep);
}

void Running() {
  CenterViewOnPlayer();
  if (PlayState.paused) {
    PlayState.step = PlayStepPaused;
    FieldPicture(false);
    return;
  }
  FieldPicture(true);
  ReportArrival(TheChild(), "child", g_reported.childX, g_reported.childY);
  ReportArrival(TheFather(), "father", g_reported.fatherX, g_reported.fatherY);
  // "どん！" finishes coming in, then goes away over the running town.
  if (Phase(CapGo) == Caption::kAppearing) Appear(CapGo, Caption::kScatter, Caption::kFlyIn);
  else Vanish(CapGo, Caption::kScatter, Caption::kFlyOut);
  if (Phase(CapPause) != Caption::kGone) Vanish(CapPause, Caption::kScatter, Caption::kFlyOut);
  if (PurgeActive) RunPurge();
  StageClockTick();
}

}  // namespace

void ResetPlayStep() {
  Vanish(CapGoal, Caption::kStagger, Caption::kSnapHome);
  Vanish(CapPlayPrompt, Caption::kStagger, Caption::kSnapHome);
  PlayState.step = PlayStepStart;
}

void PlayFrame() {
  // A step set from outside the scene since its last frame (a new visit) counts as well.
  ReportStep();
  TestPlayRecordFrame();
  if (PracticeLeaving()) return;
  bool present = true;
  switch (PlayState.step) {
    case PlayStepStart:
      StartAttempt();
      PlayState.step = PlayStepReady;
      break;
    case PlayStepReady:
      FieldPicture(false);
      Appear(CapReady, Caption::kScatter, Caption::kFlyIn);
      LookAround();
      if (PlatformKeyHeld(vk::Return)) {
        PlayMusic(kMusicPlay);
        PlaySound(SndBegin);
        PlayState.step = PlayStepGo;
      }
      FadeInStep();
      break;
    case PlayStepGo:
      FieldPicture(false);
      Vanish(CapReady, Caption::kScatter, Caption::kFlyOut);
      Appear(CapGo, Caption::kScatter, Caption::kFlyIn);
      if (Phase(CapReady) == Caption::kGone) PlayState.step = PlayStepRunning;
      FadeInStep();
      break;
    case PlayStepRunning: Running(); break;
    case PlayStepGoal:
      FieldPicture(false);
      Appear(CapGoal, Caption::kScatter, Caption::kFlyIn);
      if (Phase(CapGoal) == Caption::kShown) PlayState.step = PlayStepGoalPrompt;
      break;
    case PlayStepGoalPrompt:
      FieldPicture(false);
      Appear(CapGoal, Caption::kScatter, Caption::kFlyIn);
      Appear(CapPlayPrompt, Caption::kScatter, Caption::kFlyIn);
      if (PlatformKeyHeld(vk::Return)) PlayState.step = PlayStepCleared;
      break;
    case PlayStepCleared:
      NoteStageCleared();
      if (PracticeCleared()) break;
      App.scene = SceneStageClear;
      ResetPlayStep();
      break;
    case PlayStepMiss:
      if (PracticeMiss()) break;
      if (Run.lives <= 0 && !Practice.active) {
        // The continue offer opens on what Canvas holds. Putting the goal captions back on
        // their way out draws them (after an earlier goal they are still vanishing), so the
        // field picture comes after that and covers them.
        ResetPlayStep();
        FieldPicture(false);
        App.scene = SceneContinue;
        present = false;
      } else {
        FieldPicture(false);
        Appear(CapMiss, Caption::kStagger | Caption::kScatter, Caption::kFlyIn);
        if (!Practice.active && App.testPlay != 2)
          Run.lives -= 1;  // a practice's and the editor's test play's attempts are free
        PlayState.step = PlayStepMissShown;
      }
      break;
    case PlayStepMissShown:
      FieldPicture(false);
      Appear(CapMiss, Caption::kFan, Caption::kFlyIn);
      if (Phase(CapMiss) == Caption::kShown) {
        SetFadeSpeed(kFadeSpeed);
        BeginFadeOut();
        PlayState.step = PlayStepMissFade;
      }
      break;
    case PlayStepMissFade:
      FieldPicture(false);
      Vanish(CapMiss, Caption::kScatter, Caption::kFlyOut);
      if (FadeOutStep()) ResetPlayStep();
      break;
    case PlayStepPaused:
      FieldPicture(false);
      Appear(CapPause, Caption::kScatter, Caption::kFlyIn);
      if (!PlayState.paused) PlayState.step = PlayStepRunning;
      break;
    default: break;
  }
  if (present) DrawPlayNotes();
  ReportChanges();
  if (present && Canvas) Canvas->DrawToBack(0, 0, false);
}

void PlayKey(uint32_t key, const KeyData& keyData) {
  if (TestPlayLeaveKey(key)) return;
  if (PracticeKey(key)) return;
  PlayerInput(key, keyData, true);
  // The secret words are typed: a letter key counts as its letter whatever it is bound to.
  if (CheatKey(keyData.letter ? keyData.letter : key) == kCheatWordEnding) {
    // Straight to the ending: a practice or a test play's town ends here.
    LeavePractice();
    TestPlayTownLeft();
    FreeStage();
    ResetPlayStep();
    App.scene = SceneEnding;
  }
  ReportChanges();
}
