// The status panel right of the field during play: stage title, high score, score, the
// remaining time as a bar, the father's three hand slots, a mini-map of the whole town with
// the persons and the goals, and the lives. Drawn into Canvas every play frame after the field.
#pragma once

#include <cstdint>

// Panel origin and its text column (screen x).
int32_t PanelLeft();    // screenWidth - 136
int32_t PanelColumn();  // screenWidth - 131

// Palette indices of the mini-map, recomputed at every stage load by BuildMiniMap:
// 0..3 tile attributes 0..3, 4 the child, 5 the father, 6 any other person, 7 goal triggers.
extern uint8_t MiniMapColours[8];

// The whole panel, in drawing order: background, title, high score (raised to the score
// when the score is at least as high), score, time bar, slots, mini-map, lives.
void DrawStatusPanel();
void DrawTimeBar();
void DrawItemSlots();
void DrawMiniMap();
void DrawLives();

// Width in pixels (0..74) of the time bar for `remaining` of `limit` time units, in the
// panel's fixed point (8 fractional bits). A limit of 0 or below, or no time left, gives 0.
int32_t TimeBarWidth(int32_t remaining, int32_t limit);
// Size in pixels of one map cell on the mini-map: 120 div the map's width (height); 0 when
// no map is loaded.
int32_t MiniMapCellWidth();
int32_t MiniMapCellHeight();

// Paints the tiles of the current stage into MiniMap (after the loader cleared it), one
// rectangle per cell in MiniMapColours[attribute] (attributes 4..7 take the person and goal
// colours of those entries); a cell whose attribute is above 7 stays unpainted.
void BuildMiniMap();
