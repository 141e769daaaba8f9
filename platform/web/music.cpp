// The music device of the browser backend. The game's MIDI tracks were rendered at build
// time with the same synthesizer and soundfont as the desktop build (music/<name>.ogg next
// to the page); here they are decoded by WebAudio and played. The MIDI files themselves
// stay in the data set: a track's natural end is its MIDI playing time counted from "play"
// on the backend's clock, so the notice comes on time whatever the decoder or the page's
// audio state, and never for a track that was closed or replaced. A track the game plays
// again from its end notice (its loop) is started at the exact end of the last one, on the
// audio clock, so the loop has no gap.
#include <dirent.h>
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/midi_length.h"
#include "platform/music_command.h"
#include "platform/web/web.h"

// clang-format off
// Starts fetching and decoding music/<name>.ogg for every name (a '\n'-separated list).
EM_JS(void, web_music_prefetch, (const char* names), {
  const ctx = Module.olvAudio;
  if (!ctx) return;
  const m = Module.olvMusic || (Module.olvMusic = {buffers : {}, cur : null, next : null, want : null});
  for (const name of UTF8ToString(names).split('\n')) {
    if (!name || name in m.buffers) continue;
    m.buffers[name] = null;
    fetch('music/' + name + '.ogg')
        .then(r => r.ok ? r.arrayBuffer() : Promise.reject(r.status))
        .then(b => ctx.decodeAudioData(b))
        .then(buffer => {
          m.buffers[name] = buffer;
          // A track asked for before its decode finished starts where it should be now.
          if (m.want && m.want.name == name) {
            const w = m.want;
            m.want = null;
            Module.olvMusicStart(name, ctx.currentTime - w.t0);
          }
        })
        .catch(e => console.warn('olv2: music ' + name + ' unavailable:', e));
  }
  Module.olvMusicStart = function(name, offset) {
    const buffer = m.buffers[name];
    if (!buffer) {
      m.want = {name : name, t0 : ctx.currentTime - offset};
      return;
    }
    if (offset >= buffer.duration) return;
    const src = ctx.createBufferSource();
    src.buffer = buffer;
    src.connect(ctx.destination);
    src.start(0, Math.max(0, offset));
    m.cur = {name : name, src : src, t0 : ctx.currentTime - Math.max(0, offset)};
  };
});

EM_JS(void, web_music_start, (const char* name, double offsetSec), {
  const m = Module.olvMusic;
  if (!m) return;
  if (m.cur) m.cur.src.stop();
  if (m.next) m.next.src.stop();
  m.cur = m.next = m.want = null;
  Module.olvMusicStart(UTF8ToString(name), offsetSec);
});

EM_JS(void, web_music_halt, (), {
  const m = Module.olvMusic;
  if (!m) return;
  if (m.cur) m.cur.src.stop();
  if (m.next) m.next.src.stop();
  m.cur = m.next = m.want = null;
});

// Schedules the current track's next copy at the current one's end (lengthSec after its
// start), so that a loop begun from the end notice starts without a gap.
EM_JS(void, web_music_queue_loop, (double lengthSec), {
  const m = Module.olvMusic;
  if (!m || !m.cur || m.next) return;
  const ctx = Module.olvAudio;
  const at = m.cur.t0 + lengthSec;
  if (at < ctx.currentTime) return;
  const src = ctx.createBufferSource();
  src.buffer = m.cur.src.buffer;
  src.connect(ctx.destination);
  src.start(at);
  m.next = {name : m.cur.name, src : src, t0 : at};
});

// The loop was begun: the scheduled copy becomes the current track, the old one ends there.
// 0 when nothing was scheduled.
EM_JS(int, web_music_take_loop, (), {
  const m = Module.olvMusic;
  if (!m || !m.next) return 0;
  m.cur.src.stop(m.next.t0);
  m.cur = m.next;
  m.next = null;
  return 1;
});

