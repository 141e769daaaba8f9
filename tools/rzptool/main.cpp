// rzptool: lists, packs, extends, extracts and edits image containers through librzp2.
// Exit status: 0 success, 1 the library (or a file the tool reads itself) failed, 2 the
// command line was wrong.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/regular_file.h"
#include "destination.h"
#include "messages.h"
#include "palette_source.h"
#include "rzp2.h"

namespace {

// Exit statuses. The last line of kHelp promises these same numbers to the user, so the two have
// to change together.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char kHelp[] =
    "usage: rzptool COMMAND ARGUMENTS\n"
    "\n"
    "  list CONTAINER                 one line per image: number, size, palette, bytes, source name\n"
    "  info CONTAINER [IMAGE]         image and palette counts; with IMAGE, that image in detail\n"
    "  pack CONTAINER BITMAP...       make a new container from 8-bit bitmaps (replaces CONTAINER);\n"
    "                                 the first bitmap's colours become palette 0, which the other\n"
    "                                 bitmaps share unless --own-palettes is given\n"
    "       [--own-palettes] [--mode N]\n"
    "  add CONTAINER BITMAP           append a bitmap with its colours as a new palette\n"
    "       [--palette N] [--mode N]  or have it use the existing palette N\n"
    "  extract CONTAINER IMAGE [BMP]  write an image as an 8-bit bitmap (default: its source name\n"
    "       [--force]                 in the current folder, which must be a plain picture name\n"
    "                                 such as Tiles1.bmp and is not replaced without --force)\n"
    "  setname CONTAINER IMAGE NAME   change an image's source name (at most 20 bytes are kept)\n"
    "  setpal CONTAINER PALETTE FILE  replace a palette with the colours of FILE: a bitmap's colour\n"
    "                                 table, or 768 bytes of red, green, blue\n"
    "  --help                         this text\n"
    "\n"
    "Images and palettes are numbered from 0. --mode is recorded in each new entry (default 1).\n"
    "-- ends the options: the arguments after it are names, even when they begin with '-'.\n"
    "Exit status: 0 done, 1 the operation failed (the message says why), 2 wrong command line.\n";

// Hands back kUsage so that a command can print its complaint and leave in one return statement.
int Usage(const char* message) {
  std::fprintf(stderr, "rzptool: %s\n(rzptool --help lists the commands)\n", message);
  return kUsage;
}

// Reports a negative library result for the named file.
int Failed(const std::string& what, int code) {
  std::fprintf(stderr, "rzptool: %s: %s (code %d)\n", what.c_str(), RzpMessage(code), code);
  return kFailed;
}

// Accepts a decimal number only if it fills the whole argument: "12" passes, while "12x" and ""
// fail. *out is written only on success. Negative numbers pass, so callers that need 0 or more
// check for that themselves.
bool ParseInt(const char* text, int32_t* out) {
  if (!text || !*text) return false;
  // strtol reports overflow through errno and does not clear it on success, so an older error
  // would otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // Where long has 64 bits, a value such as 3000000000 sets no errno, so the 32-bit range is
  // tested separately before the narrowing cast.
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  *out = int32_t(v);
  return true;
}

// The options of a command; TakeOptions removes them from the argument list.
struct Options {
  int32_t mode = 1;
  int32_t palette = -1;  // add: -1 = append the bitmap's colours
  bool ownPalettes = false;
  bool force = false;  // extract: replace a file of the source name
};

// Which options a command takes.
enum OptionSet { kNoOptions = 0, kModeOption = 1, kPaletteOption = 2, kOwnPalettesOption = 4, kForceOption = 8 };

// Options stand anywhere before a "--"; everything after it is an argument.
bool TakeOptions(std::vector<const char*>* a, Options* o, int allowed, std::string* error) {
  auto refuse = [error](const std::string& why) {
    *error = why;
    return false;
  };
  std::vector<const char*> rest;
  bool options = true;
  for (size_t i = 0; i < a->size(); ++i) {
    const std::string arg = (*a)[i];
    if (!options || arg.size() < 2 || arg[0] != '-') {
      rest.push_back((*a)[i]);
    } else if (arg == "--") {
      options = false;
    } else if ((arg == "--mode" && (allowed & kModeOption)) || (arg == "--palette" && (allowed & kPaletteOption))) {
      int32_t* into = arg == "--mode" ? &o->mode : &o->palette;
      if (i + 1 >= a->size() || !ParseInt((*a)[i + 1], into)) return refuse(arg + " needs a number");
      if (arg == "--palette" && o->palette < 0) return refuse("--palette needs a number of 0 or more");
      ++i;
    } else if (arg == "--own-palettes" && (allowed & kOwnPalettesOption)) {
      o->ownPalettes = true;
    } else if (arg == "--force" && (allowed & kForceOption)) {
      o->force = true;
    } else if (arg == "--palette" && (allowed & kOwnPalettesOption)) {
      return refuse("pack has no --palette (see --own-palettes)");
    } else {
      return refuse("unknown option " + arg);
    }
  }
  *a = rest;
  return true;
}

// A command's arguments with its options taken out; false (and *status the usage error) when
// an option is wrong.
bool Arguments(std::vector<const char*>* a, Options* o, int allowed, int* status) {
  std::string error;
  if (TakeOptions(a, o, allowed, &error)) return true;
  *status = Usage(error.c_str());
  return false;
}

// Gives "-" for any failure to read the name, so a container that keeps no names can still be
// listed.
std::string NameOf(const char* container, int32_t image) {
  // Room for the 20 name bytes a container keeps and the closing zero.
  char name[21];
  if (GetOrgName(container, image, name) != RZP_OK) return "-";
  return name;
}

// Counts, read first by every command that walks a container.
bool Counts(const char* container, int32_t* images, int32_t* palettes, int* status) {
  *images = GetRZPInfo(container, 0, RZP_INFO_IMAGECOUNT);
  // The library returns counts and error codes through the same integer; below 0 it is a code,
  // which goes to Failed unchanged.
  if (*images < 0) {
    *status = Failed(container, *images);
    return false;
  }
  *palettes = GetRZPInfo(container, 0, RZP_INFO_PALETTECOUNT);
  return true;
}

int List(std::vector<const char*> a) {
  Options o;
  int status = kOk;
  if (!Arguments(&a, &o, kNoOptions, &status)) return status;
  if (a.size() != 1) return Usage("list takes one container");
  int32_t images = 0, palettes = 0;
  if (!Counts(a[0], &images, &palettes, &status)) return status;
  std::printf("%s: %d image%s, %d palette%s\n", a[0], images, images == 1 ? "" : "s", palettes,
              palettes == 1 ? "" : "s");
  for (int32_t i = 0; i < images; ++i) {
    RzpBitmapInfoHeader h;
    const int32_t rc = GetBmpInfoHeader(a[0], i, &h);
    if (rc != RZP_OK) return Failed(std::string(a[0]) + " image " + std::to_string(i), rc);
    std::printf("%5d  %5d x %-5d  palette %-3d  %8u bytes  %s\n", i, h.biWidth, h.biHeight,
                GetRZPInfo(a[0], i, RZP_INFO_PALETTEINDEX), h.biSizeImage, NameOf(a[0], i).c_str());
  }
  return kOk;
}

int Info(std::vector<const char*> a) {
  Options o;
  int status = kOk;
  if (!Arguments(&a, &o, kNoOptions, &status)) return status;
  if (a.empty() || a.size() > 2) return Usage("info takes a container and perhaps an image number");
  int32_t images = 0, palettes = 0;
  if (!Counts(a[0], &images, &palettes, &status)) return status;
  if (a.size() == 1) {
    std::printf("container    %s\nimages       %d\npalettes     %d\n", a[0], images, palettes);
    return kOk;
  }
  int32_t image = 0;
  if (!ParseInt(a[1], &image)) return Usage("the image number is not a number");
  if (image < 0 || image >= images) return Failed(std::string(a[0]) + " image " + a[1], RZP_ERR_SEEK_ENTRY);
  RzpBitmapInfoHeader h;
  const int32_t rc = GetBmpInfoHeader(a[0], image, &h);
  if (rc != RZP_OK) return Failed(std::string(a[0]) + " image " + a[1], rc);
  const int32_t stride = (h.biWidth + 3) & ~3;
  std::printf(
      "image        %d of %d\nsource name  %s\nwidth        %d\nheight       %d\nrow bytes    %d\n"
      "byte size    %u\npalette      %d of %d\n",
      image, images, NameOf(a[0], image).c_str(), h.biWidth, h.biHeight, stride, h.biSizeImage,
      GetRZPInfo(a[0], image, RZP_INFO_PALETTEINDEX), palettes);
  return kOk;
}

int Pack(std::vector<const char*> a) {
  Options o;
  int status = kOk;
  if (!Arguments(&a, &o, kModeOption | kOwnPalettesOption, &status)) return status;
  if (a.size() < 2) return Usage("pack takes a container and at least one bitmap");
  // Built in a private folder made beside the container (mkdtemp: a new name, mode 0700, that
  // nobody else can put anything into), so that a bitmap refused half-way leaves any earlier
  // container of that name as it was, and then renamed into place under the library's rules
  // for destinations in shared folders.
  const std::string target = a[0];
  rzp::Destination where;
  switch (rzp::ResolveDestination(target, &where)) {
    case rzp::kDestinationOk: break;
    case rzp::kDestinationRefused: return Failed(target, RZP_ERR_UNSAFE_TARGET);
    case rzp::kDestinationNotRegular:
      std::fprintf(stderr, "rzptool: %s: exists and is not a regular file; it is not replaced\n", target.c_str());
      return kFailed;
    default:
      std::fprintf(stderr, "rzptool: %s: cannot be created: %s\n", target.c_str(), std::strerror(errno));
      return kFailed;
  }
  const std::string folder = rzp::FolderOf(where.path);
  rzp::RemovePackLeftovers(folder);
  std::string work = folder + "/.rzptool-XXXXXX";
  if (!rzp::MakePrivateFolder(&work)) {
    std::fprintf(stderr, "rzptool: %s: no temporary folder beside it: %s\n", target.c_str(), std::strerror(errno));
    return kFailed;
  }
  // Held locked while the pack works, so that another pack's clean-up leaves it alone.
  const int workHold = rzp::HoldFolder(work);
  const std::string building = work + "/container.rzp";
  // The hold ends before the folder is removed (Windows removes no folder held open).
  auto abandon = [&] {
    rzp::RemoveWorkFiles(work);
    rzp::ReleaseFolder(workHold);
    rzp::RemoveFolder(work);
  };
  int32_t rc = CompressBmpFile(building.c_str(), a[1], o.mode);
  if (rc != RZP_OK) {
    abandon();
    return Failed(a[1], rc);
  }
  for (size_t i = 2; i < a.size(); ++i) {
    const int32_t palette = o.ownPalettes ? GetRZPInfo(building.c_str(), 0, RZP_INFO_PALETTECOUNT) : 0;
    rc = palette < 0 ? palette : AddBmpToRZP(building.c_str(), a[i], palette, o.mode);
    if (rc != RZP_OK) {
      abandon();
      return Failed(a[i], rc);
    }
  }
  if (!rzp::PlaceFile(building, where)) {
    std::fprintf(stderr, "rzptool: %s: cannot be put in place: %s\n", target.c_str(), std::strerror(errno));
    abandon();
    return kFailed;
  }
  rzp::ReleaseFolder(workHold);
  rzp::RemoveFolder(work);
  std::printf("%s: %zu image%s\n", target.c_str(), a.size() - 1, a.size() == 2 ? "" : "s");
  return kOk;
}

int Add(std::vector<const char*> a) {
  Options o;
  int status = kOk;
  if (!Arguments(&a, &o, kModeOption | kPaletteOption, &status)) return status;
  if (a.size() != 2) return Usage("add takes a container and one bitmap");
  int32_t palette = o.palette;
  if (palette < 0) {  // a new palette: its number is the present count
    palette = GetRZPInfo(a[0], 0, RZP_INFO_PALETTECOUNT);
    if (palette < 0) return Failed(a[0], palette);
  }
  const int32_t rc = AddBmpToRZP(a[0], a[1], palette, o.mode);
  if (rc != RZP_OK) return Failed(std::string(a[0]) + " + " + a[1], rc);
  std::printf("%s: image %d added, palette %d\n", a[0], GetRZPInfo(a[0], 0, RZP_INFO_IMAGECOUNT) - 1, palette);
  return kOk;
}

int Extract(std::vector<const char*> a) {
  Options o;
  int status = kOk;
  if (!Arguments(&a, &o, kForceOption, &status)) return status;
  if (a.size() < 2 || a.size() > 3) return Usage("extract takes a container, an image number and perhaps a bitmap");
  int32_t image = 0;
  if (!ParseInt(a[1], &image)) return Usage("the image number is not a number");
  int32_t images = 0, palettes = 0;
  if (!Counts(a[0], &images, &palettes, &status)) return status;
  if (image < 0 || image >= images) return Failed(std::string(a[0]) + " image " + a[1], RZP_ERR_SEEK_ENTRY);
  // A name the container gives is only used for a plain picture name, and an existing file
  // of that name is only replaced when the user asked for it.
  std::string name = a.size() == 3 ? a[2] : "";
  if (a.size() == 2) {
    char stored[21];
    const int32_t rc = GetOrgName(a[0], image, stored);
    if (rc != RZP_OK) return Failed(std::string(a[0]) + " image " + a[1], rc);
    name = stored;
    if (const char* fault = rzp::PictureNameFault(name)) {
      std::fprintf(stderr,
                   "rzptool: %s image %s: its source name \"%s\" is not used: %s; give the bitmap's name: "
                   "rzptool extract %s %s NAME.bmp\n",
                   a[0], a[1], name.c_str(), fault, a[0], a[1]);
      return kFailed;
    }
    std::error_code ec;
    // Anything standing there, a link included (even one that leads nowhere), is kept.
    if (!o.force && std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found && !ec) {
      std::fprintf(stderr, "rzptool: %s: exists and is not replaced (--force replaces it)\n", name.c_str());
      return kFailed;
    }
  }
  const int32_t rc = CreateBmpFile(a[0], image, o.force || a.size() == 3 ? name.c_str() : nullptr);
  if (rc != RZP_OK) return Failed(std::string(a[0]) + " image " + a[1] + " -> " + name, rc);
  std::printf("%s\n", name.c_str());
  return kOk;
}

int SetName(std::vector<const char*> a) {
  Options o;
  int status = kOk;
  if (!Arguments(&a, &o, kNoOptions, &status)) return status;
  if (a.size() != 3) return Usage("setname takes a container, an image number and a name");
  int32_t image = 0;
  if (!ParseInt(a[1], &image)) return Usage("the image number is not a number");
  if (std::strlen(a[2]) > 20) std::fprintf(stderr, "rzptool: the name is cut to its first 20 bytes\n");
  const int32_t rc = SetOrgName(a[0], image, a[2]);
  if (rc != RZP_OK) return Failed(std::string(a[0]) + " image " + a[1], rc);
  return kOk;
}

// The 768 palette bytes (red, green, blue) from a bitmap's colour table or a raw file.
bool ReadPaletteSource(const char* path, unsigned char rgb[768]) {
  FILE* f = OpenRegularStream(path);  // a pipe or device is refused rather than waited on
  if (!f) {
    std::fprintf(stderr, "rzptool: %s: cannot be opened: %s\n", path, std::strerror(errno));
    return false;
  }
  // Read only as far as a colour file can reach: anything longer is neither kind.
  std::vector<unsigned char> b(kColourFileLimit + 1);
  const size_t n = std::fread(b.data(), 1, b.size(), f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  b.resize(n);
  std::string why;
  if (failed) why = "cannot be read";
  else if (PaletteFromColourFile(b.data(), b.size(), rgb, &why)) return true;
  std::fprintf(stderr, "rzptool: %s: %s\n", path, why.c_str());
  return false;
}

int SetPal(std::vector<const char*> a) {
  Options o;
  int status = kOk;
  if (!Arguments(&a, &o, kNoOptions, &status)) return status;
  if (a.size() != 3) return Usage("setpal takes a container, a palette number and a colour file");
  int32_t palette = 0;
  if (!ParseInt(a[1], &palette)) return Usage("the palette number is not a number");
  unsigned char rgb[768];
  if (!ReadPaletteSource(a[2], rgb)) return kFailed;
  const int32_t rc = SetPaletteEntry(a[0], palette, rgb);
  if (rc != RZP_OK) return Failed(std::string(a[0]) + " palette " + a[1], rc);
  return kOk;
}

int Run(const std::string& command, const std::vector<const char*>& a) {
  if (command == "list") return List(a);
  if (command == "info") return Info(a);
  if (command == "pack") return Pack(a);
  if (command == "add") return Add(a);
  if (command == "extract") return Extract(a);
  if (command == "setname") return SetName(a);
  if (command == "setpal") return SetPal(a);
  return Usage(("unknown command " + command).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command given");
  const std::string command = argv[1];
  int status = kOk;
  std::vector<const char*> a(argv + 2, argv + argc);
  bool help = command == "--help" || command == "-h" || command == "help";
  for (const char* arg : a) {
    if (std::strcmp(arg, "--") == 0) break;
    help = help || std::strcmp(arg, "--help") == 0;
  }
  if (help) std::fputs(kHelp, stdout);
  else status = Run(command, a);
  // What was asked for and printed has to reach its reader: a full disk or a closed pipe
  // is a failure.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "rzptool: cannot write the output: %s\n", std::strerror(errno));
    return kFailed;
  }
  return status;
}
