// The browser build played in Debian's chromium, headless (make test-web). Each group below
// is one behaviour of the page as a player or a web developer meets it:
//   - the first load: bytes fetched before the first frame at 10 Mbit/s (at most 2 MB), its
//     time, the whole site's size; a phone's first visit, portrait and landscape;
//   - the title by keyboard, the volume keys on the music and effects gain; the browser's
//     shortcuts left to the browser; a virtual pad that walks the menu and confirms;
//   - loading that fails (each missing file, a bad script, a bad ?stage=), a fatal error and
//     the game's end (quit from the title): said on the page;
//   - the player's files: a high score kept across a reload, two tabs (the second one's
//     notice, the take-over, the scores kept), no IndexedDB at all (play on, say so);
//   - sound: the logo's jingle from its start after the click, a track that does not loop
//     ending without its opening again, the music's pieces joined on the same samples;
//   - a stage link pasted on the title (the page's paste event) won by its solution, a text
//     that is no link refused;
//   - a stage played to its goal by its solution; by touch alone on a phone from the cover
//     to Easy 1's goal; a hidden tab pausing play with its pause screen and silencing it;
//   - the offline copy: a reload with the network off after a first visit; installable;
//   - the picture's fit at a fractional device pixel ratio, the page's buttons out of it.
//   - a shared stage: links made on the desktop (tmqtool link of a shipped stage and its
//     solution; the editor's own link of the stage its scripted session builds from empty)
//     open the same stage bytes in the page and are won by their own solutions on the frame
//     the desktop's replay wins them; damaged and hostile links said on the page (ja, en)
//     with the game starting as usual; the stage editor by touch on a phone: opened from the
//     title, a cell painted by a tap and the paint undone by the editor's Undo button, an
//     object's condition and time set by its buttons (the keyboard's bytes), the title typed
//     from the kana table and erased; the title's practice menu opened and closed by touch.
// The renderer's memory in play is printed (a measurement, not a check). Screenshots go to
// build-web/test/. Exits 0 when every check passed.
//   node tests/web/test-web.mjs <site folder> <stage solutions folder> <desktop build folder>
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/web-serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || join(here, '../../build-web/site'));
const solutions = resolve(process.argv[3] || join(here, '../../assets/stages/Easy'));
const desktop = resolve(process.argv[4] || join(here, '../../build'));
const shots = join(site, '../test');
mkdirSync(shots, { recursive: true });

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  return null;
}

const chromium = findChromium();
if (!chromium) {
  console.log('test-web: SKIPPED: no chromium on PATH (set CHROMIUM, or scripts/deps.sh web)');
  process.exit(0);
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One page of the game with its console lines collected; `waitFor` resolves at the first
// line matching a pattern, seen before or after the call. `setup` runs before the page's
// own script (a stand-in for a browser feature), `viewport` sizes the page. Without a
// context the page gets one of its own (closed with it): chromium shows only the newest
// page of a context, and the game stands still in a hidden one.
async function open(context, url, { setup, setupArg, viewport, before } = {}) {
  const own = !context;
  if (own) context = await fresh();
  const page = await context.newPage();
  if (own) page.close = () => context.close();
  await page.setViewport(viewport || { width: 800, height: 600 });
  if (setup) await page.evaluateOnNewDocument(setup, setupArg);
  const lines = [];
  const waiters = [];
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    if (process.env.OLV2_WEB_VERBOSE) console.log(`  [page] ${text}`);
    for (const w of waiters.slice()) if (w.re.test(text)) { waiters.splice(waiters.indexOf(w), 1); w.ok(text); }
  });
  page.on('pageerror', (e) => lines.push(`pageerror ${e.message}`));
  const waitFor = (re, ms) => {
    const seen = lines.find((l) => re.test(l));
    if (seen) return Promise.resolve(seen);
    return new Promise((ok, fail) => {
      const w = { re, ok };
      waiters.push(w);
      const timer = setTimeout(() => {
        if (waiters.includes(w)) {
          waiters.splice(waiters.indexOf(w), 1);
          fail(new Error(`no console line ${re} within ${ms} ms; last lines:\n  ${lines.slice(-8).join('\n  ')}`));
        }
      }, ms);
      timer.unref();
    });
  };
  if (before) await before(page);
  await page.goto(url);
  return { page, lines, waitFor };
}

// Distinct colours among the canvas pixels (a blank canvas has one).
const canvasColours = (page) =>
  page.evaluate(() => {
    const c = document.getElementById('canvas');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 7) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  });
const shot = (page, name) => page.screenshot({ path: join(shots, name) });
const script = (text) => `script=${encodeURIComponent(text)}`;
// A player's file as the page's IndexedDB holds it (null when there is none).
const readSave = (page, name) =>
  page.evaluate((n) => new Promise((ok) => {
    const r = indexedDB.open('tarvelo2', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('files');
    r.onsuccess = () => {
      const get = r.result.transaction('files').objectStore('files').get(n);
      get.onsuccess = () => { ok(get.result ? Array.from(get.result) : null); r.result.close(); };
      get.onerror = () => ok(null);
    };
    r.onerror = () => ok(null);
  }), name);
const visibleText = (page, id) =>
  page.$eval(id, (e) => (getComputedStyle(e).display === 'none' ? '' : e.textContent)).catch(() => '');

// The run that enters a high score: the opening skipped, a game of Easy begun and lost
// (three lives given up), the name TARO entered.
const lose = 'wait step 3\n+10 press Q\n';
const highScoreRun =
    '+30 press Enter\nwait scene 1\n+60 press Enter\nwait scene 2\n+60 press Enter\n+120 press Enter\n' +
    '+180 press Enter\nwait scene 4\n+20 press Enter\n' + lose +
    ['lives 2', 'lives 1', 'lives 0'].map((l) => `wait ${l}\nwait stage 1\n+20 press Enter\n${lose}`).join('') +
    'wait scene 6\n+100 press Down\n+130 press Enter\nwait scene 7\n' +
    '+120 press T\n+130 press A\n+140 press R\n+150 press O\n+200 press Enter\n';

const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}`;
const profile = mkdtempSync(join(tmpdir(), 'olv2-chromium-'));
const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
              '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
              '--disable-backgrounding-occluded-windows', `--user-data-dir=${profile}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium refuses root without it
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
const started = Date.now();
const fresh = () => browser.createBrowserContext();  // its own storage, cache and workers

// ---- The first load ----------------------------------------------------------------------
async function firstLoad() {
  const context = await fresh();
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 600 });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 20, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
  let bytes = 0;
  let firstFrameBytes = -1;
  const files = new Map();
  cdp.on('Network.responseReceived', (e) => files.set(e.requestId, new URL(e.response.url).pathname));
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  const first = new Promise((ok) => page.on('console', (m) => {
    if (/^olv2: first frame after/.test(m.text())) {
      firstFrameBytes = bytes;
      ok(m.text());
    }
  }));
  const t = Date.now();
  await page.goto(`${base}/?lang=en`);
  const line = await Promise.race([first, sleep(60000).then(() => 'none')]);
  const ms = Date.now() - t;
  const total = readdirSync(site, { recursive: true }).map((f) => join(site, f))
                    .filter((f) => statSync(f).isFile()).reduce((a, f) => a + statSync(f).size, 0);
  console.log(`     first frame at 10 Mbit/s: ${firstFrameBytes} bytes fetched, ${ms} ms to the first frame ` +
              `(${line.replace(/^olv2: /, 'page: ')}); whole site ${total} bytes`);
  check(firstFrameBytes > 0 && firstFrameBytes <= 2e6, `first load: at most 2 MB before the first frame (${firstFrameBytes})`);
  check(total <= 6e6, `site: at most 6 MB in all (${total})`);
  await context.close();
}

