// "Score.dat" (LoadHighScores), read from the saves folder (here the scratch folder). The
// input is the file. Any file gives a table: 18 entries from the first 216 bytes, zeros for
// what a short file lacks. Saving that table and reading it back gives the same table, a new
// score is placed by the table's order, and a password line can be made for every entry.
#include "scenes/highscores.h"

#include <cstring>
#include <string>

#include "base/app.h"
#include "base/save_folder.h"
#include "fuzz/support/fuzz_support.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Decided inside the scratch folder (which holds no "portable"), so the saves folder is
  // the per-user one, which XDG_DATA_HOME puts in the scratch folder.
  static const std::string path = [] {
    fuzz::InScratchDir here;
    ResetSaveFolder();
    return SavePath(kScoreFile);
  }();
  Check(path.compare(0, fuzz::ScratchDir().size(), fuzz::ScratchDir()) == 0);
  fuzz::WriteFile(path, data, size);
  std::memset(HighScores, 0x5A, sizeof HighScores);
  Check(LoadHighScores() == (size >= kScoreFileBytes ? 1 : 0));

  HighScoreEntry loaded[kHighScoreLevels][kHighScorePlaces];
  std::memcpy(loaded, HighScores, sizeof loaded);
  Check(SaveHighScores() == 1);
  const std::vector<uint8_t> saved = fuzz::ReadFile(path);
  Check(saved.size() == kScoreFileBytes);
  for (size_t i = 0; i < kScoreFileBytes; ++i) Check(saved[i] == (i < size ? data[i] : 0));
  std::memset(HighScores, 0, sizeof HighScores);
  Check(LoadHighScores() == 1 && std::memcmp(loaded, HighScores, sizeof loaded) == 0);

  for (const auto& level : HighScores)
    for (const HighScoreEntry& e : level) (void)PasswordNumber(e.name, e.score);

  // A score equal to an entry's lands on or behind it; a place is given only when the score
  // reaches the sixth.
  Run.level = size ? int32_t(data[0] % 4) : 0;
  Run.score =
      size >= 8
          ? int32_t(uint32_t(data[4]) | uint32_t(data[5]) << 8 | uint32_t(data[6]) << 16 | uint32_t(data[7]) << 24)
          : 0;
  const int32_t place = InsertHighScore();
  if (Run.level >= kHighScoreLevels || Run.score < loaded[Run.level][kHighScorePlaces - 1].score) {
    Check(place == kNotRanked);
  } else {
    Check(place >= 0 && place < kHighScorePlaces && HighScores[Run.level][place].score == Run.score);
  }
  return 0;
}
