// The frame loop's pacing, the quit scene, test-play command lines and the exe directory.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/app.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/winmain.h"
#include "tests/support/game_harness.h"

namespace {

// A scene number outside the table: FrameTick runs no handler for it and still flips.
constexpr int16_t kNoScene = 42;

class FrameLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Boot(false);
    App.scene = kNoScene;  // frames run and flip, but no scene handler draws
    HeadlessSetClock(100000);
    App.lastTick = 100000;
    App.frameInterval = 20;
  }
  // Sets the clock, calls FrameTick once, tells whether a frame ran.
  bool TickAt(uint32_t ms) {
    HeadlessSetClock(ms);
    return FrameTick() != 0;
  }
  GameHarness game;
};

TEST_F(FrameLoop, PacesAtTwentyMillisecondsWithoutCatchingUp) {
  struct Step {
    uint32_t at;
    bool runs;
    uint32_t lastTickAfter;
  };
  // A frame at 100020, then one that "took" 35 ms: the next runs as soon as it is polled,
  // the period after it is measured from its own start, and nothing is run twice.
  const Step steps[] = {
      {100019, false, 100000}, {100020, true, 100020},  {100039, false, 100020},
      {100055, true, 100055},  {100056, false, 100055}, {100074, false, 100055},
      {100075, true, 100075},  {100200, true, 100200},  {100201, false, 100200},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    EXPECT_EQ(TickAt(s.at), s.runs);
    EXPECT_EQ(App.lastTick, s.lastTickAfter);
  }
}

TEST_F(FrameLoop, ClockWrapIsHarmless) {
  App.lastTick = 0xFFFFFFF0u;
  EXPECT_FALSE(TickAt(0x00000003u));  // 19 ms across the wrap
  EXPECT_TRUE(TickAt(0x00000004u));   // 20 ms across the wrap
  EXPECT_EQ(App.lastTick, 4u);
}

TEST_F(FrameLoop, EveryFrameFlipsOnce) {
  const uint32_t before = HeadlessPresentCount();
  ASSERT_TRUE(TickAt(100020));
  ASSERT_TRUE(TickAt(100040));
  EXPECT_EQ(HeadlessPresentCount(), before + 2);
}

TEST_F(FrameLoop, QuitSceneDestroysTheWindowWithoutFlipping) {
  App.scene = SceneQuit;
  const uint32_t before = HeadlessPresentCount();
  ASSERT_TRUE(TickAt(100020));
  EXPECT_EQ(HeadlessPresentCount(), before);
  EXPECT_FALSE(App.windowOpen);
  // The loop ends with the quit message's code, 0.
  uint32_t code = 99;
  EXPECT_TRUE(DrainForQuit(&code));
  EXPECT_EQ(code, 0u);
}

TEST_F(FrameLoop, SceneOutsideTheTableRunsNothingButStillFlips) {
  const uint32_t before = HeadlessPresentCount();
  ASSERT_TRUE(TickAt(100020));
  EXPECT_EQ(HeadlessPresentCount(), before + 1);
  EXPECT_TRUE(App.windowOpen);
}

TEST_F(FrameLoop, InactiveAfterFocusLossAndActiveAgain) {
  WindowProc({PM_ACTIVATEAPP, 0});
  EXPECT_EQ(App.active, 0);
  WindowProc({PM_ACTIVATEAPP, 1});
  EXPECT_EQ(App.active, 1);
}

TEST_F(FrameLoop, CloseRequestDestroysTheWindowAndPostsQuit) {
  WindowProc({PM_CLOSE});
  EXPECT_FALSE(App.windowOpen);
  PlatformMessage m;
  bool quit = false;
  while (PlatformGetMessage(&m)) quit |= m.type == PM_QUIT;
  EXPECT_TRUE(quit);
}

TEST(TestPlay, CommandLineKeptUnchangedWhateverItsLength) {
  GameHarness game;
  struct Case {
    std::string line;
    std::string kept;
  };
  const std::string longLine = "/" + std::string(4000, 'a') + "/x.tmq";
  const Case cases[] = {
      {"/maps/x.tmq", "/maps/x.tmq"},
      {"\"/maps/with blank.tmq\"", "\"/maps/with blank.tmq\""},  // quotes kept, no trimming
      {" padded ", " padded "},
      {longLine, longLine},
  };
  for (const Case& c : cases) {
    App = AppRecord{};
    EnterTestPlay(c.line);
    ASSERT_NE(App.testMapPath, nullptr);
    EXPECT_EQ(std::string(App.testMapPath), c.kept);
    EXPECT_EQ(App.testPlay, 1);
    EXPECT_EQ(App.scene, SceneSetup);
    delete[] App.testMapPath;
    App.testMapPath = nullptr;
  }
  App = AppRecord{};
  EnterTestPlay("");
  EXPECT_EQ(App.testPlay, 0);
  EXPECT_EQ(App.testMapPath, nullptr);
}

TEST(ExeDirectory, TakesEverythingBeforeTheLastSeparator) {
  struct Case {
    const char* path;
    const char* dir;
  };
  const Case cases[] = {
      {"/opt/tarvelo2/olv2", "/opt/tarvelo2"}, {"/olv2", ""}, {"olv2", ""}, {"", ""}, {"a/b/", "a/b"},
  };
  for (const Case& c : cases) {
    char dir[256] = {};
    GetExeDirectory(c.path, dir);
    EXPECT_STREQ(dir, c.dir) << c.path;
  }
  char untouched[256] = {};
  GetExeDirectory(nullptr, untouched);
  EXPECT_STREQ(untouched, "");
}

TEST(DataFolder, ProgramFolderOrTheInstalledShareBesideIt) {
  namespace fs = std::filesystem;
  char templ[] = "/tmp/olv2-data-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  const fs::path root = templ;
  struct Case {
    const char* name;
    std::vector<const char*> folders;  // made under the scratch folder
    std::vector<const char*> files;
    const char* want;  // relative to the scratch folder
  };
  const Case cases[] = {
      {"the data beside the program (build tree)", {"game/Dat"}, {}, "game"},
      {"installed: bin/ and share/tarvelo2/", {"usr/bin", "usr/share/tarvelo2/Dat"}, {}, "usr/bin/../share/tarvelo2"},
      {"the program's own data wins", {"usr/bin/Dat", "usr/share/tarvelo2/Dat"}, {}, "usr/bin"},
      {"no data anywhere: the program's folder", {"usr/bin"}, {}, "usr/bin"},
      {"a share folder without the data set", {"usr/bin", "usr/share/tarvelo2/Bmp"}, {}, "usr/bin"},
      {"a file named Dat is no data set", {"usr/bin", "usr/share/tarvelo2"}, {"usr/bin/Dat"}, "usr/bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root / "game");
    fs::remove_all(root / "usr");
    for (const char* f : c.folders) fs::create_directories(root / f);
    for (const char* f : c.files) std::ofstream(root / f).flush();
    const std::string program = (root / (c.folders[0] == std::string("game/Dat") ? "game" : "usr/bin")).string();
    EXPECT_EQ(GameDataFolder(program), (root / c.want).string());
  }
  fs::remove_all(root);
}

}  // namespace
