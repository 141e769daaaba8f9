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
// Whether files can be kept at all (false: every load is Missing and every save fails).
bool StorageAvailable();
// Where the file `name` is kept, for messages to the player.
std::string StorageLocation(const char* name);