// ---- The title by keyboard, the volume keys, the shortcuts, a pad ---------------------------
async function titleAndKeys() {
  const { page, lines, waitFor } = await open(null, `${base}/?trace&lang=en&` + script('+30 press Enter\nwait scene 1\n+100 press Enter\n'));
  const first = await waitFor(/^olv2: first frame after \d+ ms/, 60000);
  console.log(`     ${first}`);
  await waitFor(/^frame \d+ scene 1$/, 30000);
  await sleep(1500);  // the title faded in
  const colours = await canvasColours(page);
  check(colours > 8, `title: the canvas shows a picture (${colours} colours)`);
  await shot(page, 'title.png');
  // The page's buttons are out of the picture after a moment without the mouse.
  await sleep(2600);
  const tools = await page.evaluate(() => {
    const t = document.getElementById('tools').getBoundingClientRect();
    const c = document.getElementById('canvas').getBoundingClientRect();
    const over = t.left < c.right && t.right > c.left && t.top < c.bottom && t.bottom > c.top;
    return { over, hidden: getComputedStyle(document.getElementById('tools')).opacity === '0' };
  });
  check(!tools.over || tools.hidden, `page buttons: not over the picture (over ${tools.over}, hidden ${tools.hidden})`);
  await waitFor(/^frame \d+ scene 2$/, 20000);
  // The volume keys, pressed on the keyboard (not by script): minus, then equals, each
  // with and without Shift; each press changes the music's and the effects' gain nodes.
  const gains = [];
  for (const [key, shift] of [['Minus', false], ['Minus', true], ['Equal', true], ['Equal', false]]) {
    if (shift) await page.keyboard.down('Shift');
    await page.keyboard.press(key);
    if (shift) await page.keyboard.up('Shift');
    await sleep(150);
    gains.push(await page.evaluate(() => [Module.olvMusicGain, Module.olvEffectsGain].map((g) => g ? Math.round(g.gain.value * 100) : -1).join('/')));
  }
  const levels = lines.filter((l) => / volume \d+$/.test(l)).map((l) => l.replace(/^frame \d+ volume /, ''));
  check(levels.join(' ') === '90 80 90 100', `volume keys: minus, Shift+minus, Shift+equals, equals give ${levels.join(' ')}`);
  check(gains.join(' ') === '90/90 80/80 90/90 100/100', `volume keys: music/effects gain ${gains.join(' ')}`);
  // The browser's shortcuts: not taken by the game (not prevented); a game key is.
  const shortcuts = [['F5', 'F5', {}], ['r', 'KeyR', { ctrlKey: true }], ['l', 'KeyL', { ctrlKey: true }],
                     ['f', 'KeyF', { ctrlKey: true }], ['p', 'KeyP', { ctrlKey: true }], ['F11', 'F11', {}],
                     ['F12', 'F12', {}], ['I', 'KeyI', { ctrlKey: true, shiftKey: true }],
                     ['ArrowLeft', 'ArrowLeft', { altKey: true }], ['r', 'KeyR', { metaKey: true }]];
  const taken = await page.evaluate((list) => list.map(([key, code, mods]) => {
    const e = new KeyboardEvent('keydown', { key, code, cancelable: true, bubbles: true, ...mods });
    window.dispatchEvent(e);
    window.dispatchEvent(new KeyboardEvent('keyup', { key, code, cancelable: true, bubbles: true, ...mods }));
    return e.defaultPrevented;
  }), shortcuts.concat([['ArrowDown', 'ArrowDown', {}]]));
  const names = shortcuts.map(([k, , m]) => `${m.ctrlKey ? 'Ctrl+' : ''}${m.metaKey ? 'Meta+' : ''}${m.altKey ? 'Alt+' : ''}${m.shiftKey ? 'Shift+' : ''}${k}`);
  const swallowed = names.filter((n, i) => taken[i]);
  check(swallowed.length === 0 && taken[taken.length - 1] === true,
        `shortcuts reach the browser (${swallowed.length ? 'taken: ' + swallowed.join(' ') : names.join(' ')}); the arrow key stays the game's`);
  await page.close();
}

