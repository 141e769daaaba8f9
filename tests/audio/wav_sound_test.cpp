// WAV parsing and sound effects on the headless backend (sounds keep time silently).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/options.h"
#include "audio/sound.h"
#include "audio/wav.h"
#include "base/bytes.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_folder.h"

namespace {

// One RIFF chunk before it is laid out: a four-character id (hence the trailing blank in "fmt ")
// and the bare body. Riff adds the length field and padding, so neither belongs in `body`.
struct Chunk {
  std::string id;
  std::vector<uint8_t> body;
};

// Builds the body of a "fmt " chunk, 16 bytes long, or 18 with an empty extension-size field when
// `eighteen` is set. The frame size and byte rate are derived: 16-bit mono at 22050 Hz gives 1 *
// 16 / 8 = 2 bytes a frame and 44100 bytes a second.
std::vector<uint8_t> Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, bool eighteen) {
  std::vector<uint8_t> b;
  const uint16_t align = uint16_t(channels * bits / 8);
  AppendLe16(b, tag), AppendLe16(b, channels), AppendLe32(b, rate), AppendLe32(b, rate * align);
  AppendLe16(b, align), AppendLe16(b, bits);
  if (eighteen) AppendLe16(b, 0);
  return b;
}

// Lays the chunks out in the order given, which lets a case put data before fmt. `sizeFix`
// falsifies only the size declared in the RIFF header; the bytes themselves stay the same.
std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks, int64_t sizeFix = 0) {
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const Chunk& c : chunks) {
    b.insert(b.end(), c.id.begin(), c.id.end());
    const uint32_t n = uint32_t(c.body.size());
    AppendLe32(b, n);
    b.insert(b.end(), c.body.begin(), c.body.end());
    // RIFF chunks start at even offsets. The pad byte is not counted in the chunk's length: the
    // 11-byte LIST body declares 11 but takes up 12.
    if (n & 1) b.push_back(0);
  }
  // The declared size leaves out the "RIFF" id and the size field itself, 8 bytes together, and is
  // known only once all chunks are in place.
  const uint32_t riff = uint32_t(int64_t(b.size()) - 8 + sizeFix);
  StoreLe32(&b[4], riff);
  return b;
}

TEST(Wave, FormatsAndChunkOrders) {
  const std::vector<uint8_t> samples(22050 * 2, 0x10);  // 1 s of 16-bit mono
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    int ok;
    uint16_t channels, bits;
    uint32_t dataSize;
  };
  // Seven bytes hold three whole 2-byte frames, so the parser must report 6.
  const std::vector<uint8_t> odd(7, 0x80);
  const Case cases[] = {
      {"16-bit mono, 16-byte fmt", Riff({{"fmt ", Fmt(1, 1, 22050, 16, false)}, {"data", samples}}), 1, 1, 16, 44100},
      {"8-bit stereo, 18-byte fmt", Riff({{"fmt ", Fmt(1, 2, 11025, 8, true)}, {"data", samples}}), 1, 2, 8, 44100},
      {"LIST chunk first, data before fmt",
       Riff({{"LIST", std::vector<uint8_t>(11, 'x')}, {"data", samples}, {"fmt ", Fmt(1, 1, 22050, 16, false)}}), 1, 1,
       16, 44100},
      {"odd data keeps whole frames", Riff({{"fmt ", Fmt(1, 1, 8000, 16, false)}, {"data", odd}}), 1, 1, 16, 6},
      {"not PCM", Riff({{"fmt ", Fmt(3, 1, 22050, 32, false)}, {"data", samples}}), 0, 0, 0, 0},
      {"no data chunk", Riff({{"fmt ", Fmt(1, 1, 22050, 16, false)}}), 0, 0, 0, 0},
      {"no fmt chunk", Riff({{"data", samples}}), 0, 0, 0, 0},
      {"short fmt", Riff({{"fmt ", std::vector<uint8_t>(10, 1)}, {"data", samples}}), 0, 0, 0, 0},
      {"not RIFF", std::vector<uint8_t>(64, 'A'), 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaveData w;
    ASSERT_EQ(ParseWave(c.file.data(), c.file.size(), &w), c.ok);
    // For a rejected file only the return value is checked, not what `w` holds.
    if (!c.ok) continue;
    EXPECT_EQ(w.format.channels, c.channels);
    EXPECT_EQ(w.format.bitsPerSample, c.bits);
    EXPECT_EQ(w.dataSize, c.dataSize);
    EXPECT_LE(w.dataOffset + w.dataSize, c.file.size());
  }
}

