// The file-system calls whose form differs between the systems the game runs on, each as one
// small function with one body per system (base/filesys_posix.cpp, base/filesys_win.cpp; the
// build compiles the one of its system). Paths are UTF-8 on every system; the Windows body
// turns them into the system's wide paths, so a folder named in any script works. Every
// descriptor is binary (no line-ending translation) and not inherited by child processes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fsys {

enum class Access {
  kRead,           // an existing file, for reading
  kWrite,          // an existing file, for writing
  kWriteTruncate,  // created when missing, emptied when there
  kCreateNew,      // created exclusively (never a file or link that was there), mode 0600
};

// A descriptor of the regular file at `path`, opened without waiting (a named pipe cannot
// stall the call) and then switched to ordinary blocking reads and writes; -1 with errno set
// when it cannot be opened or is not a regular file (EINVAL).
int OpenFile(const char* path, Access how);
// The new position of fd from the start (64-bit on every system), or -1.
int64_t SeekFile(int fd, int64_t offset, int whence);
// A stdio stream writing the file at `path` in binary, created or emptied; null on failure.
std::FILE* CreateStream(const std::string& path);
// The file's data reaches the disk.
bool SyncFile(int fd);
// An exclusive lock that ends with the descriptor, taken without waiting. Where the system
// keeps an open file from being removed by others (Windows), the open itself is the lock.
bool LockFile(int fd);
// Locks `folder` for a read-change-write of a file in it, waiting as long as another process
// holds the lock; the lock ends with UnlockFolder or with the process. POSIX locks the folder
// itself (flock); Windows, which locks only files, a hidden lock file in it, ".olv2.lock"
// (LockFileEx), made when missing and left there. -1 when the folder cannot be locked (a
// filesystem without locks): the change then goes ahead without.
int LockFolder(const std::string& folder);
void UnlockFolder(int lock);
// Gives the file the permission bits `mode` (systems without them: nothing to do).
bool SetFileMode(int fd, unsigned mode);
// Closes fd (the written temporary `from`) and puts `from` in place of `to`, replacing a file
// that is there, with the replacement on disk once this returns. POSIX renames before the
// close, so that the temporary's lock holds until it is in place; Windows cannot replace a
// file over an open one and replaces after the close. False leaves `from` where it is.
bool CloseAndReplace(int fd, const std::string& from, const std::string& to);
// Removes the file; false when it cannot.
bool RemoveFile(const std::string& path);
// Makes a folder's new entries durable (where the system needs it).
void SyncFolder(const std::string& folder);

enum class Kind { kMissing, kFile, kFolder, kOther, kError };
// What stands at `path` (a link is followed); kError when it cannot be looked at.
Kind PathKind(const char* path);
// What stands at `path` itself (a link is kOther), and for a regular file this user may
// write: kFile with *mode its permission bits. A regular file this user may not write is
// kOther as well.
Kind WritableFileKind(const std::string& path, unsigned* mode);
// Makes the folder (mode 0700); true when it was made or already is a folder.
bool MakeFolder(const std::string& path, int* error);
// Whether this user may create files in the folder.
bool FolderWritable(const std::string& folder);

// The names in `folder` (no "." and ".."); empty when it cannot be read.
std::vector<std::string> FolderNames(const std::string& folder);
// Removes `name` in `folder` when it is a regular file of this user that no process holds
// (a save in progress holds its temporary locked; a killed one no longer does).
bool RemoveUnheldFile(const std::string& folder, const std::string& name);

// The system's random source; false when it gave fewer than n bytes.
bool SystemRandom(uint8_t* out, size_t n);

// The program's own file, the current folder, and moving to a folder ("" / false on failure).
std::string ProgramPath();
std::string CurrentFolder();
bool ChangeFolder(const std::string& path);
// True for a path that does not depend on the current folder: "/x" on POSIX; "C:\x", "C:/x",
// "\\server\share" and "\x" on Windows.
bool IsAbsolutePath(const std::string& path);
// The folder separator the system writes between a folder and a name.
char FolderSeparator();

// Sets the environment variable when it is unset.
void SetEnvDefault(const char* name, const char* value);
// The game's folder in the per-user data folder, ending in '/': $XDG_DATA_HOME/tarvelo2/ (or
// ~/.local/share/tarvelo2/) on POSIX, %APPDATA%\Tarvelo2\ (the Roaming known folder) on
// Windows, written there with '/' separators, which Windows takes as well. "" with *why set
// when the system names no such folder.
std::string UserSaveFolder(std::string* why);

// The language of the user's interface as a locale name ("ja_JP.UTF-8", "ja-JP", "en-US"):
// LC_ALL, LC_MESSAGES or LANG on POSIX systems, the user's interface language on Windows;
// "" when none is set.
std::string UserInterfaceLocale();

// A descriptor of the null device (/dev/null, NUL) open for writing, -1 when none.
int OpenNullDevice();

// Has `handler` called when the system asks the program to end: SIGTERM and SIGHUP on POSIX
// systems, SIGTERM on Windows.
void CatchEndSignals(void (*handler)(int));

// A pipe: fds[0] reads what fds[1] writes (bytes as they are, not inherited by programs
// started from this one). A signal handler may write into it. False when none can be made.
bool MakePipe(int fds[2]);

// A monotonic clock in milliseconds that keeps counting while the machine sleeps.
uint64_t BootMilliseconds();

// A program started without a console (the Windows game from the desktop) writes what it
// says on stderr to the file at `path` instead (appended); elsewhere nothing changes.
void LogWithoutConsole(const std::string& path);

// The program's arguments as UTF-8 (Windows hands main() the ANSI code page's text).
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace fsys
