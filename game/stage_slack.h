// A stage's slack, measured in process: how many frames late the father's whole route may
// start and the stage still be won. The route is the part of a solution script after its
// "wait step 3" line (the town's first frame); a replay D frames late moves every one of its
// "+N" lines, after that line and after each later wait, D frames later. The slack is the
// largest D for which every delay from 0 to D wins: a goal with no miss in its frame, and no
// wait of the route left unmet (a route stuck on "wait child X Y" is lost, as a scripted run
// that still waits when its frames end).
//
// A replay runs the town as the play scene's running step does, frame by frame: the route's
// keys held and pressed as a script's are (a press is held for one frame), the rules in
// DrawField, the purge, the clock. Nothing is traced, heard or shown: the town plays with
// PlayMode.measuring set, which hands every goal and miss to the replay alone. Every replay
// starts its town with the random generator at the seed given, as test play from the editor
// does. The stage, the view, the play record, the run's child and speed and the generator
// belong to the measurement while it runs and are given back when it ends. The game's clock
// is held (HeldClock) at each replayed frame, one frame interval a frame, and the captions
// draw apart from the town's generator, as over test play's town.
//
// One difference from a scripted run of the whole game (tests/stages/slack.cmake): a replay
// is not cut at the script's frame budget ("# frames N", which counts the setup's frames as
// well); the stage's time limit ends it. A route that wins only after the budget loses there
// ("no goal in N frames") and wins here.
//
// The figures of the levels: a stage of the game must tolerate 25 frames on Easy, 15 on
// Normal and 10 on Hard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/stage.h"

namespace slack {

constexpr int32_t kLevelFigures[3] = {25, 15, 10};

// A solution script as far as a replay of its route needs it.
struct Route {
  enum Kind : uint8_t { Down, Up, Press, Wait };
  struct Item {
    Kind kind = Down;
    uint32_t offset = 0;  // frames after the last wait (the town's first frame for the first ones)
    int key = 0;          // a key code 1..255
    std::string text;     // Wait: the event awaited ("child 5 3")
  };
  int32_t child = 0;        // 1: the girl was chosen at the setup (Right before the first Enter)
  int32_t speed = 0;        // 1: fast (Right before the second Enter)
  uint32_t frames = 6000;   // the script's "# frames N" budget (bounds a replay held paused)
  std::vector<Item> items;  // after "wait step 3", in order
};
// Reads a solution script; false with `error` when it has no "wait step 3" line or its route
// holds a line a replay cannot play (an absolute frame, a pointer, an unknown key).
bool ParseRoute(const std::string& script, Route* out, std::string* error);

// How one replay ended.
struct Outcome {
  bool won = false;
  std::string how;  // "goal", "miss CAUSE", "stall" (a wait left unmet) or "no goal"
};

// One replay of `route` on `stage` started `delay` frames late, run to its end.
Outcome Replay(const StageData& stage, const Route& route, uint32_t delay, uint32_t seed);

// The measurement, replay by replay from delay 0 up to `upTo`, in slices of town frames so
// that a scene can run it a little each frame. Begin takes the game's state over; Step runs
// at most `frameBudget` town frames and is true once the measurement has ended (a replay
// lost, or every delay up to upTo won), when the state is given back; Cancel gives it back
// at once.
class Measure {
 public:
  Measure() = default;
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  ~Measure() { Cancel(); }
  // `from`: the first delay replayed (0 for a slack; the delays below it count as won).
  void Begin(const StageData& stage, const Route& route, uint32_t upTo, uint32_t seed, uint32_t from = 0);
  bool Step(uint32_t frameBudget);
  void Cancel();
  bool Running() const { return running_; }
  bool Done() const { return done_; }
  // The delay being replayed now (while running).
  uint32_t Delay() const { return delay_; }
  // Once done: the slack (-1 when the route already loses on time), whether every delay up
  // to upTo won (the slack is then upTo or more), and how the first lost delay lost.
  int32_t Slack() const { return slack_; }
  bool AllWon() const { return allWon_; }
  const std::string& LostTo() const { return lostTo_; }
  // How the last replay that ended went.
  const Outcome& Last() const { return last_; }

 private:
  struct Saved;
  void StartReplay();
  void Finish();
  StageData stage_;
  Route route_;
  uint32_t upTo_ = 0, seed_ = 0, delay_ = 0;
  bool running_ = false, done_ = false, replaying_ = false, allWon_ = false;
  int32_t slack_ = -1;
  std::string lostTo_;
  Outcome last_;
  Saved* saved_ = nullptr;
};

// The whole measurement at once (tests, tools).
struct Result {
  int32_t slack = -1;
  bool allWon = false;
  std::string lostTo;
};
Result MeasureSlack(const StageData& stage, const Route& route, uint32_t upTo, uint32_t seed);

}  // namespace slack
