/*
 * Runs one booted headless game per suite and puts its globals back to a known start before each
 * test. A stage goes from Town or Box as a StageData through Use into the file named by path_ and
 * App.testMapPath, and StartRunning then runs frames with Enter held until play has begun. Keys,
 * frames and messages go through the shared harness_, while Events takes its lines from trace_,
 * which SetUp starts last.
 */
#include "tests/game/play_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "audio/options.h"
#include "base/app.h"
#include "base/random.h"
#include "game/cheat.h"
#include "game/field.h"
#include "game/play.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/surface.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "tests/support/game_harness.h"
#include "text/captions.h"

GameHarness* PlayTest::harness_ = nullptr;

// Rows lie pitch bytes apart, which may be more than the width: with pitch 640, (3, 2) is byte 2 *
// 640 + 3 = 1283. The coordinates must lie on the surface.
uint8_t PixelAt(const VidSurface* s, int x, int y) { return s->pixels[size_t(y) * size_t(s->pitch) + size_t(x)]; }

void PlayTest::SetUpTestSuite() {
  harness_ = new GameHarness({"--trace"});
  harness_->Boot(true);
}

void PlayTest::TearDownTestSuite() {
  FreeStage();
  delete harness_;
  harness_ = nullptr;
}

void PlayTest::SetUp() {
  ASSERT_NE(Tiles0, nullptr);
  ASSERT_GT(Tiles0->Width(), 0) << "the data set is missing in " << GameDir();
  ASSERT_NE(CapReady, nullptr);
  // The process id keeps test processes that run at the same time from writing the same stage
  // file.
  path_ = "/tmp/olv2_test_play_" + std::to_string(getpid()) + ".tmq";
  App.scene = ScenePlay;
  App.testPlay = 1;
  if (!App.testMapPath) App.testMapPath = new char[256]();
  std::snprintf(App.testMapPath, 256, "%s", path_.c_str());
  ::Run = RunRecord{};
  ::Run.lives = 3;
  ::Run.stage = 1;
  PlayState = PlayStateRecord{};
  PlayMode = PlayModeRecord{};
  for (int16_t& p : CheatProgress) p = 0;
  PurgeActive = PurgeStart = PurgeLast = 0;
  PurgeX = PurgeY = 0;
  Options.goalSoundOn = 0;
  Options.seOn = 1;
  Options.bgmOn = 1;
  ResetCaptions();
  SeedRandom(1);
  // Output still buffered is written out here, before the capture begins.
  std::fflush(stdout);
  trace_.Start();
}

void PlayTest::TearDown() {
  // Every key up, also those a script held.
  for (int k = 1; k < 256; ++k) HeadlessHoldKey(k, false);
  held_.clear();
  PumpKeys();  // keys a test left queued go to no later test
  trace_.Stop();
  FreeStage();
  std::remove(path_.c_str());
}

void PlayTest::ResetCaptions() {
  for (int32_t i = 0; i < kCaptionCount; ++i) {
    const CaptionDef& d = CaptionDefs()[i];
    if (*d.slot) (*d.slot)->SetText(d.text, d.size, d.x, d.y);
  }
}

StageData PlayTest::Town(const std::vector<std::string>& rows) {
  StageData s;
  s.timeLimit = 100;
  s.abductorTime = 0;
  s.height = uint8_t(rows.size());
  // The first row sets the width for all rows, so a shorter later row would be read past its end.
  s.width = uint8_t(rows.empty() ? 0 : rows[0].size());
  // "テスト" in Shift-JIS.
  s.title = {0x83, 0x65, 0x83, 0x58, 0x83, 0x67};
  s.cells.assign(size_t(s.width) * s.height, StageCellRecord{});
  s.tiles.assign(size_t(s.width) * s.height, kTileGrass);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      uint8_t t = kTileGrass;
      switch (rows[size_t(y)][size_t(x)]) {
        case '#': t = kTileWall; break;
        case '~': t = kTileWater; break;
        case '*': t = kTileFlowers; break;
        default: break;
      }
      s.Tile(x, y) = t;
    }
  return s;
}

StageData PlayTest::Box(int w, int h) {
  std::vector<std::string> rows(size_t(h) + 2, std::string(size_t(w) + 2, '#'));
  for (int y = 1; y <= h; ++y)
    for (int x = 1; x <= w; ++x) rows[size_t(y)][size_t(x)] = '.';
  return Town(rows);
}

void PlayTest::Use(const StageData& s) {
  const std::vector<uint8_t> bytes = WriteStage(s);
  FILE* f = std::fopen(path_.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

void PlayTest::Frames(int n) { harness_->RunFrames(n); }

int PlayTest::FramesUntil(const std::function<bool()>& done, int limit) {
  const int n = harness_->RunUntil(done, limit);
  // The condition is asked again after the run, so one met in the very last frame gives n and not
  // limit + 1.
  return done() ? n : limit + 1;
}

void PlayTest::Press(int vkey) { harness_->Press(vkey); }

void PlayTest::Type(const char* letters) {
  for (const char* p = letters; *p; ++p) {
    // The character itself serves as the key code, which fits capital letters and digits.
    Press(*p);
    PumpKeys();
  }
}

void PlayTest::PumpKeys() { harness_->PumpMessages(); }

void PlayTest::Hold(int vkey, bool down) {
  harness_->Hold(vkey, down);
  if (down) held_.push_back(vkey);
}

void PlayTest::StartRunning() {
  Hold(vk::Return);
  const int n = FramesUntil([] { return PlayState.step == PlayStepRunning; }, 400);
  // Released before the check, so a failed start leaves Enter up too.
  Hold(vk::Return, false);
  ASSERT_LE(n, 400) << "the running step never came";
}

Lines PlayTest::Events(const std::string& prefix) { return trace_.TakeTexts(prefix); }
