// The real music device (the rendered Ogg tracks through SDL2_mixer's decoder) on SDL's
// "disk" audio driver, which writes the mixed output to a file. It sleeps 2 ms after each
// 23 ms buffer, so the music runs about ten times faster than real time while the file stays
// small (a few MB a test). Each fixture track is a MIDI file (its length is the track's) and
// beside it the rendered file, a tone encoded by the build's Ogg encoder with the loop point
// the build gives every track.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/ext_config.h"
#include "platform/midi_length.h"
#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace {

// A format-0 MIDI file: one note of `noteTicks` at the start, then silence up to `endTicks`
// (96 ticks a quarter note at 120 bpm: 192 ticks a second).
std::vector<uint8_t> Midi(uint32_t noteTicks, uint32_t endTicks) {
  std::vector<uint8_t> t;
  auto vlq = [&](uint32_t v) {
    uint8_t b[5];
    int n = 0;
    b[n++] = v & 0x7F;
    while (v >>= 7) b[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n) t.push_back(b[--n]);
  };
  vlq(0), t.insert(t.end(), {0xFF, 0x51, 3, 0x07, 0xA1, 0x20});  // 500000 us a quarter
  vlq(0), t.insert(t.end(), {0x90, 60, 110});
  vlq(noteTicks), t.insert(t.end(), {0x80, 60, 0});
  vlq(endTicks - noteTicks), t.insert(t.end(), {0xFF, 0x2F, 0});
  std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
  const uint32_t n = uint32_t(t.size());
  f.insert(f.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
  f.insert(f.end(), t.begin(), t.end());
  return f;
}

void Put(const std::filesystem::path& p, const void* data, size_t size) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(static_cast<const char*>(data), std::streamsize(size));
}

