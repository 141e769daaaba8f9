// Olv2Ext.ini: its lines, their messages, and the key mapping made from it.
#include "platform/ext_config.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/script.h"
#include "platform/keys.h"
#include "platform/vk.h"

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

ExtConfig Parse(const std::string& text, std::vector<std::string>* messages = nullptr) {
  ExtConfig c;
  ParseExtConfig(text, &c, messages);
  return c;
}

TEST(ExtConfig, EachBadLineIsIgnoredWithItsNumberAndWhatWasExpected) {
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"Jump = Space", "unknown action 'Jump'"},
      {"Confirm = Enter, Kaboom", "unknown key 'Kaboom'"},
      {"Confirm = PadA", "'PadA' is a pad button"},
      {"Confirm =", "expected one or more keys"},
      {"Confirm Enter", "expected NAME = VALUE"},
      {"[sound]", "expected a section [keys], [pad], [volume] or [window], got [sound]"},
      {"[keys", "expected a section"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> messages;
    // The bad line stands third, between two good ones.
    const ExtConfig got = Parse(std::string("[keys]\nUse = U\n") + c.line + "\nErase = E\n", &messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("line 3: ", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(c.says), std::string::npos) << messages[0];
    EXPECT_EQ(got.keys[ActConfirm], std::vector<int>{vk::Return});  // the default stays
    EXPECT_FALSE(got.keysSet[ActConfirm]);
    // The lines around it count, also after an unknown section ends.
    EXPECT_EQ(got.keys[ActUse], std::vector<int>{'U'});
    if (std::string(c.line) != "[sound]" && std::string(c.line) != "[keys") {
      EXPECT_EQ(got.keys[ActErase], std::vector<int>{'E'});
    }
  }
  struct Value {
    const char* text;
    const char* says;
  } values[] = {
      {"[volume]\nmusic = 101", "expected a volume of 0 to 100, got '101'"},
      {"[volume]\neffects = -1", "expected a volume of 0 to 100, got '-1'"},
      {"[volume]\nmaster = loud", "expected a volume of 0 to 100"},
      {"[volume]\nbass = 3", "unknown volume 'bass'"},
      {"[pad]\nPadZ = Confirm", "unknown pad button 'PadZ'"},
      {"[pad]\nPadA = Fly", "unknown action 'Fly'"},
      {"[pad]\nJ = Confirm", "unknown pad button 'J'"},
      {"[window]\nwidth = 0", "expected a size in pixels"},
      {"[window]\nfullscreen = 2", "expected fullscreen = 0 or 1"},
      {"Confirm = J", "expected a section"},
  };
  for (const Value& v : values) {
    SCOPED_TRACE(v.text);
    std::vector<std::string> messages;
    const ExtConfig got = Parse(v.text, &messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(v.says), std::string::npos) << messages[0];
    EXPECT_EQ(got.music, 100);
    EXPECT_EQ(got.effects, 100);
    EXPECT_EQ(got.master, 100);
    EXPECT_EQ(got.padAction[PadA], ActConfirm);
    EXPECT_FALSE(got.hasWindow);
    EXPECT_FALSE(got.keysSet[ActConfirm]);
  }
}

TEST(ExtConfig, GoodLinesInAnyCaseWithCommentsAndBlanks) {
  std::vector<std::string> messages;
  const ExtConfig c = Parse(
      "# mine\n[Keys]\n  confirm =  Enter ,j  ; both\nTurn = shift\n\n[PAD]\npadb = None\nPadY = GiveUp\n"
      "[volume]\nmusic = 0\neffects = 55\n[window]\nx = -20\ny = 40\nwidth = 1280\nheight = 960\nfullscreen = 1\n",
      &messages);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(c.keys[ActConfirm], (std::vector<int>{vk::Return, 'J'}));
  EXPECT_EQ(c.keys[ActTurn], std::vector<int>{vk::Shift});
  EXPECT_EQ(c.padAction[PadB], -1);
  EXPECT_EQ(c.padAction[PadY], ActGiveUp);
  EXPECT_EQ(c.music, 0);
  EXPECT_EQ(c.effects, 55);
  EXPECT_TRUE(c.hasWindow);
  EXPECT_EQ(c.x, -20);
  EXPECT_EQ(c.width, 1280);
  EXPECT_EQ(c.sizeLine, 16);
  EXPECT_TRUE(c.fullscreen);
  // What is written reads back the same.
  const ExtConfig again = Parse(FormatExtConfig(c), &messages);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(FormatExtConfig(again), FormatExtConfig(c));
}

