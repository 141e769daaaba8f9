#include "fuzz/support/fuzz_support.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

namespace {

std::string g_scratch;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

void RemoveScratch() {
  if (!g_scratch.empty()) ::nftw(g_scratch.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void MakeScratch() {
  // Every input is written to a file and some readers save and sync theirs: on a disk file
  // system that costs more than the reading, so memory (/dev/shm) is preferred to /tmp.
  const char* base = std::getenv("TMPDIR");
  if (!base || !*base) base = ::access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/olv2-fuzz-XXXXXX";
  Check(::mkdtemp(pattern.data()) != nullptr);
  g_scratch = pattern;
  std::atexit(RemoveScratch);
  Check(::mkdir((g_scratch + "/Dat").c_str(), 0755) == 0);
}

std::string CurrentDir() {
  char buf[4096];
  Check(::getcwd(buf, sizeof buf) != nullptr);
  return buf;
}

std::string Absolute(const std::string& cwd, const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return cwd + "/" + path;
}

}  // namespace

const std::string& ScratchDir() {
  if (g_scratch.empty()) MakeScratch();
  return g_scratch;
}

std::string ScratchPath(const std::string& name) { return ScratchDir() + "/" + name; }

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  // A new file rather than an emptied one: ext4 writes an emptied and rewritten file back
  // to disk as soon as it is closed.
  ::unlink(path.c_str());
  FILE* f = std::fopen(path.c_str(), "wb");
  Check(f != nullptr);
  if (size) Check(std::fwrite(data, 1, size, f) == size);
  Check(std::fclose(f) == 0);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return bytes;
}

InScratchDir::InScratchDir() {
  home_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Check(home_ >= 0);
  Check(::chdir(ScratchDir().c_str()) == 0);
}

InScratchDir::~InScratchDir() {
  Check(::fchdir(home_) == 0);
  ::close(home_);
}

std::vector<std::string> SplitAtZero(const uint8_t* data, size_t size) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) parts.emplace_back();
    else parts.back() += char(data[i]);
  }
  return parts;
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Paths on the command line, made absolute: libFuzzer opens them long after start (new
  // corpus entries, crash files), and a loader may be running in the scratch folder then.
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  const std::string cwd = fuzz::CurrentDir();
  static const char* const kPathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-features_dir="};
  bool prefixGiven = false;
  for (int i = 0; i < *argc; ++i) {
    std::string a = (*argv)[i];
    if (i > 0 && !a.empty() && a[0] != '-') {
      a = fuzz::Absolute(cwd, a);
    } else {
      for (const char* flag : kPathFlags) {
        const size_t n = std::strlen(flag);
        if (a.compare(0, n, flag) == 0) {
          a = flag + fuzz::Absolute(cwd, a.substr(n));
          prefixGiven = prefixGiven || flag == kPathFlags[0];
        }
      }
    }
    args.push_back(a);
  }
  if (!prefixGiven) args.push_back("-artifact_prefix=" + cwd + "/");
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  *argc = int(args.size());
  *argv = pointers.data();

  fuzz::ScratchDir();
  // Saved files (high scores, settings) go to the scratch folder, never the user's.
  ::setenv("XDG_DATA_HOME", fuzz::ScratchDir().c_str(), 1);
  if (FuzzSetUp) FuzzSetUp();
  return 0;
}
