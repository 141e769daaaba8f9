// Where the player's files go: beside the program in a portable folder, the per-user data
// folder otherwise (made 0700 on first use), nothing at all when that cannot be made; and the
// storage service over that folder: what a load finds, what a save replaces.
#include "base/save_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/storage.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder as the current directory, HOME and XDG_DATA_HOME under test control.
class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    fs::create_directory(root_ / "game");
    fs::current_path(root_ / "game");
    Keep("HOME", home_);
    Keep("XDG_DATA_HOME", xdg_);
    Keep("TMPDIR", tmp_);
    ResetSaveFolder();
  }
  void TearDown() override {
    fs::current_path(old_);
    Restore("HOME", home_);
    Restore("XDG_DATA_HOME", xdg_);
    Restore("TMPDIR", tmp_);
    ChooseSaveFolder(SaveFolderChoice::Default);
    ResetSaveFolder();
  }
  static void Keep(const char* name, std::optional<std::string>& into) {
    if (const char* v = std::getenv(name)) into = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  static void Set(const char* name, const std::string& value) {
    if (value == "<unset>") unsetenv(name);
    else setenv(name, value.c_str(), 1);
  }
  TempFolder dir_{"saves"};
  const fs::path root_ = dir_.Path();
  fs::path old_;
  std::optional<std::string> home_, xdg_, tmp_;
};

TEST_F(SaveFolderTest, FolderChosenByPortableFileAndEnvironment) {
  struct Case {
    const char* name;
    bool portable;
    const char* home;  // "@" stands for the scratch folder
    const char* xdg;
    const char* expect;  // the folder, "@" the scratch folder; "" beside the program
  };
  const Case cases[] = {
      {"portable folder keeps them beside the program", true, "@/h", "@/x", ""},
      {"XDG_DATA_HOME when absolute", false, "@/h", "@/x", "@/x/tarvelo2/"},
      {"trailing slashes of XDG_DATA_HOME", false, "@/h", "@/x//", "@/x/tarvelo2/"},
      {"relative XDG_DATA_HOME is ignored", false, "@/h", "rel/x", "@/h/.local/share/tarvelo2/"},
      {"empty XDG_DATA_HOME is ignored", false, "@/h", "", "@/h/.local/share/tarvelo2/"},
      {"unset XDG_DATA_HOME", false, "@/h", "<unset>", "@/h/.local/share/tarvelo2/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_ / "h");
    fs::remove_all(root_ / "x");
    fs::remove(root_ / "game" / "portable");
    if (c.portable) std::ofstream(root_ / "game" / "portable").flush();
    auto at = [&](std::string s) {
      if (!s.empty() && s[0] == '@') s = root_.string() + s.substr(1);
      return s;
    };
    Set("HOME", at(c.home));
    Set("XDG_DATA_HOME", at(c.xdg));
    ResetSaveFolder();
    ASSERT_TRUE(SavingEnabled());
    EXPECT_EQ(SaveFolder(), at(c.expect));
    EXPECT_EQ(SavePath("Score.dat"), at(c.expect) + "Score.dat");
    if (!c.portable) {
      struct stat st;
      ASSERT_EQ(stat(SaveFolder().c_str(), &st), 0) << "made on first use";
      EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
  }
}

// A headless run asks for a temporary folder (a fresh one, never the player's), the command
// line may name one; a portable tree keeps its files beside the program unless one is named.
TEST_F(SaveFolderTest, ChoiceOfTheCommandLine) {
  struct Case {
    const char* name;
    bool portable;
    SaveFolderChoice choice;
    const char* dir;     // "@" the scratch folder
    const char* expect;  // "@" the scratch folder, "" beside the program, "temporary" under TMPDIR
  };
  const Case cases[] = {
      {"headless: a temporary folder", false, SaveFolderChoice::Temporary, "", "temporary"},
      {"headless in a portable tree: beside the program", true, SaveFolderChoice::Temporary, "", ""},
      {"a named folder, made", false, SaveFolderChoice::Folder, "@/named/deep", "@/named/deep/"},
      {"a named folder wins over portable", true, SaveFolderChoice::Folder, "@/named//", "@/named/"},
      {"a window: the player's folder", false, SaveFolderChoice::Default, "", "@/x/tarvelo2/"},
  };
  fs::create_directory(root_ / "tmp");
  setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
  setenv("HOME", (root_ / "h").c_str(), 1);
  setenv("XDG_DATA_HOME", (root_ / "x").c_str(), 1);
  std::string lastTemporary;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(root_ / "game" / "portable");
    if (c.portable) std::ofstream(root_ / "game" / "portable").flush();
    auto at = [&](std::string s) {
      if (!s.empty() && s[0] == '@') s = root_.string() + s.substr(1);
      return s;
    };
    ChooseSaveFolder(c.choice, at(c.dir));
    ResetSaveFolder();
    ASSERT_TRUE(SavingEnabled());
    const std::string folder = SaveFolder();
    if (std::string(c.expect) == "temporary") {
      EXPECT_EQ(folder.rfind((root_ / "tmp").string() + "/olv2-saves-", 0), 0u) << folder;
      EXPECT_NE(folder, lastTemporary);
      EXPECT_TRUE(fs::is_empty(folder)) << "fresh";
      lastTemporary = folder;
    } else {
      EXPECT_EQ(folder, at(c.expect));
    }
    EXPECT_TRUE(StorageSave("Score.dat", std::string("scores")));
    EXPECT_TRUE(fs::exists(folder.empty() ? "Score.dat" : folder + "Score.dat"));
    fs::remove("Score.dat");
  }
  // The player's folder was used only by the run that is not headless, and a temporary
  // folder is removed with its files when the next is made (the program's end removes the
  // last).
  EXPECT_FALSE(fs::exists(root_ / "h"));
  ChooseSaveFolder(SaveFolderChoice::Temporary);
  ResetSaveFolder();
  ASSERT_TRUE(SavingEnabled());
  ASSERT_TRUE(StorageSave("Score.dat", std::string("scores")));
  const std::string first = SaveFolder();
  ResetSaveFolder();
  ASSERT_TRUE(SavingEnabled());
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(SaveFolder()));
}

