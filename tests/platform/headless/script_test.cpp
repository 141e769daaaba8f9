// The headless input script: parsing, frames, waits for game events.
#include "platform/headless/script.h"

#include <gtest/gtest.h>

#include "platform/vk.h"

namespace {

TEST(Script, RefusesBadLinesNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"# only a comment\n\n10 press Enter\n", ""},
      {"5 down Left\n9 up Left\n12 press 65\n", ""},
      {"clock 20000\nwait scene 4\n+0 press Q\n", ""},
      {"10 hold Enter\n", "script line 1: unknown action 'hold' (down, up or press)"},
      {"ten press Enter\n", "script line 1: expected a frame number, +N, clock or wait, got 'ten'"},
      {"1 press Enter\n2 press F13\n", "script line 2: unknown key 'F13'"},
      {"3 press 300\n", "script line 1: unknown key '300'"},
      {"3 press\n", "script line 1: expected: FRAME down|up|press KEY"},
      {"wait\n", "script line 1: expected: wait EVENT"},
      {"clock\n", "script line 1: expected: clock MILLISECONDS"},
      {"+x press A\n", "script line 1: expected a frame number, +N, clock or wait, got '+x'"},
      // Absolute frames in file order: equal frames and relative lines between them are fine.
      {"5 down A\nwait goal\n+9 up A\n5 up A\n", ""},
      {"40 press A\n# later\nwait goal\n+0 press B\n30 press C\n",
       "script line 5: frame 30 comes before frame 40 of line 1"},
      {"4294967295 press A\n", ""},
      {"4294967296 press A\n", "script line 1: frame 4294967296 does not fit in 32 bits"},
      {"+99999999999 press A\n", "script line 1: frame +99999999999 does not fit in 32 bits"},
      {"clock 4294967296\n", "script line 1: expected: clock MILLISECONDS"},
      // The mouse: a place on the picture and the buttons held.
      {"5 pointer 0 0 0\n+3 pointer 639 479 3\n", ""},
      {"5 pointer 640 0 1\n", "script line 1: expected: FRAME pointer X Y BUTTONS (0..639, 0..479, 0..3)"},
      {"5 pointer 10 -1 1\n", "script line 1: expected: FRAME pointer X Y BUTTONS (0..639, 0..479, 0..3)"},
      {"5 pointer 10 10 4\n", "script line 1: expected: FRAME pointer X Y BUTTONS (0..639, 0..479, 0..3)"},
      {"5 pointer 10 10\n", "script line 1: expected: FRAME pointer X Y BUTTONS (0..639, 0..479, 0..3)"},
      {"5 pointer 10 10 1 1\n", "script line 1: expected: FRAME pointer X Y BUTTONS (0..639, 0..479, 0..3)"},
  };
  for (const Case& c : cases) {
    HeadlessScript s;
    std::string error;
    uint32_t clock = 0;
    EXPECT_EQ(s.Parse(c.text, &clock, &error), c.error[0] == 0) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// A clipboard line's text is the rest of the line, a '#' in it included (a page address), the
// blanks around it dropped; with nothing after the word the clipboard is emptied.
TEST(Script, ClipboardLinesTakeTheRestOfTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"5 clipboard AEAQ2BXY\n", "AEAQ2BXY"},
      {"5 clipboard   https://example.org/play/#s=AEAQ&lang=en  \n", "https://example.org/play/#s=AEAQ&lang=en"},
      {"5 clipboard not a link at all\r\n", "not a link at all"},
      {"5 clipboard\n", ""},
      {"5 clipboard # only a sign\n", "# only a sign"},
  };
  for (auto [text, want] : cases) {
    HeadlessScript s;
    std::string error;
    ASSERT_TRUE(s.Parse(text, nullptr, &error)) << text << error;
    const std::vector<HeadlessScript::Item> due = s.Due(4);
    ASSERT_EQ(due.size(), 1u) << text;
    EXPECT_EQ(due[0].kind, HeadlessScript::Item::Clipboard) << text;
    EXPECT_EQ(due[0].text, want) << text;
  }
}

TEST(Script, KeysNamesAndCodes) {
  const std::pair<const char*, int> keys[] = {{"Enter", vk::Return},
                                              {"escape", vk::Escape},
                                              {"Backspace", vk::Back},
                                              {"q", 'Q'},
                                              {"Z", 'Z'},
                                              {"19", vk::Pause},
                                              {"0", -1},
                                              {"AB", -1}};
  for (auto [name, code] : keys) EXPECT_EQ(HeadlessKeyFromName(name), code) << name;
}

TEST(Script, LinesComeDueInOrderAndWaitsCountFromTheNextFrame) {
  HeadlessScript s;
  ASSERT_TRUE(s.Parse("3 press Enter\nwait stage 1\n+0 down Left\n+4 up Left\n", nullptr, nullptr));
  EXPECT_TRUE(s.Due(0).empty());   // before frame 1
  EXPECT_EQ(s.Due(2).size(), 1u);  // before frame 3
  s.OnEvent("stage 10", 5);        // not "stage 1" (a longer word)
  EXPECT_TRUE(s.Due(5).empty());
  ASSERT_NE(s.Waiting(), nullptr);
  s.OnEvent("stage 1 Easy", 7);  // matches: the text and a blank
  auto due = s.Due(7);           // before frame 8
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].kind, HeadlessScript::Item::Down);
  EXPECT_TRUE(s.Due(10).empty());  // +4 is frame 12
  EXPECT_EQ(s.Due(11).size(), 1u);
  EXPECT_TRUE(s.Finished());
}

TEST(Script, EventsBeforeTheWaitIsReachedDoNotCount) {
  HeadlessScript s;
  ASSERT_TRUE(s.Parse("50 press Enter\nwait goal\n+0 press Enter\n", nullptr, nullptr));
  s.OnEvent("goal", 10);  // the wait is not current yet: frame 50 comes first
  EXPECT_EQ(s.Due(49).size(), 1u);
  EXPECT_TRUE(s.Due(60).empty());
  s.OnEvent("goal", 61);
  EXPECT_EQ(s.Due(61).size(), 1u);
}

}  // namespace
