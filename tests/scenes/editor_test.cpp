// The editor scene on the headless game: reached from the title and left back to it; edits
// by key with undo; test play refused while the stage has faults, and left with Escape back
// to the same document; the player's stage slots through the storage service, a damaged
// one left unopened; a stage link pasted opens in test play, on the title and in the editor,
// and any other text pasted is refused with a message.
#include "scenes/editor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/app.h"
#include "base/sjis.h"
#include "game/play.h"
#include "game/stage.h"
#include "game/stage_edit.h"
#include "game/stage_link.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/vk.h"
#include "scene_fixture.h"
#include "scenes/editor_play.h"
#include "scenes/editor_texts.h"
#include "scenes/setup.h"
#include "scenes/title.h"
#include "text/glyphs.h"
#include "text/language.h"

namespace {

class EditorScene : public SceneTest {
 protected:
  // From the title into the editor, waiting for its keys.
  void Enter() {
    Start();
    App.scene = SceneTitle;
    ASSERT_LT(RunUntil([] { return Title.keysEnabled == 1; }, 300), 300);
    Press('E');
    ASSERT_LT(RunUntil([] { return App.scene == SceneEditor && Editor.step == 2; }, 300), 300);
  }
  void Key(int vkey) {
    Press(vkey);
    game_->RunFrames(1);
  }
  // `text` on the clipboard, and the paste asked for (Ctrl+V).
  void Paste(const std::string& text) {
    HeadlessSetClipboard(text);
    PlatformQueuePush({PM_PASTE});
    game_->RunFrames(1);
  }
  // A small stage the game plays: the child, the father and the goal on a road.
  static std::vector<uint8_t> Playable() {
    tmq::StageDocument doc(tmq::EmptyStage(6, 4));
    doc.PlacePerson(0, 0, 1, 0);
    doc.PlacePerson(1, 0, 3, 0);
    doc.PlaceTrigger(0, 5, 1);
    return doc.Bytes();
  }
};

TEST(PastedText, TheLinkIsFoundInAnAddressAndAcrossLineBreaks) {
  const std::pair<const char*, const char*> cases[] = {
      {"AEAQ2BXY", "AEAQ2BXY"},
      {"  AEAQ2BXY \r\n", "AEAQ2BXY"},
      {"AEAQ\n2BXY\n", "AEAQ2BXY"},
      {"https://example.org/play/?lang=en#s=AEAQ2BXY", "AEAQ2BXY"},
      {"https://example.org/play/#s=AEAQ2BXY&lang=en", "AEAQ2BXY"},
      {"", ""},
  };
  for (auto [text, link] : cases) EXPECT_EQ(LinkInPastedText(text), link) << text;
}

// A link pasted in the editor replaces the document as one edit, with its solution, and its
// test play begins; undo brings the stage edited before back.
TEST_F(EditorScene, ALinkPastedOpensInTestPlayAndCanBeUndone) {
  Enter();
  Key(vk::Return);  // grass painted at (0, 0): an edit of the document's own
  const std::vector<uint8_t> before = EditorDocument().Bytes();
  const std::vector<uint8_t> stage = Playable();
  Paste("https://example.org/#s=" + tmq::EncodeStageLink({stage, "wait step 3\n"}));
  EXPECT_EQ(App.scene, SceneSetup);
  EXPECT_EQ(App.testPlay, 2);
  EXPECT_EQ(HeldTestStage(), stage);
  EXPECT_EQ(EditorDocument().Bytes(), stage);
  EXPECT_TRUE(EditorSolved());
  EXPECT_EQ(Editor.slot, -1);
  ASSERT_TRUE(EditorDocument().Undo());
  EXPECT_EQ(EditorDocument().Bytes(), before);
}

// Without Ctrl+V (a pad, a touch) the open dialog's last entry, one step up from its first,
// pastes the same way: a refused text closes the dialog and says why, a link opens.
TEST_F(EditorScene, TheOpenDialogsLastEntryPastes) {
  Enter();
  HeadlessSetClipboard("hello, world");
  Key('O');
  Key(vk::Up);
  Key(vk::Return);
  EXPECT_EQ(Editor.dialog, DialogNone);
  EXPECT_EQ(Editor.message, int32_t(Ed::PasteNoLink));
  EXPECT_EQ(App.scene, SceneEditor);
  HeadlessSetClipboard(tmq::EncodeStageLink({Playable(), ""}));
  Key('O');  // the dialog opens where it was left
  Key(vk::Return);
  EXPECT_EQ(App.scene, SceneSetup);
  EXPECT_EQ(HeldTestStage(), Playable());
}

// Anything else pasted leaves the document as it was and says why, in the editor and on
// the title; neither crashes nor leaves its scene.
TEST_F(EditorScene, OtherTextsPastedAreRefusedWithAMessage) {
  const std::string good = tmq::EncodeStageLink({Playable(), ""});
  std::string damaged = good, newer = good;
  damaged[good.size() / 2] = damaged[good.size() / 2] == 'A' ? 'B' : 'A';
  ASSERT_EQ(newer.substr(0, 2), "AE");  // version 1, no solution
  newer[1] = 'I';                       // version 2
  const struct {
    std::string text;
    Ed message;
  } cases[] = {
      {"", Ed::PasteNoLink},
      {"hello, world", Ed::PasteNoLink},
      {"hello", Ed::PasteNoLink},                      // letters of the alphabet, read as version 57
      {"The quick brown fox jumps", Ed::PasteNoLink},  // too: blanks are dropped
      {std::string(300000, 'A'), Ed::PasteNoLink},
      {good.substr(0, good.size() - 7), Ed::BadLink},
      {damaged, Ed::BadLink},
      {newer, Ed::PasteNewer},
      {tmq::EncodeStageLink({{1, 2, 3, 4}, ""}), Ed::PasteNotPlayable},
  };
  Enter();
  const std::vector<uint8_t> doc = EditorDocument().Bytes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    Paste(c.text);
    EXPECT_EQ(App.scene, SceneEditor);
    EXPECT_EQ(Editor.message, int32_t(c.message));
    EXPECT_EQ(EditorDocument().Bytes(), doc);
  }
  Key(vk::Escape);
  ASSERT_LT(RunUntil([] { return Title.keysEnabled == 1; }, 300), 300);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    Paste(c.text);
    EXPECT_EQ(App.scene, SceneTitle);
    EXPECT_EQ(Title.message, int32_t(c.message));
    EXPECT_GT(Title.messageFrames, 0u);
  }
  Paste(good);  // and a good link from the title: test play of its stage
  EXPECT_EQ(App.scene, SceneSetup);
  EXPECT_EQ(HeldTestStage(), Playable());
}

