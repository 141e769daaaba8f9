// The caption set made at start-up from the real data set: every caption the game shows, with
// its text, size and place, the staff texts, separate objects for equal texts, release at
// shutdown; and every text the game draws against the built glyph table of its size.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "tests/support/game_harness.h"
#include "text/caption.h"
#include "text/captions.h"
#include "text/glyphs.h"
#include "text/texts.h"

namespace {

constexpr int C = kCentred;

// A row is compared with the CaptionDefs() entry at the same index, so the order of rows counts.
// Here x or y may be C, which asks for centring on that axis instead of giving a pixel.
struct Expected {
  const char* name;
  const char* text;  // UTF-8
  int size, x, y;
};

// Every caption, in the order of the caption set.
const Expected kDesign[] = {
    {"CapTallyTime", "のこりじかん＝", 0, 200, 90},
    {"CapTallyCredit", "くれじっと　＝", 0, 200, 180},
    {"CapTallyTotal", "ト－タル　　＝", 0, 200, 270},
    {"CapTallyPrompt", "リタ－ンキ－をおしてください", 0, C, 320},
    {"CapAskChild", "どっち？", 0, C, 150},
    {"CapAskLevel", "レベルは？", 0, C, 150},
    {"CapAskSpeed", "はやさは？", 0, C, 150},
    {"CapChildLeft", "　", 0, 50, 360},
    {"CapChildRight", "　", 0, 370, 360},
    {"CapLevelEasy", "かんたん", 0, C, 200},
    {"CapLevelNormal", "ふつう", 0, C, 240},
    {"CapLevelHard", "むずい", 0, C, 280},
    {"CapSpeedNormal", "ふつう", 0, C, 200},
    {"CapSpeedFast", "はやい", 0, C, 240},
    {"CapReady", "よ～い", 2, C, C},
    {"CapGo", "どん！", 2, C, C},
    {"CapGoal", "ゴ～ル！！", 2, C, C},
    {"CapPlayPrompt", "リタ－ンキ－をおしてください", 0, C, 290},
    {"CapMiss", "ミス！", 2, C, C},
    {"CapPause", "ポ－ズ！", 2, C, C},
    {"CapPurgeWord1", "ＴＡＳＫ", 2, C, 100},
    {"CapPurgeWord2", "ＯＢＥＲＬＹ", 2, C, 200},
    {"CapPurgePlea", "おねがい。わたしをたおして。", 0, C, 300},
    {"CapCongratulations", "おめでとう！", 2, C, C},
    {"CapMakerName", "ＶＥＭＯ", 2, C, C},
    {"CapStaffHeading[0]", "ＧＡＭＥ　ＤＥＳＩＧＮ", 0, C, 180},
    {"CapStaffHeading[1]", "ＭＡＩＮ　ＰＲＯＧＲＡＭ", 0, C, 180},
    {"CapStaffHeading[2]", "ＭＡＰ　ＥＤＩＴＯＲ　ＰＲＯＧＲＡＭ", 0, C, 180},
    {"CapStaffHeading[3]", "ＣＨＡＲＡＣＴＥＲ　ＤＥＳＩＧＮ", 0, C, 180},
    {"CapStaffHeading[4]", "ＭＡＰ　ＣＨＩＰ　ＤＥＳＩＧＮ", 0, C, 180},
    {"CapStaffHeading[5]", "ＳＯＵＮＤ　ＥＦＦＥＣＴ", 0, C, 180},
    {"CapStaffHeading[6]", "ＭＵＳＩＣ　ＣＯＭＰＯＳＥ", 0, C, 180},
    {"CapStaffHeading[7]", "ＶＯＩＣＥ　ＡＣＴＯＲ　＆　ＡＣＴＲＥＳＳ", 0, C, 180},
    {"CapStaffHeading[8]", "ＭＡＰ　ＤＥＳＩＧＮ", 0, C, 180},
    {"CapStaffHeading[9]", "ＳＰＥＣＩＡＬ　ＴＨＡＮＫＳ　ＴＯ．．．", 0, C, 180},
};
// Also the index of the first staff name, since the names follow these rows in the caption set.
constexpr int kDesignCount = int(sizeof kDesign / sizeof kDesign[0]);

// The test framework builds a new fixture for each test, so the game boots afresh and a caption
// moved or started in one test does not affect the next.
class CaptionSet : public ::testing::Test {
 protected:
  void SetUp() override { game.Boot(); }
  GameHarness game;
};

TEST_F(CaptionSet, StartUpBuildsTheTablesAndEveryCaptionGone) {
  EXPECT_EQ(FixedShift, 8);
  EXPECT_EQ(CosTable[0], 256);
  // With 8 fractional bits 1.0 is 256, yet the sine of 90 degrees is held as 255. Caption flights
  // show the difference: 640 x 255 / 256 is 637.5, so a glyph sent off at 90 degrees starts 637
  // whole pixels away, not 640.
  EXPECT_EQ(SinTable[90], 255);
  EXPECT_EQ(GlyphTable[0][0], GlyphCode(SJW("　"), 0));  // the real small table's first glyph
  EXPECT_NE(GlyphTable[1][0], 0);
  const CaptionDef* defs = CaptionDefs();
  for (int i = 0; i < kCaptionCount; ++i) {
    ASSERT_NE(*defs[i].slot, nullptr) << defs[i].name;
    EXPECT_EQ((*defs[i].slot)->Phase(), Caption::kGone) << defs[i].name;
    // A character takes two bytes, so the six bytes of "ミス！" make three glyphs.
    EXPECT_EQ((*defs[i].slot)->Count(), int(std::string(defs[i].text).size() / 2)) << defs[i].name;
  }
}

TEST_F(CaptionSet, EveryCaptionOfTheDesignInItsOrderTextSizeAndPlace) {
  const CaptionDef* defs = CaptionDefs();
  // Stops the test here on a mismatch, because the loop below indexes defs by the rows of kDesign.
  ASSERT_EQ(kCaptionCount, kDesignCount + kStaffNames);
  for (int i = 0; i < kDesignCount; ++i) {
    const Expected& e = kDesign[i];
    const CaptionDef& d = defs[i];
    EXPECT_STREQ(d.name, e.name) << i;
    // The game holds its texts in Shift-JIS, the table above in UTF-8.
    EXPECT_EQ(sjis::ToUtf8(d.text), e.text) << e.name;
    EXPECT_EQ(d.size, e.size) << e.name;
    EXPECT_EQ(d.x, e.x) << e.name;
    EXPECT_EQ(d.y, e.y) << e.name;
    const Caption* c = *d.slot;
    ASSERT_NE(c, nullptr) << e.name;
    // Glyph cells are square: 88 pixels in the large font (size 2), 19 in the small one (size 0).
    const int cell = e.size == 2 ? 88 : 19;
    EXPECT_EQ(c->Size(), e.size) << e.name;
    // Centring depends on the glyph count: the 14 small glyphs of CapTallyPrompt are 266 pixels
    // wide, so x is (640 - 266) / 2 = 187.
    EXPECT_EQ(c->X(), e.x == C ? (640 - cell * c->Count()) / 2 : e.x) << e.name;
    EXPECT_EQ(c->Y(), e.y == C ? (480 - cell) / 2 : e.y) << e.name;
    // A character absent from the table gives kGlyphCount on both sides and still compares equal;
    // EveryDrawnCharacterIsInTheGlyphTableOfItsSize checks for presence.
    for (int g = 0; g < c->Count(); ++g) EXPECT_EQ(c->GlyphAt(g).index, FindGlyph(e.size, GlyphCode(d.text, g)));
  }
  // The centring cases that matter on screen.
  EXPECT_EQ(CapGoal->X(), 100);
  EXPECT_EQ(CapGoal->Y(), 196);
  EXPECT_EQ(CapTallyPrompt->X(), 187);
  // The text is a single full-width space, which still counts as a glyph and takes up a cell.
  EXPECT_EQ(CapChildLeft->Count(), 1);
  EXPECT_EQ(CapChildLeft->Width(), 19);
  EXPECT_EQ(CapChildRight->Width(), 19);
  // The ten headings are the last rows of kDesign, so heading 0 stands at kDesignCount - 10.
  EXPECT_EQ(CapStaffHeading[0], *defs[kDesignCount - 10].slot);
  EXPECT_EQ(CapStaffHeading[9], *defs[kDesignCount - 1].slot);
}

TEST_F(CaptionSet, EqualTextsAreSeparateCaptions) {
  ASSERT_NE(CapLevelNormal, CapSpeedNormal);
  ASSERT_NE(CapTallyPrompt, CapPlayPrompt);
  EXPECT_EQ(CapLevelNormal->Y(), 240);
  EXPECT_EQ(CapSpeedNormal->Y(), 200);
  // Starting one caption must leave its twin alone; with one object behind both names, the twin's
  // phase would change too.
  CapLevelNormal->Appear(8, 2);
  EXPECT_EQ(CapLevelNormal->Phase(), Caption::kAppearing);
  EXPECT_EQ(CapSpeedNormal->Phase(), Caption::kGone);
  CapChildLeft->Appear(8, 1);
  EXPECT_EQ(CapChildRight->Phase(), Caption::kGone);
}

TEST_F(CaptionSet, ElevenStaffNamesCentredAtTheTop) {
  std::set<std::string> texts;
  const CaptionDef* defs = CaptionDefs();
  for (int n = 0; n < kStaffNames; ++n) {
    const CaptionDef& d = defs[kDesignCount + n];
    EXPECT_EQ(std::string(d.name), "CapStaffName[" + std::to_string(n) + "]");
    EXPECT_EQ(*d.slot, CapStaffName[n]);
    EXPECT_EQ(d.size, 0);
    EXPECT_EQ(d.x, C);
    EXPECT_EQ(d.y, 0);
    ASSERT_NE(CapStaffName[n], nullptr);
    EXPECT_GT(CapStaffName[n]->Count(), 0) << n;
    EXPECT_LE(CapStaffName[n]->Width(), 640) << n;
    EXPECT_EQ(CapStaffName[n]->Y(), 0);
    // A set drops duplicates, so its final size shows whether two names have the same text.
    texts.insert(d.text);
  }
  EXPECT_EQ(texts.size(), size_t(kStaffNames)) << "two staff names are the same";
  // The roll moves a name under its heading: centred, y 240 + 35 x slot.
  CapStaffName[6]->MoveTo(C, 240 + 35 * 4);
  // Slot 4 lies at 240 + 35 x 4 = 380.
  EXPECT_EQ(CapStaffName[6]->Y(), 380);
  EXPECT_EQ(CapStaffName[6]->X(), (640 - CapStaffName[6]->Width()) / 2);
}

// Texts of this file in the register: used here, so present in the program from start-up.
constexpr const char* kRegisteredSmall = TX("ＴＥＳＴ　テキスト");
const char* const kRegisteredLarge = TX_LARGE("テスト！");

// Uses no harness: the registered texts must be listed without the game having been booted.
TEST(GameTexts, TextsWrittenWithTXAreRegisteredWithTheirSize) {
  EXPECT_STREQ(kRegisteredSmall, SJW("ＴＥＳＴ　テキスト"));
  EXPECT_STREQ(kRegisteredLarge, SJW("テスト！"));
  int small = 0, large = 0;
  for (const GameText& t : AllGameTexts()) {
    // An entry with the wrong size adds 0 and a second matching entry makes 2, so the expected 1
    // checks both the size and a single registration.
    if (t.text == kRegisteredSmall) small += t.size == 0;
    if (t.text == kRegisteredLarge) large += t.size == 2;
  }
  EXPECT_EQ(small, 1);
  EXPECT_EQ(large, 1);
  // Every caption text is in the list too.
  const std::vector<GameText> all = AllGameTexts();
  const CaptionDef* defs = CaptionDefs();
  for (int i = 0; i < kCaptionCount; ++i) {
    bool found = false;
    // Text and size must match in the same entry, since a text listed for the other font does not
    // cover this caption.
    for (const GameText& t : all) found = found || (t.text == defs[i].text && t.size == defs[i].size);
    EXPECT_TRUE(found) << defs[i].name;
  }
}

// Every text the game draws with the glyph fonts, each character against the table of its
// size as built from assets/glyphs (small.txt, large.txt).
TEST_F(CaptionSet, EveryDrawnCharacterIsInTheGlyphTableOfItsSize) {
  const std::vector<GameText> all = AllGameTexts();
  std::string missing;
  // What remains after taking off the captions is the number of texts registered by other means;
  // it goes into the test report below.
  int registered = int(all.size()) - kCaptionCount;
  for (const GameText& t : all) {
    const std::string bytes = t.text;
    // The loop below reads byte pairs, so an odd length would mean a single-byte character had
    // slipped in.
    EXPECT_EQ(bytes.size() % 2, 0u) << sjis::ToUtf8(bytes);
    for (int i = 0; i < int(bytes.size() / 2); ++i) {
      const uint8_t lead = uint8_t(bytes[size_t(2 * i)]);
      // These are the lead byte ranges of two-byte Shift-JIS characters. A byte outside them means
      // the pairs are out of step or the text has single-byte characters.
      EXPECT_TRUE((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) << sjis::ToUtf8(bytes);
      // FindGlyph answers kGlyphCount for a character it does not find. Misses are gathered in one
      // string, so a single run reports them together.
      if (FindGlyph(t.size, GlyphCode(t.text, i)) == kGlyphCount)
        missing += "  " + std::string(t.size == 2 ? "large" : "small") + " \"" +
                   sjis::ToUtf8(bytes.substr(size_t(2 * i), 2)) + "\" in \"" + sjis::ToUtf8(bytes) + "\"\n";
    }
  }
  EXPECT_EQ(missing, "") << "characters missing from the glyph tables:\n" << missing;
  RecordProperty("registered_still_texts", registered);
}

// Makes its own harness in an inner block instead of using the fixture, because the last check has
// to run after the harness is destroyed.
TEST(CaptionSetLifetime, ShutdownReleasesEveryCaption) {
  {
    GameHarness game;
    game.Boot();
    ASSERT_NE(CapGoal, nullptr);
    // Releasing sets the slots back to null, which is what makes a repeated release harmless.
    ReleaseCaptions();  // a second release (the one of shutdown follows) finds nothing
    EXPECT_EQ(CapGoal, nullptr);
    CreateCaptions();
    CreateCaptions();  // replaces the set, without leaking the first
    ASSERT_NE(CapStaffName[10], nullptr);
  }
  const CaptionDef* defs = CaptionDefs();
  // The definitions can still be read after shutdown; the captions their slots pointed to are
  // gone, so a slot that is not null would dangle.
  for (int i = 0; i < kCaptionCount; ++i) EXPECT_EQ(*defs[i].slot, nullptr) << defs[i].name;
}

}  // namespace
