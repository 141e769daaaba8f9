// The SDL2 backend's sound (sound.cpp) and music device (music.cpp), both on SDL2_mixer,
// the entries the backend table in sdl2.cpp points at.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// Opens the sound device; without one, says once on stderr that the game plays without sound
// and returns 0.
int SdlSoundInit();
void SdlSoundShutdown();
// Forgets that the missing device was said (tests, which try several).
void SdlSoundForgetSaid();
// How many voices the effects mixer goes through (tests: released sounds give theirs back).
size_t SdlSoundVoiceSlots();
PlatformSound* SdlSoundCreate(const PlatformPcmFormat& format, const void* pcm, uint32_t bytes);
void SdlSoundRelease(PlatformSound* sound);
void SdlSoundPlay(PlatformSound* sound);
void SdlSoundStop(PlatformSound* sound);
void SdlSoundRewind(PlatformSound* sound);
int SdlSoundIsPlaying(PlatformSound* sound);
// Volume levels 0..100: every effect (sound.cpp), the music (music.cpp).
void SdlSoundSetVolume(int level);
void SdlMusicSetVolume(int level);

// The music device opens and closes with the sound device (the decoder converts the tracks
// to the mixer's frequency).
void SdlMusicOpen(int frequency);
void SdlMusicClose();
bool SdlMusicPlay(const char* track, bool loops);
bool SdlMusicRestart();
void SdlMusicStop();
// Called from the message pump: reports a track's natural end on the main thread.
void SdlMusicPoll();
