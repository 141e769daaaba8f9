// Start-up loading: the palette, the colour tables, the surface catalogue in its fixed order,
// the glyph and caption sets, the high scores, the settings and the animation and tile
// tables; then the first scene and the frame clock.
#pragma once

void StartupLoad();
