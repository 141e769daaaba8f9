/*
 * Boots the game in a temporary folder for scene tests and clears the global scene records around
 * each test, since those records outlive the fixture. A test calls Start with an ending town,
 * picks a scene with Enter, steps it with Frame and checks the traced lines through TakeTrace and
 * Count.
 */
#include "tests/scenes/after_play_fixture.h"

#include <filesystem>
#include <fstream>

#include "audio/options.h"
#include "base/app.h"
#include "game/field.h"
#include "game/play.h"
#include "game/stage.h"
#include "game/stage_text.h"
#include "scenes/continue.h"
#include "scenes/ending.h"
#include "scenes/highscores.h"
#include "scenes/nameentry.h"
#include "scenes/ranking.h"
#include "scenes/stageclear.h"
#include "scenes/title.h"

namespace fs = std::filesystem;

// The map is 24 columns by 15 rows with roads on rows 7 and 10. The child starts at column 4 of
// row 7 facing right, so the trigger at column 12 lies eight cells ahead on the same road.
std::string EndingTownText(const char* trigger) {
  std::string map;
  for (int row = 0; row < 15; ++row) map += "  " + std::string(24, row == 7 || row == 10 ? '=' : '.') + "\n";
  return "title おわり\n"
         "time 999\n"
         "legend\n  . 0 grass\n  = 15 road\nend\n"
         "map\n" +
         map +
         "end\n"
         "child 4 7 right\n"
         "father 1 10 right\n"
         "trigger " +
         std::string(trigger) + " 12 7\n";
}

void ResetScenesB() {
  StageClearState = StageClearRecord{};
  StageClearWipe = StageClearWipeRecord{};
  ContinueState = ContinueRecord{};
  RankingState = RankingRecord{};
  EndingState = EndingRecord{};
  NameEntry = NameEntryRecord{};
  Title = TitleRecord{};
  PlayState = PlayStateRecord{};
  PlayMode = PlayModeRecord{};
  StageOutcomeHook = nullptr;
  View = ViewRecord{};
  for (auto& level : HighScores)
    for (HighScoreEntry& e : level) e = HighScoreEntry{};
}

void ScenesBTest::SetUp() { ResetScenesB(); }

void ScenesBTest::Start(const std::string& endingTown) {
  // The filter turns down Ending.dat unless the caller passes kBuiltEndingTown; other non-empty
  // text is compiled into that file below, and empty text writes none.
  ASSERT_NO_FATAL_FAILURE(MakeGameFolder(
      "/tmp/olv2-scenes-b-XXXXXX", "Dat",
      [&](const std::string& name) { return name != "Ending.dat" || endingTown == kBuiltEndingTown; }, &dir_));
  WriteSoundSettings(dir_, 1, 1, 1);
  if (!endingTown.empty() && endingTown != kBuiltEndingTown) {
    StageData town;
    std::vector<tmq::Diag> diags;
    ASSERT_TRUE(tmq::ReadStageText(endingTown, dir_ + "/ending.txt", &town, nullptr, &diags))
        << (diags.empty() ? "" : tmq::FormatDiag(diags[0]));
    // The stream closes at the end of this block, so the file is complete before the game boots.
    const std::vector<uint8_t> bytes = WriteStage(town);
    std::ofstream out(fs::path(dir_) / "Dat" / "Ending.dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  ASSERT_NO_FATAL_FAILURE(BootTracedIn(dir_, trace_, game_));
  // Drops what booting traced, so a test's first take starts after it.
  TakeTrace();
}

void ScenesBTest::TearDown() {
  FreeStage();
  // Must come before the trace stops, so that shutdown is still traced.
  game_.reset();  // shuts the game down as the program does
  trace_.Stop();
  ResetScenesB();
  // ResetScenesB leaves App and Run alone, so they are cleared here.
  App = AppRecord{};
  ::Run = RunRecord{};
  LeaveGameFolder(dir_);
}

// Runs nothing itself; the scene takes effect with the next Frame.
void ScenesBTest::Enter(SceneId scene) { App.scene = scene; }

bool ScenesBTest::Frame() { return game_->RunFrames(1) == 1; }

std::vector<std::pair<int, std::string>> ScenesBTest::TakeTrace() { return trace_.Take(); }

int ScenesBTest::Count(const std::vector<std::pair<int, std::string>>& lines, const std::string& text) {
  return CountOf(lines, text);
}
