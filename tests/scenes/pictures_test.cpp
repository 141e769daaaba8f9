// The finished frames of the scenes against their layout: each frame is its background
// picture except inside the places where the scene draws its texts, cursors and pictures,
// and each of those places does show something. With OLV2_SHOT_DIR set, the frames are also
// written there as PNG files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/app.h"
#include "graphics/catalogue.h"
#include "platform/vk.h"
#include "scenes/nameentry.h"
#include "scenes/opening.h"
#include "scenes/options_scene.h"
#include "scenes/setup.h"
#include "scenes/title.h"
#include "tests/scenes/scene_fixture.h"
#include "text/captions.h"

namespace {

// Half-open pixel area: Rect at (202, 339) sized 32 by 32 covers x 202 to 233 and y 339 to 370.
struct Box {
  const char* what;
  int32_t left, top, right, bottom;  // right and bottom exclusive
};

// A text of n small glyphs at (x, y); `tremble` widens it by the caption's one-pixel jitter.
Box Text(const char* what, int32_t x, int32_t y, int32_t n, bool tremble = false) {
  // Eight glyphs of 19 pixels from x = 244 end before 396; a trembling text gets one more pixel on
  // all four sides.
  const int32_t m = tremble ? 1 : 0;
  return Box{what, x - m, y - m, x + 19 * n + m, y + 19 + m};
}
// For 4 glyphs x is (640 - 76) / 2 = 282; an odd count rounds down, so 5 glyphs start at 272.
Box Centred(const char* what, int32_t y, int32_t n) { return Text(what, (640 - 19 * n) / 2, y, n, true); }
Box Rect(const char* what, int32_t x, int32_t y, int32_t w, int32_t h) { return Box{what, x, y, x + w, y + h}; }

// Copies row by row, because the pitch may exceed the width, into a packed vector where pixel (x,
// y) is at y * width + x. A null surface or a failed lock gives an empty vector.
std::vector<uint8_t> Pixels(Surface* s) {
  std::vector<uint8_t> out;
  uint8_t* bits = nullptr;
  int32_t pitch = 0;
  if (!s || VidLock(s->Handle(), &bits, &pitch) != VidResult::Ok) return out;
  for (int32_t y = 0; y < s->Height(); ++y) out.insert(out.end(), bits + y * pitch, bits + y * pitch + s->Width());
  VidUnlock(s->Handle());
  return out;
}

class Pictures : public SceneTest {
 protected:
  // The last frame is `background` outside the boxes, and differs from it in each box.
  void ExpectLayout(const std::string& shot, Surface* background, const std::vector<Box>& boxes) {
    Shot(shot);
    const HeadlessFrame& f = game_->Frame();
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 480);
    const std::vector<uint8_t> bg = Pixels(background);
    // An empty or differently sized background stops here, before the loop indexes it by screen
    // position. ASSERT leaves just this function; the calling test goes on.
    ASSERT_EQ(bg.size(), size_t(640 * 480));
    std::vector<int> changed(boxes.size(), 0);
    int stray = 0, firstX = -1, firstY = -1;
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x) {
        const size_t i = size_t(y) * 640 + size_t(x);
        // Palette indices are compared, not colours, so the state of a fade has no influence.
        if (f.indices[i] == bg[i]) continue;
        bool inside = false;
        // No break after a hit: boxes may overlap, and a pixel counts for each box that holds it,
        // as with the name and the line under it in the name entry.
        for (size_t b = 0; b < boxes.size(); ++b)
          if (x >= boxes[b].left && x < boxes[b].right && y >= boxes[b].top && y < boxes[b].bottom) {
            inside = true;
            ++changed[b];
          }
        if (!inside && stray++ == 0) firstX = x, firstY = y;
      }
    EXPECT_EQ(stray, 0) << "pixels drawn outside the layout, the first at (" << firstX << ", " << firstY << ")";
    for (size_t b = 0; b < boxes.size(); ++b) EXPECT_GT(changed[b], 0) << boxes[b].what << " not drawn";
  }
  // Waits until the captions are home (shown, and their last move done).
  void Settle(std::initializer_list<Caption*> captions) {
    // The captions must all be shown in the same frame. Running into the limit is no failure by
    // itself; the layout check that follows reports what is not drawn.
    RunUntil(
        [&] {
          for (Caption* c : captions)
            if (c->Phase() != Caption::kShown) return false;
          return true;
        },
        200);
    game_->RunFrames(60);
  }
};

