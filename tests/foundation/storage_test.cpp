// The storage service over the save folder: what a load finds (the whole file, none, a thing
// that is no file, a file over the caller's limit) and what the service says when nothing can
// be kept.
#include "platform/storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/save_folder.h"
#include "platform/folder_storage.h"

namespace fs = std::filesystem;

namespace {

// A portable scratch folder as the current directory: the save folder is that folder.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/olv2-storage-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    root_ = templ;
    old_ = fs::current_path();
    fs::current_path(root_);
    std::ofstream("portable").flush();
    ResetSaveFolder();
  }
  void TearDown() override {
    fs::current_path(old_);
    ResetSaveFolder();
    fs::remove_all(root_);
  }
  static void Write(const char* name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
  fs::path root_, old_;
};

TEST_F(StorageTest, LoadTellsWhatStandsUnderTheName) {
  Write("Whole.dat", "abcdef");
  Write("Empty.dat", "");
  Write("Long.dat", std::string(70000, 'x') + "tail");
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

TEST_F(StorageTest, SaveReplacesTheFileWholeAndLoadReadsItBack) {
  ASSERT_TRUE(StorageAvailable());
  Write("Score.dat", "old contents, longer than the new");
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

TEST_F(StorageTest, NothingKeptWhenNoFolderCanBeMade) {
  fs::remove("portable");
  const char* home = std::getenv("HOME");
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> oldHome = home ? std::optional<std::string>(home) : std::nullopt;
  const std::optional<std::string> oldXdg = xdg ? std::optional<std::string>(xdg) : std::nullopt;
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");
  ResetSaveFolder();
  ::testing::internal::CaptureStderr();
  const bool available = StorageAvailable();
  std::string bytes = "x";
  const StorageResult loaded = StorageLoad("Score.dat", 10, &bytes);
  const bool saved = StorageSave("Score.dat", std::string("new"));
  ::testing::internal::GetCapturedStderr();
  if (oldHome) setenv("HOME", oldHome->c_str(), 1);
  if (oldXdg) setenv("XDG_DATA_HOME", oldXdg->c_str(), 1);
  EXPECT_FALSE(available);
  EXPECT_EQ(loaded, StorageResult::Missing);
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(saved);
  EXPECT_FALSE(fs::exists("Score.dat"));
}

}  // namespace
