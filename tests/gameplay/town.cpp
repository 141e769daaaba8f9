/*
 * Builds the small world the gameplay tests play in: a headless game with flat-coloured sheets,
 * silent sounds and maps written as strings. The harness, surfaces and sounds are made once for a
 * suite, while SetUp resets scene, run, view, clock, random seed and animations before each test
 * and then starts the trace that Events reads. A test calls Map or Open first, as these free the
 * former stage, and then adds persons, objects and triggers to the new one. Hold sets the keys,
 * and Frame runs the field once and moves the clock on by 20 milliseconds.
 */
#include "tests/gameplay/town.h"

#include "audio/options.h"
#include "audio/sound.h"
#include "base/app.h"
#include "base/random.h"
#include "game/field.h"
#include "game/play.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "graphics/surface.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/support/game_harness.h"

GameHarness* TownTest::harness_ = nullptr;

// The result is at least 1, as 0 is the colour key of Tiles1 and would be left out in drawing. The
// sheet has 16 * 12 = 192 cells, fewer than 250, so no two of them share a colour.
uint8_t SheetColour(int column, int row) { return uint8_t(1 + (row * 12 + column) % 250); }
uint8_t TileColour(int tile) { return uint8_t(1 + tile % 250); }

// The 0 given back when the lock fails cannot be taken for a sheet or tile colour, since those
// begin at 1.
uint8_t Pixel(Surface* s, int x, int y) {
  uint8_t* bits = nullptr;
  int32_t pitch = 0;
  if (VidLock(s->Handle(), &bits, &pitch) != VidResult::Ok) return 0;
  const uint8_t v = bits[y * pitch + x];
  VidUnlock(s->Handle());
  return v;
}

namespace {

void FillCell(Surface* s, int column, int row, uint8_t colour) {
  const VidRect r{column * 32, row * 32, column * 32 + 32, row * 32 + 32};
  VidFill(s->Handle(), &r, colour);
}

Trigger* NewTrigger(uint8_t kind, int column, int row) {
  auto* t = new Trigger;
  t->Init(kind, uint8_t(column), uint8_t(row));
  return t;
}

}  // namespace

void InstallTestAnimations(int slideFrames, int slideHold) {
  FreePersonAnimations();
  PersonAnimations.setCount = 4;
  PersonAnimations.entryCounts = new int32_t[4];
  PersonAnimations.sets = new AnimEntry*[4];
  for (int s = 0; s < 4; ++s) {
    PersonAnimations.entryCounts[s] = 12;
    PersonAnimations.sets[s] = new AnimEntry[12];
    for (int e = 0; e < 12; ++e) {
      const int state = e / 4;
      AnimEntry& a = PersonAnimations.sets[s][e];
      // States 0, 1 and 2 begin at columns 0, 4 and 8, and each set takes four rows. Entry 7 of
      // set 2 is state 1, direction 3, and lies at column 4, row 11.
      a.firstColumn = uint8_t(4 * state);
      a.row = uint8_t(4 * s + e % 4);
      a.frameCount = uint8_t(state == 0 ? 1 : state == 1 ? 4 : slideFrames);
      a.frameHold = uint8_t(state == 0 ? 0 : state == 1 ? 1 : slideHold);
    }
  }
}

void TownTest::SetUpTestSuite() {
  harness_ = new GameHarness({"--trace"});
  harness_->Boot(false);
  Canvas = new Surface(640, 480, 0);
  VideoCanvas = new Surface(640, 480, 0);
  Tiles0 = new Surface(5 * 32, 42 * 32, 0);
  for (int t = 0; t < 210; ++t) FillCell(Tiles0, t % 5, t / 5, TileColour(t));
  Tiles1 = new Surface(12 * 32, 16 * 32, 0);
  Tiles1->SetColorKey(0);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 12; ++c) FillCell(Tiles1, c, r, SheetColour(c, r));
  // Silent effects that still report each play to the trace.
  static const uint8_t pcm[400] = {};
  for (int i = 0; i < SoundCount; ++i) {
    Sounds[i] = new SoundEffect;
    Sounds[i]->id = i;
    Sounds[i]->buffer = PlatformSoundCreate(PlatformPcmFormat{1, 22050, 16}, pcm, sizeof pcm);
  }
}

void TownTest::TearDownTestSuite() {
  FreeStage();
  FreePersonAnimations();
  for (auto*& s : Sounds) {
    delete s;
    s = nullptr;
  }
  for (Surface** s : {&Canvas, &VideoCanvas, &Tiles0, &Tiles1}) {
    delete *s;
    *s = nullptr;
  }
  // Comes last, since the sounds and surfaces freed above were made on the platform that the
  // harness booted.
  delete harness_;
  harness_ = nullptr;
}

