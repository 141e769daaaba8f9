// The sound files of the built data set: each of the 29 files the game loads at start-up is
// a RIFF/WAVE PCM file, mono, 22050 Hz, 16 bit, of a length that suits what it is played for,
// normalised near full scale without clipping, and starting and ending on silence so that a
// play or a restart does not click. The file is read here with a parser of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Pcm {
  std::vector<int16_t> samples;
  double seconds() const { return double(samples.size()) / 22050.0; }
};

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

// Accepts exactly what the game's sounds must be: a RIFF/WAVE file whose sizes agree with the
// file, a PCM "fmt " chunk (mono, 22050 Hz, 16 bit) and a "data" chunk inside the file.
// Returns an empty string on success, else what is wrong.
std::string ParseWav(const std::vector<uint8_t>& f, Pcm& out) {
  if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(f.data() + 8, "WAVE", 4) != 0)
    return "not RIFF/WAVE";
  if (size_t(Le32(f.data() + 4)) + 8 != f.size()) return "RIFF size does not match the file";
  bool fmt = false;
  for (size_t pos = 12; pos + 8 <= f.size();) {
    const uint8_t* h = f.data() + pos;
    const size_t size = Le32(h + 4);
    if (size > f.size() - pos - 8) return "chunk runs past the end of the file";
    const uint8_t* body = h + 8;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      if (size < 16) return "short fmt chunk";
      if (Le16(body) != 1) return "not PCM";
      if (Le16(body + 2) != 1) return "not mono";
      if (Le32(body + 4) != 22050) return "not 22050 Hz";
      if (Le32(body + 8) != 44100 || Le16(body + 12) != 2) return "byte rate or block alignment wrong";
      if (Le16(body + 14) != 16) return "not 16 bit";
      fmt = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      if (!fmt) return "data before fmt";
      if (size % 2 != 0) return "odd data size";
      out.samples.resize(size / 2);
      for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = int16_t(Le16(body + 2 * i));
      return "";
    }
    pos += 8 + size + (size & 1);
  }
  return fmt ? "no data chunk" : "no fmt chunk";
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Median pitch of the loud frames, by normalised autocorrelation (70 .. 700 Hz).
double MedianPitch(const std::vector<int16_t>& s) {
  const size_t frame = 882, hop = 441;  // 40 ms, 20 ms
  const int minLag = 22050 / 700, maxLag = 22050 / 70;
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
  std::vector<double> found;
  for (size_t at = 0; at + frame + size_t(maxLag) < s.size(); at += hop) {
    double e0 = 0;
    for (size_t i = 0; i < frame; ++i) e0 += double(s[at + i]) * s[at + i];
    if (std::sqrt(e0 / double(frame)) < peak * 0.1) continue;
    double best = 0;
    int bestLag = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
      double c = 0, e1 = 0;
      for (size_t i = 0; i < frame; ++i) {
        c += double(s[at + i]) * s[at + i + size_t(lag)];
        e1 += double(s[at + i + size_t(lag)]) * s[at + i + size_t(lag)];
      }
      const double r = c / std::sqrt(e0 * e1 + 1.0);
      if (r > best) best = r, bestLag = lag;
    }
    if (best > 0.6) found.push_back(22050.0 / bestLag);
  }
  if (found.size() < 3) return 0;
  std::nth_element(found.begin(), found.begin() + long(found.size() / 2), found.end());
  return found[found.size() / 2];
}

struct SoundCase {
  const char* path;
  double minSeconds, maxSeconds;
};

// Lengths by role: the tally tick is replayed every 20 ms frame and must be a tick; menu
// sounds stay short so quick key presses are not smeared; the logo voice holds the opening
// until it ends, so it may not drag.
const SoundCase kSounds[] = {
    {"Wav/Score.wav", 0.02, 0.08},
    {"Wav/Item.wav", 0.08, 0.6},
    {"Wav/Select.wav", 0.03, 0.2},
    {"Wav/Decide.wav", 0.1, 0.8},
    {"Wav/Pause.wav", 0.15, 1.0},
    {"Wav/1up.wav", 0.3, 1.5},
    {"Wav/River.wav", 0.3, 1.5},
    {"Wav/Sign.wav", 0.08, 0.6},
    {"Wav/Drug.wav", 0.3, 1.8},
    {"Wav/Trick.wav", 0.1, 1.5},
    {"Wav/Found.wav", 0.1, 1.5},
    {"Wav/ManHole.wav", 0.4, 2.0},
    {"Wav/Abductor.wav", 0.3, 1.5},
    {"Wav/Truck.wav", 0.3, 1.5},
    {"Wav/Accel.wav", 0.2, 1.2},
    {"Wav/Begin.wav", 0.2, 1.2},
    {"Wav/voice/Vemo.wav", 0.5, 2.5},
    {"Wav/voice/Yoh.wav", 0.15, 1.0},
    {"Wav/voice/Child1/hai.wav", 0.2, 1.0},
    {"Wav/voice/Child1/itteki.wav", 0.5, 1.8},
    {"Wav/voice/Child2/hai.wav", 0.2, 1.0},
    {"Wav/voice/Child2/itteki.wav", 0.5, 1.8},
    {"Wav/voice/Child1/otto.wav", 0.25, 1.2},
    {"Wav/voice/Child2/otto.wav", 0.25, 1.2},
    {"Wav/voice/Child1/papa.wav", 0.25, 1.2},
    {"Wav/voice/Child2/papa.wav", 0.25, 1.2},
    {"Wav/voice/Child1/tada.wav", 0.35, 1.5},
    {"Wav/voice/Child2/tada.wav", 0.35, 1.5},
    {"Wav/voice/k_9open.wav", 0.5, 2.5},
};

class GameSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(GameSound, IsCleanMonoPcmOfItsLength) {
  const SoundCase& c = GetParam();
  const std::vector<uint8_t> bytes = ReadAll(std::string(OLV2_GAME_DIR) + "/" + c.path);
  ASSERT_FALSE(bytes.empty()) << c.path << " is missing or empty";
  Pcm pcm;
  const std::string error = ParseWav(bytes, pcm);
  ASSERT_EQ(error, "") << c.path;
  EXPECT_GE(pcm.seconds(), c.minSeconds) << c.path;
  EXPECT_LE(pcm.seconds(), c.maxSeconds) << c.path;

  const std::vector<int16_t>& s = pcm.samples;
  ASSERT_GT(s.size(), 20u);
  int peak = 0;
  size_t atLimit = 0;
  for (int16_t v : s) {
    peak = std::max(peak, std::abs(int(v)));
    atLimit += v >= 32767 || v <= -32767;
  }
  EXPECT_GE(peak, int(32767 * 0.7)) << c.path << ": not normalised";
  EXPECT_EQ(atLimit, 0u) << c.path << ": clipped";
  // Starts and ends on silence: the end samples at zero, the first and last five quiet.
  EXPECT_LE(std::abs(int(s.front())), 160) << c.path;
  EXPECT_LE(std::abs(int(s.back())), 160) << c.path;
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_LE(std::abs(int(s[i])), 1640) << c.path << " sample " << i;
    EXPECT_LE(std::abs(int(s[s.size() - 1 - i])), 1640) << c.path << " sample from the end " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Data, GameSound, ::testing::ValuesIn(kSounds), [](const auto& tc) {
  std::string name = tc.param.path + 4;  // without "Wav/"
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

// The two children speak with clearly different voices: the girl's (Child2) is higher.
TEST(GameSoundVoices, ChildrenHaveDistinctVoices) {
  for (const char* clip : {"hai", "itteki", "otto", "papa", "tada"}) {
    Pcm boy, girl;
    const std::string dir = std::string(OLV2_GAME_DIR) + "/Wav/voice/";
    ASSERT_EQ(ParseWav(ReadAll(dir + "Child1/" + clip + ".wav"), boy), "") << clip;
    ASSERT_EQ(ParseWav(ReadAll(dir + "Child2/" + clip + ".wav"), girl), "") << clip;
    const double f1 = MedianPitch(boy.samples), f2 = MedianPitch(girl.samples);
    ASSERT_GT(f1, 0) << clip << ": no voiced frames in Child1";
    EXPECT_GT(f1, 200) << clip << ": Child1 does not sound like a child";
    EXPECT_GT(f2, f1 * 1.1) << clip << ": Child2 is not clearly higher than Child1";
  }
}

// The parser above is what the checks rest on: it must refuse each kind of wrong file.
std::vector<uint8_t> MakeWav(int channels, int rate, int bits, size_t frames) {
  std::vector<uint8_t> b;
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
  };
  auto u16 = [&](uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  const uint32_t align = uint32_t(channels * bits / 8), data = uint32_t(frames) * align;
  tag("RIFF"), u32(36 + data), tag("WAVE"), tag("fmt "), u32(16), u16(1), u16(uint32_t(channels));
  u32(uint32_t(rate)), u32(uint32_t(rate) * align), u16(align), u16(uint32_t(bits)), tag("data"), u32(data);
  b.resize(b.size() + data, 0);
  return b;
}

struct Damage {
  const char* name;
  std::vector<uint8_t> (*make)();
};

const Damage kDamages[] = {
    {"Stereo", [] { return MakeWav(2, 22050, 16, 100); }},
    {"Rate44100", [] { return MakeWav(1, 44100, 16, 100); }},
    {"EightBit", [] { return MakeWav(1, 22050, 8, 100); }},
    {"DataCut",
     [] {
       auto b = MakeWav(1, 22050, 16, 100);
       b.resize(b.size() - 10);
       b[4] = uint8_t(b.size() - 8);  // RIFF size made to fit, the data chunk still claims more
       return b;
     }},
    {"NoFmt",
     [] {
       auto b = MakeWav(1, 22050, 16, 100);
       std::memcpy(b.data() + 12, "junk", 4);
       return b;
     }},
    {"NotRiff",
     [] {
       auto b = MakeWav(1, 22050, 16, 100);
       std::memcpy(b.data(), "RIFX", 4);
       return b;
     }},
};

class DamagedWav : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedWav, IsRefused) {
  Pcm pcm;
  EXPECT_NE(ParseWav(GetParam().make(), pcm), "");
}

TEST(DamagedWavFixture, UndamagedIsAccepted) {
  Pcm pcm;
  EXPECT_EQ(ParseWav(MakeWav(1, 22050, 16, 100), pcm), "");
  EXPECT_EQ(pcm.samples.size(), 100u);
}

INSTANTIATE_TEST_SUITE_P(Parser, DamagedWav, ::testing::ValuesIn(kDamages),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
