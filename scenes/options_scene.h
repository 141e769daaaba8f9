// The options scene: the three sound options and the language slide in, a figure cursor
// picks one, Enter or Left/Right toggles it (the language changes at once and is kept in
// "Olv2Ext.ini"), Escape slides them out; leaving saves the sound options to "Olv2Cfg.ini".
#pragma once

#include <cstdint>

#include "platform/platform.h"

// (OptionsRecord is the name of the sound options record itself, audio/options.h.)
struct OptionsSceneRecord {
  uint32_t step = 0;
  uint32_t cursor = 0;       // 0 music, 1 effects, 2 goal sound, 3 language
  uint32_t figureFrame = 0;  // not reset at step 0
  uint32_t figureTimer = 0;  // not reset at step 0
  int32_t labelX = 0;        // x of the labels, fixed point (pixels * 256)
  int32_t valueX = 0;        // x of the values, fixed point
};
extern OptionsSceneRecord OptionsScene;

void OptionsFrame();
void OptionsKey(uint32_t key, const KeyData& keyData);
