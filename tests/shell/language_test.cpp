// The program in English: --lang en (as `olv2 --headless --lang en` starts) shows the title,
// the options and the controls help with English texts where the Japanese ones stand, and
// every other pixel as the Japanese run shows it.
#include "text/language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/app.h"
#include "platform/vk.h"
#include "scenes/opening.h"
#include "scenes/options_scene.h"
#include "scenes/title.h"
#include "shell/controls_help.h"
#include "shell/language_choice.h"
#include "tests/support/game_harness.h"

namespace {

struct Box {
  int left, top, right, bottom;  // right and bottom exclusive
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

enum class Screen { Title, Options, Help };

// The indices of the frame the screen settles on, in a run with `args`.
std::vector<uint8_t> Settled(Screen screen, const std::vector<std::string>& args) {
  // The scenes' records as a fresh program has them (an earlier run in this process left them).
  ReleaseOpeningFrames();
  Opening = OpeningRecord{};
  Title = TitleRecord{};
  OptionsScene = OptionsSceneRecord{};
  GameHarness game(args);
  ChooseLanguage();
  game.Boot();
  game.RunUntil([] { return App.scene == SceneTitle && Title.keysEnabled == 1; }, 2000);
  if (screen == Screen::Options) {
    game.Press(vk::Down);
    game.RunFrames(2);
    game.Press(vk::Return);
    game.RunUntil([] { return App.scene == SceneOptions && OptionsScene.step == 3; }, 600);
  } else if (screen == Screen::Help) {
    game.Press(vk::F1);
  }
  game.RunFrames(30);
  std::vector<uint8_t> frame = game.Frame().indices;
  EXPECT_EQ(CurrentLanguage(), FindLanguage(args.size() > 1 ? args[1] : "ja"));
  return frame;
}

struct Case {
  Screen screen;
  const char* name;
  std::vector<Box> text;  // where the screen's texts stand
};

class EnglishScreens : public ::testing::TestWithParam<Case> {};

TEST_P(EnglishScreens, DifferFromJapaneseOnlyWhereTextIs) {
  const Case& c = GetParam();
  const std::vector<uint8_t> ja = Settled(c.screen, {});
  const std::vector<uint8_t> en = Settled(c.screen, {"--lang", "en"});
  ASSERT_EQ(ja.size(), size_t(640 * 480));
  ASSERT_EQ(en.size(), ja.size());
  std::vector<int> changedIn(c.text.size(), 0);
  int outside = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (ja[size_t(y) * 640 + size_t(x)] == en[size_t(y) * 640 + size_t(x)]) continue;
      bool inText = false;
      for (size_t b = 0; b < c.text.size(); ++b)
        if (c.text[b].Holds(x, y)) ++changedIn[b], inText = true;
      if (!inText && outside++ == 0) firstX = x, firstY = y;
    }
  EXPECT_EQ(outside, 0) << c.name << ": " << outside << " pixels differ outside the texts, first at (" << firstX << ", "
                        << firstY << ")";
  for (size_t b = 0; b < c.text.size(); ++b)
    EXPECT_GT(changedIn[b], 0) << c.name << ": text " << b << " is the same in both languages";
  SetCurrentLanguage(kLanguageJapanese);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EnglishScreens,
    ::testing::Values(
        // The menu's four lines, the F1 hint and the practice hint in the corners, the stage
        // editor's hint above the practice's.
        Case{Screen::Title,
             "title",
             {{240, 318, 400, 416}, {430, 452, 640, 476}, {0, 452, 210, 476}, {0, 428, 210, 452}}},
        // The four lines' labels and values, the two pages' lines, the help strip's line.
        Case{Screen::Options,
             "options",
             {{196, 196, 376, 312}, {436, 196, 520, 312}, {196, 316, 400, 372}, {96, 396, 560, 422}}},
        // The help's heading and column heads, its rows and foot, and the title's hints where
        // they show past the help's frame.
        Case{Screen::Help,
             "help",
             {{20, 14, 620, 60}, {20, 60, 620, 468}, {430, 452, 640, 476}, {0, 452, 210, 476}, {0, 428, 210, 452}}}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
