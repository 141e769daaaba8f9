// The editor scene on the headless game: reached from the title and left back to it; edits
// by key with undo; test play refused while the stage has faults, and left with Escape back
// to the same document; the player's stage slots through the storage service, a damaged
// one left unopened.
#include "scenes/editor.h"

#include <gtest/gtest.h>

#include "base/app.h"
#include "base/sjis.h"
#include "game/play.h"
#include "game/stage.h"
#include "platform/backend.h"
#include "platform/vk.h"
#include "scene_fixture.h"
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
};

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
    PlatformQueuePush({PM_POINTER, PointerValue(x, y, buttons)});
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
