// destination.h on Windows: no owners or sticky folders; a link (reparse point), folder or
// device is never replaced and a read-only file is refused.
#include <cerrno>

#include "destination.h"
#include "win_path.h"
// After windows.h (win_path.h).
#include <bcrypt.h>

namespace rzp {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

unsigned NewFileMode() { return 0644; }

DestinationResult ResolveDestination(const std::string& target, Destination* out) {
  *out = Destination{};
  if (target.empty()) return kDestinationFailed;
  out->path = target;
  out->mode = NewFileMode();
  const DWORD a = GetFileAttributesW(WidePath(target).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    const DWORD e = GetLastError();
    if (e == ERROR_FILE_NOT_FOUND) return kDestinationOk;
    errno = e == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return kDestinationFailed;
  }
  if (a & FILE_ATTRIBUTE_REPARSE_POINT) return kDestinationRefused;
  if (!IsRegularAttributes(a)) return kDestinationNotRegular;
  if (a & FILE_ATTRIBUTE_READONLY) return kDestinationRefused;
  out->exists = true;
  return kDestinationOk;
}

void MatchDestination(int, const Destination&) {}

bool RandomTail(char out[7]) {
  static const char kAny[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  uint8_t r[6];
  if (BCryptGenRandom(nullptr, r, sizeof r, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) return false;
  for (int i = 0; i < 6; ++i) out[i] = kAny[r[i] % 62];
  out[6] = 0;
  return true;
}

bool MakePrivateFolder(std::string* pattern) {
  if (pattern->size() < 6) return false;
  for (int attempt = 0; attempt < 64; ++attempt) {
    char tail[7];
    if (!RandomTail(tail)) return false;
    pattern->replace(pattern->size() - 6, 6, tail);
    if (CreateDirectoryW(WidePath(*pattern).c_str(), nullptr)) return true;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

bool RemoveFolder(const std::string& path) { return RemoveDirectoryW(WidePath(path).c_str()) != 0; }

bool PlaceFile(const std::string& built, const Destination& d) {
  return MoveFileExW(WidePath(built).c_str(), WidePath(d.path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace rzp
