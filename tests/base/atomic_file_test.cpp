// The writer every save goes through (base/atomic_file.h): which leftovers its clean-up takes
// (only its own temporaries, never one another process holds, never a file of the player's),
// saves through links, filesystems without locks or permission bits, a full disk, and the
// read-change-write that several processes run on one file at once.
#include "base/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/resource_limit.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

// A filesystem without locks or permission bits, as a FAT stick is: the test program's own
// flock and fchmod stand in front of the system's and fail while these are set.
namespace {
int g_flockError = 0;
int g_fchmodError = 0;
}  // namespace
extern "C" int flock(int fd, int operation) {
  if (g_flockError) {
    errno = g_flockError;
    return -1;
  }
  return int(syscall(SYS_flock, fd, operation));
}
extern "C" int fchmod(int fd, mode_t mode) {
  if (g_fchmodError) {
    errno = g_fchmodError;
    return -1;
  }
  return int(syscall(SYS_fchmod, fd, mode));
}

namespace {

constexpr uid_t kOther = 54321;  // a user id nobody on the machine uses

class AtomicFile : public ::testing::Test {
 protected:
  void TearDown() override { g_flockError = g_fchmodError = 0; }
  std::string At(const std::string& name) const { return dir_.At(name); }
  std::vector<std::string> Names() const { return dir_.Names(); }
  TempFolder dir_{"atomic"};
};

// Files beside Score.dat before a save, and whether the save's clean-up may take them: only a
// temporary of its own kind that nothing holds. The player's copies of any name stay, those
// of six letters or digits included.
TEST_F(AtomicFile, TheCleanUpTakesOnlyItsOwnAbandonedTemporaries) {
  struct Case {
    std::string name;
    bool removed;
  };
  const std::string score = At("Score.dat");
  const Case cases[] = {
      {"Score.dat.Before", false},
      {"Score.dat.MyKeys", false},
      {"Score.dat.Laptop", false},
      {"Score.dat.a1B2c3", false},
      {"Score.dat.backup", false},
      {".Score.dat.olv2-Ab12cd", false},      // no end mark
      {".Score.dat.olv2-Ab12c.tmp", false},   // five characters
      {".Score.dat.olv2-Ab1!cd.tmp", false},  // not a letter or digit
      {".Other.dat.olv2-Ab12cd.tmp", false},  // another file's
      {fs::path(SaveTempName(score, "Ab12cd")).filename().string(), true},
      {fs::path(SaveTempName(score, "zzzzzz")).filename().string(), true},
      {fs::path(SaveTempName(score, "000000")).filename().string(), true},
  };
  for (const Case& c : cases) WriteFile(At(c.name), "x");
  fs::create_symlink("Victim", SaveTempName(score, "LINKED"));  // not a regular file: stays
  ASSERT_TRUE(WriteFileAtomically(score, "new", 3));
  EXPECT_EQ(ReadFile(score), "new");
  for (const Case& c : cases) EXPECT_EQ(fs::exists(At(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_symlink(SaveTempName(score, "LINKED")));
}

// A temporary another process holds locked is a save in progress: it stays until that
// process lets go, and the next save then takes it.
TEST_F(AtomicFile, ATemporaryAnotherProcessHoldsStays) {
  const std::string score = At("Score.dat"), held = SaveTempName(score, "HeLd00");
  WriteFile(held, "half written");
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(held.c_str(), O_RDONLY);
    char c = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(1);
    _exit(0);
  }
  ASSERT_GT(child, 0);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(RemoveSaveLeftovers(score), 0);
  ASSERT_TRUE(WriteFileAtomically(score, "new", 3));
  EXPECT_TRUE(fs::exists(held)) << "a temporary held by another process was removed";
  ASSERT_EQ(write(go[1], "x", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WriteFileAtomically(score, "newer", 5));
  EXPECT_FALSE(fs::exists(held));
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

// Without locks or permission bits the save still happens; the clean-up then cannot tell a
// save in progress, so it only takes temporaries nothing touched for an hour.
TEST_F(AtomicFile, AFilesystemWithoutLocksOrModesIsSavedToAllTheSame) {
  const std::string score = At("Score.dat");
  WriteFile(score, "old");
  const std::string fresh = SaveTempName(score, "Fresh1"), stale = SaveTempName(score, "Stale1");
  WriteFile(fresh, "x");
  WriteFile(stale, "x");
  const time_t hoursAgo = time(nullptr) - 7200;
  const timespec times[2] = {{hoursAgo, 0}, {hoursAgo, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, stale.c_str(), times, 0), 0);
  g_flockError = ENOLCK;
  g_fchmodError = EPERM;
  std::string why;
  EXPECT_TRUE(WriteFileAtomically(score, "new", 3, &why)) << why;
  EXPECT_EQ(ReadFile(score), "new");
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(UpdateFileAtomically(score, 100, [](const std::string* old, std::string* next) {
    *next = (old ? *old : "") + "+";
    return true;
  }));
  EXPECT_EQ(ReadFile(score), "new+");
}

// A save through a link replaces the file the link leads to, in that file's folder, and keeps
// the link; links or files of another user are not followed.
TEST_F(AtomicFile, SavesGoThroughTheirLinksToTheFileBehind) {
  fs::create_directory(At("synced"));
  WriteFile(At("synced/Score.dat"), "old");
  fs::permissions(At("synced/Score.dat"), fs::perms(0640));
  fs::create_symlink("synced/Score.dat", At("Link1"));  // relative to the link's folder
  fs::create_symlink(At("Link1"), At("Link2"));         // a chain
  fs::create_symlink(At("synced/New.dat"), At("Dangling"));
  fs::create_symlink("Loop", At("Loop"));
  ASSERT_TRUE(WriteFileAtomically(At("Link2"), "new", 3));
  EXPECT_EQ(ReadFile(At("synced/Score.dat")), "new");
  EXPECT_TRUE(fs::is_symlink(At("Link1")));
  EXPECT_TRUE(fs::is_symlink(At("Link2")));
  EXPECT_EQ(int(fs::status(At("synced/Score.dat")).permissions()), 0640);
  ASSERT_TRUE(WriteFileAtomically(At("Dangling"), "made", 4));
  EXPECT_EQ(ReadFile(At("synced/New.dat")), "made");
  EXPECT_FALSE(WriteFileAtomically(At("Loop"), "x", 1));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dangling", "Link1", "Link2", "Loop", "synced"}));

  if (geteuid() != 0) return;  // another user's files need root to be made
  WriteFile(At("synced/Theirs.dat"), "theirs");
  ASSERT_EQ(chown(At("synced/Theirs.dat").c_str(), kOther, kOther), 0);
  fs::create_symlink(At("synced/Theirs.dat"), At("ToTheirs"));
  fs::create_symlink(At("synced/Score.dat"), At("TheirLink"));
  ASSERT_EQ(lchown(At("TheirLink").c_str(), kOther, kOther), 0);
  EXPECT_FALSE(WriteFileAtomically(At("ToTheirs"), "x", 1));
  EXPECT_FALSE(WriteFileAtomically(At("TheirLink"), "x", 1));
  EXPECT_EQ(ReadFile(At("synced/Theirs.dat")), "theirs");
  EXPECT_EQ(ReadFile(At("synced/Score.dat")), "new");
}

// A full disk: the old file stays whole, no temporary is left, and the reason is given.
TEST_F(AtomicFile, AFullDiskKeepsTheOldFileAndSaysWhy) {
  const std::string score = At("Score.dat");
  WriteFile(score, "old");
  std::string why;
  {
    ResourceLimit full(ResourceLimit::kFileSize, 100);
    EXPECT_FALSE(WriteFileAtomically(score, std::string(216, 'x').data(), 216, &why));
  }
  EXPECT_NE(why.find("cannot write"), std::string::npos) << why;
  EXPECT_EQ(ReadFile(score), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"Score.dat"});
}

// Four processes each add to one counter file a hundred times: with every change made on the
// file as it is now, under the folder's lock, none is lost.
TEST_F(AtomicFile, ChangesOfSeveralProcessesAtOnceAreAllKept) {
  const std::string counter = At("Counter.txt");
  constexpr int kProcesses = 4, kChanges = 100;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0; i < kChanges; ++i)
        if (!UpdateFileAtomically(counter, 64, [](const std::string* old, std::string* next) {
              *next = std::to_string((old ? std::stoi("0" + *old) : 0) + 1);
              return true;
            }))
          _exit(1);
      _exit(0);
    }
    ASSERT_GT(pid, 0);
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(ReadFile(counter), std::to_string(kProcesses * kChanges));
}

// True when process `pid` is waiting for a lock (a "->" line of /proc/locks names it).
bool WaitsForALock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  const std::string who = " " + std::to_string(pid) + " ";
  for (std::string line; std::getline(locks, line);)
    if (line.find("->") != std::string::npos && line.find(who) != std::string::npos) return true;
  return false;
}

