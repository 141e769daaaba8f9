// The events solution scripts wait for: "step N" when the play step changes, "child X Y" and
// "father X Y" when one of them comes to rest on a new cell. A key the script sends "+0"
// after the event reaches the game before the next frame, so these tests show that each
// event comes in the very frame of its happening.
#include <string>

#include "base/app.h"
#include "game/person.h"
#include "game/play.h"
#include "game/rules.h"
#include "platform/headless/headless.h"
#include "tests/game/play_fixture.h"

namespace {

class ScriptEventTest : public PlayTest {
 protected:
  void Script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(HeadlessLoadScript(text, &error)) << error;
  }
  void TearDown() override {
    Script("");
    PlayTest::TearDown();
  }
};

StageData TwoRooms() {
  StageData s = PlayTest::Town({
      "##########",
      "#....#...#",
      "##########",
  });
  s.persons = {{PersonChild, 1, 1, DirRight}, {PersonFather, 6, 1, DirRight}};
  return s;
}

TEST_F(ScriptEventTest, StepEventComesWithTheStepChange) {
  Use(TwoRooms());
  // Enter while the look-around runs; Q at once when the running step begins: no running
  // frame has passed, the clock and the child are as loaded.
  Script("wait step 1\n+0 down Enter\nwait step 3\n+0 press Q\n");
  ASSERT_LE(FramesUntil([] { return PlayState.step == 8u; }, 400), 400);
  EXPECT_EQ(Events("miss"), Lines{"miss giveup"});
  EXPECT_EQ(Stage.tickFrames, 0);
  EXPECT_EQ(Stage.elapsed, 0);
  EXPECT_EQ(TheChild()->X(), 32);
}

TEST_F(ScriptEventTest, ChildEventComesOnArrival) {
  for (int column : {2, 3}) {
    SCOPED_TRACE(column);
    Use(TwoRooms());
    PlayState = PlayStateRecord{};
    ::Run.lives = 3;
    // A miss freezes the persons where they stand: the child must still be exactly on the
    // cell it was reported on.
    Script("wait step 1\n+0 down Enter\nwait child " + std::to_string(column) + " 1\n+0 press Q\n");
    ASSERT_LE(FramesUntil([] { return PlayState.step == 8u; }, 400), 400);
    EXPECT_EQ(TheChild()->X(), column * 32);
    EXPECT_EQ(TheChild()->Y(), 32);
    Lines childLines = Events("child");
    EXPECT_TRUE(childLines.empty()) << "events are not trace lines";
  }
}

TEST_F(ScriptEventTest, FatherEventLetsAScriptStopHimOnACell) {
  Use(TwoRooms());
  Script("wait step 1\n+0 down Enter\nwait step 3\n+0 up Enter\n+0 down Right\nwait father 7 1\n+0 up Right\n");
  ASSERT_LE(FramesUntil([] { return PlayState.step == PlayStepRunning; }, 400), 400);
  Frames(60);
  EXPECT_EQ(TheFather()->X(), 7 * 32);
  EXPECT_TRUE(TheFather()->IsAligned());
}

}  // namespace