async function virtualPad() {
  // A pad stands in for navigator.getGamepads: the page script sets its buttons.
  const setup = () => {
    const pad = { index: 0, id: 'virtual', connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.olvTestPad = pad;
    navigator.getGamepads = () => [pad];
  };
  const { page, waitFor } = await open(null, `${base}/?trace&` + script('+30 press Enter\n'), { setup });
  await waitFor(/^frame \d+ scene 1$/, 60000);
  await sleep(1500);
  const press = async (button) => {
    await page.evaluate((b) => { window.olvTestPad.buttons[b] = { pressed: true, value: 1 }; }, button);
    await sleep(120);
    await page.evaluate((b) => { window.olvTestPad.buttons[b] = { pressed: false, value: 0 }; }, button);
    await sleep(250);
  };
  // Down twice on the d-pad (the menu's third entry, the ranking), then A.
  await press(13);
  await press(13);
  await press(0);
  const ranking = await waitFor(/^frame \d+ scene 8$/, 10000).then(() => true, () => false);
  check(ranking, 'virtual pad: the d-pad walks the title menu and A confirms (the ranking)');
  await page.close();
}

// ---- Loading that fails ----------------------------------------------------------------------
async function failedLoads() {
  for (const file of ['olv2.js.gz', 'olv2.wasm.gz', 'olv2.data.gz']) {
    const broken = await serve(site, 0, [file]);
    const context = await fresh();
    const { page } = await open(context, `http://127.0.0.1:${broken.address().port}/?lang=en`);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('panel')).display === 'flex', { timeout: 20000 }).catch(() => {});
    const text = await visibleText(page, '#panel');
    check(text.includes(file) && text.includes('HTTP 404') && /Reload/.test(text), `missing ${file}: said on the page (${text.replace(/\s+/g, ' ')})`);
    if (file === 'olv2.wasm.gz') await shot(page, 'missing-file.png');
    await context.close();
    broken.close();
  }
  // A script that cannot be read stops the start with its reason on the page.
  {
    const { page, waitFor } = await open(null, `${base}/?` + script('12 jump Enter\n'));
    const said = await waitFor(/^script: script line 1: /, 30000).catch((e) => e.message);
    const shown = await page.$eval('#status', (e) => e.textContent);
    check(/unknown action 'jump'/.test(said) && /unknown action 'jump'/.test(shown), `bad script: reason on the page (${shown})`);
    await page.close();
  }
  // Quitting from the title: the page says the game ended and offers to play again.
  {
    const { page } = await open(null, `${base}/?lang=en&` + script('+30 press Enter\nwait scene 1\n+60 press Down\n+70 press Down\n+80 press Down\n+120 press Enter\n'));
    await page.waitForFunction(() => getComputedStyle(document.getElementById('panel')).display === 'flex', { timeout: 30000 }).catch(() => {});
    const text = await visibleText(page, '#panel');
    check(/has ended/.test(text) && /Play again/.test(text), `quit from the title: said on the page (${text.replace(/\s+/g, ' ')})`);
    await page.close();
  }
  // A fatal error (Easy 1's map gone from the data set when a game starts): its message and
  // the end on the page, not a frozen frame.
  {
    const setup = () => {
      let module;
      Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (m) => {
          module = m;
          m.preRun = [() => m.FS.unlink('/Maps/Easy/Stage01.tmq')];
        },
      });
    };
    const start = '+30 press Enter\nwait scene 1\n+60 press Enter\nwait scene 2\n+60 press Enter\n+120 press Enter\n+180 press Enter\n';
    const { page } = await open(null, `${base}/?lang=en&` + script(start), { setup });
    await page.waitForFunction(() => /ended/.test(document.getElementById('panelTitle').textContent), { timeout: 30000 }).catch(() => {});
    const text = await visibleText(page, '#panel');
    await shot(page, 'fatal.png');
    check(/has ended\s*\S.*Reload to play again/s.test(text), `fatal error: its message and the end on the page (${text.replace(/\s+/g, ' ')})`);
    await page.close();
  }
  // A bad stage in the address: found before anything starts, the reason on the page, its
  // title in the page's language (?lang=, which the game gets as --lang).
  for (const [stage, reason, lang, title] of [['Maps/Easy/Stage99.tmq', 'no such file', 'ja', 'ステージを開けません'],
                                              ['Dat/Blend.pal', 'not a stage', 'en', 'The stage cannot be opened'],
                                              ['../../etc/passwd', 'not a path inside', 'en', 'The stage cannot be opened']]) {
    const { page, lines } = await open(null, `${base}/?trace&lang=${lang}&stage=${encodeURIComponent(stage)}`);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('panel')).display === 'flex', { timeout: 30000 }).catch(() => {});
    const text = await visibleText(page, '#panel');
    const args = await page.evaluate(() => window.Module && Module.arguments.join(' '));
    check(text.includes(reason) && !lines.some((l) => / scene /.test(l)), `?stage=${stage}: "${reason}" on the page before the setup (${text.replace(/\s+/g, ' ')})`);
    check(text.startsWith(title) && args.startsWith(`--trace --lang ${lang} `), `?lang=${lang}: the page's title in it, the game given "${args}"`);
    await page.close();
  }
}

// ---- The player's files ----------------------------------------------------------------------
async function highScoreKept() {
  const context = await fresh();
  const { page, waitFor } = await open(context, `${base}/?trace&` + script(highScoreRun));
  const rank = await waitFor(/^frame \d+ rank \d$/, 120000);
  await waitFor(/^olv2: saved Score\.dat$/, 30000);
  // The ranked score is saved as soon as it ranks (its name follows at each key).
  const ranked = await readSave(page, 'Score.dat');
  check(ranked !== null && ranked.length > 0, `high score: ${rank.replace(/^frame \d+ /, '')} saved (${ranked && ranked.length} bytes)`);
  await waitFor(/^frame \d+ scene 8$/, 30000);  // the ranking after the name entry
  await sleep(1500);  // the last save, with the name, stored
  const before = await readSave(page, 'Score.dat');
  await page.goto(`${base}/?trace&` + script('+30 press Enter\nwait scene 1\n+100 press Down\n+110 press Down\n+120 press Enter\nwait scene 8\n+80 press Enter\n'));
  await page.waitForFunction(() => window.Module && Module.olvMusic, { timeout: 60000 }).catch(() => {});
  await sleep(9000);  // the ranking entry chosen, Easy's table shown
  const after = await readSave(page, 'Score.dat');
  check(after !== null && JSON.stringify(after) === JSON.stringify(before),
        `high score: the same table after the reload (${after ? after.length + ' bytes' : 'no file'})`);
  await shot(page, 'ranking.png');
  await context.close();
}

async function twoTabs() {
  const context = await fresh();
  // Tab A idles at the title.
  const a = await open(context, `${base}/?trace&lang=en&` + script('+30 press Enter\n'));
  await a.waitFor(/^frame \d+ scene 1$/, 60000);
  const filesBefore = await Promise.all(['Olv2Cfg.ini', 'Olv2Ext.ini'].map((n) => readSave(a.page, n)));
  // Tab B: told that the game is open elsewhere; it takes it over.
  const b = await open(context, `${base}/?trace&lang=en&` + script(highScoreRun));
  await b.page.waitForFunction(() => getComputedStyle(document.getElementById('notice')).display !== 'none', { timeout: 20000 }).catch(() => {});
  const told = await visibleText(b.page, '#notice');
  await shot(b.page, 'second-tab.png');
  check(/another tab/.test(told) && /Play here/.test(told), `two tabs: the second tab says so and offers to play (${told})`);
  await b.page.click('#noticeButton');
  await a.page.waitForFunction(() => getComputedStyle(document.getElementById('notice')).display !== 'none', { timeout: 10000 }).catch(() => {});
  const moved = await visibleText(a.page, '#notice');
  check(/moved to another tab/.test(moved), `two tabs: the first tab is told the game moved (${moved})`);
  // B plays and enters a name (saved as it ranks and again at each key of the name); A then
  // visits the options and leaves them.
  await b.waitFor(/^olv2: saved Score\.dat$/, 150000);
  await b.waitFor(/^frame \d+ scene 8$/, 30000);  // the ranking after the name entry
  await sleep(1500);  // the last save, with the name, stored
  const score = await readSave(b.page, 'Score.dat');
  for (const k of ['ArrowDown', 'Enter', 'Escape', 'Escape']) {
    await a.page.keyboard.press(k);
    await sleep(300);
  }
  await sleep(1000);
  const scoreAfter = await readSave(b.page, 'Score.dat');
  const filesAfter = await Promise.all(['Olv2Cfg.ini', 'Olv2Ext.ini'].map((n) => readSave(b.page, n)));
  check(score !== null && JSON.stringify(scoreAfter) === JSON.stringify(score) &&
        filesAfter.every((f, i) => f !== null || filesBefore[i] === null),
        `two tabs: Score.dat and the other files survive the first tab (${scoreAfter ? scoreAfter.length : 'no'} bytes)`);
  await context.close();
}

async function noIndexedDb() {
  const context = await fresh();
  const setup = () => {
    try { delete window.indexedDB; } catch {}
    Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
  };
  const { page, waitFor } = await open(context, `${base}/?trace&lang=en&` + script('+30 press Enter\n'), { setup });
  const title = await waitFor(/^frame \d+ scene 1$/, 60000).then(() => true, () => false);
  const said = await visibleText(page, '#notice');
  check(title && /saves/.test(said) && /this visit only/.test(said), `no IndexedDB: the game starts and says saves will not be kept (${said})`);
  await shot(page, 'no-saves.png');
  await context.close();
}