TEST(ExtConfig, TheWrittenDefaultsMapEveryKeyToItself) {
  std::vector<std::string> messages;
  PlatformUseExtConfig(Parse(FormatExtConfig(ExtConfig{}), &messages));
  EXPECT_TRUE(messages.empty());
  for (int k = 0; k < kPadBase; ++k) EXPECT_EQ(PlatformMapInput(k), k) << k;
  const int pad[kPadButtonCount] = {vk::Return, vk::Escape, 'C',    'V',    vk::Shift, 'B',      'Q',
                                    vk::Space,  vk::Pause,  vk::F1, vk::Up, vk::Down,  vk::Left, vk::Right};
  for (int b = 0; b < kPadButtonCount; ++b) EXPECT_EQ(PlatformMapInput(kPadBase + b), pad[b]) << b;
  PlatformUseExtConfig(ExtConfig{});
}

TEST(ExtConfig, BindingsReplaceTheDefaultsOfTheirAction) {
  PlatformUseExtConfig(Parse("[keys]\nConfirm = J, Space\nTurn = X\nPause = K\n[pad]\nPadA = Slot3\nPadB = None\n"));
  struct Case {
    int code, expect;
  } cases[] = {
      {'J', vk::Return},
      {vk::Space, vk::Return},  // Use loses Space to Confirm
      {vk::Return, 0},
      {'X', 'X'},  // a default key kept keeps its own code
      {vk::Shift, 0},
      {'K', vk::Pause},
      {'P', 0},
      {vk::Pause, 0},
      {'C', 'C'},
      {kPadBase + PadA, 'B'},
      {kPadBase + PadB, 0},
      {kPadBase + PadX, 'C'},
  };
  for (const Case& c : cases) EXPECT_EQ(PlatformMapInput(c.code), c.expect) << InputCodeName(c.code);
  EXPECT_EQ(PlatformInputSources(vk::Return), (std::vector<int>{vk::Space, 'J'}));
  EXPECT_EQ(PlatformInputSources(vk::Shift), std::vector<int>{kPadBase + PadLB});
  PlatformUseExtConfig(ExtConfig{});
}

TEST(ExtConfig, KeyNamesReadAndWritten) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {{"Enter", vk::Return},
               {"j", 'J'},
               {"F1", vk::F1},
               {"f12", vk::F1 + 11},
               {"Minus", 0xBD},
               {"PadStart", kPadBase + PadStart},
               {"PadRight", kPadBase + PadRight},
               {"189", 189},
               {"F13", -1},
               {"0", -1},
               {"256", -1},
               {"", -1},
               {"Enterr", -1}};
  for (const Case& c : cases) EXPECT_EQ(InputCodeFromName(c.name), c.code) << c.name;
  for (int code = 1; code < kInputCodeCount; ++code) EXPECT_EQ(InputCodeFromName(InputCodeName(code)), code) << code;
}

}  // namespace

