// Captions on the headless display with the real fonts: the goal caption flies in over the
// staff-roll background, stands, and flies off again; frames are saved as PNG files into
// /tmp/olv2-text-shots for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "tests/support/game_harness.h"
#include "text/captions.h"

namespace {

const std::string kShots = "/tmp/olv2-text-shots";

class CaptionShow : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Boot();
    std::filesystem::create_directories(kShots);
    ReloadPalette("Bmp\\Pal.rzp", 0);  // the game palette at full brightness
  }
  // One frame as a scene composes it: background, captions, Canvas to the back buffer, flip.
  template <class F>
  void Frame(F captions) {
    Wnd9->DrawPart(0, 0, DDRect{0, 0, 640, 480}, Canvas->Handle(), false);
    captions();
    Canvas->DrawToBack(0, 0, false);
    FlipDisplay();
  }
  void Shot(const std::string& name) { EXPECT_TRUE(game.Shot(kShots + "/" + name + ".png")); }
  static std::string Numbered(const char* stem, int n) {
    char b[64];
    std::snprintf(b, sizeof b, "%s_%03d", stem, n);
    return b;
  }
  // Pixels of the shown frame inside the rectangle that differ from `background`.
  int Changed(const std::vector<uint8_t>& background, int x0, int y0, int x1, int y1) const {
    const HeadlessFrame& f = game.Frame();
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, f.height); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, f.width); ++x) {
        const size_t at = size_t(y) * size_t(f.width) + size_t(x);
        n += f.indices[at] != background[at];
      }
    return n;
  }
  GameHarness game;
};

TEST_F(CaptionShow, GoalCaptionFliesInStandsAndFliesOff) {
  Frame([] {});
  const std::vector<uint8_t> background = game.Frame().indices;
  ASSERT_EQ(background.size(), 640u * 480u);
  int frame = 0;
  for (; frame < 80; ++frame) {
    Frame([] {
      CapGoal->Appear(2, 2);
      CapPlayPrompt->Appear(8, 2);
    });
    if (frame % 4 == 0) Shot(Numbered("goal_in", frame));
  }
  EXPECT_EQ(CapGoal->Phase(), Caption::kShown);
  EXPECT_EQ(CapPlayPrompt->Phase(), Caption::kShown);
  // Every glyph stands in its cell (one pixel of jitter around 100 + 88 i, 196).
  for (int i = 0; i < 5; ++i) EXPECT_GT(Changed(background, 99 + 88 * i, 195, 189 + 88 * i, 285), 300) << "glyph " << i;
  // The prompt: 14 small glyphs from x 187 at y 290.
  EXPECT_GT(Changed(background, 186, 289, 187 + 266 + 1, 310), 14 * 20);
  // Nothing outside the two lines.
  EXPECT_EQ(Changed(background, 0, 0, 640, 194), 0);
  EXPECT_EQ(Changed(background, 0, 311, 640, 480), 0);
  EXPECT_EQ(Changed(background, 0, 286, 185, 311), 0);
  int calls = 0;
  while (CapGoal->Phase() != Caption::kGone && calls < 200) {
    Frame([] {
      CapGoal->Vanish(2, 4);
      CapPlayPrompt->Vanish(8, 4);
    });
    if (calls % 4 == 0) Shot(Numbered("goal_out", calls));
    ++calls;
  }
  EXPECT_EQ(CapGoal->Phase(), Caption::kGone);
  Frame([] {
    CapGoal->Vanish(2, 4);
    CapPlayPrompt->Vanish(8, 4);
  });
  Shot("goal_gone");
  // Gone: every glyph far off the screen.
  EXPECT_EQ(Changed(background, 0, 0, 640, 480), 0);
}

TEST_F(CaptionShow, StaffPageWithStaggeredHeading) {
  for (int slot = 0; slot < 5; ++slot) CapStaffName[slot]->MoveTo(kCentred, 240 + 35 * slot);
  for (int frame = 0; frame < 130; ++frame) {
    Frame([] {
      CapStaffHeading[7]->Appear(9, 2);
      for (int slot = 0; slot < 5; ++slot) CapStaffName[slot]->Appear(8, 2);
    });
    if (frame % 10 == 0 || frame == 129) Shot(Numbered("staff", frame));
  }
  const Caption* h = CapStaffHeading[7];
  for (int i = 0; i < h->Count(); ++i) EXPECT_EQ(h->GlyphAt(i).state, Caption::kHome) << i;
}

}  // namespace