TEST_F(EditorScene, FromTheTitleAndBack) {
  Enter();
  EXPECT_EQ(EditorDocument().Stage().width, 16);
  EXPECT_EQ(EditorDocument().Stage().height, 12);
  Key(vk::Escape);
  EXPECT_LT(RunUntil([] { return App.scene == SceneTitle; }, 300), 300);
}

TEST_F(EditorScene, KeysEditAndUndo) {
  Enter();
  const std::vector<uint8_t> empty = EditorDocument().Bytes();
  for (int i = 0; i < 9; ++i) Key('X');  // the road brush
  Key(vk::Right);
  Key(vk::Return);
  Key(vk::Right);
  Key(vk::Return);
  const StageData& s = EditorDocument().Stage();
  EXPECT_EQ(s.Tile(1, 0), 7);   // the road's left end, joining right
  EXPECT_EQ(s.Tile(2, 0), 13);  // its right end, joining left
  Key('U');
  EXPECT_EQ(EditorDocument().Stage().Tile(2, 0), 0);
  EXPECT_EQ(EditorDocument().Stage().Tile(1, 0), 5);  // alone again
  Key('U');
  EXPECT_EQ(EditorDocument().Bytes(), empty);
  Key('Y');
  EXPECT_EQ(EditorDocument().Stage().Tile(1, 0), 5);
}