// ---- Sound -----------------------------------------------------------------------------------
async function jingle() {
  // A stand-in for the autoplay policy: the page's audio is held until a click.
  const setup = () => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor() {
        super();
        this.held = true;
        super.suspend();
      }
      get state() { return this.held ? 'suspended' : super.state; }
      resume() { this.held = false; return super.resume(); }
    };
  };
  const context = await fresh();
  const { page, waitFor } = await open(context, `${base}/?trace&lang=en`, { setup });
  await page.waitForFunction(() => getComputedStyle(document.getElementById('cover')).display === 'flex', { timeout: 60000 });
  await sleep(1500);  // the game stands behind the cover
  await page.click('#cover');
  await page.waitForFunction(() => Module.olvMusic && Module.olvMusic.log.length > 0, { timeout: 10000 }).catch(() => {});
  const start = await page.evaluate(() => ({ log: Module.olvMusic.log[0], click: Module.olvClickAt }));
  // The fault was the tune heard from 1.4 s into its 3 s. What a start may lose to decoding on
  // a busy machine (the suite's pages share its cores; 0.12 s into the tune, 0.65 s after the
  // click were seen on two loaded cores) stays far below that.
  const late = start.log ? start.log.at - start.click : -1;
  check(start.log && start.log.name === 'Logo' && start.log.offset < 0.3 && late >= 0 && late < 1,
        `jingle: the logo's tune starts at ${start.log && start.log.offset.toFixed(3)} s, ${late.toFixed(3)} s after the click`);
  // The logo's tune does not loop: its end sounds nothing of its opening again.
  await waitFor(/^frame \d+ scene 1$/, 30000).catch(() => {});
  const logo = await page.evaluate(() => Module.olvMusic.log.filter((e) => e.name === 'Logo'));
  const replayed = logo.filter((e) => e.loop || (e.dropped && e.gain > 0));
  check(logo.some((e) => e.dropped !== undefined) && replayed.length === 0,
        `non-looping track: the logo tune's end replays nothing (${JSON.stringify(logo.map((e) => Object.keys(e).join('+')))})`);
  await context.close();
}

// The music as the page decodes it (WebCodecs into buffers used again, where the browser has
// it): the same samples as the browser's own decodeAudioData gives, from the first one on;
// and where two pieces of a track meet, both hold the same music at the same place: the
// samples of the join's 10 ms in the one and the other agree far better than with either
// shifted by a millisecond (a lead or a cut that is off by even a few samples fails).
async function pieceJoins() {
  const { page } = await open(null, `${base}/?lang=en`);
  await page.waitForFunction(() => window.Module && Module.olvMusic, { timeout: 60000 }).catch(() => {});
  const same = await page.evaluate(async () => {
    const rows = [];
    for (const key of ['Main.0', 'Main.4', 'Staff.10']) {
      const bytes = async () => (await fetch(`music/${key}.ogg`)).arrayBuffer();
      const ours = await Module.olvMusic.decode(await bytes());
      const theirs = await new OfflineAudioContext(2, 1, 28000).decodeAudioData(await bytes());
      let d = 0, e = 0;
      for (let c = 0; c < 2; ++c) {
        const x = ours.getChannelData(c), y = theirs.getChannelData(c);
        for (let i = 0; i < theirs.length - 2048; ++i) {
          d += (x[i] - y[i]) ** 2;
          e += y[i] ** 2;
        }
      }
      rows.push({ key, codecs: Module.olvMusic.codecs, frames: ours.olvFrames, theirs: theirs.length, error: Math.sqrt(d / e) });
    }
    return rows;
  });
  check(same.length === 3 && same.every((r) => r.error < 1e-4 && Math.abs(r.frames - r.theirs) < 2048),
        `music decoding: the page's samples are decodeAudioData's (${same.map((r) => `${r.key} ${r.codecs ? 'WebCodecs' : 'decodeAudioData'} ` +
        `${r.frames}/${r.theirs} frames, difference ${r.error.toExponential(1)}`).join(', ')})`);
  const joins = await page.evaluate(async () => {
    const table = await (await fetch('music/tracks.json')).json();
    const rate = 28000;
    const decode = async (key) => Module.olvMusic.decode(await (await fetch(`music/${key}.ogg`)).arrayBuffer());
    const rows = [];
    for (const [name, k] of [['Main', 1], ['Main', 5], ['Ending', 7], ['opening', 3]]) {
      if (k >= table.tracks[name]) continue;
      const [a, b] = [await decode(`${name}.${k - 1}`), await decode(`${name}.${k}`)];
      const fileStart = (j) => (j === 0 ? 0 : j * table.piece - table.lead);
      // The join at k*piece of the track: in a at (k*piece - start of a), in b at the lead.
      const inA = Math.round((k * table.piece - fileStart(k - 1)) * rate), inB = Math.round(table.lead * rate);
      const n = Math.round(0.05 * rate);
      const diff = (shift) => {
        let d = 0, e = 0;
        for (let c = 0; c < 2; ++c) {
          const x = a.getChannelData(c), y = b.getChannelData(c);
          for (let i = -n; i < n; ++i) {
            d += (x[inA + i] - y[inB + i + shift]) ** 2;
            e += x[inA + i] ** 2;
          }
        }
        return Math.sqrt(d / e);
      };
      const shift = Math.round(0.001 * rate);
      rows.push({ at: `${name} ${k}`, same: diff(0), shifted: Math.min(diff(shift), diff(-shift)) });
    }
    return rows;
  });
  check(joins.length === 4 && joins.every((j) => j.same < 0.5 && j.same < j.shifted / 2),
        `music pieces: each join holds the same samples on both sides (${joins.map((j) => `${j.at}: ${j.same.toFixed(2)} against ${j.shifted.toFixed(2)} shifted`).join(', ')})`);
  await page.close();
  // A browser without WebCodecs: the title's music plays all the same, by decodeAudioData.
  const bare = await open(null, `${base}/?trace&lang=en&` + script('+30 press Enter\n'), { setup: () => { delete window.AudioDecoder; } });
  await bare.waitFor(/^frame \d+ scene 1$/, 60000).catch(() => {});
  await bare.page.waitForFunction(() => Module.olvMusic && Module.olvMusic.log.length > 0, { timeout: 15000 }).catch(() => {});
  const played = await bare.page.evaluate(() => ({ log: Module.olvMusic.log.map((e) => e.name), codecs: Module.olvMusic.codecs }));
  check(played.log.length > 0 && played.codecs !== true, `music without WebCodecs: ${played.log.join(', ') || 'nothing'} played by decodeAudioData`);
  await bare.page.close();
}

