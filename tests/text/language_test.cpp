// The languages: every text of the game has a line in every language of the registry, drawn
// only with glyphs of its face; each English text fits the room its place gives it; every
// English caption, rendered from the real data set, stays in its room and on the screen;
// the placing of a translated text; the language a locale name asks for.
#include "text/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "graphics/catalogue.h"
#include "graphics/surface.h"
#include "tests/support/game_harness.h"
#include "text/caption.h"
#include "text/captions.h"
#include "text/glyphs.h"
#include "text/texts.h"

#ifndef OLV2_ASSETS_DIR
#error "OLV2_ASSETS_DIR must name the source tree's assets folder"
#endif

namespace {

// The stage titles of the stage sources ("title ..." lines), Shift-JIS.
std::vector<std::string> StageTitles() {
  std::vector<std::string> titles;
  for (const auto& level : std::filesystem::directory_iterator(std::string(OLV2_ASSETS_DIR) + "/stages")) {
    std::vector<std::filesystem::path> files;
    if (level.is_directory()) {
      for (const auto& f : std::filesystem::directory_iterator(level.path()))
        if (f.path().extension() == ".txt") files.push_back(f.path());
    } else if (level.path().extension() == ".txt") {
      files.push_back(level.path());
    }
    for (const auto& f : files) {
      std::ifstream in(f);
      for (std::string line; std::getline(in, line);)
        if (line.rfind("title ", 0) == 0) titles.push_back(sjis::FromUtf8(line.substr(6)));
    }
  }
  return titles;
}

struct Source {
  std::string text;  // Shift-JIS
  int32_t size;
};

std::vector<Source> EveryText() {
  std::vector<Source> all;
  // (caption_set_test registers two texts of its own in this program: not the game's.)
  const std::string ownSmall = SJW("ＴＥＳＴ　テキスト"), ownLarge = SJW("テスト！");
  for (const GameText& t : AllGameTexts())
    if (t.text != ownSmall && t.text != ownLarge) all.push_back({t.text, t.size});
  for (const std::string& t : StageTitles()) all.push_back({t, kGlyphSmall});
  return all;
}

// The Japanese text's place and the room the line gives its translation there.
struct Room {
  int left, right;
};
Room RoomOf(const Translation& t, const char* source, int32_t size, int32_t x) {
  const int japanese = TextWidth(source, size);
  const int room = t.room ? t.room : japanese;
  const int left = CentreX(x, japanese);
  switch (x == kCentred ? TextAlign::Centre : t.align) {
    case TextAlign::Centre: return {left + japanese / 2 - room / 2, left + japanese / 2 + (room + 1) / 2};
    case TextAlign::Right: return {left + japanese - room, left + japanese};
    case TextAlign::Left: break;
  }
  return {left, left + room};
}

class Languages : public ::testing::Test {
 protected:
  void TearDown() override { SetCurrentLanguage(kLanguageJapanese); }
};

TEST_F(Languages, EveryTextHasALineInEveryLanguageWithGlyphsOfItsFace) {
  GameHarness game;
  game.Boot();  // the built glyph tables
  const std::vector<Source> texts = EveryText();
  ASSERT_GT(texts.size(), size_t(100));
  for (int32_t l = 0; l < LanguageCount(); ++l) {
    const LanguageDef& language = LanguageAt(l);
    if (l == kLanguageJapanese) continue;
    for (const Source& s : texts) {
      const Translation* t = FindTranslation(l, s.text.c_str());
      ASSERT_NE(t, nullptr) << language.code << " has no line for \"" << sjis::ToUtf8(s.text) << "\"";
      if (!t->text || !language.latin) continue;
      const int32_t size = s.size == kGlyphLarge ? kGlyphLatinLarge : kGlyphLatinSmall;
      for (int32_t i = 0; i < TextLength(t->text, size); ++i)
        EXPECT_LT(FindGlyph(size, TextCode(t->text, size, i)), kLatinGlyphCount)
            << language.code << " \"" << t->text << "\": character " << i << " has no Latin glyph";
    }
    // The language's own name, as the options show it.
    const int32_t own = language.latin ? kGlyphLatinSmall : kGlyphSmall;
    for (int32_t i = 0; i < TextLength(language.name, own); ++i)
      EXPECT_LT(FindGlyph(own, TextCode(language.name, own, i)), own == kGlyphSmall ? kGlyphCount : kLatinGlyphCount);
  }
}

TEST_F(Languages, EveryEnglishTextFitsTheRoomOfItsPlace) {
  for (const Source& s : EveryText()) {
    const Translation* t = FindTranslation(kLanguageEnglish, s.text.c_str());
    if (!t || !t->text) continue;  // the test above fails for a missing line
    const int32_t size = s.size == kGlyphLarge ? kGlyphLatinLarge : kGlyphLatinSmall;
    const Room room = RoomOf(*t, s.text.c_str(), s.size, 0);
    EXPECT_LE(TextWidth(t->text, size), room.right - room.left)
        << "\"" << t->text << "\" is wider than the room of \"" << sjis::ToUtf8(s.text) << "\"";
  }
}

// Every caption in English, flown in and settled, is drawn inside its room (one pixel of
// trembling either side) and inside the screen.
TEST_F(Languages, EveryEnglishCaptionRendersInsideItsRoomAndTheScreen) {
  GameHarness game;
  game.Boot();
  SetCurrentLanguage(kLanguageEnglish);
  const CaptionDef* defs = CaptionDefs();
  for (int32_t i = 0; i < kCaptionCount; ++i) {
    const CaptionDef& d = defs[i];
    Caption* c = *d.slot;
    ASSERT_NE(c, nullptr);
    const Translation* t = FindTranslation(kLanguageEnglish, d.text);
    ASSERT_NE(t, nullptr) << d.name;
    if (!t->text) continue;
    EXPECT_TRUE(IsLatinSize(c->Size())) << d.name;
    // Settled: every glyph home, then one more frame drawn on a cleared Canvas.
    for (int k = 0; k < 200; ++k) c->Appear(Caption::kScatter, Caption::kFlyIn);
    ASSERT_EQ(c->Phase(), Caption::kShown) << d.name;
    VidFill(Canvas->Handle(), nullptr, 0);
    c->Appear(Caption::kScatter, Caption::kFlyIn);
    int left = 640, right = -1;
    uint8_t* px = nullptr;
    int32_t pitch = 0;
    ASSERT_EQ(VidLock(Canvas->Handle(), &px, &pitch), VidResult::Ok);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (px[y * pitch + x]) left = std::min(left, x), right = std::max(right, x);
    VidUnlock(Canvas->Handle());
    if (right < 0) continue;  // a caption of spaces draws nothing
    const Room room = RoomOf(*t, d.text, d.size, d.x);
    EXPECT_GE(left, room.left - 1) << d.name << " \"" << t->text << "\" starts left of its room";
    EXPECT_LE(right, room.right) << d.name << " \"" << t->text << "\" ends right of its room";
    // On the screen with its trembling: the text's cells lie a pixel inside both edges.
    EXPECT_GE(c->X(), 1) << d.name;
    EXPECT_LE(c->X() + c->Width(), 639) << d.name;
    c->Vanish(Caption::kStagger, Caption::kSnapHome);
  }
}

TEST_F(Languages, TranslatedTextsKeepTheEdgeOrCentreOfTheJapanesePlace) {
  struct Case {
    const char* utf8;
    int32_t size, x;
    const char* text;
    int32_t localSize, localX;
  } cases[] = {
      {"のこりじかん＝", 0, 200, "Time left =", 4, 200 + 7 * 19 - 11 * 10},  // right edge kept
      {"ＢＧＭ　　　　　＝", 0, 200, "Music           =", 4, 200},           // left edge kept
      {"ゲ－ムをはじめる", 0, 244, "Start game", 4, 244 + (8 * 19 - 10 * 10) / 2},
      {"ゴ～ル！！", 2, kCentred, "GOAL!!", 5, kCentred},  // centred stays centred
  };
  for (const Case& c : cases) {
    const std::string source = sjis::FromUtf8(c.utf8);
    const LocalText ja = LocalizeIn(kLanguageJapanese, source.c_str(), c.size, c.x);
    EXPECT_EQ(std::string(ja.text), source);
    EXPECT_EQ(ja.size, c.size);
    EXPECT_EQ(ja.x, c.x);
    const LocalText en = LocalizeIn(kLanguageEnglish, source.c_str(), c.size, c.x);
    EXPECT_STREQ(en.text, c.text);
    EXPECT_EQ(en.size, c.localSize);
    EXPECT_EQ(en.x, c.localX) << c.text;
  }
  // A place may ask for its own edge: the ranking's level names stand in a column.
  const std::string normal = sjis::FromUtf8("ふつう");
  EXPECT_EQ(LocalizeIn(kLanguageEnglish, normal.c_str(), 0, 300, TextAlign::Left).x, 300);
  // A text without a line stays Japanese.
  const std::string unknown = sjis::FromUtf8("ＺＺＺ");
  const LocalText kept = LocalizeIn(kLanguageEnglish, unknown.c_str(), 0, 10);
  EXPECT_EQ(std::string(kept.text), unknown);
  EXPECT_EQ(kept.size, 0);
}

TEST_F(Languages, SwitchingSetsTheCaptionsUpAgainInTheNewLanguage) {
  GameHarness game;
  game.Boot();
  ASSERT_EQ(CapGoal->Size(), kGlyphLarge);
  SetCurrentLanguage(kLanguageEnglish);
  EXPECT_EQ(CapGoal->Size(), kGlyphLatinLarge);
  EXPECT_EQ(CapGoal->Count(), 6);
  EXPECT_EQ(CapGoal->X(), (640 - 6 * 48) / 2);
  SetCurrentLanguage(kLanguageJapanese);
  EXPECT_EQ(CapGoal->Size(), kGlyphLarge);
  EXPECT_EQ(CapGoal->X(), 100);
}

TEST(LanguageForLocale, JapaneseForJapaneseEnglishOtherwise) {
  const struct {
    const char* locale;
    int32_t language;
  } cases[] = {
      {"ja_JP.UTF-8", kLanguageJapanese}, {"ja", kLanguageJapanese},        {"JA-jp", kLanguageJapanese},
      {"en_GB.UTF-8", kLanguageEnglish},  {"de_DE@euro", kLanguageEnglish}, {"C", kLanguageEnglish},
      {"POSIX", kLanguageEnglish},        {"", kLanguageEnglish},           {"jam", kLanguageEnglish},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageForLocale(c.locale), c.language) << c.locale;
  EXPECT_EQ(FindLanguage("en"), kLanguageEnglish);
  EXPECT_EQ(FindLanguage("ja"), kLanguageJapanese);
  EXPECT_EQ(FindLanguage("EN"), -1);
  EXPECT_EQ(FindLanguage(""), -1);
}

}  // namespace
