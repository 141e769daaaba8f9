#include "audio/music.h"

#include <string>

#include "audio/options.h"
#include "audio/sound.h"
#include "base/filesys.h"
#include "platform/platform.h"

namespace {

int32_t g_track = 0;  // the track last passed to PlayMusic

const char* TrackFile(int32_t track) {
  static const char* const files[14] = {
      nullptr,
      "Midi\\Logo.mid",
      "Midi\\opening.mid",
      "Midi\\m_select.mid",
      "Midi\\Config.mid",
      "Midi\\Hi_Score.mid",
      nullptr,
      "Midi\\bStart.mid",
      "Midi\\Main.mid",
      "Midi\\sclear.mid",
      "Midi\\Miss.mid",
      "Midi\\continue.mid",
      "Midi\\Ending.mid",
      "Midi\\Staff.mid",
  };
  return track >= 1 && track <= 13 ? files[track] : nullptr;
}

}  // namespace

void PlayMusic(int32_t track) {
  g_track = track;
  // The device gets the full path: the current directory (the program's), then the file.
  const char* file = TrackFile(track);
  std::string full;
  if (file) {
    const std::string dir = fsys::CurrentFolder();
    if (!dir.empty()) full = dir + "\\" + file;
  }
  PlatformMusicCommand("close all");
  if (!Options.bgmOn) return;
  PlatformTrace("music %d", track);
  if (full.empty()) return;
  PlatformMusicCommand(("open " + full + " type sequencer alias BGM").c_str());
  PlatformMusicCommand("play BGM from 0 notify");
}

void OnMusicEnd() {
  switch (g_track) {
    case kMusicLogo: PlaySound(SndLogo); break;
    case kMusicOpening:
    case kMusicSetup:
    case kMusicHighScores:
    case kMusicReady:
    case kMusicPlay: PlatformMusicCommand("play BGM from 0 notify"); break;
    default: break;
  }
}
