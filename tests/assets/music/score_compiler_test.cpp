// The score compiler: the variable-length numbers of the file format, and the constructs of
// the score language whose timing is easy to get wrong (ties, repeats, triplets, sticky
// octaves and durations, transposition), checked on the compiled notes and the written file.
#include <gtest/gtest.h>

#include "music/score.h"
#include "smf_reader.h"

namespace {

// A variable-length number carries seven bits a byte, highest group first, with the top bit set on
// every byte but the last. So 8191 = 63 * 128 + 127 becomes 0xBF 0x7F, and 0x0FFFFFFF, 28 one
// bits, is the largest value that fits four bytes.
TEST(ScoreVlq, EncodesEdgeValues) {
  struct Case {
    uint32_t v;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x81, 0x00}},
      {8191, {0xBF, 0x7F}},
      {16384, {0x81, 0x80, 0x00}},
      {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    music::AppendVlq(out, c.v);
    EXPECT_EQ(out, c.bytes) << c.v;
  }
}

// One part "p" in 4/4 at 120, gate 100 so that note lengths are exact.
std::string Score(const std::string& music, const std::string& extra = "") {
  return "tempo 120\ntime 4/4\npart p ch=1 prog=flute gate=100\npart d ch=10\n" + extra + "section s\n  p: " + music +
         "\nend\nsong: s\n";
}

// Changes the first occurrence only. `from` must occur in `s`: otherwise find gives npos and
// replace throws std::out_of_range.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  return s.replace(s.find(from), from.size(), to);
}

// Start and length are in ticks, 480 to a quarter note; key is the MIDI number, with c4 = 60.
struct N {
  uint32_t start, length;
  int key;
};

// `length` is that of the whole song, trailing rests included; the default 1920 is one 4/4 bar, 4
// * 480.
struct LayoutCase {
  const char* what;
  std::string score;
  std::vector<N> notes;
  uint32_t length = 1920;
};

TEST(ScoreLayout, PlacesNotesWhereTheScoreSays) {
  // In the triplet case each eighth of 240 ticks shrinks to 160, so three fill 480; f4 then lasts
  // 480, not the eighth set inside the group. The summed duration 4.+16 is 720 + 120 = 840. In the
  // phrase case ^+2 raises only the use it is attached to: 62, then 60 again.
  const LayoutCase cases[] = {
      {"tie joins two notes into one", Score("c4/4~ c4/8 r/8 r/2 |"), {{0, 720, 60}}},
      {"tie across a bar line", Score("r/2 r/4 e4/4~ | e4/2 r/2 |"), {{1440, 1440, 64}}, 3840},
      {"repeat", Score("(c4/8 d4)*2 r/2 |"), {{0, 240, 60}, {240, 240, 62}, {480, 240, 60}, {720, 240, 62}}},
      {"nested repeat",
       Score("((c4/16)*2 r/8)*2 r/2 |"),
       {{0, 120, 60}, {120, 120, 60}, {480, 120, 60}, {600, 120, 60}}},
      {"triplet, and the duration after it",
       Score("t3(c4/8 d4 e4) f4 r/2 |"),
       {{0, 160, 60}, {160, 160, 62}, {320, 160, 64}, {480, 480, 65}}},
      {"sticky octave, duration and accidentals",
       Score("c#5/8 d eb b4/4. r/4 |"),
       {{0, 240, 73}, {240, 240, 74}, {480, 240, 75}, {720, 720, 71}}},
      {"dotted and summed durations", Score("g4/4.+16 r/16 r/2 |"), {{0, 840, 67}}},
      {"chord", Score("[c4 e4 g4]/2 r/2 |"), {{0, 960, 60}, {0, 960, 64}, {0, 960, 67}}},
      {"phrase transposed", Score("$m^+2 $m r/2 |", "phrase m: c4/4\n"), {{0, 480, 62}, {480, 480, 60}}},
      {"staccato halves the sound, not the step", Score("c4/4' d4/4 r/2 |"), {{0, 240, 60}, {480, 480, 62}}},
  };
  for (const LayoutCase& c : cases) {
    music::Song song;
    std::string error;
    ASSERT_TRUE(music::Compile(c.score, "t.score", song, error)) << c.what << ": " << error;
    const std::vector<music::Note>& got = song.tracks[0].notes;
    // Stops the test on a wrong count, so the loop below can't index past the end of c.notes.
    ASSERT_EQ(got.size(), c.notes.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].start, c.notes[i].start) << c.what << ", note " << i;
      EXPECT_EQ(got[i].length, c.notes[i].length) << c.what << ", note " << i;
      EXPECT_EQ(got[i].key, c.notes[i].key) << c.what << ", note " << i;
    }
    EXPECT_EQ(song.length, c.length) << c.what;
  }
}

