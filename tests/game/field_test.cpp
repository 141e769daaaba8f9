// The field: the view's limits in play and under autopilot (the ending), tiles drawn at a scroll offset,
// centring of small maps, what DrawField runs with and without update, and layering.
#include "game/field.h"

#include <string>
#include <vector>

#include "base/app.h"
#include "game/person.h"
#include "game/play.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "graphics/surface.h"
#include "tests/game/town.h"

namespace {

using FieldTest = TownTest;

void Fill(Surface* s, uint8_t colour) {
  const VidRect all{0, 0, s->Width(), s->Height()};
  VidFill(s->Handle(), &all, colour);
}

// Tile number = column, so every column of the map has its own colour.
void ColumnTiles() {
  for (int x = 0; x < Stage.width; ++x)
    for (int y = 0; y < Stage.height; ++y) Stage.tiles[x][y] = uint8_t(x);
}

TEST_F(FieldTest, TenByTenMapIsCentredAndNeverScrolled) {
  Open(10, 10);
  Tile(0, 0, 1);
  Tile(9, 9, 2);
  Add(PersonFather, 9, 9, DirUp);
  CenterViewOnPlayer();
  ScrollView(40, 40);
  EXPECT_EQ(View.scrollX, 0);
  EXPECT_EQ(View.scrollY, 0);
  Fill(Canvas, 9);
  DrawField(false);
  PresentField();
  EXPECT_EQ(Pixel(Canvas, 92, 80), TileColour(1));
  EXPECT_EQ(Pixel(Canvas, 91, 80), 0);
  EXPECT_EQ(Pixel(Canvas, 92, 79), 0);
  EXPECT_EQ(Pixel(Canvas, 92 + 319, 80 + 319), SheetColour(0, 4 * PersonFather + DirUp));
  EXPECT_EQ(Pixel(Canvas, 92 + 320, 80), 0);
  EXPECT_EQ(Pixel(Canvas, 92, 80 + 320), 0);
  EXPECT_EQ(Pixel(Canvas, 639, 479), 0);
}

TEST_F(FieldTest, TwentyByThirtyMapScrollLimits) {
  Open(20, 30);
  struct Case {
    const char* name;
    bool scroll;  // ScrollView from (0, 0) rather than SetView
    int x, y;
    int16_t expectX, expectY;
  } cases[] = {
      {"set below the map", false, -50, -50, 0, 0}, {"set past the map", false, 1000, 1000, 136, 480},
      {"set inside", false, 50, 70, 50, 70},        {"scroll left of the map", true, -5, 0, 0, 0},
      {"scroll a little", true, 5, 5, 5, 5},        {"scroll past the map", true, 200, 600, 136, 480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    View = ViewRecord{};
    if (c.scroll) ScrollView(c.x, c.y);
    else SetView(c.x, c.y);
    EXPECT_EQ(View.scrollX, c.expectX);
    EXPECT_EQ(View.scrollY, c.expectY);
  }
}

// With the father at the map's right edge the field shows map pixels 136 to 640.
TEST_F(FieldTest, FatherAtTheRightEdgeShowsTheMapsLastPixels) {
  Open(20, 30);
  ColumnTiles();
  Add(PersonFather, 19, 10, DirUp);
  CenterViewOnPlayer();
  EXPECT_EQ(View.scrollX, 136);
  EXPECT_EQ(View.scrollY, 320 - 240);
  DrawField(false);
  PresentField();
  EXPECT_EQ(Pixel(Canvas, 0, 100), TileColour(4));                               // map pixel 136: column 4
  EXPECT_EQ(Pixel(Canvas, 23, 100), TileColour(4));                              // map pixel 159
  EXPECT_EQ(Pixel(Canvas, 24, 100), TileColour(5));                              // map pixel 160
  EXPECT_EQ(Pixel(Canvas, 471, 100), TileColour(18));                            // map pixel 607
  EXPECT_EQ(Pixel(Canvas, 503, 100), TileColour(19));                            // map pixel 639
  EXPECT_EQ(Pixel(Canvas, 472, 240), SheetColour(0, 4 * PersonFather + DirUp));  // the father
}

TEST_F(FieldTest, ScrollOffsetOf20StillCoversTheFieldsRightEdge) {
  Open(30, 30);
  ColumnTiles();
  View.scrollX = 20;
  Fill(VideoCanvas, 250);
  DrawField(false);
  EXPECT_EQ(Pixel(VideoCanvas, 0, 0), TileColour(0));  // tiles start at x = -20
  EXPECT_EQ(Pixel(VideoCanvas, 11, 0), TileColour(0));
  EXPECT_EQ(Pixel(VideoCanvas, 12, 0), TileColour(1));
  EXPECT_EQ(Pixel(VideoCanvas, 503, 479), TileColour(16));  // field's bottom-right pixel
  EXPECT_EQ(Pixel(VideoCanvas, 523, 0), TileColour(16));    // 17 columns drawn
  EXPECT_EQ(Pixel(VideoCanvas, 524, 0), 250);
}

// A map that fits along one axis only: SetView may leave that axis negative, and the next
// DrawField puts it back to 0; the map is centred along that axis.
TEST_F(FieldTest, MapFittingAlongOneAxis) {
  Open(10, 30);
  ColumnTiles();
  SetView(100, 100);
  EXPECT_EQ(View.scrollX, 320 - 504);
  EXPECT_EQ(View.scrollY, 100);
  DrawField(false);
  EXPECT_EQ(View.scrollX, 0);
  EXPECT_EQ(View.scrollY, 100);
  PresentField();
  EXPECT_EQ(Pixel(Canvas, 91, 0), 0);
  EXPECT_EQ(Pixel(Canvas, 92, 0), TileColour(0));
  EXPECT_EQ(Pixel(Canvas, 411, 479), TileColour(9));
  EXPECT_EQ(Pixel(Canvas, 412, 0), 0);
}

TEST_F(FieldTest, AutopilotUsesTheWholeScreen) {
  PlayMode.autopilot = true;
  Open(20, 10);
  ColumnTiles();
  DrawField(false);
  PresentField();
  EXPECT_EQ(Pixel(Canvas, 0, 80), TileColour(0));  // 20 columns fill the width exactly
  EXPECT_EQ(Pixel(Canvas, 639, 80), TileColour(19));
  EXPECT_EQ(Pixel(Canvas, 0, 79), 0);  // 10 rows centred
  EXPECT_EQ(Pixel(Canvas, 0, 399), TileColour(0));
  EXPECT_EQ(Pixel(Canvas, 0, 400), 0);

  Open(25, 20);
  Add(PersonFather, 24, 19, DirUp);
  CenterViewOnPlayer();
  EXPECT_EQ(View.scrollX, 800 - 640);
  EXPECT_EQ(View.scrollY, 640 - 480);
  Open(25, 20);
  Add(PersonFather, 12, 10, DirUp);
  CenterViewOnPlayer();
  EXPECT_EQ(View.scrollX, 384 - 320);
  EXPECT_EQ(View.scrollY, 320 - 240);
}

// Without update nothing acts but the cell objects' appearance; with update the triggers
// and the persons run.
TEST_F(FieldTest, UpdateRunsTriggersAndPersons) {
  Open(5, 5);
  AddTrigger(TriggerGoal, 1, 1);
  Person* child = Add(PersonChild, 1, 1, DirRight);
  CellObject* drug = Stage.cells[3][3];
  drug->Init(CellDrug, 3, 3, uint32_t(ShowAtTime) << 24 | 5u);
  Stage.elapsed = 5;
  DrawField(false);
  EXPECT_EQ(Events(), Lines{});
  EXPECT_EQ(child->X(), 32);
  EXPECT_EQ(drug->Kind(), CellDrug);
  DrawField(true);
  EXPECT_EQ(Events(), (Lines{"goal", "music 9"}));
  EXPECT_EQ(PlayState.step, PlayStepGoal);
  EXPECT_EQ(child->X(), 33);
}

// Tiles, then persons in array order: a later person covers an earlier one.
TEST_F(FieldTest, LaterPersonsCoverEarlierOnes) {
  for (bool childFirst : {true, false}) {
    SCOPED_TRACE(childFirst);
    Open(3, 3);
    Stage.abductorTime = 0;
    if (childFirst) {
      Add(PersonChild, 1, 1, DirDown);
      Add(PersonTruck, 1, 1, DirDown);
    } else {
      Add(PersonTruck, 1, 1, DirDown);
      Add(PersonChild, 1, 1, DirDown);
    }
    DrawField(false);
    PresentField();
    const int x = 252 - 48 + 32, y = 240 - 48 + 32;  // 3x3 map centred in the field
    const uint8_t top =
        childFirst ? SheetColour(0, 4 * PersonTruck + DirDown) : SheetColour(0, 4 * PersonChild + DirDown);
    EXPECT_EQ(Pixel(Canvas, x, y), top);
    EXPECT_EQ(Pixel(Canvas, x - 1, y), TileColour(kTileGround));
  }
}

}  // namespace
