// The slack measured in process (game/stage_slack.h): the route read from a solution script;
// its figure for shipped stages against the scripted runs of tests/stages/slack.cmake, run
// here on the same stage and solution; the measurement run in small slices gives the same
// figure as at once; and the game's state is as it was after a measurement, with nothing of it
// traced.
#include "game/stage_slack.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "audio/options.h"
#include "base/app.h"
#include "base/clock_lead.h"
#include "base/random.h"
#include "game/field.h"
#include "game/play.h"
#include "platform/vk.h"
#include "tests/game/play_fixture.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

StageData ShippedStage(const std::string& level, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "Maps/%s/Stage%02d.tmq", level.c_str(), n);
  std::vector<uint8_t> bytes;
  StageData s;
  EXPECT_TRUE(ReadStageFile(name, &bytes)) << name;
  EXPECT_TRUE(ParseStage(bytes.data(), bytes.size(), &s, nullptr)) << name;
  return s;
}

std::string SolutionPath(const std::string& level, int n, const char* kind = "") {
  char path[512];
  std::snprintf(path, sizeof path, "%s/assets/stages/%s/Stage%02d%s.solution", OLV2_SOURCE_DIR, level.c_str(), n, kind);
  return path;
}

// The scripted measure: slack.cmake on the built game, its "slack D" figure.
int ScriptedSlack(const std::string& level, int n, int child, const std::string& script, int upTo) {
  const std::string work = "/tmp/olv2_slack_test_" + std::to_string(getpid());
  const std::string command = std::string(OLV2_CMAKE) + " -DOLV2=./olv2 -DSTAGE=Maps/" + level + "/Stage" +
                              (n < 10 ? "0" : "") + std::to_string(n) + ".tmq -DSCRIPT=" + script +
                              " -DCHILD=" + std::to_string(child) + " -DMEASURE=" + std::to_string(upTo) +
                              " -DWORK=" + work + " -P " + OLV2_SOURCE_DIR + "/tests/stages/slack.cmake 2>&1";
  std::system(("mkdir -p " + work).c_str());
  FILE* p = popen(command.c_str(), "r");
  std::string out;
  char buffer[512];
  while (p && std::fgets(buffer, sizeof buffer, p)) out += buffer;
  if (p) pclose(p);
  std::system(("rm -rf " + work).c_str());
  const size_t at = out.find(" slack ");
  EXPECT_NE(at, std::string::npos) << out;
  return at == std::string::npos ? -2 : std::atoi(out.c_str() + at + 7);
}

}  // namespace

TEST(StageSlackRoute, ReadsTheSetupAnswersAndTheRouteAfterTheStart) {
  const std::string script =
      "# frames 900\n"
      "wait scene 2\n+40 press Right\n+60 press Enter\n+119 press Right\n+120 press Enter\n"
      "wait scene 4\n+20 press Enter\nwait step 3\n"
      "+0 down Left   # a comment\n+12 up Left\nwait child 3 4\n+2 press Space\n";
  slack::Route r;
  std::string error;
  ASSERT_TRUE(slack::ParseRoute(script, &r, &error)) << error;
  EXPECT_EQ(r.child, 1);
  EXPECT_EQ(r.speed, 1);
  EXPECT_EQ(r.frames, 900u);
  ASSERT_EQ(r.items.size(), 4u);
  EXPECT_EQ(r.items[0].kind, slack::Route::Down);
  EXPECT_EQ(r.items[0].key, int(vk::Left));
  EXPECT_EQ(r.items[1].offset, 12u);
  EXPECT_EQ(r.items[2].kind, slack::Route::Wait);
  EXPECT_EQ(r.items[2].text, "child 3 4");
  EXPECT_EQ(r.items[3].kind, slack::Route::Press);
  EXPECT_EQ(r.items[3].key, int(vk::Space));
}

TEST(StageSlackRoute, RefusesWhatItCannotReplay) {
  const struct {
    const char* script;
    const char* why;
  } kCases[] = {
      {"wait scene 2\n+60 press Enter\n", "no 'wait step 3'"},
      {"wait step 3\n120 down Left\n", "only +N lines"},
      {"wait step 3\n+1 hold Left\n", "unknown action"},
      {"wait step 3\n+1 down NoSuchKey\n", "cannot be replayed"},
      {"wait step 3\n+1 down PadA\n", "cannot be replayed"},
  };
  for (const auto& c : kCases) {
    slack::Route r;
    std::string error;
    EXPECT_FALSE(slack::ParseRoute(c.script, &r, &error)) << c.script;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.script << " -> " << error;
  }
}