TEST(Wave, TruncatedFilesStayInsideTheBuffer) {
  const std::vector<uint8_t> full =
      Riff({{"fmt ", Fmt(1, 1, 22050, 16, false)}, {"data", std::vector<uint8_t>(1000, 3)}});
  // Runs from an empty buffer up to the whole file of 12 + 24 + 1008 = 1044 bytes. Either verdict
  // is accepted at each cut, but data that is reported must lie inside the cut and hold whole
  // 2-byte frames.
  for (size_t cut = 0; cut <= full.size(); ++cut) {
    // A copy of exactly `cut` bytes on the heap, so the sanitizer sees any read past it.
    std::vector<uint8_t> part(full.begin(), full.begin() + long(cut));
    WaveData w;
    if (ParseWave(part.data(), part.size(), &w)) {
      ASSERT_LE(w.dataOffset + w.dataSize, cut);
      EXPECT_EQ(w.dataSize % 2, 0u);
    }
  }
}

class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Boot(false);
    // Play starts nothing while this option is 0, so the tests that expect sound depend on it.
    Options.seOn = 1;
    PlatformSoundInit();
  }
  // A 100 ms sound file.
  std::string Write(const std::vector<uint8_t>& bytes) {
    // The counter gives each file its own name (s0.wav, s1.wav), so a test can write several
    // without overwriting one.
    const std::string p = (dir / std::string(1, 's').append(std::to_string(n++)).append(".wav")).string();
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p;
  }
  // 4410 bytes are 2205 two-byte frames, which last 100 ms at 22050 Hz.
  std::string Tenth() {
    return Write(Riff({{"fmt ", Fmt(1, 1, 22050, 16, false)}, {"data", std::vector<uint8_t>(4410, 1)}}));
  }
  GameHarness game;
  TempFolder folder_{"wav"};
  // Initialised from `folder_`, so it must stay declared after it.
  const std::filesystem::path dir = folder_.Path();
  int n = 0;
};

TEST_F(Effects, PlaysForItsLengthAndThenStops) {
  const std::string p = Tenth();
  SoundEffect s;
  s.LoadFile(p.c_str());
  ASSERT_NE(s.buffer, nullptr);
  s.Play();
  EXPECT_EQ(s.IsPlaying(), 1);
  HeadlessAdvanceClock(99);
  EXPECT_EQ(s.IsPlaying(), 1);
  HeadlessAdvanceClock(2);
  EXPECT_EQ(s.IsPlaying(), 0);
}

TEST_F(Effects, PlayingAgainRestartsFromTheStart) {
  const std::string p = Tenth();
  SoundEffect s;
  s.LoadFile(p.c_str());
  s.Play();
  HeadlessAdvanceClock(80);
  s.Play();  // restarts: a full 100 ms from now
  // 170 ms after the first Play but only 90 into the second: without the restart the effect would
  // already be silent.
  HeadlessAdvanceClock(90);
  EXPECT_EQ(s.IsPlaying(), 1);
  HeadlessAdvanceClock(11);
  EXPECT_EQ(s.IsPlaying(), 0);
}

TEST_F(Effects, OptionOffLeavesASoundingEffectUntouched) {
  const std::string p = Tenth();
  SoundEffect s;
  s.LoadFile(p.c_str());
  s.Play();
  HeadlessAdvanceClock(80);
  Options.seOn = 0;
  s.Play();  // neither restarted nor stopped
  EXPECT_EQ(s.IsPlaying(), 1);
  // Totals 101 ms since the only Play that took effect; a restart at 80 would leave it sounding
  // here.
  HeadlessAdvanceClock(21);
  EXPECT_EQ(s.IsPlaying(), 0);
  s.Play();
  EXPECT_EQ(s.IsPlaying(), 0);
}

// A file that yields no sound leaves `buffer` null, and Play and IsPlaying must still work on such
// an effect.
TEST_F(Effects, MissingOrDamagedFilesGiveSilentEffects) {
  const std::string damaged[] = {
      (dir / "missing.wav").string(),
      Write({}),
      Write(std::vector<uint8_t>(100, 0xFF)),
      Write(Riff({{"fmt ", Fmt(1, 1, 22050, 16, false)}})),
  };
  for (const std::string& p : damaged) {
    SoundEffect s;
    s.LoadFile(p.c_str());
    EXPECT_EQ(s.buffer, nullptr) << p;
    s.Play();
    EXPECT_EQ(s.IsPlaying(), 0) << p;
  }
  // A RIFF size larger than the file: the chunks that are there still load.
  SoundEffect s;
  // The header claims a gigabyte more than the file has. The 50 frames last about 2 ms, and the
  // clock is not advanced before the check, so the effect still counts as playing.
  const std::string p =
      Write(Riff({{"fmt ", Fmt(1, 1, 22050, 16, false)}, {"data", std::vector<uint8_t>(100, 1)}}, 1 << 30));
  s.LoadFile(p.c_str());
  s.Play();
  EXPECT_EQ(s.IsPlaying(), 1);
}

}  // namespace
