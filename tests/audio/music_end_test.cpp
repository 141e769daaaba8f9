// What the natural end of each track does (headless): the logo voice after the logo tune, a
// restart from the first note for the looping tracks, nothing for the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/music.h"
#include "audio/options.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/support/game_harness.h"
#include "tests/support/trace_capture.h"

namespace {

// Lets ten minutes pass (longer than any track) and takes the end notices now queued.
int EndsAfterTenMinutes() {
  HeadlessAdvanceClock(600000);
  int ends = 0;
  PlatformMessage m;
  while (PlatformPeekMessage() && PlatformGetMessage(&m)) ends += m.type == PM_MUSICNOTIFY && m.value == 1;
  return ends;
}

TEST(MusicEnd, EveryTrackDoesWhatItsRowSays) {
  GameHarness game({"--trace"});
  game.Boot();
  Options.bgmOn = 1;
  Options.seOn = 1;
  struct Case {
    int track;
    bool loops;
    bool logoVoice;
  } cases[] = {
      {1, false, true},   {2, true, false},   {3, true, false},   {4, false, false},
      {5, true, false},   {7, true, false},   {8, true, false},   {9, false, false},
      {10, false, false}, {11, false, false}, {12, false, false}, {13, false, false},
  };
  TraceCapture trace;
  for (const Case& c : cases) {
    SCOPED_TRACE("track " + std::to_string(c.track));
    PlayMusic(c.track);
    ASSERT_EQ(EndsAfterTenMinutes(), 1) << "the track did not play to its end";
    trace.Start();
    OnMusicEnd();
    bool voice = false;
    for (const auto& [frame, text] : trace.Take()) voice = voice || text == "sound 16";
    trace.Stop();
    EXPECT_EQ(voice, c.logoVoice);
    EXPECT_EQ(EndsAfterTenMinutes(), c.loops ? 1 : 0) << "restarted from the first note";
  }
  PlayMusic(9);
}

}  // namespace

namespace {

// A track that was replaced or stopped never reports an end: the ready tune replaced by the
// play tune ends once (the play tune's end), and with music off PlayMusic only stops what
// played, remembering the new track.
TEST(MusicEnd, AReplacedOrStoppedTrackNeverEnds) {
  GameHarness game({"--trace"});
  game.Boot();
  Options.bgmOn = 1;
  TraceCapture trace;
  trace.Start();
  PlayMusic(kMusicReady);
  EXPECT_EQ(EndsAfterTenMinutes(), 1) << "the ready tune did not end on its own";
  PlayMusic(kMusicReady);
  PlayMusic(kMusicPlay);
  EXPECT_EQ(EndsAfterTenMinutes(), 1);  // only the play tune's
  PlayMusic(kMusicPlay);
  Options.bgmOn = 0;
  PlayMusic(kMusicStageClear);
  EXPECT_EQ(EndsAfterTenMinutes(), 0);
  OnMusicEnd();  // the stage-clear tune (the current track) does not loop: nothing starts
  EXPECT_EQ(EndsAfterTenMinutes(), 0);
  std::vector<std::string> music;
  for (const auto& [frame, text] : trace.Take())
    if (text.rfind("music ", 0) == 0) music.push_back(text);
  trace.Stop();
  EXPECT_EQ(music, (std::vector<std::string>{"music 7", "music 7", "music 8", "music 8"}));  // none with music off
  Options.bgmOn = 1;
}

}  // namespace
