// The program in the browser: the web backend and the game, with the page's address turned
// into the command line by the page (`?trace` is --trace, `?lang=en` is --lang en, `?stage=FILE` starts test play).
// The data set is packed at the file system's root, the program's folder.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/stage.h"
#include "platform/backend.h"
#include "shell/language_choice.h"
#include "shell/winmain.h"

// clang-format off
// The page shows why the game cannot start (a bad address), with a way to start again.
EM_JS(void, web_cannot_start, (const char* what, const char* why), {
  const w = UTF8ToString(what), y = UTF8ToString(why);
  console.warn('olv2: ' + w + ': ' + y);
  if (Module.olvCannotStart) Module.olvCannotStart(w, y);
});
// clang-format on

namespace {

// The stage of `?stage=`, checked before anything starts: a path inside the data set (no
// "..", not absolute), a file there, and a stage the game can read. Empty when it is one.
std::string StageProblem(const std::string& path) {
  if (path.empty()) return "empty";
  if (path[0] == '/' || path[0] == '\\') return "not a path inside the game's data";
  size_t from = 0;
  for (;;) {
    const size_t to = path.find_first_of("/\\", from);
    if (path.compare(from, to == std::string::npos ? std::string::npos : to - from, "..") == 0)
      return "not a path inside the game's data";
    if (to == std::string::npos) break;
    from = to + 1;
  }
  std::vector<uint8_t> bytes;
  if (!ReadStageFile(("/" + path).c_str(), &bytes)) return "no such file";
  StageData stage;
  std::string why;
  if (!ParseStage(bytes.data(), bytes.size(), &stage, &why)) return "not a stage (" + why + ")";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> rest;
  if (!PlatformStartWith(argc, argv, &rest, WebBackend(), nullptr)) return 2;
  std::string error;
  if (!LanguageOptionValid(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    PlatformStop();
    return 2;
  }
  std::string commandLine;
  for (const std::string& a : rest) {
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += a;
  }
  if (!commandLine.empty()) {
    const std::string problem = StageProblem(commandLine);
    if (!problem.empty()) {
      web_cannot_start(commandLine.c_str(), problem.c_str());
      return 2;
    }
  }
  if (!commandLine.empty() && commandLine[0] != '/') commandLine = "/" + commandLine;
  const int code = WinMain(commandLine);
  PlatformStop();
  return code;
}
