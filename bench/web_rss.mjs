// Peak memory of the browser build's tab: the site (scripts/web-build.sh) in Debian's chromium,
// headless, through the opening to the title, then test play of one stage by its committed
// solution for a while; the peak resident memory (VmHWM) of the tab's renderer process.
// Prints one line, as peak_rss.sh does:
//   rss browser <kilobytes>
//   node bench/web_rss.mjs <site folder> <stage solutions folder>
// Needs the puppeteer-core of tests/web (npm ci there) and chromium; says so and exits 0
// without them.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || join(here, '../build-web/site'));
const solutions = resolve(process.argv[3] || join(here, '../assets/stages/Easy'));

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
const peakKb = (pid) => {
  try {
    const m = /VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) : 0;
  } catch {
    return 0;
  }
};

const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}`;
const profile = mkdtempSync(join(tmpdir(), 'olv2-chromium-'));
const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
              '--disable-background-timer-throttling', '--disable-renderer-backgrounding', `--user-data-dir=${profile}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
let peak = 0;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  let played = false;
  page.on('console', (m) => { if (/^frame \d+ stage /.test(m.text())) played = true; });
  const solution = readFileSync(join(solutions, 'Stage03.solution'), 'utf8');
  await page.goto(`${base}/?trace&stage=Maps/Easy/Stage03.tmq&script=${encodeURIComponent(solution)}`);
  const until = Date.now() + 60000;
  while (!played && Date.now() < until) await new Promise((r) => setTimeout(r, 200));
  await new Promise((r) => setTimeout(r, 10000));  // ten seconds of play, music on
  for (const pid of renderers(browser.process().pid)) peak = Math.max(peak, peakKb(pid));
  if (!played) console.log('web_rss: the stage did not start');
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
if (peak > 0) console.log(`rss browser ${peak}`);
process.exit(0);
