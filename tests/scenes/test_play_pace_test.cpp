// Test play of a link's stage on a clock that does not run exactly 20 ms a frame, as a real
// window's does not: a truck there turns at random, and the solution recorded from a won
// attempt still wins when the program replays it headless from the link; back in the editor
// the solution is kept only when it also wins replayed in process, and the editor says so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/app.h"
#include "base/random.h"
#include "game/cellobject.h"
#include "game/person.h"
#include "game/play.h"
#include "game/stage.h"
#include "game/stage_link.h"
#include "game/stage_slack.h"
#include "platform/headless/headless.h"
#include "platform/vk.h"
#include "scene_fixture.h"
#include "scenes/editor.h"
#include "scenes/editor_play.h"
#include "scenes/editor_texts.h"
#include "scenes/setup.h"
#include "tests/game/play_fixture.h"
#include "text/language.h"

#ifndef OLV2_PROGRAM
#error "OLV2_PROGRAM must name the built program"
#endif

namespace fs = std::filesystem;

namespace {

// The child walks right along its road to the goal; the father waits in a room of his own.
// The truck drives left along the middle road and, at its end, turns up or down by a draw of
// the random generator, long after the town has started and the captions over it have come
// and gone: toward the child's road, it follows the child and runs it over; to the other road,
// it goes round and comes back too late. `flip` puts the child's road below the truck's.
StageData RandomTruckStage(bool flip) {
  const std::vector<std::string> rows = {
      "########################",  //
      "#......................#",  // the child's road (the other road when flipped)
      "#.######################",  //
      "#......................#",  // the truck's road
      "#.######################",  //
      "#......................#",  // the other road (the child's when flipped)
      "########################",  //
      "#.######################",  // the father's room
      "########################",
  };
  StageData s = PlayTest::Town(rows);
  s.timeLimit = 40;
  const uint8_t road = flip ? 5 : 1;
  s.persons = {{PersonChild, 1, road, DirRight}, {PersonFather, 1, 7, DirRight}, {PersonTruck, 22, 3, DirLeft}};
  s.triggers = {{TriggerGoal, 22, road}};
  return s;
}

struct Replayed {
  int status = -1;
  std::string trace;
};

// The program itself, headless in a folder of its own, replaying `script` on the link's stage.
Replayed ReplayFromLink(const std::string& script, const std::string& link) {
  Replayed out;
  char templ[] = "/tmp/olv2-pace-XXXXXX";
  if (!mkdtemp(templ)) return out;
  const fs::path dir = templ, game = GameDir();
  fs::copy_file(OLV2_PROGRAM, dir / "olv2");
  fs::copy_file(game / "librzp2.so", dir / "librzp2.so");
  for (const char* sub : {"Bmp", "Dat", "Wav", "Midi"}) fs::create_directory_symlink(game / sub, dir / sub);
  std::ofstream(dir / "portable").flush();
  std::ofstream(dir / "solution.txt", std::ios::binary) << script;
  const std::string command = "cd '" + dir.string() +
                              "' && ./olv2 --headless --trace --frames 2000 --script solution.txt --stage-link '" +
                              link + "' 2>&1";
  if (FILE* p = popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, p)) out.trace += line;
    const int st = pclose(p);
    if (WIFEXITED(st)) out.status = WEXITSTATUS(st);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return out;
}

bool GoalBeforeAnyMiss(const std::string& trace) {
  const size_t goal = trace.find(" goal\n");
  return goal != std::string::npos && trace.substr(0, goal).find(" miss ") == std::string::npos;
}

class TestPlayPace : public SceneTest {
 protected:
  std::vector<uint32_t> late_ = {0};
  size_t frame_ = 0;

