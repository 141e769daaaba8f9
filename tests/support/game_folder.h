// A game folder of a test's own and the game booted in it with its trace captured:
//
//   ASSERT_NO_FATAL_FAILURE(MakeGameFolder("/tmp/olv2-x-XXXXXX", "Bmp", keep, &dir));
//   WriteSoundSettings(dir, 1, 1, 1);           // Olv2Cfg.ini
//   ASSERT_NO_FATAL_FAILURE(BootTracedIn(dir, trace, game));
//   ... trace.Lines() ...                       // (frame, text) of every "frame N text" line
//   game.reset(); trace.Stop(); LeaveGameFolder(dir);
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tests/support/game_harness.h"
#include "tests/support/trace_capture.h"

// Makes a fresh folder from `pattern` (mkdtemp, ending in XXXXXX) into *dir with links to the
// build's Bmp, Dat, Wav and Midi. The folder named `filed` is made as a real folder of links
// to its single files instead, only those for which keep(file name) holds, so that a test can
// leave a file out or put its own in its place.
void MakeGameFolder(const std::string& pattern, const std::string& filed,
                    const std::function<bool(const std::string& name)>& keep, std::string* dir);

// Writes dir/Olv2Cfg.ini with these sound options (1 on, 0 off).
void WriteSoundSettings(const std::string& dir, int bgm, int se, int goalSound);

// Starts `trace`, then the game headless with --trace, and boots it (GameHarness::Boot) with
// `dir` as the current folder.
void BootTracedIn(const std::string& dir, TraceCapture& trace, std::unique_ptr<GameHarness>& game);

// Writes the game's last frame as NAME.png into OLV2_SHOT_DIR; nothing when that is not set.
void ShotIfAsked(const GameHarness& game, const std::string& name);

// Returns to the build's game folder and removes the test's folder (dir is cleared).
void LeaveGameFolder(std::string& dir);
