// The game setup: which child, which level, which speed, each an animated question with
// its answers; then the play scene at stage 1. In test play the level question is skipped.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct SetupRecord {
  uint32_t step = 0;
  uint32_t animFrame = 0;  // shared by the face highlight and the answer pointer
  uint32_t animTimer = 0;
};
extern SetupRecord Setup;

void SetupFrame();
void SetupKey(uint32_t key, const KeyData& keyData);
