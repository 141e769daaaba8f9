// A small town of the real data set played headless, frame by frame, through the stage
// loader, DrawField and PresentField, as the play scene's running step does it. The child
// walks along the main street to the goal house; the father walks the lower street holding
// Right, takes the drug and is drawn translucent; a truck waits before an open manhole; an
// abductor comes out when the time runs low.
//
// With OLV2_GAMEPLAY_FRAMES=DIR in the environment every 40th frame (and the last) is
// written to DIR as a PNG, for looking at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/app.h"
#include "game/cellobject.h"
#include "game/field.h"
#include "game/person.h"
#include "game/play.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/surface.h"
#include "platform/headless/headless.h"
#include "platform/vk.h"
#include "tests/support/game_harness.h"

namespace {

// The town, one character a cell:
//   g grass  r road  w river  b bridge  p pavement  t tree  h hedge  R red roof
//   W house wall with window  D house wall with door  1-9 the goal house  o its doorstep
const char* const kTown[] = {
    "gRRRgggwgg123gg", "gRRRgtgwgg456gg", "gWDWgggwgg789gg", "rrrrrrrbrrrorrr", "gthrhhgwgggggtg", "gggrgggwggggggg",
    "rrrrrrrbrrrrrrr", "gggRRggwgtgRRRg", "gtgWDggwgggRRRg", "gggggggwgggWDWg", "pppppppwppppppp", "ggggtggwggtgggg",
};
constexpr int kWidth = 15, kHeight = 12;

bool Is(int x, int y, char c) {
  return x >= 0 && y >= 0 && x < kWidth && y < kHeight && (kTown[y][x] == c || (c == 'r' && kTown[y][x] == 'o'));
}

// Family tiles join their neighbours of the same family: first + mask (1 up, 2 right,
// 4 down, 8 left).
int Mask(int x, int y, char c) {
  return (Is(x, y - 1, c) ? 1 : 0) | (Is(x + 1, y, c) ? 2 : 0) | (Is(x, y + 1, c) ? 4 : 0) | (Is(x - 1, y, c) ? 8 : 0);
}

uint8_t TileFor(int x, int y) {
  const char c = kTown[y][x];
  switch (c) {
    case 'g': return uint8_t((x * 7 + y * 3) % 5 == 0 ? 2 : 0);
    case 'r': return uint8_t(5 + Mask(x, y, 'r'));
    case 'w': return uint8_t(64 + (Mask(x, y, 'w') | (Is(x, y - 1, 'b') ? 1 : 0) | (Is(x, y + 1, 'b') ? 4 : 0)));
    case 'b': return 80;
    case 'p': return 25;
    case 't': return 117;
    case 'h': return uint8_t(101 + (Mask(x, y, 'h') & 10));
    case 'R': return uint8_t(122 + Mask(x, y, 'R'));
    case 'W':
      return uint8_t(154 + (Is(x - 1, y, 'W') || Is(x - 1, y, 'D') ? 1 : 0) +
                     (Is(x + 1, y, 'W') || Is(x + 1, y, 'D') ? 2 : 0));
    case 'D': return uint8_t(158 + (Is(x - 1, y, 'W') ? 1 : 0) + (Is(x + 1, y, 'W') ? 2 : 0));
    case 'o': return 195;
    default: return uint8_t(186 + (c - '1'));
  }
}

StageData Town() {
  StageData s;
  s.timeLimit = 20;
  s.abductorTime = 16;
  s.width = kWidth;
  s.height = kHeight;
  s.title = {0, 0};
  s.cells.assign(size_t(kWidth) * kHeight, StageCellRecord{});
  s.tiles.assign(size_t(kWidth) * kHeight, 0);
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) s.Tile(x, y) = TileFor(x, y);
  s.persons = {
      {PersonChild, 0, 3, DirRight},
      {PersonFather, 0, 6, DirRight},
      {PersonTruck, 14, 10, DirLeft},
      {PersonAbductor, 14, 6, DirLeft},
  };
  const struct {
    int x, y;
    uint8_t kind;
  } objects[] = {
      {4, 6, CellDrug},
      {10, 3, 0 /* fixed sign right */},
      {9, 3, 10 /* turnable right */},
      {12, 10, CellManholeOpen},
      {1, 10, CellSwitch1},
      {3, 10, CellSlippery},
      {5, 10, CellLid},
      {13, 5, CellExtraLife},
      {9, 5, CellSpeedUp},
      {6, 5, 7 /* portable sign down */},
  };
  for (const auto& o : objects) s.Cell(o.x, o.y).kind = o.kind;
  s.triggers = {{TriggerGoal, 11, 3}};
  return s;
}

