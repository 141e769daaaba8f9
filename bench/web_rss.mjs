// Memory of the browser build's tab: the site (scripts/web-build.sh) in Debian's chromium,
// headless, test play of Normal 12 from its setup screen, with music: the setup's track, the
// stage's opening tune, then the play track for the 29 s until time runs out, the miss tune,
// the opening tune again and the play track decoded anew (a track change). The tab's
// renderer process is read from /proc every 100 ms. Prints, as peak_rss.sh does:
//   rss browser <kB>           peak resident memory in play, from the stage's start on
//   rss browser-5s <kB>        resident 5 s into play
//   rss browser-28s <kB>       resident 28 s into play (the first track still on)
//   rss browser-change <kB>    peak in the 12 s after the miss (three tracks changed)
//                              (with --from-title: after the goal, and 28 s means 28 s after
//                              Easy 1 began, in the tally or Easy 2)
//   rss browser-visit <kB>     the renderer's high-water mark of the whole visit (VmHWM:
//                              the loading and the setup included)
// OLV2_WEB_RSS_DETAIL=1 adds a line each second (resident, anonymous, file-backed and shared
// memory) and, at the end, the wasm heap, the JavaScript heap, the music held and the spare
// buffers of decoded music kept for reuse.
// OLV2_WEB_RSS_ARGS adds switches to chromium's command line, to see what one part of the
// renderer costs: e.g. OLV2_WEB_RSS_ARGS=--js-flags=--liftoff-only (the wasm code only in
// its first tier) or --js-flags=--no-liftoff (only the optimized tier).
// OLV2_WEB_RSS_GC=1 has the page's heaps collected (DevTools) when play begins: what the
// peak loses then is garbage left from the loading, the opening and the setup.
// With --runs N (default 1) it plays N times in fresh browsers and prints each row's min
// and median as well, in MB.
//   node bench/web_rss.mjs <site folder> [--runs N] [--from-title]
// Needs the puppeteer-core of tests/web (npm ci there) and chromium; says so and exits 0
// without them.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const positional = process.argv.slice(2).filter((a, i, all) => !a.startsWith('--') && all[i - 1] !== '--runs');
const site = resolve(positional[0] || join(here, '../build-web/site'));
const runsAt = process.argv.indexOf('--runs');
const runs = runsAt > 0 ? Math.max(1, Number(process.argv[runsAt + 1]) || 1) : 1;

let puppeteer;
try {
  const require = createRequire(join(here, '../tests/web/package.json'));
  puppeteer = (await import(pathToFileURL(require.resolve('puppeteer-core')).href)).default;
} catch {
  console.log('web_rss: no puppeteer-core (npm ci in tests/web); skipped');
  process.exit(0);
}
const { serve } = await import(pathToFileURL(join(here, '../scripts/web-serve.mjs')).href);

let chromium = process.env.CHROMIUM;
for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
  if (chromium) break;
  try {
    chromium = execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
  } catch {}
}
if (!chromium) {
  console.log('web_rss: no chromium; skipped');
  process.exit(0);
}

// The renderer processes among the browser's descendants, by their command line.
function renderers(root) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {}
  }
  const found = [];
  const walk = (pid) => {
    for (const c of children.get(pid) || []) {
      try {
        if (readFileSync(`/proc/${c}/cmdline`, 'utf8').includes('--type=renderer')) found.push(c);
      } catch {}
      walk(c);
    }
  };
  walk(root);
  return found;
}
const statusKb = (pid, field) => {
  try {
    const m = new RegExp(`${field}:\\s+(\\d+) kB`).exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) : 0;
  } catch {
    return 0;
  }
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Normal 12 stands still until its time runs out (29 s of play); the setup's child and speed
// are the first ones.
const setupScript = 'wait scene 2\n+60 press Enter\n+120 press Enter\nwait scene 4\n+20 press Enter\nwait step 3\n';
// --from-title: a normal start instead, the opening film skipped, the title, a game of Easy
// begun: Easy 1, whose child walks to the goal in 11 s (the goal's tune, the tally, Easy 2).
const fromTitle = process.argv.includes('--from-title');
const titleScript = '+30 press Enter\nwait scene 1\n+60 press Enter\nwait scene 2\n+60 press Enter\n+120 press Enter\n' +
                    '+180 press Enter\nwait scene 4\n+20 press Enter\nwait step 3\n';
const url = fromTitle ? `?trace&script=${encodeURIComponent(titleScript)}`
                      : `?trace&stage=Maps/Normal/Stage12.tmq&script=${encodeURIComponent(setupScript)}`;

