// Replacing a player's file (the high scores, the password line, the settings) so that an
// interruption at any moment -- a kill, a full disk, a crash -- leaves either the old contents
// or the new ones in full, never an empty or half-written file.
//
// The new contents go to a temporary file ".NAME.olv2-XXXXXX.tmp" in the folder of the file
// replaced, created exclusively under an unpredictable name (the system's random source),
// written, flushed and synced, and then renamed over NAME. The prefix and suffix are the
// writer's own, so a temporary is never confused with a file of the player's (NAME.Before,
// NAME.backup). The replacement keeps the permission bits of the file it replaces; a new file
// gets 0644. Temporaries of NAME that an interrupted save left behind are removed by the next
// save of NAME; one still held by a save in progress (each save holds an exclusive lock on its
// temporary while it works) is left alone.
//
// A NAME that is a symbolic link (a synced dotfile) is saved through: the file it leads to is
// replaced, atomically, in that file's own folder, when every link on the way and the file
// itself belong to this user. On a filesystem without locks or permission bits (a FAT stick)
// the save goes on without them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// True when `path` now holds the `size` bytes of `data`. False, with the old file untouched,
// when `path` (or the file its links lead to) exists and is not a regular file, when it is a
// file this user may not write or does not own through a link, or when anything on the way
// fails. On failure, *why (when given) says what failed, for a message.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string* why = nullptr);

// A read-change-write of `path` that no other save of the same folder interleaves with: the
// folder is locked (where the filesystem has locks), the file read as it is now, `change`
// gives the new contents from the current ones (`current` is null when there is no file), and
// those are written as WriteFileAtomically does. A file that exists but cannot be read, or
// holds more than `limit` bytes, is never rewritten. `change` returning false writes nothing.
// True when the new contents are in place (or `change` wanted no write).
bool UpdateFileAtomically(const std::string& path, size_t limit,
                          const std::function<bool(const std::string* current, std::string* next)>& change,
                          std::string* why = nullptr);

// The file a save of `path` replaces: `path` itself, or where its links lead. Empty when a
// link on the way, or the file it leads to, belongs to another user or the links loop.
std::string SaveTarget(const std::string& path);

// Removes the leftover temporaries of `path` (".NAME.olv2-XXXXXX.tmp": regular files of this
// user that no process holds locked; on a filesystem without locks, only those untouched for
// an hour). Called by WriteFileAtomically; returns how many were removed.
int RemoveSaveLeftovers(const std::string& path);

// The temporary name a save of `path` would use with `tail` for its six random characters
// (tests plant leftovers with it).
std::string SaveTempName(const std::string& path, const char tail[6]);
