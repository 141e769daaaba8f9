/*
 * Recognises three fixed command strings by their exact text and leaves the kind Invalid for a
 * null pointer or other text.
 */
#include "platform/music_command.h"

#include <cstring>

MusicCommand ParseMusicCommand(const char* command) {
  MusicCommand c;
  if (!command) return c;
  const std::string s = command;
  static const std::string openPrefix = "open ", openSuffix = " type sequencer alias BGM";
  if (s == "close all") {
    c.kind = MusicCommand::CloseAll;
  } else if (s == "play BGM from 0 notify") {
    c.kind = MusicCommand::Play;
  } else if (s.size() > openPrefix.size() + openSuffix.size() && s.compare(0, openPrefix.size(), openPrefix) == 0 &&
             s.compare(s.size() - openSuffix.size(), openSuffix.size(), openSuffix) == 0) {
    // The strict size test means the path has at least one character and that prefix and suffix do
    // not overlap.
    c.kind = MusicCommand::Open;
    c.path = s.substr(openPrefix.size(), s.size() - openPrefix.size() - openSuffix.size());
    for (char& ch : c.path)
      if (ch == '\\') ch = '/';
  }
  return c;
}
