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
// A headless run outside a portable tree keeps its files in a temporary folder of its own
// instead, unless the command line names one (ChooseSaveFolder below).
// When that folder cannot be made the game keeps nothing: SavePath gives "" (which no file
// call opens, so reads give the defaults and writes fail quietly) and the reason is said
// once on stderr. A folder that exists but cannot be written (read-only) is still read: its
// files give the player's settings and scores, only the saves are skipped (SavingEnabled
// false, said once).
#pragma once

#include <string>

// The path to open for the player's file `fileName` ("Score.dat"), or "" when there is no
// folder to read or write. The folder is decided at the first call, after the program has moved to its own
// folder.
std::string SavePath(const char* fileName);

// The folder the files go to: "" beside the program, an absolute path ending in '/' for
// the per-user folder.
const std::string& SaveFolder();
// Whether the folder may be written (false for none and for a read-only one).
bool SavingEnabled();

// Forgets the decision, so that the next call decides again (tests, which change folders
// and environment between cases).
void ResetSaveFolder();

// What the command line asks for, applied at the next decision: the player's folder as above
// (Default); a fresh temporary folder outside a portable tree, removed when the program ends,
// for a run that must never touch the player's files (Temporary: headless runs); or the
// folder `dir` (an absolute path, made 0700 when missing) in any case (Folder: --save-dir).
enum class SaveFolderChoice { Default, Temporary, Folder };
void ChooseSaveFolder(SaveFolderChoice choice, const std::string& dir = std::string());
