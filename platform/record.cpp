#include "platform/record.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

FILE* g_out = nullptr;
uint8_t g_lastHeld[256] = {};

struct Replay {
  bool on = false;
  std::map<uint32_t, uint32_t> frameClock;
  std::vector<uint32_t> ticks;
  size_t nextTick = 0;
  std::vector<uint8_t> playing;
  size_t nextPlaying = 0;
  std::vector<std::pair<uint32_t, PlatformMessage>> messages;
  size_t nextMessage = 0;
  std::map<uint32_t, std::vector<uint8_t>> held;  // frame -> 256 flags, from that frame on
} g_replay;

}  // namespace

bool RecordOpen(const std::string& path) {
  g_out = std::fopen(path.c_str(), "w");
  if (!g_out) return false;
  std::memset(g_lastHeld, 0, sizeof g_lastHeld);
  std::fprintf(g_out, "olv2-record 1\n");
  return true;
}

void RecordClose() {
  if (g_out) std::fclose(g_out);
  g_out = nullptr;
}

bool Recording() { return g_out != nullptr; }

void RecordTicks(uint32_t value) {
  if (g_out) std::fprintf(g_out, "T %u\n", value);
}

void RecordSoundPlaying(int value) {
  if (g_out) std::fprintf(g_out, "P %d\n", value ? 1 : 0);
}

void RecordFrame(uint32_t frame, uint32_t frameClock) {
  if (g_out) std::fprintf(g_out, "F %u %u\n", frame, frameClock);
}

void RecordMessage(uint32_t frame, const PlatformMessage& m) {
  if (g_out) std::fprintf(g_out, "M %u %u %u %u\n", frame, m.type, m.wParam, m.lParam);
}

void RecordHeld(uint32_t frame, const uint8_t held[256]) {
  if (!g_out || std::memcmp(held, g_lastHeld, 256) == 0) return;
  std::memcpy(g_lastHeld, held, 256);
  std::fprintf(g_out, "K %u", frame);
  for (int k = 0; k < 256; ++k)
    if (held[k]) std::fprintf(g_out, " %d", k);
  std::fprintf(g_out, "\n");
}

bool ReplayOpen(const std::string& path, std::string* error) {
  g_replay = Replay{};
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line) || line != "olv2-record 1") {
    if (error) *error = path + ": not a recording";
    return false;
  }
  int lineNo = 1;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream ls(line);
    std::string tag;
    if (!(ls >> tag)) continue;
    bool ok = true;
    if (tag == "F") {
      uint32_t n, c;
      ok = bool(ls >> n >> c);
      if (ok) g_replay.frameClock[n] = c;
    } else if (tag == "T") {
      uint32_t v;
      ok = bool(ls >> v);
      if (ok) g_replay.ticks.push_back(v);
    } else if (tag == "P") {
      int v;
      ok = bool(ls >> v);
      if (ok) g_replay.playing.push_back(v ? 1 : 0);
    } else if (tag == "M") {
      uint32_t n;
      PlatformMessage m;
      ok = bool(ls >> n >> m.type >> m.wParam >> m.lParam);
      if (ok) g_replay.messages.push_back({n, m});
    } else if (tag == "K") {
      uint32_t n;
      ok = bool(ls >> n);
      std::vector<uint8_t> held(256, 0);
      int k;
      while (ok && ls >> k)
        if (k >= 0 && k < 256) held[size_t(k)] = 1;
      if (ok) g_replay.held[n] = held;
    } else {
      ok = false;
    }
    if (!ok) {
      if (error) *error = path + ":" + std::to_string(lineNo) + ": damaged record";
      g_replay = Replay{};
      return false;
    }
  }
  g_replay.on = true;
  return true;
}

bool Replaying() { return g_replay.on; }

bool ReplayTicks(uint32_t* value) {
  if (g_replay.nextTick >= g_replay.ticks.size()) return false;
  *value = g_replay.ticks[g_replay.nextTick++];
  return true;
}

bool ReplaySoundPlaying(int* value) {
  if (g_replay.nextPlaying >= g_replay.playing.size()) return false;
  *value = g_replay.playing[g_replay.nextPlaying++];
  return true;
}

bool ReplayFrameClock(uint32_t frame, uint32_t* value) {
  auto it = g_replay.frameClock.find(frame);
  if (it == g_replay.frameClock.end()) return false;
  *value = it->second;
  return true;
}

bool ReplayNextMessage(uint32_t done, PlatformMessage* m) {
  if (g_replay.nextMessage >= g_replay.messages.size()) return false;
  const auto& [frame, msg] = g_replay.messages[g_replay.nextMessage];
  if (frame > done) return false;
  *m = msg;
  ++g_replay.nextMessage;
  return true;
}

const uint8_t* ReplayHeld(uint32_t frame) {
  static const uint8_t none[256] = {};
  auto it = g_replay.held.upper_bound(frame);
  if (it == g_replay.held.begin()) return none;
  return (--it)->second.data();
}