// A part of a frame, each pixel scale x scale, for looking at the figures closely.
bool WriteZoom(const std::string& path, const HeadlessFrame& f, int x0, int y0, int w, int h, int scale) {
  HeadlessFrame z;
  z.width = w * scale;
  z.height = h * scale;
  z.indices.resize(size_t(z.width) * size_t(z.height));
  for (int y = 0; y < z.height; ++y)
    for (int x = 0; x < z.width; ++x)
      z.indices[size_t(y) * size_t(z.width) + size_t(x)] =
          f.indices[size_t(y0 + y / scale) * size_t(f.width) + size_t(x0 + x / scale)];
  std::copy(std::begin(f.palette), std::end(f.palette), std::begin(z.palette));
  return HeadlessWritePng(path, z);
}

class FramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.Boot(true);
    ASSERT_NE(Tiles0, nullptr);
    ASSERT_GT(Tiles0->Width(), 0) << "the data set is missing in " << GameDir();
    ASSERT_GT(PersonAnimations.setCount, 3);
  }
  GameHarness harness_;
};

TEST_F(FramesTest, SmallTownPlayedHeadless) {
  const std::vector<uint8_t> bytes = WriteStage(Town());
  const std::string path = "/tmp/olv2_gameplay_frames.tmq";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);

  App.scene = ScenePlay;
  LoadStage(path.c_str());
  std::remove(path.c_str());
  ASSERT_EQ(Stage.width, kWidth);
  // The chosen child's sheet over the person sheet, as at every stage start.
  Tiles2->DrawPart(0, 0, DDRect{0, 0, 256, 256}, Tiles1->Handle(), false);
  PlayState = PlayStateRecord{};
  PlayState.step = PlayStepRunning;
  CenterViewOnPlayer();

  const char* dir = std::getenv("OLV2_GAMEPLAY_FRAMES");
  Person* child = Stage.persons[Stage.childIndex];
  Person* father = Stage.persons[Stage.playerIndex];
  Person* truck = Stage.persons[2];
  Person* abductor = Stage.persons[3];
  HeadlessHoldKey(vk::Right, true);
  int frame = 0;
  bool sawDrug = false, sawAbductor = false;
  for (; frame < 600 && PlayState.step == PlayStepRunning; ++frame) {
    // Step 3 of the play scene, without the status panel and captions.
    CenterViewOnPlayer();
    DrawField(true);
    PresentField();
    if (++Stage.tickFrames >= 51) Stage.tickFrames = 0, ++Stage.elapsed;
    Canvas->DrawToBack(0, 0, false);
    FlipDisplay();
    HeadlessAdvanceClock(20);
    sawDrug = sawDrug || father->DrugActive();
    sawAbductor = sawAbductor || abductor->Visible();
    if (dir && frame % 40 == 0) {
      char name[64];
      std::snprintf(name, sizeof name, "/frame%04d.png", frame);
      EXPECT_TRUE(HeadlessWritePng(dir + std::string(name), HeadlessLastFrame()));
      // Around the child, and around the father.
      const int cx = std::clamp(child->X() + 12 - 64, 0, 640 - 160),
                cy = std::clamp(child->Y() + 48 - 40, 0, 480 - 112);
      const int fx = std::clamp(father->X() + 12 - 64, 0, 640 - 160),
                fy = std::clamp(father->Y() + 48 - 40, 0, 480 - 112);
      std::snprintf(name, sizeof name, "/zoom%04d-child.png", frame);
      EXPECT_TRUE(WriteZoom(dir + std::string(name), HeadlessLastFrame(), cx, cy, 160, 112, 4));
      std::snprintf(name, sizeof name, "/zoom%04d-father.png", frame);
      EXPECT_TRUE(WriteZoom(dir + std::string(name), HeadlessLastFrame(), fx, fy, 160, 112, 4));
    }
  }
  HeadlessHoldKey(vk::Right, false);
  if (dir) {
    EXPECT_TRUE(HeadlessWritePng(dir + std::string("/last.png"), HeadlessLastFrame()));
  }

  EXPECT_EQ(PlayState.step, PlayStepGoal);
  EXPECT_EQ(child->CellX(), 11);  // on the doorstep (and a pixel on: the goal frame still moves)
  EXPECT_EQ(child->Y(), 3 * 32);
  EXPECT_EQ(frame, 11 * 32 + 1);
  EXPECT_TRUE(sawDrug);
  EXPECT_TRUE(sawAbductor);
  EXPECT_EQ(truck->X(), 13 * 32);  // waits before the open manhole
  EXPECT_EQ(Stage.cells[4][6]->Kind(), CellNothing);
  FreeStage();
}

}  // namespace
