// The player's files in the browser: a folder on an IndexedDB-backed mount (/save/tarvelo2/),
// restored before the game starts and copied out to IndexedDB after each save. When the
// browser keeps nothing (no IndexedDB, private browsing that refuses it) the files go to the
// save folder in memory (base/save_folder.h), kept for this visit only.
#include "platform/web/storage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/folder_storage.h"

// (JavaScript bodies: kept out of clang-format, which would read them as C++.)
// clang-format off

// Mounts the IndexedDB folder at /save and starts copying its stored files in; `done` is
// set to 1 (or 2 when the browser keeps nothing) once they are in place.
EM_JS(void, web_saves_restore, (int* done), {
  try {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
  } catch (e) {
    HEAP32[done >> 2] = 2;
    return;
  }
  FS.syncfs(true, function(err) {
    if (err) console.warn('olv2: stored saves could not be read:', err);
    HEAP32[done >> 2] = err ? 2 : 1;
  });
});

// Copies /save out to IndexedDB. A copy asked for while one runs follows it.
EM_JS(void, web_saves_store, (), {
  const s = Module.olvSaves || (Module.olvSaves = {busy : false, again : false});
  if (s.busy) {
    s.again = true;
    return;
  }
  s.busy = true;
  const run = function() {
    FS.syncfs(false, function(err) {
      if (err) console.warn('olv2: saves could not be stored:', err);
      else if (Module.olvTrace) console.log('olv2: saves stored');
      if (s.again) {
        s.again = false;
        run();
      } else {
        s.busy = false;
      }
    });
  };
  run();
});

// clang-format on

namespace {

// The folder of the player's files on the IndexedDB mount (where earlier visits kept them).
constexpr const char* kLastingFolder = "/save/tarvelo2/";

enum class Kept { InMemory, Lasting, Nowhere };
Kept g_kept = Kept::InMemory;

}  // namespace

void WebStorageStart() {
  int restored = 0;
  web_saves_restore(&restored);
  while (!restored) emscripten_sleep(5);
  g_kept = Kept::InMemory;
  if (restored != 1) return;
  if (mkdir("/save/tarvelo2", 0700) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "olv2: cannot make %s; nothing will be saved\n", kLastingFolder);
    g_kept = Kept::Nowhere;
    return;
  }
  g_kept = Kept::Lasting;
}

void WebStorageStop() { g_kept = Kept::InMemory; }

StorageResult WebStorageLoad(const char* name, size_t limit, std::string* bytes) {
  switch (g_kept) {
    case Kept::Lasting: return FolderFileLoad(std::string(kLastingFolder) + name, limit, bytes);
    case Kept::InMemory: return SaveFolderLoad(name, limit, bytes);
    default: bytes->clear(); return StorageResult::Missing;
  }
}

bool WebStorageSave(const char* name, const void* data, size_t size) {
  switch (g_kept) {
    case Kept::Lasting:
      if (!FolderFileSave(std::string(kLastingFolder) + name, data, size)) return false;
      web_saves_store();
      return true;
    case Kept::InMemory: return SaveFolderSave(name, data, size);
    default: return false;
  }
}

bool WebStorageUpdate(const char* name, size_t limit, const StorageChange& change) {
  switch (g_kept) {
    case Kept::Lasting:
      if (!FolderFileUpdate(std::string(kLastingFolder) + name, limit, change)) return false;
      web_saves_store();
      return true;
    case Kept::InMemory: return SaveFolderUpdate(name, limit, change);
    default: return false;
  }
}

bool WebStorageAvailable() {
  switch (g_kept) {
    case Kept::Lasting: return true;
    case Kept::InMemory: return SaveFolderAvailable();
    default: return false;
  }
}

std::string WebStorageLocation(const char* name) {
  switch (g_kept) {
    case Kept::Lasting: return std::string(kLastingFolder) + name;
    case Kept::InMemory: return SaveFolderLocation(name);
    default: return std::string();
  }
}
