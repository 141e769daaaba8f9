// The storage service over a folder of files, for the backends: each file read as a regular
// file only (base/regular_file.h) and replaced through base/atomic_file.h. The desktop
// backends keep the files in the save folder (base/save_folder.h); the browser's storage
// uses a folder of its own with the same building blocks.
#pragma once

#include <cstddef>
#include <string>

#include "platform/storage.h"

// One file at `path`.
StorageResult FolderFileLoad(const std::string& path, size_t limit, std::string* bytes);
bool FolderFileSave(const std::string& path, const void* data, size_t size);
bool FolderFileUpdate(const std::string& path, size_t limit, const StorageChange& change);

// The storage table's entries for the save folder (the desktop backends', and the service's
// when no backend has started: tools and fuzz targets).
StorageResult SaveFolderLoad(const char* name, size_t limit, std::string* bytes);
bool SaveFolderSave(const char* name, const void* data, size_t size);
bool SaveFolderUpdate(const char* name, size_t limit, const StorageChange& change);
bool SaveFolderAvailable();
std::string SaveFolderLocation(const char* name);
