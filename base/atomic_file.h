// Replacing a player's file (the high scores, the password line, the settings) so that an
// interruption at any moment -- a kill, a full disk, a crash -- leaves either the old contents
// or the new ones in full, never an empty or half-written file.
//
// The new contents go to a temporary file NAME.XXXXXX in the same folder, created exclusively
// under an unpredictable name (the system's random source), written, flushed and synced, and
// then renamed over NAME. The replacement keeps the permission bits of the file it replaces; a new file gets
// 0644. Temporary files of NAME that an interrupted save left behind are removed by the next
// save of NAME (a temporary still held by a save in progress is left alone: each save holds
// an exclusive lock on its temporary while it works).
#pragma once

#include <cstddef>
#include <string>

// True when `path` now holds the `size` bytes of `data`. False, with the old file untouched,
// when `path` exists and is not a regular file (a link, folder, pipe or device), when it is a
// file this user may not write, or when anything on the way fails.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size);

// Removes the leftover temporary files NAME.XXXXXX of `path` (regular files of this user
// that no save holds, whose six characters mix capital and small letters as every temporary
// of this writer does, so that a player's own NAME.backup stays). Called by WriteFileAtomically; returns how many were
// removed.
int RemoveSaveLeftovers(const std::string& path);
