#include "platform/midi_length.h"

#include <cstdio>
#include <limits>
#include <map>
#include <vector>

namespace {

struct Reader {
  const uint8_t* p;
  size_t n, pos = 0;
  bool ok = true;
  uint8_t u8() {
    if (pos >= n) return ok = false, 0;
    return p[pos++];
  }
  uint32_t be(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | u8();
    return v;
  }
  uint32_t vlq() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = u8();
      v = v << 7 | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    ok = false;
    return 0;
  }
};

}  // namespace

int64_t MidiLengthMs(const uint8_t* data, size_t size) {
  Reader r{data, size};
  if (r.be(4) != 0x4D546864u || r.be(4) != 6) return -1;  // "MThd", 6
  r.be(2);
  const uint32_t tracks = r.be(2);
  const uint32_t division = r.be(2);
  if (!r.ok || division == 0 || (division & 0x8000)) return -1;
  std::map<uint64_t, uint32_t> tempo;  // tick -> microseconds per quarter note
  uint64_t lastTick = 0;
  for (uint32_t t = 0; t < tracks; ++t) {
    if (r.be(4) != 0x4D54726Bu) return -1;  // "MTrk"
    const uint32_t length = r.be(4);
    if (!r.ok || length > size - r.pos) return -1;
    Reader tr{data + r.pos, length};
    r.pos += length;
    uint64_t tick = 0;
    uint8_t status = 0;
    while (tr.ok && tr.pos < tr.n) {
      tick += tr.vlq();
      uint8_t b = tr.u8();
      if (b == 0xFF) {
        const uint8_t type = tr.u8();
        const uint32_t len = tr.vlq();
        if (len > tr.n - tr.pos) return -1;
        if (type == 0x51 && len == 3)
          tempo[tick] = uint32_t(tr.p[tr.pos]) << 16 | uint32_t(tr.p[tr.pos + 1]) << 8 | tr.p[tr.pos + 2];
        tr.pos += len;
        if (type == 0x2F) break;
      } else if (b == 0xF0 || b == 0xF7) {
        const uint32_t len = tr.vlq();
        if (len > tr.n - tr.pos) return -1;
        tr.pos += len;
      } else {
        if (b & 0x80) status = b;
        else if (status) --tr.pos;  // running status: b was the first data byte
        else return -1;
        const uint8_t kind = status & 0xF0;
        tr.u8();
        if (kind != 0xC0 && kind != 0xD0) tr.u8();
      }
    }
    if (!tr.ok) return -1;
    if (tick > lastTick) lastTick = tick;
  }
  // Walk the tempo map up to the last tick.
  double us = 0;
  uint64_t at = 0;
  uint32_t current = 500000;
  for (auto [tick, value] : tempo) {
    if (tick >= lastTick) break;
    us += double(tick - at) * current / division;
    at = tick;
    current = value;
  }
  us += double(lastTick - at) * current / division;
  // Huge delta times at the slowest tempo can add up past what 64 bits of milliseconds hold
  // (a file of 12 MB does it); such a track is as long as a length can be.
  const double ms = us / 1000.0;
  return ms < 9.2e18 ? int64_t(ms) : std::numeric_limits<int64_t>::max();
}

int64_t MidiFileLengthMs(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return -1;
  std::vector<uint8_t> data;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && data.size() < (16u << 20))
    data.insert(data.end(), buf, buf + n);
  std::fclose(f);
  return MidiLengthMs(data.data(), data.size());
}
