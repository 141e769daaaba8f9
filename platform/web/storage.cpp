// The player's files in the browser: one IndexedDB record per file (database "tarvelo2",
// store "files", the file's name as its key, its bytes as the value). Every load reads the
// record as it is now, so a read-change-save (a high score inserted) starts from what any
// earlier visit or tab stored; every save replaces one record in one transaction, so it is
// whole or not there, and no other file is touched. Two tabs never write at once: the page
// holds a Web Lock for as long as it plays (the page script, index.html), and a tab that
// lost it to another saves nothing.
//
// When the browser keeps nothing (no IndexedDB, blocked site data, an open that fails) the
// files go to the save folder in memory (platform/folder_storage.h), kept for this visit
// only, and the page says so.
#include "platform/web/storage.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/folder_storage.h"

// (JavaScript bodies: kept out of clang-format, which would read them as C++.)
// clang-format off

// Opens the database; `done` becomes 1 when it is open, 2 when the browser keeps nothing.
EM_JS(void, web_db_open, (int* done), {
  const finish = (ok, why) => {
    if (!ok) {
      console.warn('olv2: saves will not be kept:', why);
      if (Module.olvNotice) Module.olvNotice('noSaves');
    }
    HEAP32[done >> 2] = ok ? 1 : 2;
  };
  let request;
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) return finish(false, 'no IndexedDB');
    request = indexedDB.open('tarvelo2', 1);
  } catch (e) {
    return finish(false, e);
  }
  request.onupgradeneeded = () => request.result.createObjectStore('files');
  request.onsuccess = () => {
    Module.olvDb = request.result;
    finish(true);
  };
  request.onerror = () => finish(false, request.error);
  request.onblocked = () => finish(false, 'blocked');
});

// Reads the record `name`: *size is its length (-1: no record, -2: the read failed) and
// *bytes a malloc'd copy; `done` becomes 1.
EM_JS(void, web_db_get, (const char* name, int* bytes, int* size, int* done), {
  const key = UTF8ToString(name);
  const finish = (value, status) => {
    if (value) {
      const p = _malloc(value.length || 1);
      HEAPU8.set(value, p);
      HEAP32[bytes >> 2] = p;
      HEAP32[size >> 2] = value.length;
    } else {
      HEAP32[size >> 2] = status;
    }
    HEAP32[done >> 2] = 1;
  };
  try {
    const get = Module.olvDb.transaction('files', 'readonly').objectStore('files').get(key);
    get.onsuccess = () => {
      const v = get.result;
      if (v === undefined) finish(null, -1);
      else if (v instanceof Uint8Array) finish(v, 0);
      else if (v instanceof ArrayBuffer) finish(new Uint8Array(v), 0);
      else finish(null, -2);
    };
    get.onerror = () => finish(null, -2);
  } catch (e) {
    console.warn('olv2: ' + key + ' could not be read:', e);
    finish(null, -2);
  }
});

// Replaces the record `name` with `size` bytes; `done` becomes 1 when the transaction is
// complete, 2 when it failed (the record is then as it was).
EM_JS(void, web_db_put, (const char* name, const uint8_t* data, int size, int* done), {
  const key = UTF8ToString(name);
  const fail = (e) => {
    console.warn('olv2: ' + key + ' could not be saved:', e);
    if (Module.olvNotice) Module.olvNotice('saveFailed');
    HEAP32[done >> 2] = 2;
  };
  try {
    const tx = Module.olvDb.transaction('files', 'readwrite');
    tx.objectStore('files').put(HEAPU8.slice(data, data + size), key);
    tx.oncomplete = () => {
      if (Module.olvTrace) console.log('olv2: saved ' + key);
      HEAP32[done >> 2] = 1;
    };
    tx.onerror = () => fail(tx.error);
    tx.onabort = () => fail(tx.error || 'aborted');
  } catch (e) {
    fail(e);
  }
});

// 1 while this tab may write the player's files (it holds the game's lock, or the browser
// has no locks and the page cannot tell).
EM_JS(int, web_holds_game, (), { return Module.olvHoldsGame ? (Module.olvHoldsGame() ? 1 : 0) : 1; });

// clang-format on

namespace {

enum class Kept { InMemory, Lasting };
Kept g_kept = Kept::InMemory;

template <typename F>
int WaitFor(F start) {
  int done = 0;
  start(&done);
  while (!done) emscripten_sleep(1);
  return done;
}

}  // namespace

void WebStorageStart() {
  const int opened = WaitFor([](int* done) { web_db_open(done); });
  g_kept = opened == 1 ? Kept::Lasting : Kept::InMemory;
}

void WebStorageStop() { g_kept = Kept::InMemory; }

bool WebStorageLasting() { return g_kept == Kept::Lasting; }

StorageResult WebStorageLoad(const char* name, size_t limit, std::string* bytes) {
  bytes->clear();
  if (g_kept == Kept::InMemory) return SaveFolderLoad(name, limit, bytes);
  int data = 0, size = 0;
  WaitFor([&](int* done) { web_db_get(name, &data, &size, done); });
  if (size == -1) return StorageResult::Missing;
  if (size < 0) return StorageResult::Unreadable;
  auto* p = reinterpret_cast<char*>(static_cast<uintptr_t>(data));
  const size_t n = size_t(size);
  bytes->assign(p, n < limit ? n : limit);
  std::free(p);
  return n > limit ? StorageResult::TooLarge : StorageResult::Found;
}

bool WebStorageSave(const char* name, const void* data, size_t size) {
  if (g_kept == Kept::InMemory) return SaveFolderSave(name, data, size);
  // A tab whose game another tab took over writes nothing (the other tab's files stay).
  if (!web_holds_game()) {
    std::fprintf(stderr, "olv2: %s not saved: the game is open in another tab\n", name);
    return false;
  }
  if (size > size_t(0x7fffffff)) return false;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  return WaitFor([&](int* done) { web_db_put(name, bytes, int(size), done); }) == 1;
}

bool WebStorageUpdate(const char* name, size_t limit, const StorageChange& change) {
  // Read as it is now (another tab's last save included), changed, saved; the tab holds the
  // game's lock meanwhile, so no other tab writes between.
  std::string current;
  const StorageResult r = WebStorageLoad(name, limit, &current);
  if (r == StorageResult::Unreadable || r == StorageResult::TooLarge) return false;
  std::string next;
  if (!change(r == StorageResult::Found ? &current : nullptr, &next)) return true;
  return WebStorageSave(name, next.data(), next.size());
}

bool WebStorageAvailable() { return g_kept == Kept::Lasting ? true : SaveFolderAvailable(); }

std::string WebStorageLocation(const char* name) {
  return g_kept == Kept::Lasting ? std::string("IndexedDB tarvelo2/files/") + name : SaveFolderLocation(name);
}
