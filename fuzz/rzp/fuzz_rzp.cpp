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

// The pixels (rows bottom first, without alignment bytes) and the 768 palette bytes of an
// 8-bit bitmap the compressor took, read here on their own from the file's fields: the
// pixel offset (or, when it is 0, right after the colour table), a negative height for rows
// stored top first, the colours used (0: 256).
struct Picture {
  std::vector<uint8_t> pixels, rgb;
};
Picture BitmapPicture(const uint8_t* b, size_t size) {
  auto u32 = [&](size_t at) { return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24); };
  Picture p;
  Check(size >= 54);
  const uint32_t infoSize = u32(14), used = u32(46);
  const int32_t width = int32_t(u32(18)), height = int32_t(u32(22));
  const size_t rows = size_t(height < 0 ? -int64_t(height) : height), stride = (size_t(width) + 3) & ~size_t(3);
  const uint32_t colours = used == 0 ? 256 : used;
  const size_t table = 14 + size_t(infoSize);
  size_t at = u32(10);
  if (at == 0) at = table + 4 * size_t(colours);
  p.rgb.assign(768, 0);
  for (uint32_t i = 0; i < colours; ++i)
    for (int c = 0; c < 3; ++c) p.rgb[3 * i + size_t(c)] = b[table + 4 * i + 2 - size_t(c)];
  for (size_t r = 0; r < rows && width > 0; ++r) {  // a picture 0 wide has no pixels to read
    const size_t row = height < 0 ? rows - 1 - r : r;
    Check(at + row * stride + size_t(width) <= size);
    p.pixels.insert(p.pixels.end(), b + at + row * stride, b + at + row * stride + width);
  }
  return p;
}

// Image `index` of a container decoded, without alignment bytes, and its palette.
Picture ContainerPicture(const char* path, int32_t index) {
  Picture p;
  const int32_t w = GetRZPInfo(path, index, RZP_INFO_WIDTH), h = GetRZPInfo(path, index, RZP_INFO_HEIGHT);
  const int32_t size = GetRZPInfo(path, index, RZP_INFO_BYTESIZE);
  Check(w >= 0 && h >= 0 && size >= 0);
  std::vector<uint8_t> buffer(size_t(size) + 1);
  Check(ExpandToMemory(path, index, buffer.data()) == RZP_OK);
  const size_t stride = (size_t(w) + 3) & ~size_t(3);
  for (int32_t r = 0; r < h; ++r)
    p.pixels.insert(p.pixels.end(), buffer.begin() + long(size_t(r) * stride),
                    buffer.begin() + long(size_t(r) * stride + size_t(w)));
  p.rgb.assign(768, 0);
  Check(GetPaletteEntry(path, GetRZPInfo(path, index, RZP_INFO_PALETTEINDEX), p.rgb.data()) == RZP_OK);
  return p;
}

// What GetRZPInfo says of every image and palette, against the header and palette readers
// and against the container's own header fields.
void InfoAgrees(const char* path, const uint8_t* file, size_t size) {
  const int32_t images = GetRZPInfo(path, 0, RZP_INFO_IMAGECOUNT);
  const int32_t palettes = GetRZPInfo(path, 0, RZP_INFO_PALETTECOUNT);
  if (images < 0 || palettes < 0) return;
  // The readers take the bytes past the end of the file for zeros.
  const auto byte = [&](size_t at) -> uint32_t { return at < size ? file[at] : 0; };
  Check(size >= 3 && std::memcmp(file, "RZP", 3) == 0);
  Check(images == int32_t(byte(14) | byte(15) << 8) && palettes == int32_t(byte(12) | byte(13) << 8));
  uint8_t rgb[768];
  for (int32_t p = 0; p < palettes && p < 64; ++p) {
    // A palette the header counts is read from its place; where the file ends before it, the
    // caller's bytes stay.
    std::memset(rgb, 0xA5, sizeof rgb);
    Check(GetPaletteEntry(path, p, rgb) == RZP_OK);
    for (size_t k = 0; k < 768; ++k) {
      const size_t at = 16 + 768 * size_t(p) + k;
      Check(rgb[k] == (at < size ? file[at] : 0xA5));
    }
  }
  for (int32_t i = 0; i < images && i < 64; ++i) {
    RzpBitmapInfoHeader h;
    const int32_t rc = GetBmpInfoHeader(path, i, &h);
    const int32_t w = GetRZPInfo(path, i, RZP_INFO_WIDTH), height = GetRZPInfo(path, i, RZP_INFO_HEIGHT);
    const int32_t bytes = GetRZPInfo(path, i, RZP_INFO_BYTESIZE), pal = GetRZPInfo(path, i, RZP_INFO_PALETTEINDEX);
    if (rc != RZP_OK) continue;
    // (The byte size comes back as a signed 32-bit number from GetRZPInfo.)
    Check(h.biWidth == w && h.biHeight == height && int32_t(h.biSizeImage) == bytes);
    Check(h.biBitCount == 8);
    // And with the entry's own bytes (palette field at 24, width 28, height 30, size 44).
    const size_t entry = 16 + 768 * size_t(palettes) + 64 * size_t(i);
    const auto le = [&](size_t at, int n) {
      uint32_t v = 0;
      for (int k = n - 1; k >= 0; --k) v = v << 8 | byte(entry + at + size_t(k));
      return v;
    };
    Check(pal == int32_t(le(24, 4)) && w == int16_t(le(28, 2)) && height == int16_t(le(30, 2)) &&
          bytes == int32_t(le(44, 4)));
  }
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
    InfoAgrees(in, body, bodySize);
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
      // A container the library wrote reads back completely, with the bitmap's pixels and
      // colours.
      const int32_t back = ExpandChecked(out.c_str(), 0);
      Check(back == RZP_OK || back == 2);
      if (back == RZP_OK) {
        const Picture want = BitmapPicture(body, bodySize), got = ContainerPicture(out.c_str(), 0);
        Check(got.pixels == want.pixels && got.rgb == want.rgb);
      }
    }
    Sweep("in.rzp", "in.bmp");
  } else if (fn == F::AddBmpToRZP) {
    static const std::vector<uint8_t> bitmap = SmallBitmap();
    const std::string bmp = Path("add.bmp");
    Write(bmp, bitmap.data(), bitmap.size());
    const int32_t before = GetRZPInfo(in, 0, RZP_INFO_IMAGECOUNT);
    const int32_t palettesBefore = GetRZPInfo(in, 0, RZP_INFO_PALETTECOUNT);
    const int32_t rc = AddBmpToRZP(in, bmp.c_str(), arg0, 1);
    Check(rc == RZP_OK || rc < 0);
    if (rc == RZP_OK) {
      Check(GetRZPInfo(in, 0, RZP_INFO_IMAGECOUNT) == before + 1);
      Check(ExpandChecked(in, before) == RZP_OK);
      // The new image holds the bitmap's pixels (and its colours when it brought its palette).
      const Picture want = BitmapPicture(bitmap.data(), bitmap.size()), got = ContainerPicture(in, before);
      Check(got.pixels == want.pixels);
      if (int32_t(arg0) == palettesBefore) Check(got.rgb == want.rgb);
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
