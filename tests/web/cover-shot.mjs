// A look at the start cover as a player without autoplay sees it (not part of make test-web):
//   node tests/web/cover-shot.mjs <site folder> <png>
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/web-serve.mjs';

const server = await serve(resolve(process.argv[2]), 0);
const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', `--user-data-dir=${mkdtempSync(join(tmpdir(), 'olv2-'))}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
const page = await browser.newPage();
await page.setViewport({ width: 1400, height: 1000 });
page.on('console', (m) => console.log(`[page] ${m.text()}`));
await page.goto(`http://127.0.0.1:${server.address().port}/?trace`);
await new Promise((r) => setTimeout(r, 5000));
await page.screenshot({ path: process.argv[3] });
await page.mouse.click(700, 500);
await new Promise((r) => setTimeout(r, 3000));
await page.screenshot({ path: process.argv[3].replace(/\.png$/, '-after.png') });
await browser.close();
server.close();
