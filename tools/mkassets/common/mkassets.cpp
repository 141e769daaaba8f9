/*
 * Turns pictures held in memory into finished game files and runs the command line that chooses
 * which set to build. Asset groups draw into Image8, and PackContainer saves each picture as a
 * temporary bitmap, hands it to librzp2 and moves the completed container into place. Groups enter
 * a shared map through static GroupRegistrar objects before main starts, and main looks one up by
 * name. The builders report errors through Fail, which ends the process with status 1, so a group
 * that returns has succeeded.
 */
#include "common/mkassets.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/bytes.h"
#include "rzp2.h"

namespace mk {

// Each pixel goes through set, so parts outside the picture are dropped, and a zero or negative
// size draws nothing.
void Image8::fill(int x, int y, int fw, int fh, uint8_t c) {
  for (int j = y; j < y + fh; ++j)
    for (int i = x; i < x + fw; ++i) set(i, j, c);
}

// The target is clipped by set, so x and y may be negative or run past the edge.
void Image8::blit(const Image8& src, int x, int y, bool keyed, uint8_t key) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) {
      uint8_t c = src.at(i, j);
      if (keyed && c == key) continue;
      set(x + i, y + j, c);
    }
}

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "mkassets: %s\n", message.c_str());
  std::exit(1);
}

bool WriteBmp8(const std::string& path, const Image8& img, const Palette& pal) {
  // Rows are padded to a multiple of 4 bytes: a width of 209 gives (209 + 3) & ~3 = 212, so 3 zero
  // bytes follow each row.
  const uint32_t stride = (uint32_t(img.w) + 3) & ~3u;
  const uint32_t imageSize = stride * uint32_t(img.h);
  std::vector<uint8_t> b;
  b.reserve(54 + 1024 + imageSize);
  b.push_back('B');
  b.push_back('M');
  AppendLe32(b, 14 + 40 + 1024 + imageSize);
  AppendLe32(b, 0);
  // Pixels start at byte 1078, after the 14-byte file header, the 40-byte info header and 256
  // colours of 4 bytes.
  AppendLe32(b, 14 + 40 + 1024);
  AppendLe32(b, 40);
  AppendLe32(b, uint32_t(img.w));
  // A positive height declares bottom-up rows, so the pixel loop below must run from the last row
  // to the first.
  AppendLe32(b, uint32_t(img.h));
  AppendLe16(b, 1);
  AppendLe16(b, 8);
  AppendLe32(b, 0);
  AppendLe32(b, imageSize);
  AppendLe32(b, 2835);
  AppendLe32(b, 2835);
  AppendLe32(b, 256);
  AppendLe32(b, 0);
  for (int i = 0; i < 256; ++i) {
    // The colour table stores blue, green, red and a zero byte, the reverse of Palette's order.
    b.push_back(pal.rgb[i][2]);
    b.push_back(pal.rgb[i][1]);
    b.push_back(pal.rgb[i][0]);
    b.push_back(0);
  }
  for (int y = img.h - 1; y >= 0; --y) {
    for (int x = 0; x < img.w; ++x) b.push_back(img.at(x, y));
    for (uint32_t x = uint32_t(img.w); x < stride; ++x) b.push_back(0);
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  return bool(f);
}

void MakeDirs(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Fail("cannot create folder " + dir + ": " + ec.message());
}

void WriteFile(const std::string& path, const void* data, size_t size) {
  MakeDirs(std::filesystem::path(path).parent_path().string());
  // The data goes to a neighbouring file first, so a failed open or write leaves an existing file
  // at path untouched. The inner block closes the stream before the rename.
  const std::string tmp = path + ".part";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) Fail("cannot write " + path);
    f.write(static_cast<const char*>(data), std::streamsize(size));
    if (!f) Fail("cannot write " + path);
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) Fail("cannot write " + path + ": " + ec.message());
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& data) { WriteFile(path, data.data(), data.size()); }

