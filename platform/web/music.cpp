// The music of the browser backend. The game's MIDI tracks were rendered at build time with
// the same synthesizer and soundfont as the desktop build, at a lower Vorbis quality that keeps
// the site small (music/<name>.ogg next to the page, scripts/web-build.sh); here they are
// decoded by WebAudio and played. The MIDI files themselves
// stay in the data set: a track's natural end is its MIDI playing time counted from its start
// on the backend's clock, so the notice comes on time whatever the decoder or the page's
// audio state, and never for a track that was stopped or replaced. A track the game plays
// again from its end notice (its loop) is started at the exact end of the last one, on the
// audio clock, so the loop has no gap. Tracks are fetched and decoded when first played.
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/midi_length.h"
#include "platform/track_clock.h"
#include "platform/web/web.h"

// clang-format off
// The music's state on the page: a track's file is fetched and decoded when it is played;
// only the track played last is kept (its file and its samples, some tens of MB at most),
// never all twelve.
EM_JS(void, web_music_init, (), {
  const ctx = Module.olvAudio;
  if (!ctx || Module.olvMusic) return;
  const m = Module.olvMusic = {files : {}, decoded : {}, recent : [], cur : null, next : null, want : null, log : []};
  // Decoded at 28 kHz: the rendered tracks hold nothing above 14 kHz at their quality, and
  // this is 58 % of the samples of the output's usual 48 kHz; WebAudio converts as it plays.
  try {
    m.decoder = new OfflineAudioContext(2, 1, 28000);
  } catch (e) {
    m.decoder = ctx;
  }
  // The decoded samples of `name`, fetched and decoded on first use (a promise).
  m.decode = function(name) {
    if (m.decoded[name]) return m.decoded[name];
    const file = m.files[name] || (m.files[name] = fetch('music/' + name + '.ogg?v=' + (Module.olvVersion || "")).then(r => r.ok ? r.arrayBuffer() : Promise.reject('HTTP ' + r.status)));
    const p = m.decoded[name] = file.then(b => m.decoder.decodeAudioData(b.slice(0)));
    p.catch(e => {
      console.warn('olv2: music ' + name + ' unavailable:', e);
      delete m.decoded[name];
      delete m.files[name];
    });
    m.recent = m.recent.filter(n => n != name);
    m.recent.push(name);
    while (m.recent.length > 1) {
      const old = m.recent.shift();
      delete m.decoded[old];
      delete m.files[old];  // fetched again when played again (from the browser's cache)
    }
    return p;
  };
  // A source of `buffer` through the music level, with a gain of its own (a loop's copy
  // stays silent until the loop is really played).
  m.source = function(buffer, gain) {
    const src = ctx.createBufferSource();
    src.buffer = buffer;
    const g = ctx.createGain();
    g.gain.value = gain;
    src.connect(g);
    g.connect(Module.olvMusicGain || ctx.destination);
    return {src : src, gain : g};
  };
  // Starts `name` at `offset` seconds into it; a track still decoding starts, once ready,
  // where it would be by then.
  m.start = function(name, offset) {
    const token = m.want = {name : name, t0 : ctx.currentTime - offset};
    m.decode(name).then(buffer => {
      if (m.want !== token) return;
      m.want = null;
      const at = Math.max(0, ctx.currentTime - token.t0);
      if (at >= buffer.duration) return;
      const s = m.source(buffer, 1);
      s.src.start(0, at);
      m.cur = {name : name, src : s.src, gain : s.gain, t0 : ctx.currentTime - at};
      m.log.push({name : name, offset : at, at : ctx.currentTime});
    }, () => {});
  };
  m.halt = function() {
    if (m.cur) m.cur.src.stop();
    if (m.next) m.next.src.stop();
    m.cur = m.next = m.want = null;
  };
});

EM_JS(void, web_music_start, (const char* name, double offsetSec), {
  const m = Module.olvMusic;
  if (!m) return;
  m.halt();
  m.start(UTF8ToString(name), offsetSec);
});

EM_JS(void, web_music_halt, (), { if (Module.olvMusic) Module.olvMusic.halt(); });

// Schedules the current track's next copy at the current one's end (lengthSec after its
// start), silent, so that a loop begun from the end notice starts without a gap; a track
// that is not played again never sounds its opening twice.
EM_JS(void, web_music_queue_loop, (double lengthSec), {
  const m = Module.olvMusic;
  if (!m || !m.cur || m.next) return;
  const ctx = Module.olvAudio;
  const at = m.cur.t0 + lengthSec;
  if (at < ctx.currentTime) return;
  const s = m.source(m.cur.src.buffer, 0);
  s.src.start(at);
  m.next = {name : m.cur.name, src : s.src, gain : s.gain, t0 : at};
  m.log.push({name : m.cur.name, queued : at});
});

// The loop was begun: the scheduled copy sounds and becomes the current track, the old one
// ends there. 0 when nothing was scheduled.
EM_JS(int, web_music_take_loop, (), {
  const m = Module.olvMusic;
  if (!m || !m.next) return 0;
  const ctx = Module.olvAudio;
  m.next.gain.gain.setValueAtTime(1, Math.max(m.next.t0, ctx.currentTime));
  m.cur.src.stop(m.next.t0);
  m.cur = m.next;
  m.next = null;
  m.log.push({name : m.cur.name, offset : 0, at : m.cur.t0, loop : true});
  return 1;
});

// The track was not played again: its scheduled copy is dropped unheard (its tail rings on).
EM_JS(void, web_music_drop_loop, (), {
  const m = Module.olvMusic;
  if (m && m.next) {
    m.log.push({name : m.next.name, dropped : Module.olvAudio.currentTime, gain : m.next.gain.gain.value});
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
bool g_startedSilent = false;  // the track began before the page's audio could start

void Prefetch() { web_music_init(); }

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
  g_startedSilent = !WebAudioStarted();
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

// The page's audio may play now. A track begun before (the logo's jingle, while the logo
// faded in behind the start cover) starts from its beginning, and its end is counted from
// now, so that nothing of it is missed.
void WebMusicResume() {
  TrackClock& clock = g_music.clock;
  if (!clock.Playing()) return;
  if (g_startedSilent) clock.Play(WebClockNow());
  g_startedSilent = false;
  web_music_start(g_music.name.c_str(), double(WebClockNow() - clock.StartedAt()) / 1000.0);
}
