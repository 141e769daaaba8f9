// base/filesys.h on Windows: UTF-8 paths turned into wide ones for the system's wide calls,
// descriptors of the C runtime opened binary and not inherited.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
// windows.h first: the other system headers need its types.
// clang-format off
#include <windows.h>
#include <bcrypt.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>
// clang-format on

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cwchar>

#include "base/filesys.h"

namespace {

// Two calls: the first measures, the second converts, since the lengths differ ("é" is two bytes
// but one wide unit). The length is passed explicitly, so no terminator is counted. Empty text
// returns early because the system call rejects a length of 0.
std::wstring Wide(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
  std::wstring w(size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
  return w;
}

// The reverse of Wide, with the same two calls. The length counts wide units, not characters: a
// surrogate pair is two units and becomes four bytes.
std::string Utf8(const wchar_t* w, size_t length) {
  if (!length) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w, int(length), nullptr, 0, nullptr, nullptr);
  std::string s(size_t(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w, int(length), s.data(), n, nullptr, nullptr);
  return s;
}

// Takes the answer of GetFileAttributesW as it comes, so a failed lookup counts as not regular.
// Reparse points include symbolic links and junctions.
bool IsRegular(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

}  // namespace

namespace fsys {

int OpenFile(const char* path, Access how) {
  if (!path || !*path) {
    errno = ENOENT;
    return -1;
  }
  // Without _O_BINARY the runtime would write "\n" as "\r\n". Without _O_NOINHERIT a child process
  // could keep the file open and block its replacement or removal.
  int flags = _O_BINARY | _O_NOINHERIT;
  switch (how) {
    case Access::kRead: flags |= _O_RDONLY; break;
    case Access::kWrite: flags |= _O_WRONLY; break;
    case Access::kWriteTruncate: flags |= _O_WRONLY | _O_CREAT | _O_TRUNC; break;
    case Access::kCreateNew: flags |= _O_RDWR | _O_CREAT | _O_EXCL; break;
  }
  const std::wstring wide = Wide(path);
  // A device name ("CON", "NUL", "COM1") or a folder is never opened as a file.
  if (how != Access::kCreateNew) {
    const DWORD a = GetFileAttributesW(wide.c_str());
    // A missing name passes on to _wopen, which creates it for kWriteTruncate and fails for kRead
    // and kWrite.
    if (a != INVALID_FILE_ATTRIBUTES && !IsRegular(a)) {
      errno = EINVAL;
      return -1;
    }
  }
  const int fd = _wopen(wide.c_str(), flags, _S_IREAD | _S_IWRITE);
  if (fd < 0) return -1;
  // A second look, at the opened handle: a console, pipe or serial port reports another type than
  // disk.
  if (how != Access::kCreateNew && GetFileType(HANDLE(_get_osfhandle(fd))) != FILE_TYPE_DISK) {
    _close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

int64_t SeekFile(int fd, int64_t offset, int whence) {
  const __int64 r = _lseeki64(fd, offset, whence);
  return r < 0 ? -1 : int64_t(r);
}

// "N" keeps the stream from being inherited by child processes, as _O_NOINHERIT does for
// descriptors.
std::FILE* CreateStream(const std::string& path) { return _wfopen(Wide(path).c_str(), L"wbN"); }

// FlushFileBuffers needs a handle with write access, so a descriptor opened with kRead gets false.
bool SyncFile(int fd) { return FlushFileBuffers(HANDLE(_get_osfhandle(fd))) != 0; }

// The C runtime opens files without FILE_SHARE_DELETE: while this descriptor is open no other
// process can remove or rename the file, which is all the lock has to keep off.
bool LockFile(int fd) { return fd >= 0; }
bool SetFileMode(int, unsigned) { return true; }

int LockFolder(const std::string& folder) {
  // All sharing is allowed so that a second process can open the file too and wait in LockFileEx;
  // an unshared open would fail at once instead.
  const HANDLE h = CreateFileW(Wide(folder + "\\.olv2.lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  // Without LOCKFILE_FAIL_IMMEDIATELY the call waits until the holder lets go.
  OVERLAPPED first{};
  // Locks one byte at offset 0, given by the zeroed OVERLAPPED. A locked range may lie past the
  // end of the file, so the lock file needs no contents.
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &first)) {
    CloseHandle(h);
    return -1;
  }
  // On success the descriptor owns the handle, and UnlockFolder's _close ends both. On failure the
  // handle still has to be closed here, which also drops the lock.
  const int fd = _open_osfhandle(intptr_t(h), _O_RDWR | _O_BINARY);
  if (fd < 0) CloseHandle(h);
  return fd;
}

// Closing the handle ends the lock.
void UnlockFolder(int lock) {
  if (lock >= 0) _close(lock);
}

bool CloseAndReplace(int fd, const std::string& from, const std::string& to) {
  // An open file cannot be moved over another one: the close comes first.
  _close(fd);
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of becoming a copy, which
  // could be seen half done.
  return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(const std::string& path) { return DeleteFileW(Wide(path).c_str()) != 0; }

// MOVEFILE_WRITE_THROUGH already waited for the move to reach the disk.
void SyncFolder(const std::string&) {}

Kind PathKind(const char* path) {
  if (!path || !*path) return Kind::kMissing;
  const DWORD a = GetFileAttributesW(Wide(path).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    const DWORD e = GetLastError();
    // A missing folder along the way makes the file missing too. Other errors, such as denied
    // access, stay apart, so that a caller does not take an unreadable file for an absent one.
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? Kind::kMissing : Kind::kError;
  }
  // Tested before IsRegular, so a junction, which carries the reparse bit as well, is a folder and
  // not kOther.
  if (a & FILE_ATTRIBUTE_DIRECTORY) return Kind::kFolder;
  return IsRegular(a) ? Kind::kFile : Kind::kOther;
}

Kind WritableFileKind(const std::string& path, unsigned* mode) {
  const DWORD a = GetFileAttributesW(Wide(path).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    const DWORD e = GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? Kind::kMissing : Kind::kError;
  }
  if (a & FILE_ATTRIBUTE_DIRECTORY) return Kind::kFolder;
  if (!IsRegular(a) || (a & FILE_ATTRIBUTE_READONLY)) return Kind::kOther;
  if (mode) *mode = 0644;
  return Kind::kFile;
}

bool MakeFolder(const std::string& path, int* error) {
  const std::wstring w = Wide(path);
  if (CreateDirectoryW(w.c_str(), nullptr)) return true;
  // Taken before the next system call, which may replace the last error.
  const DWORD e = GetLastError();
  const DWORD a = GetFileAttributesW(w.c_str());
  if (e == ERROR_ALREADY_EXISTS && a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) return true;
  // A taken name that is no folder gives ENOTDIR; failures other than denied access, such as a
  // missing parent, come out as ENOENT.
  if (error) *error = e == ERROR_ALREADY_EXISTS ? ENOTDIR : e == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
  return false;
}

bool FolderWritable(const std::string& folder) {
  const DWORD a = GetFileAttributesW(Wide(folder).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  // FindFirstFileW already fills in the first entry, hence the loop that tests at its end.
  const HANDLE h = FindFirstFileW(Wide(folder + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = Utf8(found.cFileName, std::wcslen(found.cFileName));
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return names;
}

bool RemoveUnheldFile(const std::string& folder, const std::string& name) {
  const std::wstring path = Wide(folder + "\\" + name);
  if (!IsRegular(GetFileAttributesW(path.c_str()))) return false;
  // Fails while any process has the file open: a save in progress keeps its temporary.
  return DeleteFileW(path.c_str()) != 0;
}

bool SystemRandom(uint8_t* out, size_t n) {
  return BCryptGenRandom(nullptr, out, ULONG(n), BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}

std::string ProgramPath() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    // A name that does not fit is cut and fills the buffer, so n equal to its size means try again
    // with twice the room.
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), DWORD(buf.size()));
    if (n == 0) return {};
    if (n < buf.size()) return Utf8(buf.data(), n);
    buf.resize(buf.size() * 2);
  }
}

std::string CurrentFolder() {
  // With no buffer the call returns the size including the terminator; with one, the length
  // without it. "C:\Games" gives 9, then 8.
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (!n) return {};
  std::wstring buf(n, L'\0');
  const DWORD got = GetCurrentDirectoryW(n, buf.data());
  // If the folder changed to a longer one between the calls, got is the size needed and not below
  // n: the answer is then empty, not a cut path.
  return got && got < n ? Utf8(buf.data(), got) : std::string();
}

bool ChangeFolder(const std::string& path) { return SetCurrentDirectoryW(Wide(path).c_str()) != 0; }

bool IsAbsolutePath(const std::string& path) {
  // Setting bit 0x20 folds upper case onto lower: 'C' (0x43) becomes 'c' (0x63).
  if (path.size() >= 3 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':' &&
      (path[2] == '\\' || path[2] == '/'))
    return true;
  // One leading separator covers both "\x" and "\\server\share". "C:x" fails both tests, as it
  // depends on the drive's current folder.
  return !path.empty() && (path[0] == '\\' || path[0] == '/');
}

char FolderSeparator() { return '\\'; }

void SetEnvDefault(const char* name, const char* value) {
  // _putenv_s replaces an existing value, so the variable is looked up first.
  if (!std::getenv(name)) _putenv_s(name, value);
}

std::string UserSaveFolder(std::string* why) {
  PWSTR path = nullptr;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path) != S_OK || !path) {
    if (path) CoTaskMemFree(path);
    if (why) *why = "the system names no application data folder";
    return {};
  }
  // Copied before the system's buffer is freed.
  std::string folder = Utf8(path, std::wcslen(path));
  CoTaskMemFree(path);
  for (char& c : folder)
    if (c == '\\') c = '/';
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  // "D:\Data\" gives "D:/Data/Tarvelo2/".
  return folder + "/Tarvelo2/";
}

std::string UserInterfaceLocale() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (!LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0))
    return std::string();
  std::string out;
  // Locale names are ASCII, so each wide unit becomes one char; anything else would show as '?'.
  for (const wchar_t* p = name; *p; ++p) out += char(*p < 128 ? *p : '?');
  return out;
}

int OpenNullDevice() { return _open("NUL", _O_WRONLY | _O_BINARY); }

void CatchEndSignals(void (*handler)(int)) { std::signal(SIGTERM, handler); }

bool MakePipe(int fds[2]) { return ::_pipe(fds, 256, _O_BINARY | _O_NOINHERIT) == 0; }

// Being 64 bits wide, the count does not wrap after about 49.7 days as a 32-bit one would.
uint64_t BootMilliseconds() { return GetTickCount64(); }

void LogWithoutConsole(const std::string& path) {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  // Leaves stderr alone when both the system handle and the runtime's descriptor are there;
  // _fileno is negative for a stream with no output attached.
  if (path.empty() || (err && err != INVALID_HANDLE_VALUE && _fileno(stderr) >= 0)) return;
  // The C runtime refuses to reopen a stream that started without a handle: the stream of
  // the log takes stderr's place instead (the runtime's FILE is a plain record).
  std::FILE* log = _wfopen(Wide(path).c_str(), L"a");
  if (!log) return;
  // Unbuffered, so that messages written before a crash are not lost in a buffer.
  setvbuf(log, nullptr, _IONBF, 0);
  *stderr = *log;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int n = 0;
  // Splits the wide command line afresh; argv is used only if that fails. The result is one block,
  // so a single LocalFree releases it with its strings.
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < n; ++i) args.push_back(Utf8(wide[i], std::wcslen(wide[i])));
  LocalFree(wide);
  return args;
}

}  // namespace fsys