// The song plays s twice, the second time an octave down: c4 goes from 60 to 48 at tick 1920,
// while the kick on channel 10 stays on key 36.
TEST(ScoreLayout, SongTranspositionLeavesDrumsAlone) {
  const std::string text =
      "tempo 120\ntime 4/4\npart p ch=1 gate=100\npart d ch=10\n"
      "section s\n  p: c4/1 |\n  d: kick/1 |\nend\nsong: s s^-12\n";
  music::Song song;
  std::string error;
  ASSERT_TRUE(music::Compile(text, "t.score", song, error)) << error;
  ASSERT_EQ(song.tracks[0].notes.size(), 2u);
  EXPECT_EQ(song.tracks[0].notes[1].key, 48);
  EXPECT_EQ(song.tracks[0].notes[1].start, 1920u);
  ASSERT_EQ(song.tracks[1].notes.size(), 2u);
  EXPECT_EQ(song.tracks[1].notes[1].key, 36);
}

TEST(ScoreErrors, NameTheFaultAndTheLine) {
  struct Case {
    const char* what;
    std::string score;
    const char* message;
  };
  // Some cases sit just past a limit: g#9 would be key 128, and vol=120 is below 127 until the
  // level raises it. The repeat of nothing adds no ticks, so a check on song length alone would
  // not stop its 999 * 999 * 999 rounds. The same count of r/64, 30 ticks each, exceeds 32 bits.
  const Case cases[] = {
      {"bar too short", Score("c4/4 d4 e4 | f4/1 |"), "t.score:6: part p: bar line 1440 ticks (3/4) into bar 1"},
      {"tie to another note", Score("c4/4~ d4/4 r/2 |"), "a tie (~) is not followed by the same note"},
      {"tie at the end", Score("r/2. c4/4~ |"), "ends on a tie"},
      {"parts of unequal length",
       "tempo 120\ntime 4/4\npart a ch=1\npart b ch=2\nsection s\n  a: c4/1 |\n  b: c4/2\nend\nsong: s\n",
       "section s: part b lasts 960 ticks but part a lasts 1 bar"},
      {"unknown phrase", Score("$nothing r/1 |"), "no phrase named \"nothing\""},
      {"phrase that uses itself", Score("$a |", "phrase a: c4/4 $a\n"), "nest too deep"},
      {"bad note value", Score("c4/3 |"), "must be 1, 2, 4, 8, 16, 32 or 64"},
      {"unclosed group", Score("(c4/4 d4 |"), "never closed"},
      {"out of MIDI range", Score("g#9/4 r/2. |"), "out of the MIDI range"},
      {"volume above the top at the score's level", Replace(Score("c4/1 |", "level 6\n"), "gate=100", "vol=120"),
       "above 127"},
      {"runaway repeat of nothing", Score("((((gate=50)*999)*999)*999) r/1 |"), "far too long"},
      {"runaway repeat of music", Score("(((r/64)*999)*999)*999 |"), "far too long"},
      {"song names a missing section", "tempo 120\npart a ch=1\nsong: x\n", "section \"x\", which is not defined"},
  };
  for (const Case& c : cases) {
    music::Song song;
    std::string error;
    EXPECT_FALSE(music::Compile(c.score, "t.score", song, error)) << c.what;
    // Matches a fragment, so most cases leave the file and line prefix unchecked.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": got \"" << error << "\"";
  }
}

// A key struck again at the moment it is released must be released first, or the synthesiser
// would silence the new note at once.
TEST(ScoreFile, ReleasesBeforeRestrikingAndEndsEveryTrackTogether) {
  // Four quarters at tempo 100 take 4 * 0.6 = 2.4 seconds. MIDI players assume 120 when no tempo
  // is given, so a lost tempo event would show up as 2.0.
  const std::string text = Replace(Score("c4/4 c4/4 c4/2 |"), "tempo 120", "tempo 100");
  music::Song song;
  std::string error;
  ASSERT_TRUE(music::Compile(text, "t.score", song, error)) << error;
  smfcheck::File f;
  ASSERT_TRUE(smfcheck::Read(music::WriteSmf(song), f, error)) << error;
  // Part d has no music in this score but still gets its track, ending at the same tick as the
  // others.
  ASSERT_EQ(f.tracks.size(), 3u);  // tempo track and two parts
  EXPECT_EQ(f.division, music::kTicksPerQuarter);
  for (const smfcheck::Track& t : f.tracks) EXPECT_EQ(t.endTick, 1920u);
  EXPECT_NEAR(smfcheck::Seconds(f), 2.4, 1e-6);
  EXPECT_NEAR(song.Seconds(), 2.4, 1e-6);

  std::vector<std::pair<uint32_t, bool>> keyEvents;  // tick, on
  for (const smfcheck::Event& e : f.tracks[1].events) {
    if ((e.status & 0xF0) == 0x90 && e.data[1] > 0) keyEvents.push_back({e.tick, true});
    // A note-on with velocity 0 is also a release in MIDI, so the writer may use either form.
    if ((e.status & 0xF0) == 0x80 || ((e.status & 0xF0) == 0x90 && e.data[1] == 0))
      keyEvents.push_back({e.tick, false});
  }
  // The events are compared in file order, unsorted: at ticks 480 and 960 the release has to come
  // before the new strike.
  const std::vector<std::pair<uint32_t, bool>> expected = {{0, true},    {480, false}, {480, true},
                                                           {960, false}, {960, true},  {1920, false}};
  EXPECT_EQ(keyEvents, expected);
}

}  // namespace
