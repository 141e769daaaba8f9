// Hostile and odd files: numbers that promise more than the file holds, named pipes where
// files are expected, saves killed half-way, writers in folders other users share.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "audio/options.h"
#include "audio/sound.h"
#include "base/atomic_file.h"
#include "base/datafile.h"
#include "base/regular_file.h"
#include "base/save_folder.h"
#include "graphics/surface.h"
#include "platform/ext_config.h"
#include "platform/midi_length.h"
#include "rzp2.h"
#include "scenes/highscores.h"
#include "tests/hardening/child.h"
#include "tests/support/bitmap.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Feeds the game, its tools and its file readers damaged containers, named pipes and interrupted
// saves, and checks that they end in time with the expected result. Containers are damaged by
// patching bytes at offsets computed from their header, then opened in this process or by a copy
// of the game in a temporary folder. Whatever might hang, use too much memory or has to be killed
// runs in a child process, whose exit code, peak memory or files left behind are then examined.
// Programs and data come from the folder named by this build-time constant.
const std::string kGame = OLV2_GAME_DIR;

// Stores the low byte first, so 0x7FFFFFFF becomes FF FF FF 7F. The string must already reach to
// at + 3, since nothing is appended.
void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(v >> (8 * i));
}
// Only the low 16 bits of v are kept: 32767 is stored as FF 7F.
void Put16(std::string& b, size_t at, uint32_t v) {
  b[at] = char(v);
  b[at + 1] = char(v >> 8);
}

// Directory entry i of a container's bytes (16-byte header, 768-byte palettes, 64-byte entries).
size_t Entry(const std::string& rzp, int i) {
  // The casts to uint8_t matter because a plain char of 0x80 or more may be negative and would
  // spoil the sum. With one palette, entry 0 starts at 16 + 768 = 784.
  const size_t palettes = uint8_t(rzp[12]) | uint8_t(rzp[13]) << 8;
  return 16 + 768 * palettes + 64 * size_t(i);
}
int ImageCount(const std::string& rzp) { return uint8_t(rzp[14]) | uint8_t(rzp[15]) << 8; }

// ---------------------------------------------------------------------------------------
// Numbers from a container

// The ways an image's numbers can promise more than its container holds.
struct HostileImage {
  const char* name;
  // Patches the bytes in place. The second argument is the byte offset returned by Entry, not the
  // index of the image.
  void (*damage)(std::string& rzp, size_t entry);
};

const HostileImage kHostileImages[] = {
    {"byte size 0x7FFFFFFF", [](std::string& b, size_t e) { Put32(b, e + 44, 0x7FFFFFFFu); }},
    {"byte size 0xFFFFFFFF", [](std::string& b, size_t e) { Put32(b, e + 44, 0xFFFFFFFFu); }},
    {"32767 x 32767, consistent byte size",
     [](std::string& b, size_t e) {
       // A width of 32767 is padded to a stride of 32768, so the byte size agrees with the
       // dimensions and a check of the two against each other finds nothing wrong. The product,
       // 1073709056, still fits a signed 32-bit number.
       Put16(b, e + 28, 32767);
       Put16(b, e + 30, 32767);
       Put32(b, e + 44, 32768u * 32767u);
     }},
    {"16384 x 16384, consistent byte size",
     [](std::string& b, size_t e) {
       Put16(b, e + 28, 16384);
       Put16(b, e + 30, 16384);
       Put32(b, e + 44, 16384u * 16384u);
     }},
    {"4000 x 4000, consistent byte size",  // below every size limit, far beyond its streams
     [](std::string& b, size_t e) {
       Put16(b, e + 28, 4000);
       Put16(b, e + 30, 4000);
       Put32(b, e + 44, 4000u * 4000u);
     }},
};

// A game folder of its own with every image of Bmp/Misc.rzp and Bmp/Wnd.rzp (the small and
// the large pictures of the start-up) damaged by `damage` (none: the data set's containers).
void MakeGame(const TempFolder& dir, void (*damage)(std::string&, size_t)) {
  for (const char* f : {"olv2", "librzp2.so", "portable", "Olv2Cfg.ini"}) fs::copy_file(kGame + "/" + f, dir.At(f));
  for (const char* d : {"Dat", "Maps", "Midi", "Wav"}) fs::create_directory_symlink(kGame + "/" + d, dir.At(d));
  fs::create_directory(dir.At("Bmp"));
  const std::vector<std::string> damaged{"Misc.rzp", "Wnd.rzp"};
  for (const auto& e : fs::directory_iterator(kGame + "/Bmp")) {
    const std::string name = e.path().filename().string();
    // All containers but the two damaged ones are links into the real data set, so nothing may
    // write through them.
    if (std::find(damaged.begin(), damaged.end(), name) == damaged.end()) {
      fs::create_symlink(e.path(), dir.At("Bmp/" + name));
      continue;
    }
    std::string rzp = ReadFile(e.path().string());
    // Without a damage function the two containers are still written out again, unchanged, so the
    // reference game folder is built in the same way as the damaged ones.
    if (damage)
      for (int i = 0; i < ImageCount(rzp); ++i) damage(rzp, Entry(rzp, i));
    WriteFile(dir.At("Bmp/" + name), rzp);
  }
}

