// Test play from the editor and from links, and the recording of its solution.
#include "scenes/editor_play.h"

#include <algorithm>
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
#include "scenes/editor_texts.h"
#include "scenes/playscene.h"
#include "scenes/title.h"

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

// The trace line of a link opened into test play, from the address, the command line or a
// paste: its stage's size and CRC name the stage the link holds.
static void TraceOpenedLink(const tmq::StageLink& decoded) {
  PlatformTrace("stage link %u bytes crc %08x%s", unsigned(decoded.stage.size()),
                unsigned(tmq::Crc32(decoded.stage.data(), decoded.stage.size())),
                decoded.solution.empty() ? "" : " with a solution");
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
  TraceOpenedLink(decoded);
  return true;
}

std::string LinkInPastedText(const std::string& text) {
  std::string link = text;
  if (const size_t at = link.find("#s="); at != std::string::npos) {
    link = link.substr(at + 3);
    link = link.substr(0, link.find('&'));
  }
  link.erase(
      std::remove_if(link.begin(), link.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }),
      link.end());
  return link;
}

namespace {

// What a refused paste says: no link at all (nothing, characters no link has, a word), a link
// of a later game, one that is damaged (cut short, changed), or one whose stage this game
// cannot play.
int Base32Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= '2' && c <= '7') return c - '2' + 26;
  return -1;
}

Ed RefusedPasteText(const std::string& link, tmq::LinkError e) {
  // Any word of letters is base32 too: a text shorter than a link's header, or one whose
  // first byte is no version a game could have written, is not taken for a link.
  constexpr size_t kShortestLink = 12;
  constexpr int kLastPlausibleVersion = 15;
  const bool letters = std::all_of(link.begin(), link.end(), [](char c) { return Base32Value(c) >= 0; });
  if (!letters || link.size() < kShortestLink) return Ed::PasteNoLink;
  const int version = Base32Value(link[0]) << 3 | Base32Value(link[1]) >> 2;
  switch (e) {
    case tmq::LinkError::UnknownVersion:
      return version > tmq::kStageLinkVersion && version <= kLastPlausibleVersion ? Ed::PasteNewer : Ed::PasteNoLink;
    case tmq::LinkError::BadLength:  // a link cut short, or one with characters lost
    case tmq::LinkError::Truncated:
    case tmq::LinkError::BadCompression:
    case tmq::LinkError::BadChecksum: return Ed::BadLink;
    case tmq::LinkError::NotAStage:
    case tmq::LinkError::BadSolution: return Ed::PasteNotPlayable;
    default: return Ed::PasteNoLink;
  }
}

}  // namespace

bool LooksLikeStageText(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    line.erase(0, line.find_first_not_of(" \t"));
    line.erase(line.find_last_not_of(" \t\r") + 1);
    if (line == "legend" || line == "map" || line == "tiles") return true;
    if (line.rfind("title ", 0) == 0 || line.rfind("time ", 0) == 0) return true;
  }
  return false;
}

void PasteStageLink() {
  const bool title = App.scene == SceneTitle;
  if (title ? !TitleTakesPaste() : App.scene != SceneEditor || !EditorTakesPaste()) return;
  const std::string pasted = PlatformClipboardText();
  const std::string link = LinkInPastedText(pasted);
  tmq::StageLink decoded;
  tmq::LinkError e = tmq::DecodeStageLink(link, &decoded);
  StageData stage;
  if (e == tmq::LinkError::None && !tmq::LoadStageBytes(decoded.stage, &stage, nullptr)) e = tmq::LinkError::NotAStage;
  if (e != tmq::LinkError::None && !title && LooksLikeStageText(pasted)) {
    EditorImportText(pasted, false);
    return;
  }
  if (e != tmq::LinkError::None) {
    PlatformTrace("paste refused: %s", tmq::LinkErrorName(e));
    const Ed text = RefusedPasteText(link, e);
    if (title) TitlePasteRefused(int32_t(text));
    else EditorPasteRefused(int32_t(text));
    return;
  }
  if (title) {
    TitleLeaveForTestPlay();
    EditorOpenStage(stage, decoded.solution);
  } else {
    EditorPasteStage(stage, decoded.solution);
  }
  BeginEditorTestPlay(decoded.stage);
  TraceOpenedLink(decoded);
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
