// The music of the browser backend. The game's MIDI tracks were rendered at build time with
// the same synthesizer and soundfont as the desktop build, at a lower Vorbis quality that keeps
// the site small (music/<name>.ogg next to the page, scripts/web-build.sh); here they are
// decoded by WebAudio and played. The MIDI files themselves
// stay in the data set: a track's natural end is its MIDI playing time counted from its start
// on the backend's clock, so the notice comes on time whatever the decoder or the page's
// audio state, and never for a track that was stopped or replaced. A track the game plays
// again from its end notice (its loop) is started at the exact end of the last one, on the
// audio clock, so the loop has no gap. Tracks are fetched and decoded piece by piece as they
// play.
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/midi_length.h"
#include "platform/track_clock.h"
#include "platform/web/web.h"

// clang-format off
// The music's state on the page. A track is rendered in pieces of some seconds
// (music/<name>.<k>.ogg, music/tracks.json gives their length and number); a playing track is
// a voice that fetches and decodes its next piece while the current one plays and schedules
// each one at its exact place on the audio clock. Two pieces meet in a 10 ms crossfade
// inside the samples both hold (each piece carries a lead on either side), so the joins are
// seamless whatever the decoder's rounding. At any moment one or two pieces' samples are
// held, never a whole track's: the piece playing, the next one in the seconds before it is
// due, and near a track's end its first piece (for its loop). The pieces are decoded by
// WebCodecs into a few buffers used again and again, so that playing leaves no garbage of
// samples behind (decodeAudioData, used where WebCodecs is missing, makes a new buffer each
// time, and the collector may come only half a minute and tens of MB later).
EM_JS(void, web_music_init, (), {
  const ctx = Module.olvAudio;
  if (!ctx || Module.olvMusic) return;
  const m = Module.olvMusic = {ready : {}, loading : {}, cur : null, next : null, want : null, log : []};
  const version = Module.olvVersion || "";
  const fade = 0.01;          // the crossfade where two pieces meet, in seconds
  const scheduleAhead = 2;    // a piece is scheduled this long before it sounds,
  const decodeAhead = 5;      // and fetched and decoded this long before
  m.table = fetch('music/tracks.json?v=' + version).then(r => r.ok ? r.json() : Promise.reject('HTTP ' + r.status));
  m.table.catch(e => console.warn('olv2: no music:', e));
  // The pieces are at 28 kHz (scripts/web-build.sh), and decoded at that rate: 58 % of the
  // samples of the output's usual 48 kHz; WebAudio converts as it plays.
  try {
    m.decoder = new OfflineAudioContext(2, 1, 28000);
  } catch (e) {
    m.decoder = ctx;
  }
  // The packets of an Ogg file and the granule position of its last page (its length in
  // samples).
  m.demux = function(bytes) {
    const packets = [];
    let parts = [];
    let granule = 0;
    for (let at = 0; at + 27 <= bytes.length;) {
      if (bytes[at] != 0x4f || bytes[at + 1] != 0x67 || bytes[at + 2] != 0x67 || bytes[at + 3] != 0x53) throw 'not an Ogg page';
      const segments = bytes[at + 26];
      let body = at + 27 + segments;
      const g = Number(new DataView(bytes.buffer, bytes.byteOffset + at + 6, 8).getBigInt64(0, true));
      if (g >= 0) granule = g;
      for (let i = 0; i < segments; ++i) {
        const len = bytes[at + 27 + i];
        if (body + len > bytes.length) throw 'a cut Ogg page';
        parts.push(bytes.subarray(body, body + len));
        body += len;
        if (len < 255) {
          // A packet within one page is a view of the file; one across pages is joined.
          const first = parts[0], last = parts[parts.length - 1];
          const size = parts.reduce((n, part) => n + part.length, 0);
          if (last.byteOffset + last.length - first.byteOffset == size) {
            packets.push(bytes.subarray(first.byteOffset - bytes.byteOffset, first.byteOffset - bytes.byteOffset + size));
          } else {
            const packet = new Uint8Array(size);
            let o = 0;
            for (const part of parts) {
              packet.set(part, o);
              o += part.length;
            }
            packets.push(packet);
          }
          parts = [];
        }
      }
      at = body;
    }
    return {packets : packets, granule : granule};
  };
  // Buffers of decoded pieces are used again once their piece is done with: decoding into
  // them through WebCodecs leaves nothing to the collector (decodeAudioData makes a new
  // buffer every time, and the garbage of earlier pieces piles up for half a minute).
  m.pool = [];
  m.take = function(frames) {
    const i = m.pool.findIndex(b => b.length >= frames);
    if (i >= 0) return m.pool.splice(i, 1)[0];
    m.poolFrames = Math.max(frames, m.poolFrames || 0);
    const buffer = m.decoder.createBuffer(2, m.poolFrames, 28000);
    buffer.olvPooled = true;
    return buffer;
  };
  // Decodes an Ogg Vorbis file into a buffer, with its length in frames (olvFrames): by
  // WebCodecs into a pooled buffer where the page has it for this file, else by
  // decodeAudioData.
  m.decode = async function(data) {
    const bytes = new Uint8Array(data);
    if (m.codecs !== false && typeof AudioDecoder != 'undefined') {
      const ogg = m.demux(bytes);
      const [id, comment, setup] = ogg.packets;
      if (!setup) throw 'no Vorbis headers';
      const rate = new DataView(id.buffer, id.byteOffset, id.length).getUint32(12, true);
      const channels = id[11];
      const lace = n => {
        const out = [];
        for (; n >= 255; n -= 255) out.push(255);
        out.push(n);
        return out;
      };
      const description = new Uint8Array([ 2, ...lace(id.length), ...lace(comment.length), ...id, ...comment, ...setup ]);
      const config = {codec : 'vorbis', sampleRate : rate, numberOfChannels : channels, description : description};
      if (m.codecs === undefined) m.codecs = (await AudioDecoder.isConfigSupported(config).catch(() => ({}))).supported === true;
      if (m.codecs && rate == 28000 && channels == 2) {
        const buffer = m.take(ogg.granule);
        let pos = 0;
        let failed = null;
        const decoder = new AudioDecoder({
          output : d => {
            try {
              const n = Math.min(d.numberOfFrames, ogg.granule - pos);
              if (!m.scratch || m.scratch.length < d.numberOfFrames) m.scratch = new Float32Array(d.numberOfFrames);
              for (let c = 0; c < 2 && n > 0; ++c) {
                d.copyTo(m.scratch, {planeIndex : c, format : 'f32-planar'});
                buffer.copyToChannel(m.scratch.subarray(0, n), c, pos);
              }
              if (n > 0) pos += n;
            } catch (e) {
              failed = e;
            }
            d.close();
          },
          error : e => { failed = e; }
        });
        decoder.configure(config);
        for (let i = 3; i < ogg.packets.length; ++i) decoder.decode(new EncodedAudioChunk({type : 'key', timestamp : i, data : ogg.packets[i]}));
        await decoder.flush().catch(e => { failed = failed || e; });
        if (decoder.state != 'closed') decoder.close();
        // The chunks hold copies of the packets: the file's bytes go now, not at a collection.
        if (data.transfer && !data.detached) data.transfer(0);
        if (failed) {
          m.pool.push(buffer);
          throw failed;
        }
        buffer.olvFrames = pos;
        return buffer;
      }
    }
    const buffer = await m.decoder.decodeAudioData(data);
    buffer.olvFrames = buffer.length;
    return buffer;
  };
  // The decoded samples of piece `k` of `name`, fetched and decoded once (a promise; the
  // buffer is in m.ready once there).
  m.piece = function(name, k) {
    const key = name + '.' + k;
    if (m.loading[key]) return m.loading[key];
    const p = m.loading[key] = fetch('music/' + key + '.ogg?v=' + version)
        .then(r => r.ok ? r.arrayBuffer() : Promise.reject('HTTP ' + r.status))
        .then(b => m.decode(b))
        .then(buffer => {
          if (m.loading[key] === p) {
            m.ready[key] = buffer;
          } else {  // no longer wanted
            buffer.olvDropped = true;
            m.release(buffer);
          }
          m.pump();
          return buffer;
        });
    p.catch(e => {
      console.warn('olv2: music ' + key + ' unavailable:', e);
      if (m.loading[key] === p) delete m.loading[key];
    });
    return p;
  };
  // A voice: track `name` (of `pieces` pieces of `length` s, each with `lead` s either side)
  // whose start is at t0 on the audio clock, sounding from `from` s into it, through a gain
  // of its own (a loop's copy stays silent until the loop is really played).
  m.voice = function(name, info, t0, from, gain) {
    const g = ctx.createGain();
    g.gain.value = gain;
    g.connect(Module.olvMusicGain || ctx.destination);
    const v = {name : name, pieces : info.pieces, length : info.length, lead : info.lead, t0 : t0, from : from,
               gain : g, nextK : Math.floor(from / info.length), nodes : [], stopAt : Infinity};
    return v;
  };
  // Schedules piece k of voice v from its buffer: it sounds over [a, b) of the track, fading
  // in from the piece before it and out into the piece after it.
  m.schedule = function(v, k, buffer) {
    const P = v.length;
    const fileStart = k == 0 ? 0 : k * P - v.lead;
    const last = k == v.pieces - 1;
    const joinIn = k > 0 && v.from <= k * P;
    let a = joinIn ? k * P - fade / 2 : Math.max(k * P, v.from);
    const b = last ? fileStart + buffer.olvFrames / buffer.sampleRate : (k + 1) * P + fade / 2;
    let when = v.t0 + a;
    if (when < ctx.currentTime) {  // late (a slow decode): the piece joins where the track is
      a += ctx.currentTime - when;
      when = ctx.currentTime;
    }
    if (a >= b || when >= v.stopAt) return;
    const src = ctx.createBufferSource();
    src.buffer = buffer;
    const g = ctx.createGain();
    if (joinIn) {
      g.gain.setValueAtTime(0, when);
      g.gain.linearRampToValueAtTime(1, when + fade);
    }
    if (!last) {
      g.gain.setValueAtTime(1, v.t0 + (k + 1) * P - fade / 2);
      g.gain.linearRampToValueAtTime(0, v.t0 + b);
    }
    src.connect(g);
    g.connect(v.gain);
    src.start(when, a - fileStart, b - a);
    if (v.stopAt < Infinity) src.stop(v.stopAt);
    const node = {src : src, k : k};
    v.nodes.push(node);
    buffer.olvUses = (buffer.olvUses || 0) + 1;
    src.onended = () => {
      v.nodes = v.nodes.filter(n => n !== node);
      g.disconnect();
      --buffer.olvUses;
      m.release(buffer);
    };
  };
  // A piece no longer held nor playing: its buffer goes back to the pool.
  m.release = function(buffer) {
    if (!buffer.olvDropped || buffer.olvUses > 0) return;
    buffer.olvDropped = false;
    if (buffer.olvPooled) m.pool.push(buffer);
  };
  // Ends voice v at `when` (now when not given); what was scheduled after it never sounds.
  m.stopVoice = function(v, when) {
    v.stopAt = when === undefined ? ctx.currentTime : when;
    for (const n of v.nodes) {
      try {
        n.src.stop(v.stopAt);
      } catch (e) {
      }
    }
    setTimeout(() => v.gain.disconnect(), 1000 * (v.stopAt - ctx.currentTime) + 1000);
  };
  // Keeps every live voice scheduled a little ahead and its next piece decoding; lets go of
  // every decoded piece no voice still needs.
  m.pump = function() {
    const keep = {};
    const now = ctx.currentTime;
    for (const v of [m.cur, m.next]) {
      if (!v) continue;
      // The first piece, ready for the loop's copy shortly before the end.
      if (v === m.cur && v.t0 + v.pieces * v.length < now + decodeAhead + v.length) {
        keep[v.name + '.0'] = true;
        m.piece(v.name, 0);
      }
      while (v.nextK < v.pieces && v.t0 + v.nextK * v.length < Math.min(v.stopAt, now + decodeAhead)) {
        const key = v.name + '.' + v.nextK;
        keep[key] = true;
        const buffer = m.ready[key];
        if (!buffer) {
          m.piece(v.name, v.nextK);
          break;
        }
        if (v.t0 + v.nextK * v.length >= now + scheduleAhead) break;
        m.schedule(v, v.nextK, buffer);
        ++v.nextK;
      }
    }
    for (const key of Object.keys(m.loading)) {
      if (!keep[key]) {
        const buffer = m.ready[key];
        delete m.loading[key];
        delete m.ready[key];
        if (buffer) {
          buffer.olvDropped = true;
          m.release(buffer);
        }
      }
    }
  };
  setInterval(m.pump, 250);
  // Starts `name` at `offset` seconds into it; a track still decoding starts, once ready,
  // where it would be by then.
  m.start = function(name, offset) {
    const token = m.want = {name : name, t0 : ctx.currentTime - offset};
    m.table.then(table => {
      const pieces = table.tracks[name];
      if (m.want !== token || !pieces) return;
      const info = {pieces : pieces, length : table.piece, lead : table.lead};
      return m.piece(name, Math.min(pieces - 1, Math.floor(offset / table.piece))).then(() => {
        if (m.want !== token) return;
        m.want = null;
        const at = Math.max(0, ctx.currentTime - token.t0);
        if (at >= pieces * table.piece) return;
        m.cur = m.voice(name, info, ctx.currentTime - at, at, 1);
        m.log.push({name : name, offset : at, at : ctx.currentTime});
        m.pump();
      });
    }).catch(() => {});
  };
  m.halt = function() {
    if (m.cur) m.stopVoice(m.cur);
    if (m.next) m.stopVoice(m.next);
    m.cur = m.next = m.want = null;
    m.pump();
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
  m.next = m.voice(m.cur.name, m.cur, at, 0, 0);
  m.log.push({name : m.cur.name, queued : at});
  m.pump();
});

// The loop was begun: the scheduled copy sounds and becomes the current track, the old one
// ends there. 0 when nothing was scheduled.
EM_JS(int, web_music_take_loop, (), {
  const m = Module.olvMusic;
  if (!m || !m.next) return 0;
  const ctx = Module.olvAudio;
  m.next.gain.gain.setValueAtTime(1, Math.max(m.next.t0, ctx.currentTime));
  m.stopVoice(m.cur, m.next.t0);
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
    m.stopVoice(m.next);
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