TEST_F(EditorScene, TheMousePaintsAlongADragAndRemovesWithTheRightButton) {
  Enter();
  auto pointer = [&](int x, int y, int buttons) {
    PlatformMessage m{PM_POINTER};
    m.pointer = {x, y, buttons};
    PlatformQueuePush(m);
    game_->RunFrames(1);
  };
  // A 16 x 12 map is 512 pixels wide: it scrolls across the 504 of the view, and fits
  // down it, 48 pixels from the top.
  for (int i = 0; i < 9; ++i) Key('X');  // the road brush
  pointer(32 * 2 + 5, 48 + 32 * 3 + 5, 0);
  EXPECT_EQ(Editor.cursorX, 2);
  EXPECT_EQ(Editor.cursorY, 3);
  EXPECT_EQ(EditorDocument().Stage().Tile(2, 3), 0);  // moving alone puts nothing
  pointer(32 * 2 + 5, 48 + 32 * 3 + 5, 1);
  pointer(32 * 3 + 5, 48 + 32 * 3 + 5, 1);
  pointer(32 * 4 + 5, 48 + 32 * 3 + 5, 1);
  pointer(32 * 4 + 5, 48 + 32 * 3 + 5, 0);
  const StageData& s = EditorDocument().Stage();
  EXPECT_EQ(s.Tile(2, 3), 7);               // joining right
  EXPECT_EQ(s.Tile(3, 3), 15);              // right and left
  EXPECT_EQ(s.Tile(4, 3), 13);              // left
  pointer(32 * 3 + 5, 48 + 32 * 3 + 5, 2);  // the right button: grass again
  EXPECT_EQ(EditorDocument().Stage().Tile(3, 3), 0);
  pointer(32 * 3 + 5, 48 + 32 * 3 + 5, 0);
  // The panel: the tool's name changes tool.
  pointer(520, 10, 1);
  pointer(520, 10, 0);
  EXPECT_EQ(Editor.tool, ToolPersons);
}

TEST_F(EditorScene, TestPlayNeedsAPlayableStageAndComesBackToTheSameDocument) {
  Enter();
  Key('P');  // no child, no father, no goal
  game_->RunFrames(2);
  EXPECT_EQ(App.scene, SceneEditor);
  Key(vk::Tab);  // persons: the child at (0, 0)
  Key(vk::Return);
  Key('X');  // the father at (0, 1)
  Key(vk::Down);
  Key(vk::Return);
  Key(vk::Tab);
  Key(vk::Tab);  // triggers: the goal at (3, 1)
  for (int i = 0; i < 3; ++i) Key(vk::Right);
  Key(vk::Return);
  const std::vector<uint8_t> made = EditorDocument().Bytes();
  Key('P');
  EXPECT_LT(RunUntil([] { return App.scene == SceneSetup; }, 50), 50);
  EXPECT_EQ(App.testPlay, 2);
  EXPECT_EQ(HeldTestStage(), made);
  // Through the setup into the running town, then Escape.
  EXPECT_LT(RunUntil([] { return ::Setup.step == 2; }, 300), 300);
  Key(vk::Return);
  EXPECT_LT(RunUntil([] { return ::Setup.step == 6; }, 300), 300);
  Key(vk::Return);
  EXPECT_LT(RunUntil([] { return App.scene == ScenePlay && PlayState.step == PlayStepReady; }, 400), 400);
  Key(vk::Escape);
  EXPECT_LT(RunUntil([] { return App.scene == SceneEditor && Editor.step == 2; }, 300), 300);
  EXPECT_EQ(EditorDocument().Bytes(), made);
  EXPECT_EQ(Editor.cursorX, 3);
  EXPECT_EQ(Editor.cursorY, 1);
  EXPECT_EQ(Editor.tool, ToolTriggers);
  EXPECT_EQ(App.testPlay, 0);
  EXPECT_TRUE(HeldTestStage().empty());
  EXPECT_FALSE(EditorSolved());
}

