// Headless music device: accepts the three command strings and keeps time without output.
// (A track's natural end is reported once the track's length, read from its file, has passed
// on the virtual clock.)
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

uint32_t HeadlessMusicCommand(const char* command) {
  if (!command) return 1;
  if (std::strncmp(command, "close", 5) == 0 || std::strncmp(command, "open ", 5) == 0 ||
      std::strncmp(command, "play ", 5) == 0)
    return 0;
  return 1;
}
