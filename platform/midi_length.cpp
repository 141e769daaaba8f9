#include "platform/midi_length.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

#include "base/regular_file.h"

namespace {

// Microseconds as the events keep them; a time past what 64 bits hold is the latest time.
uint64_t ClampedUs(double us) { return us < 1.8e19 ? uint64_t(us) : std::numeric_limits<uint64_t>::max(); }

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

struct TickEvent {
  uint64_t tick;
  MidiEvent e;
};

// The time of a tick on the tempo map, in microseconds: the time at each tempo change is
// summed once, so that a lookup is one search.
class TempoMap {
 public:
  TempoMap(const std::map<uint64_t, uint32_t>& tempo, uint32_t division) : division_(division) {
    Point p{0, 0.0, 500000};
    points_.push_back(p);
    for (auto [t, value] : tempo) {
      p.us += double(t - p.tick) * p.tempo / division_;
      p.tick = t;
      p.tempo = value;
      points_.push_back(p);
    }
  }
  double UsAt(uint64_t tick) const {
    // The last change strictly before the tick (a change at the tick itself counts from it on).
    auto it = std::lower_bound(points_.begin() + 1, points_.end(), tick,
                               [](const Point& p, uint64_t t) { return p.tick < t; });
    const Point& p = *(it - 1);
    return p.us + double(tick - p.tick) * p.tempo / division_;
  }

 private:
  struct Point {
    uint64_t tick;
    double us;
    uint32_t tempo;
  };
  std::vector<Point> points_;
  uint32_t division_;
};

}  // namespace

bool MidiParse(const uint8_t* data, size_t size, MidiSequence* out) {
  Reader r{data, size};
  if (r.be(4) != 0x4D546864u || r.be(4) != 6) return false;  // "MThd", 6
  r.be(2);
  const uint32_t tracks = r.be(2);
  const uint32_t division = r.be(2);
  if (!r.ok || division == 0 || (division & 0x8000)) return false;
  std::map<uint64_t, uint32_t> tempo;  // tick -> microseconds per quarter note
  std::vector<TickEvent> events;       // every event takes at least two bytes of the file
  uint64_t lastTick = 0;
  for (uint32_t t = 0; t < tracks; ++t) {
    if (r.be(4) != 0x4D54726Bu) return false;  // "MTrk"
    const uint32_t length = r.be(4);
    if (!r.ok || length > size - r.pos) return false;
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
        if (len > tr.n - tr.pos) return false;
        if (type == 0x51 && len == 3)
          tempo[tick] = uint32_t(tr.p[tr.pos]) << 16 | uint32_t(tr.p[tr.pos + 1]) << 8 | tr.p[tr.pos + 2];
        tr.pos += len;
        if (type == 0x2F) break;
      } else if (b == 0xF0 || b == 0xF7) {
        const uint32_t len = tr.vlq();
        if (len > tr.n - tr.pos) return false;
        tr.pos += len;
      } else {
        if (b & 0x80) status = b;
        else if (status) --tr.pos;  // running status: b was the first data byte
        else return false;
        // Only channel messages stand in a track besides meta and system exclusive events,
        // and their data bytes are below 0x80: anything else is a damaged file.
        if (status >= 0xF0) return false;
        const uint8_t kind = status & 0xF0;
        MidiEvent e{0, status, tr.u8(), 0};
        if (kind != 0xC0 && kind != 0xD0) e.data2 = tr.u8();
        if ((e.data1 | e.data2) & 0x80) return false;
        if (out && tr.ok) events.push_back({tick, e});
      }
    }
    if (!tr.ok) return false;
    if (tick > lastTick) lastTick = tick;
  }
  if (!out) return true;
  // Tracks play together: events in tick order, a track's own order kept at equal ticks.
  std::stable_sort(events.begin(), events.end(),
                   [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });
  const TempoMap map(tempo, division);
  out->events.clear();
  out->events.reserve(events.size());
  for (const TickEvent& te : events) {
    MidiEvent e = te.e;
    e.us = ClampedUs(map.UsAt(te.tick));
    out->events.push_back(e);
  }
  // Huge delta times at the slowest tempo can add up past what 64 bits of milliseconds hold
  // (a file of 12 MB does it); such a track is as long as a length can be.
  const double ms = map.UsAt(lastTick) / 1000.0;
  out->lengthMs = ms < 9.2e18 ? int64_t(ms) : std::numeric_limits<int64_t>::max();
  return true;
}

bool MidiParseFile(const char* path, MidiSequence* out) {
  // Music files of the game are small; a larger file is not one of ours.
  std::vector<uint8_t> data;
  if (!ReadRegularFile(path, size_t(16) << 20, &data)) return false;
  return MidiParse(data.data(), data.size(), out);
}

int64_t MidiLengthMs(const uint8_t* data, size_t size) {
  MidiSequence s;
  return MidiParse(data, size, &s) ? s.lengthMs : -1;
}

int64_t MidiFileLengthMs(const char* path) {
  MidiSequence s;
  return MidiParseFile(path, &s) ? s.lengthMs : -1;
}

std::string MidiTrackFile(const char* track) {
  if (!track || !*track || std::strchr(track, '/') || std::strchr(track, '\\') || std::strcmp(track, "..") == 0)
    return {};
  return std::string("Midi/") + track + ".mid";
}