TEST_F(SaveFolderTest, NothingIsKeptWhenTheFolderCannotBeMade) {
  // XDG_DATA_HOME names a file: no folder can be made under it.
  std::ofstream(root_ / "file").flush();
  setenv("XDG_DATA_HOME", (root_ / "file").c_str(), 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(SavePath("Score.dat"), "");
  EXPECT_EQ(SavePath("Password.txt"), "");
  EXPECT_FALSE(SavingEnabled());
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("nothing will be saved"), std::string::npos) << said;
  EXPECT_EQ(said.find("nothing will be saved"), said.rfind("nothing will be saved")) << "said once: " << said;

  // No HOME and no XDG_DATA_HOME either.
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  ResetSaveFolder();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(SavePath("Olv2Cfg.ini"), "");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("nothing will be saved"), std::string::npos);
  // The storage service then keeps nothing either.
  EXPECT_FALSE(StorageAvailable());
  std::string bytes = "x";
  EXPECT_EQ(StorageLoad("Score.dat", 10, &bytes), StorageResult::Missing);
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(StorageSave("Score.dat", std::string("new")));
  EXPECT_FALSE(fs::exists("Score.dat"));
}

TEST_F(SaveFolderTest, StorageLoadTellsWhatStandsUnderTheName) {
  std::ofstream("portable").flush();
  auto write = [](const char* name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; };
  write("Whole.dat", "abcdef");
  write("Empty.dat", "");
  write("Long.dat", std::string(70000, 'x') + "tail");
  fs::create_directory("Folder.dat");
  ASSERT_EQ(mkfifo("Pipe.dat", 0600), 0);
  fs::create_symlink("Whole.dat", "Link.dat");
  fs::create_symlink("Nothing.dat", "Dangling.dat");
  struct Case {
    const char* name;
    size_t limit;
    StorageResult result;
    std::string bytes;
  };
  const Case cases[] = {
      {"Whole.dat", 100, StorageResult::Found, "abcdef"},
      {"Whole.dat", 6, StorageResult::Found, "abcdef"},  // exactly the limit
      {"Whole.dat", 5, StorageResult::TooLarge, "abcde"},
      {"Empty.dat", 10, StorageResult::Found, ""},
      {"Long.dat", 69999, StorageResult::TooLarge, std::string(69999, 'x')},  // past the first read
      {"Missing.dat", 10, StorageResult::Missing, ""},
      {"Dangling.dat", 10, StorageResult::Missing, ""},
      {"Link.dat", 10, StorageResult::Found, "abcdef"},
      {"Folder.dat", 10, StorageResult::Unreadable, ""},
      {"Pipe.dat", 10, StorageResult::Unreadable, ""},  // never waited on
  };
  for (const Case& c : cases) {
    std::string bytes = "left over";
    EXPECT_EQ(StorageLoad(c.name, c.limit, &bytes), c.result) << c.name << " " << c.limit;
    EXPECT_EQ(bytes, c.bytes) << c.name << " " << c.limit;
  }
}

TEST_F(SaveFolderTest, StorageSaveReplacesTheFileWholeAndLoadReadsItBack) {
  std::ofstream("portable").flush();
  ASSERT_TRUE(StorageAvailable());
  std::ofstream("Score.dat") << "old contents, longer than the new";
  ASSERT_TRUE(StorageSave("Score.dat", std::string("new")));
  std::string bytes;
  EXPECT_EQ(StorageLoad("Score.dat", 100, &bytes), StorageResult::Found);
  EXPECT_EQ(bytes, "new");
  EXPECT_EQ(StorageLocation("Score.dat"), "Score.dat");  // beside the program
  // A folder in the file's place is not replaced.
  fs::create_directory("Password.txt");
  EXPECT_FALSE(StorageSave("Password.txt", std::string("PASSWORD = 1\r\n")));
  EXPECT_TRUE(fs::is_directory("Password.txt"));
}

}  // namespace
