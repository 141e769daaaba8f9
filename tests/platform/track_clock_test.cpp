// The music timing of the SDL and browser devices: the end notice exactly at the MIDI length after "play", once,
// never for a track closed or replaced; a play from the notice continues as a gapless loop
// counted from the exact end; the loop's copy scheduled ahead only where audio plays.
#include "platform/track_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int64_t kLength = 5000;

// Polls every `step` ms from `from` to `to` (inclusive) and returns the clock values at
// which an end was reported.
std::vector<uint32_t> EndsBetween(TrackClock& c, uint32_t from, uint32_t to, uint32_t step, bool audio = true) {
  std::vector<uint32_t> ends;
  for (uint32_t t = from; int32_t(to - t) >= 0; t += step)
    if (c.Poll(t, audio).ended) ends.push_back(t);
  return ends;
}

TEST(TrackClock, EndReportedOnceAtTheLengthAfterPlay) {
  // Start values include one just below the 32-bit wrap of the millisecond clock.
  for (const uint32_t start : {1000000u, 0xFFFFF000u}) {
    TrackClock c;
    c.Open(kLength);
    ASSERT_EQ(c.Play(start), TrackClock::Start::Fresh);
    EXPECT_EQ(c.NextDue(false), start + uint32_t(kLength));
    EXPECT_EQ(EndsBetween(c, start, start + uint32_t(kLength) + 3000, 1),
              std::vector<uint32_t>{start + uint32_t(kLength)})
        << "start " << start;
    EXPECT_FALSE(c.Playing());
  }
}

TEST(TrackClock, NoEndForATrackClosedReplacedOrNeverPlayed) {
  struct Case {
    const char* what;
    void (*after)(TrackClock&);
  };
  const Case cases[] = {
      {"closed", [](TrackClock& c) { c.Close(); }},
      {"another opened", [](TrackClock& c) { c.Open(kLength * 2); }},
      {"not a MIDI file opened", [](TrackClock& c) { c.Open(-1); }},
  };
  for (const Case& k : cases) {
    TrackClock c;
    c.Open(kLength);
    c.Play(0);
    k.after(c);
    EXPECT_TRUE(EndsBetween(c, 0, 3 * kLength, 7).empty()) << k.what;
    EXPECT_EQ(c.NextDue(true), 0u) << k.what;
  }
  TrackClock c;
  EXPECT_EQ(c.Play(10), TrackClock::Start::None) << "nothing open";
  c.Open(kLength);
  EXPECT_TRUE(EndsBetween(c, 0, 3 * kLength, 7).empty()) << "opened, never played";
}

TEST(TrackClock, PlayFromTheNoticeLoopsFromTheExactEnd) {
  TrackClock c;
  c.Open(kLength);
  c.Play(1000);
  // The loop seen late (a slow frame): still counted from the exact end, so ends do not drift.
  ASSERT_TRUE(c.Poll(1000 + kLength + 12, true).ended);
  EXPECT_EQ(c.Play(1000 + kLength + 30), TrackClock::Start::Loop);
  EXPECT_EQ(c.StartedAt(), 1000u + kLength);
  EXPECT_EQ(EndsBetween(c, 1000 + kLength + 31, 1000 + 3 * kLength, 1), std::vector<uint32_t>{1000 + 2 * kLength});
  // A play after the grace time is a fresh start, counted from then.
  c.Poll(1000 + 2 * kLength + TrackClock::kLoopGraceMs + 1, true);
  EXPECT_EQ(c.Play(1000 + 2 * kLength + TrackClock::kLoopGraceMs + 1), TrackClock::Start::Fresh);
  EXPECT_EQ(c.StartedAt(), 1000u + 2 * kLength + TrackClock::kLoopGraceMs + 1);
  // Reopening the same file is not a loop either.
  TrackClock d;
  d.Open(kLength);
  d.Play(0);
  ASSERT_TRUE(d.Poll(kLength, true).ended);
  d.Open(kLength);
  EXPECT_EQ(d.Play(kLength + 1), TrackClock::Start::Fresh);
}

TEST(TrackClock, LoopCopyScheduledAheadWithAudioAndDroppedWithoutAPlay) {
  TrackClock c;
  c.Open(kLength);
  c.Play(0);
  const uint32_t lead = uint32_t(kLength) - TrackClock::kLoopLeadMs;
  EXPECT_EQ(c.NextDue(true), lead);
  EXPECT_FALSE(c.Poll(lead - 1, true).queueLoop);
  EXPECT_TRUE(c.Poll(lead, true).queueLoop);
  EXPECT_FALSE(c.Poll(lead + 1, true).queueLoop) << "scheduled once";
  EXPECT_EQ(c.NextDue(true), uint32_t(kLength));
  ASSERT_TRUE(c.Poll(kLength, true).ended);
  // No play follows: the copy goes once the grace time is over, and then nothing waits.
  EXPECT_FALSE(c.Poll(kLength + TrackClock::kLoopGraceMs, true).dropLoop);
  EXPECT_EQ(c.NextDue(true), uint32_t(kLength) + TrackClock::kLoopGraceMs + 1);
  EXPECT_TRUE(c.Poll(kLength + TrackClock::kLoopGraceMs + 1, true).dropLoop);
  EXPECT_EQ(c.NextDue(true), 0u);
  // Without audio nothing is scheduled, but the end still comes on time.
  TrackClock m;
  m.Open(kLength);
  m.Play(0);
  bool queued = false;
  for (uint32_t t = 0; t < uint32_t(kLength); t += 5) queued = queued || m.Poll(t, false).queueLoop;
  EXPECT_FALSE(queued);
  EXPECT_TRUE(m.Poll(kLength, false).ended);
}

}  // namespace
