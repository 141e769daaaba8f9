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
#pragma once

#include <sys/types.h>

#include <string>

namespace rzp {

struct Destination {
  std::string path;  // the file to create or replace (where a followed link points)
  bool exists = false;
  mode_t mode = 0;  // permission bits the new file gets: the old file's, or the umask's
  uid_t uid = 0;    // owner and group of the old file (when it exists)
  gid_t gid = 0;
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
mode_t NewFileMode();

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

// Removes what a pack puts in its private work folder: the container it builds there and the
// library's temporaries of it.
void RemoveWorkFiles(const std::string& folder);

// Gives the file behind fd the owner (where allowed) and permission bits of the destination.
void MatchDestination(int fd, const Destination& d);

}  // namespace rzp
