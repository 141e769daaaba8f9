// The stage editor scene (see editor.h).
#include "scenes/editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/music.h"
#include "audio/sound.h"
#include "base/app.h"
#include "game/cellobject.h"
#include "game/field.h"
#include "game/panel.h"
#include "game/person.h"
#include "game/rules.h"
#include "game/stage.h"
#include "game/stage_link.h"
#include "game/stage_slack.h"
#include "graphics/catalogue.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "platform/storage.h"
#include "platform/vk.h"
#include "scenes/common.h"
#include "scenes/editor_play.h"
#include "scenes/editor_texts.h"
#include "text/glyph_draw.h"
#include "text/glyphs.h"
#include "text/language.h"

EditorRecord Editor;

namespace {

constexpr int32_t kFieldWidth = 504;
constexpr int32_t kPanelX = 504;
constexpr int32_t kGlyph = 19;
constexpr uint32_t kMessageFrames = 150;

struct GroundBrush {
  uint8_t tile;
  Ed name;
  uint8_t number;  // 1.. appended to the name (the goal house's pieces), 0 none
};
const GroundBrush kGround[] = {
    {0, Ed::Ground0, 0},     {1, Ed::Ground1, 0},     {2, Ed::Ground2, 0},      {3, Ed::Ground3, 0},
    {4, Ed::Ground4, 0},     {25, Ed::Ground25, 0},   {27, Ed::Ground27, 0},    {28, Ed::Ground28, 0},
    {45, Ed::Ground45, 0},   {15, Ed::Road, 0},       {21, Ed::Zebra1, 0},      {22, Ed::Zebra2, 0},
    {74, Ed::River, 0},      {80, Ed::Bridge1, 0},    {81, Ed::Bridge2, 0},     {111, Ed::Hedge, 0},
    {137, Ed::RedRoof, 0},   {153, Ed::SlateRoof, 0}, {157, Ed::WallWindow, 0}, {161, Ed::WallDoor, 0},
    {186, Ed::GoalHouse, 1}, {187, Ed::GoalHouse, 2}, {188, Ed::GoalHouse, 3},  {189, Ed::GoalHouse, 4},
    {190, Ed::GoalHouse, 5}, {191, Ed::GoalHouse, 6}, {192, Ed::GoalHouse, 7},  {193, Ed::GoalHouse, 8},
    {194, Ed::GoalHouse, 9}, {195, Ed::GoalStep, 0},  {117, Ed::Tree, 0},       {118, Ed::Pine, 0},
    {119, Ed::Apple, 0},     {120, Ed::Blossom, 0},   {121, Ed::Bush, 0},       {196, Ed::FlowerBed, 0},
    {200, Ed::Bench, 0},     {201, Ed::Lamp, 0},      {204, Ed::Fountain, 0},   {206, Ed::Boulder, 0},
};
constexpr int32_t kGroundCount = int32_t(sizeof kGround / sizeof kGround[0]);

struct ObjectBrush {
  uint8_t kind;
  Ed name;
  int8_t arrow;  // the direction drawn after the name, -1 none
};
const ObjectBrush kObjects[] = {
    {0, Ed::ObjFixed, 0},
    {1, Ed::ObjFixed, 1},
    {2, Ed::ObjFixed, 2},
    {3, Ed::ObjFixed, 3},
    {4, Ed::ObjLife, -1},
    {5, Ed::ObjSign, 0},
    {6, Ed::ObjSign, 1},
    {7, Ed::ObjSign, 2},
    {8, Ed::ObjSign, 3},
    {9, Ed::ObjDrug, -1},
    {10, Ed::ObjTurnable, 0},
    {11, Ed::ObjTurnable, 1},
    {12, Ed::ObjTurnable, 2},
    {13, Ed::ObjTurnable, 3},
    {14, Ed::ObjSpeed, -1},
    {15, Ed::ObjCarry, 0},
    {16, Ed::ObjCarry, 1},
    {17, Ed::ObjCarry, 2},
    {18, Ed::ObjCarry, 3},
    {19, Ed::ObjLife2, -1},
    {20, Ed::ObjManhole, -1},
    {21, Ed::ObjLightGreen, -1},
    {22, Ed::ObjLightYellow, -1},
    {23, Ed::ObjLightRed, -1},
    {24, Ed::ObjNone24, -1},
    {25, Ed::ObjLid, -1},
    {26, Ed::ObjSlippery, -1},
    {27, Ed::ObjSlipperySpent, -1},
    {28, Ed::ObjNone28, -1},
    {29, Ed::ObjMarker, -1},
    {30, Ed::ObjManholeClosed, -1},
    {255, Ed::ObjNothing, -1},
};
constexpr int32_t kObjectCount = int32_t(sizeof kObjects / sizeof kObjects[0]);

const Ed kPersons[4] = {Ed::Child, Ed::Father, Ed::Truck, Ed::Abductor};
const Ed kTriggers[8] = {Ed::TrigGoal,      Ed::TrigMiss,     Ed::TrigChildCw,   Ed::TrigChildCcw,
                         Ed::TrigChildBack, Ed::TrigFatherCw, Ed::TrigFatherCcw, Ed::TrigFatherBack};
const Ed kSettings[4] = {Ed::SetTitle, Ed::SetTime, Ed::SetAbductorTime, Ed::SetGoalSound};
const char* const kGoalSounds[] = {
    "", "Wav\\Found.wav", "Wav\\1up.wav", "Wav\\Score.wav", "Wav\\Item.wav", "Wav\\Decide.wav"};
constexpr int32_t kGoalSoundCount = int32_t(sizeof kGoalSounds / sizeof kGoalSounds[0]);
const Ed kTools[kEditorToolCount] = {Ed::ToolGround, Ed::ToolPersons, Ed::ToolObjects, Ed::ToolTriggers,
                                     Ed::ToolSettings};

int32_t BrushCount(int32_t tool) {
  switch (tool) {
    case ToolGround: return kGroundCount;
    case ToolPersons: return 4;
    case ToolObjects: return kObjectCount;
    case ToolTriggers: return 8;
    default: return 4;
  }
}

tmq::StageDocument g_doc;
std::string g_solution;
std::vector<uint8_t> g_solvedBytes;
std::vector<tmq::Diag> g_diags;
int32_t g_faults = 0, g_warnings = 0;
bool g_viewDirty = true;
std::string g_link;
tmq::Diag g_textFault;  // the first fault of the stage text last refused
// The stages the open dialog lists: the shipped ones, then the player's slots.
constexpr int32_t kShippedStages = 45;
uint8_t g_white = 255, g_yellow = 255, g_red = 255, g_grey = 0, g_cyan = 255;

// --- text -------------------------------------------------------------------------------

// The editor's texts follow the game's language: each is a TX text drawn with DrawText. A
// Latin language draws them, and the numbers and names beside them, in its small face, one
// line each (its lines are written to fit); Japanese draws them in the small glyphs, broken
// into lines where a place asks for it.

std::string Wide(const std::string& ascii) { return WideText(ascii); }

bool Latin() { return LocalSize(0) != 0; }

void Text(const std::string& sjis, int32_t x, int32_t y) { DrawGlyphString(sjis.c_str(), 0, x, y); }

// Editor text `id` in the current language from its left edge x; returns where it ends.
int32_t Text(Ed id, int32_t x, int32_t y) {
  DrawText(EdText(id), 0, x, y, TextAlign::Left);
  const LocalText t = LocalizeIn(CurrentLanguage(), EdText(id), 0, x, TextAlign::Left);
  return t.x + TextWidth(t.text, t.size);
}

// An ASCII text (a number, a file's name, the checker's words) in the language's small face:
// as written in a Latin face, in full-width capitals in the Japanese one. Returns where it ends.
int32_t Plain(const std::string& ascii, int32_t x, int32_t y) {
  const int32_t size = LocalSize(0);
  const std::string s = size ? ascii : Wide(ascii);
  DrawGlyphString(s.c_str(), size, x, y);
  return x + TextWidth(s.c_str(), size);
}

// Draws a Shift-JIS text of double-byte characters in lines of at most `perLine` characters,
// broken after a blank where a line has one (the English words), else where it is full.
int32_t Wrapped(const std::string& sjis, int32_t x, int32_t y, int32_t perLine, int32_t maxLines) {
  const int32_t chars = int32_t(sjis.size() / 2);
  auto blank = [&](int32_t i) { return sjis[size_t(i) * 2] == '\x81' && sjis[size_t(i) * 2 + 1] == '\x40'; };
  int32_t line = 0, at = 0;
  while (at < chars && line < maxLines) {
    int32_t n = std::min(perLine, chars - at);
    if (at + n < chars && !blank(at + n))
      for (int32_t k = n - 1; k > 0; --k)
        if (blank(at + k)) {
          n = k + 1;
          break;
        }
    Text(sjis.substr(size_t(at) * 2, size_t(n) * 2), x, y + line * (kGlyph + 2));
    at += n;
    while (at < chars && blank(at)) ++at;
    ++line;
  }
  return line;
}

// An ASCII text in lines of at most `perLine` characters of the Latin face, broken after a blank.
int32_t WrappedPlain(const std::string& ascii, int32_t x, int32_t y, int32_t perLine, int32_t maxLines) {
  int32_t line = 0;
  size_t at = 0;
  while (at < ascii.size() && line < maxLines) {
    size_t n = std::min(size_t(perLine), ascii.size() - at);
    if (at + n < ascii.size() && ascii[at + n] != ' ') {
      const size_t blank = ascii.rfind(' ', at + n - 1);
      if (blank != std::string::npos && blank > at) n = blank - at + 1;
    }
    Plain(ascii.substr(at, n), x, y + line * (kGlyph + 2));
    at += n;
    while (at < ascii.size() && ascii[at] == ' ') ++at;
    ++line;
  }
  return line;
}

// Editor text `id` where Japanese breaks it into lines of `perLine` glyphs: one line in a
// Latin language.
void WrappedText(Ed id, int32_t x, int32_t y, int32_t perLine, int32_t maxLines) {
  if (Latin()) Text(id, x, y);
  else Wrapped(EdText(id), x, y, perLine, maxLines);
}

const char* ArrowOf(int32_t direction) {
  static const char* const kArrows[4] = {"\x81\xa8", "\x81\xa9", "\x81\xab", "\x81\xaa"};  // → ← ↓ ↑
  return kArrows[direction & 3];
}

// The brush's name, with its number or its arrow, in at most two lines of the panel.
void DrawBrushName(int32_t tool, int32_t brush, int32_t x, int32_t y, int32_t perLine) {
  Ed name = kSettings[brush & 3];
  std::string number, arrow;
  switch (tool) {
    case ToolGround:
      name = kGround[brush].name;
      if (kGround[brush].number) number = std::to_string(kGround[brush].number);
      break;
    case ToolPersons:
      name = kPersons[brush];
      arrow = ArrowOf(Editor.direction);
      break;
    case ToolObjects:
      name = kObjects[brush].name;
      if (kObjects[brush].arrow >= 0) arrow = ArrowOf(kObjects[brush].arrow);
      break;
    case ToolTriggers: name = kTriggers[brush]; break;
    default: break;
  }
  if (!Latin()) {
    Wrapped(std::string(EdText(name)) + Wide(number) + arrow, x, y, perLine, 2);
    return;
  }
  // The number or the arrow after the name, or under it where the line is full.
  const int32_t end = Text(name, x, y);
  const int32_t width = number.empty() ? TextWidth(arrow.c_str(), 0) : TextWidth(number.c_str(), LocalSize(0)) + 10;
  const int32_t at = end + width <= 640 - 6 ? end : x, line = end + width <= 640 - 6 ? y : y + kGlyph + 2;
  if (!number.empty()) Plain(" " + number, at, line);
  else if (!arrow.empty()) Text(arrow, at, line);
}

// The editor text of a check message, by the check it comes from (Ed::kCount for the text
// reader's messages, shown in the checker's own words).
Ed CheckMessage(const tmq::Diag& d) {
  using tmq::CheckId;
  static const struct {
    CheckId id;
    Ed text;
  } kTexts[] = {
      {CheckId::Unjoined, Ed::CheckUnjoined},
      {CheckId::UnjoinedMore, Ed::CheckUnjoinedMore},
      {CheckId::SecondPerson, Ed::CheckSecondPerson},
      {CheckId::NoChild, Ed::CheckNoChild},
      {CheckId::NoFather, Ed::CheckNoFather},
      {CheckId::PersonsBudget, Ed::CheckPersonsBudget},
      {CheckId::TimeLimit, Ed::CheckTime},
      {CheckId::AbductorNever, Ed::CheckAbductorNever},
      {CheckId::AbductorAtStart, Ed::CheckAbductorAtStart},
      {CheckId::NoTitle, Ed::CheckNoTitle},
      {CheckId::TitleSingleByte, Ed::CheckTitleSingleByte},
      {CheckId::TitleLong, Ed::CheckTitleLong},
      {CheckId::TitleGlyph, Ed::CheckTitleGlyph},
      {CheckId::NoGoalSound, Ed::CheckNoGoalSound},
      {CheckId::GoalSoundBad, Ed::CheckGoalSoundBad},
      {CheckId::TriggerKind, Ed::CheckTriggerKind},
      {CheckId::NoGoal, Ed::CheckNoGoal},
      {CheckId::ObjectKind, Ed::CheckObjectKind},
      {CheckId::ConditionKind, Ed::CheckConditionKind},
      {CheckId::ConditionCellOutside, Ed::CheckConditionOutside},
      {CheckId::ConditionPerson, Ed::CheckConditionPerson},
      {CheckId::ShowsAfterLimit, Ed::CheckShowsAfterLimit},
      {CheckId::TruckOnStart, Ed::CheckTruckOnStart},
      {CheckId::NoAttributes, Ed::CheckNoAttributes},
      {CheckId::PersonClosed, Ed::CheckPersonClosed},
      {CheckId::GoalClosed, Ed::CheckGoalClosed},
      {CheckId::ObjectUnreachable, Ed::CheckObjectUnreachable},
      {CheckId::ConditionCellClosed, Ed::CheckConditionClosed},
      {CheckId::NoWay, Ed::CheckNoWay},
      {CheckId::Refused, Ed::CheckRefused},
      {CheckId::ReadTwice, Ed::CheckReadTwice},
      {CheckId::ReadCoordinates, Ed::CheckReadCoordinates},
      {CheckId::ReadLegendCharacter, Ed::CheckReadLegendCharacter},
      {CheckId::ReadLegendTile, Ed::CheckReadLegendTile},
      {CheckId::ReadLegendTaken, Ed::CheckReadLegendTaken},
      {CheckId::ReadMapBlank, Ed::CheckReadMapBlank},
      {CheckId::ReadTileIndex, Ed::CheckReadTileIndex},
      {CheckId::ReadUsedFile, Ed::CheckReadUsedFile},
      {CheckId::ReadUseUnreadable, Ed::CheckReadUseUnreadable},
      {CheckId::ReadNoEnd, Ed::CheckReadNoEnd},
      {CheckId::ReadMapAndTiles, Ed::CheckReadMapAndTiles},
      {CheckId::ReadTitleCode, Ed::CheckReadTitleCode},
      {CheckId::ReadTimeNumber, Ed::CheckReadTimeNumber},
      {CheckId::ReadSoundCode, Ed::CheckReadSoundCode},
      {CheckId::ReadSize, Ed::CheckReadSize},
      {CheckId::ReadPersonLine, Ed::CheckReadPersonLine},
      {CheckId::ReadDirection, Ed::CheckReadDirection},
      {CheckId::ReadTriggerLine, Ed::CheckReadTriggerLine},
      {CheckId::ReadTriggerKind, Ed::CheckReadTriggerKind},
      {CheckId::ReadObjectLine, Ed::CheckReadObjectLine},
      {CheckId::ReadObjectKind, Ed::CheckReadObjectKind},
      {CheckId::ReadObjectTime, Ed::CheckReadObjectTime},
      {CheckId::ReadObjectPerson, Ed::CheckReadObjectPerson},
      {CheckId::ReadObjectRaw, Ed::CheckReadObjectRaw},
      {CheckId::ReadCondition, Ed::CheckReadCondition},
      {CheckId::ReadUnknownLine, Ed::CheckReadUnknownLine},
      {CheckId::ReadRowLength, Ed::CheckReadRowLength},
      {CheckId::ReadNotInLegend, Ed::CheckReadNotInLegend},
      {CheckId::ReadNoMap, Ed::CheckReadNoMap},
      {CheckId::ReadMapSize, Ed::CheckReadMapSize},
      {CheckId::ReadSizeMismatch, Ed::CheckReadSizeMismatch},
      {CheckId::ReadNoTime, Ed::CheckReadNoTime},
      {CheckId::ReadOutside, Ed::CheckReadOutside},
      {CheckId::ReadCellTaken, Ed::CheckReadCellTaken},
  };
  static_assert(sizeof kTexts / sizeof kTexts[0] == size_t(CheckId::kCount) - 1, "a text for every check");
  for (const auto& t : kTexts)
    if (t.id == d.id) return t.text;
  return Ed::kCount;
}

// --- the document and its view ----------------------------------------------------------

void Rebuild() {
  // The view shows every object, hidden ones too (marked), and every person.
  StageData view = g_doc.Stage();
  for (StageCellRecord& c : view.cells) c = StageCellRecord{c.kind, {}, 0, 0, 0, 0};
  const int16_t sx = View.scrollX, sy = View.scrollY;
  LoadStageData(view);
  for (int32_t i = 0; i < Stage.personCount; ++i)
    if (Stage.persons[i]) Stage.persons[i]->SetVisible(1);
  SetView(sx, sy);
  uint8_t attr[256];
  std::memcpy(attr, TileAttr, sizeof attr);
  tmq::CheckContext ctx;
  ctx.tileAttr = attr;
  // The panel's characters, as the checks take them (lead byte high), once the table is loaded.
  uint16_t glyphs[kGlyphCount];
  for (int32_t g = 0; g < kGlyphCount; ++g) {
    const uint16_t code = uint16_t(GlyphTable[kGlyphSmall][g]);
    glyphs[g] = uint16_t((code & 0xFF) << 8 | code >> 8);
  }
  if (GlyphTable[kGlyphSmall][kGlyphCount - 1] != 0) ctx.smallGlyphs = glyphs;
  g_diags = g_doc.Check(ctx);
  g_faults = g_warnings = 0;
  for (const tmq::Diag& d : g_diags) (d.warning ? g_warnings : g_faults) += 1;
  // Faults first, so the first message shown is the worst.
  std::stable_sort(g_diags.begin(), g_diags.end(),
                   [](const tmq::Diag& a, const tmq::Diag& b) { return !a.warning && b.warning; });
  g_viewDirty = false;
}

// The document as it stands after each change, and where the cursor is, as an event (the
// browser page's trace shows it; it is no line of the headless trace).
void DocumentEvent() {
  const std::vector<uint8_t> bytes = g_doc.Bytes();
  PlatformEvent("editor stage %u bytes crc %08x cursor %d %d", unsigned(bytes.size()),
                unsigned(tmq::Crc32(bytes.data(), bytes.size())), int(Editor.cursorX), int(Editor.cursorY));
}

// The tool and the open dialog, as an event each time they change (the browser page shows
// the touch buttons that apply to them).
int32_t g_shownMode = -1;
void ModeEvent() {
  const int32_t mode = Editor.tool * 16 + Editor.dialog;
  if (mode == g_shownMode) return;
  g_shownMode = mode;
  PlatformEvent("editor mode %d %d", int(Editor.tool), int(Editor.dialog));
}

void Say(Ed id) {
  Editor.message = int32_t(id);
  Editor.messageFrames = kMessageFrames;
}

void Changed(bool changed) {
  if (changed) {
    g_viewDirty = true;
    PlaySound(SndSelect);
    DocumentEvent();
  }
}

void ClampCursor() {
  const StageData& s = g_doc.Stage();
  Editor.cursorX = std::clamp(Editor.cursorX, 0, int32_t(s.width) - 1);
  Editor.cursorY = std::clamp(Editor.cursorY, 0, int32_t(s.height) - 1);
}

// The field's offset on the screen where the map is smaller than the view.
int32_t FieldOffsetX() { return ViewColumns() > Stage.width ? (ViewWidth() - Stage.width * 32) / 2 : 0; }
int32_t FieldOffsetY() { return ViewRows() > Stage.height ? (ViewHeight() - Stage.height * 32) / 2 : 0; }
int32_t CellScreenX(int32_t x) { return FieldOffsetX() + x * 32 - View.scrollX; }
int32_t CellScreenY(int32_t y) { return FieldOffsetY() + y * 32 - View.scrollY; }

void FollowCursor() {
  const int32_t x = Editor.cursorX * 32, y = Editor.cursorY * 32;
  int32_t vx = View.scrollX, vy = View.scrollY;
  if (x < vx) vx = x;
  if (x + 32 > vx + ViewWidth()) vx = x + 32 - ViewWidth();
  if (y < vy) vy = y;
  if (y + 32 > vy + ViewHeight()) vy = y + 32 - ViewHeight();
  SetView(vx, vy);
}

// --- edits ------------------------------------------------------------------------------

tmq::ObjectCondition CurrentCondition() {
  tmq::ObjectCondition c;
  switch (Editor.condition) {
    case 1:
      c.kind = tmq::ObjectCondition::AtTime;
      c.time = Editor.conditionTime;
      break;
    case 2:
    case 3:
      c.kind = tmq::ObjectCondition::PersonOnCell;
      c.person = uint8_t(Editor.condition == 2 ? 0 : 1);
      c.column = uint8_t(Editor.markX);
      c.row = uint8_t(Editor.markY);
      break;
    default: break;
  }
  return c;
}

void SetTitleText(const std::string& sjis) { Changed(g_doc.SetTitle(sjis)); }

int32_t GoalSoundIndex() {
  const std::vector<uint8_t>& n = g_doc.Stage().goalSoundName;
  const std::string name(n.begin(), n.end());
  for (int32_t i = 0; i < kGoalSoundCount; ++i)
    if (name == kGoalSounds[i]) return i;
  return 0;
}

void AdjustSetting(int32_t by) {
  const StageData& s = g_doc.Stage();
  switch (Editor.brush[ToolSettings]) {
    case 1: Changed(g_doc.SetTimeLimit(int16_t(std::clamp(s.timeLimit + by * 10, 10, 990)))); break;
    case 2: Changed(g_doc.SetAbductorTime(int16_t(std::clamp(s.abductorTime + by * 5, 0, 990)))); break;
    case 3: Changed(g_doc.SetGoalSound(kGoalSounds[WrapIndex(GoalSoundIndex() + by, kGoalSoundCount)])); break;
    default: break;
  }
}

// --- the title's character table ----------------------------------------------------------

// Every character of the panel's small glyph table, in its order (kana, signs, digits,
// capitals, the spare signs), kKanaColumns a row; the title takes them as their Shift-JIS
// bytes, at most kTitleChars of them.
constexpr int32_t kKanaColumns = 24;
constexpr int32_t kTitleChars = 12;
constexpr int32_t kKanaX = 56, kKanaY = 100, kKanaStepX = 22, kKanaStepY = 21;

// The two Shift-JIS bytes of glyph `g` (empty while the table is not loaded).
std::string GlyphBytes(int32_t g) {
  const uint16_t code = uint16_t(GlyphTable[kGlyphSmall][g]);
  if (code == 0) return std::string();
  return std::string{char(code & 0xFF), char(code >> 8)};
}

void OpenKanaTable() {
  Editor.dialog = DialogKana;
  Editor.dialogCursor = std::clamp(Editor.dialogCursor, 0, kGlyphCount - 1);
  PlaySound(SndSelect);
}

void TypeGlyph(int32_t g) {
  const std::string bytes = GlyphBytes(g);
  if (bytes.empty() || g_doc.TitleSjis().size() >= size_t(2 * kTitleChars)) {
    PlaySound(SndSelect);
    return;
  }
  SetTitleText(g_doc.TitleSjis() + bytes);
}

void KanaTableKey(uint32_t key) {
  int32_t& c = Editor.dialogCursor;
  switch (key) {
    case vk::Left: c = WrapIndex(c - 1, kGlyphCount); break;
    case vk::Right: c = WrapIndex(c + 1, kGlyphCount); break;
    case vk::Up: c = WrapIndex(c - kKanaColumns, kGlyphCount); break;
    case vk::Down: c = WrapIndex(c + kKanaColumns, kGlyphCount); break;
    case vk::Return: TypeGlyph(c); return;
    case vk::Back:
    case vk::Delete: {
      const std::string t = g_doc.TitleSjis();
      if (t.size() >= 2) SetTitleText(t.substr(0, t.size() - 2));
      return;
    }
    case vk::Escape: Editor.dialog = DialogNone; break;
    default: return;
  }
  PlaySound(SndSelect);
}

void Put() {
  const int32_t x = Editor.cursorX, y = Editor.cursorY, b = Editor.brush[Editor.tool];
  switch (Editor.tool) {
    case ToolGround: Changed(g_doc.Paint(x, y, kGround[b].tile)); break;
    case ToolPersons: Changed(g_doc.PlacePerson(uint8_t(b), x, y, Editor.direction)); break;
    case ToolObjects: Changed(g_doc.PlaceObject(x, y, kObjects[b].kind, CurrentCondition())); break;
    case ToolTriggers: Changed(g_doc.PlaceTrigger(uint8_t(b), x, y)); break;
    default:
      if (Editor.brush[ToolSettings] == 0) OpenKanaTable();
      else AdjustSetting(1);
      break;
  }
}

void Remove() {
  const int32_t x = Editor.cursorX, y = Editor.cursorY;
  switch (Editor.tool) {
    case ToolGround: Changed(g_doc.Paint(x, y, tmq::kEmptyGround)); break;
    case ToolPersons: Changed(g_doc.RemovePerson(x, y)); break;
    case ToolObjects: Changed(g_doc.RemoveObject(x, y)); break;
    case ToolTriggers: Changed(g_doc.RemoveTrigger(x, y)); break;
    default:
      if (Editor.brush[ToolSettings] == 0) {
        std::string t = g_doc.TitleSjis();
        if (t.size() >= 2) SetTitleText(t.substr(0, t.size() - 2));
      } else {
        AdjustSetting(-1);
      }
      break;
  }
}

void Turn() {
  if (Editor.tool == ToolPersons && g_doc.PersonAt(Editor.cursorX, Editor.cursorY) >= 0) {
    Changed(g_doc.TurnPerson(Editor.cursorX, Editor.cursorY));
    return;
  }
  Editor.direction = kTurnClockwise[Editor.direction & 3];
  PlaySound(SndSelect);
}

void NextBrush(int32_t by) {
  int32_t& b = Editor.brush[Editor.tool];
  b = WrapIndex(b + by, BrushCount(Editor.tool));
  PlaySound(SndSelect);
}

void NextTool() {
  Editor.tool = WrapIndex(Editor.tool + 1, kEditorToolCount);
  PlaySound(SndSelect);
}

void UndoRedo(bool redo) {
  const bool done = redo ? g_doc.Redo() : g_doc.Undo();
  if (!done) Say(redo ? Ed::NothingToRedo : Ed::NothingToUndo);
  Changed(done);
  ClampCursor();
}

void TestPlay() {
  const std::vector<uint8_t> bytes = g_doc.Bytes();
  StageData parsed;
  if (g_faults > 0 || !tmq::LoadStageBytes(bytes, &parsed, nullptr)) {
    Say(Ed::CannotPlay);
    PlaySound(SndSelect);
    return;
  }
  PlaySound(SndDecide);
  Editor.keep = true;
  Editor.step = 0;
  FreeStage();
  BeginEditorTestPlay(bytes);
}

int32_t FreeSlot() {
  for (int32_t i = 0; i < kEditorSlots; ++i)
    if (!EditorSlotUsed(i)) return i;
  return kEditorSlots - 1;
}

void Save() {
  if (Editor.slot < 0) Editor.slot = FreeSlot();
  const bool ok = EditorSaveSlot(Editor.slot, g_doc.Bytes(), EditorSolved() ? g_solution : std::string());
  Say(ok ? Ed::Saved : Ed::NotSaved);
  PlaySound(ok ? SndDecide : SndSelect);
  PlatformEvent("editor saved %s %s", EditorSlotName(Editor.slot, "tmq").c_str(), ok ? "ok" : "failed");
}

void Share() {
  g_link = tmq::EncodeStageLink({g_doc.Bytes(), EditorSolved() ? g_solution : std::string()});
  StorageSave("MyStageLink.txt", g_link + "\n");
  PlatformEvent("editor link %u", unsigned(g_link.size()));
  std::printf("%s\n", g_link.c_str());
  std::fflush(stdout);
  Editor.dialog = DialogShare;
  PlaySound(SndDecide);
}

// The file the stage's text is exported to and imported from: beside the stage's slot, or
// one of its own while the stage has none.
std::string TextFileName() { return Editor.slot >= 0 ? EditorSlotName(Editor.slot, "txt") : "MyStageText.txt"; }

// The stage's text to the clipboard and to its file in the save folder.
void ExportStageText() {
  const std::string text = g_doc.ExportText();
  PlatformSetClipboardText(text);
  const std::string file = TextFileName();
  const bool ok = StorageSave(file.c_str(), text);
  Say(ok ? Ed::TextExported : Ed::TextNotExported);
  PlaySound(ok ? SndDecide : SndSelect);
  PlatformEvent("editor text %s %u %s", file.c_str(), unsigned(text.size()), ok ? "ok" : "failed");
}

void ImportStageTextFile() {
  std::string text;
  if (StorageLoad(TextFileName().c_str(), kClipboardLimit, &text) != StorageResult::Found) {
    Say(Ed::NoTextFile);
    PlaySound(SndSelect);
    return;
  }
  EditorImportText(text, true);
}

void OpenNewStage(int32_t width, int32_t height) {
  g_doc = tmq::StageDocument(tmq::EmptyStage(width, height));
  g_solution.clear();
  g_solvedBytes.clear();
  Editor.slot = -1;
  Editor.cursorX = Editor.cursorY = 0;
  View.scrollX = View.scrollY = 0;
  g_viewDirty = true;
}

// The entries of the open dialog: 0..44 the shipped stages (Easy, Normal, Hard), then the
// player's slots, then a link from the clipboard (the paste of Ctrl+V, for a pad or a touch).
constexpr int32_t kPasteEntry = kShippedStages + kEditorSlots;
constexpr int32_t kOpenEntries = kPasteEntry + 1;

void OpenEntry(int32_t entry) {
  if (entry == kPasteEntry) {
    PasteStageLink();
    return;
  }
  StageData stage;
  std::string solution;
  if (entry < kShippedStages) {
    static const char* const kLevels[3] = {"Easy", "Normal", "Hard"};
    char path[64];
    std::snprintf(path, sizeof path, "Maps\\%s\\Stage%02d.tmq", kLevels[entry / 15], int(entry % 15 + 1));
    std::vector<uint8_t> bytes;
    if (!ReadStageFile(path, &bytes) || !tmq::LoadStageBytes(bytes, &stage, nullptr)) return;
    Editor.slot = -1;
  } else {
    if (!EditorLoadSlot(entry - kShippedStages, &stage, &solution)) return;
    Editor.slot = entry - kShippedStages;
  }
  const int32_t slot = Editor.slot;
  EditorOpenStage(stage, solution);
  Editor.slot = slot;
  Editor.dialog = DialogNone;
  PlaySound(SndDecide);
}

// An entry of the open dialog: a shipped stage's level and number, or a slot of the player's.
void DrawEntryName(int32_t entry, int32_t x, int32_t y) {
  if (entry < kShippedStages) {
    static const Ed kLevels[3] = {Ed::Easy, Ed::Normal, Ed::Hard};
    Plain(" " + std::to_string(entry % 15 + 1), Text(kLevels[entry / 15], x, y), y);
    return;
  }
  if (entry == kPasteEntry) {
    Text(Ed::PasteEntry, x, y);
    return;
  }
  const int32_t slot = entry - kShippedStages;
  const int32_t end = Plain(" " + std::to_string(slot + 1) + " ", Text(Ed::Mine, x, y), y);
  if (!EditorSlotUsed(slot)) Text(Ed::Empty, end, y);
}

// --- the slack measure ------------------------------------------------------------------

// The slack of the recorded solution (game/stage_slack.h), measured on request (G) while a
// solution belongs to the stage: a few hundred town frames each editor frame, the editor's
// picture held still meanwhile and the keys but Escape (which stops it) ignored. The figure
// belongs to the stage bytes and the solution it was measured on.
constexpr uint32_t kSlackUpTo = 40;             // delays tried: every level's figure, and more
constexpr uint32_t kSlackFramesPerFrame = 600;  // town frames replayed in one editor frame
slack::Measure g_measure;

// Whether a solution recorded in test play wins `stage` again when its route is replayed in
// process, on time, from the seed test play starts its town with: a solution kept is one that
// plays the same wherever it is replayed.
bool SolutionReplays(const std::vector<uint8_t>& stage, const std::string& script) {
  StageData parsed;
  slack::Route route;
  if (!tmq::LoadStageBytes(stage, &parsed, nullptr) || !slack::ParseRoute(script, &route, nullptr)) return false;
  const slack::Outcome o = slack::Replay(parsed, route, 0, kTestPlaySeed);
  if (!o.won) PlatformTrace("test play's solution not kept: its replay ends in %s", o.how.c_str());
  return o.won;
}
Surface* g_still = nullptr;  // the editor's picture while the measure runs
struct SlackFigure {
  bool known = false;
  int32_t slack = -1;
  bool allWon = false;
  std::vector<uint8_t> bytes;
  std::string solution;
};
SlackFigure g_slack;

bool SlackKnown() { return g_slack.known && g_slack.bytes == g_doc.Bytes() && g_slack.solution == g_solution; }

void StartSlackMeasure() {
  slack::Route route;
  if (!EditorSolved()) {
    Say(Ed::SlackNeedsSolution);
    return;
  }
  if (!slack::ParseRoute(g_solution, &route, nullptr)) {
    Say(Ed::SlackCannot);
    return;
  }
  PlaySound(SndDecide);
  if (!g_still) g_still = new Surface(640, 480, false);
  if (Canvas) Canvas->DrawPart(0, 0, DDRect{0, 0, 640, 480}, g_still->Handle(), false);
  g_measure.Begin(g_doc.Stage(), route, kSlackUpTo, kTestPlaySeed);
}

// One editor frame of the measure; its end puts the editor's view back and shows the figure.
void SlackFrame() {
  if (!g_measure.Step(kSlackFramesPerFrame)) return;
  g_slack = {true, g_measure.Slack(), g_measure.AllWon(), g_doc.Bytes(), g_solution};
  PlatformTrace("editor slack %d%s", int(g_slack.slack), g_slack.allWon ? "+" : "");
  g_viewDirty = true;
  Say(Ed::SlackResult);
}

void StopSlackMeasure() {
  g_measure.Cancel();
  g_viewDirty = true;
  PlaySound(SndSelect);
}

// The levels' figures the slack meets: the first level (Easy, Normal, Hard) it is enough for.
Ed SlackFit(int32_t slack) {
  if (slack >= slack::kLevelFigures[0]) return Ed::SlackFitsEasy;
  if (slack >= slack::kLevelFigures[1]) return Ed::SlackFitsNormal;
  if (slack >= slack::kLevelFigures[2]) return Ed::SlackFitsHard;
  return Ed::SlackTooTight;
}

// --- drawing ----------------------------------------------------------------------------

void Box(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t colour) {
  if (!Canvas) return;
  const DDRect r{std::max(0, x), std::max(0, y), std::min(640, x + w), std::min(480, y + h)};
  if (r.right > r.left && r.bottom > r.top) VidFill(Canvas->Handle(), &r, colour);
}

void Frame(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t colour, int32_t t = 2) {
  Box(x, y, w, t, colour);
  Box(x, y + h - t, w, t, colour);
  Box(x, y, t, h, colour);
  Box(x + w - t, y, t, h, colour);
}

bool OnField(int32_t sx, int32_t sy) { return sx > -32 && sy > -32 && sx < kFieldWidth && sy < 480; }

void DrawMarks() {
  const StageData& s = g_doc.Stage();
  // Triggers: a frame of their colour and their first letter; hidden objects: a question mark.
  for (const StageTriggerRecord& t : s.triggers) {
    const int32_t sx = CellScreenX(t.column), sy = CellScreenY(t.row);
    if (!OnField(sx, sy)) continue;
    const uint8_t colour = t.kind == TriggerGoal ? g_yellow : t.kind == TriggerMiss ? g_red : g_cyan;
    Frame(sx + 3, sy + 3, 26, 26, colour);
  }
  for (int32_t x = 0; x < s.width; ++x)
    for (int32_t y = 0; y < s.height; ++y) {
      const StageCellRecord& c = s.Cell(x, y);
      const int32_t sx = CellScreenX(x), sy = CellScreenY(y);
      if (c.condition == 0 || !OnField(sx, sy)) continue;
      Box(sx + 18, sy + 2, 12, 12, 0);
      Frame(sx + 20, sy + 4, 8, 8, g_yellow);
    }
  if (Editor.tool == ToolObjects && Editor.condition >= 2) {
    const int32_t sx = CellScreenX(Editor.markX), sy = CellScreenY(Editor.markY);
    Frame(sx + 8, sy + 8, 16, 16, g_red);
  }
  // The cell the first fault or warning names, in its colour; the cursor last.
  if (!g_diags.empty() && g_diags.front().x >= 0 && g_diags.front().y >= 0) {
    const int32_t sx = CellScreenX(g_diags.front().x), sy = CellScreenY(g_diags.front().y);
    if (OnField(sx, sy)) Frame(sx + 1, sy + 1, 30, 30, g_diags.front().warning ? g_yellow : g_red, 3);
  }
  const int32_t cx = CellScreenX(Editor.cursorX), cy = CellScreenY(Editor.cursorY);
  Frame(cx, cy, 32, 32, g_white);
  Frame(cx + 2, cy + 2, 28, 28, g_grey, 1);
}

void DrawBrushPicture(int32_t x, int32_t y) {
  const int32_t b = Editor.brush[Editor.tool];
  if (!Canvas) return;
  switch (Editor.tool) {
    case ToolGround: {
      const int32_t t = kGround[b].tile;
      if (Tiles0)
        Tiles0->DrawPart(x, y, DDRect{t % 5 * 32, t / 5 * 32, t % 5 * 32 + 32, t / 5 * 32 + 32}, Canvas->Handle(),
                         false);
      break;
    }
    case ToolObjects: {
      const ItemAnimEntry* e = FindItemAnimation(kObjects[b].kind);
      if (e && Tiles4)
        Tiles4->DrawPart(x, y, DDRect{e->column * 32, e->row * 32, e->column * 32 + 32, e->row * 32 + 32},
                         Canvas->Handle(), true);
      break;
    }
    default: break;
  }
}

void DrawPanel() {
  Box(kPanelX, 0, 640 - kPanelX, 480, 0);
  Box(kPanelX, 0, 2, 480, g_grey);
  const int32_t x = kPanelX + 6;
  constexpr int32_t kPerLine = 6;
  Text(kTools[Editor.tool], x, 6);
  if (Editor.tool == ToolGround || Editor.tool == ToolObjects) {
    Box(x, 28, 36, 36, g_grey);
    DrawBrushPicture(x + 2, 30);
  }
  DrawBrushName(Editor.tool, Editor.brush[Editor.tool], x, 68, kPerLine);
  const StageData& s = g_doc.Stage();
  if (Editor.tool == ToolObjects) {
    WrappedText(Ed(int32_t(Ed::CondAtOnce) + Editor.condition), x, 112, kPerLine, 2);
    if (Editor.condition == 1) Plain("T " + std::to_string(Editor.conditionTime), x, 154);
  }
  if (Editor.tool == ToolSettings) {
    const std::string title = g_doc.TitleSjis();
    Wrapped(title.empty() ? Wide("-") : title, x, 112, kPerLine, 2);
    Plain("T " + std::to_string(s.timeLimit), x, 154);
    Plain("A " + std::to_string(s.abductorTime), x, 176);
    const int32_t sound = GoalSoundIndex();
    std::string name = sound ? std::string(kGoalSounds[sound] + 4) : std::string();
    if (sound) name = name.substr(0, name.find('.'));
    if (sound) Plain(name.substr(0, size_t(Latin() ? 12 : kPerLine)), x, 198);
    else Text(Ed::SoundNone, x, 198);
  } else {
    Plain(std::to_string(Editor.cursorX) + "," + std::to_string(Editor.cursorY), x, 176);
    Plain(std::to_string(s.width) + "X" + std::to_string(s.height), x, 198);
  }
  Plain("!" + std::to_string(g_faults) + " ?" + std::to_string(g_warnings), x, 226);
  Text(EditorSolved() ? Ed::Solved : Ed::Unsolved, x, 250);
  if (SlackKnown())
    Plain((Latin() ? " " : "") + std::to_string(g_slack.slack) + (g_slack.allWon ? "+" : ""),
          Text(Ed::SlackLabel, x, 272), 272);
  else if (EditorSolved()) Text(Ed::SlackKey, x, 272);
  DrawMiniMap();
  Text(Ed::PanelPlay, x, 440);
}

// The slack's figure in frames, and the level it is enough for.
void DrawSlackLines(int32_t x, int32_t y) {
  const std::string figure = " " + std::to_string(g_slack.slack) + (g_slack.allWon ? "+ " : " ");
  Text(Ed::SlackFrames, Plain(figure, Text(Ed::SlackLabel, x, y), y), y);
  WrappedText(SlackFit(g_slack.slack), x, y + kGlyph + 2, 26, 1);
}

// A stage text refused: the line of its first fault, and what the fault is.
// A fault of the text as a whole (no map at all) has no line: the fault alone is said.
void DrawTextFault(int32_t x, int32_t y) {
  const int32_t lines = g_textFault.line > 0 ? 1 : 2;
  if (g_textFault.line > 0) {
    Plain(" " + std::to_string(g_textFault.line), Text(Ed::TextFaultLine, x, y), y);
    y += kGlyph + 2;
  }
  const Ed fault = CheckMessage(g_textFault);
  if (fault != Ed::kCount) WrappedText(fault, x, y, 26, lines);
  else if (Latin()) WrappedPlain(g_textFault.text, x, y, (kFieldWidth - 8) / 10, lines);
  else Wrapped(Wide(g_textFault.text), x, y, 26, lines);
}

// While the slack is measured: the picture as it was, and how far the measure has come.
void DrawMeasuring() {
  if (g_still && Canvas) g_still->DrawPart(0, 0, DDRect{0, 0, 640, 480}, Canvas->Handle(), false);
  const int32_t y = 480 - 2 * (kGlyph + 2) - 4;
  Box(0, y - 2, kFieldWidth, 480 - y + 2, 0);
  Box(0, y - 2, 4, 480 - y + 2, g_cyan);
  Plain(" " + std::to_string(g_measure.Delay()) + "/" + std::to_string(kSlackUpTo), Text(Ed::SlackMeasuring, 8, y), y);
  Text(Ed::SlackStop, 8, y + kGlyph + 2);
}

void DrawBottom() {
  // The message of the moment, else the first fault or warning, else the key help.
  const bool message = Editor.message >= 0 && Editor.messageFrames > 0;
  const Ed line = message ? Ed(Editor.message) : !g_diags.empty() ? CheckMessage(g_diags.front()) : Ed::kCount;
  const int32_t y = 480 - 2 * (kGlyph + 2) - 4;
  Box(0, y - 2, kFieldWidth, 480 - y + 2, 0);
  if (message && line == Ed::SlackResult) {
    DrawSlackLines(8, y);
    return;
  }
  if (message && line == Ed::TextFaultLine) {
    DrawTextFault(8, y);
    return;
  }
  if (!message && g_diags.empty()) {
    static const Ed kHelp[] = {Ed::HelpKeys1, Ed::HelpKeys2, Ed::HelpKeys3, Ed::HelpKeys4, Ed::HelpKeys5,
                               Ed::HelpKeys6, Ed::HelpKeys7, Ed::HelpKeys8, Ed::HelpKeys9, Ed::HelpKeys10};
    const uint32_t page = (PlatformFrameNumber() / 100) % (sizeof kHelp / sizeof kHelp[0] / 2);
    Text(kHelp[page * 2], 4, y);
    Text(kHelp[page * 2 + 1], 4, y + kGlyph + 2);
    return;
  }
  if (!g_diags.empty() && Editor.messageFrames == 0)
    Box(0, y - 2, 4, 480 - y + 2, g_diags.front().warning ? g_yellow : g_red);
  if (line != Ed::kCount) WrappedText(line, 8, y, 26, 2);
  else if (Latin()) WrappedPlain(g_diags.front().text, 8, y, (kFieldWidth - 8) / 10, 2);
  else Wrapped(Wide(g_diags.front().text), 8, y, 26, 2);
}

void DrawKanaTable(int32_t x, int32_t y) {
  Text(Ed::KanaTable, x + 20, y + 10);
  const std::string title = g_doc.TitleSjis();
  Text(title.empty() ? Wide("-") : title, x + 200, y + 10);
  for (int32_t g = 0; g < kGlyphCount; ++g) {
    const int32_t gx = kKanaX + g % kKanaColumns * kKanaStepX, gy = kKanaY + g / kKanaColumns * kKanaStepY;
    const std::string bytes = GlyphBytes(g);
    if (!bytes.empty()) Text(bytes, gx, gy);
    if (g == Editor.dialogCursor) Frame(gx - 2, gy - 1, kKanaStepX, kKanaStepY + 1, g_yellow, 1);
  }
  Text(Ed::KanaHelp, x + 20, y + 340 - 30);
  DrawText(EdText(Ed::KanaDone), 0, x + 560 - 20 - 7 * kGlyph, y + 340 - 30, TextAlign::Right);
}

void DrawDialog() {
  if (Editor.dialog == DialogNone) return;
  const int32_t x = 40, y = 60, w = 560, h = 340;
  Box(x, y, w, h, 0);
  Frame(x, y, w, h, g_white);
  switch (Editor.dialog) {
    case DialogNew:
      Text(Ed::NewStage, x + 20, y + 20);
      Text(Ed::Width, x + 40, y + 80);
      Plain(std::to_string(Editor.newWidth), x + 200, y + 80);
      Text(Ed::Height, x + 40, y + 110);
      Plain(std::to_string(Editor.newHeight), x + 200, y + 110);
      Frame(x + 30, y + 76 + Editor.dialogCursor * 30, 220, 26, g_yellow);
      Text(Ed::EnterOk, x + 20, y + h - 40);
      break;
    case DialogOpen: {
      Text(Ed::Open, x + 20, y + 14);
      const int32_t perPage = 12, first = Editor.dialogCursor / perPage * perPage;
      for (int32_t i = 0; i < perPage && first + i < kOpenEntries; ++i) {
        DrawEntryName(first + i, x + 40, y + 44 + i * 22);
        if (first + i == Editor.dialogCursor) Frame(x + 34, y + 41 + i * 22, 300, 24, g_yellow);
      }
      Text(Ed::EnterOk, x + 20, y + h - 30);
      break;
    }
    case DialogShare: {
      Text(Ed::Link, x + 20, y + 14);
      Text(Ed::LinkChars,
           Plain(" " + std::to_string(g_link.size()) + " ",
                 Text(EditorSolved() ? Ed::LinkWithSolution : Ed::LinkNoSolution, x + 140, y + 14), y + 14),
           y + 14);
      const int32_t lines = Wrapped(Wide(g_link), x + 16, y + 44, 28, 11);
      if (int32_t(g_link.size()) > 28 * 11) Text(Wide("..."), x + 16, y + 44 + lines * (kGlyph + 2));
      Text(Ed::LinkWritten, x + 20, y + h - 30);
      break;
    }
    case DialogKana: DrawKanaTable(x, y); break;
    default: break;
  }
}

void Draw() {
  if (g_viewDirty) Rebuild();
  DrawField(false);
  PresentField();
  DrawMarks();
  DrawBottom();
  DrawPanel();
  DrawDialog();
}

void DialogKey(uint32_t key) {
  if (Editor.dialog == DialogKana) {
    KanaTableKey(key);
    return;
  }
  switch (Editor.dialog) {
    case DialogNew:
      if (key == uint32_t(vk::Up) || key == uint32_t(vk::Down)) Editor.dialogCursor ^= 1;
      if (key == uint32_t(vk::Left) || key == uint32_t(vk::Right)) {
        int32_t& v = Editor.dialogCursor ? Editor.newHeight : Editor.newWidth;
        v = std::clamp(v + (key == uint32_t(vk::Left) ? -1 : 1), tmq::kNewStageMinSize, int32_t(kMapCapacity));
      }
      if (key == uint32_t(vk::Return)) {
        OpenNewStage(Editor.newWidth, Editor.newHeight);
        Editor.dialog = DialogNone;
        PlaySound(SndDecide);
        return;
      }
      break;
    case DialogOpen:
      if (key == uint32_t(vk::Up)) Editor.dialogCursor = WrapIndex(Editor.dialogCursor - 1, kOpenEntries);
      if (key == uint32_t(vk::Down)) Editor.dialogCursor = WrapIndex(Editor.dialogCursor + 1, kOpenEntries);
      if (key == uint32_t(vk::Left)) Editor.dialogCursor = WrapIndex(Editor.dialogCursor - 12, kOpenEntries);
      if (key == uint32_t(vk::Right)) Editor.dialogCursor = WrapIndex(Editor.dialogCursor + 12, kOpenEntries);
      if (key == uint32_t(vk::Return)) {
        OpenEntry(Editor.dialogCursor);
        return;
      }
      break;
    default:
      if (key == uint32_t(vk::Return)) Editor.dialog = DialogNone;
      break;
  }
  if (key == uint32_t(vk::Escape)) Editor.dialog = DialogNone;
  PlaySound(SndSelect);
}

// A letter typed into the title (settings tool, title chosen): capitals and digits.
bool TitleLetter(uint32_t letter) {
  if (Editor.tool != ToolSettings || Editor.brush[ToolSettings] != 0) return false;
  const bool digit = letter >= '0' && letter <= '9';
  if (!digit && (letter < 'A' || letter > 'Z')) return false;
  if (g_doc.TitleSjis().size() >= 2 * 12) return true;
  SetTitleText(g_doc.TitleSjis() + Wide(std::string(1, char(letter))));
  return true;
}

}  // namespace

