// The explaining lines the game draws for a new player: why an attempt was lost, what the
// objects of a stage do, how far the child sees, the setup's labels, the practice menu. One
// table holds every line in every language; Line() gives the current language's text, in
// Shift-JIS for the small glyphs (DrawGlyphString). A new language is a new row of the table
// (lines.cpp) and a new value of Language.
#pragma once

#include <cstdint>

enum class Language : int32_t { Japanese, kCount };
// The language lines are drawn in (Japanese until the options offer another).
extern Language TextLanguage;

enum LineId : int32_t {
  // Why the attempt was lost (the cause StageMiss reports).
  LineMissSeen,
  LineMissManhole,
  LineMissTruck,
  LineMissRiver,
  LineMissWall,
  LineMissAbductor,
  LineMissTime,
  LineMissTrigger,
  LineMissGiveUp,
  LineLastMiss,  // before the cause on the next ready screen
  // What the objects and persons of a stage do (the briefing and the help's legend).
  LineFixedSign,
  LineSign,
  LineTurnable,
  LineCarry,
  LineLife,
  LineDrug,
  LineSpeed,
  LineManhole,
  LineManholeClosed,
  LineLid,
  LineLight,
  LineSlippery,
  LineTruck,
  LineAbductor,
  // The child's sight (the help's legend, the setup).
  LineSightHeading,
  LineSightBoy,
  LineSightGirl,
  LineSightNotSeen,
  LineLegendHeading,
  LineHelpNextPage,
  LineBriefingNew,
  LineBriefingStart,
  // The setup's labels under the two children.
  LineChildBoy,
  LineChildGirl,
  LineChildHarder,
  // Fast-forward, in the help.
  LineFastForward,
  // Practice.
  LinePracticeHeading,
  LinePracticeNone,
  LinePracticeRestart,
  LinePracticeBack,
  LinePracticeBoy,
  LinePracticeGirl,
  LinePracticeHint,  // the title's corner
  LinePracticeLevel,
  kLineCount
};

const char* Line(LineId id);
// The line in a given language (tests go through every row).
const char* LineIn(Language language, LineId id);
