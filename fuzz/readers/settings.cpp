// "Olv2Cfg.ini" (LoadSettings), read from the saves folder (here the scratch folder). The
// input is the file. Whatever it holds, the options it gives are saved in the file's own
// form (three lines of 0 or 1, CR LF; any value other than 0 is on) and read back as saved.
#include <cstdio>
#include <string>

#include "audio/options.h"
#include "base/save_folder.h"
#include "fuzz/support/fuzz_support.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    fuzz::InScratchDir here;
    ResetSaveFolder();
    return SavePath("Olv2Cfg.ini");
  }();
  Check(path.compare(0, fuzz::ScratchDir().size(), fuzz::ScratchDir()) == 0);
  fuzz::WriteFile(path, data, size);
  const OptionsRecord before{0xDEAD0001u, 0xDEAD0002u, 0xDEAD0003u};
  Options = before;
  LoadSettings();
  const OptionsRecord loaded = Options;

  SaveSettings();
  char expected[128];
  const int n = std::snprintf(expected, sizeof expected, "BGM     = %d\r\nSE      = %d\r\nGoalSnd = %d\r\n",
                              loaded.bgmOn ? 1 : 0, loaded.seOn ? 1 : 0, loaded.goalSoundOn ? 1 : 0);
  const std::vector<uint8_t> saved = fuzz::ReadFile(path);
  Check(std::string(saved.begin(), saved.end()) == std::string(expected, size_t(n)));
  Options = OptionsRecord{};
  LoadSettings();
  Check(Options.bgmOn == (loaded.bgmOn ? 1u : 0u) && Options.seOn == (loaded.seOn ? 1u : 0u) &&
        Options.goalSoundOn == (loaded.goalSoundOn ? 1u : 0u));
  return 0;
}
