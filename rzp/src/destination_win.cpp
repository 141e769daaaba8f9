// destination.h on Windows: no owners or sticky folders; a link (reparse point), folder or
// device is never replaced and a read-only file is refused. A pack's work folder is held by
// an open descriptor that does not share deletion, which tells it from a killed pack's.
#include <fcntl.h>
#include <io.h>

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

std::vector<FolderEntry> FolderEntries(const std::string& folder) {
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAW found;
  const HANDLE h = FindFirstFileW(WidePath(folder + "/*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return entries;
  do {
    char name[MAX_PATH * 3] = {};
    if (WideCharToMultiByte(CP_UTF8, 0, found.cFileName, -1, name, int(sizeof name), nullptr, nullptr) <= 0) continue;
    const std::string n = name;
    if (n != "." && n != "..") entries.push_back({n, found.dwFileAttributes});
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return entries;
}

// A pack at work holds its folder open without sharing its deletion: no other process can
// then open the folder for deletion, which is how a clean-up tells a folder at work from a
// killed pack's. The hold is the open folder's descriptor.
int HoldFolder(const std::string& path) {
  const HANDLE h = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  const int fd = _open_osfhandle(intptr_t(h), _O_RDONLY);
  if (fd < 0) CloseHandle(h);
  return fd;
}

void ReleaseFolder(int hold) {
  if (hold >= 0) _close(hold);
}

void RemovePackLeftovers(const std::string& folder) {
  for (const FolderEntry& e : FolderEntries(folder)) {
    if (e.name.size() != 15 || e.name.compare(0, 9, ".rzptool-") != 0) continue;
    if (!(e.attributes & FILE_ATTRIBUTE_DIRECTORY) || (e.attributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    const std::string work = folder + "/" + e.name;
    // Opening it for deletion fails while a pack holds it.
    const HANDLE probe =
        CreateFileW(WidePath(work).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (probe == INVALID_HANDLE_VALUE) continue;
    CloseHandle(probe);
    RemoveWorkFiles(work);
    RemoveDirectoryW(WidePath(work).c_str());  // fails, and keeps the folder, when anything else is in it
  }
}

void RemoveWorkFiles(const std::string& folder) {
  for (const FolderEntry& e : FolderEntries(folder))
    if (e.name == "container.rzp" || IsWriterTemp(e.name, "container.rzp"))
      DeleteFileW(WidePath(folder + "/" + e.name).c_str());
}

bool RemoveFolder(const std::string& path) { return RemoveDirectoryW(WidePath(path).c_str()) != 0; }

bool PlaceFile(const std::string& built, const Destination& d) {
  return MoveFileExW(WidePath(built).c_str(), WidePath(d.path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace rzp
