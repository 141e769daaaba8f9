// Captions: the motion tables and fixed point, the phase sequences of staggered and
// non-staggered appearances, far points, arrival times, vanishing, moving, the jitter and the
// reseeding of the generator, each watched through the cells drawn into Canvas.
#include "text/caption.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/random.h"
#include "base/sjis.h"
#include "platform/headless/headless.h"
#include "tests/text/text_fixture.h"
#include "text/glyphs.h"

namespace {

// The generator's rule, written out here: seed = seed * 214013 + 2531011, draw (seed >> 16) & 0x7FFF.
struct Lcg {
  uint32_t seed;
  int Next() {
    seed = seed * 214013u + 2531011u;
    return int((seed >> 16) & 0x7FFF);
  }
};

constexpr int kA = 0, kB = 1, kC = 2;  // glyphs of "ＡＢＣ" in the test tables

class CaptionTest : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    SetTable(0, SJW("ＡＢＣＤＥ"));
    SetTable(2, SJW("ＡＢＣＤＥ"));
  }
  // One call with a clean Canvas; returns where each cell was drawn.
  std::map<int, DrawnCell> Drawn(int size) {
    std::map<int, DrawnCell> m;
    for (const DrawnCell& d : Glyphs(size)) m[d.cell] = d;
    return m;
  }
  static int Px(int32_t fixed) { return FixedToInt(fixed); }
};

TEST_F(CaptionTest, MotionTables) {
  struct Case {
    int angle, cos, sin;
  } cases[] = {
      {0, 256, 0}, {30, 221, 127}, {60, 128, 221}, {90, 0, 255}, {180, -255, 0}, {270, 0, -255}, {359, 255, -4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CosTable[c.angle], c.cos) << c.angle;
    EXPECT_EQ(SinTable[c.angle], c.sin) << c.angle;
  }
  EXPECT_EQ(FixedShift, 8);
}

TEST_F(CaptionTest, FixedPointConversions) {
  struct Case {
    int32_t pixels, fixed;  // IntToFixed(pixels) == fixed
  } toFixed[] = {{0, 0}, {1, 256}, {-1, -256}, {640, 163840}, {-9999, -2559744}};
  for (const Case& c : toFixed) EXPECT_EQ(IntToFixed(c.pixels), c.fixed) << c.pixels;
  struct Back {
    int32_t fixed, pixels;  // rounding toward minus infinity
  } toInt[] = {{255, 0}, {256, 1}, {-1, -1}, {-256, -1}, {-257, -2}, {163839, 639}};
  for (const Back& c : toInt) EXPECT_EQ(FixedToInt(c.fixed), c.pixels) << c.fixed;
}

// Far points of the fixed directions: glyph i at 30 x i degrees, 640 pixels, in whole pixels.
struct Offset {
  int dx, dy;
} const kFixedFar[4] = {{640, 0}, {552, 317}, {320, 552}, {0, 637}};