  // The link's test play from the setup to the end of the first attempt, each frame of it
  // `late[i]` ms after its due time in turn (the clock runs 20 + late[i] ms between frames);
  // `disturb`, when set, runs after the town's first frame. True when the attempt was won.
  bool PlayAttempt(const std::string& link, const std::vector<uint32_t>& late, const std::function<void()>& disturb) {
    late_ = late;
    PlayState = PlayStateRecord{};  // the play scene as the program starts it
    std::string error;
    EXPECT_TRUE(OpenStageLinkPlay(link, &error)) << error;
    // The setup's answers (the boy, normal speed) and the start, as a solution gives them.
    for (const auto step : {+[] { return ::Setup.step == 2; }, +[] { return ::Setup.step == 6; },
                            +[] { return App.scene == ScenePlay && PlayState.step == PlayStepReady; }}) {
      EXPECT_TRUE(PacedUntil(step, 600));
      // Pressed, and held for one frame, as a script presses a key.
      Press(vk::Return);
      Hold(vk::Return, true);
      PacedUntil([] { return false; }, 1);
      Hold(vk::Return, false);
    }
    int running = 0;
    const bool ended = PacedUntil(
        [&] {
          // After the town's first frame, when test play has seeded it.
          if (PlayState.step == PlayStepRunning && ++running == 2 && disturb) disturb();
          return PlayState.step == PlayStepMiss || PlayState.step == PlayStepGoalPrompt;
        },
        3000);
    EXPECT_TRUE(ended) << "the attempt did not end";
    return PlayState.step == PlayStepGoalPrompt;
  }
  // Frames at the pace until `done` holds; false when it never did in `limit` frames.
  template <class F>
  bool PacedUntil(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      HeadlessAdvanceClock(20 + late_[frame_++ % late_.size()]);
      game_->RunFrames(1);
    }
    return done();
  }
  // From the goal's prompt through the tally back to the editor, Enter held.
  void BackToTheEditor() {
    Hold(vk::Return, true);
    RunUntil([] { return App.scene == SceneEditor; }, 3000);
    Hold(vk::Return, false);
    ASSERT_EQ(App.scene, SceneEditor);
    game_->RunFrames(2);
  }
};

TEST_F(TestPlayPace, ARecordedSolutionReplaysFromItsLinkWhateverTheWindowsPace) {
  const struct {
    const char* name;
    std::vector<uint32_t> late;  // ms each frame runs after its due time, in turn
  } kPaces[] = {
      {"on time", {0}},
      {"a little late now and then", {0, 0, 3, 0, 1, 0, 0, 7}},
      {"late by uneven amounts", {4, 11, 2, 9, 0, 15, 6, 1, 13}},
      {"a frame held back at times", {0, 2, 40, 1, 0, 3, 0, 25, 0, 1}},
      {"always late", {17, 19, 18, 16}},
  };
  for (bool flip : {false, true}) {
    const std::vector<uint8_t> stage = WriteStage(RandomTruckStage(flip));
    const std::string link = tmq::EncodeStageLink({stage, ""});
    for (const auto& pace : kPaces) {
      SCOPED_TRACE(std::string(pace.name) + (flip ? ", flipped" : ""));
      ASSERT_NO_FATAL_FAILURE(Start());
      const bool won = PlayAttempt(link, pace.late, nullptr);
      if (flip) {
        // The draw that sends the truck after the child, whatever the pace.
        EXPECT_FALSE(won);
      } else {
        ASSERT_TRUE(won);
        ASSERT_NO_FATAL_FAILURE(BackToTheEditor());
        const std::string solution = TestPlaySolution();
        ASSERT_FALSE(solution.empty());
        EXPECT_TRUE(EditorSolved());
        EXPECT_EQ(Editor.message, int32_t(Ed::SolutionKept));
        const Replayed r = ReplayFromLink(solution, link);
        EXPECT_EQ(r.status, 0) << r.trace;
        EXPECT_TRUE(GoalBeforeAnyMiss(r.trace)) << r.trace;
      }
      TearDown();
    }
  }
}

// A won attempt whose town was disturbed from outside (its generator reseeded after its first
// frame, to a seed that sends the truck away) is not one its moves win again: the editor
// keeps no solution and says why, in either language.
TEST_F(TestPlayPace, ASolutionThatDoesNotReplayIsNotKept) {
  const StageData stage = RandomTruckStage(true);
  for (const int32_t language : {kLanguageJapanese, kLanguageEnglish}) {
    SCOPED_TRACE(LanguageAt(language).code);
    ASSERT_NO_FATAL_FAILURE(Start());
    SetCurrentLanguage(language);
    slack::Route still;  // no keys: the child walks to the goal by itself
    ASSERT_TRUE(slack::ParseRoute("wait step 3\n", &still, nullptr));
    uint32_t away = 1;
    while (away < 64 && !slack::Replay(stage, still, 0, away).won) ++away;
    ASSERT_LT(away, 64u) << "no seed sends the truck away";
    ASSERT_TRUE(PlayAttempt(tmq::EncodeStageLink({WriteStage(stage), ""}), {0}, [away] { SeedRandom(away); }));
    ASSERT_NO_FATAL_FAILURE(BackToTheEditor());
    RunUntil([] { return Editor.step == 2; }, 200);
    game_->RunFrames(30);  // the editor's picture faded in, the message still on
    Shot(std::string("editor_solution_not_kept_") + LanguageAt(language).code);
    EXPECT_FALSE(TestPlaySolution().empty());
    EXPECT_FALSE(EditorSolved());
    EXPECT_EQ(Editor.message, int32_t(Ed::SolutionNotReplayed));
    EXPECT_TRUE(Traced("test play's solution not kept: its replay ends in miss truck"));
    TearDown();
  }
}

}  // namespace
