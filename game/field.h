// The field: the part of the screen that shows the town (504x480 left of the status panel
// during play, the whole 640x480 screen under autopilot, the ending's walk), composed into
// VideoCanvas and copied onto Canvas.
#pragma once

#include <cstdint>

// The map pixel shown at the field's top-left corner.
struct ViewRecord {
  int16_t scrollX = 0;
  int16_t scrollY = 0;
};
extern ViewRecord View;

// On (the default), DrawField copies whole tiles inside VideoCanvas without the clipping
// calls, and PresentField trades Canvas's and VideoCanvas's memories where its copy would
// cover all of Canvas. Off, both take the general copies. Canvas gets the same bytes either
// way (tests compare the two).
extern bool FieldFastPaths;

// View size in pixels: 504x480 in play, 640x480 under autopilot (the ending's walk).
int32_t ViewWidth();
int32_t ViewHeight();
// Cells counted as visible (view size div 32 + 1): they decide whether the map fits.
int32_t ViewColumns();
int32_t ViewRows();

// Composes tiles, cell objects and persons into VideoCanvas; with `update` it also runs the
// triggers and the persons for one frame of play.
void DrawField(bool update);
// Copies the map part of VideoCanvas onto Canvas, centred along an axis where it fits. It
// follows its frame's DrawField (both callers pair them): where it trades the memories, the
// view's part of VideoCanvas holds the old Canvas until the next DrawField's tiles cover it.
void PresentField();
// Moves the view by a pixel offset, kept inside the map along an axis that does not fit.
void ScrollView(int32_t dx, int32_t dy);
// Places the view's top-left at a map pixel position, within the map's limits.
void SetView(int32_t x, int32_t y);
// Puts the father's top-left corner in the middle of the field.
void CenterViewOnPlayer();