namespace {

TEST(ExtConfig, SavingChangesOnlyTheValuesTheGameKeeps) {
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      // replaced in place; the player's comments and unusable lines stay
      {"# mine\n[keys]\nJump = Space\n[volume]\nmusic = 50  # quiet\nMaster = 100\n[pad]\nPadA = Back\n",
       "# mine\n[keys]\nJump = Space\n[volume]\nmusic = 50  # quiet\nmaster = 70\n[pad]\nPadA = Back\n"},
      // added at the end of its section
      {"[volume]\nmusic = 50\n\n[pad]\nPadA = Back\n", "[volume]\nmusic = 50\nmaster = 70\n\n[pad]\nPadA = Back\n"},
      // a section of its own when there is none; an empty file
      {"[keys]\nUse = U", "[keys]\nUse = U\n\n[volume]\nmaster = 70\n"},
      {"", "[volume]\nmaster = 70\n"},
      // a commented-out line is not the setting
      {"[volume]\n# master = 10\n", "[volume]\n# master = 10\nmaster = 70\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(UpdateExtText(c.before, {{"volume", "master", "70"}}), c.after) << c.before;
  // The file the game writes takes the window values and still reads without a message.
  std::vector<ExtSetting> window = {
      {"window", "width", "900"}, {"window", "height", "700"}, {"window", "fullscreen", "1"}};
  std::vector<std::string> messages;
  const ExtConfig got = Parse(UpdateExtText(FormatExtConfig(ExtConfig{}), window), &messages);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(got.width, 900);
  EXPECT_EQ(got.height, 700);
  EXPECT_TRUE(got.fullscreen);
}

}  // namespace

// The one key table: every name reads in Olv2Ext.ini and in scripts and gives the key the
// browser's translation gives for the same key (the SDL backend's translation is checked
// against the same table in tests/platform/sdl2).
namespace {

TEST(KeyTable, EveryNameReadsInTheSettingsAndScriptsAndTheBrowserGivesTheSameKey) {
  const std::vector<KeyInfo>& table = KeyTable();
  ASSERT_FALSE(table.empty());
  for (size_t i = 0; i < table.size(); ++i) {
    const KeyInfo& k = table[i];
    SCOPED_TRACE(k.name);
    EXPECT_EQ(InputCodeFromName(k.name), k.code);
    EXPECT_EQ(HeadlessKeyFromName(k.name), k.code);
    EXPECT_EQ(InputCodeName(k.code), k.name);
    std::vector<std::string> messages;
    const ExtConfig c = Parse(std::string("[keys]\nConfirm = ") + k.name + "\n", &messages);
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(c.keys[ActConfirm], std::vector<int>{k.code});
    // The browser: by position (a key whose `key` is not a character of the table, such as
    // "Enter" or a shifted "+"), and by character.
    for (const char* dom : k.dom) {
      if (dom) {
        EXPECT_EQ(KeyFromDomEvent("Unidentified", dom), k.code) << dom;
      }
    }
    if (k.ch > ' ' && k.ch < 0x7F) {
      EXPECT_EQ(KeyFromDomEvent(std::string(1, k.ch), ""), k.code);
      EXPECT_EQ(KeyFromDomEvent(std::string(1, char(std::toupper(k.ch))), ""), k.code);  // with Shift
    }
    for (uint16_t usage : k.usage) {
      if (usage) {
        EXPECT_EQ(KeyFromUsage(usage), k.code) << usage;
      }
    }
    // No two keys share a name, a code, a character, a position.
    for (size_t j = i + 1; j < table.size(); ++j) {
      const KeyInfo& o = table[j];
      EXPECT_NE(Lower(k.name), Lower(o.name));
      EXPECT_NE(k.code, o.code) << o.name;
      if (k.ch) {
        EXPECT_NE(k.ch, o.ch) << o.name;
      }
      for (uint16_t u : k.usage) {
        if (u) {
          EXPECT_TRUE(u != o.usage[0] && u != o.usage[1]) << o.name;
        }
      }
    }
  }
  // The volume keys are in the table, so every backend has them.
  EXPECT_EQ(KeyFromDomEvent("-", "Minus"), kVkVolumeDown);
  EXPECT_EQ(KeyFromDomEvent("+", "Equal"), kVkVolumeUp);  // Shift and equals
  EXPECT_EQ(KeyFromDomEvent("Unidentified", "NumpadSubtract"), kVkVolumeDown);
  // Keys the table does not name are left to the browser.
  EXPECT_EQ(KeyFromDomEvent("Meta", "MetaLeft"), 0);
  EXPECT_EQ(KeyFromDomEvent("é", "Quote"), 0);
}

// What a key press becomes for the game: the key of its action, the letter key pressed (for
// typing) and the auto-repeat as fields of their own; the volume keys act in the platform.
TEST(KeyTable, APressCarriesItsKeyItsLetterAndItsRepeat) {
  PlatformUseExtConfig(Parse("[keys]\nConfirm = J, Enter\nTurn = X\n"));
  struct Case {
    int code;
    bool repeat;
    uint32_t type, key, letter;
  } cases[] = {
      {'J', false, PM_KEYDOWN, vk::Return, 'J'},  // bound: the action's key, and its letter
      {'J', true, PM_KEYDOWN, vk::Return, 'J'},
      {vk::Return, false, PM_KEYDOWN, vk::Return, 0},
      {'X', false, PM_KEYDOWN, 'X', 'X'},  // a default key of its own action keeps its code
      {'K', false, PM_KEYDOWN, 'K', 'K'},
      {vk::Shift, false, PM_NONE, 0, 0},  // Turn lost Shift to nothing: no message
      {'Z', true, PM_KEYDOWN, 'Z', 'Z'},
      {kPadBase + PadX, false, PM_KEYDOWN, 'C', 0},  // a button is no letter
      {kVkVolumeDown, false, PM_VOLUME, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(InputCodeName(c.code));
    PlatformKeyPressed(c.code, c.repeat);
    PlatformMessage m;
    if (c.type == PM_NONE) {
      EXPECT_FALSE(PlatformGetMessage(&m));
      continue;
    }
    ASSERT_TRUE(PlatformGetMessage(&m));
    EXPECT_EQ(m.type, c.type);
    if (c.type == PM_VOLUME) {
      EXPECT_EQ(m.value, 90u);
      continue;
    }
    EXPECT_EQ(m.key, c.key);
    EXPECT_EQ(m.keyData.letter, c.letter);
    EXPECT_EQ(m.keyData.repeat, c.repeat);
  }
  PlatformSetMasterVolume(100);
  PlatformUseExtConfig(ExtConfig{});
}

}  // namespace
