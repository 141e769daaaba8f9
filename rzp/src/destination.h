// Where a writer may put the file it was asked to write, under the rules that keep a writer
// safe in a folder other users can write to (such as /tmp):
// - A destination that is a symbolic link is followed only when the link belongs to the user
//   running the program, or to the owner of its folder, or when the folder is not a sticky
//   folder everybody may write (the rule the kernel applies with protected_symlinks). A link
//   another user planted in a shared folder is refused: following it would let that user
//   redirect the write into a file they could not write themselves.
// - An existing file this user may not write is not replaced, even where the folder would
//   allow replacing it.
// - Anything but a regular file (a folder, a device, a pipe) is never replaced.
// The replacement itself is made by the caller under an unpredictable name created
// exclusively beside Destination::path, and renamed over it.
// On Windows (destination_win.cpp) there are no owners or sticky folders: a link or other
// reparse point is never replaced, a read-only file is refused, and a replacement is moved
// over the old file once closed.
#pragma once

#include <cstdint>
#include <string>

namespace rzp {

struct Destination {
  std::string path;  // the file to create or replace (where a followed link points)
  bool exists = false;
  unsigned mode = 0;  // permission bits the new file gets: the old file's, or the umask's
  uint32_t uid = 0;   // owner and group of the old file (when it exists)
  uint32_t gid = 0;
};

enum DestinationResult {
  kDestinationOk = 1,
  kDestinationRefused = 2,     // a planted link or a file this user may not write
  kDestinationNotRegular = 3,  // the destination exists and is not a regular file
  kDestinationFailed = 4,      // it cannot be looked at (missing folder, no permission)
};

DestinationResult ResolveDestination(const std::string& target, Destination* out);

// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string& path);

// Permission bits for a file that did not exist before: 0666 under the process's umask.
unsigned NewFileMode();

// Why `name`, a source name taken from a container, may not name a file to write in the
// current folder, or null when it may: a plain picture name is a letter or digit, then letters,
// digits, '_', '-', '.', ' ', '(' or ')', ending in ".bmp" (in any case). That rules out
// paths, dot-files (".bashrc") and the names of other files a folder holds ("Makefile",
// "Score.dat").
const char* PictureNameFault(const std::string& name);

// A writer's temporary of BASE is ".BASE.rzp-XXXXXX.tmp" (BASE cut to 100 bytes): a prefix and
// an end of the library's own, so that no file of the user's is ever taken for one.
constexpr char kWriterTempMark[] = ".rzp-";
constexpr char kWriterTempEnd[] = ".tmp";
bool IsWriterTemp(const std::string& entry, const std::string& base);
// The parts a writer's temporary of `target` is named from: its folder (with its '/', or ""
// beside the current folder) and BASE, its name cut to 100 bytes.
void WriterTempParts(const std::string& target, std::string* dir, std::string* base);

// Removes what a pack puts in its private work folder: the container it builds there and the
// library's temporaries of it.
void RemoveWorkFiles(const std::string& folder);

// Gives the file behind fd the owner (where allowed) and permission bits of the destination.
void MatchDestination(int fd, const Destination& d);

// Makes a new private folder (mode 0700) named `pattern` with its last six characters
// "XXXXXX" replaced, which *pattern then holds; false when none can be made.
bool MakePrivateFolder(std::string* pattern);
bool RemoveFolder(const std::string& path);
// A pack's work folder held (locked) while the pack works, so that another pack's clean-up
// leaves it alone; released by ReleaseFolder. -1 where nothing could be held.
int HoldFolder(const std::string& path);
void ReleaseFolder(int hold);
// Removes the leftovers of killed packs beside a container in `folder`: private work folders
// ".rzptool-XXXXXX" of this user that no pack holds, holding nothing but what a pack puts there.
void RemovePackLeftovers(const std::string& folder);
// Puts the finished file `built` (closed) in place of the destination with the destination's
// owner and mode; false leaves `built` where it is.
bool PlaceFile(const std::string& built, const Destination& d);

}  // namespace rzp