void TownTest::SetUp() {
  FreeStage();
  App.scene = ScenePlay;
  ::Run = RunRecord{};
  ::Run.lives = 3;
  PlayState = PlayStateRecord{};
  PlayState.step = PlayStepRunning;
  View = ViewRecord{};
  Options.seOn = 1;
  Options.bgmOn = 1;
  Options.goalSoundOn = 0;
  InstallTestAnimations();
  TileAttr[kTileGround] = 0;
  TileAttr[kTileSolid1] = 1;
  TileAttr[kTileSolid2] = 2;
  TileAttr[kTileWater] = 3;
  TileAttr[kTileClosed] = 4;
  // The start has to lie at 15000 or later: effect clocks begin at 0, and an earlier time would
  // make effects that were never taken count as running.
  HeadlessSetClock(kHeadlessClockStart);
  SeedRandom(1);
  trace_.Start();
}

void TownTest::TearDown() {
  // Key states belong to the platform, so a key still held would reach into the next test.
  for (int k : held_) HeadlessHoldKey(k, false);
  held_.clear();
  trace_.Stop();
  FreeStage();
}

// The first row sets the width, so the other rows must be at least as long. Rows are read as
// rows[y][x] but stored column first, as tiles[x][y].
void TownTest::Map(const std::vector<std::string>& rows) {
  FreeStage();
  Stage.height = int16_t(rows.size());
  Stage.width = int16_t(rows.empty() ? 0 : rows[0].size());
  Stage.timeLimit = 100;
  Stage.elapsed = 0;
  Stage.tickFrames = 0;
  Stage.abductorTime = 0;
  for (int y = 0; y < Stage.height; ++y) {
    for (int x = 0; x < Stage.width; ++x) {
      uint8_t t = kTileGround;
      switch (rows[size_t(y)][size_t(x)]) {
        case '#': t = kTileSolid1; break;
        case '%': t = kTileSolid2; break;
        case '~': t = kTileWater; break;
        case 'X': t = kTileClosed; break;
        default: break;
      }
      Stage.tiles[x][y] = t;
      Stage.cells[x][y] = new CellObject;
      Stage.cells[x][y]->Init(CellNothing, uint8_t(x), uint8_t(y), 0);
      Stage.cells[x][y]->shown = 1;  // as after the first frame: condition 0 shows at once
    }
  }
}

void TownTest::Open(int width, int height) {
  Map(std::vector<std::string>(size_t(height), std::string(size_t(width), '.')));
}

Person* TownTest::Add(uint8_t kind, int column, int row, uint8_t direction) {
  const int n = Stage.personCount;
  auto** persons = new Person*[size_t(n) + 1];
  // Only pointers are copied, so a Person handed out by an earlier Add stays valid when the array
  // grows.
  for (int i = 0; i < n; ++i) persons[i] = Stage.persons[i];
  delete[] Stage.persons;
  Stage.persons = persons;
  auto* p = new Person;
  p->Init(int16_t(n), kind, kind, column, row, direction);
  persons[n] = p;
  Stage.personCount = int16_t(n + 1);
  // Looked up again after each addition; with two fathers the first one stays the player.
  Stage.playerIndex = FindFirstPersonOfKind(PersonFather);
  Stage.childIndex = FindFirstPersonOfKind(PersonChild);
  return p;
}

CellObject* TownTest::Put(int column, int row, uint16_t kind, bool shown) {
  CellObject* c = Stage.cells[column][row];
  // A hidden object waits for a time the tests never reach.
  c->Init(kind, uint8_t(column), uint8_t(row), shown ? 0u : (uint32_t(ShowAtTime) << 24 | 30000u));
  // Set by hand, as tests look at the cell before any frame has run.
  c->shown = shown ? 1 : 0;
  return c;
}

uint16_t TownTest::KindOn(int column, int row) const { return Stage.cells[column][row]->Kind(); }

void TownTest::Tile(int column, int row, uint8_t tile) { Stage.tiles[column][row] = tile; }

void TownTest::AddTrigger(uint8_t kind, int column, int row) {
  const int n = Stage.triggerCount;
  auto** triggers = new Trigger*[size_t(n) + 1];
  for (int i = 0; i < n; ++i) triggers[i] = Stage.triggers[i];
  delete[] Stage.triggers;
  Stage.triggers = triggers;
  triggers[n] = NewTrigger(kind, column, row);
  Stage.triggerCount = int16_t(n + 1);
}

void TownTest::Frame() {
  DrawField(1);
  HeadlessAdvanceClock(20);
}

void TownTest::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

void TownTest::Hold(int vkey, bool down) {
  HeadlessHoldKey(vkey, down);
  if (down) held_.push_back(vkey);
}

std::vector<std::string> TownTest::Events() { return trace_.TakeTexts(); }

std::vector<std::string> TownTest::Events(const std::string& prefix) { return trace_.TakeTexts(prefix); }
