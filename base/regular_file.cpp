/*
 * Opens or reads whole files, with each route passing through OpenRegularFile so that one place
 * decides which files are accepted.
 */
#include "base/regular_file.h"

#include <unistd.h>

#include <cerrno>

#include "base/filesys.h"

int OpenRegularFile(const char* path) { return fsys::OpenFile(path, fsys::Access::kRead); }

std::FILE* OpenRegularStream(const char* path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  // The stream owns the descriptor only once fdopen succeeds; on failure it must be closed here or
  // it leaks.
  if (!f) ::close(fd);
  return f;
}

namespace {

template <class Buffer>
bool ReadAll(const char* path, size_t limit, Buffer* out) {
  out->clear();
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  bool ok = true;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    // The size was not trusted beforehand (the file may grow while it is read).
    if (size_t(n) > limit - out->size()) {
      ok = false;
      break;
    }
    // The check above keeps the size within limit, so its subtraction cannot wrap: with limit 100
    // and 60 held, 40 more bytes fit and 41 fail.
    out->insert(out->end(), chunk, chunk + n);
  }
  ::close(fd);
  if (!ok) out->clear();
  return ok;
}

}  // namespace

bool ReadRegularFile(const char* path, size_t limit, std::vector<uint8_t>* out) { return ReadAll(path, limit, out); }
bool ReadRegularFile(const char* path, size_t limit, std::string* out) { return ReadAll(path, limit, out); }