// A change waits for the folder's lock however long another save holds it, and is made when
// that save lets go: it never goes ahead on the file while the other is still at work.
TEST_F(AtomicFile, AChangeWaitsForTheFolderAsLongAsAnotherSaveHoldsIt) {
  if (!fs::exists("/proc/locks")) GTEST_SKIP() << "no /proc/locks to see a waiting process in";
  const std::string counter = At("Counter.txt");
  const int folder = open(dir_.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(folder);  // the lock is the parent's alone (a copy of its descriptor would hold it too)
    _exit(UpdateFileAtomically(counter, 64,
                               [](const std::string* old, std::string* next) {
                                 *next = old ? "changed over another save" : "1";
                                 return true;
                               })
              ? 0
              : 1);
  }
  ASSERT_GT(child, 0);
  bool waiting = false;
  for (int i = 0; i < 1000 && !waiting; ++i) {
    if (fs::exists(counter)) break;
    waiting = WaitsForALock(child);
    if (!waiting) usleep(10 * 1000);
  }
  EXPECT_TRUE(waiting) << (fs::exists(counter) ? "the change went ahead while the folder was held"
                                               : "the change neither waited nor was made");
  close(folder);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile(counter), "1");
}

// A file that cannot be read as one of ours is never replaced by a change made without it.
TEST_F(AtomicFile, AFileThatCannotBeReadIsNeverRewritten) {
  const std::string big = At("Big.ini"), folder = At("Folder.ini");
  WriteFile(big, std::string(2000, '#'));
  fs::create_directory(folder);
  bool asked = false;
  const auto change = [&](const std::string*, std::string* next) {
    asked = true;
    *next = "replaced";
    return true;
  };
  std::string why;
  EXPECT_FALSE(UpdateFileAtomically(big, 1000, change, &why));
  EXPECT_NE(why.find("larger"), std::string::npos) << why;
  EXPECT_FALSE(UpdateFileAtomically(folder, 1000, change));
  EXPECT_FALSE(asked);
  EXPECT_EQ(ReadFile(big), std::string(2000, '#'));
  EXPECT_TRUE(fs::is_directory(folder));
  // No change wanted: nothing is written, and that is no failure.
  EXPECT_TRUE(UpdateFileAtomically(At("Missing.ini"), 1000, [](const std::string*, std::string*) { return false; }));
  EXPECT_FALSE(fs::exists(At("Missing.ini")));
}

}  // namespace
