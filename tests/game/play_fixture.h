// The real game, booted headless on the data set, in the play scene of test play: each test
// writes a small stage of its own, which step 0 of the scene loads.
//
//   StageData s = PlayTest::Town({"#####",
//                                 "#...#",     // '.' grass, '#' house wall (attribute 1),
//                                 "#####"});   // '~' water (3), '*' flower bed (4)
//   s.persons = {{PersonChild, 1, 1, DirRight}, {PersonFather, 3, 1, DirLeft}};
//   Use(s);
//   StartRunning();                    // Enter held until the running step
//   Press('Q'); Frames(1);             // a key-down before the next frame
//   EXPECT_EQ(Events("miss"), Lines{"miss giveup"});
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/stage.h"
#include "tests/support/trace_capture.h"

class GameHarness;

using Lines = std::vector<std::string>;

constexpr uint8_t kTileGrass = 0;
constexpr uint8_t kTileWall = 154;
constexpr uint8_t kTileWater = 50;
constexpr uint8_t kTileFlowers = 196;

class PlayTest : public ::testing::Test {
 public:
  // A stage of these rows (equal lengths), time limit 100, a title, no persons yet.
  static StageData Town(const std::vector<std::string>& rows);
  // A walled box of w x h open cells inside a one-cell wall ring (so (1,1) is the first open cell).
  static StageData Box(int w, int h);

 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Writes the stage where the scene's next step 0 reads it.
  void Use(const StageData& s);

  // Frames of the game loop: queued keys first, then one FrameTick each.
  void Frames(int n);
  // Runs frames until `done` holds; returns the frames run (limit + 1 when it never held).
  int FramesUntil(const std::function<bool()>& done, int limit);
  // A key-down message dispatched before the next frame (or by PumpKeys).
  void Press(int vkey);
  // Each letter as a key-down, dispatched at once.
  void Type(const char* letters);
  void PumpKeys();
  void Hold(int vkey, bool down = true);
  // From step 0 to the first frame of the running step, with Enter held; Enter is released.
  void StartRunning();

  // Every caption of the set as made at start-up (gone).
  static void ResetCaptions();

  // Trace lines ("goal", "miss time", "music 8", "stage 1"...) since the last call; with a
  // prefix only the lines that start with it.
  Lines Events(const std::string& prefix = "");

  static GameHarness* harness_;
  std::string path_;

 private:
  TraceCapture trace_;
  std::vector<int> held_;
};

// Pixel of a surface handle.
uint8_t PixelAt(const struct VidSurface* s, int x, int y);
