// The program: starts the platform (window or headless) and runs the game.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/app.h"
#include "platform/backend.h"
#include "shell/language_choice.h"
#include "shell/winmain.h"

int main(int argc, char** argv) {
  std::vector<std::string> rest;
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
  if (!commandLine.empty() && commandLine[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) commandLine = std::string(cwd) + "/" + commandLine;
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
  const int code = WinMain(commandLine);
  PlatformStop();
  return code ? code : PlatformExitStatus();
}