TEST_F(CaptionTest, NonStaggeredAppearanceStartsEveryGlyphAndIsShownTheCallAfterTheLastArrives) {
  for (int effect : {2, 8}) {
    SCOPED_TRACE("effect " + std::to_string(effect));
    Caption c;
    c.SetText(SJW("ＡＢＣ"), 0, 300, 200);
    ASSERT_EQ(c.Phase(), Caption::kGone);
    c.Appear(effect, 2);
    EXPECT_EQ(c.Phase(), Caption::kAppearing);
    EXPECT_EQ(c.Started(), 3);
    for (int i = 0; i < 3; ++i) {
      const Caption::Glyph& g = c.GlyphAt(i);
      EXPECT_EQ(g.state, Caption::kFlyingIn);
      EXPECT_EQ(g.posX, g.farX);  // no move on the first call
      const double d = std::hypot(Px(g.farX - g.homeX), Px(g.farY - g.homeY));
      EXPECT_GE(d, 636.0) << i;
      EXPECT_LE(d, 641.0) << i;
      if (effect == 8) {
        EXPECT_EQ(Px(g.farX) - Px(g.homeX), kFixedFar[i].dx) << i;
        EXPECT_EQ(Px(g.farY) - Px(g.homeY), kFixedFar[i].dy) << i;
      }
    }
    int lastArrival = 0;
    for (int call = 2; call <= 100 && c.Phase() == Caption::kAppearing; ++call) {
      const bool allHomeBefore = c.GlyphAt(0).state == 2 && c.GlyphAt(1).state == 2 && c.GlyphAt(2).state == 2;
      c.Appear(effect, 2);
      if (!allHomeBefore) {
        EXPECT_EQ(c.Phase(), Caption::kAppearing) << call;
        bool all = true;
        for (int i = 0; i < 3; ++i) all = all && c.GlyphAt(i).state == Caption::kHome;
        if (all) lastArrival = call;
      } else {
        EXPECT_EQ(c.Phase(), Caption::kShown) << call;
        EXPECT_EQ(call, lastArrival + 1);
      }
    }
    EXPECT_EQ(c.Phase(), Caption::kShown);
    EXPECT_GT(lastArrival, 0);
  }
}

TEST_F(CaptionTest, StaggeredAppearanceStartsOneGlyphEveryThirdCall) {
  Caption c;
  c.SetText(SJW("ＡＢＣＤ"), 0, 100, 100);
  std::map<int, int> firstDrawn;  // cell -> call
  std::map<int, DrawnCell> firstPlace;
  for (int call = 1; call <= 14; ++call) {
    ClearCanvas();
    c.Appear(9, 2);
    if (call == 1) {
      EXPECT_EQ(c.Phase(), Caption::kShown) << "no glyph started yet: all arrived";
    }
    for (const auto& [cell, d] : Drawn(0)) {
      if (!firstDrawn.count(cell)) {
        firstDrawn[cell] = call;
        firstPlace[cell] = d;
      }
    }
  }
  const int want[4] = {3, 6, 9, 12};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(firstDrawn.count(i)) << "glyph " << i << " never drawn";
    EXPECT_EQ(firstDrawn[i], want[i]) << "glyph " << i;
    // First drawn at its far point, 0, 30, 60 and 90 degrees off its home.
    EXPECT_EQ(firstPlace[i].x, 100 + 19 * i + kFixedFar[i].dx) << i;
    EXPECT_EQ(firstPlace[i].y, 100 + kFixedFar[i].dy) << i;
  }
  EXPECT_EQ(c.Phase(), Caption::kShown);
}

TEST_F(CaptionTest, EffectOneFliesInFromTheLastFarPoints) {
  struct Case {
    const char* name;
    bool earlierFixedAppearance;  // appear with effect 8 and vanish first
    int fromX, fromY;             // glyph 0's far point
    int slack;                    // how far from it glyph 0 may be at its first drawing
  } cases[] = {
      // A new caption's move timer and jitter are 0: drawn exactly at the corner.
      {"never had far points: the screen's top-left corner", false, 0, 0, 0},
      // The move timer goes on from the last appearance: the first step may already move a
      // fifth of the way (128 pixels), jitter aside.
      {"keeps the far points of the last appearance", true, 200 + 640, 150, 129},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Caption c;
    c.SetText(SJW("ＡＢ"), 2, 200, 150);
    if (k.earlierFixedAppearance) {
      for (int i = 0; i < 60; ++i) c.Appear(8, 2);
      for (int i = 0; i < 200 && c.Phase() != Caption::kGone; ++i) c.Vanish(8, 4);
      ASSERT_EQ(c.Phase(), Caption::kGone);
    }
    int first = 0;
    DrawnCell at{};
    double lastDistance = 1e9;
    for (int call = 1; call <= 80; ++call) {
      ClearCanvas();
      c.Appear(1, 2);
      EXPECT_EQ(c.GlyphAt(0).farX, IntToFixed(k.fromX));
      EXPECT_EQ(c.GlyphAt(0).farY, IntToFixed(k.fromY));
      const auto drawn = Drawn(2);
      if (!drawn.count(kA)) continue;
      if (!first) {
        first = call;
        at = drawn.at(kA);
      }
      const Caption::Glyph& g = c.GlyphAt(0);
      const double d = std::hypot(g.posX - g.homeX, g.posY - g.homeY);
      EXPECT_LE(d, lastDistance) << "call " << call;  // closing in
      lastDistance = d;
    }
    EXPECT_EQ(first, 3);
    EXPECT_LE(std::abs(at.x - k.fromX), k.slack);
    EXPECT_LE(std::abs(at.y - k.fromY), k.slack ? 1 : 0);
    EXPECT_EQ(lastDistance, 0.0);  // home
  }
}

