// The headless backend's silent sound (sound.cpp) and music (music.cpp), the entries
// the backend table in headless.cpp points at. Both keep time on the virtual clock.
#pragma once

#include <cstdint>

#include "platform/platform.h"

int HeadlessSoundInit();
void HeadlessSoundShutdown();
PlatformSound* HeadlessSoundCreate(const PlatformPcmFormat& format, const void* pcm, uint32_t bytes);
void HeadlessSoundRelease(PlatformSound* sound);
void HeadlessSoundPlay(PlatformSound* sound);
void HeadlessSoundStop(PlatformSound* sound);
void HeadlessSoundRewind(PlatformSound* sound);
int HeadlessSoundIsPlaying(PlatformSound* sound);

bool HeadlessMusicPlay(const char* track, bool loops);
bool HeadlessMusicRestart();
void HeadlessMusicStop();
// Called from the message pump: reports a track's end once its length has passed.
void HeadlessMusicPoll();

// The virtual clock's present value in milliseconds.
uint32_t HeadlessClockNow();
