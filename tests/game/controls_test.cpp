// The extended controls in play: bound keys and pad buttons reach the game as its own keys,
// letters stay letters for typing, the controls help stops the play clock, and a pad pulled
// out pauses play.
#include <gtest/gtest.h>

#include "base/app.h"
#include "base/sjis.h"
#include "game/cellobject.h"
#include "game/person.h"
#include "game/play.h"
#include "game/stage.h"
#include "platform/backend.h"
#include "platform/ext_config.h"
#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "scenes/nameentry.h"
#include "shell/controls_help.h"
#include "tests/game/play_fixture.h"

namespace {

class ControlsTest : public PlayTest {
 protected:
  void Bind(const char* text) {
    ExtConfig c;
    std::vector<std::string> messages;
    ParseExtConfig(text, &c, &messages);
    ASSERT_TRUE(messages.empty()) << messages.front();
    PlatformUseExtConfig(c);
  }
  void TearDown() override {
    for (int code = kPadBase; code < kInputCodeCount; ++code) HeadlessHoldKey(code, false);
    PlatformUseExtConfig(ExtConfig{});
    PlayTest::TearDown();
  }
  static StageData Room() {
    StageData s = PlayTest::Box(8, 3);
    s.persons = {{PersonChild, 1, 1, DirRight}, {PersonFather, 6, 3, DirLeft}};
    return s;
  }
};

TEST_F(ControlsTest, BoundKeysAndButtonsActAsTheGamesKeysAndLettersStayLetters) {
  Bind("[keys]\nSlot1 = J\nPause = K\nUse = O\nTurn = N\n[pad]\nPadY = Slot3\n");
  Use(Room());
  StartRunning();
  PlayState.selectedSlot = 1;
  Press('C');  // no longer a slot key
  PumpKeys();
  EXPECT_EQ(PlayState.selectedSlot, 1);
  Press('J');
  PumpKeys();
  EXPECT_EQ(PlayState.selectedSlot, 0);
  Press(kPadBase + PadY);
  PumpKeys();
  EXPECT_EQ(PlayState.selectedSlot, 2);
  Press(kPadBase + PadX);  // the default layout for the buttons not named
  PumpKeys();
  EXPECT_EQ(PlayState.selectedSlot, 0);
  // Held keys: N turns (Shift does not any more), the pad's d-pad walks.
  HeadlessHoldKey('N', true);
  EXPECT_EQ(PlatformKeyHeld(vk::Shift), 1);
  HeadlessHoldKey('N', false);
  HeadlessHoldKey(vk::Shift, true);
  EXPECT_EQ(PlatformKeyHeld(vk::Shift), 0);
  HeadlessHoldKey(vk::Shift, false);
  HeadlessHoldKey(kPadBase + PadLeft, true);
  EXPECT_EQ(PlatformKeyHeld(vk::Left), 1);
  EXPECT_EQ(PlatformKeyHeld(vk::Right), 0);
  HeadlessHoldKey(kPadBase + PadLeft, false);
  // A secret word typed with letters bound elsewhere (O is Use, P is no key now) still works.
  for (uint16_t& slot : PlayState.slots) slot = kSlotEmpty;
  Type("HULDRAPEMO");
  EXPECT_EQ(PlayState.slots[0], CellPortableSign);
  // K pauses, P does not.
  Frames(1);
  Press('P');
  Frames(2);
  EXPECT_EQ(PlayState.paused, 0u);
  Press('K');
  Frames(2);
  EXPECT_EQ(PlayState.paused, 1u);
}

TEST_F(ControlsTest, TheHelpStopsThePlayClockUntilAnyKeyClosesIt) {
  Use(Room());
  StartRunning();
  Frames(30);
  const int16_t elapsed = Stage.elapsed, tick = Stage.tickFrames;
  const uint32_t frame = PlatformFrameNumber();
  Events();
  Press(vk::F1);
  Frames(200);
  EXPECT_TRUE(ControlsHelpShown());
  EXPECT_EQ(Events("help"), Lines{"help 1"});
  EXPECT_EQ(Stage.elapsed, elapsed);
  EXPECT_EQ(Stage.tickFrames, tick);
  EXPECT_GE(PlatformFrameNumber(), frame + 200);  // frames ran, the scene did not
  Press('Q');                                     // closes the help, and only that: no giving up
  Frames(1);
  EXPECT_FALSE(ControlsHelpShown());
  EXPECT_EQ(Events(), Lines{"help 0"});
  Frames(200);
  EXPECT_GT(Stage.elapsed * 100 + Stage.tickFrames, elapsed * 100 + tick);
  EXPECT_EQ(PlayState.step, uint32_t(PlayStepRunning));
}

// A pad pulled out, or the browser's page hidden, pauses running play; a second one does not
// resume it.
class PauseMessageTest : public ControlsTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(PauseMessageTest, PausesPlayOnce) {
  Use(Room());
  StartRunning();
  PlatformQueuePush({GetParam()});
  Frames(2);
  EXPECT_EQ(PlayState.paused, 1u);
  EXPECT_EQ(PlayState.step, uint32_t(PlayStepPaused));
  PlatformQueuePush({GetParam()});
  Frames(2);
  EXPECT_EQ(PlayState.paused, 1u);
}

INSTANTIATE_TEST_SUITE_P(PadRemovedOrPageHidden, PauseMessageTest,
                         ::testing::Values(uint32_t(PM_PADREMOVED), uint32_t(PM_HIDDEN)));

// The volume keys reach the backend: every step of the master volume sets the music and the
// effects levels it scales (the headless backend keeps what it was given).
TEST_F(ControlsTest, VolumeKeysSetTheMusicAndEffectsLevelsOfTheBackend) {
  Bind("[volume]\nmusic = 80\neffects = 50\nmaster = 100\n");
  EXPECT_EQ(HeadlessVolume().music, 80);
  EXPECT_EQ(HeadlessVolume().effects, 50);
  const int minus = HeadlessKeyFromName("Minus"), equals = HeadlessKeyFromName("Equals");
  struct Step {
    const char* what;
    int key;
    bool withStart;  // the pad's START held
    int music, effects;
  };
  const Step steps[] = {
      {"Minus", minus, false, 72, 45},
      {"Minus again", minus, false, 64, 40},
      {"Equals", equals, false, 72, 45},
      {"START+LB", kPadBase + PadLB, true, 64, 40},
      {"START+RB", kPadBase + PadRB, true, 72, 45},
      {"Equals to the top", equals, false, 80, 50},
      {"Equals above the top", equals, false, 80, 50},
  };
  for (const Step& s : steps) {
    if (s.withStart) Hold(kPadBase + PadStart, true);
    Press(s.key);
    PumpKeys();
    if (s.withStart) Hold(kPadBase + PadStart, false);
    EXPECT_EQ(HeadlessVolume().music, s.music) << s.what;
    EXPECT_EQ(HeadlessVolume().effects, s.effects) << s.what;
  }
}

// Ctrl+V asks to paste, whatever V is bound to, once however long it is held; V alone, or
// Ctrl with another key, is a key press as before.
TEST_F(ControlsTest, CtrlVAsksToPasteAndVAloneStaysAKey) {
  Bind("[keys]\nConfirm = Enter, V\n");
  PumpKeys();
  struct Case {
    const char* what;
    bool ctrl, repeat;
    int key;
    uint32_t type, gameKey, letter;  // the message queued (PM_NONE: none)
  } const cases[] = {
      {"V", false, false, 'V', PM_KEYDOWN, vk::Return, 'V'},
      {"Ctrl+V", true, false, 'V', PM_PASTE, 0, 0},
      {"Ctrl+V held", true, true, 'V', PM_NONE, 0, 0},
      {"Ctrl+C", true, false, 'C', PM_KEYDOWN, 'C', 'C'},
  };
  for (const Case& c : cases) {
    HeadlessHoldKey(vk::Control, c.ctrl);
    PlatformKeyPressed(c.key, c.repeat);
    HeadlessHoldKey(vk::Control, false);
    PlatformMessage m;
    const bool queued = PlatformGetMessage(&m) != 0;
    EXPECT_EQ(queued ? m.type : uint32_t(PM_NONE), c.type) << c.what;
    if (!queued) continue;
    EXPECT_EQ(m.key, c.gameKey) << c.what;
    EXPECT_EQ(m.keyData.letter, c.letter) << c.what;
    while (PlatformGetMessage(&m)) ADD_FAILURE() << c.what << ": a second message " << m.type;
  }
}

TEST_F(ControlsTest, HelpListsTheBindingsInUse) {
  Bind("[keys]\nConfirm = Enter, J\n[pad]\nPadA = None\nPadX = Confirm\n");
  const std::vector<ControlsHelpRow> rows = ControlsHelpRows();
  ASSERT_EQ(rows.size(), size_t(kActionCount));
  EXPECT_EQ(rows[ActConfirm].keys, std::string(SJW("ＥＮＴＥＲ、Ｊ")));
  EXPECT_EQ(rows[ActConfirm].pad, std::string(SJW("Ｘ")));
  EXPECT_EQ(rows[ActSlot1].pad, "");
  EXPECT_EQ(rows[ActTurn].keys, std::string(SJW("ＳＨＩＦＴ、Ｘ")));
  EXPECT_EQ(rows[ActVolumeUp].pad, std::string(SJW("ＳＴＡＲＴ＋ＲＢ")));
  // Start pauses when it is let go (held, it is the volume's), and the help says so.
  EXPECT_EQ(rows[ActPause].pad, std::string(SJW("ＳＴＡＲＴ（はなす）")));
}

// "Slot1 = 1" names the digit key (it once bound key code 1 silently, and the help showed
// "1" as if it worked); the keypad's digits go by their own names.
TEST_F(ControlsTest, DigitsInTheSettingsAreTheDigitKeys) {
  Bind("[keys]\nSlot1 = 1\nSlot2 = 2, Keypad2\n");
  EXPECT_EQ(PlatformMapInput(vk::Digit0 + 1), ActionOf(ActSlot1).gameKey);
  EXPECT_EQ(PlatformMapInput(vk::Digit0 + 2), ActionOf(ActSlot2).gameKey);
  EXPECT_EQ(PlatformMapInput(vk::Keypad0 + 2), ActionOf(ActSlot2).gameKey);
  EXPECT_NE(PlatformMapInput(1), ActionOf(ActSlot1).gameKey);
  const std::vector<ControlsHelpRow> rows = ControlsHelpRows();
  EXPECT_EQ(rows[ActSlot1].keys, std::string(SJW("１")));
  EXPECT_EQ(rows[ActSlot2].keys, std::string(SJW("２、ＫＰ２")));
}

TEST_F(ControlsTest, NameEntryTypesTheLetterPressedEvenWhenItIsBound) {
  Bind("[keys]\nConfirm = Enter, J\nErase = Backspace, K\n");
  NameEntry.step = 2;
  NameEntry.position = 0;
  for (int16_t& g : NameEntry.name) g = 5;
  App.scene = SceneNameEntry;
  Press('J');
  Press('K');
  PumpKeys();
  EXPECT_EQ(NameEntry.step, 2u);
  EXPECT_EQ(NameEntry.position, 2u);
  EXPECT_EQ(NameEntry.name[0], 'J' + 133);
  EXPECT_EQ(NameEntry.name[1], 'K' + 133);
  Press(vk::Return);
  PumpKeys();
  EXPECT_EQ(NameEntry.step, 3u);
  NameEntry.step = 0;
  App.scene = ScenePlay;
}

}  // namespace
