// Background music: MIDI tracks by number, started through the music device's commands.
#pragma once

#include <cstdint>

// Stops the current track and, when music is on, opens and plays track `track` (1..13).
void PlayMusic(int32_t track);
// The current track reached its end (the device's notify message).
void OnMusicEnd();
// The track last passed to PlayMusic.
int32_t CurrentMusicTrack();
