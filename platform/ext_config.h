// The player's settings beyond the three sound switches: key bindings, gamepad buttons,
// volume levels and the window's placement, kept in "Olv2Ext.ini" in the save folder.
//
//   [keys]               action = key, key ...   (key names of platform/keys.h)
//   Confirm = Enter, J
//   [pad]                button = action          (PadA ... PadRight)
//   PadA = Confirm
//   [volume]             master, music, effects = 0..100
//   [window]             x, y, width, height, fullscreen (0 or 1)
//
// A line that cannot be used is ignored with a message naming its number and what was
// expected; the default stays. Nothing configured means the keys of the game as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys.h"

enum Action : int {
  ActUp,
  ActDown,
  ActLeft,
  ActRight,
  ActTurn,
  ActSlot1,
  ActSlot2,
  ActSlot3,
  ActUse,
  ActPause,
  ActGiveUp,
  ActConfirm,
  ActBack,
  ActErase,
  ActHelp,
  ActVolumeDown,
  ActVolumeUp,
  ActFastForward,  // held: play runs four times as fast
  kActionCount
};

struct ActionInfo {
  const char* name;       // as written in [keys] and [pad]
  int gameKey;            // the virtual key the game expects for it
  std::vector<int> keys;  // default keys
};
const ActionInfo& ActionOf(int action);
// The action named `name` (case-insensitive), or -1.
int ActionFromName(const std::string& name);

struct ExtConfig {
  // Keys of each action; an action whose keys were not configured keeps its defaults.
  std::vector<int> keys[kActionCount];
  bool keysSet[kActionCount] = {};
  int padAction[kPadButtonCount];  // action of each button, -1 none
  int master = 100, music = 100, effects = 100;
  // The window's placement; `hasWindow` once saved. Line numbers for later messages.
  bool hasWindow = false;
  int x = 0, y = 0, width = 0, height = 0;
  bool fullscreen = false;
  int sizeLine = 0;

  ExtConfig();
};

// Reads settings text over the defaults; each ignored line adds "line N: ..." to `messages`.
void ParseExtConfig(const std::string& text, ExtConfig* config, std::vector<std::string>* messages);
// The text of a settings file holding every value of `config`.
std::string FormatExtConfig(const ExtConfig& config);

// `text` with each setting given its value: its last line in its section is replaced, or a
// line is added at the section's end (or in a new section). Every other line, comments and
// lines the game could not use included, stays as the player wrote it.
struct ExtSetting {
  std::string section, name, value;  // section and name in lower case
};
std::string UpdateExtText(const std::string& text, const std::vector<ExtSetting>& settings);

// ---- The settings of the running program -------------------------------------------------

// Reads "Olv2Ext.ini" from the save folder (writing one with the defaults when there is
// none), reports its bad lines on stderr and sets up the key mapping and volume. Called once,
// after the program has moved to its own folder.
void PlatformLoadExtConfig();
// Uses `config` as the running settings (tests); nothing is read or written.
void PlatformUseExtConfig(const ExtConfig& config);
const ExtConfig& PlatformExtConfig();
// Writes the settings back when the program changed them (volume, window placement).
void PlatformSaveExtConfig();

// The game key a physical code stands for (0: none), from the running settings.
int PlatformMapInput(int code);
// The master volume `steps` tens away from the last one asked for (0..100); the change itself
// comes with its PM_VOLUME message, in the order of the other input.
int PlatformVolumeRequest(int steps);
// Sets the master volume; traced as "volume N".
void PlatformSetMasterVolume(int level);
// Both at once (tests).
void PlatformVolumeStep(int steps);
// Counts the volume keys pressed so far (the window shows the level for a while after each).
uint32_t PlatformVolumeChangeCount();
// The physical codes that give game key `gameKey` (for held keys and the controls help).
const std::vector<int>& PlatformInputSources(int gameKey);
// Hands effective levels 0..100 to the backend (platform.cpp).
void PlatformApplyVolume(int music, int effects);
// The window's placement as the windowed backend last saw it.
void PlatformRememberWindow(int x, int y, int width, int height, bool fullscreen);
