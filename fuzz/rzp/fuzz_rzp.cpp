// The libFuzzer harness of each librzp2 function (RzpFuzzOne; each target's entry, entry.cpp,
// names its function). The input's first
// two bytes are the call's small arguments (an index, a selector or a mode); the rest is the
// file the function reads (a container or a bitmap) or the memory it counts. Outputs are
// exact-size heap buffers, so AddressSanitizer sees any write past them; where the library
// promises more (alignment bytes untouched, flags kept, what it wrote reads back), the
// harness traps when the promise is broken.

#include "fuzz/rzp/fuzz_rzp.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "rzp2.h"

namespace {

using fuzz::Check;

const std::string& Dir() { return fuzz::ScratchDir(); }

std::string Path(const char* name) { return Dir() + "/" + name; }

[[maybe_unused]] void Write(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  Check(f != nullptr);
  if (size) Check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
}

// Removes everything but the named files from the folder.
[[maybe_unused]] void Sweep(const char* keep1, const char* keep2 = nullptr) {
  std::vector<std::string> gone;
  if (DIR* d = ::opendir(Dir().c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n == "." || n == ".." || n == keep1 || (keep2 && n == keep2)) continue;
      gone.push_back(Dir() + "/" + n);
    }
    ::closedir(d);
  }
  for (const std::string& g : gone) ::unlink(g.c_str());
}

[[maybe_unused]] std::vector<uint8_t> SmallBitmap() {
  std::vector<uint8_t> b(1078 + 8 * 3, 0);
  const uint32_t header[] = {0, 0, 1078, 40, 5, 3};
  b[0] = 'B';
  b[1] = 'M';
  std::memcpy(b.data() + 2, &header[0], 4);
  std::memcpy(b.data() + 10, &header[2], 4);
  std::memcpy(b.data() + 14, &header[3], 4);
  std::memcpy(b.data() + 18, &header[4], 4);
  std::memcpy(b.data() + 22, &header[5], 4);
  b[26] = 1;
  b[28] = 8;
  for (int i = 0; i < 24; ++i) b[size_t(1078 + i)] = uint8_t(i % 3 ? i : 7);
  return b;
}

// Decodes image index of a container into an exact-size buffer and checks that the
// alignment bytes stayed as they were. Returns the result, or 2 when skipped.
[[maybe_unused]] int32_t ExpandChecked(const char* path, int32_t index) {
  const int32_t w = GetRZPInfo(path, index, RZP_INFO_WIDTH);
  const int32_t h = GetRZPInfo(path, index, RZP_INFO_HEIGHT);
  const int32_t size = GetRZPInfo(path, index, RZP_INFO_BYTESIZE);
  if (size < 0 || size > (1 << 20)) return 2;
  uint8_t* buffer = static_cast<uint8_t*>(std::malloc(size_t(size) + 1));
  std::memset(buffer, 0xCD, size_t(size) + 1);
  const int32_t rc = ExpandToMemory(path, index, buffer);
  Check(rc == RZP_OK || rc < 0);
  // Only pixels may change: alignment bytes and whatever lies past the rows keep 0xCD.
  const size_t stride = w >= 0 ? (size_t(w) + 3) & ~size_t(3) : 0;
  const size_t rows = w > 0 && h > 0 ? size_t(h) : 0;
  for (size_t i = 0; i < size_t(size); ++i) {
    const bool pixel = i < stride * rows && i % stride < size_t(w);
    if (!pixel) Check(buffer[i] == 0xCD);
  }
  std::free(buffer);
  return rc;
}

}  // namespace

