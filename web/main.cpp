// The program in the browser: the web backend and the game, with the page's address turned
// into the command line by the page (`?trace` is --trace, `?lang=en` is --lang en, `?stage=FILE` starts test play).
// A shared stage in the address (`#s=LINK`) opens straight into its test play, as
// --stage-link does on the desktop; with `?replay` the link's own solution is played as the
// input script. The data set is packed at the file system's root, the program's folder.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/stage.h"
#include "game/stage_link.h"
#include "platform/backend.h"
#include "platform/web/web.h"
#include "shell/language_choice.h"
#include "shell/winmain.h"

// clang-format off
// The page shows why the game cannot start (a bad address), with a way to start again.
EM_JS(void, web_cannot_start, (const char* what, const char* why), {
  const w = UTF8ToString(what), y = UTF8ToString(why);
  console.warn('olv2: ' + w + ': ' + y);
  if (Module.olvCannotStart) Module.olvCannotStart(w, y);
});
// The shared stage's link the page found in its address (`#s=`), or null (the caller frees it).
EM_JS(char*, web_stage_link, (), {
  const v = Module.olvLink;
  if (typeof v !== 'string' || !v.length) return 0;
  const n = lengthBytesUTF8(v) + 1;
  const p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
// 1 when the page asks for the link's solution to be played (`?replay`).
EM_JS(int, web_link_replay, (), { return Module.olvReplay ? 1 : 0; });
// The link was refused: the page says why (by the decoder's name of the fault, in the
// page's language) and the game starts as it would without one.
EM_JS(void, web_bad_link, (const char* name, const char* why), {
  const n = UTF8ToString(name), w = UTF8ToString(why);
  console.warn('olv2: stage link refused: ' + w + ' (' + n + ')');
  if (Module.olvBadLink) Module.olvBadLink(n, w);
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

// The address's shared stage, decoded before anything starts: "" when there is none or it is
// refused (the page is told why).
std::string StageLinkOfPage() {
  char* given = web_stage_link();
  if (!given) return {};
  std::string link = given;
  std::free(given);
  tmq::StageLink decoded;
  const tmq::LinkError e = tmq::DecodeStageLink(link, &decoded);
  if (e != tmq::LinkError::None) {
    web_bad_link(tmq::LinkErrorName(e), tmq::LinkErrorText(e));
    return {};
  }
  if (web_link_replay() && !decoded.solution.empty()) WebUseScript(decoded.solution);
  return link;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string link = StageLinkOfPage();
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
  if (!link.empty() && commandLine.empty()) SetStartupStageLink(link);
  const int code = WinMain(commandLine);
  PlatformStop();
  return code;
}