TEST_F(CaptionTest, ArrivalAfterAFlightOf640Pixels) {
  // Fixed directions: every glyph starts 637..640 pixels off its home and moves a fifth of
  // the remaining way every second call: 21 or 22 moves, the n-th on call 2n + 1.
  Caption c;
  c.SetText(SJW("ＡＢＣＤ"), 2, 80, 40);
  int arrival[4] = {};
  for (int call = 1; call <= 60; ++call) {
    int32_t before[4];
    for (int i = 0; i < 4; ++i) before[i] = c.GlyphAt(i).posX + c.GlyphAt(i).posY;
    c.Appear(8, 2);
    for (int i = 0; i < 4; ++i) {
      const Caption::Glyph& g = c.GlyphAt(i);
      const bool moved = call > 1 && g.posX + g.posY != before[i];
      if (moved) {
        EXPECT_EQ(call % 2, 1) << "glyph " << i << " moved on an even call " << call;
      }
      if (g.state == Caption::kHome && !arrival[i]) {
        arrival[i] = call;
        EXPECT_LT(std::abs(g.homeX - g.posX), IntToFixed(5));
        EXPECT_LT(std::abs(g.homeY - g.posY), IntToFixed(5));
      }
    }
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(arrival[i] == 43 || arrival[i] == 45) << "glyph " << i << " arrived on call " << arrival[i];
    // The next move puts it exactly home.
    EXPECT_EQ(c.GlyphAt(i).posX, c.GlyphAt(i).homeX);
  }
}

TEST_F(CaptionTest, VanishWithModeOneOnAShownCaptionKeepsItHomeAndVanishing) {
  Caption c;
  c.SetText(SJW("ＡＢＣ"), 0, 300, 250);
  c.Appear(8, 1);  // every glyph home at once
  ASSERT_EQ(c.Phase(), Caption::kShown);
  c.Vanish(1, 1);
  EXPECT_EQ(c.Phase(), Caption::kVanishing);
  EXPECT_EQ(c.GlyphAt(0).state, Caption::kHome);
  for (int call = 0; call < 40; ++call) {
    ClearCanvas();
    c.Vanish(1, 1);
    ASSERT_EQ(c.Phase(), Caption::kVanishing);
    const auto drawn = Drawn(0);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(c.GlyphAt(i).state, Caption::kHome);
      ASSERT_TRUE(drawn.count(i));
      EXPECT_LE(std::abs(drawn.at(i).x - (300 + 19 * i)), 1);
      EXPECT_LE(std::abs(drawn.at(i).y - 250), 1);
    }
  }
  // Shown again: a new appearance starts.
  c.Appear(2, 2);
  EXPECT_EQ(c.Phase(), Caption::kAppearing);
  EXPECT_EQ(c.GlyphAt(2).state, Caption::kFlyingIn);
}

TEST_F(CaptionTest, OneVanishWithModeOneThenModeFourFliesOut) {
  // As the play scene does at a stage start, then the caption is sent off.
  Caption c;
  c.SetText(SJW("ＡＢＣ"), 0, 300, 250);
  c.Appear(8, 1);
  c.Vanish(1, 1);
  int calls = 0;
  while (c.Phase() != Caption::kGone && calls < 300) c.Vanish(8, 4), ++calls;
  EXPECT_EQ(c.Phase(), Caption::kGone);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.GlyphAt(i).state, Caption::kIdle);
}

