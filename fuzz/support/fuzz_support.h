// What every fuzz target shares: a scratch folder of its own for the files a reader opens by
// name, a way to run a loader that reads fixed relative paths ("Dat\PsnAni.dat") inside that
// folder, and a check that stops the run on a broken promise.
//
// The support library defines LLVMFuzzerInitialize: it turns every path on the command line
// (corpus folders, input files, -artifact_prefix, -exact_artifact_path, -dict) into an
// absolute one and makes the artifact prefix absolute even when none was given, so a crash
// found while a loader runs inside the scratch folder still lands where the fuzzer was
// started. It also points XDG_DATA_HOME into the scratch folder, so nothing a target saves
// reaches the user's own files, and then calls FuzzSetUp when the target defines one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Traps (a crash the fuzzer records) when `ok` is false.
inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The process's scratch folder (made under $TMPDIR, else /dev/shm or /tmp, at start and
// removed at exit), and a path inside it. The folder holds an empty "Dat" folder from the start.
const std::string& ScratchDir();
std::string ScratchPath(const std::string& name);

// Writes `size` bytes to `path`, replacing the file.
void WriteFile(const std::string& path, const uint8_t* data, size_t size);
inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFile(path, bytes.data(), bytes.size());
}
// The whole file, or empty when it cannot be read.
std::vector<uint8_t> ReadFile(const std::string& path);

// While alive, the current folder is the scratch folder; the folder the fuzzer was in is
// restored afterwards, so the fuzzer's own relative paths keep working between inputs.
class InScratchDir {
 public:
  InScratchDir();
  ~InScratchDir();
  InScratchDir(const InScratchDir&) = delete;
  InScratchDir& operator=(const InScratchDir&) = delete;

 private:
  int home_ = -1;
};

// The input cut at each zero byte: "a\0b" gives {"a", "b"}; no zero byte gives the whole.
std::vector<std::string> SplitAtZero(const uint8_t* data, size_t size);

}  // namespace fuzz

// Defined by a target that needs set-up once per process (after the scratch folder exists).
extern "C" void FuzzSetUp() __attribute__((weak));
