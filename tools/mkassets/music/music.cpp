// Group "music": compiles every score assets/music/NAME.score into Midi/NAME.mid.
// The game plays twelve tracks; each must have its score.
#include <algorithm>
#include <filesystem>
#include <set>

#include "common/mkassets.h"
#include "music/score.h"

namespace {

// Each name is matched against a score's stem letter for letter, capitals included, and is also
// the name of the file written in Midi.
const char* const kTracks[] = {
    "Logo", "opening", "m_select", "Config",   "Hi_Score", "bStart",
    "Main", "sclear",  "Miss",     "continue", "Ending",   "Staff",
};

// Both directions are checked: a score whose stem is not in kTracks goes to mk::Fail inside the
// loop, and a track left without a score does so after it. Scores handled before a failing one
// have already been written.
void BuildMusic(const std::string& assetsDir, const std::string& gameDir) {
  namespace fs = std::filesystem;
  const fs::path src = fs::path(assetsDir) / "music";
  std::vector<fs::path> scores;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(src, ec))
    if (e.is_regular_file() && e.path().extension() == ".score") scores.push_back(e.path());
  if (ec) mk::Fail("cannot read " + src.string() + ": " + ec.message());
  // Directory iteration has no defined order, so sorting fixes which score is compiled, and
  // reported, first.
  std::sort(scores.begin(), scores.end());

  std::set<std::string> built;
  for (const fs::path& p : scores) {
    const std::string stem = p.stem().string();
    if (std::find(std::begin(kTracks), std::end(kTracks), stem) == std::end(kTracks))
      mk::Fail(p.string() + " is not one of the game's music tracks");
    music::Song song;
    std::string error;
    if (!music::Compile(mk::ReadTextFile(p.string()), p.filename().string(), song, error)) mk::Fail(error);
    mk::WriteFile((fs::path(gameDir) / "Midi" / (stem + ".mid")).string(), music::WriteSmf(song));
    built.insert(stem);
  }
  for (const char* t : kTracks)
    if (!built.count(t)) mk::Fail("no score for Midi/" + std::string(t) + ".mid in " + src.string());
}

}  // namespace

MKASSETS_GROUP(music, BuildMusic);