// The track was not played again: its scheduled copy is dropped (its tail rings on).
EM_JS(void, web_music_drop_loop, (), {
  const m = Module.olvMusic;
  if (m && m.next) {
    m.next.src.stop();
    m.next = null;
  }
});
// clang-format on

namespace {

// How long before a track's end its next copy is scheduled, and how long after the end
// notice a play of the same track still counts as its loop.
constexpr uint32_t kLoopLeadMs = 80;
constexpr uint32_t kLoopGraceMs = 150;

struct Music {
  std::string path;  // the opened track's MIDI file
  std::string name;  // its rendered file's name
  int64_t lengthMs = -1;
  bool playing = false;     // started, its end not reached yet
  uint32_t startedAt = 0;   // clock at its start
  bool loopQueued = false;  // the next copy is scheduled
  bool ended = false;       // reached its end; the notice was queued
  uint32_t endedAt = 0;     // clock of that end
};

Music g_music;
bool g_prefetched = false;

std::string TrackName(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return name;
}

// Every track of the data set's music folder starts decoding once, at the first command.
void Prefetch() {
  if (g_prefetched) return;
  g_prefetched = true;
  std::string names;
  if (DIR* d = opendir("Midi")) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".mid") == 0) names += TrackName(n) + "\n";
    }
    closedir(d);
  }
  web_music_prefetch(names.c_str());
}

void Halt() {
  web_music_halt();
  g_music.playing = false;
  g_music.loopQueued = false;
  g_music.ended = false;
}

}  // namespace

uint32_t WebMusicCommand(const char* command) {
  const MusicCommand c = ParseMusicCommand(command);
  Prefetch();
  Music& m = g_music;
  switch (c.kind) {
    case MusicCommand::CloseAll:
      Halt();
      m.path.clear();
      return 0;
    case MusicCommand::Open: {
      Halt();
      const int64_t length = MidiFileLengthMs(c.path.c_str());
      if (length < 0) {
        m.path.clear();
        return 1;
      }
      m.path = c.path;
      m.name = TrackName(c.path);
      m.lengthMs = length;
      return 0;
    }
    case MusicCommand::Play: {
      if (m.path.empty()) return 1;
      const uint32_t now = WebClockNow();
      if (m.ended && now - m.endedAt <= kLoopGraceMs) {
        // Played again from its end notice: the copy already running since the exact end.
        m.startedAt = m.endedAt;
        if (!(WebAudioStarted() && web_music_take_loop())) {
          m.startedAt = now;
          if (WebAudioStarted()) web_music_start(m.name.c_str(), 0);
        }
      } else {
        m.startedAt = now;
        if (WebAudioStarted()) web_music_start(m.name.c_str(), 0);
        else web_music_halt();
      }
      m.playing = true;
      m.loopQueued = false;
      m.ended = false;
      return 0;
    }
    default: return 1;
  }
}

void WebMusicPoll() {
  Music& m = g_music;
  const uint32_t now = WebClockNow();
  if (m.ended && now - m.endedAt > kLoopGraceMs) {
    web_music_drop_loop();
    m.ended = false;
  }
  if (!m.playing) return;
  const uint32_t end = m.startedAt + uint32_t(m.lengthMs);
  if (!m.loopQueued && WebAudioStarted() && int32_t(end - now) <= int32_t(kLoopLeadMs)) {
    web_music_queue_loop(double(m.lengthMs) / 1000.0);
    m.loopQueued = true;
  }
  if (int32_t(now - end) >= 0) {
    m.playing = false;
    m.ended = true;
    m.endedAt = end;
    PlatformQueuePush({PM_MUSICNOTIFY, 1, 0});
  }
}

uint32_t WebMusicNextDue() {
  const Music& m = g_music;
  if (!m.playing) return 0;
  const uint32_t end = m.startedAt + uint32_t(m.lengthMs);
  return m.loopQueued || !WebAudioStarted() ? end : end - kLoopLeadMs;
}

void WebMusicResume() {
  Music& m = g_music;
  if (m.playing) web_music_start(m.name.c_str(), double(WebClockNow() - m.startedAt) / 1000.0);
}