// Replaces the forked child with the game copied into dir, its output discarded. The time limit of
// 120 seconds still holds after the exec.
ChildResult RunGame(const TempFolder& dir, std::vector<std::string> args) {
  return RunInChild(
      [&] {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        const std::string exe = dir.At("olv2");
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (std::string& a : args) argv.push_back(a.data());
        // execv finds the end of the arguments by this null pointer. The pointers before it refer
        // to exe and args, which must stay alive until the call.
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        // Reached only if execv fails. The tests expect exit code 0, so a program that could not
        // start is not taken for a good run.
        return 127;
      },
      120);
}

TEST(HostileContainer, TheGameStartsWithinItsUsualMemory) {
  TempFolder base{"hard"};
  MakeGame(base, nullptr);
  // The undamaged run gives the peak memory that the damaged ones are measured against.
  const ChildResult normal = RunGame(base, {"--headless", "--frames", "300"});
  ASSERT_TRUE(normal.finished);
  ASSERT_EQ(normal.exitCode, 0);
  for (const HostileImage& h : kHostileImages) {
    SCOPED_TRACE(h.name);
    TempFolder dir{"hard"};
    MakeGame(dir, h.damage);
    const ChildResult r = RunGame(dir, {"--headless", "--frames", "300"});
    ASSERT_TRUE(r.finished) << "the game did not end within the time limit";
    EXPECT_EQ(r.exitCode, 0);
    std::printf("%s: peak %ld KB (the data set's own container: %ld KB)\n", h.name, r.maxRssKb, normal.maxRssKb);
    // Peaks are in kilobytes, so a damaged container may cost at most 16 MB more than the normal
    // one.
    EXPECT_LT(r.maxRssKb, normal.maxRssKb + 16 * 1024);
#if !defined(__SANITIZE_ADDRESS__)
    // The fixed limit is left out under AddressSanitizer, whose own bookkeeping raises the peak.
    EXPECT_LT(r.maxRssKb, 100 * 1024);
#endif
  }
}

class DamagedImage : public ::testing::Test {
 protected:
  void SetUp() override { game.Boot(false); }
  // A container of one 13 x 5 picture (stride 16), its entry changed by `change`.
  std::string Container(const std::function<void(std::string&, size_t)>& change) {
    testbmp::Bitmap8 pic(13, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x) pic.at(x, y) = uint8_t(1 + x + y);
    testbmp::WriteBmp8(dir.At("pic.bmp"), pic);
    EXPECT_EQ(CompressBmpFile(dir.At("pic.rzp").c_str(), dir.At("pic.bmp").c_str(), 1), 1);
    std::string b = ReadFile(dir.At("pic.rzp"));
    // The entry is changed after compression, so the stored streams stay intact and only the
    // numbers describing them are wrong.
    change(b, Entry(b, 0));
    WriteFile(dir.At("pic.rzp"), b);
    return dir.At("pic.rzp");
  }
  GameHarness game;
  TempFolder dir{"hard"};
};

TEST_F(DamagedImage, ByteSizeMustFitTheRowsAndAtMostOneRowMore) {
  struct Case {
    uint32_t byteSize;
    bool kept;
  };
  // Five rows of stride 16 need 80 bytes, and one more row makes 96. One byte below or above that
  // range must already be refused.
  const Case cases[] = {{80, true}, {96, true}, {97, false}, {79, false}, {0x7FFFFFFF, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byteSize);
    const std::string rzp = Container([&](std::string& b, size_t e) { Put32(b, e + 44, c.byteSize); });
    Surface s(rzp.c_str(), 0, false);
    EXPECT_EQ(s.Width(), c.kept ? 13 : 0);
    EXPECT_EQ(s.FromContainer(), c.kept);
  }
  for (const HostileImage& h : kHostileImages) {
    SCOPED_TRACE(h.name);
    const std::string rzp = Container(h.damage);
    Surface s(rzp.c_str(), 0, false);
    // A refused image leaves an empty surface, not one of the promised size.
    EXPECT_EQ(s.Width(), 0);
    EXPECT_FALSE(s.FromContainer());
  }
}

