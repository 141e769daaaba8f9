// The scene and key tables: which handler runs each frame for App.scene, and which key
// handler a key press goes to.
#pragma once

#include <cstdint>

using SceneHandler = void (*)();
using KeyHandler = void (*)(uint32_t key, uint32_t keyData);

struct SceneEntry {
  SceneHandler frame;  // runs every frame; null: nothing runs
  KeyHandler keys;     // null: keys are ignored
};

// Indexed by scene number 0..10 (SceneQuit has no handler: the frame loop destroys the window).
extern const SceneEntry kSceneTable[11];
