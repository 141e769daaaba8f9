// Application-wide state: the App record, the scene numbers and the current run.
#pragma once

#include <cstdint>
#include <string>

enum SceneId : int16_t {
  SceneOpening = 0,
  SceneTitle = 1,
  SceneSetup = 2,
  SceneOptions = 3,
  ScenePlay = 4,
  SceneStageClear = 5,
  SceneContinue = 6,
  SceneNameEntry = 7,
  SceneRanking = 8,
  SceneEnding = 9,
  SceneQuit = 10,
};

struct AppState {
  void* hwnd = nullptr;      // nonzero while the main window exists
  void* instance = nullptr;
  int32_t active = 0;        // nonzero while the application is the active one
  const char* fatalMessage = nullptr;  // Shift-JIS text of a pending fatal error
  int16_t scene = SceneOpening;
  int16_t testPlay = 0;
  char* testMapPath = nullptr;  // 256 bytes in test play, null otherwise
  uint32_t frameInterval = 0;
  uint32_t lastTick = 0;
};
extern AppState App;

// The current run.
struct RunState {
  int32_t score = 0;
  int32_t lives = 0;
  int32_t stage = 0;        // 1-based
  int32_t child = 0;        // 0 or 1
  int32_t level = 0;        // 0 Easy, 1 Normal, 2 Hard
  int32_t speed = 0;        // 0 normal, 1 fast
  int32_t rankEligible = 0; // 1 while no continue was used
  int32_t hiScore = 0;
};
extern RunState Run;

// Entry: the whole program after the platform has started. `commandLine` is the text the
// program was started with (arguments that are not options, joined by single blanks, a
// relative stage path already made absolute). Returns the exit code.
int WinMain(const std::string& commandLine);

// A non-empty command line starts test play at the setup scene with that stage file
// (at most 255 characters kept, unchanged).
void EnterTestPlay(const std::string& commandLine);
int CreateMainWindow();
void DestroyMainWindow();
// Handles one window message; returns the message result.
intptr_t WindowProc(uint32_t message, uint32_t wParam, uint32_t lParam);
// Runs one frame if 20 ms have passed since the last one; returns 1 when a frame ran.
int FrameTick();
void DispatchKey(uint32_t key, uint32_t keyData);
[[noreturn]] void FatalError(const char* message);
void Shutdown();
void GetExeDirectory(const char* path, char* directory);

// Fatal messages (Shift-JIS).
extern const char* const kMsgNoWindow;
extern const char* const kMsgNoDisplay;
extern const char* const kMsgNoMap;
