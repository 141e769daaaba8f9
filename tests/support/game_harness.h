// Test harness: the real game on the headless backend, in the build's game folder.
//
//   GameHarness game;            // platform started headless, cwd = game folder
//   game.Boot();                 // window, display, sound, start-up loading (like the program)
//   game.RunFrames(10);          // ten frames of FrameTick, 20 ms apart on the virtual clock
//   game.Press(vk::Return);      // a key press, dispatched before the next frame
//   game.Shot("/tmp/x.png");     // the last frame as a PNG
//
// Tests that need no data can use GameHarness with Boot(false): only the window and display.
#pragma once

#include <string>
#include <vector>

#include "platform/headless/headless.h"

class GameHarness {
 public:
  explicit GameHarness(const std::vector<std::string>& extraArgs = {});
  ~GameHarness();
  // Creates the window and display; with `load`, also runs the sound set-up and StartupLoad.
  void Boot(bool load = true);
  // Runs frames as the message loop would: messages first, then FrameTick once 20 ms passed.
  // Returns the number of frames that ran (stops early when the window was destroyed).
  int RunFrames(int frames);
  // Runs frames until `done` holds, at most `limit`, stopping early when no frame could run
  // (the window has gone); returns the frames run.
  template <class F>
  int RunUntil(F done, int limit) {
    int n = 0;
    while (n < limit && !done() && RunFrames(1) == 1) ++n;
    return n;
  }
  // Handles every queued message now (keys are dispatched to the current scene).
  void PumpMessages();
  void Press(int vkey);
  void Hold(int vkey, bool down);
  bool Shot(const std::string& pngPath) const;
  const HeadlessFrame& Frame() const { return HeadlessLastFrame(); }
  bool WindowAlive() const;
};

// The build's game folder (data set, librzp2.so).
std::string GameDir();

// Empties the message queue; true when it held the quit message, whose value (the program's
// exit status) goes to *code.
bool DrainForQuit(uint32_t* code);
