// Background music: MIDI tracks by number, started through the music device's commands.
#pragma once

#include <cstdint>

// Stops the current track and, when music is on, opens and plays track `track` (1..13).
void PlayMusic(int32_t track);
// The current track (the one last passed to PlayMusic) reached its end (the device's
// notify message): the looping tracks start again, the logo tune's end brings the logo voice.
void OnMusicEnd();
