// Test play from the editor and from links, and the recording of its solution.
#include "scenes/editor_play.h"

#include <cstdio>

#include "base/app.h"
#include "base/clock_lead.h"
#include "base/random.h"
#include "game/play.h"
#include "game/stage.h"
#include "game/stage_edit.h"
#include "game/stage_link.h"
#include "platform/keys.h"
#include "platform/vk.h"
#include "scenes/editor.h"
#include "scenes/playscene.h"

namespace {

struct Recorder {
  bool running = false;  // an attempt's town is running: its input is being recorded
  uint32_t begun = 0;    // the frame test play began (for the run's frame budget)
  uint32_t base = 0;     // the frame the town started to run
  uint32_t clock0 = 0;   // the game's clock then
  bool held[256] = {};
  std::vector<std::string> events;
  std::string solution;
};
Recorder g_rec;

// The frames between the town's first running frame, when the step is reported, and the
// frame a script's "+0 ..." after "wait step 3" is first seen held in: none.
constexpr uint32_t kScriptLead = 0;

void Event(uint32_t frame, const char* verb, int code) {
  const KeyInfo* k = KeyOf(code);
  if (!k) return;
  char line[64];
  std::snprintf(line, sizeof line, "+%u %s %s", frame - g_rec.base - kScriptLead, verb, k->name);
  g_rec.events.push_back(line);
}

// The town's clock and draws go back to the game's own ways (the town stopped, or test play
// was left).
void ReleaseTown() {
  HeldClock = HeldClockRecord{};
  CaptionsDrawApart = false;
}

}  // namespace

void TestPlayTownLeft() {
  g_rec.running = false;
  ReleaseTown();
}

std::string SolutionScript(int32_t child, int32_t speed, uint32_t frames, const std::vector<std::string>& events) {
  std::string s = "# Recorded in test play: the ";
  s += child ? "girl" : "boy";
  s += speed ? ", fast" : ", normal speed";
  s += ". Replays with the stage held as test play from the editor or a link holds it.\n";
  s += "# frames " + std::to_string(frames) + "\n";
  s += "wait scene 2\n";
  if (child) s += "+40 press Right    # the girl\n";
  s += "+60 press Enter    # the child\n";
  if (speed) s += "+119 press Right   # fast\n";
  s += "+120 press Enter   # the speed\n";
  s += "wait scene 4\n+20 press Enter    # start\nwait step 3\n";
  for (const std::string& e : events) s += e + "\n";
  return s;
}

void BeginEditorTestPlay(const std::vector<uint8_t>& stage) {
  TestPlayTownLeft();
  HoldTestStage(stage);
  App.testPlay = 2;
  Run.score = 0;
  Run.lives = 3;
  g_rec = Recorder{};
  g_rec.begun = PlatformFrameNumber();
  App.scene = SceneSetup;
}

bool OpenStageLinkPlay(const std::string& link, std::string* error) {
  tmq::StageLink decoded;
  const tmq::LinkError e = tmq::DecodeStageLink(link, &decoded);
  if (e != tmq::LinkError::None) {
    if (error) *error = tmq::LinkErrorText(e);
    return false;
  }
  StageData stage;
  if (!tmq::LoadStageBytes(decoded.stage, &stage, error)) return false;
  EditorOpenStage(stage, decoded.solution);
  BeginEditorTestPlay(decoded.stage);
  PlatformTrace("stage link %u bytes crc %08x%s", unsigned(decoded.stage.size()),
                unsigned(tmq::Crc32(decoded.stage.data(), decoded.stage.size())),
                decoded.solution.empty() ? "" : " with a solution");
  return true;
}

void TestPlayRecordFrame() {
  if (App.testPlay != 2) return;
  const uint32_t frame = PlatformFrameNumber();
  const bool town = PlayState.step == PlayStepRunning || PlayState.step == PlayStepPaused;
  if (town && !g_rec.running) {
    // The attempt's town starts: the same town on every attempt and in every replay.
    SeedRandom(kTestPlaySeed);
    g_rec.running = true;
    g_rec.base = frame;
    g_rec.clock0 = GameClock(PlatformTicks());
    g_rec.events.clear();
    for (bool& h : g_rec.held) h = false;
  }
  if (g_rec.running && PlayState.step == PlayStepGoal) {
    TestPlayTownLeft();
    g_rec.solution = SolutionScript(Run.child, Run.speed, frame - g_rec.begun + 400, g_rec.events);
    PlatformEvent("solution recorded %u lines", unsigned(g_rec.events.size()));
    return;
  }
  if (!town) {
    TestPlayTownLeft();
    return;
  }
  // While the town runs, its clock is the frames it has run, one frame interval each, and
  // the captions over it draw apart: the town plays the same in a window that runs late or
  // early as in a headless replay, and as in the replay measured in process.
  const uint32_t interval = App.frameInterval ? App.frameInterval : 20;
  HeldClock.on = true;
  HeldClock.ms = g_rec.clock0 + (frame - g_rec.base) * interval;
  CaptionsDrawApart = true;
  for (int code = 1; code < 256; ++code) {
    const bool now = PlatformKeyHeld(code) != 0;
    if (now == g_rec.held[code]) continue;
    g_rec.held[code] = now;
    Event(frame, now ? "down" : "up", code);
  }
}

bool TestPlayLeaveKey(uint32_t key) {
  if (App.testPlay != 2 || key != uint32_t(vk::Escape)) return false;
  TestPlayTownLeft();
  FreeStage();
  ResetPlayStep();
  App.scene = SceneEditor;
  return true;
}

const std::string& TestPlaySolution() { return g_rec.solution; }