// ---- Play ------------------------------------------------------------------------------------
async function stagePlay() {
  const solution = readFileSync(join(solutions, 'Stage03.solution'), 'utf8');
  const { page, lines, waitFor } = await open(null, `${base}/?trace&stage=Maps/Easy/Stage03.tmq&` + script(solution));
  await waitFor(/^frame \d+ scene 4$/, 60000);
  await waitFor(/^frame \d+ stage /, 20000);
  await sleep(6000);
  await shot(page, 'stage.png');
  const goal = await waitFor(/^frame \d+ (goal|miss)/, 90000).catch((e) => e.message);
  check(/goal$/.test(goal) && !lines.some((l) => / miss /.test(l)), `stage: Easy 3 solution reaches the goal (${goal})`);
  await page.close();
}

// The page's paste events hand their text to the game: on the title a text that is no link
// is refused with the game's message, and a stage link (made by the desktop's tmqtool, inside
// a page address) opens in test play, won by the solution it carries.
async function pastedLink() {
  const solution = readFileSync(join(solutions, 'Stage01.solution'), 'utf8');
  const { page, waitFor } = await open(null, `${base}/?trace&` + script('+30 press Enter\nwait stage link\n' + solution));
  await waitFor(/^frame \d+ scene 1$/, 60000);
  await sleep(1500);  // the title faded in, waiting for keys
  const paste = (text) => page.evaluate((t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    const e = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
    document.dispatchEvent(e);
    return e.defaultPrevented;
  }, text);
  const taken = await paste('hello, world');
  const refused = await waitFor(/^frame \d+ paste refused: /, 10000).catch((e) => e.message);
  check(taken && / paste refused: /.test(refused), `paste: a text that is no link is refused on the title (${refused})`);
  await paste(`${base}/#s=${process.env.OLV2_WEB_LINK || ''}`);
  const opened = await waitFor(/^frame \d+ stage link \d+ bytes crc [0-9a-f]+ with a solution$/, 10000).catch((e) => e.message);
  const goal = await waitFor(/^frame \d+ (goal|miss)/, 90000).catch((e) => e.message);
  check(/stage link/.test(opened) && /goal$/.test(goal),
        `paste: Easy 1's link pasted on the title, won by its solution (${opened.replace(/^frame \d+ /, '')}; ${goal})`);
  await page.close();
}

// The resident memory of the renderer processes (one per page here), from /proc (Linux).
async function rendererMemory(page) {
  try {
    const cdp = await page.browser().target().createCDPSession();
    const pid = (await cdp.send('SystemInfo.getProcessInfo').catch(() => null));
    await cdp.detach();
    const ids = pid ? pid.processInfo.filter((p) => p.type === 'renderer').map((p) => p.id) : [];
    const rows = ids.map((id) => {
      const m = /VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${id}/status`, 'utf8'));
      return m ? Math.round(Number(m[1]) / 1024) : 0;
    });
    return rows.length ? `${Math.max(...rows)} MB (largest of ${rows.length} renderers: ${rows.join(', ')} MB)` : 'unknown';
  } catch (e) {
    return `unknown (${e.message})`;
  }
}

// The renderer's memory in play after the opening, the title and the setup (printed, not
// checked), with no other page open.
async function memoryInPlay() {
  const run = '+30 press Enter\nwait scene 1\n+60 press Enter\nwait scene 2\n+60 press Enter\n+120 press Enter\n' +
              '+180 press Enter\nwait scene 4\n+20 press Enter\nwait step 3\n';
  const { page, waitFor } = await open(null, `${base}/?trace&` + script(run));
  await waitFor(/^frame \d+ stage 1$/, 90000);
  await sleep(5000);
  const early = await rendererMemory(page);
  await sleep(30000);  // the garbage of the earlier tracks collected by then
  console.log(`     renderer memory in play (Easy 1 from the title): ${early} after 5 s, ${await rendererMemory(page)} after 35 s`);
  await page.close();
}

async function hiddenTab() {
  // Easy 1 in test play: the child walks to the goal by itself unless play pauses.
  const solution = readFileSync(join(solutions, 'Stage01.solution'), 'utf8');
  const { page, lines, waitFor } = await open(null, `${base}/?trace&lang=en&stage=Maps/Easy/Stage01.tmq&` + script(solution));
  await waitFor(/^frame \d+ stage /, 60000);
  await sleep(1500);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await sleep(600);
  const silent = await page.evaluate(() => Module.olvAudio.state);
  await sleep(1500);
  await setHidden(false);
  await sleep(2500);
  const sounding = await page.evaluate(() => Module.olvAudio.state);
  await shot(page, 'hidden-pause.png');
  check(silent === 'suspended' && sounding === 'running', `hidden tab: the sound stops (${silent}) and comes back (${sounding})`);
  // Easy 1's walk takes under 11 s (550 frames): paused, it is still on its way after 12 s.
  await sleep(9500);
  check(!lines.some((l) => / goal$/.test(l)), 'hidden tab: play paused (no goal 12 s after the tab came back), the pause screen shown');
  await page.keyboard.press('KeyP');
  const goal = await waitFor(/^frame \d+ goal$/, 30000).then(() => true, () => false);
  check(goal, 'hidden tab: the pause ends with P and the walk reaches the goal');
  await page.close();
}

async function touchPlay() {
  const context = await fresh();
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const { page, waitFor } = await open(context, `${base}/?trace&lang=en`, { viewport: phone });
  await waitFor(/^olv2: first frame after/, 60000);
  await sleep(1000);
  await shot(page, 'phone-portrait.png');
  const shown = await page.$eval('#dpad', (e) => e.getBoundingClientRect().width > 0);
  // The buttons shown (the editor's and the title's own are hidden here).
  const sizes = await page.$$eval('#touch button', (bs) => bs.filter((b) => b.offsetParent).map((b) => Math.min(b.offsetWidth, b.offsetHeight)));
  const overlap = await page.evaluate(() => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    return Array.from(document.querySelectorAll('#touch button')).some((b) => {
      const r = b.getBoundingClientRect();
      return r.left < c.right && r.right > c.left && r.top < c.bottom && r.bottom > c.top;
    });
  });
  check(shown && Math.min(...sizes) >= 44 && !overlap, `touch: controls shown beside the picture, at least ${Math.min(...sizes)} px each`);
  // The page's own buttons (shown while the screen is touched) leave the picture free.
  const toolsOver = await page.evaluate(() => {
    const t = document.getElementById('tools').getBoundingClientRect();
    const c = document.getElementById('canvas').getBoundingClientRect();
    return t.left < c.right && t.right > c.left && t.top < c.bottom && t.bottom > c.top;
  });
  check(!toolsOver, 'touch: the page\'s Sharp and Full screen buttons off the picture in portrait');
  const tap = async (act) => {
    const box = await (await page.$(`#touch button[data-act="${act}"]`)).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await sleep(150);
  };
  // From the cover to Easy 1's goal by taps on Confirm alone.
  await tap('Confirm');  // the opening skipped
  await waitFor(/^frame \d+ scene 1$/, 30000);
  await sleep(1500);
  await page.setViewport({ ...phone, width: 844, height: 390 });
  await sleep(500);
  await shot(page, 'phone-landscape.png');
  // Confirm tapped, a moment apart, until the next scene comes (a tap during a fade is lost,
  // as a key press is).
  const tapUntil = async (re, most) => {
    for (let i = 0; i < most; ++i) {
      await tap('Confirm');
      if (await waitFor(re, 1500).then(() => true, () => false)) return;
    }
  };
  await tapUntil(/^frame \d+ scene 2$/, 5);
  await sleep(1200);
  await tapUntil(/^frame \d+ scene 4$/, 8);
  await sleep(800);
  await tapUntil(/^frame \d+ goal$/, 2);
  await sleep(2500);
  await shot(page, 'phone-play.png');
  const goal = await waitFor(/^frame \d+ (goal|miss)/, 60000).catch((e) => e.message);
  check(/goal$/.test(goal), `touch: cover to Easy 1's goal by touch alone (${goal})`);
  await context.close();
}

// The title's practice menu by touch on a phone: its button opens it (the picture's middle
// turns to the menu's black band: no stage is cleared in a new browser) and Back closes it.
async function practiceTouch() {
  const context = await fresh();
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const { page, waitFor } = await open(context, `${base}/?trace&lang=en&` + script('+30 press Enter\n'), { viewport: phone });
  await waitFor(/^frame \d+ scene 1$/, 60000);
  await sleep(1500);
  // The share of black pixels in the middle of the picture (the menu's band covers it).
  const black = () => page.evaluate(() => {
    const d = document.getElementById('canvas').getContext('2d').getImageData(100, 100, 440, 260).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] < 30) ++n;
    return n / (d.length / 4);
  });
  const tap = async (selector) => {
    const box = await (await page.$(selector)).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await sleep(600);
  };
  const title = await black();
  await tap('#keys [data-t="practice"]');
  const menu = await black();
  await shot(page, 'practice-phone.png');
  await tap('#keys [data-act="Back"]');
  const back = await black();
  const f = (v) => v.toFixed(2);
  check(title < 0.3 && menu > 0.9 && back < 0.3,
        `touch: the title's Practice button opens the practice menu, Back closes it (black share ${f(title)}, ${f(menu)}, ${f(back)})`);
  await context.close();
}

