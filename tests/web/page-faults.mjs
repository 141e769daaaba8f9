// Measures, on any build of the site (this one or an older one, for a before/after table),
// four things a player meets on the page, with page-side instrumentation only (WebAudio's
// calls wrapped, the picture's box measured, synthetic touches):
//   jingle    the logo's tune after the click on the start cover (the page's audio held
//             until then, as the autoplay policy does): how far into the tune it starts and
//             how long after the click;
//   replay    the logo's tune does not loop: how much of its opening sounds again at its end
//             (a copy scheduled at the end and stopped later, through gains above zero);
//   fit       a phone and a desktop viewport: device pixels per game pixel (whole or not),
//             the share of the space for the picture that it covers, the fill mode taken;
//   touch     a phone, touch alone: taps on the page's OK button (or, without one, on the
//             picture), as the browser test does from the cover to Easy 1's goal: the scenes
//             reached.
// Prints one line per measure. Exits 0 (it measures, it does not judge).
//   node tests/web/page-faults.mjs <site folder>
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/web-serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || join(here, '../../build-web/site'));
let chromium = process.env.CHROMIUM;
for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
  if (chromium) break;
  try {
    chromium = execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
  } catch {}
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Runs before the page's own script: the audio held until the first resume() (a click), and
// every buffer source's start and stop recorded with the gains on its way out. Buffers that
// came from decodeAudioData or were made on an offline context (a decoder's) are the music;
// the effects are made with the page's own context's createBuffer.
function instrument() {
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor() {
      super();
      this.held = true;
      super.suspend();
      window.olvProbe.ctx = this;
    }
    get state() { return this.held ? 'suspended' : super.state; }
    resume() {
      if (this.held) window.olvProbe.clickAt = super.currentTime;
      this.held = false;
      return super.resume();
    }
  };
  const probe = window.olvProbe = { sources: [], clickAt: -1, ctx: null };
  const decode = BaseAudioContext.prototype.decodeAudioData;
  BaseAudioContext.prototype.decodeAudioData = function (data, ...rest) {
    return decode.call(this, data, ...rest).then((b) => {
      b.olvMusic = true;
      return b;
    });
  };
  // The page may decode into buffers of its own made on an offline context (its decoder).
  const create = OfflineAudioContext.prototype.createBuffer;
  OfflineAudioContext.prototype.createBuffer = function (...a) {
    const b = create.apply(this, a);
    b.olvMusic = true;
    return b;
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (to, ...rest) {
    this.olvTo = to;
    return connect.call(this, to, ...rest);
  };
  // The product of the gains between a node and the output, now.
  const gainOut = (node) => {
    let g = 1;
    for (let n = node.olvTo, i = 0; n && i < 8; n = n.olvTo, ++i) if (n instanceof GainNode) g *= n.gain.value;
    return g;
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when = 0, offset = 0, duration) {
    const ctx = probe.ctx;
    const rec = { music: !!(this.buffer && this.buffer.olvMusic), length: this.buffer ? this.buffer.duration : 0,
                  calledAt: ctx ? ctx.currentTime : 0, when: Math.max(when, ctx ? ctx.currentTime : 0), offset,
                  duration, stops: [] };
    this.olvRec = rec;
    probe.sources.push(rec);
    return start.call(this, when, offset, duration);
  };
  const stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.stop = function (when = 0) {
    const ctx = probe.ctx;
    if (this.olvRec) this.olvRec.stops.push({ calledAt: ctx.currentTime, at: Math.max(when, ctx.currentTime), gain: gainOut(this) });
    return stop.call(this, when);
  };
}

async function withPage(browser, url, viewport, fn, setup) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport || { width: 800, height: 600 });
  if (setup) await page.evaluateOnNewDocument(setup);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(url);
  try {
    return await fn(page, lines);
  } finally {
    await context.close();
  }
}
const until = async (lines, re, ms) => {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) if (lines.some((l) => re.test(l))) return true;
  return false;
};

