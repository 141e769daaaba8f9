// The status panel: the time bar, the hand slots, the mini-map and its dots, the high score.
#include "game/panel.h"

#include "base/app.h"
#include "game/cellobject.h"
#include "game/person.h"
#include "game/play.h"
#include "game/rules.h"
#include "graphics/catalogue.h"
#include "graphics/surface.h"
#include "tests/game/play_fixture.h"

namespace {

using PanelTest = PlayTest;

// A wall at column 5 splits the corridor, with the child to its left and the father to its right,
// so the two cannot meet while a test draws the panel.
StageData Small() {
  StageData s = PlayTest::Town({
      "##########",
      "#....#...#",
      "##########",
  });
  s.persons = {{PersonChild, 1, 1, DirRight}, {PersonFather, 8, 1, DirRight}};
  return s;
}

TEST_F(PanelTest, TimeBarWidthFollowsTheRemainingTime) {
  // The width is 74 * remaining / limit, rounded down: 99 of 100 gives 73.26, so 73, and 2 of 3
  // gives 49.33, so 49. A limit of 0 must give 0 rather than divide.
  struct Case {
    int16_t limit, elapsed;
    int32_t width;
  } cases[] = {
      {60, 0, 74}, {60, 30, 37}, {60, 60, 0}, {100, 1, 73}, {3, 1, 49}, {0, 0, 0} /* no limit: empty bar */,
  };
  Use(Small());
  Frames(2);
  const VidSurface* wnd = Wnd2->Handle();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.elapsed << " of " << c.limit);
    EXPECT_EQ(TimeBarWidth(c.limit - c.elapsed, c.limit), c.width);
    // The clock is set directly and the panel drawn without running a frame, so the elapsed time
    // is exactly the case's when the bar is drawn.
    Stage.timeLimit = c.limit;
    Stage.elapsed = c.elapsed;
    DrawStatusPanel();
    // Along the bar's middle row: the bar up to its width, the frame's dark track after it.
    const VidSurface* canvas = Canvas->Handle();
    for (int x = 0; x < 74; ++x) {
      // With a width of 37, x 0 to 36 must match the bar's picture and x 37 to 73 the track's, so
      // a bar one pixel too long or too short fails if the two pictures differ there.
      const uint8_t expected = x < c.width ? PixelAt(wnd, x, 28) : PixelAt(wnd, 23 + x, 15);
      ASSERT_EQ(PixelAt(canvas, 532 + x, 222), expected) << x;
    }
  }
}

TEST_F(PanelTest, MiniMapCellsFitTheMap) {
  // A cell's side is 120 div the town's size on that axis, each axis on its own: 16 cells give 7,
  // and 20x10 gives 6 by 12.
  struct Case {
    int w, h, cw, ch;
  } cases[] = {{30, 30, 4, 4}, {16, 16, 7, 7}, {20, 10, 6, 12}, {30, 1, 4, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    // A chequerboard of grass and walls, water on the diagonal.
    std::vector<std::string> rows(size_t(c.h), std::string(size_t(c.w), '.'));
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) rows[size_t(y)][size_t(x)] = x == y ? '~' : (x + y) % 2 ? '#' : '.';
    StageData s = Town(rows);
    s.persons = {{PersonChild, 0, 0, DirRight}, {PersonFather, uint8_t(c.w - 1), uint8_t(c.h - 1), DirRight}};
    Use(s);
    // Clears what the previous town left in the play state, since all the cases share one fixture.
    PlayState = PlayStateRecord{};
    Frames(1);
    EXPECT_EQ(MiniMapCellWidth(), c.cw);
    EXPECT_EQ(MiniMapCellHeight(), c.ch);
    // This is the map's own surface, where the persons' cells keep their ground colour; the dots
    // are looked for on the canvas in the next test.
    const VidSurface* map = MiniMap->Handle();
    int wrong = 0;
    for (int py = 0; py < 120; ++py)
      for (int px = 0; px < 120; ++px) {
        // Pixels beyond the last whole cell stay 0: 16 cells of 7 cover 112, leaving columns and
        // rows 112 to 119.
        uint8_t expected = 0;
        if (px < c.cw * c.w && py < c.ch * c.h) {
          const int x = px / c.cw, y = py / c.ch;
          expected = MiniMapColours[x == y ? 3 : (x + y) % 2 ? 1 : 0];
        }
        wrong += PixelAt(map, px, py) != expected;
      }
    EXPECT_EQ(wrong, 0);
  }
  // The four ground colours are told apart.
  EXPECT_NE(MiniMapColours[0], MiniMapColours[1]);
  EXPECT_NE(MiniMapColours[1], MiniMapColours[3]);
  EXPECT_NE(MiniMapColours[0], MiniMapColours[3]);
}