TEST_F(CaptionTest, MoveToCentresAndHomeGlyphsFollowAtTheirNextMove) {
  Caption c;
  c.SetText(SJW("ＡＢＣＤＥ"), 0, 10, 0);
  c.Appear(8, 1);
  ASSERT_EQ(c.Phase(), Caption::kShown);
  c.MoveTo(kCentred, 240);
  EXPECT_EQ(c.X(), 272);  // (640 - 95) / 2
  EXPECT_EQ(c.Y(), 240);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(c.GlyphAt(i).homeX, IntToFixed(272 + 19 * i));
    EXPECT_EQ(c.GlyphAt(i).homeY, IntToFixed(240));
    EXPECT_EQ(c.GlyphAt(i).state, Caption::kHome);
  }
  c.Appear(8, 1);
  c.Appear(8, 1);  // a move falls on one of these two calls
  ClearCanvas();
  c.Appear(8, 1);
  const auto drawn = Drawn(0);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(drawn.count(i));
    EXPECT_LE(std::abs(drawn.at(i).x - (272 + 19 * i)), 1) << i;
    EXPECT_LE(std::abs(drawn.at(i).y - 240), 1) << i;
  }
  c.MoveTo(100, kCentred);
  EXPECT_EQ(c.X(), 100);
  EXPECT_EQ(c.Y(), 230);  // (480 - 19) / 2
}

TEST_F(CaptionTest, FlyingGlyphsHeadForTheNewHomes) {
  Caption c;
  c.SetText(SJW("Ａ"), 2, 0, 0);
  c.Appear(8, 2);  // from 640 pixels to the right
  c.MoveTo(300, 300);
  for (int i = 0; i < 60; ++i) c.Appear(8, 2);
  EXPECT_EQ(c.GlyphAt(0).posX, IntToFixed(300));
  EXPECT_EQ(c.GlyphAt(0).posY, IntToFixed(300));
}

TEST_F(CaptionTest, JitterFollowsTheGeneratorEveryFourthCall) {
  const uint32_t kClock = 4242;
  HeadlessSetClock(kClock);
  Caption c;
  c.SetText(SJW("Ａ"), 0, 500, 400);
  // Staggered, put home: glyph 0 joins on call 3; its jitter is chosen on calls 6, 10, 14...
  // from four draws each (x: two, then y: two) of the generator reseeded on call 1.
  Lcg lcg{kClock};
  int jx = 0, jy = 0;
  for (int call = 1; call <= 200; ++call) {
    const bool draw = call == 1 || call % 16 == 3 || call == 6 || call == 7;
    if (draw) ClearCanvas();
    c.Appear(1, 1);
    if (call >= 6 && (call - 6) % 4 == 0) {
      const int a = lcg.Next() % 4, b = lcg.Next() % 2;
      jx = a * b != 0 ? 1 : -1;
      const int d = lcg.Next() % 4, e = lcg.Next() % 2;
      jy = d * e != 0 ? 1 : -1;
    }
    ASSERT_EQ(c.GlyphAt(0).jitterX, jx) << "call " << call;
    ASSERT_EQ(c.GlyphAt(0).jitterY, jy) << "call " << call;
    if (draw) {
      const auto drawn = Drawn(0);
      if (call < 3) {
        EXPECT_TRUE(drawn.empty()) << call;
      } else {
        ASSERT_TRUE(drawn.count(kA)) << call;
        EXPECT_EQ(drawn.at(kA).x, 500 + jx) << call;
        EXPECT_EQ(drawn.at(kA).y, 400 + jy) << call;
      }
    }
  }
  EXPECT_EQ(RandomSeed, lcg.seed);
}