// The title typed from the table of the panel's characters (Enter on the title setting): each
// character goes in as its Shift-JIS bytes, Backspace takes the last one off, letters typed
// after the table add their capitals; the stage played holds the same title.
TEST_F(EditorScene, KanaTitlesFromTheTableAreTheirShiftJisBytesInThePlayedStage) {
  Enter();
  Key(vk::Tab);  // the child at (0, 0), the father at (0, 1), the goal at (3, 1)
  Key(vk::Return);
  Key('X');
  Key(vk::Down);
  Key(vk::Return);
  Key(vk::Tab);
  Key(vk::Tab);
  for (int i = 0; i < 3; ++i) Key(vk::Right);
  Key(vk::Return);
  Key(vk::Tab);  // settings: the title
  ASSERT_EQ(Editor.tool, ToolSettings);
  Key(vk::Return);
  ASSERT_EQ(Editor.dialog, DialogKana);
  // Walks the table's cursor to a character and types it.
  auto type = [&](const char* sjis) {
    const int32_t g = FindGlyph(kGlyphSmall, GlyphCode(sjis, 0));
    ASSERT_LT(g, kGlyphCount) << "not in the table";
    while (Editor.dialogCursor < g) Key(vk::Right);
    while (Editor.dialogCursor > g) Key(vk::Left);
    Key(vk::Return);
  };
  type(SJW("ま"));
  type(SJW("ち"));
  type(SJW("ー"));
  type(SJW("ヴ"));
  Key(vk::Back);  // the ヴ off again
  type(SJW("ガ"));
  Key(vk::Escape);
  EXPECT_EQ(Editor.dialog, DialogNone);
  Key('Z');  // in the title setting a letter types its capital (no brush change)
  const std::string want = SJW("まちーガＺ");
  EXPECT_EQ(EditorDocument().TitleSjis(), want);
  StageData parsed;
  const std::vector<uint8_t> bytes = EditorDocument().Bytes();
  ASSERT_TRUE(ParseStage(bytes.data(), bytes.size(), &parsed, nullptr));
  EXPECT_EQ(std::string(parsed.title.begin(), parsed.title.begin() + long(want.size())), want);
  // Every character is one the panel draws: no check finds fault with the title. (Space plays:
  // P would type its letter here.)
  Key(vk::Space);
  ASSERT_LT(RunUntil([] { return App.scene == SceneSetup; }, 50), 50);
  ASSERT_LT(RunUntil([] { return ::Setup.step == 2; }, 300), 300);
  Key(vk::Return);
  ASSERT_LT(RunUntil([] { return ::Setup.step == 6; }, 300), 300);
  Key(vk::Return);
  ASSERT_LT(RunUntil([] { return App.scene == ScenePlay && PlayState.step == PlayStepReady; }, 400), 400);
  ASSERT_NE(Stage.title, nullptr);
  EXPECT_EQ(std::string(Stage.title), want);
  Key(vk::Escape);
}

