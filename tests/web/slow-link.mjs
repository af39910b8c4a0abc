// The page over a slow phone link (tests/web/throttle.mjs: 1.6 Mbit/s shared, 150 ms before each
// answer), in headless chromium as a 390 x 844 touch phone with an empty profile: the first visit
// (to its first frame, and on until the service worker holds its copy) and a repeat visit in a new
// tab. Prints the first frames, the bytes over the link and any file whose body went twice, as
// one JSON line, and says which goals were met: first visit <= 3 s with no file twice, repeat
// visit <= 0.5 s with under 20 KB. A measurement, run by hand (not in CI):
//
//   node tests/web/slow-link.mjs [--site DIR] [--kbit 1600] [--delay-ms 150]
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from './serve.mjs';
import { startThrottle } from './throttle.mjs';
import { chromiumArgs, chromiumPath } from './chromium.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : fallback; };
const site = option('--site', join(here, '../../build-web/site'));
const kbit = Number(option('--kbit', '1600'));
const delayMs = Number(option('--delay-ms', '150'));

async function visit(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.ivMarks && Module.ivMarks.firstFrameMs > 0, { timeout: 60000 });
  return { page, firstFrameMs: Math.round(await page.evaluate(() => Module.ivMarks.firstFrameMs)) };
}

const snapshot = (traffic) => Object.fromEntries([...traffic].map(([path, e]) => [path, { ...e }]));

async function main() {
  const profile = await mkdtemp(join(tmpdir(), 'ironvale-slow-'));
  const server = await startServer(site, 0);
  const link = await startThrottle(server.address().port, { bitsPerSecond: kbit * 1000, delayMs });
  const url = `http://127.0.0.1:${link.address().port}/index.html`;
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: profile, args: chromiumArgs() });
  const result = { link: { kbit, delayMs } };
  try {
    const first = await visit(browser, url);
    result.firstVisit = { firstFrameMs: first.firstFrameMs };
    // The visit goes on until the worker has its copy (as a player's would, playing).
    await first.page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.active && navigator.serviceWorker.controller);
    }, { timeout: 60000 });
    const traffic = snapshot(link.traffic);
    result.firstVisit.bytes = link.totalBytes();
    result.firstVisit.files = traffic;
    result.firstVisit.sentTwice = Object.keys(traffic).filter((p) => traffic[p].bodies > 1);
    await first.page.close();

    link.traffic.clear();
    const again = await visit(browser, url);
    await new Promise((r) => setTimeout(r, 1500));  // the browser's look for a new worker, and the rest
    result.repeatVisit = { firstFrameMs: again.firstFrameMs, bytes: link.totalBytes(), files: snapshot(link.traffic) };
  } finally {
    await browser.close();
    link.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }
  result.goals = {
    firstVisitWithin3s: result.firstVisit.firstFrameMs <= 3000,
    firstVisitNothingTwice: result.firstVisit.sentTwice.length === 0,
    repeatVisitWithinHalfSecond: result.repeatVisit.firstFrameMs <= 500,
    repeatVisitUnder20KB: result.repeatVisit.bytes < 20 * 1024,
  };
  console.log(JSON.stringify(result));
  const missed = Object.entries(result.goals).filter(([, met]) => !met).map(([goal]) => goal);
  console.log(missed.length ? `slow link: goals missed: ${missed.join(', ')}` : 'slow link: every goal met');
}

main().catch((e) => { console.error(`slow link: FAILED: ${e.message}`); process.exit(1); });
