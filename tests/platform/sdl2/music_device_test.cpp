// The real music device (FluidSynth into SDL2_mixer) on SDL's "disk" audio driver, which
// writes the mixed output to a file. It sleeps 2 ms after each 23 ms buffer, so the music
// runs about ten times faster than real time while the file stays small (a few MB a test).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/ext_config.h"
#include "platform/platform.h"

namespace {

// A format-0 MIDI file: one note of `noteTicks` at the start, then silence up to `endTicks`
// (96 ticks a quarter note at 120 bpm: 192 ticks a second).
std::vector<uint8_t> Midi(uint32_t noteTicks, uint32_t endTicks, uint8_t program = 0) {
  std::vector<uint8_t> t;
  auto vlq = [&](uint32_t v) {
    uint8_t b[5];
    int n = 0;
    b[n++] = v & 0x7F;
    while (v >>= 7) b[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n) t.push_back(b[--n]);
  };
  vlq(0), t.insert(t.end(), {0xFF, 0x51, 3, 0x07, 0xA1, 0x20});  // 500000 us a quarter
  vlq(0), t.insert(t.end(), {0xC0, program});
  vlq(0), t.insert(t.end(), {0x90, 60, 110});
  vlq(noteTicks), t.insert(t.end(), {0x80, 60, 0});
  vlq(endTicks - noteTicks), t.insert(t.end(), {0xFF, 0x2F, 0});
  std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
  const uint32_t n = uint32_t(t.size());
  f.insert(f.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
  f.insert(f.end(), t.begin(), t.end());
  return f;
}

class MusicDevice : public ::testing::Test {
 protected:
  // The disk driver's pause after each buffer in ms; null: the buffer's own duration (real time).
  virtual const char* DiskDelay() const { return "2"; }
  void SetUp() override {
    // The tracks are found under the data folder, the current directory: Midi/<name>.mid.
    dir = std::filesystem::temp_directory_path() / ("olv2-music-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Midi");
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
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
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
  }
  std::string Track(const char* name, uint32_t noteTicks, uint32_t endTicks, uint8_t program = 0) {
    const auto bytes = Midi(noteTicks, endTicks, program);
    std::ofstream(dir / "Midi" / (std::string(name) + ".mid"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return name;
  }
  void Start(const std::string& track) {
    PlatformMusicStop();
    ASSERT_TRUE(PlatformMusicPlay(track.c_str()));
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
  // Peak sample magnitude in the output file between byte `from` and its size now (the
  // audio thread goes on writing while the test reads).
  int Peak(size_t from) const {
    const size_t to = Written();
    if (to <= from) return 0;
    std::ifstream f(out, std::ios::binary);
    f.seekg(std::streamoff(from));
    std::vector<char> b(to - from);
    f.read(b.data(), std::streamsize(b.size()));
    b.resize(size_t(f.gcount()));
    int peak = 0;
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
      const int v = int16_t(uint16_t(uint8_t(b[i])) | uint16_t(uint8_t(b[i + 1])) << 8);
      peak = std::max(peak, std::abs(v));
    }
    return peak;
  }
  size_t Written() const {
    std::error_code ec;
    const auto n = std::filesystem::file_size(out, ec);
    return ec ? 0 : size_t(n);
  }
  std::filesystem::path dir, previous;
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
  Start(Track("long", 96, 192 * 600));  // ten minutes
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
  // The note sounds only in the first quarter second of a long track.
  const std::string p = Track("first", 48, 192 * 600);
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
}

TEST_F(MusicDevice, MissingTracksAndRestartsOfNothingFail) {
  EXPECT_FALSE(PlatformMusicRestart());  // nothing started yet
  EXPECT_FALSE(PlatformMusicPlay("none"));
  EXPECT_FALSE(PlatformMusicRestart());
  Track("a", 96, 192);
  EXPECT_FALSE(PlatformMusicPlay("Midi/a"));  // a name, not a path
  EXPECT_FALSE(PlatformMusicPlay(""));
  Start("a");
  PlatformMusicStop();
  EXPECT_FALSE(PlatformMusicRestart());  // stopped: nothing to play again
  EXPECT_EQ(Notices(400), 0);
}

// In real time: the end is reported when the track's length has passed on the frame clock,
// not when the synthesizer's voices have died away, and a looping track restarts at once.
class MusicDeviceRealTime : public MusicDevice {
 protected:
  const char* DiskDelay() const override { return nullptr; }
};

TEST_F(MusicDeviceRealTime, EndIsReportedOnTimeAndALoopRestartsWithoutAGap) {
  // An organ note held through the whole 250 ms track (48 ticks), so that any pause between
  // two rounds is silence in the output.
  const std::string p = Track("held", 48, 48, 19);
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
  std::ifstream f(out, std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t frames = b.size() / 4, last = std::min(frames, size_t(44100 * ends.back() / 1000));
  size_t first = 0, run = 0, longest = 0;
  auto sample = [&](size_t i) {
    return std::abs(int(int16_t(uint16_t(uint8_t(b[i * 4])) | uint8_t(b[i * 4 + 1]) << 8)));
  };
  while (first < last && sample(first) < 50) ++first;
  ASSERT_LT(first, last) << "the track made no sound";
  for (size_t i = first; i < last; ++i) {
    run = sample(i) < 50 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LT(longest, size_t(44100 / 10)) << "a pause of " << longest * 1000 / 44100 << " ms";
}

}  // namespace
