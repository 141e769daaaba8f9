// rzptool from the outside: a session of commands in order, each with its exit status and
// the words it must print, and the containers it leaves checked through the library.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "rzp_fixture.h"

using namespace rzptest;

namespace {

// One command of the session and what it must give.
struct Step {
  const char* args;  // after "rzptool", in the test's folder
  int status;
  const char* says;  // a piece of stdout or stderr
};

struct ToolRun {
  // Stays -1 when the tool did not end by itself, a value that no step expects.
  int status = -1;
  std::string output;
};

// Runs rzptool in the folder; its standard output goes to `out` when given, else with its
// messages into ToolRun::output.
ToolRun RunTool(const TempDir& dir, const std::string& args, const std::string& out = "") {
#ifdef RZPTOOL_PATH
  const std::string log = dir.Path("tool.log");
  const std::string command = "cd '" + dir.dir() + "' && '" RZPTOOL_PATH "' " + args + " > '" +
                              (out.empty() ? log : out) + "' 2>" + (out.empty() ? "&1" : "'" + log + "'");
  const int raw = std::system(command.c_str());
  ToolRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const Bytes b = ReadFile(log);
  r.output.assign(b.begin(), b.end());
  std::remove(log.c_str());
  return r;
#else
  (void)dir;
  (void)args;
  (void)out;
  return {};
#endif
}

const Step kSession[] = {
    {"--help", 0, "usage: rzptool"},
    {"", 2, "no command given"},
    {"frobnicate c.rzp", 2, "unknown command frobnicate"},
    {"pack c.rzp", 2, "at least one bitmap"},
    {"pack c.rzp a.bmp b.bmp", 0, "c.rzp: 2 images"},
    {"list c.rzp", 0, "1 palette"},
    {"pack own.rzp a.bmp b.bmp --own-palettes", 0, "own.rzp: 2 images"},
    {"info own.rzp", 0, "palettes     2"},
    {"info own.rzp 1", 0, "palette      1 of 2"},
    {"info own.rzp one", 2, "not a number"},
    {"pack half.rzp a.bmp not.txt", 1, "not a bitmap"},
    {"add c.rzp a.bmp --palette 0", 0, "image 2 added, palette 0"},
    {"add c.rzp b.bmp", 0, "image 3 added, palette 1"},
    {"add c.rzp b.bmp --palette 7", 1, "no such palette"},
    {"add c.rzp b.bmp --colour 7", 2, "unknown option --colour"},
    {"add missing.rzp a.bmp", 1, "cannot be opened"},
    {"extract c.rzp 1 out.bmp", 0, "out.bmp"},
    {"extract c.rzp 9", 1, "no such image"},
    {"setname c.rzp 0 title.bmp", 0, ""},
    {"setname c.rzp 9 title.bmp", 1, "no such image"},
    {"setpal c.rzp 0 b.bmp", 0, ""},
    {"setpal c.rzp 1 raw.pal", 0, ""},
    {"setpal c.rzp 2 raw.pal", 1, "no such palette"},
    {"setpal c.rzp 0 not.txt", 1, "neither a bitmap"},
    {"list not.txt", 1, "not an image container"},
    // A source name from the container names only a new plain picture in this folder.
    {"setname c.rzp 1 .bashrc", 0, ""},
    {"extract c.rzp 1", 1, "\".bashrc\" is not used: it names a hidden file"},
    {"setname c.rzp 1 Makefile", 0, ""},
    {"extract c.rzp 1", 1, "\"Makefile\" is not used: it is not a picture name ending in .bmp"},
    {"extract --force c.rzp 1", 1, "not a picture name"},
    {"setname c.rzp 1 out.bmp", 0, ""},
    {"extract c.rzp 1", 1, "out.bmp: exists and is not replaced (--force replaces it)"},
    {"extract c.rzp 1 --force", 0, "out.bmp"},
    // "--" ends the options.
    {"list -- c.rzp", 0, "c.rzp: 4 images"},
    {"list c.rzp --bogus", 2, "unknown option --bogus"},
    {"info -- --help", 1, "cannot be opened"},
};

TEST(Rzptool, SessionOfCommands) {
#ifndef RZPTOOL_PATH
  GTEST_SKIP() << "rzptool is not part of this build";
#endif
  TempDir dir;
  const Picture a = TestPicture(13, 7, 1), b = TestPicture(5, 3, 2);
  WriteFile(dir.Path("a.bmp"), MakeBmp(a, TestPalette(1)));
  WriteFile(dir.Path("b.bmp"), MakeBmp(b, TestPalette(2)));
  WriteFile(dir.Path("raw.pal"), TestPalette(9));
  WriteFile(dir.Path("not.txt"), Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
  WriteFile(dir.Path(".bashrc"), Bytes{'m', 'i', 'n', 'e'});
  WriteFile(dir.Path("Makefile"), Bytes{'m', 'i', 'n', 'e'});
  for (const Step& s : kSession) {
    const ToolRun r = RunTool(dir, s.args);
    EXPECT_EQ(r.status, s.status) << "rzptool " << s.args << "\n" << r.output;
    EXPECT_NE(r.output.find(s.says), std::string::npos) << "rzptool " << s.args << "\n" << r.output;
  }
  EXPECT_FALSE(Exists(dir.Path("half.rzp")));
  EXPECT_EQ(ReadFile(dir.Path(".bashrc")), (Bytes{'m', 'i', 'n', 'e'}));
  EXPECT_EQ(ReadFile(dir.Path("Makefile")), (Bytes{'m', 'i', 'n', 'e'}));

  const std::string c = dir.Path("c.rzp");
  EXPECT_EQ(GetRZPInfo(c.c_str(), 0, RZP_INFO_IMAGECOUNT), 4);
  EXPECT_EQ(GetRZPInfo(c.c_str(), 0, RZP_INFO_PALETTECOUNT), 2);
  EXPECT_EQ(GetRZPInfo(c.c_str(), 3, RZP_INFO_PALETTEINDEX), 1);
  char name[21];
  ASSERT_EQ(GetOrgName(c.c_str(), 0, name), RZP_OK);
  EXPECT_STREQ(name, "title.bmp");
  ASSERT_EQ(GetOrgName(c.c_str(), 1, name), RZP_OK);
  EXPECT_STREQ(name, "out.bmp");
  Bytes pal(768);
  ASSERT_EQ(GetPaletteEntry(c.c_str(), 0, pal.data()), RZP_OK);
  EXPECT_EQ(pal, TestPalette(2));
  ASSERT_EQ(GetPaletteEntry(c.c_str(), 1, pal.data()), RZP_OK);
  EXPECT_EQ(pal, TestPalette(9));
  const Bytes out = ReadFile(dir.Path("out.bmp"));
  ASSERT_EQ(out.size(), 1078u + 8u * 3u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(out[size_t(1078 + y * 8 + x)], b.rows[size_t(y * 8 + x)]);
}

// A run killed while it wrote leaves its temporary (".c.rzp.rzp-XXXXXX.tmp") or a pack's work
// folder (".rzptool-XXXXXX/"); the next run that writes beside them removes them, but never a
// file of the user's, a temporary a running writer holds, or a folder holding anything else.
TEST(Rzptool, TheNextRunRemovesWhatAKilledOneLeft) {
#ifndef RZPTOOL_PATH
  GTEST_SKIP() << "rzptool is not part of this build";
#endif
  TempDir dir;
  WriteFile(dir.Path("a.bmp"), MakeBmp(TestPicture(13, 7, 1), TestPalette(1)));
  ASSERT_EQ(RunTool(dir, "pack c.rzp a.bmp").status, 0);
  const Bytes x = {'x'};
  for (const char* f :
       {".c.rzp.rzp-Ab12cd.tmp", ".c.rzp.rzp-HeLd00.tmp", ".c.rzp.backup", ".c.rzp.Ab12cd",
        ".rzptool-Ab12cd/container.rzp", ".rzptool-Ab12cd/.container.rzp.rzp-Zz99yy.tmp", ".rzptool-Notes1/mine.txt"}) {
    if (std::string(f).find('/') != std::string::npos) ::mkdir(dir.Path(std::string(f).substr(0, 15)).c_str(), 0700);
    WriteFile(dir.Path(f), x);
  }
  // A writer at work holds its temporary locked (this test process stands for it).
  const int held = ::open(dir.Path(".c.rzp.rzp-HeLd00.tmp").c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  EXPECT_EQ(RunTool(dir, "setname c.rzp 0 title.bmp").status, 0);
  EXPECT_EQ(RunTool(dir, "pack c.rzp a.bmp").status, 0);
  ::close(held);
  EXPECT_EQ(ListDir(dir.dir()), (std::vector<std::string>{".c.rzp.Ab12cd", ".c.rzp.backup", ".c.rzp.rzp-HeLd00.tmp",
                                                          ".rzptool-Notes1", "a.bmp", "c.rzp"}));
  EXPECT_EQ(ListDir(dir.Path(".rzptool-Notes1")), std::vector<std::string>{"mine.txt"});
}

// Output the user asked for that cannot be written is a failure with a message.
TEST(Rzptool, OutputThatCannotBeWrittenFails) {
#ifndef RZPTOOL_PATH
  GTEST_SKIP() << "rzptool is not part of this build";
#endif
  TempDir dir;
  WriteFile(dir.Path("a.bmp"), MakeBmp(TestPicture(13, 7, 1), TestPalette(1)));
  ASSERT_EQ(RunTool(dir, "pack c.rzp a.bmp").status, 0);
  for (const char* command : {"list c.rzp", "info c.rzp", "--help"}) {
    const ToolRun r = RunTool(dir, command, "/dev/full");
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_NE(r.output.find("cannot write the output"), std::string::npos) << r.output;
  }
}

}  // namespace