tmq::StageDocument& EditorDocument() { return g_doc; }
const std::string& EditorSolution() { return g_solution; }
bool EditorSolved() { return !g_solution.empty() && g_solvedBytes == g_doc.Bytes(); }
void SetEditorSolution(const std::string& script, const std::vector<uint8_t>& stageBytes) {
  g_solution = script;
  g_solvedBytes = stageBytes;
}

void EditorOpenStage(const StageData& stage, const std::string& solution) {
  g_doc = tmq::StageDocument(stage);
  SetEditorSolution(solution, solution.empty() ? std::vector<uint8_t>() : g_doc.Bytes());
  Editor.keep = true;
  Editor.slot = -1;
  Editor.cursorX = Editor.cursorY = 0;
  View.scrollX = View.scrollY = 0;
  g_viewDirty = true;
}

std::string EditorSlotName(int32_t slot, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "MyStage%02d.%s", int(slot + 1), extension);
  return name;
}

bool EditorSlotUsed(int32_t slot) {
  std::string bytes;
  return StorageLoad(EditorSlotName(slot, "tmq").c_str(), kStageFileLimit, &bytes) == StorageResult::Found;
}

bool EditorSaveSlot(int32_t slot, const std::vector<uint8_t>& stage, const std::string& solution) {
  if (slot < 0 || slot >= kEditorSlots) return false;
  // The solution first: a stage is never left beside the solution of another.
  if (!StorageSave(EditorSlotName(slot, "solution").c_str(), solution)) return false;
  return StorageSave(EditorSlotName(slot, "tmq").c_str(), stage.data(), stage.size());
}

