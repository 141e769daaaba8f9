// The stage editor: a stage document (game/stage_edit.h) drawn as the town is in play, with
// the tools to paint ground, place persons, cell objects and triggers, and set the stage's
// title, time limits and goal sound; undo and redo; the checks of `tmqtool check` shown as
// the player edits; test play with the input recorded (scenes/editor_play.h); the player's
// stages kept through the storage service; a stage shared as a link.
//
// Keys (the game keys after the player's bindings, so a pad works through its buttons):
// arrows move the cursor (with Shift, the pad's LB, held they look around), Enter (the pad's
// A) puts the brush, Erase or Delete removes, Tab or the pad's RB changes tool, Z and X or the
// pad's X choose the brush, R or the pad's Y turns, Space (the pad's RT) or P test plays, U or
// Q (the pad's LT) undoes, Y redoes, C the object's condition, T its time, M marks the
// condition cell, S saves, O or the pad's Start opens, N makes a new stage, K makes the link,
// L switches the editor's language, Escape (the pad's B) leaves, Ctrl+V pastes a stage link. Letters are taken from the
// key typed, whatever game key it is bound to; in the settings tool with the title chosen,
// capitals and digits type the title, and Enter opens the table of the panel's characters
// (kana, signs, digits, letters) to type it from: arrows choose, Enter types, Backspace
// removes the last character, Escape closes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/stage_edit.h"
#include "platform/platform.h"
#include "scenes/editor_texts.h"

enum EditorTool : int32_t { ToolGround, ToolPersons, ToolObjects, ToolTriggers, ToolSettings, kEditorToolCount };
enum EditorDialog : int32_t { DialogNone, DialogNew, DialogOpen, DialogShare, DialogKana };

struct EditorRecord {
  uint32_t step = 0;
  bool keep = false;  // the next visit goes on with the document as it is (back from test play)
  int32_t cursorX = 0, cursorY = 0;
  int32_t tool = ToolGround;
  int32_t brush[kEditorToolCount] = {};
  uint8_t direction = 0;  // persons are placed facing this way
  int32_t condition = 0;  // 0 at once, 1 after conditionTime, 2 child at the mark, 3 father at it
  int16_t conditionTime = 30;
  int32_t markX = 0, markY = 0;
  int32_t dialog = DialogNone;
  int32_t dialogCursor = 0;
  int32_t newWidth = 16, newHeight = 12;
  int32_t message = -1;  // an Ed text shown at the bottom for a while, -1 none
  uint32_t messageFrames = 0;
  int32_t slot = -1;  // the player's stage slot the document was saved to or opened from
  bool leave = false;
};
extern EditorRecord Editor;

// The document being edited, and the solution recorded for it (empty: none; it belongs to
// the stage bytes it was recorded on, so an edit after it leaves the stage unsolved).
tmq::StageDocument& EditorDocument();
const std::string& EditorSolution();
bool EditorSolved();
void SetEditorSolution(const std::string& script, const std::vector<uint8_t>& stageBytes);
// Starts the editor on `stage` (with `solution`, may be empty) at the next visit.
void EditorOpenStage(const StageData& stage, const std::string& solution);

// The player's stages: slots "MyStage01.tmq" .. with "MyStageNN.solution" beside each.
constexpr int32_t kEditorSlots = 20;
std::string EditorSlotName(int32_t slot, const char* extension);
bool EditorSlotUsed(int32_t slot);
bool EditorSaveSlot(int32_t slot, const std::vector<uint8_t>& stage, const std::string& solution);
bool EditorLoadSlot(int32_t slot, StageData* stage, std::string* solution);

// The mouse (a touch in the browser): on the town, moving sets the cursor, the left button
// puts the brush (painting along as it is dragged) and the right one removes; on the panel,
// the tool's name changes tool and the brush's picture or name the brush; in a dialog, a
// click on a line chooses it and a second click on it takes it.
void EditorPointer(int x, int y, int buttons);
// A paste: taken while the editor waits for keys (Ctrl+V, or the open dialog's last entry).
// A stage pasted replaces the document as one edit (undo brings the one before back), with
// the link's solution, kept in no slot until saved; then test play of it begins. A refused
// paste is said at the bottom.
bool EditorTakesPaste();
void EditorPasteStage(const StageData& stage, const std::string& solution);
void EditorPasteRefused(int32_t text);
// A stage text (pasted, or the one read back from its file) replaces the document as one
// edit; the slot stays the document's only when `keepSlot`. A text with a fault changes
// nothing: its first fault and that fault's line are said at the bottom. False then.
bool EditorImportText(const std::string& text, bool keepSlot);
// The first fault of the stage text last refused, and the editor text a check's or the text
// reader's message is shown in (Ed::kCount when it has none: its own words are shown).
const tmq::Diag& EditorTextFault();
Ed EditorCheckText(const tmq::Diag& d);
void EditorFrame();
void EditorKey(uint32_t key, const KeyData& keyData);
