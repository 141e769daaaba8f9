// The editor scene on the headless game: reached from the title and left back to it; edits
// by key with undo; test play refused while the stage has faults, and left with Escape back
// to the same document; the player's stage slots through the storage service, a damaged
// one left unopened; a stage link pasted opens in test play, on the title and in the editor,
// and any other text pasted is refused with a message.
#include "scenes/editor.h"

#include <gtest/gtest.h>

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