bool EditorLoadSlot(int32_t slot, StageData* stage, std::string* solution) {
  if (slot < 0 || slot >= kEditorSlots) return false;
  std::string bytes;
  if (StorageLoad(EditorSlotName(slot, "tmq").c_str(), kStageFileLimit, &bytes) != StorageResult::Found) return false;
  // A damaged file in the folder is left alone and not opened.
  if (!tmq::LoadStageBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), stage, nullptr)) return false;
  solution->clear();
  if (StorageLoad(EditorSlotName(slot, "solution").c_str(), 1 << 20, solution) != StorageResult::Found)
    solution->clear();
  return true;
}

namespace {
int g_pointerButtons = 0;
int g_pointerCellX = -1, g_pointerCellY = -1;
}  // namespace

void EditorPointer(int x, int y, int buttons) {
  const int newly = buttons & ~g_pointerButtons;
  g_pointerButtons = buttons;
  if (Editor.step != 2 || g_measure.Running()) return;
  if (Editor.dialog != DialogNone) {
    if (!(newly & 1)) return;
    switch (Editor.dialog) {
      case DialogOpen: {
        const int32_t perPage = 12, first = Editor.dialogCursor / perPage * perPage, row = (y - 101) / 22;
        if (y < 101 || row >= perPage || first + row >= kOpenEntries) return;
        if (first + row == Editor.dialogCursor) {
          OpenEntry(Editor.dialogCursor);
        } else {
          Editor.dialogCursor = first + row;
          PlaySound(SndSelect);
        }
        return;
      }
      case DialogKana: {
        const int32_t col = (x - kKanaX + 2) / kKanaStepX, row = (y - kKanaY + 1) / kKanaStepY;
        const int32_t g = row * kKanaColumns + col;
        if (x < kKanaX - 2 || y < kKanaY - 1 || col >= kKanaColumns || g >= kGlyphCount) return;
        if (g == Editor.dialogCursor) {
          TypeGlyph(g);
        } else {
          Editor.dialogCursor = g;
          PlaySound(SndSelect);
        }
        return;
      }
      case DialogNew:
        if (y >= 136 && y < 196) DialogKey(uint32_t(Editor.dialogCursor == (y >= 166 ? 1 : 0) ? vk::Right : vk::Down));
        else if (y >= 360) DialogKey(uint32_t(vk::Return));
        return;
      default: DialogKey(uint32_t(vk::Return)); return;
    }
  }
  if (x >= kPanelX) {
    if (!newly) return;
    if (y < 26) NextTool();
    else if (y < 110) NextBrush(newly & 2 ? -1 : 1);
    else if (y >= 436) TestPlay();
    return;
  }
  if (y >= 480 - 2 * (kGlyph + 2) - 6) return;  // the message lines under the town
  const int32_t cx = (x - FieldOffsetX() + (ViewColumns() > Stage.width ? 0 : View.scrollX)) / 32;
  const int32_t cy = (y - FieldOffsetY() + (ViewRows() > Stage.height ? 0 : View.scrollY)) / 32;
  const StageData& s = g_doc.Stage();
  if (x < FieldOffsetX() || y < FieldOffsetY() || cx >= s.width || cy >= s.height) return;
  const bool moved = cx != g_pointerCellX || cy != g_pointerCellY;
  g_pointerCellX = cx;
  g_pointerCellY = cy;
  Editor.cursorX = cx;
  Editor.cursorY = cy;
  // Ground is painted along a drag; everything else is put once a click.
  if ((newly & 1) || ((buttons & 1) && moved && Editor.tool == ToolGround)) Put();
  else if (newly & 2) Remove();
}

