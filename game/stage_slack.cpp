#include "game/stage_slack.h"

#include <algorithm>
#include <sstream>

#include "audio/options.h"
#include "base/app.h"
#include "base/clock_lead.h"
#include "base/random.h"
#include "game/cheat.h"
#include "game/control.h"
#include "game/field.h"
#include "game/person.h"
#include "game/play.h"
#include "game/rules.h"
#include "platform/keys.h"

namespace slack {

namespace {

bool Number(const std::string& s, uint32_t* out) {
  if (s.empty() || s.size() > 9) return false;
  uint32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + uint32_t(c - '0');
  }
  *out = v;
  return true;
}

// One replay in progress: the script's reading of the route (as the headless script runner
// reads a script: a wait is listened for once every line before it has been given, and the
// lines after it count from the frame after the one its event came in), the keys it holds,
// the arrivals it reports and the outcomes of the frame.
class Replayer {
 public:
  Replayer(const Route& route, uint32_t delay) : route_(route), delay_(delay) {}

  void Start(const StageData& stage, uint32_t seed) {
    LoadStageData(stage);
    for (uint16_t& slot : PlayState.slots) slot = kSlotEmpty;
    PlayState.selectedSlot = 0;
    PlayState.paused = 0;
    PlayState.step = PlayStepRunning;
    CenterViewOnPlayer();
    // The ready screen's picture, as the play scene shows it before the town runs: the cell
    // objects that show at once come out in it.
    DrawField(false);
    const Person* child = TheChild();
    const Person* father = TheFather();
    childX_ = child ? child->CellX() : -1, childY_ = child ? child->CellY() : -1;
    fatherX_ = father ? father->CellX() : -1, fatherY_ = father ? father->CellY() : -1;
    SeedRandom(seed);
    clockStart_ = GameClock(PlatformTicks());
    // The stage's clock ends every attempt; the script's budget bounds one the player pauses.
    limit_ = uint32_t(std::max<int32_t>(Stage.timeLimit, 0) + 2) * kTimeUnitFrames + route_.frames + delay_;
  }

  // Runs up to `frames` town frames; returns how many it ran.
  uint32_t Run(uint32_t frames) {
    uint32_t n = 0;
    for (; n < frames && !ended_; ++n) Frame();
    return n;
  }
  bool Ended() const { return ended_; }
  const bool* Held() const { return held_; }

  Outcome Result() const { return outcome_; }

  void Outcome_(const char* missCause) {
    if (missCause) {
      if (!missed_) missHow_ = std::string("miss ") + missCause;
      missed_ = true;
    } else {
      goal_ = true;
    }
  }

 private:
  void Frame() {
    // The game's clock is held at this frame of the town, as test play holds it: the potion
    // and the winged shoe last their milliseconds of replayed frames, however long the
    // replay takes on the platform's clock.
    const uint32_t interval = App.frameInterval ? App.frameInterval : 20;
    HeldClock.on = true;
    HeldClock.ms = clockStart_ + frame_ * interval;
    // The keys pressed for one frame are let go, then the lines now due are given.
    for (int k : release_) held_[k] = false;
    release_.clear();
    Due();
    if (PlayState.paused) {
      PlayState.step = PlayStepPaused;
      DrawField(false);
    } else {
      PlayState.step = PlayStepRunning;
      CenterViewOnPlayer();
      DrawField(true);
      Arrival(TheChild(), "child", childX_, childY_);
      Arrival(TheFather(), "father", fatherX_, fatherY_);
      if (PurgeActive) RunPurge();
      StageClockTick();
    }
    if (missed_ || goal_) {
      End(missed_ ? false : !StuckOnWait(), missed_ ? missHow_ : StuckOnWait() ? "stall" : "goal");
    } else if (++frame_ >= limit_) {
      End(false, Waiting() ? "stall" : "no goal");
    }
  }

  void Due() {
    while (next_ < route_.items.size()) {
      const Route::Item& it = route_.items[next_];
      if (it.kind == Route::Wait) {
        if (!matched_) return;
        base_ = matchedFrame_ + 1;
        matched_ = false;
        ++next_;
        continue;
      }
      if (base_ + it.offset + delay_ > frame_) return;
      switch (it.kind) {
        case Route::Down:
          PlayerInput(uint32_t(it.key), KeyData{}, true);
          held_[it.key] = true;
          break;
        case Route::Up: held_[it.key] = false; break;
        default:
          PlayerInput(uint32_t(it.key), KeyData{}, true);
          held_[it.key] = true;
          release_.push_back(it.key);
          break;
      }
      ++next_;
    }
  }

