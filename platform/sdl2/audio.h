// The SDL2 backend's sound (sound.cpp) and music device (music.cpp), both on SDL2_mixer,
// the entries the backend table in sdl2.cpp points at.
#pragma once

#include <cstdint>

#include "platform/platform.h"

int SdlSoundInit();
void SdlSoundShutdown();
PlatformSound* SdlSoundCreate(const PlatformPcmFormat& format, const void* pcm, uint32_t bytes);
void SdlSoundRelease(PlatformSound* sound);
void SdlSoundPlay(PlatformSound* sound);
void SdlSoundStop(PlatformSound* sound);
void SdlSoundRewind(PlatformSound* sound);
int SdlSoundIsPlaying(PlatformSound* sound);

// The music device opens and closes with the sound device (the decoder converts the tracks
// to the mixer's frequency).
void SdlMusicOpen(int frequency);
void SdlMusicClose();
uint32_t SdlMusicCommand(const char* command);
// Called from the message pump: reports a track's natural end on the main thread.
void SdlMusicPoll();
