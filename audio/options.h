// The three sound options and the settings file "Olv2Cfg.ini".
#pragma once

#include <cstdint>

struct OptionsRecord {
  uint32_t bgmOn = 0;
  uint32_t seOn = 0;
  uint32_t goalSoundOn = 0;
};
extern OptionsRecord Options;

void LoadSettings();
// Start-up: reads the settings file, or on a first start (no settings file in the save
// folder) turns all three options on and writes them there, so that a new player hears the
// game. A file that exists but cannot be read is left alone and read as LoadSettings does.
void LoadSettingsOrFirstStart();
// Writes the settings through a temporary file renamed over the old one: the options changed
// since they were last read or saved over the file as it is now (another game on the same
// files keeps what it saved there), the others as the file has them.
void SaveSettings();
// Saves the options when they differ from what was last read or saved (the program ends
// with changes not saved yet).
void SavePendingSettings();