TEST_F(CaptionTest, JitterIsPlusOneThreeTimesInEight) {
  Caption c;
  c.SetText(SJW("ＡＢＣＤＥ"), 0, 100, 100);
  c.Appear(8, 1);
  int plus = 0, total = 0;
  for (int call = 2; call <= 16000; ++call) {
    c.Appear(8, 1);
    if (call % 4 != 0) continue;  // the calls on which every glyph chooses anew
    for (int i = 0; i < 5; ++i) {
      const Caption::Glyph& g = c.GlyphAt(i);
      ASSERT_TRUE(g.jitterX == 1 || g.jitterX == -1);
      ASSERT_TRUE(g.jitterY == 1 || g.jitterY == -1);
      plus += (g.jitterX == 1) + (g.jitterY == 1);
      total += 2;
    }
  }
  EXPECT_NEAR(double(plus) / total, 3.0 / 8.0, 0.015) << plus << " of " << total;
}

TEST_F(CaptionTest, EveryPhaseStartReseedsFromTheClock) {
  // Non-staggered: the random angles are drawn before the reseed, so they follow the
  // generator's state before the call; after it the seed is the clock.
  SeedRandom(99);
  HeadlessSetClock(777000);
  Caption c;
  c.SetText(SJW("ＡＢＣ"), 2, 50, 300);
  c.Appear(2, 2);
  EXPECT_EQ(RandomSeed, 777000u);
  Lcg lcg{99};
  for (int i = 0; i < 3; ++i) {
    const Caption::Glyph& g = c.GlyphAt(i);
    const double angle = lcg.Next() % 360;
    const double got = std::atan2(Px(g.farY - g.homeY), Px(g.farX - g.homeX)) * 180 / M_PI;
    EXPECT_NEAR(std::remainder(got - angle, 360.0), 0.0, 0.5) << i;
  }
  // The disappearance reseeds again from the clock at its start.
  for (int i = 0; i < 60; ++i) c.Appear(8, 2);
  ASSERT_EQ(c.Phase(), Caption::kShown);
  Caption quiet;  // a caption whose jitter draws nothing on this call
  quiet.SetText(SJW("Ａ"), 0, 0, 0);
  HeadlessSetClock(888000);
  quiet.Appear(8, 1);
  EXPECT_EQ(RandomSeed, 888000u);
  HeadlessSetClock(999000);
  quiet.Vanish(8, 4);
  EXPECT_EQ(RandomSeed, 999000u);
  EXPECT_EQ(quiet.Phase(), Caption::kVanishing);

  // Staggered: the glyph being started draws its angle anew on each of its three calls,
  // after the reseed of the first.
  HeadlessSetClock(123456);
  Caption s;
  s.SetText(SJW("ＡＢ"), 2, 300, 200);
  for (int call = 0; call < 3; ++call) s.Appear(3, 2);
  Lcg after{123456};
  after.Next();
  after.Next();
  const double angle = after.Next() % 360;
  const Caption::Glyph& g = s.GlyphAt(0);
  const double got = std::atan2(Px(g.farY - g.homeY), Px(g.farX - g.homeX)) * 180 / M_PI;
  EXPECT_NEAR(std::remainder(got - angle, 360.0), 0.0, 0.5);
}

