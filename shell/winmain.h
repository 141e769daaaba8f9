// The program entry, the window's message handling, the frame loop and shutdown.
#pragma once

#include <cstdint>
#include <string>

#include "base/app.h"
#include "platform/platform.h"

// Entry: the whole program after the platform has started. `commandLine` is the text the
// program was started with (arguments that are not options, joined by single blanks, a
// relative stage path already made absolute). Returns the exit code.
int WinMain(const std::string& commandLine);

// A non-empty command line starts test play at the setup scene with that stage file
// (at most 255 characters kept, unchanged).
void EnterTestPlay(const std::string& commandLine);
// A stage link (game/stage_link.h) the program was started with (--stage-link, or the
// browser's #s=... address): after start-up the game opens straight into its test play
// (scenes/editor_play.h, OpenStageLinkPlay). Set before WinMain; empty: none.
void SetStartupStageLink(const std::string& link);
int CreateMainWindow();
void DestroyMainWindow();
// Handles one window message; returns the message result.
intptr_t WindowProc(const PlatformMessage& message);
// Runs one frame if 20 ms have passed since the last one; returns 1 when a frame ran.
int FrameTick();
void DispatchKey(uint32_t key, const KeyData& keyData);
void Shutdown();
void GetExeDirectory(const char* path, char* directory);
// The folder the game reads its data from, for a program in `programFolder`: that folder
// itself when it holds the data set (its Dat folder; the build tree, an unpacked game), else
// ../share/tarvelo2 beside it when the data set is installed there (the program in
// <prefix>/bin), else the program's folder all the same (data then goes unfound, as before).
std::string GameDataFolder(const std::string& programFolder);
