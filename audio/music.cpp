#include "audio/music.h"

#include "audio/options.h"
#include "audio/sound.h"
#include "base/filesys.h"
#include "platform/platform.h"

namespace {

int32_t g_track = 0;  // the track last passed to PlayMusic

// The name of each track's file (Midi\<name>.mid); the platform finds the file by it.
const char* TrackName(int32_t track) {
  static const char* const names[14] = {
      nullptr,  "Logo", "opening", "m_select", "Config",   "Hi_Score", nullptr,
      "bStart", "Main", "sclear",  "Miss",     "continue", "Ending",   "Staff",
  };
  return track >= 1 && track <= 13 ? names[track] : nullptr;
}

// The tracks the end of which starts them again (OnMusicEnd): the player is told so up front.
bool TrackLoops(int32_t track) {
  switch (track) {
    case kMusicOpening:
    case kMusicSetup:
    case kMusicHighScores:
    case kMusicReady:
    case kMusicPlay: return true;
    default: return false;
  }
}

}  // namespace

void PlayMusic(int32_t track) {
  g_track = track;
  PlatformMusicStop();
  if (!Options.bgmOn) return;
  PlatformTrace("music %d", track);
  if (const char* name = TrackName(track)) PlatformMusicPlay(name, TrackLoops(track));
}

void OnMusicEnd() {
  if (g_track == kMusicLogo) PlaySound(SndLogo);
  else if (TrackLoops(g_track)) PlatformMusicRestart();
}
