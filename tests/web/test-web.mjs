// The browser build played in Debian's chromium, headless (make test-web):
//   1. the title appears: its trace line, and a canvas picture that is not blank;
//      Enter on the title reaches the setup; the keyboard's volume keys (minus, equals)
//      change the master volume, and the music's and effects' gains with it;
//   2. a stage given in the address is test-played to its goal by its committed solution,
//      fed through the page's script parameter;
//   3. a high score saved by the game is still there after the page is loaded again, and the
//      ranking shows it.
// Screenshots go to build-web/test/. Exits 0 when every check passed.
//   node tests/web/test-web.mjs <site folder> <stage solutions folder>
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/web-serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || join(here, '../../build-web/site'));
const solutions = resolve(process.argv[3] || join(here, '../../assets/stages/Easy'));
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

// One page of the game with its console lines collected; `waitFor` resolves at the first
// line matching a pattern, seen before or after the call.
async function open(browser, query) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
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
  await page.goto(`${base}/${query}`);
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
const readSave = (page, name) =>
  page.evaluate((n) => {
    try {
      return Array.from(Module.FS.readFile('/save/tarvelo2/' + n));
    } catch {
      return null;
    }
  }, name);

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

try {
  // 1. The title, reached by Enter during the opening film; Enter again reaches the setup.
  {
    const { page, lines, waitFor } = await open(browser, '?trace&' + script('+30 press Enter\nwait scene 1\n+100 press Enter\n'));
    const first = await waitFor(/^olv2: first frame after \d+ ms/, 60000);
    console.log(`     ${first}`);
    await waitFor(/^frame \d+ scene 1$/, 30000);
    check(true, 'title: trace line "scene 1"');
    await new Promise((r) => setTimeout(r, 1500));  // the title faded in
    const colours = await canvasColours(page);
    check(colours > 8, `title: the canvas shows a picture (${colours} colours)`);
    await shot(page, 'title.png');
    await waitFor(/^frame \d+ scene 2$/, 20000);
    check(true, 'title: Enter reaches the setup (scene 2)');
    // The volume keys, pressed on the keyboard (not by script): minus, then equals, each
    // with and without Shift (a shifted key reads '_' or '+', and counts by its position).
    // Each level reaches the page's audio: the music's and the effects' gain nodes (looked at
    // until they show the level, for at most two seconds a key).
    const gains = () =>
      page.evaluate(() => [Module.olvMusicGain, Module.olvEffectsGain].map((g) => (g ? g.gain.value.toFixed(2) : 'none')).join('/'));
    const heard = [];
    for (const [key, shift, want] of [['Minus', false, '0.90'], ['Minus', true, '0.80'], ['Equal', true, '0.90'], ['Equal', false, '1.00']]) {
      if (shift) await page.keyboard.down('Shift');
      await page.keyboard.press(key);
      if (shift) await page.keyboard.up('Shift');
      let now = await gains();
      for (let waited = 0; now !== `${want}/${want}` && waited < 2000; waited += 50) {
        await new Promise((r) => setTimeout(r, 50));
        now = await gains();
      }
      heard.push(now);
    }
    await waitFor(/^frame \d+ volume 100$/, 10000).catch(() => {});
    const levels = lines.filter((l) => / volume \d+$/.test(l)).map((l) => l.replace(/^frame \d+ volume /, ''));
    check(levels.join(' ') === '90 80 90 100', `volume keys: minus, Shift+minus, Shift+equals, equals give ${levels.join(' ')}`);
    check(heard.join(' ') === '0.90/0.90 0.80/0.80 0.90/0.90 1.00/1.00', `volume keys: music/effects gains ${heard.join(' ')}`);
    await page.close();
  }

  // A script that cannot be read stops the start with its reason on the page, not a blank one.
  {
    const { page, waitFor } = await open(browser, '?' + script('12 jump Enter\n'));
    const said = await waitFor(/^script: script line 1: /, 30000).catch((e) => e.message);
    const shown = await page.$eval('#status', (e) => e.textContent);
    check(/unknown action 'jump'/.test(said) && /unknown action 'jump'/.test(shown), `bad script: reason on the page (${shown})`);
    await page.close();
  }

  // 2. Test play of Easy 3 with its solution; 3. a high score kept across a reload. The two
  // pages run side by side.
  const stagePlay = (async () => {
    const solution = readFileSync(join(solutions, 'Stage03.solution'), 'utf8');
    const { page, lines, waitFor } = await open(browser, '?trace&stage=Maps/Easy/Stage03.tmq&' + script(solution));
    await waitFor(/^frame \d+ scene 4$/, 60000);
    await waitFor(/^frame \d+ stage /, 20000);
    await new Promise((r) => setTimeout(r, 6000));
    await shot(page, 'stage.png');
    const goal = await waitFor(/^frame \d+ (goal|miss)/, 90000).catch((e) => e.message);
    check(/goal$/.test(goal) && !lines.some((l) => / miss /.test(l)), `stage: Easy 3 solution reaches the goal (${goal})`);
    await page.close();
  })();

  const highScore = (async () => {
    const lose = 'wait step 3\n+10 press Q\n';
    const run =
        '+30 press Enter\nwait scene 1\n+60 press Enter\nwait scene 2\n+60 press Enter\n+120 press Enter\n' +
        '+180 press Enter\nwait scene 4\n+20 press Enter\n' + lose +
        ['lives 2', 'lives 1', 'lives 0'].map((l) => `wait ${l}\nwait stage 1\n+20 press Enter\n${lose}`).join('') +
        'wait scene 6\n+100 press Down\n+130 press Enter\nwait scene 7\n' +
        '+120 press T\n+130 press A\n+140 press R\n+150 press O\n+200 press Enter\n';
    const { page, lines, waitFor } = await open(browser, '?trace&' + script(run));
    const rank = await waitFor(/^frame \d+ rank \d$/, 120000);
    await waitFor(/^olv2: saves stored$/, 30000);
    // The ranked score is saved as soon as it ranks (its name follows at each key).
    const ranked = await readSave(page, 'Score.dat');
    check(ranked !== null && ranked.length > 0, `high score: ${rank.replace(/^frame \d+ /, '')} saved (${ranked && ranked.length} bytes)`);
    await waitFor(/^frame \d+ scene 8$/, 30000);  // the ranking after the name entry
    await new Promise((r) => setTimeout(r, 1500));  // the last save, with the name, stored
    const before = await readSave(page, 'Score.dat');
    // The page again: the title's ranking entry shows the stored table.
    lines.length = 0;
    await page.goto(`${base}/?trace&` + script('+30 press Enter\nwait scene 1\n+100 press Down\n+110 press Down\n+120 press Enter\nwait scene 8\n+80 press Enter\n'));
    await waitFor(/^frame \d+ scene 8$/, 60000);
    const after = await readSave(page, 'Score.dat');
    check(after !== null && JSON.stringify(after) === JSON.stringify(before),
          `high score: the same table after the reload (${after ? after.length + ' bytes' : 'no file'})`);
    await new Promise((r) => setTimeout(r, 4500));  // Easy's table chosen and shown
    await shot(page, 'ranking.png');
    await page.close();
  })();

  await Promise.all([stagePlay, highScore]);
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
