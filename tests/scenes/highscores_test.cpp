// The high-score table: where a score goes, the file "Score.dat" (its layout, damaged and
// short files, a save that cannot finish) and the password line.
#include "scenes/highscores.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "audio/options.h"
#include "base/app.h"
#include "base/atomic_file.h"
#include "base/save_folder.h"
#include "platform/backend.h"
#include "platform/ext_config.h"
#include "platform/folder_storage.h"
#include "platform/headless/headless.h"
#include "tests/scenes/scene_fixture.h"
#include "tests/support/resource_limit.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own as the current directory, a fresh table and run.
class HighScoreFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSceneGlobals();
    ::Run = RunRecord{};
    dir_.Enter();
    std::ofstream("portable").flush();  // the files of this folder, not the player's
    ResetSaveFolder();
  }
  void TearDown() override {
    ResetSceneGlobals();
    ::Run = RunRecord{};
    ResetSaveFolder();
  }
  TempFolder dir_{"scores"};
};

using Scores = std::array<int32_t, kHighScorePlaces>;

TEST(InsertHighScore, PlacesByTheTableRules) {
  struct Case {
    const char* name;
    Scores before;
    int32_t score;
    int32_t index;  // the result
    Scores after;
    Scores from;  // the old place each entry came from (-1: the new score)
  };
  const Case cases[] = {
      {"fresh table takes a run of 0 points at the last place",
       {0, 0, 0, 0, 0, 0},
       0,
       5,
       {0, 0, 0, 0, 0, 0},
       {0, 1, 2, 3, 4, 5}},
      {"fresh table puts any points first", {0, 0, 0, 0, 0, 0}, 10, 0, {10, 0, 0, 0, 0, 0}, {-1, 1, 2, 3, 4, 5}},
      {"between two scores",
       {600, 500, 400, 300, 200, 100},
       450,
       2,
       {600, 500, 450, 400, 300, 200},
       {0, 1, -1, 2, 3, 4}},
      {"equal to a higher score goes behind it",
       {600, 500, 400, 300, 200, 100},
       500,
       2,
       {600, 500, 500, 400, 300, 200},
       {0, 1, -1, 2, 3, 4}},
      {"equal to several goes behind all",
       {600, 500, 500, 500, 200, 100},
       500,
       4,
       {600, 500, 500, 500, 500, 200},
       {0, 1, 2, 3, -1, 4}},
      {"equal to the sixth takes the sixth entry",
       {600, 500, 400, 300, 200, 100},
       100,
       5,
       {600, 500, 400, 300, 200, 100},
       {0, 1, 2, 3, 4, 5}},
      {"below the sixth stays out",
       {600, 500, 400, 300, 200, 100},
       99,
       kNotRanked,
       {600, 500, 400, 300, 200, 100},
       {0, 1, 2, 3, 4, 5}},
      {"above all", {600, 500, 400, 300, 200, 100}, 601, 0, {601, 600, 500, 400, 300, 200}, {-1, 0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSceneGlobals();
    for (int i = 0; i < kHighScorePlaces; ++i) {
      HighScores[1][i].score = c.before[size_t(i)];
      HighScores[1][i].name[0] = int16_t(200 + i);  // each place's name marks where it went
      HighScores[0][i].score = HighScores[2][i].score = 7;
    }
    ::Run.level = 1;
    ::Run.score = c.score;
    EXPECT_EQ(InsertHighScore(), c.index);
    for (int i = 0; i < kHighScorePlaces; ++i) {
      EXPECT_EQ(HighScores[1][i].score, c.after[size_t(i)]) << "place " << i;
      if (c.from[size_t(i)] >= 0) {
        EXPECT_EQ(HighScores[1][i].name[0], 200 + c.from[size_t(i)]) << "place " << i;
      }
      EXPECT_EQ(HighScores[0][i].score, 7) << "other levels untouched";
      EXPECT_EQ(HighScores[2][i].score, 7) << "other levels untouched";
    }
  }
  ResetSceneGlobals();
  ::Run = RunRecord{};
}

TEST(InsertHighScore, ALevelOutsideTheTablesEntersNothing) {
  ResetSceneGlobals();
  for (int32_t level : {-1, 3, 1000}) {
    ::Run.level = level;
    ::Run.score = 5;
    EXPECT_EQ(InsertHighScore(), kNotRanked);
  }
  ::Run = RunRecord{};
}

TEST_F(HighScoreFiles, SavedFileHasTheLayoutAndReadsBack) {
  for (int l = 0; l < kHighScoreLevels; ++l)
    for (int p = 0; p < kHighScorePlaces; ++p) {
      HighScores[l][p].score = (l == 2 && p == 5) ? -2 : 100000 * l + 1000 * p + 7;
      for (int i = 0; i < kNameLength; ++i) HighScores[l][p].name[i] = int16_t(198 + l * 8 + p + i);
    }
  ASSERT_EQ(SaveHighScores(), 1);
  const std::string file = ReadFile("Score.dat");
  ASSERT_EQ(file.size(), 216u);
  EXPECT_FALSE(fs::exists("Score.dat.tmp"));
  // Level 1 place 3 (entry 8, offset 96): score 102007 = 0x00018E77 little-endian, then glyphs.
  const unsigned char want[12] = {0x77, 0x8E, 0x01, 0x00, 208, 0, 209, 0, 210, 0, 211, 0};
  EXPECT_EQ(file.substr(96, 12), std::string(reinterpret_cast<const char*>(want), 12));
  EXPECT_EQ(file.substr(204, 4), std::string("\xFE\xFF\xFF\xFF", 4));  // -2
  const auto saved = HighScores[1][2];
  ResetSceneGlobals();
  EXPECT_EQ(LoadHighScores(), 1);
  EXPECT_EQ(HighScores[1][2].score, saved.score);
  EXPECT_EQ(HighScores[1][2].name[3], saved.name[3]);
  EXPECT_EQ(HighScores[2][5].score, -2);
}

TEST_F(HighScoreFiles, ShortOrLongFilesGiveZerosForWhatIsMissing) {
  struct Case {
    const char* name;
    size_t size;
    int whole;  // LoadHighScores result
  };
  const Case cases[] = {{"empty", 0, 0},
                        {"cut inside an entry", 17, 0},
                        {"one level", 72, 0},
                        {"one byte short", 215, 0},
                        {"longer", 300, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes(c.size, '\x11');
    WriteFile("Score.dat", bytes);
    for (auto& level : HighScores)
      for (HighScoreEntry& e : level) e.score = 99, e.name[0] = 99;  // from an earlier read
    EXPECT_EQ(LoadHighScores(), c.whole);
    for (int k = 0; k < 18; ++k) {
      const HighScoreEntry& e = HighScores[k / 6][k % 6];
      const size_t at = size_t(k) * 12;
      // Each byte that arrived counts; every other byte is zero.
      uint32_t score = 0;
      for (size_t b = 0; b < 4; ++b)
        if (at + b < c.size) score |= 0x11u << (8 * b);
      EXPECT_EQ(uint32_t(e.score), score) << "entry " << k;
      const int16_t glyph0 = at + 5 < c.size ? 0x1111 : (at + 4 < c.size ? 0x11 : 0);
      EXPECT_EQ(e.name[0], glyph0) << "entry " << k;
    }
  }
}

TEST_F(HighScoreFiles, MissingFileLeavesTheTable) {
  HighScores[0][0].score = 42;
  EXPECT_EQ(LoadHighScores(), 0);
  EXPECT_EQ(HighScores[0][0].score, 42);
}

// Every file of the folder but the portable marker.
static std::vector<std::string> FolderFiles() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator("."))
    if (e.path().filename() != "portable") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(HighScoreFiles, ASaveThatCannotFinishKeepsTheOldFile) {
  HighScores[0][0].score = 1;
  ASSERT_EQ(SaveHighScores(), 1);
  const std::string old = ReadFile("Score.dat");
  HighScores[0][0].score = 2;
  {
    // The temporary cannot be made: nothing of the old file is lost.
    ResourceLimit noFiles(ResourceLimit::kOpenFiles);
    EXPECT_EQ(SaveHighScores(), 0);
  }
  EXPECT_EQ(ReadFile("Score.dat"), old);
  {
    // A full disk: the write fails part-way.
    ResourceLimit full(ResourceLimit::kFileSize, 100);
    EXPECT_EQ(SaveHighScores(), 0);
  }
  EXPECT_EQ(ReadFile("Score.dat"), old);
  EXPECT_EQ(FolderFiles(), std::vector<std::string>{"Score.dat"}) << "no temporary file is left";
  EXPECT_EQ(SaveHighScores(), 1);
  EXPECT_NE(ReadFile("Score.dat"), old);
}

// Each player file is replaced through a new temporary name: a file planted under the name
// the save used to write through is neither written nor followed, the old file's permission
// bits stay, and leftovers of an interrupted save (.NAME.olv2-XXXXXX.tmp) go with the next save.
TEST_F(HighScoreFiles, PlayerFilesAreReplacedWholeKeepingTheirModeAndClearingLeftovers) {
  const int16_t name[4] = {198, 199, 5, 5};
  struct Case {
    const char* file;
    std::function<int()> save;
  };
  const Case cases[] = {
      {"Score.dat", [] { return SaveHighScores(); }},
      {"Password.txt", [&] { return WritePasswordLine(name, 10); }},
      {"Olv2Cfg.ini",
       [] {
         SaveSettings();
         return 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(c.file, "old");
    fs::permissions(c.file, fs::perms(0640));
    const std::string file = c.file;
    const std::string leftover = SaveTempName(file, "a1B2c3");
    WriteFile(leftover.c_str(), "left by a killed save");
    WriteFile((file + ".backup").c_str(), "the player's own copy");
    WriteFile((file + ".OLD123").c_str(), "the player's own copy");
    fs::create_symlink("Victim", file + ".tmp");  // planted where a fixed temporary name would go
    ASSERT_EQ(c.save(), 1);
    EXPECT_NE(ReadFile(c.file), "old");
    EXPECT_EQ(int(fs::status(c.file).permissions()), 0640);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(file + ".backup")) << "a file of the player's own is no leftover";
    EXPECT_TRUE(fs::exists(file + ".OLD123")) << "a file of the player's own is no leftover";
    fs::remove(file + ".backup");
    fs::remove(file + ".OLD123");
    EXPECT_TRUE(fs::is_symlink(file + ".tmp"));
    EXPECT_FALSE(fs::exists("Victim")) << "the write went through the planted link";
    fs::remove(file + ".tmp");
  }
}

TEST_F(HighScoreFiles, WhereTheScoresCannotBeSavedThePasswordIsNotRewritten) {
  const int16_t name[4] = {198, 199, 5, 5};
  WriteFile("Password.txt", "PASSWORD = 1\r\n");
  fs::create_directory("Score.dat");  // cannot be replaced
  EXPECT_EQ(SaveResult(name, 500), 0);
  EXPECT_EQ(ReadFile("Password.txt"), "PASSWORD = 1\r\n");
  fs::remove("Score.dat");
  {
    ResourceLimit full(ResourceLimit::kFileSize, 100);  // the table's 216 bytes do not fit
    EXPECT_EQ(SaveResult(name, 500), 0);
  }
  EXPECT_EQ(ReadFile("Password.txt"), "PASSWORD = 1\r\n");
  EXPECT_EQ(SaveResult(name, 500), 1);
  EXPECT_EQ(ReadFile("Password.txt"), "PASSWORD = " + std::to_string(PasswordNumber(name, 500)) + "\r\n");
  EXPECT_EQ(ReadFile("Score.dat").size(), size_t(kScoreFileBytes));
}

TEST_F(HighScoreFiles, PasswordLineIsOneNumberOfNameAndScore) {
  const int16_t name[4] = {198, 199, 5, 5};
  ASSERT_EQ(WritePasswordLine(name, 12345), 1);
  const std::string line = ReadFile("Password.txt");
  int number = 0;
  char end[3] = {};
  ASSERT_EQ(std::sscanf(line.c_str(), "PASSWORD = %d%2c", &number, end), 2) << line;
  EXPECT_STREQ(end, "\r\n");
  EXPECT_EQ(line, "PASSWORD = " + std::to_string(number) + "\r\n");
  EXPECT_EQ(number, PasswordNumber(name, 12345));
  EXPECT_EQ(number, -1388591524) << "the formula's fixed answer for this name and score";
  // Any other score or name gives another number; overwriting replaces the line.
  const int16_t other[4] = {198, 199, 5, 6};
  const int16_t swapped[4] = {199, 198, 5, 5};
  EXPECT_NE(PasswordNumber(name, 12346), number);
  EXPECT_NE(PasswordNumber(other, 12345), number);
  EXPECT_NE(PasswordNumber(swapped, 12345), number);
  EXPECT_EQ(PasswordNumber(name, 12346) - PasswordNumber(name, 12345),
            PasswordNumber(name, 1) - PasswordNumber(name, 0))
      << "a linear function of the score is taken off";
  ASSERT_EQ(WritePasswordLine(other, 0), 1);
  EXPECT_EQ(ReadFile("Password.txt"), "PASSWORD = " + std::to_string(PasswordNumber(other, 0)) + "\r\n");
}

TEST_F(HighScoreFiles, PasswordFileThatCannotBeWrittenIsReportedOnlyByTheResult) {
  fs::create_directory("Password.txt");
  const int16_t name[4] = {198, 5, 5, 5};
  EXPECT_EQ(WritePasswordLine(name, 10), 0);
}

// Every save goes to the backend's storage by the file's name (the backend decides where it
// lives, and a browser copies it out there); the backend's answer is the save's result.
struct SaveCall {
  std::string name;
  size_t size;
};
std::vector<SaveCall> g_saves;
bool g_refuseSaves = false;

bool RecordingSave(const char* name, const void* data, size_t size) {
  g_saves.push_back({name, size});
  return !g_refuseSaves && SaveFolderSave(name, data, size);
}

// A read-change-save: recorded with the size of what it saves.
bool RecordingUpdate(const char* name, size_t limit, const StorageChange& change) {
  g_saves.push_back({name, 0});
  if (g_refuseSaves) return false;
  return SaveFolderUpdate(name, limit, [&](const std::string* current, std::string* next) {
    const bool wanted = change(current, next);
    g_saves.back().size = next->size();
    return wanted;
  });
}

TEST_F(HighScoreFiles, EverySaveGoesToTheBackendsStorageByName) {
  PlatformBackend recording = *HeadlessBackend();
  recording.storage.save = RecordingSave;
  recording.storage.update = RecordingUpdate;
  char program[] = "olv2";
  char* argv[] = {program};
  ASSERT_EQ(PlatformStartWith(1, argv, nullptr, nullptr, &recording), 1);
  g_saves.clear();
  g_refuseSaves = false;
  const int16_t name[4] = {198, 199, 5, 5};
  EXPECT_EQ(SaveResult(name, 10), 1);  // the table, then the password line
  SaveSettings();
  PlatformLoadExtConfig();  // a first use writes the defaults out
  ASSERT_EQ(g_saves.size(), 4u);
  const char* const names[] = {"Score.dat", "Password.txt", "Olv2Cfg.ini", "Olv2Ext.ini"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(g_saves[i].name, names[i]);
    EXPECT_EQ(fs::file_size(names[i]), g_saves[i].size) << names[i];
  }
  EXPECT_EQ(g_saves[0].size, size_t(kScoreFileBytes));
  // The backend refuses: each save says so, and the password line follows no failed table.
  g_saves.clear();
  g_refuseSaves = true;
  EXPECT_EQ(SaveHighScores(), 0);
  EXPECT_EQ(WritePasswordLine(name, 10), 0);
  EXPECT_EQ(SaveResult(name, 10), 0);
  EXPECT_EQ(g_saves.size(), 3u);
  g_refuseSaves = false;
  PlatformStop();
}

}  // namespace
