// Background music: MIDI tracks by number, played by the platform's music service.
#pragma once

#include <cstdint>

// The tracks, by the number the game plays them under (files Midi\*.mid); 6 has no file.
enum : int32_t {
  kMusicLogo = 1,        // Logo.mid: the maker's logo, followed by the logo voice
  kMusicOpening = 2,     // opening.mid: opening, title menu, after the ending (loops)
  kMusicSetup = 3,       // m_select.mid: game setup (loops)
  kMusicOptions = 4,     // Config.mid
  kMusicHighScores = 5,  // Hi_Score.mid: name entry and ranking (loops)
  kMusicReady = 7,       // bStart.mid: the look around before a stage (loops)
  kMusicPlay = 8,        // Main.mid (loops)
  kMusicStageClear = 9,  // sclear.mid
  kMusicMiss = 10,       // Miss.mid
  kMusicContinue = 11,   // continue.mid
  kMusicEnding = 12,     // Ending.mid: the walk home
  kMusicStaff = 13,      // Staff.mid: the staff roll
};

// Stops the current track and, when music is on, plays track `track` (1..13) from its start,
// to be told of its natural end.
void PlayMusic(int32_t track);
// The current track (the one last passed to PlayMusic) reached its end (PM_MUSICNOTIFY):
// the looping tracks start again from the first note, the logo tune's end brings the logo
// voice.
void OnMusicEnd();
