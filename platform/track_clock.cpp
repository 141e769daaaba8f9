/*
 * Turns clock readings into track events. Play fixes the start, Poll reports each due event once,
 * and NextDue tells when to poll again.
 */
#include "platform/track_clock.h"

void TrackClock::Open(int64_t lengthMs) {
  *this = TrackClock{};
  lengthMs_ = lengthMs < 0 ? -1 : lengthMs;
}

void TrackClock::Close() { *this = TrackClock{}; }

TrackClock::Start TrackClock::Play(uint32_t now) {
  if (!IsOpen()) return Start::None;
  const bool loop = ended_ && now - endedAt_ <= kLoopGraceMs;
  startedAt_ = loop ? endedAt_ : now;
  playing_ = true;
  loopQueued_ = false;
  ended_ = false;
  return loop ? Start::Loop : Start::Fresh;
}

TrackClock::Due TrackClock::Poll(uint32_t now, bool audio) {
  Due due;
  if (ended_ && now - endedAt_ > kLoopGraceMs) {
    ended_ = false;
    due.dropLoop = true;
  }
  if (!playing_) return due;
  const uint32_t end = startedAt_ + uint32_t(lengthMs_);
  // The signed difference survives the clock's wrap: end 20 and now 0xFFFFFFF6 give 30, within the
  // lead.
  if (audio && !loopQueued_ && int32_t(end - now) <= int32_t(kLoopLeadMs)) {
    loopQueued_ = true;
    due.queueLoop = true;
  }
  if (int32_t(now - end) >= 0) {
    playing_ = false;
    ended_ = true;
    // Keeps the exact end, not the later poll time, so loops do not drift.
    endedAt_ = end;
    due.ended = true;
  }
  return due;
}

uint32_t TrackClock::NextDue(bool audio) const {
  // One past the grace, as Poll drops the loop only beyond 150 ms.
  if (!playing_) return ended_ ? endedAt_ + kLoopGraceMs + 1 : 0;
  const uint32_t end = startedAt_ + uint32_t(lengthMs_);
  return loopQueued_ || !audio ? end : end - kLoopLeadMs;
}
