// The program itself, run headless with an input script in a game folder of its own: how it
// ends (the title's quit entry ends it with status 0) and what its trace shows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_harness.h"

#ifndef OLV2_PROGRAM
#error "OLV2_PROGRAM must name the built program"
#endif

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status = -1;                 // exit status (-1: did not exit normally)
  std::vector<std::string> trace;  // trace lines without their frame part
  int lastFrame = 0;
};

// Runs a copy of the program (it works in its own folder) with the script.
Outcome RunProgram(const std::string& script, int frames, std::string* folder) {
  char templ[] = "/tmp/olv2-program-XXXXXX";
  Outcome out;
  if (!mkdtemp(templ)) return out;
  const fs::path dir = templ, game = GameDir();
  *folder = dir;
  fs::copy_file(OLV2_PROGRAM, dir / "olv2");
  fs::permissions(dir / "olv2", fs::perms::owner_all);
  fs::copy_file(game / "librzp2.so", dir / "librzp2.so");
  for (const char* sub : {"Bmp", "Dat", "Wav", "Midi"}) fs::create_directory_symlink(game / sub, dir / sub);
  std::ofstream(dir / "portable").flush();  // its saves stay in its folder
  std::ofstream(dir / "Olv2Cfg.ini", std::ios::binary) << "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 1\r\n";
  std::ofstream(dir / "run.txt", std::ios::binary) << script;
  const std::string command = "cd '" + dir.string() + "' && ./olv2 --headless --trace --frames " +
                              std::to_string(frames) + " --script run.txt 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    int frame = 0, used = 0;
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (std::sscanf(text.c_str(), "frame %d %n", &frame, &used) >= 1 && used > 0) {
      out.trace.push_back(text.substr(size_t(used)));
      out.lastFrame = frame;
    }
  }
  const int st = pclose(p);
  if (WIFEXITED(st)) out.status = WEXITSTATUS(st);
  return out;
}

bool Has(const Outcome& o, const std::string& line) {
  for (const std::string& t : o.trace)
    if (t == line) return true;
  return false;
}

TEST(Program, QuitFromTheTitleEndsWithStatusZero) {
  struct Case {
    const char* name;
    const char* script;
    bool film;  // the opening film's music came
  };
  const Case cases[] = {
      {"opening waited through", "wait scene 1\n+60 press Up\n+62 press Enter\n", true},
      {"opening skipped with Enter held", "20 down Enter\nwait scene 1\n+2 up Enter\n+60 press Up\n+62 press Enter\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string folder;
    const Outcome o = RunProgram(c.script, 5000, &folder);
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(Has(o, "scene 1"));
    EXPECT_TRUE(Has(o, "scene 10"));
    EXPECT_LT(o.lastFrame, 5000) << "the program ended by itself";
    EXPECT_EQ(Has(o, "music 2"), c.film);
    std::ifstream ini(fs::path(folder) / "Olv2Cfg.ini", std::ios::binary);
    std::stringstream s;
    s << ini.rdbuf();
    EXPECT_EQ(s.str(), "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 1\r\n") << "nothing saved on the way";
    fs::remove_all(folder);
  }
}

}  // namespace