// ---- A shared stage --------------------------------------------------------------------------
// CRC-32 (the polynomial of zlib and of the links), of a file's bytes.
function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; ++k) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return (~c >>> 0).toString(16).padStart(8, '0');
}

// The desktop's replay of a link's solution (olv2 --headless --script SOLUTION --stage-link
// LINK): the frame of its goal.
function desktopGoal(link, solutionFile) {
  const saves = mkdtempSync(join(tmpdir(), 'olv2-link-'));
  const run = spawnSync(join(desktop, 'game/olv2'), ['--headless', '--trace', '--save-dir', saves, '--frames', '3000',
                                                      '--script', solutionFile, '--stage-link', link], { encoding: 'utf8' });
  rmSync(saves, { recursive: true, force: true });
  return (/^frame (\d+) goal$/m.exec(run.stdout) || [])[1];
}

// Links made on the desktop: a shipped stage with its solution (tmqtool link), and the stage
// the scripted editor session builds from empty, as its own link (K) holds it with the
// solution recorded in its test play.
function desktopLinks() {
  const tmqtool = join(desktop, 'tools/tmqtool');
  const easy3 = join(desktop, 'game/Maps/Easy/Stage03.tmq');
  const easy3Solution = join(solutions, 'Stage03.solution');
  const made = mkdtempSync(join(tmpdir(), 'olv2-editor-'));
  spawnSync(join(desktop, 'game/olv2'), ['--headless', '--save-dir', made, '--frames', '2200', '--script',
                                         join(here, '../scenes/editor/build_and_win.txt')], { encoding: 'utf8' });
  const read = (f) => { try { return readFileSync(join(made, f)); } catch { return Buffer.alloc(0); } };
  const links = [
    { name: 'Easy 3', link: execFileSync(tmqtool, ['link', easy3, easy3Solution]).toString().trim(),
      stage: readFileSync(easy3), solutionFile: easy3Solution },
    { name: 'the editor session\'s stage', link: read('MyStageLink.txt').toString().trim(), stage: read('MyStage01.tmq'),
      solutionFile: join(made, 'MyStage01.solution') },
  ];
  for (const l of links) l.goal = desktopGoal(l.link, l.solutionFile);
  rmSync(made, { recursive: true, force: true });
  return links;
}

async function sharedStage() {
  const links = desktopLinks();
  for (const { name, link, stage, goal: desktopFrame } of links) {
    console.log(`     link of ${name} with its solution: ${link.length} characters; the desktop's replay wins at frame ${desktopFrame}`);
    const { page, lines, waitFor } = await open(null, `${base}/?trace&replay&lang=en#s=${link}`);
    const opened = await waitFor(/^frame \d+ stage link /, 60000).catch((e) => e.message);
    const want = `stage link ${stage.length} bytes crc ${crc32(stage)} with a solution`;
    check(stage.length > 0 && opened.endsWith(want),
          `shared stage (${name}): the page opens the desktop's stage bytes (${opened.replace(/^frame \d+ /, '')}; want ${want})`);
    await waitFor(/^frame \d+ stage /, 30000).catch(() => {});
    await sleep(5000);
    if (name === 'Easy 3') await shot(page, 'link-play.png');
    const goal = await waitFor(/^frame \d+ (goal|miss)/, 90000).catch((e) => e.message);
    const frame = (/^frame (\d+) goal$/.exec(goal) || [])[1];
    check(desktopFrame && frame === desktopFrame && !lines.some((l) => / miss$/.test(l)) && !lines.some((l) => / scene 0$/.test(l)),
          `shared stage (${name}): won by the link's own solution at frame ${frame}, as on the desktop (${desktopFrame}), straight into test play`);
    await page.close();
  }
  const { link, stage } = links[0];
  const want = `stage link ${stage.length} bytes crc ${crc32(stage)} with a solution`;

  // Links the game refuses: the reason on the page in its language, and the game starts as
  // usual (the opening skipped by the script, the title shown).
  // One character changed in the checksum (bytes 2-5, characters 4-9): a damaged link.
  const damaged = link.slice(0, 6) + (link[6] === 'A' ? 'B' : 'A') + link.slice(7);
  for (const [bad, lang, title, why, name] of [
    [damaged, 'en', 'The shared stage cannot be opened', 'the link is damaged (checksum)', 'damaged'],
    [damaged, 'ja', '共有されたステージを開けません', 'リンクが壊れています(チェックサム)', 'damaged'],
    ['B' + link.slice(1), 'en', 'The shared stage cannot be opened', 'a later version', 'later version'],
    [encodeURIComponent('<img src=x onerror=alert(1)>'), 'en', 'The shared stage cannot be opened', 'a character no link has', 'hostile'],
    ['A'.repeat(200000), 'ja', '共有されたステージを開けません', 'リンクが長すぎます', 'too long'],
    [link.slice(0, 5), 'en', 'The shared stage cannot be opened', 'cut short', 'truncated']]) {
    const { page: p, lines: l, waitFor: w } = await open(null, `${base}/?trace&lang=${lang}&` + script('+30 press Enter\n') + `#s=${bad}`);
    const title2 = await w(/^frame \d+ scene 1$/, 60000).then(() => true, () => false);
    const said = await visibleText(p, '#notice');
    check(title2 && said.startsWith(title) && said.includes(why) && !l.some((x) => /^frame \d+ stage link /.test(x)) &&
          !l.some((x) => /^pageerror/.test(x)),
          `${name} link (${lang}): said on the page, the game at its title (${said})`);
    if (name === 'damaged') {
      await sleep(1500);  // the title faded in
      await shot(p, `bad-link-${lang}.png`);
    }
    await p.close();
  }
  // A link put in the address while the game runs: offered, and opened when asked.
  {
    const { page: p, waitFor: w } = await open(null, `${base}/?trace&lang=en&` + script('+30 press Enter\n'));
    await w(/^frame \d+ scene 1$/, 60000);
    await p.evaluate((l) => { location.hash = '#s=' + l; }, link);
    await p.waitForFunction(() => getComputedStyle(document.getElementById('notice')).display !== 'none', { timeout: 5000 }).catch(() => {});
    const offered = await visibleText(p, '#notice');
    await p.click('#noticeButton').catch(() => {});
    const reopened = await w(/^frame \d+ stage link /, 60000).catch((e) => e.message);
    check(/another shared stage/.test(offered) && reopened.endsWith(want),
          `a link given while the page is open: offered (${offered}) and opened (${reopened.replace(/^frame \d+ /, '')})`);
    await p.close();
  }
}

