// Group "sounds": every WAV file of the game, built from the recipes under assets/sounds/.
// A recipe's path names its output: assets/sounds/Wav/voice/Child1/hai.snd makes
// <game>/Wav/voice/Child1/hai.wav. Files included with `use` end in .inc.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/mkassets.h"
#include "sounds/recipe.h"
#include "sounds/synth.h"
#include "sounds/wav.h"

namespace mk::snd {

// The 29 sounds the game loads at start-up, in the order of their ids.
const char* const kGameSounds[29] = {
    "Wav/Score.wav",
    "Wav/Item.wav",
    "Wav/Select.wav",
    "Wav/Decide.wav",
    "Wav/Pause.wav",
    "Wav/1up.wav",
    "Wav/River.wav",
    "Wav/Sign.wav",
    "Wav/Drug.wav",
    "Wav/Trick.wav",
    "Wav/Found.wav",
    "Wav/ManHole.wav",
    "Wav/Abductor.wav",
    "Wav/Truck.wav",
    "Wav/Accel.wav",
    "Wav/Begin.wav",
    "Wav/voice/Vemo.wav",
    "Wav/voice/Yoh.wav",
    "Wav/voice/Child1/hai.wav",
    "Wav/voice/Child1/itteki.wav",
    "Wav/voice/Child2/hai.wav",
    "Wav/voice/Child2/itteki.wav",
    "Wav/voice/Child1/otto.wav",
    "Wav/voice/Child2/otto.wav",
    "Wav/voice/Child1/papa.wav",
    "Wav/voice/Child2/papa.wav",
    "Wav/voice/Child1/tada.wav",
    "Wav/voice/Child2/tada.wav",
    "Wav/voice/k_9open.wav",
};

namespace {

void BuildSounds(const std::string& assetsDir, const std::string& gameDir) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(assetsDir) / "sounds";
  if (!fs::is_directory(root)) Fail("no folder " + root.string());
  std::vector<fs::path> recipes;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".snd") recipes.push_back(e.path());
  std::sort(recipes.begin(), recipes.end());

  std::set<std::string> made;
  for (const fs::path& path : recipes) {
    const std::string rel = fs::relative(path, root).replace_extension(".wav").generic_string();
    const Recipe recipe = ParseRecipe(ReadTextFile(path.string()), path.string(), root.string());
    const std::vector<float> samples = Render(recipe, SpeakWithEspeak);
    WriteFile((fs::path(gameDir) / rel).string(), EncodeWav(ToPcm16(samples), kRate));
    made.insert(rel);
  }
  for (const char* need : kGameSounds)
    if (!made.count(need))
      Fail("no recipe for " + std::string(need) + " (expected " + (root / need).replace_extension(".snd").string() +
           ")");
}

}  // namespace

}  // namespace mk::snd

MKASSETS_GROUP(sounds, mk::snd::BuildSounds);
