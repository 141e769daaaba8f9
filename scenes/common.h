// What every front-end scene shares: the wrap of a menu cursor, the two animated menu
// cursors, and the drawing of a full-screen background and of the finished frame.
#pragma once

#include <cstdint>

class Surface;

// The remainder of value by count with the sign of value, plus count when it is negative:
// WrapIndex(-1, 4) = 3, WrapIndex(4, 4) = 0. Meant for a cursor just moved by one
// (-1 <= value <= count). The result always lies in 0 .. count - 1 (so WrapIndex(-1, 1) is 0);
// a count of 0 or less gives 0.
int32_t WrapIndex(int32_t value, int32_t count);

// The figure cursor of the title, options and continue scenes: a 32x32 standing figure
// (animation set 2, entry 2 of the person animations) cut from Tiles1 and drawn keyed into
// Canvas. Each scene keeps its own frame and timer.
//
// AdvanceFigureCursor: the timer is raised each call; on a call where it already stands above
// 3 it goes back to 0 and the frame advances (WrapIndex by frameCount), so the figure changes
// every 5 calls.
void AdvanceFigureCursor(uint32_t& frame, uint32_t& timer, uint32_t frameCount = 2);
// Draws the figure with animation frame `frame` at (x, y). Nothing is drawn when the
// animation table has no such entry.
void DrawFigureCursor(int32_t x, int32_t y, uint32_t frame);
// Both in one: advances, then draws (the form the scenes use once per drawn frame).
void FigureCursor(int32_t x, int32_t y, uint32_t& frame, uint32_t& timer, uint32_t frameCount = 2);

// The pointer cursor of the setup and ranking scenes: a 45x35 picture from Misc1 (source
// x 0..45, y frame*35 .. frame*35+35), drawn keyed into Canvas.
//
// AdvancePointerCursor: on a call where the timer already stands at 6 or more it goes back to
// 0 and the frame advances (WrapIndex by 3); otherwise the timer is raised. So the pointer
// changes every 7 calls. A frame above 2 left by another animation draws its own picture
// until the next advance wraps it.
void AdvancePointerCursor(uint32_t& frame, uint32_t& timer);
void PointerCursor(int32_t x, int32_t y, uint32_t frame);

// Draws a four-glyph player name (glyph numbers of the small font, as the high-score table
// holds them) into Canvas from (x, y), one 19-pixel cell each. A glyph number with no cell
// in the small font image (a damaged "Score.dat") draws nothing; its place stays empty.
void DrawNameGlyphs(const int16_t name[4], int32_t x, int32_t y);
// Whether a glyph number has a cell in the small font image.
bool SmallGlyphDrawable(int32_t glyph);

// Draws a scene background (the whole 640x480 picture from (0,0)) into Canvas without colour
// key. A missing picture draws nothing.
void DrawBackground(Surface* picture);
// Draws Canvas onto the back buffer at (0,0) without colour key: the last thing a scene
// handler does in every call (unless its step says otherwise).
void PresentCanvas();