bool EditorTakesPaste() { return Editor.step == 2; }

void EditorPasteStage(const StageData& stage, const std::string& solution) {
  g_doc.Replace(stage);
  SetEditorSolution(solution, solution.empty() ? std::vector<uint8_t>() : g_doc.Bytes());
  Editor.slot = -1;  // saved to a slot of its own, never over the one the editor had open
  Editor.dialog = DialogNone;
  Editor.cursorX = Editor.cursorY = 0;
  View.scrollX = View.scrollY = 0;
  g_viewDirty = true;
  PlaySound(SndDecide);
  Editor.keep = true;
  Editor.step = 0;
  FreeStage();
}

const tmq::Diag& EditorTextFault() { return g_textFault; }
Ed EditorCheckText(const tmq::Diag& d) { return CheckMessage(d); }

bool EditorImportText(const std::string& text, bool keepSlot) {
  StageData stage;
  std::vector<tmq::Diag> diags;
  // A text from outside names no other file: a "use" line is a fault of its own.
  const auto noFiles = [](const std::string&, std::string*) { return false; };
  const bool read = tmq::ImportStageText(text, &stage, &diags, noFiles);
  const auto fault = std::find_if(diags.begin(), diags.end(), [](const tmq::Diag& d) { return !d.warning; });
  Editor.dialog = DialogNone;
  if (!read || fault != diags.end()) {
    g_textFault = fault != diags.end() ? *fault : tmq::Diag{};
    Say(Ed::TextFaultLine);
    PlaySound(SndSelect);
    PlatformTrace("stage text refused: line %d: %s", g_textFault.line, g_textFault.text.c_str());
    return false;
  }
  const int16_t width = g_doc.Stage().width, height = g_doc.Stage().height;
  g_doc.Replace(stage);
  if (!keepSlot) Editor.slot = -1;  // a pasted text is saved to a slot of its own
  if (stage.width != width || stage.height != height) View.scrollX = View.scrollY = 0;
  ClampCursor();
  Changed(true);
  Say(Ed::TextImported);
  const std::vector<uint8_t> bytes = g_doc.Bytes();
  PlatformTrace("stage text imported %u bytes crc %08x", unsigned(bytes.size()),
                unsigned(tmq::Crc32(bytes.data(), bytes.size())));
  return true;
}

