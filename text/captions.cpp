/*
 * Holds the program's captions as one table of definitions and creates, re-texts and deletes the
 * Caption objects with its help. Each entry of kDefs carries the address of the global pointer it
 * belongs to, so set-up and deletion are plain walks over the table. A definition becomes a shown
 * text in SetUp, which passes it through Localize and on to the caption's SetText. CreateCaptions
 * has to run before a caption global is dereferenced; after ReleaseCaptions the globals are null
 * again.
 */
#include "text/captions.h"

#include "base/sjis.h"
#include "text/glyphs.h"
#include "text/language.h"

// Null until CreateCaptions runs; RetextCaptions tests for this to skip captions that do not
// exist.
Caption* CapTallyTime = nullptr;
Caption* CapTallyCredit = nullptr;
Caption* CapTallyTotal = nullptr;
Caption* CapTallyPrompt = nullptr;
Caption* CapAskChild = nullptr;
Caption* CapAskLevel = nullptr;
Caption* CapAskSpeed = nullptr;
Caption* CapChildLeft = nullptr;
Caption* CapChildRight = nullptr;
Caption* CapLevelEasy = nullptr;
Caption* CapLevelNormal = nullptr;
Caption* CapLevelHard = nullptr;
Caption* CapSpeedNormal = nullptr;
Caption* CapSpeedFast = nullptr;
Caption* CapReady = nullptr;
Caption* CapGo = nullptr;
Caption* CapGoal = nullptr;
Caption* CapPlayPrompt = nullptr;
Caption* CapMiss = nullptr;
Caption* CapPause = nullptr;
Caption* CapPurgeWord1 = nullptr;
Caption* CapPurgeWord2 = nullptr;
Caption* CapPurgePlea = nullptr;
Caption* CapCongratulations = nullptr;
Caption* CapMakerName = nullptr;
Caption* CapStaffHeading[kStaffHeadings] = {};
Caption* CapStaffName[kStaffNames] = {};