TEST_F(EditorScene, SlotsKeepStagesAndTheirSolutionsAndLeaveDamagedOnesUnopened) {
  Start();
  tmq::StageDocument doc(tmq::EmptyStage(5, 4));
  doc.PlacePerson(0, 0, 0, 0);
  doc.PlacePerson(1, 1, 0, 0);
  ASSERT_TRUE(EditorSaveSlot(0, doc.Bytes(), "wait step 3\n"));
  ASSERT_TRUE(EditorSaveSlot(2, doc.Bytes(), ""));
  EXPECT_TRUE(EditorSlotUsed(0));
  EXPECT_FALSE(EditorSlotUsed(1));
  EXPECT_FALSE(EditorSaveSlot(kEditorSlots, doc.Bytes(), ""));
  StageData back;
  std::string solution;
  ASSERT_TRUE(EditorLoadSlot(0, &back, &solution));
  EXPECT_EQ(WriteStage(back), doc.Bytes());
  EXPECT_EQ(solution, "wait step 3\n");
  ASSERT_TRUE(EditorLoadSlot(2, &back, &solution));
  EXPECT_TRUE(solution.empty());
  EXPECT_TRUE(Exists("MyStage01.tmq") && Exists("MyStage01.solution"));
  // A damaged stage file: cut, or not a stage at all.
  const std::string whole = ReadFile("MyStage01.tmq");
  for (const std::string& bad : {whole.substr(0, 40), std::string(200, 'x'), std::string()}) {
    WriteFile("MyStage04.tmq", bad);
    EXPECT_FALSE(EditorLoadSlot(3, &back, &solution)) << bad.size();
  }
  EXPECT_FALSE(EditorLoadSlot(1, &back, &solution));  // never saved
}

}  // namespace