class StageSlackTest : public PlayTest {};

// Two stages whose routes wait on the child (one lost to being seen, one to a truck), and a
// girl's route: the figure is the scripted runs' figure.
TEST_F(StageSlackTest, EqualsTheScriptedMeasure) {
  const struct {
    const char* level;
    int stage;
    int child;
    const char* kind;
  } kCases[] = {{"Easy", 10, 0, ""}, {"Hard", 12, 0, ""}, {"Hard", 14, 1, ".girl"}};
  for (const auto& c : kCases) {
    const std::string script = SolutionPath(c.level, c.stage, c.kind);
    slack::Route route;
    std::string error;
    ASSERT_TRUE(slack::ParseRoute(ReadAll(script), &route, &error)) << error;
    route.child = c.child;
    const slack::Result in = slack::MeasureSlack(ShippedStage(c.level, c.stage), route, 60, 1);
    EXPECT_FALSE(in.allWon);
    EXPECT_EQ(in.slack, ScriptedSlack(c.level, c.stage, c.child, script, 60)) << c.level << " " << c.stage;
  }
}

TEST_F(StageSlackTest, SlicesGiveTheFigureOfOneRunAndTheGameIsGivenBack) {
  const StageData stage = ShippedStage("Easy", 10);
  slack::Route route;
  ASSERT_TRUE(slack::ParseRoute(ReadAll(SolutionPath("Easy", 10)), &route, nullptr));
  const slack::Result whole = slack::MeasureSlack(stage, route, 40, 1);
  // The game as a scene leaves it, with a stage of its own loaded.
  LoadStageData(PlayTest::Box(4, 3));
  ::Run.child = 0;
  ::Run.speed = 0;
  ::Run.lives = 2;
  ::Run.score = 700;
  View.scrollX = 5;
  PlayState.step = PlayStepReady;
  SeedRandom(1234);
  ClockLead = 40;
  Options.seOn = 1;
  Events();
  slack::Measure m;
  m.Begin(stage, route, 40, 1);
  int slices = 0;
  while (!m.Step(97)) {
    ++slices;
    EXPECT_EQ(m.Delay() <= 40u, true);
  }
  EXPECT_GT(slices, 10);
  EXPECT_TRUE(m.Done());
  EXPECT_EQ(m.Slack(), whole.slack);
  EXPECT_EQ(m.LostTo(), whole.lostTo);
  EXPECT_EQ(::Run.lives, 2);
  EXPECT_EQ(::Run.score, 700);
  EXPECT_EQ(View.scrollX, 5);
  EXPECT_EQ(PlayState.step, uint32_t(PlayStepReady));
  EXPECT_EQ(RandomSeed, 1234u);
  EXPECT_EQ(ClockLead, 40u);
  EXPECT_EQ(Options.seOn, 1u);
  EXPECT_FALSE(PlayMode.measuring);
  EXPECT_EQ(Events("goal"), Lines{});
  EXPECT_EQ(Events("miss"), Lines{});
}

TEST_F(StageSlackTest, AGoalWithAWaitLeftUnmetIsAStall) {
  // Easy 10's route wins; with a last wait that no arrival meets (the child never stands on
  // (0, 0)) the child still reaches the goal, but a scripted run would still be waiting.
  const std::string script = ReadAll(SolutionPath("Easy", 10));
  slack::Route route;
  ASSERT_TRUE(slack::ParseRoute(script, &route, nullptr));
  EXPECT_EQ(slack::Replay(ShippedStage("Easy", 10), route, 0, 1).how, "goal");
  ASSERT_TRUE(slack::ParseRoute(script + "wait child 0 0\n+1 press Space\n", &route, nullptr));
  const slack::Outcome o = slack::Replay(ShippedStage("Easy", 10), route, 0, 1);
  EXPECT_FALSE(o.won);
  EXPECT_EQ(o.how, "stall");
}