async function jingle(browser, base) {
  return withPage(browser, `${base}/?trace&lang=en`, null, async (page, lines) => {
    await page.waitForFunction(() => getComputedStyle(document.getElementById('cover')).display === 'flex', { timeout: 60000 });
    await sleep(1500);  // the game runs behind the cover
    await page.click('#cover');
    await until(lines, /^frame \d+ scene 1$/, 40000);  // the logo over, the title up
    await sleep(500);
    const probe = await page.evaluate(() => ({ clickAt: olvProbe.clickAt, sources: olvProbe.sources }));
    const music = probe.sources.filter((s) => s.music);
    const first = music[0];
    // The copies scheduled ahead (starting later than the call) from the opening of a track:
    // how long each sounded before it was stopped, through gains above zero.
    const replays = music.filter((s) => s.offset < 0.001 && s.when > s.calledAt + 0.02).map((s) => {
      const stop = s.stops.find((t) => t.at > s.when);
      const cut = s.stops.find((t) => t.at <= s.when);
      if (cut && (!stop || cut.calledAt <= stop.calledAt)) return 0;
      return stop && stop.gain > 0 ? stop.at - s.when : 0;
    });
    const heard = Math.max(0, ...replays);
    console.log(`jingle: first music source started ${first ? first.offset.toFixed(3) : '-'} s into the tune, ` +
                `${first ? (first.calledAt - probe.clickAt).toFixed(3) : '-'} s after the click`);
    console.log(`replay: the logo tune's end: ${replays.length} copy(ies) scheduled at its end, ` +
                `${(heard * 1000).toFixed(0)} ms of its opening heard again`);
  }, instrument);
}

async function fit(browser, base) {
  const cases = [
    ['phone portrait 390x844 x3', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, ''],
    ['phone portrait 390x844 x3, sharp chosen', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, 'sharp'],
    ['phone landscape 844x390 x3', { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, ''],
    ['desktop 1366x768 x1.5', { width: 1366, height: 768, deviceScaleFactor: 1.5 }, ''],
  ];
  for (const [name, viewport, choice] of cases) {
    const setup = choice ? `try { localStorage.setItem('olv2.fit', '${choice}'); } catch (e) {}` : undefined;
    await withPage(browser, `${base}/?lang=en`, viewport, async (page, lines) => {
      await until(lines, /first frame|^frame /, 30000);
      await sleep(1500);
      const r = await page.evaluate(() => {
        const c = document.getElementById('canvas').getBoundingClientRect();
        const view = document.getElementById('view');
        const space = view ? view.getBoundingClientRect() : { width: innerWidth, height: innerHeight };
        const fill = document.getElementById('fill');
        return { per: c.width * devicePixelRatio / 640, share: (c.width * c.height) / (space.width * space.height),
                 mode: fill ? fill.textContent : 'no fill mode' };
      });
      const whole = Math.abs(r.per - Math.round(r.per)) < 0.01;
      console.log(`fit: ${name}: ${r.per.toFixed(3)} device px per game px (${whole ? 'whole' : 'not whole: uneven pixels'}), ` +
                  `${(r.share * 100).toFixed(0)} % of the picture's space covered, button "${r.mode}"`);
    }, setup);
  }
}

async function touch(browser, base) {
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  return withPage(browser, `${base}/?trace&lang=en`, phone, async (page, lines) => {
    await until(lines, /first frame|^frame /, 60000);
    await sleep(1500);
    const hasButtons = await page.$('#touch button[data-act="Confirm"]').then((b) => !!b && b.boundingBox()).then((b) => !!b);
    const tap = async () => {
      const el = hasButtons ? await page.$('#touch button[data-act="Confirm"]') : await page.$('#canvas');
      const box = await el.boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    };
    // OK tapped a moment apart until the goal, for at most 60 taps.
    for (let i = 0; i < 60 && !lines.some((l) => / goal$/.test(l)); ++i) {
      await tap();
      await sleep(1500);
    }
    await until(lines, / (goal|miss)/, 15000);
    const scenes = [...new Set(lines.filter((l) => /^frame \d+ scene \d+$/.test(l)).map((l) => l.split(' ')[3]))];
    const goal = lines.some((l) => / goal$/.test(l));
    console.log(`touch: ${hasButtons ? 'OK button' : 'no touch controls: taps on the picture'}; scenes reached ` +
                `${scenes.join(', ') || 'none'}; ${goal ? "Easy 1's goal reached" : 'no goal'}`);
  });
}

if (!chromium) {
  console.log('page-faults: no chromium; skipped');
  process.exit(0);
}
const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}`;
const profile = mkdtempSync(join(tmpdir(), 'olv2-chromium-'));
const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
              '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
              '--disable-backgrounding-occluded-windows', `--user-data-dir=${profile}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
try {
  console.log(`page-faults: ${site}`);
  await Promise.all([jingle(browser, base), fit(browser, base), touch(browser, base)]);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(0);
