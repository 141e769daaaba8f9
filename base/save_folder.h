// Where the player's own files are kept: the high scores, the password line, the sound
// settings and the extension settings.
//
// A game folder holding a file named "portable" keeps them beside the program (the current
// directory while the game runs), as a game unpacked into a folder of its own expects.
// Otherwise they live in the per-user data folder, $XDG_DATA_HOME/tarvelo2/ (or
// ~/.local/share/tarvelo2/ when XDG_DATA_HOME is unset, empty or not absolute), made with
// mode 0700 on first use; an installed game never writes into its installation folder. On
// Windows the per-user folder is %APPDATA%\Tarvelo2\ (base/filesys.h, UserSaveFolder), which
// SaveFolder() gives with '/' separators.
// When that folder cannot be made the game keeps nothing: SavePath gives "" (which no file
// call opens, so reads give the defaults and writes fail quietly) and the reason is said
// once on stderr.
#pragma once

#include <string>

// The path to open for the player's file `fileName` ("Score.dat"), or "" when nothing can
// be kept. The folder is decided at the first call, after the program has moved to its own
// folder.
std::string SavePath(const char* fileName);

// The folder the files go to: "" beside the program, an absolute path ending in '/' for
// the per-user folder. Meaningless while SavingEnabled() is false.
const std::string& SaveFolder();
bool SavingEnabled();

// Forgets the decision, so that the next call decides again (tests, which change folders
// and environment between cases).
void ResetSaveFolder();
