// The music device of an SDL2 build without a synthesizer (OLV2_MUSIC=none): no device, as
// on a system without a soundfont. Every command but "close all" fails, so the game plays on
// in silence and no track ever reports an end.
#include <cstdio>

#include "platform/music_command.h"
#include "platform/sdl2/audio.h"

void SdlMusicOpen(int) { std::fprintf(stderr, "This build plays no music.\n"); }
void SdlMusicClose() {}

uint32_t SdlMusicCommand(const char* command) {
  const MusicCommand c = ParseMusicCommand(command);
  return c.kind == MusicCommand::CloseAll ? 0 : 1;
}

void SdlMusicPoll() {}
void SdlMusicSetVolume(int) {}
int64_t SdlMusicLongestLockWaitNs() { return -1; }
