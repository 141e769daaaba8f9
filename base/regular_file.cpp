/*
 * Opens a path, checks the resulting descriptor and hands out the file raw, as a stream or as its
 * whole contents. OpenRegularStream and ReadAll both go through OpenRegularFile, so its refusals
 * apply to them too. ReadAll closes its descriptor itself; the other two leave closing to the
 * caller.
 */
#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int OpenRegularFile(const char* path) {
  if (!path || !*path) {
    errno = ENOENT;
    return -1;
  }
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  // Checking the descriptor, not the path, ties the answer to the file actually opened.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    // close may change errno, and the caller should see the value from fcntl.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

std::FILE* OpenRegularStream(const char* path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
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
      // The held size never exceeds limit, so the subtraction cannot wrap: with limit 100000 and
      // 65536 bytes held, a chunk of 34465 is refused.
      ok = false;
      break;
    }
    out->insert(out->end(), chunk, chunk + n);
  }
  ::close(fd);
  if (!ok) out->clear();
  return ok;
}

}  // namespace

bool ReadRegularFile(const char* path, size_t limit, std::vector<uint8_t>* out) { return ReadAll(path, limit, out); }
bool ReadRegularFile(const char* path, size_t limit, std::string* out) { return ReadAll(path, limit, out); }
