// Parsing of the music device's three command strings, shared by both backends.
#pragma once

#include <string>

struct MusicCommand {
  enum Kind { Invalid, CloseAll, Open, Play } kind = Invalid;
  std::string path;  // Open: the file, with '\' mapped to '/'
};

MusicCommand ParseMusicCommand(const char* command);
