// The screen palette: loading, switching, fades to and from black, and the nearest-colour
// lookup against the palette loaded at start-up.
#pragma once

#include <cstdint>

int LoadPalette(const char* containerPath);
void ReloadPalette(const char* containerPath, int32_t number);
void LoadBlendTables(const char* path);
uint8_t NearestColour(uint8_t red, uint8_t green, uint8_t blue);
void SetFadeSpeed(int32_t step);
void BeginFadeOut();
void BeginFadeIn();
// One step per frame; 1 once the fade had already finished (nothing written then).
int FadeOutStep();
int FadeInStep();
