/*
 * Builds palettes, pictures, bitmaps and containers byte by byte and takes finished containers
 * apart, without calling the functions under test, so a mistake there cannot hide itself.
 * TestPicture and TestPalette feed MakeBmp. For containers, AddImage collects entries and streams
 * in a RawContainer, which MakeContainer then lays out as header, palettes, directory and streams;
 * it has to come last because the place of the streams depends on the number of entries.
 * ParseContainer reads the same layout back. TempDir, ReadFile and WriteFile carry the bytes to
 * and from disk.
 */
#include "rzp_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace rzptest {

Bytes ReadFile(const std::string& path) {
  Bytes b;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return b;
  uint8_t chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) b.insert(b.end(), chunk, chunk + n);
  std::fclose(f);
  return b;
}

// Returns nothing because ASSERT_NE and ASSERT_EQ need a void function. They leave only this
// function, so the caller goes on after a failure.
void WriteFile(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::vector<std::string> ListDir(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting lets two listings be compared directly.
  std::sort(names.begin(), names.end());
  return names;
}

// A new folder under the system's temporary folder ($TMPDIR or /tmp; %TEMP% on Windows).
TempDir::TempDir() {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  std::random_device random;
  for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
    const std::filesystem::path p = base / ("rzp-test-" + std::to_string(random()));
    // create_directory returns false for a folder that already exists, so a number another run has
    // taken leads to the next attempt.
    if (std::filesystem::create_directory(p, ec)) dir_ = p.generic_string();
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

Bytes TestPalette(int seed) {
  Bytes p(768);
  for (int i = 0; i < 256; ++i) {
    // Sums wrap at 256: with seed 1, colour 0 is 31, 6, 1, since 255 + 7 = 262 leaves 6.
    p[size_t(3 * i)] = uint8_t(i + seed * 31);
    p[size_t(3 * i + 1)] = uint8_t(255 - i + seed * 7);
    p[size_t(3 * i + 2)] = uint8_t(i * 3 + seed);
  }
  return p;
}

Picture TestPicture(int width, int height, int seed, uint8_t pad) {
  Picture p;
  p.width = width;
  p.height = height;
  const int stride = Stride(width);
  p.rows.assign(size_t(stride) * size_t(height), pad);
  uint32_t s = uint32_t(seed) * 2654435761u + 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Runs of varying length mixed with noise, so both kinds of run occur.
      s = s * 1103515245u + 12345u;
      // About one pixel in four is noise. The others change every five columns: with seed 1, row 0
      // has 1 for x from 0 to 4 and 2 for x from 5 to 9.
      const uint8_t v = ((s >> 16) % 4 == 0) ? uint8_t(s >> 8) : uint8_t((x / 5 + y + seed) % 7);
      p.rows[size_t(y) * size_t(stride) + size_t(x)] = v;
    }
  return p;
}

Bytes PixelsOf(const Picture& p) {
  Bytes out;
  const int stride = Stride(p.width);
  for (int y = 0; y < p.height; ++y)
    out.insert(out.end(), p.rows.begin() + y * stride, p.rows.begin() + y * stride + p.width);
  return out;
}

Bytes MakeBmp(const Picture& p, const Bytes& palette, const BmpOptions& o) {
  const uint32_t stride = uint32_t(Stride(p.width));
  const uint32_t size = o.imageSize < 0 ? stride * uint32_t(p.height) : uint32_t(o.imageSize);
  // A count of 0 stands for the full 256 colours of an 8 bit bitmap, while the field itself is
  // still written as 0.
  const uint32_t colours = o.coloursUsed == 0 ? 256 : o.coloursUsed;
  const uint32_t pixelOffset = 14 + 40 + 4 * colours;
  Bytes b = {'B', 'M'};
  Put32(b, pixelOffset + uint32_t(p.rows.size()));
  Put32(b, 0);
  Put32(b, pixelOffset);
  Put32(b, 40);
  Put32(b, uint32_t(p.width));
  // A negative height marks rows stored top first; the rows themselves are not reordered.
  Put32(b, uint32_t(o.topDown ? -p.height : p.height));
  Put16(b, 1);
  Put16(b, o.bitCount);
  Put32(b, o.compression);
  Put32(b, size);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, o.coloursUsed);
  Put32(b, 0);
  for (uint32_t i = 0; i < colours; ++i) {
    b.push_back(palette[3 * i + 2]);
    b.push_back(palette[3 * i + 1]);
    b.push_back(palette[3 * i]);
    b.push_back(0);
  }
  b.insert(b.end(), p.rows.begin(), p.rows.end());
  return b;
}