namespace {

// The line (from 1) at which `part` first starts in `text`.
int LineOf(const std::string& text, const std::string& part) {
  const size_t at = text.find(part);
  return at == std::string::npos ? 0 : int(std::count(text.begin(), text.begin() + long(at), '\n')) + 1;
}

class EditorText : public EditorScene {
 protected:
  // Into the editor with the playable stage as its document.
  void EnterWithStage() {
    ASSERT_NO_FATAL_FAILURE(Enter());
    StageData stage;
    ASSERT_TRUE(tmq::LoadStageBytes(Playable(), &stage, nullptr));
    Paste(tmq::WriteStageText(stage));
    ASSERT_EQ(EditorDocument().Bytes(), Playable());
  }
};

TEST(PastedText, StageTextsAreToldFromLinksAndOtherWords) {
  const std::pair<std::string, bool> cases[] = {
      {tmq::StageDocument(tmq::EmptyStage(4, 4)).ExportText(), true},
      {"  map\r\n  ab\n", true},
      {"title My stage\n", true},
      {"legend\n  . 0\nend\n", true},
      {tmq::EncodeStageLink({tmq::StageDocument(tmq::EmptyStage(4, 4)).Bytes(), ""}), false},
      {"https://example.org/#s=AEAQ2BXY", false},
      {"hello, world", false},
      {"the map is here", false},
      {"", false},
  };
  for (const auto& [text, stage] : cases) EXPECT_EQ(LooksLikeStageText(text), stage) << text;
}

// E puts the stage's text on the clipboard and in its file; that text pasted back is one
// edit giving the same stage bytes, and undo takes it back. The file is read back by I.
TEST_F(EditorText, TheExportedTextPastedOrReadBackGivesTheSameStage) {
  ASSERT_NO_FATAL_FAILURE(EnterWithStage());
  const std::vector<uint8_t> stage = EditorDocument().Bytes();
  Key('I');  // nothing exported yet: no file to read, and the document stays
  EXPECT_EQ(Editor.message, int32_t(Ed::NoTextFile));
  EXPECT_EQ(EditorDocument().Bytes(), stage);
  Key('E');
  const std::string text = EditorDocument().ExportText();
  EXPECT_EQ(HeadlessClipboard(), text);
  EXPECT_EQ(ReadFile("MyStageText.txt"), text);
  EXPECT_EQ(Editor.message, int32_t(Ed::TextExported));
  StageData read;
  std::vector<tmq::Diag> diags;
  ASSERT_TRUE(tmq::ImportStageText(text, &read, &diags));
  EXPECT_EQ(WriteStage(read), stage);

  for (int i = 0; i < 9; ++i) Key('X');  // the road brush
  Editor.cursorX = 2;
  Key(vk::Return);  // an edit after the export
  const std::vector<uint8_t> edited = EditorDocument().Bytes();
  ASSERT_NE(edited, stage);
  PlatformQueuePush({PM_PASTE});  // the clipboard still holds the exported text
  game_->RunFrames(1);
  EXPECT_EQ(App.scene, SceneEditor);  // a text opens no test play
  EXPECT_EQ(EditorDocument().Bytes(), stage);
  EXPECT_EQ(Editor.message, int32_t(Ed::TextImported));
  game_->RunFrames(20);
  Shot("editor_text_imported");
  Key('U');
  EXPECT_EQ(EditorDocument().Bytes(), edited);

  // A text changed in a text editor: the change is the document's.
  std::string changed = text;
  changed.replace(changed.find("time 120"), 8, "time 95");
  Paste(changed);
  EXPECT_EQ(EditorDocument().Stage().timeLimit, 95);

  // Saved in a slot, the text goes beside it, and I reads it back into that slot's stage.
  Key('S');
  ASSERT_EQ(Editor.slot, 0);
  Key('E');
  EXPECT_EQ(ReadFile("MyStage01.txt"), EditorDocument().ExportText());
  const std::vector<uint8_t> saved = EditorDocument().Bytes();
  Editor.cursorX = 3;
  Key(vk::Return);
  ASSERT_NE(EditorDocument().Bytes(), saved);
  Key('I');
  EXPECT_EQ(EditorDocument().Bytes(), saved);
  EXPECT_EQ(Editor.slot, 0);
}

// A text with a fault changes nothing; its first fault and its line are said, in either
// language.
TEST_F(EditorText, ADamagedTextIsRefusedWithItsFirstFaultAndLine) {
  const std::string good = [] {
    StageData s;
    tmq::LoadStageBytes(Playable(), &s, nullptr);
    return tmq::WriteStageText(s);
  }();
  struct Case {
    std::string from, to;  // the damage: the first `from` replaced by `to`
    std::string at;        // the start of the line at fault (none: a fault of no line)
    tmq::CheckId id;
  } const cases[] = {
      {"time 120", "time soon", "time soon", tmq::CheckId::ReadTimeNumber},
      {"\nmap\n", "\nmap\n  ??????\n", "  ??????", tmq::CheckId::ReadNotInLegend},
      {"child", "chld", "chld", tmq::CheckId::ReadUnknownLine},
      {"legend\n", "use other.txt\nlegend\n", "use other.txt", tmq::CheckId::ReadUseUnreadable},
      {good, "time 120\n", "", tmq::CheckId::ReadNoMap},  // a fault of no line: no line said
  };
  for (const int32_t language : {kLanguageJapanese, kLanguageEnglish}) {
    SCOPED_TRACE(LanguageAt(language).code);
    ASSERT_NO_FATAL_FAILURE(EnterWithStage());
    SetCurrentLanguage(language);
    const std::vector<uint8_t> before = EditorDocument().Bytes();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.to);
      std::string bad = good;
      ASSERT_NE(bad.find(c.from), std::string::npos);
      bad.replace(bad.find(c.from), c.from.size(), c.to);
      Paste(bad);
      EXPECT_EQ(EditorDocument().Bytes(), before);
      EXPECT_EQ(Editor.message, int32_t(Ed::TextFaultLine));
      EXPECT_EQ(EditorTextFault().id, c.id);
      EXPECT_EQ(EditorTextFault().line, c.at.empty() ? 0 : LineOf(bad, c.at));
      const Ed shown = EditorCheckText(EditorTextFault());
      ASSERT_NE(shown, Ed::kCount);
      if (language == kLanguageEnglish) {
        EXPECT_NE(FindTranslation(language, EdText(shown)), nullptr);
      }
    }
    game_->RunFrames(20);
    Shot(std::string("editor_text_refused_") + LanguageAt(language).code);
    TearDown();
  }
}

}  // namespace
