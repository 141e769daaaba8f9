// The scene and key tables: which handler runs each frame for App.scene, and which key
// handler a key press goes to.
#pragma once

#include <cstdint>

#include "base/app.h"
#include "platform/platform.h"

using SceneHandler = void (*)();
using KeyHandler = void (*)(uint32_t key, const KeyData& keyData);

struct SceneEntry {
  SceneId scene;       // the row's own scene number (checked at compile time)
  SceneHandler frame;  // runs every frame; null: nothing runs
  KeyHandler keys;     // null: keys are ignored
};

// Indexed by scene number, kSceneCount rows (SceneQuit has no handler: the frame loop
// destroys the window).
extern const SceneEntry kSceneTable[kSceneCount];