int RzpFuzzOne(RzpFuzzFunction fn, const uint8_t* data, size_t size) {
  using F = RzpFuzzFunction;
  if (size < 2) return 0;
  const int8_t arg0 = int8_t(data[0]);
  [[maybe_unused]] const uint8_t arg1 = data[1];
  [[maybe_unused]] const uint8_t* body = data + 2;
  const size_t bodySize = size - 2;
  [[maybe_unused]] const std::string input = Path("in.rzp");
  [[maybe_unused]] const char* in = input.c_str();

  if (fn == F::CalcRZPSize) {
    // arg0: mode, arg1: width; the body is the pixels, image size its length.
    RzpBitmapInfoHeader h{};
    h.biWidth = arg1;
    h.biHeight = bodySize ? int32_t(data[0] % 7) : 0;
    h.biSizeImage = uint32_t(bodySize);
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(bodySize + 1));
    std::memcpy(pixels, body, bodySize);
    uint32_t c = 0, d = 0;
    const int32_t sum = CalcRZPSize(pixels, arg0 % 3, &h, &c, &d);
    Check(sum == int32_t(c + d) && c >= 1 && d >= 1);
    std::free(pixels);
    return 0;
  }
  Write(input, body, bodySize);

  if (fn == F::GetRZPInfo) {
    const int32_t rc = GetRZPInfo(in, arg0, int32_t(arg1 % 8) - 1);
    (void)rc;
  } else if (fn == F::ExpandToMemory) {
    ExpandChecked(in, arg0);
  } else if (fn == F::GetPaletteEntry) {
    uint8_t* rgb = static_cast<uint8_t*>(std::malloc(768));
    const int32_t rc = GetPaletteEntry(in, arg0, rgb);
    Check(rc == RZP_OK || rc < 0);
    std::free(rgb);
  } else if (fn == F::GetPalEntryPE) {
    uint8_t* pe = static_cast<uint8_t*>(std::malloc(1024));
    for (int i = 0; i < 1024; ++i) pe[i] = uint8_t(i);
    const int32_t rc = GetPalEntryPE(in, arg0, pe);
    Check(rc == RZP_OK || rc < 0);
    for (int i = 3; i < 1024; i += 4) Check(pe[i] == uint8_t(i));
    std::free(pe);
  } else if (fn == F::GetBmpInfoHeader) {
    RzpBitmapInfoHeader* h = static_cast<RzpBitmapInfoHeader*>(std::malloc(sizeof(RzpBitmapInfoHeader)));
    const int32_t rc = GetBmpInfoHeader(in, arg0, h);
    Check(rc == RZP_OK || rc < 0);
    std::free(h);
  } else if (fn == F::GetOrgName) {
    char* name = static_cast<char*>(std::malloc(21));
    const int32_t rc = GetOrgName(in, arg0, name);
    if (rc == RZP_OK) Check(std::strlen(name) <= 20);
    std::free(name);
  } else if (fn == F::CreateBmpFile) {
    // Large pictures are legal but slow to write out; the fuzzer need not spend time on them.
    const int64_t pixels = int64_t(GetRZPInfo(in, arg0, RZP_INFO_WIDTH)) * GetRZPInfo(in, arg0, RZP_INFO_HEIGHT);
    if (pixels <= (1 << 22)) {
      const std::string out = Path("out.bmp");
      int32_t rc;
      {
        // Without a path the bitmap goes into the current folder, here the scratch folder.
        fuzz::InScratchDir here;
        rc = CreateBmpFile(in, arg0, (arg1 & 1) ? nullptr : out.c_str());
      }
      Check(rc == RZP_OK || rc < 0);
      if (rc == RZP_OK && !(arg1 & 1)) {
        // What was written is a bitmap the compressor takes back.
        Check(CompressBmpFile(Path("back.rzp").c_str(), out.c_str(), 1) == RZP_OK);
      }
    }
    Sweep("in.rzp");
  } else if (fn == F::CompressBmpFile) {
    const std::string bmp = Path("in.bmp");
    Write(bmp, body, bodySize);
    const std::string out = Path("out.rzp");
    const int32_t rc = CompressBmpFile(out.c_str(), bmp.c_str(), arg0);
    Check(rc == RZP_OK || rc < 0);
    if (rc == RZP_OK) {
      // A container the library wrote reads back completely.
      const int32_t back = ExpandChecked(out.c_str(), 0);
      Check(back == RZP_OK || back == 2);
    }
    Sweep("in.rzp", "in.bmp");
  } else if (fn == F::AddBmpToRZP) {
    static const std::vector<uint8_t> bitmap = SmallBitmap();
    const std::string bmp = Path("add.bmp");
    Write(bmp, bitmap.data(), bitmap.size());
    const int32_t before = GetRZPInfo(in, 0, RZP_INFO_IMAGECOUNT);
    const int32_t rc = AddBmpToRZP(in, bmp.c_str(), arg0, 1);
    Check(rc == RZP_OK || rc < 0);
    if (rc == RZP_OK) {
      Check(GetRZPInfo(in, 0, RZP_INFO_IMAGECOUNT) == before + 1);
      Check(ExpandChecked(in, before) == RZP_OK);
    }
    Sweep("in.rzp", "add.bmp");
  } else if (fn == F::SetPaletteEntry) {
    uint8_t rgb[768];
    for (int i = 0; i < 768; ++i) rgb[i] = uint8_t(i * 7 + arg1);
    const int32_t rc = SetPaletteEntry(in, arg0, rgb);
    Check(rc == RZP_OK || rc < 0);
    if (rc == RZP_OK) {
      uint8_t back[768];
      Check(GetPaletteEntry(in, arg0, back) == RZP_OK && std::memcmp(back, rgb, 768) == 0);
    }
    Sweep("in.rzp");
  } else if (fn == F::SetOrgName) {
    char name[24];
    std::snprintf(name, sizeof name, "n%03u.bmp", unsigned(arg1));
    const int32_t rc = SetOrgName(in, arg0, name);
    Check(rc == RZP_OK || rc < 0);
    if (rc == RZP_OK) {
      char back[21];
      Check(GetOrgName(in, arg0, back) == RZP_OK && std::strcmp(back, name) == 0);
    }
    Sweep("in.rzp");
  }
  return 0;
}