// ---- The stage editor by touch ------------------------------------------------------------------
async function editorTouch() {
  const context = await fresh();
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const { page, waitFor, lines } = await open(context, `${base}/?trace&lang=en&` + script('+30 press Enter\n'), { viewport: phone });
  await waitFor(/^frame \d+ scene 1$/, 60000);
  await sleep(1500);
  const tap = async (selector) => {
    const box = await (await page.$(selector)).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await sleep(200);
  };
  const states = () => lines.filter((l) => /^olv2: editor stage /.test(l));
  await shot(page, 'title-phone.png');
  await tap('#keys [data-t="edEditor"]');
  const opened = await waitFor(/^frame \d+ scene 11$/, 10000).then(() => true, () => false);
  await waitFor(/^olv2: editor stage /, 10000).catch(() => {});
  await sleep(1200);  // the editor faded in
  const sizes = await page.$$eval('#edkeys button', (bs) => bs.filter((b) => b.offsetParent).map((b) => Math.min(b.offsetWidth, b.offsetHeight)));
  const playHidden = await page.$eval('#keys', (e) => getComputedStyle(e).display === 'none');
  // The page's own buttons (shown while the screen is touched) leave the picture free: the
  // panel's tool name at its top right is a place to tap.
  const toolsOver = await page.evaluate(() => {
    const t = document.getElementById('tools').getBoundingClientRect();
    const c = document.getElementById('canvas').getBoundingClientRect();
    return t.left < c.right && t.right > c.left && t.top < c.bottom && t.bottom > c.top;
  });
  check(opened && sizes.length >= 14 && Math.min(...sizes) >= 44 && playHidden && !toolsOver,
        `editor by touch: opened from the title's button, its ${sizes.length} buttons at least ${Math.min(...sizes)} px ` +
        `in place of the play buttons, the page's buttons off the picture (over it: ${toolsOver})`);
  const empty = states().at(-1);
  // The road brush (nine on from the first), then a tap on the picture at the middle of cell
  // (3, 2). The new stage's 12 rows stand in the middle of the picture's 480, from y = 48.
  for (let i = 0; i < 9; ++i) await tap('#edkeys [data-key="88"]');
  const box = await (await page.$('#canvas')).boundingBox();
  const at = (gx, gy) => [box.x + gx * box.width / 640, box.y + gy * box.height / 480];
  const cell = (cx, cy) => at(cx * 32 + 16, 48 + cy * 32 + 16);
  const [tx, ty] = cell(3, 2);
  await page.touchscreen.tap(tx, ty);
  await sleep(400);
  const painted = states().at(-1);
  await shot(page, 'editor-phone.png');
  await tap('#edkeys [data-key="85"]');  // Undo
  await sleep(300);
  const undone = states().at(-1);
  const crc = (line) => (line ? / crc (\w+)/.exec(line)[1] : '');
  check(empty && painted !== empty && / cursor 3 2$/.test(painted) && crc(painted) !== crc(empty),
        `editor by touch: a tap paints cell (3, 2) (${painted && painted.replace(/^olv2: editor /, '')})`);
  check(crc(undone) === crc(empty), `editor by touch: Undo gives the stage bytes back (crc ${crc(undone)}, before ${crc(empty)})`);
  // A drag paints along a row: the cells it crossed, each a change.
  const before = states().length;
  const [dx0, dy] = cell(1, 5);
  const [dx1] = cell(6, 5);
  await page.touchscreen.touchStart(dx0, dy);
  for (let i = 1; i <= 10; ++i) {
    await page.touchscreen.touchMove(dx0 + (dx1 - dx0) * i / 10, dy);
    await sleep(40);
  }
  await page.touchscreen.touchEnd();
  await sleep(400);
  const drag = states().slice(before);
  if (process.env.OLV2_WEB_VERBOSE) console.log(drag.join('\n'));
  await shot(page, 'editor-phone-drag.png');
  const dragged = drag.map((l) => / cursor (\d+ \d+)$/.exec(l)[1]).join(', ');
  check(dragged === '1 5, 2 5, 3 5, 4 5, 5 5, 6 5', `editor by touch: a drag paints along row 5, cell by cell (${dragged})`);
  // An object's condition by touch: the condition, time and mark buttons show with the
  // objects tool (two taps on Tool) and not with the ground's. An object put at once, then
  // after a time (When: at once -> after 30), then after a later one (Time: 30 -> 40), each
  // a change of the stage bytes at the cursor (6, 5). Undone, the keyboard's C (three
  // presses: back round to at once), Enter, C and Enter give the first and the last bytes.
  const shown = (t) => page.$eval(`#edkeys [data-t="${t}"]`, (b) => !!b.offsetParent);
  const lastCrc = () => crc(states().at(-1));
  const groundHides = !(await shown('edCond')) && !(await shown('edBackspace'));
  await tap('#edkeys [data-key="9"]');
  await tap('#edkeys [data-key="9"]');
  await sleep(200);
  const objectsShow = (await shown('edCond')) && (await shown('edTime')) && (await shown('edMark'));
  const painted5 = lastCrc();
  const put = async () => {
    await tap('#edkeys [data-key="13"]');
    await sleep(200);
    return lastCrc();
  };
  const atOnce = await put();
  await tap('#edkeys [data-t="edCond"]');
  const after30 = await put();
  await tap('#edkeys [data-t="edTime"]');
  const after40 = await put();
  await shot(page, 'editor-phone-condition.png');
  for (let i = 0; i < 3; ++i) await tap('#edkeys [data-key="85"]');
  await sleep(200);
  const undone3 = lastCrc();
  const key = async (k) => {
    await page.keyboard.press(k);
    await sleep(150);
  };
  for (let i = 0; i < 3; ++i) await key('KeyC');
  await key('Enter');
  await sleep(200);
  const keyAtOnce = lastCrc();
  await key('KeyC');
  await key('Enter');
  await sleep(200);
  const keyAfter40 = lastCrc();
  check(groundHides && objectsShow, `editor by touch: When, Time and Mark shown with the objects tool only (ground hides them: ${groundHides}, objects show them: ${objectsShow})`);
  check(new Set([painted5, atOnce, after30, after40]).size === 4 && undone3 === painted5,
        `editor by touch: an object put at once, after 30 and after 40 by When and Time, each other bytes (crc ${atOnce}, ${after30}, ${after40})`);
  check(keyAtOnce === atOnce && keyAfter40 === after40,
        `editor by touch: the keyboard's C and Enter give the same bytes as the buttons (${keyAtOnce}, ${keyAfter40})`);
  // The title typed by touch: the settings tool (two taps more), Put opens the kana table
  // with its erase button; a character tapped (once to choose it, once to type it) changes
  // the bytes, the erase button takes it away again, Back closes the table.
  await tap('#edkeys [data-key="9"]');
  await tap('#edkeys [data-key="9"]');
  await sleep(200);
  const noTitle = lastCrc();
  await tap('#edkeys [data-key="13"]');
  await sleep(300);
  const kanaShows = (await shown('edBackspace')) && !(await shown('edCond'));
  const kana = at(56 + 22 + 8, 100 + 8);  // the table's second character
  for (let i = 0; i < 2 && lastCrc() === noTitle; ++i) {
    await page.touchscreen.tap(kana[0], kana[1]);
    await sleep(300);
  }
  const typed = lastCrc();
  await shot(page, 'editor-phone-kana.png');
  await tap('#edkeys [data-t="edBackspace"]');
  await sleep(200);
  const erased = lastCrc();
  await tap('#edkeys [data-key="27"]');
  await sleep(300);
  const kanaGone = !(await shown('edBackspace'));
  check(kanaShows && typed !== noTitle && erased === noTitle && kanaGone,
        `editor by touch: the title typed from the kana table and erased (erase shown ${kanaShows}, typed crc ${typed}, ` +
        `erased ${erased === noTitle}, table closed ${kanaGone})`);
  // Back to the objects tool (settings -> ground -> persons -> objects), its buttons shown
  // in landscape too.
  for (let i = 0; i < 3; ++i) await tap('#edkeys [data-key="9"]');
  await page.setViewport({ ...phone, width: 844, height: 390 });
  await sleep(600);
  await shot(page, 'editor-phone-landscape.png');
  const overlap = await page.evaluate(() => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    return Array.from(document.querySelectorAll('#edkeys button, #dpad button')).some((b) => {
      const r = b.getBoundingClientRect();
      return r.width && r.left < c.right && r.right > c.left && r.top < c.bottom && r.bottom > c.top;
    });
  });
  const landscapeSizes = await page.$$eval('#edkeys button', (bs) => bs.filter((b) => b.offsetParent).map((b) => Math.min(b.offsetWidth, b.offsetHeight)));
  // On the screen, and none under the page's own buttons at the top (shown while touched).
  const placed = await page.$$eval('#edkeys button', (bs) => {
    const t = document.getElementById('tools').getBoundingClientRect();
    return {
      inside: bs.every((b) => b.getBoundingClientRect().bottom <= innerHeight + 0.5),
      under: bs.filter((b) => {
        const r = b.getBoundingClientRect();
        return r.left < t.right && r.right > t.left && r.top < t.bottom && r.bottom > t.top;
      }).map((b) => b.textContent),
    };
  });
  check(!overlap && placed.inside && !placed.under.length && Math.min(...landscapeSizes) >= 44,
        `editor by touch, landscape: buttons beside the picture, on the screen, none under the page's buttons ` +
        `(${placed.under.join(' ') || 'none'}), at least ${Math.min(...landscapeSizes)} px`);
  // Share: the page shows the stage's address.
  await tap('#edkeys [data-key="75"]');
  await page.waitForFunction(() => getComputedStyle(document.getElementById('share')).display === 'flex', { timeout: 5000 }).catch(() => {});
  const address = await page.$eval('#shareLink', (e) => e.value);
  await shot(page, 'editor-share.png');
  check(/#s=[A-Z2-7]+$/.test(address), `editor by touch: Share shows the stage's address (${address.length} characters)`);
  await context.close();
}

