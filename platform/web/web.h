// The browser backend's shared pieces: its clock, and the start gate (browsers let sound
// begin only after the player's first click or key).
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// The backend's millisecond clock (performance.now, less the time spent behind the start
// cover, from a start value well above 15000).
uint32_t WebClockNow();
// The input script the backend plays when the address names none (set before the platform
// starts): a shared stage's solution, replayed as the headless --script replays it.
void WebUseScript(const std::string& script);
// 1 once the page's audio may play (the cover was dismissed, or autoplay is allowed).
bool WebAudioStarted();
// The earliest clock value at which the music wants the loop to look again (its next end),
// or 0 when nothing is due.
uint32_t WebMusicNextDue();
// The sound and music entries of the backend table (sound.cpp, music.cpp).
int WebSoundInit();
void WebSoundShutdown();
PlatformSound* WebSoundCreate(const PlatformPcmFormat& format, const void* pcm, uint32_t bytes);
void WebSoundRelease(PlatformSound* sound);
void WebSoundPlay(PlatformSound* sound);
void WebSoundStop(PlatformSound* sound);
void WebSoundRewind(PlatformSound* sound);
int WebSoundIsPlaying(PlatformSound* sound);
void WebSoundSetVolume(int level);  // 0..100, every effect
bool WebMusicPlay(const char* track, bool loops);
bool WebMusicRestart();
void WebMusicStop();
void WebMusicSetVolume(int level);  // 0..100 (sound.cpp, beside the effects' level)
// Music and sound hooks of the backend (music.cpp, sound.cpp).
void WebMusicPoll();
void WebMusicResume();  // after the cover: the current track continues where the clock is
