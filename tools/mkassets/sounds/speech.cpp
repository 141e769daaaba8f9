// Speech layers: the text is spoken by espeak-ng, run as a child process with a fixed argument
// list (no shell), writing into a temporary WAV file that is read back and removed.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/mkassets.h"
#include "sounds/recipe.h"
#include "sounds/synth.h"
#include "sounds/wav.h"

// POSIX leaves this declaration to the program; posix_spawn below passes it on so that the child
// inherits the environment.
extern char** environ;

namespace mk::snd {

namespace {

const char kMissing[] =
    "espeak-ng was not found; the voices are spoken by it at build time: install the Debian package espeak-ng";

// The espeak-ng program on PATH, or empty.
std::string FindEspeak() {
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t from = 0;
  while (from <= dirs.size()) {
    size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    // An empty entry is the current folder. (Built up by appending: gcc 12 warns falsely
    // about overlapping copies for a literal assigned to a string here, -Wrestrict.)
    std::string candidate = to > from ? dirs.substr(from, to - from) : std::string(1, '.');
    candidate.append("/espeak-ng");
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    from = to + 1;
  }
  return {};
}

}  // namespace

// Waits for the child to finish, then returns its samples at the rate found in the file. That rate
// is written only on success, and each failure after the temporary file exists removes it before
// calling Fail.
std::vector<float> SpeakWithEspeak(const Layer& l, int& rate) {
  // Searched once per process; later calls reuse the result.
  static const std::string program = FindEspeak();
  if (program.empty()) Fail(kMissing);

  std::error_code ec;
  std::string dir = std::filesystem::temp_directory_path(ec).string();
  if (ec || dir.empty()) dir = "/tmp";
  std::string tmpl = dir + "/mkassets-voice-XXXXXX.wav";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back(0);
  // Replaces the six X in place, which is why the name is a writable buffer; 4 is the length of
  // ".wav". The file is created at once, so the name is taken, and the child later writes to it by
  // path.
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) Fail("cannot create a temporary file in " + dir + ": " + std::strerror(errno));
  ::close(fd);
  const std::string wavPath(name.data());

  const std::string pitch = std::to_string(l.speakerPitch);
  const std::string speed = std::to_string(l.speakerRate);
  const std::string gap = std::to_string(l.speakerGap);
  // -z: no pause after the sentence; -b 1: the text is UTF-8.
  std::vector<std::string> args = {program, "-v",  l.voice, "-p", pitch, "-s", speed,   "-g",  gap,
                                   "-a",    "100", "-z",    "-b", "1",   "-w", wavPath, l.text};
  // These pointers lead into the strings of args, which must stay alive and unchanged until the
  // spawn call. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawn returns its error code directly, so the messages use rc and not errno.
  if (rc != 0) {
    std::filesystem::remove(wavPath, ec);
    if (rc == ENOENT) Fail(kMissing);
    Fail("cannot run " + program + ": " + std::strerror(rc));
  }
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR only means to wait again.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      std::filesystem::remove(wavPath, ec);
      Fail("lost the espeak-ng process: " + std::string(std::strerror(errno)));
    }
  }
  // Death by a signal counts as failure too; the exit code is meaningful only after a normal exit.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::filesystem::remove(wavPath, ec);
    Fail("espeak-ng failed on \"" + l.text + "\" with voice " + l.voice +
         " (check the voice name; the voices come with the Debian package espeak-ng-data)");
  }
  WavData wav;
  std::string error;
  const bool ok = ReadWavFile(wavPath, wav, error);
  // Removed before the result is tested, so an unreadable file does not stay behind either.
  std::filesystem::remove(wavPath, ec);
  if (!ok) Fail("espeak-ng wrote an unreadable file for \"" + l.text + "\": " + error);
  rate = wav.rate;
  return wav.samples;
}

}  // namespace mk::snd