namespace {

// C as a coordinate has SetText centre the caption on that axis: L, C, 100 is a large caption
// centred across, with its y at 100.
constexpr int32_t S = kGlyphSmall, L = kGlyphLarge, C = kCentred;

// The order matters: CreateCaptions allocates the first kFirstStaff entries through their slots
// and takes the rest to be the staff arrays. A single caption placed among or after the staff
// entries would be set up through a null pointer, so a new one goes before the headings, and the
// 25 in kCaptionCount grows with it.
const CaptionDef kDefs[kCaptionCount] = {
    {&CapTallyTime, "CapTallyTime", SJW("のこりじかん＝"), S, 200, 90},
    {&CapTallyCredit, "CapTallyCredit", SJW("くれじっと　＝"), S, 200, 180},
    {&CapTallyTotal, "CapTallyTotal", SJW("ト－タル　　＝"), S, 200, 270},
    {&CapTallyPrompt, "CapTallyPrompt", SJW("リタ－ンキ－をおしてください"), S, C, 320},
    {&CapAskChild, "CapAskChild", SJW("どっち？"), S, C, 150},
    {&CapAskLevel, "CapAskLevel", SJW("レベルは？"), S, C, 150},
    {&CapAskSpeed, "CapAskSpeed", SJW("はやさは？"), S, C, 150},
    {&CapChildLeft, "CapChildLeft", SJW("　"), S, 50, 360},
    {&CapChildRight, "CapChildRight", SJW("　"), S, 370, 360},
    {&CapLevelEasy, "CapLevelEasy", SJW("かんたん"), S, C, 200},
    {&CapLevelNormal, "CapLevelNormal", SJW("ふつう"), S, C, 240},
    {&CapLevelHard, "CapLevelHard", SJW("むずい"), S, C, 280},
    {&CapSpeedNormal, "CapSpeedNormal", SJW("ふつう"), S, C, 200},
    {&CapSpeedFast, "CapSpeedFast", SJW("はやい"), S, C, 240},
    {&CapReady, "CapReady", SJW("よ～い"), L, C, C},
    {&CapGo, "CapGo", SJW("どん！"), L, C, C},
    {&CapGoal, "CapGoal", SJW("ゴ～ル！！"), L, C, C},
    {&CapPlayPrompt, "CapPlayPrompt", SJW("リタ－ンキ－をおしてください"), S, C, 290},
    {&CapMiss, "CapMiss", SJW("ミス！"), L, C, C},
    {&CapPause, "CapPause", SJW("ポ－ズ！"), L, C, C},
    {&CapPurgeWord1, "CapPurgeWord1", SJW("ＴＡＳＫ"), L, C, 100},
    {&CapPurgeWord2, "CapPurgeWord2", SJW("ＯＢＥＲＬＹ"), L, C, 200},
    {&CapPurgePlea, "CapPurgePlea", SJW("おねがい。わたしをたおして。"), S, C, 300},
    {&CapCongratulations, "CapCongratulations", SJW("おめでとう！"), L, C, C},
    {&CapMakerName, "CapMakerName", SJW("ＶＥＭＯ"), L, C, C},
    // Staff roll headings.
    {&CapStaffHeading[0], "CapStaffHeading[0]", SJW("ＧＡＭＥ　ＤＥＳＩＧＮ"), S, C, 180},
    {&CapStaffHeading[1], "CapStaffHeading[1]", SJW("ＭＡＩＮ　ＰＲＯＧＲＡＭ"), S, C, 180},
    {&CapStaffHeading[2], "CapStaffHeading[2]", SJW("ＭＡＰ　ＥＤＩＴＯＲ　ＰＲＯＧＲＡＭ"), S, C, 180},
    {&CapStaffHeading[3], "CapStaffHeading[3]", SJW("ＣＨＡＲＡＣＴＥＲ　ＤＥＳＩＧＮ"), S, C, 180},
    {&CapStaffHeading[4], "CapStaffHeading[4]", SJW("ＭＡＰ　ＣＨＩＰ　ＤＥＳＩＧＮ"), S, C, 180},
    {&CapStaffHeading[5], "CapStaffHeading[5]", SJW("ＳＯＵＮＤ　ＥＦＦＥＣＴ"), S, C, 180},
    {&CapStaffHeading[6], "CapStaffHeading[6]", SJW("ＭＵＳＩＣ　ＣＯＭＰＯＳＥ"), S, C, 180},
    {&CapStaffHeading[7], "CapStaffHeading[7]", SJW("ＶＯＩＣＥ　ＡＣＴＯＲ　＆　ＡＣＴＲＥＳＳ"), S, C, 180},
    {&CapStaffHeading[8], "CapStaffHeading[8]", SJW("ＭＡＰ　ＤＥＳＩＧＮ"), S, C, 180},
    {&CapStaffHeading[9], "CapStaffHeading[9]", SJW("ＳＰＥＣＩＡＬ　ＴＨＡＮＫＳ　ＴＯ．．．"), S, C, 180},
    // Staff names 1 to 11: the roles of the team that made this game, each under the
    // headings of its work (the staff roll's page table).
    {&CapStaffName[0], "CapStaffName[0]", SJW("プログラム"), S, C, 0},                // program, map editor, maps
    {&CapStaffName[1], "CapStaffName[1]", SJW("サウンド"), S, C, 0},                  // design, sound, music, maps
    {&CapStaffName[2], "CapStaffName[2]", SJW("グラフィック"), S, C, 0},              // design, figures, tiles, maps
    {&CapStaffName[3], "CapStaffName[3]", SJW("ボイス　ワン"), S, C, 0},              // voices
    {&CapStaffName[4], "CapStaffName[4]", SJW("エフェクト"), S, C, 0},                // sound effects
    {&CapStaffName[5], "CapStaffName[5]", SJW("ディレクタ－"), S, C, 0},              // voices, maps
    {&CapStaffName[6], "CapStaffName[6]", SJW("ステ－ジデザイン"), S, C, 0},          // maps
    {&CapStaffName[7], "CapStaffName[7]", SJW("ボイス　ツ－"), S, C, 0},              // voices
    {&CapStaffName[8], "CapStaffName[8]", SJW("ボイス　スリ－"), S, C, 0},            // voices
    {&CapStaffName[9], "CapStaffName[9]", SJW("ボイス　フォ－"), S, C, 0},            // voices
    {&CapStaffName[10], "CapStaffName[10]", SJW("あそんでくれた　あなた"), S, C, 0},  // special thanks
};

// 46 - 10 - 11 = 25, the index of CapStaffHeading[0] in kDefs.
constexpr int32_t kFirstStaff = kCaptionCount - kStaffHeadings - kStaffNames;

}  // namespace

// The table has static storage, so the caller frees nothing.
const CaptionDef* CaptionDefs() { return kDefs; }

namespace {

// The caption must exist already, as the slot is dereferenced unchecked. Text, size and x come
// from Localize, while y is used as the definition gives it.
void SetUp(const CaptionDef& d) {
  const LocalText t = Localize(d.text, d.size, d.x);
  (*d.slot)->SetText(t.text, t.size, t.x, d.y);
}

}  // namespace

// A Caption pointer copied from the globals earlier is invalid after this call, since the old
// objects are deleted first.
void CreateCaptions() {
  ReleaseCaptions();  // a second set-up replaces the set instead of leaking it
  for (int32_t i = 0; i < kFirstStaff; ++i) {
    *kDefs[i].slot = new Caption;
    SetUp(kDefs[i]);
  }
  // The staff captions are allocated through their arrays, so all 21 exist before the last loop
  // sets up entries 25 to 45.
  for (Caption*& c : CapStaffHeading) c = new Caption;
  for (Caption*& c : CapStaffName) c = new Caption;
  for (int32_t i = kFirstStaff; i < kCaptionCount; ++i) SetUp(kDefs[i]);
}

// Keeps the existing objects, so pointers to them stay valid. Each text is localized from its
// definition, not from the last translation, so repeated language changes do not build on one
// another.
void RetextCaptions() {
  for (const CaptionDef& d : kDefs)
    if (*d.slot) SetUp(d);
}

void ReleaseCaptions() {
  for (const CaptionDef& d : kDefs) {
    // Deleting null does nothing, and the slot is nulled afterwards, so a release before creation
    // or a second one in a row has no effect.
    delete *d.slot;
    *d.slot = nullptr;
  }
}
