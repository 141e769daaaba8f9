// The ranking display: the level choice with its wrap, the table of the chosen level with
// its rows sliding in, Enter to the title.
#include "scenes/ranking.h"

#include <vector>

#include "base/app.h"
#include "platform/vk.h"
#include "scenes/highscores.h"
#include "tests/scenes/after_play_fixture.h"

namespace {

// Distinct tables: level L, place i has score (L + 1) * 100000 + (6 - i) * 1000 and a name
// of letters (glyphs 198.. for A..).
void FillTables() {
  for (int level = 0; level < 3; ++level)
    for (int i = 0; i < 6; ++i) {
      HighScoreEntry& e = HighScores[level][i];
      e.score = (level + 1) * 100000 + (6 - i) * 1000;
      for (int k = 0; k < 4; ++k) e.name[k] = int16_t(198 + (level * 6 + i + k) % 26);
    }
}

struct LevelCase {
  const char* name;
  std::vector<int> keys;
  uint32_t level;
};

const LevelCase kLevelCases[] = {
    {"no key: the first level", {}, 0},
    {"Up on the first level wraps to the last", {vk::Up}, 2},
    {"Down", {vk::Down}, 1},
    {"Down three times wraps to the first", {vk::Down, vk::Down, vk::Down}, 0},
    {"Down past the last wraps", {vk::Down, vk::Down, vk::Down, vk::Down}, 1},
    {"Up twice", {vk::Up, vk::Up}, 1},
    {"other keys move nothing", {vk::Left, vk::Right, 'A'}, 0},
};

}  // namespace

TEST_F(ScenesBTest, RankingLevelChoiceWrapsAndShowsThatTable) {
  Start();
  FillTables();
  for (const LevelCase& c : kLevelCases) {
    SCOPED_TRACE(c.name);
    TakeTrace();
    Enter(SceneRanking);
    RunUntil([] { return RankingState.step == 2; }, 200);
    ASSERT_EQ(RankingState.step, 2u);
    EXPECT_EQ(RankingState.chosenLevel, 0u) << "every visit starts on the first level";
    for (int k : c.keys) {
      Press(k);
      ASSERT_TRUE(Frame());
    }
    EXPECT_EQ(RankingState.chosenLevel, c.level);
    Press(vk::Return);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(RankingState.step, 3u);
    EXPECT_EQ(RankingState.shownLevel, c.level);
    // Arrows on the table change nothing.
    Press(vk::Up);
    RunUntil([] { return false; }, 30);
    EXPECT_EQ(RankingState.chosenLevel, c.level);
    EXPECT_EQ(RankingState.shownLevel, c.level);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(RankingState.rowX[i], 150) << "row " << i << " at rest";
    EXPECT_EQ(RankingState.titleY, 100);
    if (c.level == 2 && c.keys.size() == 1) Shot("ranking-table-level2");
    Press(vk::Return);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(RankingState.step, 5u);
    Press(vk::Return);  // during the fade-out: nothing
    ASSERT_TRUE(Frame());
    EXPECT_EQ(RankingState.step, 5u);
    RunUntil([] { return App.scene != SceneRanking; }, 200);
    EXPECT_EQ(App.scene, SceneTitle);
    EXPECT_EQ(RankingState.step, 0u);
    const auto trace = TakeTrace();
    EXPECT_EQ(Count(trace, "sound 3"), 2) << "Enter on the levels and on the table, not during the fade-out";
    EXPECT_EQ(Count(trace, "sound 2"), 0) << "the level choice has no sound";
    for (const auto& l : trace) EXPECT_NE(l.second.rfind("music ", 0), 0u) << "the ranking starts no music";
  }
}

// Enter while the level names still slide in shows the table at once; the rows come from
// both sides (odd rows from the left) and meet at x 150 after 24 frames, the title after 4.
TEST_F(ScenesBTest, RankingEnterDuringTheSlideAndTheRowsComingIn) {
  Start();
  FillTables();
  Enter(SceneRanking);
  RunUntil([] { return RankingState.step == 2; }, 200);
  ASSERT_TRUE(Frame());
  EXPECT_LT(RankingState.levelY[0], 150) << "still sliding";
  Shot("ranking-levels-sliding");
  Press(vk::Return);
  ASSERT_TRUE(Frame());
  ASSERT_EQ(RankingState.step, 3u);
  EXPECT_EQ(RankingState.shownLevel, 0u);
  EXPECT_EQ(RankingState.rowX[0], 725) << "the first place comes from the right";
  EXPECT_EQ(RankingState.rowX[1], -425) << "the second from the left";
  EXPECT_EQ(RankingState.titleY, -50);
  RunUntil([] { return false; }, 3);
  EXPECT_EQ(RankingState.titleY, 100);
  RunUntil([] { return false; }, 19);
  EXPECT_NE(RankingState.rowX[0], 150) << "23 frames";
  ASSERT_TRUE(Frame());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(RankingState.rowX[i], 150) << "row " << i;
    EXPECT_EQ(RankingState.rowY[i], 150 + 45 * i);
  }
  Shot("ranking-table-level0");
}

// The level names settle at x 300 and y 150, 190, 230; the pointer follows the level.
TEST_F(ScenesBTest, RankingLevelNamesSettle) {
  Start();
  Enter(SceneRanking);
  RunUntil([] { return RankingState.step == 2; }, 200);
  RunUntil([] { return false; }, 15);
  const int32_t x[3] = {300, 300, 300}, y[3] = {150, 190, 230};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(RankingState.levelX[i], x[i]) << i;
    EXPECT_EQ(RankingState.levelY[i], y[i]) << i;
  }
  Press(vk::Down);
  RunUntil([] { return false; }, 3);
  Shot("ranking-levels");
  // An empty table: six rows of score 000000.
  Press(vk::Return);
  RunUntil([] { return false; }, 30);
  Shot("ranking-table-empty");
}