TEST_F(CaptionTest, VanishOnANeverShownCaption) {
  Caption c;
  c.SetText(SJW("ＡＢＣ"), 0, 300, 300);
  ClearCanvas();
  c.Vanish(8, 4);
  EXPECT_EQ(c.Phase(), Caption::kGone);
  auto drawn = Drawn(0);
  // Glyph 0 was started and flies out from its home; the others are drawn at their zero
  // positions, glyph 2 over glyph 1.
  ASSERT_TRUE(drawn.count(kA));
  EXPECT_EQ(drawn.at(kA), (DrawnCell{kA, 300, 300}));
  ASSERT_TRUE(drawn.count(kC));
  EXPECT_EQ(drawn.at(kC), (DrawnCell{kC, 0, 0}));
  EXPECT_FALSE(drawn.count(kB));
  // Glyph 1 is started on call 4, from its home.
  c.Vanish(8, 4);
  c.Vanish(8, 4);
  ClearCanvas();
  c.Vanish(8, 4);
  drawn = Drawn(0);
  ASSERT_TRUE(drawn.count(kB));
  EXPECT_LE(std::abs(drawn.at(kB).x - 319), 1);  // its home, jitter aside
  EXPECT_LE(std::abs(drawn.at(kB).y - 300), 1);
  EXPECT_EQ(c.GlyphAt(1).state, Caption::kFlyingOut);
  int calls = 0;
  while (calls < 200 && (c.GlyphAt(0).state || c.GlyphAt(1).state || c.GlyphAt(2).state)) {
    c.Vanish(8, 4);
    EXPECT_EQ(c.Phase(), Caption::kGone);
    ++calls;
  }
  ASSERT_LT(calls, 200);
  // Gone glyphs are still drawn, at their last positions near the far points.
  ClearCanvas();
  c.Vanish(8, 4);
  drawn = Drawn(0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(drawn.count(i)) << i;
    EXPECT_LE(std::abs(drawn.at(i).x - (300 + 19 * i + kFixedFar[i].dx)), 6) << i;
    EXPECT_LE(std::abs(drawn.at(i).y - (300 + kFixedFar[i].dy)), 6) << i;
  }
}

TEST_F(CaptionTest, AppearWhileVanishingStartsANewAppearance) {
  Caption c;
  c.SetText(SJW("ＡＢ"), 0, 100, 100);
  c.Appear(8, 1);
  for (int i = 0; i < 5; ++i) c.Vanish(8, 4);
  ASSERT_EQ(c.Phase(), Caption::kVanishing);
  c.Appear(8, 2);
  EXPECT_EQ(c.Phase(), Caption::kAppearing);
  EXPECT_EQ(c.GlyphAt(0).state, Caption::kFlyingIn);
  EXPECT_EQ(c.GlyphAt(1).state, Caption::kFlyingIn);
}

TEST_F(CaptionTest, SetTextResetsAndTakesTwoBytesPerCharacter) {
  struct Case {
    std::string text;
    int count;
  } cases[] = {
      {SJW("ＡＢＣ"), 3},
      {std::string(SJW("ＡＢ")) + "x", 2},  // an odd last byte is ignored
      {"", 0},
  };
  Caption c;
  for (const Case& k : cases) {
    c.Appear(8, 2);  // whatever the caption was doing
    c.SetText(k.text.c_str(), 0, 40, 50);
    EXPECT_EQ(c.Count(), k.count);
    EXPECT_EQ(c.Phase(), Caption::kGone);
    EXPECT_EQ(c.Started(), 0);
    EXPECT_EQ(c.Width(), 19 * k.count);
    EXPECT_EQ(c.Height(), 19);
    for (int i = 0; i < k.count; ++i) {
      EXPECT_EQ(c.GlyphAt(i).state, Caption::kIdle);
      EXPECT_EQ(c.GlyphAt(i).index, i);
      EXPECT_EQ(c.GlyphAt(i).posX, 0);
      EXPECT_EQ(c.GlyphAt(i).movePeriod, 2);
    }
  }
  // An empty caption is at once shown and gone again without drawing anything.
  ClearCanvas();
  c.Appear(2, 2);
  EXPECT_EQ(c.Phase(), Caption::kShown);
  c.Vanish(2, 4);
  EXPECT_EQ(c.Phase(), Caption::kGone);
  EXPECT_TRUE(Glyphs(0).empty());
  // A missing character is glyph 264.
  c.SetText(SJW("Ａん"), 2, 0, 0);
  EXPECT_EQ(c.GlyphAt(1).index, kGlyphCount);
  EXPECT_EQ(c.Width(), 176);
}

}  // namespace
