// The lines the play scene shows a new player over the field: why the last attempt was lost
// (during the miss sequence and on the next attempt's ready screen), and the stage's
// briefing on the ready screen (its idea, a warning, the objects new in it). They are drawn
// into Canvas after the scene's own drawing and change nothing of the play: the steps, their
// timing and the trace stay as they are.
#pragma once

#include <cstdint>

#include "game/briefing.h"
#include "text/lines.h"

enum class MissCause : int32_t { None, Seen, Manhole, Truck, River, Wall, Abductor, Time, Trigger, GiveUp };

// The cause of the attempt's miss as StageMiss reports it ("seen", "manhole", ...); None for
// a name it does not know.
MissCause MissCauseFromName(const char* name);
// The line that names a cause on the screen (LineMissSeen ...); LineMissTrigger for None.
LineId MissCauseLine(MissCause cause);

struct MissNoteRecord {
  MissCause cause = MissCause::None;  // the last miss of the stage being played, until it is won
};
extern MissNoteRecord MissNote;

// Called by StageMiss: the last report of a frame decides the step, and so the cause shown.
void NoteMiss(const char* cause);
// Forgets the last cause (a goal, a new run).
void ForgetMiss();

// Releases the bands' surfaces (shutdown, before the display goes).
void ReleasePlayNotes();

// Draws the notes of the play scene's current step into Canvas (PlayFrame calls it last).
void DrawPlayNotes();

// A dark band with a light border, the ground of every note (the controls help's style), at
// (x, y), w x h pixels, on Canvas.
void DrawNoteBand(int32_t x, int32_t y, int32_t w, int32_t h);
// The picture of an object family, as the field draws it, 32 x 32 at (x, y) on Canvas.
void DrawFamilyIcon(ObjectFamily family, int32_t x, int32_t y);