std::string ReadTextFile(const std::string& path) {
  // Binary mode keeps the bytes as they are, so carriage returns reach the parsers.
  std::ifstream f(path, std::ios::binary);
  if (!f) Fail("cannot read " + path);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void PackContainer(const std::string& containerPath, const std::vector<PackItem>& items,
                   const std::vector<Palette>& palettes) {
  if (items.empty()) Fail("no images for " + containerPath);
  namespace fs = std::filesystem;
  MakeDirs(fs::path(containerPath).parent_path().string());
  // The bitmaps are written into a scratch folder beside the container and named by the
  // item's source name, which the library stores in the directory entry.
  const fs::path scratch =
      fs::path(containerPath).parent_path() / (".mk-" + fs::path(containerPath).filename().string());
  // Fail exits without tidying up, so an earlier run may have left a scratch folder or a
  // half-built container; both are cleared before starting.
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  const std::string building = containerPath + ".building";
  fs::remove(building);
  int paletteCount = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const PackItem& it = items[i];
    if (it.palette < 0 || size_t(it.palette) >= palettes.size())
      Fail("image " + it.name + " names a palette that does not exist");
    if (it.name.size() > 20) Fail("source name longer than 20 characters: " + it.name);
    const std::string bmp = (scratch / it.name).string();
    if (!WriteBmp8(bmp, it.image, palettes[size_t(it.palette)])) Fail("cannot write " + bmp);
    int32_t rc;
    if (i == 0) {
      if (it.palette != 0) Fail("the first image of a container must use palette 0");
      rc = CompressBmpFile(building.c_str(), bmp.c_str(), 0);
      paletteCount = 1;
    } else {
      // A palette not yet in the container is appended by passing the current count.
      int32_t pi = it.palette;
      // With palettes 0, 0, 1, 2 the third image finds pi = 1 equal to the count 1 and raises it
      // to 2, and the fourth raises it to 3. Going from 0 straight to 2 fails, because the index
      // would not be the next free one.
      if (pi >= paletteCount) {
        if (pi != paletteCount) Fail("palettes must be introduced in order in " + containerPath);
        ++paletteCount;
      }
      rc = AddBmpToRZP(building.c_str(), bmp.c_str(), pi, 0);
    }
    if (rc != 1) Fail("librzp2 refused " + it.name + " for " + containerPath + " (code " + std::to_string(rc) + ")");
  }
  fs::remove_all(scratch);
  std::error_code ec;
  // The old container is replaced only after every image has been accepted.
  fs::rename(building, containerPath, ec);
  if (ec) Fail("cannot write " + containerPath + ": " + ec.message());
}

// The map is created on the first call, so registrars in other source files can use it whatever
// order their start-up code runs in. Being sorted, it also makes --list print names
// alphabetically.
static std::map<std::string, GroupFn>& Groups() {
  static std::map<std::string, GroupFn> groups;
  return groups;
}

// Registering a name again replaces the earlier function.
GroupRegistrar::GroupRegistrar(const char* name, GroupFn fn) { Groups()[name] = std::move(fn); }

}  // namespace mk

int main(int argc, char** argv) {
  auto usage = [] {
    std::fprintf(stderr,
                 "usage: mkassets GROUP ASSETS_DIR GAME_DIR   build one group of the data set\n"
                 "       mkassets --sheets DIR [GAME_DIR]       write PNG contact sheets of every container\n"
                 "       mkassets --list                        list the groups\n");
    return 2;
  };
  // The two options are tested before the argument count, since they may come with fewer than
  // three arguments.
  if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
    for (auto& [name, fn] : mk::Groups()) std::printf("%s\n", name.c_str());
    return 0;
  }
  // The command line gives the output folder first, while MkassetsSheets takes the game folder
  // first, hence the swapped arguments.
  if (argc >= 3 && std::strcmp(argv[1], "--sheets") == 0) return MkassetsSheets(argc >= 4 ? argv[3] : ".", argv[2]);
  if (argc != 4) return usage();
  auto it = mk::Groups().find(argv[1]);
  if (it == mk::Groups().end()) {
    std::fprintf(stderr, "mkassets: unknown group %s\n", argv[1]);
    return usage();
  }
  it->second(argv[2], argv[3]);
  return 0;
}
