// The game's twelve music files as the build made them: each must be a well-formed standard
// MIDI file whose length suits the moment it plays in, that sets up its own instruments,
// leaves no note hanging, stays in playable ranges, and, if it loops, ends on a bar line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "smf_reader.h"

namespace {

struct Role {
  const char* file;
  double minSeconds, maxSeconds;
  bool loops;  // restarted from its beginning when it ends
};

// Lengths by what the music accompanies: the logo waits for the logo jingle; the start
// jingle, the title, setup, high-score and play themes loop; goal, miss and continue are
// short jingles; the ending walk needs music that does not run out early; the staff roll
// (ten pages standing seven seconds each while their headings fly in and out, then the
// maker's name for nine seconds: about a hundred seconds) should neither run out before
// it nor be cut off long before its last chord by the title's music.
const Role kRoles[] = {
    {"Logo.mid", 2.0, 4.0, false},      {"opening.mid", 30.0, 120.0, true},  {"m_select.mid", 20.0, 90.0, true},
    {"Config.mid", 15.0, 90.0, false},  {"Hi_Score.mid", 20.0, 90.0, true},  {"bStart.mid", 4.0, 20.0, true},
    {"Main.mid", 60.0, 180.0, true},    {"sclear.mid", 2.5, 8.0, false},     {"Miss.mid", 1.5, 5.0, false},
    {"continue.mid", 3.0, 12.0, false}, {"Ending.mid", 100.0, 240.0, false}, {"Staff.mid", 100.0, 110.0, false},
};

std::vector<uint8_t> Load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class MusicFile : public ::testing::TestWithParam<Role> {
 protected:
  void SetUp() override {
    const std::string path = std::string(OLV2_GAME_DIR) + "/Midi/" + GetParam().file;
    const std::vector<uint8_t> bytes = Load(path);
    ASSERT_FALSE(bytes.empty()) << path << " is missing";
    std::string error;
    ASSERT_TRUE(smfcheck::Read(bytes, smf_, error)) << path << ": " << error;
  }
  smfcheck::File smf_;
};

TEST_P(MusicFile, IsFormatOneWithATempoTrackAndMusic) {
  EXPECT_EQ(smf_.format, 1);
  ASSERT_GE(smf_.tracks.size(), 2u);
  bool tempo = false, timeSig = false;
  for (const smfcheck::Event& e : smf_.tracks[0].events) {
    tempo = tempo || (e.status == 0xFF && e.meta == 0x51 && e.tick == 0);
    timeSig = timeSig || (e.status == 0xFF && e.meta == 0x58 && e.tick == 0);
    EXPECT_TRUE(e.status == 0xFF) << "channel data in the tempo track";
  }
  EXPECT_TRUE(tempo) << "no tempo at the start";
  EXPECT_TRUE(timeSig) << "no time signature at the start";
  size_t notes = 0;
  for (const smfcheck::Track& t : smf_.tracks)
    for (const smfcheck::Event& e : t.events) notes += (e.status & 0xF0) == 0x90 && e.data[1] > 0;
  EXPECT_GE(notes, 20u);
}

TEST_P(MusicFile, LengthSuitsItsRole) {
  const double s = smfcheck::Seconds(smf_);
  EXPECT_GE(s, GetParam().minSeconds);
  EXPECT_LE(s, GetParam().maxSeconds);
}

TEST_P(MusicFile, EveryNoteEndsAndNoKeyIsStruckTwiceWhileDown) {
  for (size_t t = 0; t < smf_.tracks.size(); ++t) {
    std::map<int, uint32_t> down;  // channel * 128 + key -> tick of its note-on
    for (const smfcheck::Event& e : smf_.tracks[t].events) {
      const uint8_t hi = e.status & 0xF0;
      if (hi != 0x80 && hi != 0x90) continue;
      const int id = (e.status & 0x0F) * 128 + e.data[0];
      if (hi == 0x90 && e.data[1] > 0) {
        EXPECT_FALSE(down.count(id)) << "track " << t << " key " << int(e.data[0]) << " struck again at tick " << e.tick
                                     << " while still down";
        down[id] = e.tick;
      } else {
        EXPECT_TRUE(down.count(id)) << "track " << t << " releases key " << int(e.data[0]) << " at tick " << e.tick
                                    << " that is not down";
        down.erase(id);
      }
    }
    for (auto& [id, tick] : down)
      ADD_FAILURE() << "track " << t << " key " << id % 128 << " from tick " << tick << " never ends";
  }
}

// A file that loops must choose its own instruments: otherwise it would sound with whatever
// the previous track left on each channel.
TEST_P(MusicFile, SetsEachChannelsProgramBeforeItsFirstNote) {
  std::map<int, uint32_t> program;  // channel -> tick of its first program change
  std::map<int, uint32_t> firstNote;
  for (const smfcheck::Track& t : smf_.tracks)
    for (const smfcheck::Event& e : t.events) {
      const int ch = e.status & 0x0F;
      if ((e.status & 0xF0) == 0xC0 && !program.count(ch)) program[ch] = e.tick;
      if ((e.status & 0xF0) == 0x90 && e.data[1] > 0 && !firstNote.count(ch)) firstNote[ch] = e.tick;
    }
  for (auto& [ch, tick] : firstNote) {
    if (ch == 9) continue;  // the percussion channel has its fixed kit
    ASSERT_TRUE(program.count(ch)) << "channel " << ch + 1 << " plays without a program change";
    EXPECT_EQ(program[ch], 0u) << "channel " << ch + 1;
  }
}

TEST_P(MusicFile, KeysLieInPlayableRanges) {
  for (const smfcheck::Track& t : smf_.tracks)
    for (const smfcheck::Event& e : t.events) {
      if ((e.status & 0xF0) != 0x90 || e.data[1] == 0) continue;
      const int key = e.data[0];
      if ((e.status & 0x0F) == 9) {
        EXPECT_TRUE(key >= 35 && key <= 81) << "no General MIDI drum on key " << key;
      } else {
        EXPECT_TRUE(key >= 28 && key <= 108) << "key " << key << " at tick " << e.tick << " is out of range";
      }
    }
}

class LoopingMusicFile : public MusicFile {};

TEST_P(LoopingMusicFile, EndsOnABarLine) {
  int beats = 4, unitLog2 = 2;
  for (const smfcheck::Event& e : smf_.tracks[0].events)
    if (e.status == 0xFF && e.meta == 0x58 && e.tick == 0) beats = e.data[0], unitLog2 = e.data[1];
  const uint32_t bar = uint32_t(smf_.division) * 4 * uint32_t(beats) >> unitLog2;
  const uint32_t end = smfcheck::LastTick(smf_);
  EXPECT_EQ(end % bar, 0u) << "the loop joins " << end % bar << " ticks into a bar";
  for (const smfcheck::Track& t : smf_.tracks) EXPECT_EQ(t.endTick, end) << "tracks end at different ticks";
}

std::string RoleName(const ::testing::TestParamInfo<Role>& info) {
  const std::string n = info.param.file;
  return n.substr(0, n.find('.'));
}

std::vector<Role> Looping() {
  std::vector<Role> r;
  for (const Role& role : kRoles)
    if (role.loops) r.push_back(role);
  return r;
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicFile, ::testing::ValuesIn(kRoles), RoleName);
INSTANTIATE_TEST_SUITE_P(Tracks, LoopingMusicFile, ::testing::ValuesIn(Looping()), RoleName);

// The reader itself must refuse damaged files, or the checks above would pass on nothing.
TEST(SmfReader, RefusesDamagedFiles) {
  const std::vector<uint8_t> good = {
      'M',  'T',  'h',  'd',  0, 0, 0,  6,    0,    1,    0,    1,    0x01, 0xE0, 'M',
      'T',  'r',  'k',  0,    0, 0, 16, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // tempo 500000
      0x00, 0x90, 0x3C, 0x40,                                                      // key on
      0x83, 0x60, 0x3C, 0x00,  // 480 later, running status, velocity 0
      0x00, 0xFF, 0x2F, 0x00,
  };
  smfcheck::File f;
  std::string error;
  // The good file is 20 bytes of track, so its chunk length is fixed up here.
  std::vector<uint8_t> ok = good;
  ok[21] = uint8_t(ok.size() - 22);
  ASSERT_TRUE(smfcheck::Read(ok, f, error)) << error;
  EXPECT_EQ(smfcheck::LastTick(f), 480u);
  EXPECT_DOUBLE_EQ(smfcheck::Seconds(f), 0.5);

  struct Damage {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;  // replaces bytes from `at`; empty: cut the file there
  };
  const Damage damages[] = {
      {"chunk longer than the file", 21, {0x40}},
      {"no end-of-track", 36, {}},
      {"five-byte delta time", 31, {0x83, 0x80, 0x80, 0x80}},
      {"status byte as data", 34, {0x90}},
      {"not a track chunk", 14, {'M', 'T', 'r', 'x'}},
      {"SMPTE division", 12, {0xE7}},
  };
  for (const Damage& d : damages) {
    std::vector<uint8_t> bad = ok;
    if (d.bytes.empty()) {
      bad.resize(d.at);
      bad[21] = uint8_t(bad.size() - 22);
    } else {
      std::copy(d.bytes.begin(), d.bytes.end(), bad.begin() + long(d.at));
    }
    EXPECT_FALSE(smfcheck::Read(bad, f, error)) << d.what;
  }
  std::vector<uint8_t> trailing = ok;
  trailing.insert(trailing.end() - 0, {0x00, 0x90, 0x3C, 0x40});
  trailing[21] = uint8_t(trailing.size() - 22);
  EXPECT_FALSE(smfcheck::Read(trailing, f, error)) << "events after end-of-track";
}

}  // namespace
