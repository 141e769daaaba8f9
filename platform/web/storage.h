// The browser backend's storage of the player's files (storage.cpp): the entries of its
// storage table, and the start that must come before the game reads any file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/storage.h"

// Opens the browser's lasting storage (waits until it is open). When the browser keeps
// nothing, the files live in memory for this visit only (and the page says so).
void WebStorageStart();
void WebStorageStop();
bool WebStorageLasting();

StorageResult WebStorageLoad(const char* name, size_t limit, std::string* bytes);
// Replaces the file's record; refused in a tab that another tab took the game from.
bool WebStorageSave(const char* name, const void* data, size_t size);
// A read-change-save on the file as the browser holds it now: `change` gets the bytes (null
// when there is no file) and gives the new ones (false: nothing to save). A file that cannot
// be read, or is over `limit`, is never replaced. For the storage table's update slot.
bool WebStorageUpdate(const char* name, size_t limit, const StorageChange& change);
bool WebStorageAvailable();
std::string WebStorageLocation(const char* name);