  void Arrival(const Person* p, const char* name, int32_t& lastX, int32_t& lastY) {
    if (!p || !p->IsAligned() || (p->CellX() == lastX && p->CellY() == lastY)) return;
    lastX = p->CellX();
    lastY = p->CellY();
    Event(std::string(name) + " " + std::to_string(lastX) + " " + std::to_string(lastY));
  }

  void Event(const std::string& text) {
    if (!Waiting() || matched_) return;
    const std::string& want = route_.items[next_].text;
    if (text == want ||
        (text.size() > want.size() && text.compare(0, want.size(), want) == 0 && text[want.size()] == ' ')) {
      matched_ = true;
      matchedFrame_ = frame_;
    }
  }

  bool Waiting() const { return next_ < route_.items.size() && route_.items[next_].kind == Route::Wait; }

  // After the goal the town stands still: a wait for a person's arrival still ahead is never met.
  bool StuckOnWait() const {
    for (size_t i = next_; i < route_.items.size(); ++i) {
      const Route::Item& it = route_.items[i];
      if (it.kind != Route::Wait) continue;
      if (i == next_ && matched_) continue;
      if (it.text.rfind("child", 0) == 0 || it.text.rfind("father", 0) == 0) return true;
    }
    return false;
  }

  void End(bool won, const std::string& how) {
    ended_ = true;
    outcome_.won = won;
    outcome_.how = how;
  }

  const Route& route_;
  uint32_t delay_, limit_ = 0;
  uint32_t frame_ = 0;  // town frames run
  uint32_t clockStart_ = 0;
  size_t next_ = 0;
  uint32_t base_ = 0;
  bool matched_ = false;
  uint32_t matchedFrame_ = 0;
  bool held_[256] = {};
  std::vector<int> release_;
  int32_t childX_ = -1, childY_ = -1, fatherX_ = -1, fatherY_ = -1;
  bool goal_ = false, missed_ = false, ended_ = false;
  std::string missHow_;
  Outcome outcome_;
};

Replayer* g_replayer = nullptr;

void OnOutcome(const char* missCause) {
  if (g_replayer) g_replayer->Outcome_(missCause);
}

}  // namespace

bool ParseRoute(const std::string& script, Route* out, std::string* error) {
  *out = Route{};
  std::istringstream in(script);
  std::string raw;
  int lineNo = 0;
  enum { Before, Setup, Town } part = Before;
  int enters = 0;  // Enter presses seen in the setup
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = raw;
    const size_t hash = line.find('#');
    if (hash == 0) {
      uint32_t n = 0;
      std::istringstream c(line.substr(1));
      std::string word, value;
      if (c >> word >> value && word == "frames" && Number(value, &n)) out->frames = n;
      continue;
    }
    if (hash != std::string::npos) line = line.substr(0, hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "wait") {
      std::string text, w;
      while (words >> w) text += (text.empty() ? "" : " ") + w;
      if (part != Town && text == "step 3") {
        part = Town;
        continue;
      }
      if (part == Before && text == "scene 2") part = Setup;
      if (part == Town) out->items.push_back({Route::Wait, 0, 0, text});
      continue;
    }
    if (first == "clock") continue;
    std::string verb, key;
    words >> verb >> key;
    if (part != Town) {
      // The setup's answers: Right chooses the girl before the first Enter, fast before the second.
      if (part == Setup && verb == "press" && (key == "Right" || key == "Left") && enters < 2)
        (enters == 0 ? out->child : out->speed) = key == "Right" ? 1 : 0;
      if (part == Setup && verb == "press" && key == "Enter") ++enters;
      continue;
    }
    uint32_t offset = 0;
    if (first[0] != '+' || !Number(first.substr(1), &offset)) return fail("only +N lines and waits can be replayed");
    Route::Item item;
    item.offset = offset;
    if (verb == "down") item.kind = Route::Down;
    else if (verb == "up") item.kind = Route::Up;
    else if (verb == "press") item.kind = Route::Press;
    else return fail("unknown action '" + verb + "'");
    item.key = ScriptKeyFromName(key);
    if (item.key <= 0 || item.key > 255) return fail("key '" + key + "' cannot be replayed");
    out->items.push_back(item);
  }
  if (part != Town) {
    if (error) *error = "no 'wait step 3' line";
    return false;
  }
  return true;
}