Bytes MakeContainer(const RawContainer& c) {
  Bytes b = {'R', 'Z', 'P', uint8_t(c.version)};
  Put32(b, 2);
  Put32(b, 16);
  Put16(b, uint32_t(c.paletteCount == kAuto ? int32_t(c.palettes.size() / 768) : c.paletteCount));
  Put16(b, uint32_t(c.imageCount == kAuto ? int32_t(c.entries.size()) : c.imageCount));
  b.insert(b.end(), c.palettes.begin(), c.palettes.end());
  // Counts the entries really present, not the declared number, so a container can misstate its
  // count and its offsets still hit the streams. One palette and one entry give 848.
  const uint32_t streamsStart = uint32_t(b.size() + 64 * c.entries.size());
  for (const RawEntry& e : c.entries) {
    const size_t at = b.size();
    b.resize(at + 64, 0);
    // A name of 20 or more characters fills the field and leaves no closing zero.
    std::memcpy(b.data() + at, e.name.data(), std::min<size_t>(e.name.size(), 20));
    Set32(b, at + 20, uint32_t(e.mode));
    Set32(b, at + 24, uint32_t(e.palette));
    Set16(b, at + 28, uint32_t(e.width));
    Set16(b, at + 30, uint32_t(e.height));
    Set32(b, at + 32, e.absoluteOffset ? e.offset : streamsStart + e.offset);
    Set32(b, at + 36, e.controlLength);
    Set32(b, at + 40, e.dataLength);
    Set32(b, at + 44,
          e.byteSize < 0 ? uint32_t(Stride(e.width < 0 ? 0 : e.width) * (e.height < 0 ? 0 : e.height))
                         : uint32_t(e.byteSize));
  }
  b.insert(b.end(), c.streams.begin(), c.streams.end());
  return b;
}

void AddImage(RawContainer* c, int width, int height, const Bytes& control, const Bytes& data, size_t controlLength,
              size_t dataLength) {
  RawEntry e;
  e.name = "img.bmp";
  e.width = width;
  e.height = height;
  // Relative to the start of all streams, and taken before this image's bytes are appended.
  e.offset = uint32_t(c->streams.size());
  e.controlLength = uint32_t(controlLength);
  e.dataLength = uint32_t(dataLength);
  c->entries.push_back(e);
  c->streams.insert(c->streams.end(), control.begin(), control.begin() + long(controlLength));
  c->streams.insert(c->streams.end(), data.begin(), data.begin() + long(dataLength));
}

RawContainer OneImage(int width, int height, const Bytes& control, const Bytes& data) {
  RawContainer c;
  c.palettes = TestPalette(0);
  AddImage(&c, width, height, control, data);
  return c;
}

// Stops at the first palette or entry that the file cuts short, so the lists can be shorter than
// the declared counts.
Parsed ParseContainer(const Bytes& f) {
  Parsed p;
  if (f.size() < 16) return p;
  p.paletteCount = int16_t(Get16(f, 12));
  p.imageCount = int16_t(Get16(f, 14));
  for (int i = 0; i < p.paletteCount; ++i) {
    const size_t at = 16 + 768 * size_t(i);
    if (at + 768 > f.size()) break;
    p.palettes.emplace_back(f.begin() + long(at), f.begin() + long(at + 768));
  }
  for (int i = 0; i < p.imageCount; ++i) {
    const size_t at = 16 + 768 * size_t(p.paletteCount) + 64 * size_t(i);
    if (at + 64 > f.size()) break;
    ParsedEntry e;
    size_t n = 0;
    while (n < 20 && f[at + n]) ++n;
    e.name.assign(reinterpret_cast<const char*>(f.data() + at), n);
    e.mode = int32_t(Get32(f, at + 20));
    e.palette = int32_t(Get32(f, at + 24));
    e.width = int16_t(Get16(f, at + 28));
    e.height = int16_t(Get16(f, at + 30));
    e.offset = Get32(f, at + 32);
    e.controlLength = Get32(f, at + 36);
    e.dataLength = Get32(f, at + 40);
    e.byteSize = Get32(f, at + 44);
    // Added in 64 bits so that huge lengths cannot wrap. Streams that do not fit stay empty while
    // the entry keeps its numbers.
    const uint64_t end = uint64_t(e.offset) + e.controlLength + e.dataLength;
    if (end <= f.size()) {
      e.control.assign(f.begin() + e.offset, f.begin() + e.offset + e.controlLength);
      e.data.assign(f.begin() + e.offset + e.controlLength, f.begin() + long(end));
    }
    p.entries.push_back(e);
  }
  return p;
}

}  // namespace rzptest
