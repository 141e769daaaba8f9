// The caption set: every animated text of the game, made once at start-up (after the glyph
// tables are loaded) and kept until shutdown. Scenes drive them with Appear / Vanish / Phase
// (text/caption.h); the staff roll also moves the name captions with MoveTo.
#pragma once

#include <cstdint>

#include "text/caption.h"

// Stage-clear tally.
extern Caption* CapTallyTime;    // "のこりじかん＝"  small (200, 90)
extern Caption* CapTallyCredit;  // "くれじっと　＝"  small (200, 180)
extern Caption* CapTallyTotal;   // "ト－タル　　＝"  small (200, 270)
extern Caption* CapTallyPrompt;  // "リタ－ンキ－をおしてください" small, centred x, y 320
// Game setup.
extern Caption* CapAskChild;     // "どっち？"    small, centred x, y 150
extern Caption* CapAskLevel;     // "レベルは？"  small, centred x, y 150
extern Caption* CapAskSpeed;     // "はやさは？"  small, centred x, y 150
extern Caption* CapChildLeft;    // "　"          small (50, 360)
extern Caption* CapChildRight;   // "　"          small (370, 360)
extern Caption* CapLevelEasy;    // "かんたん"    small, centred x, y 200
extern Caption* CapLevelNormal;  // "ふつう"      small, centred x, y 240
extern Caption* CapLevelHard;    // "むずい"      small, centred x, y 280
extern Caption* CapSpeedNormal;  // "ふつう"      small, centred x, y 200
extern Caption* CapSpeedFast;    // "はやい"      small, centred x, y 240
// Play scene.
extern Caption* CapReady;       // "よ～い"      large, centred
extern Caption* CapGo;          // "どん！"      large, centred
extern Caption* CapGoal;        // "ゴ～ル！！"  large, centred (100, 196)
extern Caption* CapPlayPrompt;  // "リタ－ンキ－をおしてください" small, centred x, y 290
extern Caption* CapMiss;        // "ミス！"      large, centred
extern Caption* CapPause;       // "ポ－ズ！"    large, centred
// The seventh cheat word.
extern Caption* CapPurgeWord1;  // "ＴＡＳＫ"    large, centred x, y 100
extern Caption* CapPurgeWord2;  // "ＯＢＥＲＬＹ" large, centred x, y 200
extern Caption* CapPurgePlea;   // "おねがい。わたしをたおして。" small, centred x, y 300
// Ending.
extern Caption* CapCongratulations;  // "おめでとう！" large, centred
extern Caption* CapMakerName;        // "ＶＥＭＯ"    large, centred
// Staff roll: the ten role headings (small, centred x, y 180) and the eleven staff names
// (small, centred x, y 0; the roll moves them into place). The roll's page table
// (kStaffPageNames, scenes/ending.h) numbers the names 1 to 11: name n is CapStaffName[n - 1].
constexpr int32_t kStaffHeadings = 10;
constexpr int32_t kStaffNames = 11;
extern Caption* CapStaffHeading[kStaffHeadings];
extern Caption* CapStaffName[kStaffNames];

// Makes and sets up every caption above, in this order (the staff headings and names last,
// each array created whole, then set up in index order). Needs the glyph tables.
void CreateCaptions();
// Sets every caption up again with its text in the current language (text/language.h), at
// its place for that language; each caption is gone afterwards, as after CreateCaptions.
void RetextCaptions();
// Deletes every caption that exists; the globals become null.
void ReleaseCaptions();

// Drivers that take a caption of the set as it may be: null (before CreateCaptions, after
// ReleaseCaptions) does nothing and counts as gone.
inline void Appear(Caption* c, int32_t effect, int32_t mode) {
  if (c) c->Appear(effect, mode);
}
inline void Vanish(Caption* c, int32_t effect, int32_t mode) {
  if (c) c->Vanish(effect, mode);
}
// A caption that has gone (or never came) is not driven any more: vanishing it again would
// draw its never-started glyphs at the screen's top-left corner.
inline void VanishIfShown(Caption* c, int32_t effect, int32_t mode) {
  if (c && c->Phase() != Caption::kGone) c->Vanish(effect, mode);
}
inline int32_t Phase(const Caption* c) { return c ? c->Phase() : Caption::kGone; }
inline bool Gone(const Caption* c) { return Phase(c) == Caption::kGone; }

// The definition of one caption of the set, in creation order (for tests and tools).
struct CaptionDef {
  Caption** slot;
  const char* name;  // "CapGoal", "CapStaffHeading[3]", ...
  const char* text;  // Shift-JIS
  int32_t size;
  int32_t x, y;  // before centring (9999 = centred)
};
constexpr int32_t kCaptionCount = 25 + kStaffHeadings + kStaffNames;
// The kCaptionCount definitions.
const CaptionDef* CaptionDefs();
