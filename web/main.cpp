// The program in the browser: the web backend and the game, with the page's address turned
// into the command line by the page (`?trace` is --trace, `?lang=en` is --lang en, `?stage=FILE` starts test play).
// The data set is packed at the file system's root, the program's folder.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "shell/language_choice.h"
#include "shell/winmain.h"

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
  if (!commandLine.empty() && commandLine[0] != '/') commandLine = "/" + commandLine;
  const int code = WinMain(commandLine);
  PlatformStop();
  return code;
}
