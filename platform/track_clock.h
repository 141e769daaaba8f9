// The timing of a music device apart from its audio, shared by the SDL and browser backends:
// when a started track reaches its natural end (its MIDI playing time after "play", on the
// backend's frame clock, the same figure the headless backend counts), whether a "play" that
// follows the end notice continues the track as its loop, and (for the browser, which
// schedules the loop's copy itself) when that copy is due. Clock values are 32-bit
// milliseconds that may wrap.
#pragma once

#include <cstdint>

class TrackClock {
 public:
  // How long before the end the loop's copy is scheduled, and how long after the end a play
  // of the same track still counts as its loop.
  static constexpr uint32_t kLoopLeadMs = 80;
  static constexpr uint32_t kLoopGraceMs = 150;

  // A track of `lengthMs` is opened (nothing plays yet); a negative length opens nothing.
  void Open(int64_t lengthMs);
  // Nothing is open or playing any more: no end is ever reported for what was.
  void Close();
  bool IsOpen() const { return lengthMs_ >= 0; }
  int64_t LengthMs() const { return lengthMs_; }

  enum class Start { None, Fresh, Loop };
  // "play" at `now`: None when nothing is open; Loop when the open track ended at most
  // kLoopGraceMs ago (it then counts from that exact end); Fresh otherwise.
  Start Play(uint32_t now);

  struct Due {
    bool queueLoop = false;  // schedule the loop's copy now (only with `audio`)
    bool ended = false;      // the natural end came: report it, once
    bool dropLoop = false;   // the end passed without a play: the scheduled copy goes
  };
  Due Poll(uint32_t now, bool audio);

  // The clock value at which Poll next has something to do, or 0 when nothing waits.
  uint32_t NextDue(bool audio) const;
  bool Playing() const { return playing_; }
  uint32_t StartedAt() const { return startedAt_; }

 private:
  int64_t lengthMs_ = -1;
  bool playing_ = false;
  uint32_t startedAt_ = 0;
  bool loopQueued_ = false;
  bool ended_ = false;  // reached its end within the grace time, no play since
  uint32_t endedAt_ = 0;
};