// A 44.1 kHz mono WAV: a 440 Hz tone for `toneMs`, silence up to `endMs`, then `tailMs` of
// the tone at `tailLevel` (a release).
std::vector<uint8_t> Wav(int toneMs, int endMs, int tailMs, int tailLevel) {
  const uint32_t tone = uint32_t(toneMs) * 441 / 10, end = uint32_t(endMs) * 441 / 10;
  const uint32_t frames = end + uint32_t(tailMs) * 441 / 10;
  std::vector<uint8_t> w;
  auto u32 = [&](uint32_t v) { w.insert(w.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); };
  auto u16 = [&](uint32_t v) { w.insert(w.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  w.insert(w.end(), {'R', 'I', 'F', 'F'}), u32(36 + frames * 2), w.insert(w.end(), {'W', 'A', 'V', 'E'});
  w.insert(w.end(), {'f', 'm', 't', ' '}), u32(16), u16(1), u16(1), u32(44100), u32(88200), u16(2), u16(16);
  w.insert(w.end(), {'d', 'a', 't', 'a'}), u32(frames * 2);
  for (uint32_t i = 0; i < frames; ++i)
    u16(uint16_t(int16_t(std::lround((i < tone   ? 9000.0
                                      : i >= end ? tailLevel
                                                 : 0.0) *
                                     std::sin(2 * M_PI * 440.0 * i / 44100.0)))));
  return w;
}

class MusicDevice : public ::testing::Test {
 protected:
  // The disk driver's pause after each buffer in ms; null: the buffer's own duration (real time).
  virtual const char* DiskDelay() const { return "2"; }
  void SetUp() override {
    // The tracks are found under the data folder, the current directory: Midi/<name>.mid
    // and Music/<name>.ogg.
    std::filesystem::create_directories(dir / "Midi");
    folder_.Enter();
    out = (dir / "out.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    if (DiskDelay()) setenv("SDL_DISKAUDIODELAY", DiskDelay(), 1);
    else unsetenv("SDL_DISKAUDIODELAY");
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    unsetenv("DISPLAY");
    char arg0[] = "olv2";
    char* argv[] = {arg0, nullptr};
    ASSERT_EQ(PlatformStartWith(1, argv, nullptr, SdlBackend(), HeadlessBackend()), 1);
    ASSERT_EQ(PlatformSoundInit(), 1) << "the disk audio driver did not open";
  }
  void TearDown() override {
    PlatformMusicStop();
    PlatformSoundShutdown();
    PlatformStop();
  }
  // Midi/<name>.mid of `noteTicks` sounding in `endTicks`, and Music/<name>.ogg rendered from
  // it: the tone for as long as the note, silence to the end and after it `tailMs` of the
  // tone at `tailLevel` (the release a rendered file has past its loop point).
  std::string Track(const char* name, uint32_t noteTicks, uint32_t endTicks, int tailMs = 0, int tailLevel = 0) {
    const std::filesystem::path mid = dir / "Midi" / (std::string(name) + ".mid");
    const auto bytes = Midi(noteTicks, endTicks);
    Put(mid, bytes.data(), bytes.size());
    const int64_t lengthMs = MidiFileLengthMs(mid.c_str());
    const std::filesystem::path wav = dir / (std::string(name) + ".wav");
    const auto pcm = Wav(int(noteTicks * 1000 / 192), int(lengthMs), tailMs, tailLevel);
    Put(wav, pcm.data(), pcm.size());
    const std::filesystem::path ogg = dir / "Music" / (std::string(name) + ".ogg");
    std::filesystem::create_directories(ogg.parent_path());
    const std::string cmd = std::string(OLV2_OGGENC) +
                            " -Q -q 0 -c LOOPSTART=0 -c LOOPLENGTH=" + std::to_string(lengthMs * 441 / 10) + " -o '" +
                            ogg.string() + "' '" + wav.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return name;
  }
  void Start(const std::string& track, bool loops = true) {
    PlatformMusicStop();
    ASSERT_TRUE(PlatformMusicPlay(track.c_str(), loops));
  }
  // Pumps messages for `ms` of wall time (the disk driver runs far faster than real time);
  // counts end-of-track notices and, with `loop`, restarts the track on each as the game does.
  int Notices(int ms, bool loop = false) {
    int n = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      PlatformMessage m;
      while (PlatformGetMessage(&m))
        if (m.type == PM_MUSICNOTIFY && m.value == 1) {
          ++n;
          if (loop) PlatformMusicRestart();
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return n;
  }
  // Peak sample magnitude in the output file from byte `from` to its size now (the audio
  // thread goes on writing while the test reads), or to byte `to`.
  int Peak(size_t from) const { return PeakBetween(from, Written()); }
  int PeakBetween(size_t from, size_t to) const {
    std::ifstream f(out, std::ios::binary);
    f.seekg(std::streamoff(from));
    std::vector<char> b(to > from ? to - from : 0);
    f.read(b.data(), std::streamsize(b.size()));
    b.resize(size_t(f.gcount()));
    int peak = 0;
    for (size_t i = 0; i + 1 < b.size(); i += 2)
      peak = std::max(peak, std::abs(int(int16_t(uint16_t(uint8_t(b[i])) | uint16_t(uint8_t(b[i + 1])) << 8))));
    return peak;
  }
  size_t Written() const {
    std::error_code ec;
    const auto n = std::filesystem::file_size(out, ec);
    return ec ? 0 : size_t(n);
  }
  TempFolder folder_{"music"};
  const std::filesystem::path dir = folder_.Path();
  std::string out;
};

TEST_F(MusicDevice, TrackSoundsAndItsNaturalEndIsReportedExactlyOnce) {
  Start(Track("a", 96, 192));
  EXPECT_EQ(Notices(1500), 1);
  EXPECT_GT(Peak(0), 500);
}

// The master volume scales the music: the same note at master 50 (music 100) peaks at about
// half of its peak at 100, and at master 0 it is silent.
TEST_F(MusicDevice, TheMasterVolumeScalesTheMusic) {
  const std::string note = Track("held", 48, 48, 19);  // an organ note held through the track
  int peaks[3] = {};
  const int masters[3] = {100, 50, 0};
  for (int i = 0; i < 3; ++i) {
    ExtConfig config;
    config.master = masters[i];
    PlatformUseExtConfig(config);
    const size_t mark = Written();
    Start(note);
    Notices(300);
    peaks[i] = Peak(mark);
  }
  PlatformUseExtConfig(ExtConfig{});
  ASSERT_GT(peaks[0], 1000);
  EXPECT_NEAR(double(peaks[1]) / peaks[0], 0.5, 0.15) << peaks[1] << " of " << peaks[0];
  EXPECT_LT(peaks[2], 50);
}

TEST_F(MusicDevice, ReplacedTrackNeverReportsAnEnd) {
  Start(Track("long", 96, 192 * 60));  // a minute
  Notices(50);
  Start(Track("short", 96, 192));
  EXPECT_EQ(Notices(1500), 1);  // only the short track's end
  PlatformMusicStop();
  EXPECT_EQ(Notices(300), 0);
}

TEST_F(MusicDevice, ClosedTrackReportsNothing) {
  Start(Track("a", 96, 192));
  PlatformMusicStop();
  EXPECT_EQ(Notices(800), 0);
}

TEST_F(MusicDevice, ReplayAfterAStopStartsFromTheFirstNote) {
  // The tone sounds only in the first quarter second of a long track.
  const std::string p = Track("first", 48, 192 * 30);
  Start(p);
  Notices(300);
  PlatformMusicStop();
  Notices(100);
  const size_t mark = Written();
  EXPECT_LT(Peak(mark - std::min<size_t>(mark, 4096)), 50);  // silence after the close
  Start(p);
  Notices(300);
  EXPECT_GT(Peak(mark), 500);  // the first note again
}

TEST_F(MusicDevice, LoopingTrackRestartsOnItsEnd) {
  Start(Track("loop", 96, 192));
  EXPECT_GE(Notices(2500, true), 2);
  // A track that once ended without a restart (played once since) still loops when the
  // game restarts it, from its first note.
  Start(Track("late", 48, 96));  // half a second
  EXPECT_EQ(Notices(800), 1);
  Start("late");
  const size_t mark = Written();
  EXPECT_GE(Notices(1300, true), 2);
  EXPECT_GT(Peak(mark), 500);
}

TEST_F(MusicDevice, MissingTracksAndRestartsOfNothingFail) {
  EXPECT_FALSE(PlatformMusicRestart());  // nothing started yet
  EXPECT_FALSE(PlatformMusicPlay("none", true));
  EXPECT_FALSE(PlatformMusicRestart());
  Track("a", 96, 192);
  EXPECT_FALSE(PlatformMusicPlay("Midi/a", true));  // a name, not a path
  EXPECT_FALSE(PlatformMusicPlay("", true));
  Start("a");
  PlatformMusicStop();
  EXPECT_FALSE(PlatformMusicRestart());  // stopped: nothing to play again
  // A MIDI file without its rendered file, and a rendered file that is not Ogg.
  Track("unrendered", 96, 192);
  std::filesystem::remove(dir / "Music" / "unrendered.ogg");
  EXPECT_FALSE(PlatformMusicPlay("unrendered", true));
  EXPECT_FALSE(PlatformMusicRestart());
  Track("damaged", 96, 192);
  std::ofstream(dir / "Music" / "damaged.ogg", std::ios::binary) << "OggS not really";
  EXPECT_FALSE(PlatformMusicPlay("damaged", true));
  EXPECT_FALSE(PlatformMusicRestart());
  EXPECT_EQ(Notices(400), 0);
}

// The data set's rendered tracks: one for every MIDI file, which loops at the MIDI length
// (the moment the end is reported) and lasts at least that long.
TEST_F(MusicDevice, EveryTrackOfTheDataSetIsRenderedWithItsLoopPoint) {
  int tracks = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(OLV2_GAME_DIR) / "Midi")) {
    if (e.path().extension() != ".mid") continue;
    ++tracks;
    const std::string name = e.path().stem().string();
    SCOPED_TRACE(name);
    const int64_t lengthMs = MidiFileLengthMs(e.path().c_str());
    ASSERT_GT(lengthMs, 0);
    const std::filesystem::path ogg = std::filesystem::path(OLV2_GAME_DIR) / "Music" / (name + ".ogg");
    Mix_Music* m = Mix_LoadMUS(ogg.c_str());
    ASSERT_NE(m, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicLoopStartTime(m), 0.0);
    EXPECT_NEAR(Mix_GetMusicLoopLengthTime(m) * 1000.0, double(lengthMs), 0.5);
    EXPECT_GE(Mix_MusicDuration(m) * 1000.0, double(lengthMs));
    Mix_FreeMusic(m);
  }
  EXPECT_EQ(tracks, 12);
}

// In real time: the end is reported when the track's length has passed on the frame clock,
// a looping track goes on from its loop point without a pause (not from the end of its
// rendered file), and a track not played again after its end falls silent.
class MusicDeviceRealTime : public MusicDevice {
 protected:
  const char* DiskDelay() const override { return nullptr; }
  int Rate() const {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    return freq;
  }
  std::vector<char> Output() const {
    std::ifstream f(out, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  static int Sample(const std::vector<char>& b, size_t frame) {
    return std::abs(int(int16_t(uint16_t(uint8_t(b[frame * 4])) | uint16_t(uint8_t(b[frame * 4 + 1])) << 8)));
  }
};

TEST_F(MusicDeviceRealTime, EndIsReportedOnTimeAndALoopRestartsWithoutAGap) {
  // The tone through the whole 250 ms track (48 ticks), and 100 ms of silence in the rendered
  // file after it: any pause between two rounds is silence in the output.
  const std::string p = Track("held", 48, 48, 100);
  const int64_t lengthMs = 250;
  Start(p);
  const auto start = std::chrono::steady_clock::now();
  std::vector<int64_t> ends;
  while (ends.size() < 4 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
    PlatformMessage m;
    while (PlatformGetMessage(&m))
      if (m.type == PM_MUSICNOTIFY && m.value == 1) {
        ends.push_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        PlatformMusicRestart();
      }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  PlatformMusicStop();
  ASSERT_EQ(ends.size(), 4u);
  for (size_t i = 0; i < ends.size(); ++i) {
    const int64_t due = lengthMs * int64_t(i + 1);
    EXPECT_GE(ends[i], due - 5) << "round " << i;
    EXPECT_LE(ends[i], due + 60) << "round " << i;
  }
  // The longest stretch of silence between the first sound and the last restart.
  const std::vector<char> b = Output();
  const size_t rate = size_t(Rate()), frames = b.size() / 4, last = std::min(frames, size_t(rate * ends.back() / 1000));
  size_t first = 0, run = 0, longest = 0;
  while (first < last && Sample(b, first) < 50) ++first;
  ASSERT_LT(first, last) << "the track made no sound";
  for (size_t i = first; i < last; ++i) {
    run = Sample(b, i) < 50 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LE(longest, rate / 50) << "a pause of " << longest * 1000 / rate << " ms";
}

TEST_F(MusicDeviceRealTime, TrackNotRestartedEndsWithItsRelease) {
  // The tone for the first quarter of the 250 ms track, silence, then a release of 400 ms at
  // a third of its level. Started as one that does not loop, the next lap's start never
  // sounds; started as a looping one and then not restarted, the next lap's start may sound
  // until the track is found not restarted, and then its release plays out all the same.
  struct Case {
    const char* name;
    bool loops;
  };
  for (const Case c : {Case{"said not to loop", false}, Case{"said to loop, not restarted", true}}) {
    const std::string track = Track(c.loops ? "once_looping" : "once", 12, 48, 400, 3000);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
      Start(track, c.loops);
      EXPECT_EQ(Notices(150), 0);
      EXPECT_EQ(Notices(190), 1);  // at 250 ms, not restarted
      const size_t end = Written();
      Notices(90);
      // From 90 ms after the end the output is the release, not the next lap's full tone...
      const size_t from = Written();
      Notices(200);
      const int release = Peak(from);
      EXPECT_GT(release, 500) << "the release did not sound";
      EXPECT_LT(release, 6000) << "the track went on with its next lap";
      // ...and for a track said not to loop the next lap's start does not sound even at the end.
      const int atEnd = PeakBetween(end - std::min<size_t>(end, size_t(Rate()) * 4 / 10), from);
      if (!c.loops) {
        EXPECT_LT(atEnd, 6000) << "the next lap began";
      }
      Notices(250);  // the rest of the release
      const size_t mark = Written();
      Notices(200);
      EXPECT_LT(Peak(mark), 50) << "the track went on after its release";
    }
  }
}

}  // namespace
