// The legend pages of the controls help: what each object and person of the town does, with
// its picture as the field draws it, and how far each child sees, drawn on a patch of town.
#pragma once

// The objects page (1) and the sight page (2), drawn into Canvas over the help's ground.
void DrawLegendPage(int page);
// Releases the legend's surfaces (shutdown).
void LegendRelease();
