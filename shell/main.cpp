// The program: starts the platform (window or headless) and runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "base/app.h"
#include "base/filesys.h"
#include "game/stage_link.h"
#include "platform/backend.h"
#include "shell/language_choice.h"
#include "shell/winmain.h"

namespace {

// Takes "--stage-link STRING" (or "--stage-link=STRING") out of the arguments; false with a
// message for a link the decoder refuses or an option without its string.
bool TakeStageLink(std::vector<char*>* args, std::string* link) {
  for (size_t i = 1; i < args->size(); ++i) {
    const std::string a = (*args)[i];
    if (a == "--stage-link" || a.rfind("--stage-link=", 0) == 0) {
      const bool joined = a != "--stage-link";
      if (!joined && i + 1 >= args->size()) {
        std::fprintf(stderr, "--stage-link needs the link\n");
        return false;
      }
      *link = joined ? a.substr(13) : std::string((*args)[i + 1]);
      args->erase(args->begin() + long(i), args->begin() + long(i + (joined ? 1 : 2)));
      tmq::StageLink decoded;
      const tmq::LinkError e = tmq::DecodeStageLink(*link, &decoded);
      if (e != tmq::LinkError::None) {
        std::fprintf(stderr, "--stage-link: %s (%s)\n", tmq::LinkErrorText(e), tmq::LinkErrorName(e));
        return false;
      }
      return true;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments as UTF-8 on every system (file names in any script).
  std::vector<std::string> args = fsys::ProgramArguments(argc, argv);
  std::vector<char*> argp;
  for (std::string& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);
  argc = int(args.size());
  argv = argp.data();
  std::vector<std::string> rest;
  // A stage link opens straight into its test play; the platform never sees the option.
  argp.pop_back();
  std::string link;
  if (!TakeStageLink(&argp, &link)) return 2;
  argp.push_back(nullptr);
  argc = int(argp.size() - 1);
  argv = argp.data();
  // Exit statuses: 0 normal end (and --help, --version), 1 fatal error, 2 usage error, bad
  // script line or inconsistent recording, 3 headless script still waiting at its end.
  if (!PlatformStartWith(argc, argv, &rest, SdlBackend(), HeadlessBackend()))
    return PlatformGetConfig().infoOnly ? 0 : 2;
  // The arguments that are not options name a stage file for test play. A relative path is
  // made absolute here, before the program moves to its own directory.
  std::string commandLine;
  for (const std::string& a : rest) {
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += a;
  }
  if (!commandLine.empty() && !fsys::IsAbsolutePath(commandLine)) {
    const std::string cwd = fsys::CurrentFolder();
    if (!cwd.empty()) commandLine = cwd + fsys::FolderSeparator() + commandLine;
  }
  std::string error;
  if (!LanguageOptionValid(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    PlatformStop();
    return 2;
  }
  if (!PlatformSessionCommandLine(&commandLine, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    PlatformStop();
    return 2;
  }
  if (!link.empty()) SetStartupStageLink(link);
  const int code = WinMain(commandLine);
  PlatformStop();
  return code ? code : PlatformExitStatus();
}