// ---------------------------------------------------------------------------------------
// Named pipes where files are expected

// Each reader of the game and the tools meets a FIFO: it must come back at once with the
// outcome of a missing file. The child's time limit turns a reader that waits into a failure.
TEST(NamedPipe, EveryReaderTakesItForAMissingFile) {
  TempFolder dir{"hard"};
  const std::string fifo = dir.At("pipe");
  // Opening a pipe normally waits until the other end is opened too. Nobody does that here, so a
  // reader or writer that just opens the path would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    const char* reader;
    std::function<bool()> refuses;
  };
  const Case cases[] = {
      {"DataFile",
       [&] {
         DataFile f;
         return f.Open(fifo.c_str(), DataFileMode::Read) == 0;
       }},
      {"DataFile for writing",
       [&] {
         DataFile f;
         return f.Open(fifo.c_str(), DataFileMode::Create) == 0;
       }},
      {"ReadRegularFile",
       [&] {
         std::string s;
         return !ReadRegularFile(fifo.c_str(), 100, &s);
       }},
      {"MidiFileLengthMs", [&] { return MidiFileLengthMs(fifo.c_str()) == -1; }},
      {"SoundEffect::LoadFile",
       [&] {
         SoundEffect e;
         e.LoadFile(fifo.c_str());
         return e.buffer == nullptr;
       }},
      {"LoadSettings and LoadHighScores",
       [&] {
         // The folder change and the global options stay inside the child that runs this case. The
         // files made in dir remain for the later cases, which is why the pipes have different
         // names.
         if (chdir(dir.Path().c_str()) != 0) return false;
         WriteFile(dir.At("portable"), "");
         ResetSaveFolder();
         if (mkfifo("Olv2Cfg.ini", 0644) != 0 || mkfifo("Score.dat", 0644) != 0) return false;
         // The 7 is a marker: it survives only if loading leaves the options alone.
         Options.bgmOn = 7;
         LoadSettings();
         return Options.bgmOn == 7 && LoadHighScores() == 0;
       }},
      {"the extension settings (defaults, the pipe left as it is)",
       [&] {
         if (chdir(dir.Path().c_str()) != 0) return false;
         WriteFile(dir.At("portable"), "");
         ResetSaveFolder();
         if (mkfifo("Olv2Ext.ini", 0644) != 0) return false;
         PlatformLoadExtConfig();
         struct stat st;
         return PlatformExtConfig().master == ExtConfig{}.master && stat("Olv2Ext.ini", &st) == 0 &&
                S_ISFIFO(st.st_mode);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reader);
    // Exit code 1 means the reader accepted the pipe, while a wait beyond 10 seconds is caught
    // separately by finished.
    const ChildResult r = RunInChild([&] { return c.refuses() ? 0 : 1; }, 10);
    ASSERT_TRUE(r.finished) << "waited on the pipe";
    EXPECT_EQ(r.exitCode, 0);
  }
}

TEST(NamedPipe, ProgramsTakeItForAMissingFile) {
  TempFolder dir{"hard"};
  const std::string fifo = dir.At("stage.tmq");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string tools = kGame + "/../tools";
  struct Case {
    std::vector<std::string> command;
    int status;
  };
  // The game is expected to run its 100 frames and end normally, whereas the tools must report
  // failure with status 1.
  const Case cases[] = {
      {{kGame + "/olv2", "--headless", "--frames", "100", fifo}, 0},  // test play of a missing stage
      {{tools + "/tmqtool", "check", fifo}, 1},
      {{tools + "/tmqtool", "dump", fifo}, 1},
      {{tools + "/rzptool", "list", fifo}, 1},
      {{tools + "/rzptool", "setpal", kGame + "/Bmp/Pal.rzp", "0", fifo}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command[0] + " " + c.command[1]);
    const ChildResult r = RunInChild(
        [&] {
          const int null = open("/dev/null", O_WRONLY);
          dup2(null, 1);
          dup2(null, 2);
          std::vector<char*> argv;
          for (const std::string& a : c.command) argv.push_back(const_cast<char*>(a.c_str()));
          argv.push_back(nullptr);
          execv(argv[0], argv.data());
          return 127;
        },
        30);
    ASSERT_TRUE(r.finished) << "waited on the pipe";
    EXPECT_EQ(r.exitCode, c.status);
  }
  // The setpal case names the data set's own container as its target, so this makes sure that it
  // still begins with its signature.
  EXPECT_EQ(ReadFile(kGame + "/Bmp/Pal.rzp").substr(0, 3), "RZP");
}