async function playOnce(base) {
  const profile = mkdtempSync(join(tmpdir(), 'olv2-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  if (process.env.OLV2_WEB_RSS_ARGS) args.push(...process.env.OLV2_WEB_RSS_ARGS.split(' ').filter(Boolean));
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  const row = {};
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    // The largest renderer is the game's (chromium keeps a spare one and the first tab's).
    const mine = () => renderers(browser.process().pid);
    let playAt = 0, missAt = 0;
    page.on('console', (m) => {
      const text = m.text();
      if (!playAt && /^frame \d+ sound 15$/.test(text)) {  // the start whistle
        playAt = Date.now();
        // OLV2_WEB_RSS_GC=1: a full collection of the page's heaps now, through DevTools.
        if (process.env.OLV2_WEB_RSS_GC) {
          page.target().createCDPSession().then((s) => s.send('HeapProfiler.collectGarbage'))
              .then(() => console.log('web_rss: collected at the start of play'), (e) => console.log(`web_rss: no collection: ${e}`));
        }
      }
      if (!missAt && /^frame \d+ (miss|goal)/.test(text)) missAt = Date.now();
    });
    await page.goto(`${base}/${url}`);
    const samples = [];  // [ms since play began (or before: negative), kB]
    const until = Date.now() + 120000;
    let pids = [];
    while (Date.now() < until) {
      if (!pids.length || samples.length % 20 === 0) pids = mine();
      const kb = Math.max(0, ...pids.map((p) => statusKb(p, 'VmRSS')));
      if (playAt) samples.push([Date.now() - playAt, kb, missAt ? Date.now() - missAt : -1]);
      if (process.env.OLV2_WEB_RSS_DETAIL && samples.length % 10 === 1) {  // each second
        const p = pids.find((q) => statusKb(q, 'VmRSS') === kb);
        console.log(`web_rss: ${samples.length ? samples[samples.length - 1][0] : 'setup'} ms ` +
                    ['VmRSS', 'RssAnon', 'RssFile', 'RssShmem'].map((f) => `${f} ${Math.round(statusKb(p, f) / 1024)}`).join(' '));
      }
      if (missAt && Date.now() - missAt > 12000 && Date.now() - playAt > 30000) break;
      await sleep(100);
    }
    if (!playAt || !missAt) {
      console.log(`web_rss: the stage did not ${playAt ? 'end' : 'start'}`);
      return null;
    }
    const at = (ms) => (samples.find((s) => s[0] >= ms) || [0, 0])[1];
    row.browser = Math.max(...samples.map((s) => s[1]));
    row['browser-5s'] = at(5000);
    row['browser-28s'] = at(28000);
    row['browser-change'] = Math.max(...samples.filter((s) => s[2] >= 0).map((s) => s[1]));
    row['browser-visit'] = Math.max(0, ...mine().map((p) => statusKb(p, 'VmHWM')));
    if (process.env.OLV2_WEB_RSS_DETAIL) {
      // Where the memory is: the wasm heap's size and the part of it in use (pages not all
      // zero), the JavaScript heap, the pieces of music decoded and held.
      console.log('web_rss: detail ' + JSON.stringify(await page.evaluate(() => {
        const h = Module.HEAP32;
        let used = 0;
        for (let p = 0; p < h.length; p += 1024) {
          for (let i = p; i < p + 1024; ++i) {
            if (h[i]) {
              ++used;
              break;
            }
          }
        }
        return {
          wasmMB: h.length * 4 / 1048576, wasmUsedMB: used * 4096 / 1048576,
          jsHeapMB: performance.memory ? Math.round(performance.memory.usedJSHeapSize / 1048576) : -1,
          musicHeld: Module.olvMusic && Object.keys(Module.olvMusic.ready),
          // The spare decoded-piece buffers kept for reuse, and their size in MB each.
          musicPool: Module.olvMusic && Module.olvMusic.pool.length,
          musicPoolBufferMB: Module.olvMusic && +((Module.olvMusic.poolFrames || 0) * 8 / 1048576).toFixed(2),
        };
      })));
    }
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
  return row;
}

const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}`;
const all = [];
try {
  for (let r = 0; r < runs; ++r) {
    const row = await playOnce(base);
    if (!row) continue;
    all.push(row);
    for (const [name, kb] of Object.entries(row)) console.log(`rss ${name} ${kb}`);
  }
} finally {
  server.close();
}
if (runs > 1 && all.length) {
  const mb = (kb) => (kb / 1024).toFixed(0);
  for (const name of Object.keys(all[0])) {
    const v = all.map((r) => r[name]).sort((a, b) => a - b);
    console.log(`web_rss: ${name.padEnd(15)} min ${mb(v[0])} MB, median ${mb(v[Math.floor((v.length - 1) / 2)])} MB ` +
                `(${v.map(mb).join(', ')})`);
  }
}
process.exit(0);
