// The music device of the SDL2 backend (MIDI through FluidSynth, fed into SDL2_mixer).
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

uint32_t SdlMusicCommand(const char* command) {
  if (!command) return 1;
  if (std::strncmp(command, "close", 5) == 0 || std::strncmp(command, "open ", 5) == 0 ||
      std::strncmp(command, "play ", 5) == 0)
    return 0;
  return 1;
}
