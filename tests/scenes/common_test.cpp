// The scenes' shared helpers: the cursor wrap, the two cursor animations, and the name
// drawing that leaves glyphs without a cell out.
#include "scenes/common.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/catalogue.h"
#include "tests/scenes/scene_fixture.h"

namespace {

TEST(WrapIndex, WrapsACursorMovedByOne) {
  struct Case {
    int32_t value, count, want;
  };
  const Case cases[] = {{-1, 4, 3}, {4, 4, 0}, {0, 4, 0},  {3, 4, 3},  {-1, 3, 2}, {3, 3, 0},
                        {1, 2, 1},  {2, 2, 0}, {-1, 2, 1}, {-1, 1, 0}, {1, 1, 0},  {7, 3, 1}};
  for (const Case& c : cases) EXPECT_EQ(WrapIndex(c.value, c.count), c.want) << c.value << " by " << c.count;
  EXPECT_EQ(WrapIndex(1, 0), 0) << "no entries: no division by zero";
}

// The frames shown over `calls` calls of an animation that starts at frame 0, timer 0.
template <class Advance>
std::vector<uint32_t> Frames(int calls, Advance advance) {
  uint32_t frame = 0, timer = 0;
  std::vector<uint32_t> out;
  for (int i = 0; i < calls; ++i) {
    advance(frame, timer);
    out.push_back(frame);
  }
  return out;
}

TEST(Cursors, FigureChangesEveryFiveCallsPointerEverySeven) {
  const auto figure = Frames(16, [](uint32_t& f, uint32_t& t) { AdvanceFigureCursor(f, t, 2); });
  EXPECT_EQ(figure, (std::vector<uint32_t>{0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1}));
  const auto pointer = Frames(22, AdvancePointerCursor);
  EXPECT_EQ(pointer, (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 0, 0}));
  // A frame 3 left by another animation wraps at the pointer's next change.
  uint32_t frame = 3, timer = 6;
  AdvancePointerCursor(frame, timer);
  EXPECT_EQ(frame, 1u);
}

class NameDrawing : public SceneTest {};

TEST_F(NameDrawing, GlyphsOutsideTheSmallFontDrawNothing) {
  Start();
  ASSERT_NE(Canvas, nullptr);
  ASSERT_GT(Font0->Height(), 0);
  auto canvasRow = [](int32_t x, int32_t y, int32_t w) {
    std::vector<uint8_t> out;
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    if (VidLock(Canvas->Handle(), &bits, &pitch) != VidResult::Ok) return out;
    for (int32_t j = 0; j < 19; ++j) out.insert(out.end(), bits + (y + j) * pitch + x, bits + (y + j) * pitch + x + w);
    VidUnlock(Canvas->Handle());
    return out;
  };
  struct Case {
    int16_t glyph;
    bool draws;
  };
  const int32_t cells = (Font0->Width() / 19) * (Font0->Height() / 19);
  const Case cases[] = {{198, true},    {int16_t(cells - 1), true}, {int16_t(cells), false}, {-1, false}, {-12, false},
                        {30000, false}, {int16_t(-32768), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.glyph);
    EXPECT_EQ(SmallGlyphDrawable(c.glyph), c.draws);
    ClearSurface(Canvas->Handle(), 77);
    const int16_t name[4] = {c.glyph, c.glyph, c.glyph, c.glyph};
    DrawNameGlyphs(name, 100, 100);
    const auto row = canvasRow(90, 100, 100);  // a margin of 10 pixels before the name
    bool changed = false;
    for (uint8_t v : row) changed |= v != 77;
    if (!c.draws) {
      EXPECT_FALSE(changed);
    }
  }
  // A real letter does draw.
  ClearSurface(Canvas->Handle(), 77);
  const int16_t letters[4] = {198, 199, 200, 201};
  DrawNameGlyphs(letters, 100, 100);
  bool changed = false;
  for (uint8_t v : canvasRow(100, 100, 76)) changed |= v != 77;
  EXPECT_TRUE(changed);
}

}  // namespace
