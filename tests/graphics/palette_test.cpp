// Palette loading, fades (write first, then move), nearest colour after a reload.
#include "graphics/palette.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "graphics/display.h"
#include "platform/video.h"
#include "rzp2.h"
#include "tests/support/bitmap.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_folder.h"

namespace {

class Fades : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Boot(false);
    Display.palette = 1;
    for (int i = 0; i < 256; ++i) {
      Display.basePalette[i][0] = uint8_t(i);
      Display.basePalette[i][1] = uint8_t(255 - i);
      Display.basePalette[i][2] = uint8_t(i / 2);
    }
    Display.basePalette[7][0] = 255, Display.basePalette[7][1] = 100, Display.basePalette[7][2] = 1;
  }
  static const uint8_t* Screen(int i) { return VidGetPalette() + i * 4; }
  GameHarness game;
};

TEST_F(Fades, LevelScalesTheBaseRoundingDown) {
  Display.fadeLevel = 128;
  Display.fadeStep = 1;
  EXPECT_EQ(FadeInStep(), 0);
  EXPECT_EQ(Screen(7)[0], 128);
  EXPECT_EQ(Screen(7)[1], 50);
  EXPECT_EQ(Screen(7)[2], 0);
}

TEST_F(Fades, FadeInWritesBlackFirstAndReportsTheEndOnTheThirtyThirdCallAtStepEight) {
  SetFadeSpeed(8);
  BeginFadeIn();
  EXPECT_EQ(FadeInStep(), 0);
  EXPECT_EQ(Screen(255)[0], 0);  // the first write is level 0: all black
  int calls = 1;
  while (FadeInStep() == 0) ++calls;
  EXPECT_EQ(calls, 32);                        // 0, 8, ..., 248 written; the 33rd call writes nothing
  EXPECT_EQ(Screen(255)[0], 255 * 248 / 255);  // stays at 248/255
}

TEST_F(Fades, FadeOutWritesTheBaseUnchangedFirstAndEndsAtSevenAtStepEight) {
  SetFadeSpeed(8);
  BeginFadeOut();
  EXPECT_EQ(FadeOutStep(), 0);
  EXPECT_EQ(Screen(200)[0], 200);
  EXPECT_EQ(Screen(200)[1], 55);
  int calls = 1;
  while (FadeOutStep() == 0) ++calls;
  EXPECT_EQ(calls, 32);  // 255, 247, ..., 7
  EXPECT_EQ(Screen(255)[0], 255 * 7 / 255);
  EXPECT_EQ(FadeOutStep(), 1);
}

class PaletteFiles : public ::testing::Test {
 protected:
  void SetUp() override { game.Boot(false); }
  // A container with one 4x4 image whose palette maps index i to (r(i), g(i), b(i)), then
  // a second palette (appended with a second image) of its inverse.
  std::string TwoPalettes() {
    const std::string bmp = (dir / "p.bmp").string(), rzp = (dir / "p.rzp").string();
    WriteBmp(bmp, false);
    EXPECT_EQ(CompressBmpFile(rzp.c_str(), bmp.c_str(), 0), 1);
    WriteBmp(bmp, true);
    EXPECT_EQ(AddBmpToRZP(rzp.c_str(), bmp.c_str(), 1, 0), 1);
    return rzp;
  }
  static void WriteBmp(const std::string& path, bool inverse) {
    testbmp::Bitmap8 pic(4, 4);
    for (int i = 0; i < 256; ++i) {
      const uint8_t v = inverse ? uint8_t(255 - i) : uint8_t(i);
      pic.palette[i][0] = pic.palette[i][1] = pic.palette[i][2] = v;
    }
    testbmp::WriteBmp8(path, pic);
  }
  GameHarness game;
  TempFolder folder_{"pal"};
  const std::filesystem::path dir = folder_.Path();
};

TEST_F(PaletteFiles, NearestColourKeepsAnsweringForTheStartUpPalette) {
  const std::string rzp = TwoPalettes();
  ASSERT_EQ(LoadPalette(rzp.c_str()), 1);
  EXPECT_EQ(NearestColour(10, 10, 10), 10);
  ReloadPalette(rzp.c_str(), 1);
  EXPECT_EQ(Display.basePalette[10][0], 245);  // the screen now uses the inverse palette
  EXPECT_EQ(VidGetPalette()[10 * 4], 245);
  EXPECT_EQ(NearestColour(10, 10, 10), 10);  // the lookup does not follow it
}

TEST_F(PaletteFiles, UnreadablePaletteReportsFailureAndCreatesNoPalette) {
  EXPECT_EQ(LoadPalette((dir / "missing.rzp").string().c_str()), 0);
  EXPECT_EQ(Display.palette, 0);
}

}  // namespace
