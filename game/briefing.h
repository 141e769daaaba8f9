// What the ready screen tells about a stage before it starts: its idea in a line or two, a
// warning where the stage hides a danger that could otherwise only be learned by losing, and
// the objects and persons that appear in it for the first time in its level, each with what
// it does. The texts are in the one table of text/lines.h (objects) and in this layer's table
// of stage ideas (briefing.cpp), both by language.
#pragma once

#include <cstdint>
#include <vector>

#include "game/stage.h"
#include "text/lines.h"

struct StageBriefing {
  const char* idea[2];  // one or two lines (the second may be null)
  const char* warning;  // null, or a line about a hidden danger
};

// The briefing of stage `stage` (1..15) of level `level` (0..2) in the current language; null
// outside the levels' stages.
const StageBriefing* BriefingFor(int32_t level, int32_t stage);

// The kinds of thing a player tells apart, each with one explaining line.
enum ObjectFamily : int32_t {
  FamilyFixedSign,
  FamilySign,
  FamilyTurnable,
  FamilyCarry,
  FamilyLife,
  FamilyDrug,
  FamilySpeed,
  FamilyManhole,
  FamilyManholeClosed,
  FamilyLid,
  FamilyLight,
  FamilySlippery,
  FamilyTruck,
  FamilyAbductor,
  kFamilyCount
};
LineId FamilyLine(ObjectFamily family);
// The family of a cell object's kind, or -1 for kinds that do nothing a player sees.
int32_t FamilyOfKind(uint8_t kind);

// The families a stage shows: the objects lying in it from the start (hidden ones are left to
// the warning) and its trucks and abductors, as a bit set (bit n: family n).
uint32_t FamiliesIn(const StageData& stage);
// The families of stage `stage` of level `level` that no earlier stage of the level has, in
// family order, read from the stage files (Maps\<Level>\StageNN.tmq; a file that cannot be
// read counts as empty).
std::vector<ObjectFamily> NewFamilies(int32_t level, int32_t stage);