// What a measurement takes over and gives back.
struct Measure::Saved {
  RunRecord run;
  ViewRecord view;
  PlayStateRecord play;
  PlayModeRecord mode;
  uint32_t random = 0;
  uint32_t clockLead = 0;
  HeldClockRecord heldClock;
  bool captionsApart = false;
  uint32_t seOn = 0, goalSoundOn = 0;
  uint32_t purgeActive = 0, purgeStart = 0, purgeLast = 0;
  int32_t purgeX = 0, purgeY = 0;
  Replayer* replayer = nullptr;
};

void Measure::Begin(const StageData& stage, const Route& route, uint32_t upTo, uint32_t seed, uint32_t from) {
  Cancel();
  stage_ = stage;
  route_ = route;
  upTo_ = upTo;
  seed_ = seed;
  delay_ = from;
  last_ = Outcome{};
  slack_ = -1;
  allWon_ = false;
  lostTo_.clear();
  done_ = false;
  running_ = true;
  saved_ = new Saved{::Run,       View,       PlayState,         PlayMode,     RandomSeed,
                     ClockLead,   HeldClock,  CaptionsDrawApart, Options.seOn, Options.goalSoundOn,
                     PurgeActive, PurgeStart, PurgeLast,         PurgeX,       PurgeY,
                     nullptr};
  ::Run.child = route.child;
  ::Run.speed = route.speed;
  PlayMode = PlayModeRecord{};
  PlayMode.measuring = true;
  Options.seOn = 0;
  Options.goalSoundOn = 0;
  PurgeActive = 0;
  // The captions a replay shows (the purge's) draw apart, as over test play's town.
  CaptionsDrawApart = true;
  MeasuredOutcomeHook = OnOutcome;
  replaying_ = false;
}

void Measure::StartReplay() {
  delete saved_->replayer;
  saved_->replayer = new Replayer(route_, delay_);
  g_replayer = saved_->replayer;
  ReplayedKeysHeld = saved_->replayer->Held();
  PurgeActive = 0;
  saved_->replayer->Start(stage_, seed_);
  replaying_ = true;
}

bool Measure::Step(uint32_t frameBudget) {
  uint32_t left = frameBudget;
  while (running_ && left > 0) {
    if (!replaying_) StartReplay();
    left -= saved_->replayer->Run(left);
    if (!saved_->replayer->Ended()) break;
    replaying_ = false;
    last_ = saved_->replayer->Result();
    if (!last_.won) {
      slack_ = int32_t(delay_) - 1;
      lostTo_ = last_.how;
      Finish();
    } else if (delay_ >= upTo_) {
      slack_ = int32_t(delay_);
      allWon_ = true;
      Finish();
    } else {
      ++delay_;
    }
  }
  return !running_;
}

void Measure::Finish() {
  if (!saved_) return;
  FreeStage();
  ::Run = saved_->run;
  View = saved_->view;
  PlayState = saved_->play;
  PlayMode = saved_->mode;
  RandomSeed = saved_->random;
  ClockLead = saved_->clockLead;
  HeldClock = saved_->heldClock;
  CaptionsDrawApart = saved_->captionsApart;
  Options.seOn = saved_->seOn;
  Options.goalSoundOn = saved_->goalSoundOn;
  PurgeActive = saved_->purgeActive, PurgeStart = saved_->purgeStart, PurgeLast = saved_->purgeLast;
  PurgeX = saved_->purgeX, PurgeY = saved_->purgeY;
  MeasuredOutcomeHook = nullptr;
  ReplayedKeysHeld = nullptr;
  g_replayer = nullptr;
  delete saved_->replayer;
  delete saved_;
  saved_ = nullptr;
  running_ = false;
  replaying_ = false;
  done_ = true;
}

void Measure::Cancel() {
  if (!running_) return;
  Finish();
  done_ = false;
}

namespace {

void RunToEnd(Measure* m, const StageData& stage, const Route& route, uint32_t upTo, uint32_t seed, uint32_t from) {
  m->Begin(stage, route, upTo, seed, from);
  while (!m->Step(1u << 20)) {
  }
}

}  // namespace

Result MeasureSlack(const StageData& stage, const Route& route, uint32_t upTo, uint32_t seed) {
  Measure m;
  RunToEnd(&m, stage, route, upTo, seed, 0);
  return {m.Slack(), m.AllWon(), m.LostTo()};
}

Outcome Replay(const StageData& stage, const Route& route, uint32_t delay, uint32_t seed) {
  Measure m;
  RunToEnd(&m, stage, route, delay, seed, delay);
  return m.Last();
}

}  // namespace slack
