// A small town built by each test straight into the Stage record, on the headless platform,
// with pictures and sounds of the test's own making (no data set needed):
//
//   Town t({"....#",
//           "....~"});            // '.' ground, '#' solid (1), '%' solid (2), '~' water (3),
//                                 // 'X' closed to everyone (4)
//   Person* child = t.Add(PersonChild, 1, 0, DirRight);
//   t.Put(3, 0, 7);               // a shown cell object of kind 7 on (3, 0)
//   t.Frame();                    // one frame of play (DrawField(true), clock + 20 ms)
//   EXPECT_EQ(t.Events(), Lines({"miss wall"}));
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/cellobject.h"
#include "game/person.h"
#include "tests/support/trace_capture.h"

class GameHarness;
class Surface;

// Tile numbers the test towns use, one per attribute.
constexpr uint8_t kTileGround = 23;
constexpr uint8_t kTileSolid1 = 154;
constexpr uint8_t kTileSolid2 = 117;
constexpr uint8_t kTileWater = 50;
constexpr uint8_t kTileClosed = 200;

class TownTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Replaces the stage with a map of these rows (all of equal length, at most 30x30).
  void Map(const std::vector<std::string>& rows);
  // An empty map of open ground.
  void Open(int width, int height);
  // Adds a person (in array order); Stage.playerIndex and Stage.childIndex follow.
  Person* Add(uint8_t kind, int column, int row, uint8_t direction);
  // Puts a cell object of `kind` on a cell, shown at once unless `shown` is false.
  CellObject* Put(int column, int row, uint16_t kind, bool shown = true);
  uint16_t KindOn(int column, int row) const;
  void Tile(int column, int row, uint8_t tile);
  void AddTrigger(uint8_t kind, int column, int row);

  // One frame of play: DrawField(true), then the millisecond clock advances by 20.
  void Frame();
  void Frames(int n);
  // Runs frames until `done` holds or `limit` frames ran; returns the frames run.
  template <class F>
  int FramesUntil(F done, int limit) {
    int n = 0;
    while (n < limit && !done()) Frame(), ++n;
    return n;
  }

  // The trace lines ("goal", "miss seen", "sound 7", "music 10"...) since the last call.
  std::vector<std::string> Events();
  // Only the lines that start with `prefix`.
  std::vector<std::string> Events(const std::string& prefix);
  static std::string Sound(int id) { return "sound " + std::to_string(id); }

  void Hold(int vkey, bool down = true);

  static GameHarness* harness_;

 private:
  TraceCapture trace_;
  std::vector<int> held_;
};

using Lines = std::vector<std::string>;

// The animation table the tests use: sets 0..3, twelve entries each; entry state * 4 +
// direction of set s shows Tiles1 cells from column 4 * state, row 4 * s + direction.
// Standing: 1 frame; walking: 4 frames held 1; sliding: `slideFrames` held `slideHold`.
void InstallTestAnimations(int slideFrames = 4, int slideHold = 1);
// Colour of the test person sheet's cell (column, row).
uint8_t SheetColour(int column, int row);
// Colour of test tile t in Tiles0.
uint8_t TileColour(int tile);
// The palette index at (x, y) of a surface; 0 when it cannot be locked.
uint8_t Pixel(Surface* s, int x, int y);