TEST_F(PanelTest, MiniMapDotsForPersonsAndGoals) {
  StageData s = Town({
      "..........",
      "..........",
      "..........",
      "..........",
  });
  s.abductorTime = 0;  // the abductors stay hidden
  s.persons = {
      {PersonChild, 1, 1, DirRight},    {PersonFather, 3, 1, DirRight},   {PersonTruck, 5, 1, DirRight},
      {PersonAbductor, 7, 1, DirRight}, {PersonAbductor, 9, 1, DirRight},
  };
  // The first goal shares the child's cell, to show which of the two dots is drawn on top.
  s.triggers = {{TriggerGoal, 1, 1}, {TriggerGoal, 4, 3}, {TriggerMiss, 6, 3}};
  Use(s);
  Frames(1);
  // One abductor has been out and was run over: removed, but still where it was.
  Stage.persons[3]->SetVisible(1);
  // Removal comes after the abductor was made visible; the other one never is, so the pair
  // separates "removed" from "never out".
  Stage.persons[3]->Remove();
  DrawStatusPanel();
  const int cw = 12, ch = 30;  // 120 div 10, 120 div 4
  struct Dot {
    const char* what;
    int column, row;
    uint8_t colour;
  } dots[] = {
      {"goal over the child", 1, 1, MiniMapColours[7]},
      {"father", 3, 1, MiniMapColours[5]},
      {"truck", 5, 1, MiniMapColours[6]},
      {"removed abductor", 7, 1, MiniMapColours[6]},
      {"hidden abductor: ground", 9, 1, MiniMapColours[0]},
      {"goal", 4, 3, MiniMapColours[7]},
      {"miss trigger: ground", 6, 3, MiniMapColours[0]},
  };
  const VidSurface* canvas = Canvas->Handle();
  for (const Dot& d : dots) {
    SCOPED_TRACE(d.what);
    int wrong = 0;
    // The map starts at (509, 304) on the canvas and a dot fills its whole cell: the goal at (4,
    // 3) covers x 557 to 568 and y 394 to 423.
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) wrong += PixelAt(canvas, 509 + d.column * cw + x, 304 + d.row * ch + y) != d.colour;
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(PanelTest, HighScoreRisesWithTheScore) {
  struct Case {
    int32_t hi, score, after;
  } cases[] = {{0, 0, 0}, {100, 50, 100}, {100, 100, 100}, {100, 150, 150}};
  Use(Small());
  Frames(2);
  for (const Case& c : cases) {
    ::Run.hiScore = c.hi;
    ::Run.score = c.score;
    // Drawing the panel is itself what raises the high score; a lower or equal score leaves it
    // alone.
    DrawStatusPanel();
    EXPECT_EQ(::Run.hiScore, c.after);
  }
}

TEST_F(PanelTest, SlotsShowTheirObjectsIcon) {
  Use(Small());
  Frames(2);
  const VidSurface* canvas = Canvas->Handle();
  const VidSurface* icons = Tiles4->Handle();
  // The empty slot's picture: the frame on the panel only.
  std::vector<uint8_t> empty;
  // Taken while the slot is still empty, as the background that must show through each icon.
  DrawStatusPanel();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) empty.push_back(PixelAt(canvas, 553 + 4 + x, 239 + y));
  for (uint16_t kind : {uint16_t(CellPortableSign), uint16_t(CellLid), uint16_t(CellSwitch3)}) {
    SCOPED_TRACE(kind);
    PlayState.slots[1] = kind;
    DrawStatusPanel();
    // Icons lie five to a row, 32 pixels square: kind 7 is at (64, 32).
    const int sx = kind % 5 * 32, sy = kind / 5 * 32;
    int wrong = 0, drawn = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const uint8_t icon = PixelAt(icons, sx + x, sy + y);
        drawn += icon != 0;
        // Icon pixels of 0 are transparent. Comparing them with the empty slot also catches
        // remains of the previous kind's icon.
        wrong += PixelAt(canvas, 557 + x, 239 + y) != (icon ? icon : empty[size_t(y) * 32 + size_t(x)]);
      }
    // A blank icon would match the empty slot everywhere, so at least one pixel must be drawn.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
