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
// Writes the settings through a temporary file renamed over the old one.
void SaveSettings();
