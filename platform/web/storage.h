// The browser backend's storage of the player's files (storage.cpp): the entries of its
// storage table, and the start that must come before the game reads any file.
#pragma once

#include <cstddef>
#include <string>

#include "platform/storage.h"

// Brings the stored files back from the browser's lasting storage (waits until they are in
// place). When the browser keeps nothing, the files live in memory for this visit only.
void WebStorageStart();
void WebStorageStop();

StorageResult WebStorageLoad(const char* name, size_t limit, std::string* bytes);
// Saves the file, then copies it out to lasting storage.
bool WebStorageSave(const char* name, const void* data, size_t size);
bool WebStorageUpdate(const char* name, size_t limit, const StorageChange& change);
bool WebStorageAvailable();
std::string WebStorageLocation(const char* name);
