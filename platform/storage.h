// The player's own files -- the high scores (Score.dat), the password line (Password.txt),
// the sound settings (Olv2Cfg.ini), the extension settings (Olv2Ext.ini) and any later one
// -- read and saved by name. Where they live is the backend's business: on the desktop the
// save folder (base/save_folder.h: beside a portable game, else the per-user data folder),
// in the browser the page's lasting storage. A save replaces the file whole: after a crash
// or a kill at any moment the old file or the new one is there, never a mix, and a save that
// returned true is kept where the backend keeps files (the browser's included), with nothing
// more for the caller to do.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

enum class StorageResult {
  Found,       // *bytes holds the whole file
  Missing,     // no such file (also: nothing can be kept at all)
  Unreadable,  // something stands there that cannot be read (a folder, a pipe, no permission)
  TooLarge,    // the file holds more than `limit` bytes: *bytes holds its first `limit`
};

// Reads the player's file `name`. *bytes is empty unless Found or TooLarge.
StorageResult StorageLoad(const char* name, size_t limit, std::string* bytes);
// Replaces the player's file `name` with `size` bytes, atomically. False when it could not
// be saved (nothing can be kept, or the write failed): the old file is then as it was.
bool StorageSave(const char* name, const void* data, size_t size);
inline bool StorageSave(const char* name, const std::string& bytes) {
  return StorageSave(name, bytes.data(), bytes.size());
}
// Changes the player's file `name` on what is there now: no other save of another game on
// the same files comes between the reading and the replacement. `change` gets the current
// bytes (null when there is no file) and gives the new ones in *next; returning false it
// saves nothing. A file that stands there but cannot be read, or holds more than `limit`
// bytes, is never replaced. True when the new bytes are kept (or no change was wanted).
using StorageChange = std::function<bool(const std::string* current, std::string* next)>;
bool StorageUpdate(const char* name, size_t limit, const StorageChange& change);
// A save or update that fails (where files can be kept) is said once per file on stderr,
// with the reason; the game goes on.

// Whether files can be saved (false: every save fails, silently; the files already kept
// are still read where they can be, as in a read-only save folder).
bool StorageAvailable();
// Where the file `name` is kept, for messages to the player.
std::string StorageLocation(const char* name);