// ---------------------------------------------------------------------------------------
// Saves killed half-way

std::vector<std::string> Leftovers(const TempFolder& dir, const std::string& name) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir.Path())) {
    const std::string n = e.path().filename().string();
    // The 17 extra characters are a leading dot, ".olv2-" (6), six variable characters and ".tmp"
    // (4). For Score.dat that makes names of 26 characters.
    if (n.size() == name.size() + 17 && n.compare(0, name.size() + 7, "." + name + ".olv2-") == 0 &&
        n.compare(n.size() - 4, 4, ".tmp") == 0)
      found.push_back(n);
  }
  return found;
}

// A child saves a large file over and over, alternating two contents, and is killed at random
// moments: the file is always one of the two in full, and the next save clears what the
// killed ones left.
TEST(KilledSave, LeavesTheOldOrTheNewFileWhole) {
  TempFolder dir{"hard"};
  const std::string path = dir.At("Score.dat");
  const size_t size = 1 << 20;
  // Each content repeats a single letter, so a shortened or mixed file equals neither of them.
  const std::string a(size, 'A'), b(size, 'B');
  // A complete file must exist before the first kill, which may come before the child has finished
  // any save.
  ASSERT_TRUE(WriteFileAtomically(path, a.data(), size));
  std::mt19937 random(13);
  size_t leftoversSeen = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t pid = fork();
    if (pid == 0) {
      // The loop has no end, so the child can never return into the test code and leaves only by
      // the kill.
      for (int k = 0;; ++k) WriteFileAtomically(path, (k % 2 ? a : b).data(), size);
    }
    ASSERT_GT(pid, 0);
    // Waits between 1000 and 20999 microseconds, so the kills land at different points of a save.
    usleep(useconds_t(1000 + random() % 20000));
    kill(pid, SIGKILL);
    int status = 0;
    // Once the child has been waited for, it can no longer replace the file while it is being
    // read.
    waitpid(pid, &status, 0);
    const std::string now = ReadFile(path);
    ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    leftoversSeen += Leftovers(dir, "Score.dat").size();
  }
  // The number is only printed, because whether a kill hits the moment when a temporary exists is
  // up to timing.
  std::printf("leftover temporaries seen after the kills: %zu\n", leftoversSeen);
  ASSERT_TRUE(WriteFileAtomically(path, a.data(), size));
  EXPECT_EQ(Leftovers(dir, "Score.dat"), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(path), a);
}

// With strace, the kill lands exactly between the written, synced temporary and the rename
// (tmqtool replaces its output through the same writer as the game's saves).
TEST(KilledSave, KillJustBeforeTheRenameKeepsTheOldFileAndTheNextSaveClearsUp) {
  if (system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  TempFolder dir{"hard"};
  const std::string out = dir.At("stage.txt");
  WriteFile(out, "old");
  const std::string tmq = kGame + "/../tools/tmqtool";
  std::string stage;
  for (const auto& e : fs::recursive_directory_iterator(kGame + "/Maps"))
    if (e.path().extension() == ".tmq") stage = e.path().string();
  ASSERT_FALSE(stage.empty());
  // strace sends the kill when the tool calls fsync, at which point the temporary exists but has
  // not yet taken the place of the output.
  const std::string killed =
      "strace -f -o /dev/null -e trace=fsync -e inject=fsync:signal=KILL " + tmq + " dump " + stage + " " + out;
  const int rc = system((killed + " > /dev/null 2>&1").c_str());
  // Only an unexpected outcome leads to a second look at strace, which may be installed but not
  // allowed to trace. If it does work, the checks below report the failure.
  if (rc == 0 || ReadFile(out) != "old" || Leftovers(dir, "stage.txt").empty()) {
    if (system(("strace -o /dev/null true > /dev/null 2>&1")) != 0) GTEST_SKIP() << "strace cannot trace here";
  }
  EXPECT_NE(rc, 0) << "tmqtool was not killed";
  EXPECT_EQ(ReadFile(out), "old");
  // Exactly one leftover shows that the kill came after the temporary was created and before it
  // was renamed.
  EXPECT_EQ(Leftovers(dir, "stage.txt").size(), 1u);
  // The same command without strace must finish, replace the old text and remove what the killed
  // run left.
  ASSERT_EQ(system((tmq + " dump " + stage + " " + out + " > /dev/null 2>&1").c_str()), 0);
  EXPECT_NE(ReadFile(out), "old");
  EXPECT_EQ(Leftovers(dir, "stage.txt"), std::vector<std::string>{});
}

}  // namespace
