// The music of the browser backend. The game's MIDI tracks are the desktop build's rendered
// files (music/<name>.ogg next to the page, made at build time by tools/music.cmake); here
// they are decoded by WebAudio and played. The MIDI files themselves
// stay in the data set: a track's natural end is its MIDI playing time counted from its start
// on the backend's clock, so the notice comes on time whatever the decoder or the page's
// audio state, and never for a track that was stopped or replaced. A track the game plays
// again from its end notice (its loop) is started at the exact end of the last one, on the
// audio clock, so the loop has no gap.
#include <dirent.h>
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/midi_length.h"
#include "platform/track_clock.h"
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
    src.connect(Module.olvMusicGain || ctx.destination);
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
  src.connect(Module.olvMusicGain || ctx.destination);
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

struct Music {
  std::string name;  // the started track: its rendered file music/<name>.ogg
  TrackClock clock;
};

Music g_music;
bool g_prefetched = false;

// Every track of the data set's music folder starts decoding once, at the first call.
void Prefetch() {
  if (g_prefetched) return;
  g_prefetched = true;
  std::string names;
  if (DIR* d = opendir("Midi")) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".mid") == 0) names += n.substr(0, n.size() - 4) + "\n";
    }
    closedir(d);
  }
  web_music_prefetch(names.c_str());
}

}  // namespace

void WebMusicStop() {
  Prefetch();
  web_music_halt();
  g_music.clock.Close();
}

bool WebMusicPlay(const char* track, bool /*loops*/) {
  Prefetch();
  Music& m = g_music;
  web_music_halt();
  m.clock.Open(MidiFileLengthMs(MidiTrackFile(track).c_str()));
  if (!m.clock.IsOpen()) return false;
  m.name = track;
  return WebMusicRestart();
}

bool WebMusicRestart() {
  Prefetch();
  Music& m = g_music;
  const TrackClock::Start start = m.clock.Play(WebClockNow());
  if (start == TrackClock::Start::None) return false;
  // A loop continues with the copy scheduled at the exact end; anything else starts anew.
  if (!WebAudioStarted()) web_music_halt();
  else if (start == TrackClock::Start::Fresh || !web_music_take_loop()) web_music_start(m.name.c_str(), 0);
  return true;
}

void WebMusicPoll() {
  TrackClock& clock = g_music.clock;
  const TrackClock::Due due = clock.Poll(WebClockNow(), WebAudioStarted());
  if (due.dropLoop) web_music_drop_loop();
  if (due.queueLoop) web_music_queue_loop(double(clock.LengthMs()) / 1000.0);
  if (due.ended) PlatformMusicEnded();
}

uint32_t WebMusicNextDue() { return g_music.clock.NextDue(WebAudioStarted()); }

void WebMusicResume() {
  const TrackClock& clock = g_music.clock;
  if (clock.Playing()) web_music_start(g_music.name.c_str(), double(WebClockNow() - clock.StartedAt()) / 1000.0);
}
