/*
 * Turns the bytes of a standard MIDI file into tracks of events stamped with absolute ticks,
 * refusing malformed input at the first fault, and works out playing time from the result. Read
 * bounds-checks each step before the byte helpers touch the buffer, moving one offset through
 * header, chunks and events. Seconds then merges the tempo events of all tracks and relies on the
 * payload lengths and nonzero division that Read has enforced.
 */
#include "smf_reader.h"

#include <algorithm>
#include <map>

namespace smfcheck {

namespace {

// Big-endian and unchecked: the caller must know that four bytes remain at `at`.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// A variable-length quantity of at most four bytes, not running past `end`.
bool Vlq(const std::vector<uint8_t>& b, size_t& at, size_t end, uint32_t& v) {
  v = 0;
  for (int n = 0; n < 4; ++n) {
    if (at >= end) return false;
    const uint8_t c = b[at++];
    // Seven bits per byte, high group first: 0x81 0x48 gives 1 << 7 | 0x48 = 200.
    v = (v << 7) | (c & 0x7F);
    if (!(c & 0x80)) return true;
  }
  // The fourth byte still asked for another, so the largest value accepted is 0x0FFFFFFF.
  return false;
}

int DataBytes(uint8_t status) {
  const uint8_t hi = status & 0xF0;
  return hi == 0xC0 || hi == 0xD0 ? 1 : 2;
}

}  // namespace

bool Read(const std::vector<uint8_t>& b, File& out, std::string& error) {
  // Clears what an earlier call left; after a failure `out` may still hold the tracks finished
  // before the fault.
  out = File();
  auto fail = [&](const std::string& what, size_t at) {
    error = what + " at byte " + std::to_string(at);
    return false;
  };
  if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd") return fail("no MThd header", 0);
  const uint32_t hlen = Be32(b, 4);
  // A header longer than six bytes is accepted, and its extra bytes are skipped when `at` is set
  // from hlen.
  if (hlen < 6 || 8 + size_t(hlen) > b.size()) return fail("bad header length", 4);
  out.format = b[8] << 8 | b[9];
  const int ntracks = b[10] << 8 | b[11];
  const int division = b[12] << 8 | b[13];
  if (out.format > 2) return fail("unknown format", 8);
  if (division & 0x8000) return fail("SMPTE time division", 12);
  if (division == 0) return fail("zero ticks per quarter", 12);
  out.division = division;
  size_t at = 8 + hlen;
  for (int t = 0; t < ntracks; ++t) {
    if (at + 8 > b.size()) return fail("track " + std::to_string(t) + " missing", at);
    if (std::string(b.begin() + long(at), b.begin() + long(at) + 4) != "MTrk")
      return fail("track " + std::to_string(t) + " is not an MTrk chunk", at);
    const uint32_t len = Be32(b, at + 4);
    if (at + 8 + size_t(len) > b.size()) return fail("track " + std::to_string(t) + " runs past the file", at + 4);
    const size_t end = at + 8 + len;
    size_t p = at + 8;
    Track tr;
    uint32_t tick = 0;
    uint8_t running = 0;
    bool ended = false;
    while (p < end) {
      // Tested before the next delta time, so even one spare byte inside the chunk after
      // end-of-track is a fault.
      if (ended) return fail("events after end-of-track", p);
      uint32_t delta = 0;
      if (!Vlq(b, p, end, delta)) return fail("bad delta time", p);
      tick += delta;
      if (p >= end) return fail("delta time without an event", p);
      Event e;
      e.tick = tick;
      uint8_t st = b[p];
      if (st == 0xFF) {
        if (p + 2 > end) return fail("short meta event", p);
        e.status = 0xFF;
        e.meta = b[p + 1];
        p += 2;
        uint32_t n = 0;
        if (!Vlq(b, p, end, n) || p + n > end) return fail("meta event runs past its track", p);
        e.data.assign(b.begin() + long(p), b.begin() + long(p + n));
        p += n;
        running = 0;  // meta and sysex events cancel running status
        if (e.meta == 0x2F) {
          if (n != 0) return fail("end-of-track with data", p);
          ended = true;
          tr.endTick = tick;
        }
        // Seconds indexes data[0] to data[2] without a check and depends on this.
        if (e.meta == 0x51 && n != 3) return fail("tempo event not 3 bytes long", p);
        if (e.meta == 0x58 && n != 4) return fail("time signature not 4 bytes long", p);
      } else if (st == 0xF0 || st == 0xF7) {
        e.status = st;
        ++p;
        uint32_t n = 0;
        if (!Vlq(b, p, end, n) || p + n > end) return fail("sysex runs past its track", p);
        e.data.assign(b.begin() + long(p), b.begin() + long(p + n));
        p += n;
        running = 0;
      } else if (st >= 0xF1) {
        return fail("system message in a file", p);
      } else {
        // With running status p stays put, as this byte is already data: in 90 3C 40 00 3E 40, the
        // 3E starts a second 0x90 message at delta 0.
        if (st & 0x80) {
          running = st;
          ++p;
        } else if (!running) {
          return fail("data byte without a status", p);
        }
        e.status = running;
        const int n = DataBytes(running);
        if (p + size_t(n) > end) return fail("channel message runs past its track", p);
        for (int k = 0; k < n; ++k) {
          if (b[p] & 0x80) return fail("status byte inside a channel message", p);
          e.data.push_back(b[p++]);
        }
      }
      tr.events.push_back(std::move(e));
    }
    if (!ended) return fail("track " + std::to_string(t) + " has no end-of-track", end);
    out.tracks.push_back(std::move(tr));
    at = end;
  }
  return true;
}

uint32_t LastTick(const File& f) {
  uint32_t last = 0;
  for (const Track& t : f.tracks) last = std::max(last, t.endTick);
  return last;
}

double Seconds(const File& f) {
  std::map<uint32_t, uint32_t> tempo;  // tick -> microseconds per quarter; later events win
  // Covers the time before the first tempo event; one at tick 0 replaces it.
  tempo[0] = 500000;
  for (const Track& t : f.tracks)
    for (const Event& e : t.events)
      if (e.status == 0xFF && e.meta == 0x51) tempo[e.tick] = uint32_t(e.data[0]) << 16 | e.data[1] << 8 | e.data[2];
  const uint32_t end = LastTick(f);
  double s = 0;
  // Each tempo lasts until the next or the end. With division 480, end 960 and 250000 set at tick
  // 480, the sum is 0.5 + 0.25 = 0.75 s. Changes at or past the end add nothing.
  for (auto it = tempo.begin(); it != tempo.end() && it->first < end; ++it) {
    auto next = std::next(it);
    const uint32_t to = next == tempo.end() ? end : std::min(next->first, end);
    s += double(to - it->first) / f.division * it->second / 1e6;
  }
  return s;
}

}  // namespace smfcheck