TEST_F(Pictures, OpeningLogoIsCentredOnItsBackgroundColour) {
  Start();
  RunUntil([] { return Opening.step == 2; }, 200);
  Shot("opening-logo");
  const HeadlessFrame& f = game_->Frame();
  const std::vector<uint8_t> logo = Pixels(Misc2);
  const int32_t w = Misc2->Width(), h = Misc2->Height(), x0 = (640 - w) / 2, y0 = (480 - h) / 2;
  ASSERT_GT(w, 0);
  int wrong = 0;
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) {
      const bool inLogo = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
      // `logo` is packed with w pixels to a row, so the screen position is first made relative to
      // the logo's corner; 254 is the index expected all around it.
      const uint8_t want = inLogo ? logo[size_t((y - y0) * w + (x - x0))] : 254;
      wrong += f.indices[size_t(y) * 640 + size_t(x)] != want;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(Pictures, TitleMenu) {
  Start();
  App.scene = SceneTitle;
  RunUntil([] { return Title.keysEnabled == 1; }, 200);
  // One step from the first line to the second, 25 pixels lower, which puts the cursor at y = 314
  // + 25 = 339.
  Press(vk::Down);
  game_->RunFrames(1);
  // The hints are placed from the screen's edges: the 10 glyphs at the right start at 640 - 190 -
  // 8 = 442, the lowest row is at y = 455 and the one above it at 432.
  ExpectLayout("title", Wnd4,
               {Text("new game", 244, 320, 8), Text("options", 272, 345, 5), Text("ranking", 272, 370, 5),
                Text("quit", 253, 395, 7), Rect("cursor", 202, 314 + 25, 32, 32),
                Text("controls help hint", 640 - 10 * 19 - 8, 480 - 19 - 6, 10),
                Text("practice hint", 8, 480 - 19 - 6, 7), Text("stage editor hint", 8, 480 - 2 * 19 - 10, 10)});
}

TEST_F(Pictures, SetupQuestions) {
  Start();
  App.scene = SceneSetup;
  // The :: is needed: inside a test body a plain Setup would find googletest's own member of that
  // name.
  RunUntil([] { return ::Setup.step == 2; }, 200);
  Press(vk::Right);
  Settle({CapAskChild});
  // The texts are centred under the 150-pixel faces, whose middles are 50 + 75 = 125 and 370 + 75
  // = 445; 11 glyphs start 104 pixels to the left, at 21 and 341.
  ExpectLayout(
      "setup-child", Wnd5,
      {Centred("question", 150, 4), Rect("left face", 50, 200, 150, 150), Rect("right face", 370, 200, 150, 150),
       // Under each face how far that child sees, and that the girl is harder.
       Text("boy's sight", 125 - 11 * 19 / 2, 362, 11, false), Text("girl's sight", 445 - 11 * 19 / 2, 362, 11, false),
       Text("girl harder", 445 - 15 * 19 / 2, 386, 15, false)});
  Press(vk::Return);
  RunUntil([] { return ::Setup.step == 4; }, 300);
  // Two steps from the first answer to the third; the rows are 40 pixels apart, so the pointer is
  // expected at y = 192 + 80 = 272.
  Press(vk::Down);
  Press(vk::Down);
  Settle({CapAskLevel, CapLevelEasy, CapLevelNormal, CapLevelHard});
  ExpectLayout("setup-level", Wnd5,
               {Centred("question", 150, 5), Centred("easy", 200, 4), Centred("normal", 240, 3),
                Centred("hard", 280, 3), Rect("pointer", 218, 192 + 80, 45, 35)});
  Press(vk::Return);
  RunUntil([] { return ::Setup.step == 6; }, 300);
  Press(vk::Down);
  Settle({CapAskSpeed, CapSpeedNormal, CapSpeedFast});
  ExpectLayout("setup-speed", Wnd5,
               {Centred("question", 150, 5), Centred("normal", 200, 3), Centred("fast", 240, 3),
                Rect("pointer", 218, 192 + 40, 45, 35)});
}

TEST_F(Pictures, OptionsLinesStanding) {
  Start();
  App.scene = SceneOptions;
  RunUntil([] { return OptionsScene.step == 3; }, 200);
  Press(vk::Down);
  Press(vk::Down);
  Press(vk::Return);  // the goal sound off: "ＯＦＦ" on the third line
  game_->RunFrames(2);
  ExpectLayout(
      "options", Wnd6,
      {Text("music label", 200, 200, 9), Text("effects label", 200, 230, 9), Text("goal label", 200, 260, 9),
       Text("language label", 200, 290, 9), Text("controls label", 200, 320, 7), Text("volume label", 200, 350, 9),
       Text("music value", 440, 200, 2), Text("effects value", 440, 230, 2), Text("goal value", 440, 260, 3),
       Text("language value", 440, 290, 4), Rect("cursor", 164, 194 + 60, 32, 32), Text("help line", 100, 400, 24)});
}

TEST_F(Pictures, NameEntryWithTwoLetters) {
  Start();
  ::Run.score = 100;
  ::Run.level = 0;
  ::Run.stage = 6;
  ::Run.rankEligible = 1;
  App.scene = SceneNameEntry;
  RunUntil([] { return NameEntry.step == 2; }, 200);
  Press('T');
  Press('V');
  game_->RunFrames(2);
  // The marker stands where the third letter would go, at x = 282 + 38 = 320.
  ExpectLayout("name-entry", Wnd8,
               {Text("congratulations", 206, 100, 12), Text("name", 282, 200, 4), Text("line", 282, 213, 4),
                Rect("marker", 282 + 2 * 19, 200, 19, 19)});
}

}  // namespace