// ---- Offline, the picture's fit ------------------------------------------------------------------
async function offline() {
  // The browser's own profile (no other page uses it): installing needs a context that is
  // not incognito, as every fresh one is.
  const context = browser.defaultBrowserContext();
  const { page, waitFor } = await open(context, `${base}/?trace&lang=en&` + script('+30 press Enter\n'));
  const ready = await waitFor(/^olv2: offline copy ready$/, 90000).then(() => true, () => false);
  // Installable: the manifest, its icons and the worker as chromium reads them.
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, `installable as an app (${installabilityErrors.map((e) => e.errorId).join(', ') || 'no errors'})`);
  await cdp.detach();
  await page.setOfflineMode(true);
  await page.reload();
  const title = await waitFor(/^frame \d+ scene 1$/, 60000).then(() => true, () => false);
  check(ready && title, `offline: the second visit plays with the network off (copy ${ready}, title ${title})`);
  await page.close();
}

async function sharpFit() {
  const { page, waitFor } = await open(null, `${base}/?lang=en`, { viewport: { width: 1366, height: 768, deviceScaleFactor: 1.5 } });
  await waitFor(/^olv2: first frame after/, 60000);
  const px = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().width * devicePixelRatio);
  check(Math.abs(px - 640 * Math.round(px / 640)) < 0.5, `fit at device pixel ratio 1.5: ${px} device pixels wide (${px / 640} per game pixel)`);
  await shot(page, 'dpr-1.5.png');
  await page.close();
}

// OLV2_WEB_ONLY=name,name runs only those groups (while working on one).
const only = process.env.OLV2_WEB_ONLY ? process.env.OLV2_WEB_ONLY.split(',') : null;
const groups = (...fs) => Promise.all(fs.filter((f) => !only || only.includes(f.name)).map((f) => f()));
try {
  await groups(firstLoad);
  await groups(titleAndKeys, failedLoads, virtualPad);
  await groups(highScoreKept, twoTabs, noIndexedDb);
  await groups(stagePlay, jingle, sharpFit, pastedLink, pieceJoins);
  await groups(touchPlay, hiddenTab, offline, practiceTouch);
  await groups(sharedStage, editorTouch);
  await groups(memoryInPlay);
} catch (e) {
  check(false, e.message);
} finally {
  console.log(`test-web: ${Math.round((Date.now() - started) / 1000)} s in the browser; screenshots in ${shots}`);
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
if (failures.length) {
  console.log(`test-web: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('test-web: all checks passed');
process.exit(0);