void EditorPasteRefused(int32_t text) {
  Editor.dialog = DialogNone;  // the open dialog's paste: the message shows under it
  Say(Ed(text));
  PlaySound(SndSelect);
}

void EditorFrame() {
  switch (Editor.step) {
    case 0:
      if (!Editor.keep) {
        OpenNewStage(Editor.newWidth, Editor.newHeight);
        Editor.tool = ToolGround;
        Editor.dialog = DialogNone;
      }
      // Back from test play: the stage it played is the document's (a link's, or the edited
      // one), and a won attempt's moves are its solution now.
      if (App.testPlay == 2) {
        const std::vector<uint8_t> held = HeldTestStage();
        if (!TestPlaySolution().empty() && held == g_doc.Bytes()) {
          if (SolutionReplays(held, TestPlaySolution())) {
            SetEditorSolution(TestPlaySolution(), held);
            Say(Ed::SolutionKept);
          } else {
            Say(Ed::SolutionNotReplayed);
          }
        }
        ReleaseTestStage();
        App.testPlay = 0;
      }
      Editor.keep = false;
      Editor.leave = false;
      g_viewDirty = true;
      g_shownMode = -1;
      DocumentEvent();
      g_white = NearestColour(255, 255, 255);
      g_yellow = NearestColour(255, 224, 0);
      g_red = NearestColour(230, 30, 30);
      g_cyan = NearestColour(0, 200, 255);
      g_grey = NearestColour(110, 110, 110);
      PlayMusic(kMusicSetup);
      SetFadeSpeed(8);
      BeginFadeIn();
      Draw();
      Editor.step = 1;
      break;
    case 1:
      Draw();
      if (FadeInStep()) Editor.step = 2;
      break;
    case 2:
      if (g_measure.Running()) {
        SlackFrame();
        if (g_measure.Running()) {
          DrawMeasuring();
          break;
        }
      }
      // Looking around: Shift held with the arrows moves the view, not the cursor.
      if (PlatformKeyHeld(vk::Shift) && Editor.dialog == DialogNone) {
        if (PlatformKeyHeld(vk::Left)) ScrollView(-8, 0);
        if (PlatformKeyHeld(vk::Right)) ScrollView(8, 0);
        if (PlatformKeyHeld(vk::Up)) ScrollView(0, -8);
        if (PlatformKeyHeld(vk::Down)) ScrollView(0, 8);
      }
      if (Editor.messageFrames > 0) --Editor.messageFrames;
      Draw();
      if (Editor.leave) {
        BeginFadeOut();
        Editor.step = 3;
      }
      break;
    case 3:
      Draw();
      if (FadeOutStep()) {
        FreeStage();
        delete g_still;
        g_still = nullptr;
        Editor.step = 0;
        App.scene = SceneTitle;
      }
      break;
    default: Editor.step = 0; break;
  }
  if (Editor.step != 0) ModeEvent();
  PresentCanvas();
}

