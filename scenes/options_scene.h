// The options scene: the three sound options, the language and the two pages slide in, a
// figure cursor picks one, Enter or Left/Right toggles it (the language changes at once and is
// kept in "Olv2Ext.ini"), Enter on a page's line opens it, Escape slides them out; leaving
// saves the sound options to "Olv2Cfg.ini". The pages (the key and button bindings; the
// volume levels and the pad's layout) save to "Olv2Ext.ini" at each change.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// (OptionsRecord is the name of the sound options record itself, audio/options.h.)
struct OptionsSceneRecord {
  uint32_t step = 0;
  uint32_t cursor = 0;       // 0 music, 1 effects, 2 goal sound, 3 language, 4 controls, 5 volume
  uint32_t figureFrame = 0;  // not reset at step 0
  uint32_t figureTimer = 0;  // not reset at step 0
  int32_t labelX = 0;        // x of the labels, fixed point (pixels * 256)
  int32_t valueX = 0;        // x of the values, fixed point
  // The page over the lines: 0 none, 1 the controls (an action chosen, then the key or button
  // pressed is bound to it), 2 the volume levels and the pad's layout.
  uint32_t page = 0;
  uint32_t pageCursor = 0;  // the row of the page
  bool waiting = false;     // the controls page waits for the input to bind
};
extern OptionsSceneRecord OptionsScene;

void OptionsFrame();
void OptionsKey(uint32_t key, const KeyData& keyData);
