// Application-wide state: the App record, the scene numbers, the current run and the fatal
// error every layer may end the program with.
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
  SceneEditor = 11,  // scenes of our own follow the design's numbers 0..10 (docs/scenes.md)
};
constexpr int16_t kSceneCount = SceneEditor + 1;

struct AppRecord {
  bool windowOpen = false;             // true while the platform's one window exists
  int32_t active = 0;                  // nonzero while the application is the active one
  const char* fatalMessage = nullptr;  // Shift-JIS text of a pending fatal error
  SceneId scene = SceneOpening;
  int16_t testPlay = 0;         // 1 a stage file from the command line, 2 the editor's stage or a link's
  char* testMapPath = nullptr;  // the whole command line in test play, null otherwise
  uint32_t frameInterval = 0;
  uint32_t lastTick = 0;
};
extern AppRecord App;

// The current run.
struct RunRecord {
  int32_t score = 0;
  int32_t lives = 0;
  int32_t stage = 0;         // 1-based
  int32_t child = 0;         // 0 or 1
  int32_t level = 0;         // 0 Easy, 1 Normal, 2 Hard
  int32_t speed = 0;         // 0 normal, 1 fast
  int32_t rankEligible = 0;  // 1 while no continue was used
  int32_t hiScore = 0;
};
extern RunRecord Run;

// Ends the program with a fatal message (Shift-JIS), shown once everything is released, and
// exit status 1. The program's entry installs the handler that does the release; without one
// the message goes to stderr and the program ends at once.
using FatalHandler = void (*)(const char* message);
void SetFatalHandler(FatalHandler handler);
[[noreturn]] void FatalError(const char* message);

// Fatal messages (Shift-JIS): the Japanese text, a line break, the same in English.
extern const char* const kMsgNoWindow;
extern const char* const kMsgNoDisplay;
extern const char* const kMsgNoMap;