void EditorKey(uint32_t key, const KeyData& keyData) {
  if (Editor.step != 2) return;
  if (g_measure.Running()) {
    if (key == uint32_t(vk::Escape)) StopSlackMeasure();  // only Escape, while the slack is measured
    return;
  }
  if (Editor.dialog != DialogNone) {
    DialogKey(key);
    return;
  }
  if (keyData.letter) {
    const uint32_t l = keyData.letter >= 'a' && keyData.letter <= 'z' ? keyData.letter - 32 : keyData.letter;
    if (TitleLetter(l)) return;
    switch (l) {
      case 'Z': NextBrush(-1); return;
      case 'X': NextBrush(1); return;
      case 'R': Turn(); return;
      case 'C':
        Editor.condition = WrapIndex(Editor.condition + 1, 4);
        PlaySound(SndSelect);
        return;
      case 'M':
        Editor.markX = Editor.cursorX;
        Editor.markY = Editor.cursorY;
        Say(Ed::MarkSet);
        return;
      case 'T':
        Editor.conditionTime = int16_t(Editor.conditionTime >= 300 ? 10 : Editor.conditionTime + 10);
        PlaySound(SndSelect);
        return;
      case 'U':
      case 'Q': UndoRedo(false); return;
      case 'Y': UndoRedo(true); return;
      case 'P': TestPlay(); return;
      case 'S': Save(); return;
      case 'K': Share(); return;
      case 'E': ExportStageText(); return;
      case 'I': ImportStageTextFile(); return;
      case 'G': StartSlackMeasure(); return;
      case 'O':
        Editor.dialog = DialogOpen;
        PlaySound(SndSelect);
        return;
      case 'N':
        Editor.dialog = DialogNew;
        Editor.dialogCursor = 0;
        PlaySound(SndSelect);
        return;
      default: break;
    }
  }
  const bool look = PlatformKeyHeld(vk::Shift) != 0;
  switch (key) {
    case vk::Left:
    case vk::Right:
    case vk::Up:
    case vk::Down:
      if (look) return;  // the frame scrolls the view
      if (Editor.tool == ToolSettings && (key == uint32_t(vk::Left) || key == uint32_t(vk::Right))) {
        AdjustSetting(key == uint32_t(vk::Left) ? -1 : 1);
        return;
      }
      if (Editor.tool == ToolSettings) {
        NextBrush(key == uint32_t(vk::Up) ? -1 : 1);
        return;
      }
      Editor.cursorX += key == uint32_t(vk::Left) ? -1 : key == uint32_t(vk::Right) ? 1 : 0;
      Editor.cursorY += key == uint32_t(vk::Up) ? -1 : key == uint32_t(vk::Down) ? 1 : 0;
      ClampCursor();
      FollowCursor();
      return;
    case vk::Return: Put(); return;
    case vk::Back:
    case vk::Delete: Remove(); return;
    case vk::Tab:
    case 'B': NextTool(); return;
    case 'C': NextBrush(1); return;  // the pad's X
    case 'V': Turn(); return;        // the pad's Y
    case vk::Space: TestPlay(); return;
    case 'Q': UndoRedo(false); return;
    case vk::Pause:
      Editor.dialog = DialogOpen;
      PlaySound(SndSelect);
      return;
    case vk::Escape:
      Editor.leave = true;
      PlaySound(SndDecide);
      return;
    default: return;
  }
}
