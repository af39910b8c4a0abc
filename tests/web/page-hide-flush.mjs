// By hand: the settings saved just before the tab closes, over and over. Each round opens the
// page in a new tab (an 844 x 390 touch phone), types a new name in the settings' text box, taps
// SAVE and closes the tab as soon as the settings have gone, long before the profile's save
// tick; then a new tab must find that name. Prints one JSON line: rounds run, names kept and
// lost (with the round of each loss), and the time taken. --busy-hide MS keeps the page's main
// thread busy for MS ms after its own page-hide work (a slow phone's closing tab), so that the
// answers to the page's writes reach it only once it is gone.
//
//   node tests/web/page-hide-flush.mjs [--site DIR] [--runs N (default 20, at most 100)]
//                                      [--minutes M (default 15: no round starts after)] [--busy-hide MS]
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from './serve.mjs';
import { chromiumArgs, chromiumPath } from './chromium.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const site = option('--site', join(here, '../../build-web/site'));
const runs = Math.max(1, Math.min(100, Number(option('--runs', '20'))));
const minutes = Math.max(1, Math.min(60, Number(option('--minutes', '15'))));
const busyHide = Math.max(0, Math.min(2000, Number(option('--busy-hide', '0'))));
const PHONE = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const state = (page) => page.evaluate(() => JSON.parse(Module.ccall('ironvale_state_json', 'string', [], [])));
const controls = (page) => page.evaluate(() => {
  const c = JSON.parse(Module.ccall('ironvale_controls_json', 'string', [], []));
  const b = document.getElementById('canvas').getBoundingClientRect();
  return c.controls.map((k) => ({ name: k.name, x: b.left + (k.x + k.w / 2) * b.width / c.width,
                                  y: b.top + (k.y + k.h / 2) * b.height / c.height }));
});

async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await test().catch(() => false)) return;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}`);
}

async function tap(page, name) {
  let found = null;
  await until(`the control ${name}`, async () => (found = (await controls(page)).find((k) => k.name === name)), 10);
  await page.touchscreen.touchStart(found.x, found.y);
  await sleep(120);
  await page.touchscreen.touchEnd();
}

// Listeners added after the page's own run after them.
export function busyAfterHide(ms) {
  const busy = () => { const end = performance.now() + ms; while (performance.now() < end); };
  window.addEventListener('pagehide', busy);
  document.addEventListener('visibilitychange', busy);
}

async function openToSettings(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await page.goto(url, { waitUntil: 'load' });
  await until('the first frame', () => page.evaluate(() => !!(window.Module && Module.ivMarks && Module.ivMarks.firstFrameMs > 0)), 30);
  await until('the main menu', async () => (await state(page)).scene === '1_Menu', 30);
  await sleep(2500);  // the menu's opening
  await tap(page, 'SettingsButton');
  await until('the settings', () => page.evaluate(() => !!Module.ivTextEntryState), 10);
  return page;
}

async function main() {
  const profile = await mkdtemp(join(tmpdir(), 'ironvale-chromium-'));
  const server = await startServer(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: profile,
                                           args: chromiumArgs() });
  const started = Date.now();
  const result = { rounds: 0, kept: 0, lost: [] };
  try {
    for (let round = 1; round <= runs && Date.now() - started < minutes * 60000; ++round) {
      const name = `Ace ${round}`;
      const page = await openToSettings(browser, url);
      await tap(page, 'NickInputField');
      await until('the text box in focus', () => page.evaluate(() => document.activeElement && document.activeElement.id === 'text-entry'), 5);
      await page.evaluate(() => document.getElementById('text-entry').select());  // the last round's name goes
      await page.keyboard.type(name);
      await until('the name in the field', () => page.evaluate((n) => Module.ivTextEntryState.text === n, name), 5);
      if (busyHide) await page.evaluate(busyAfterHide, busyHide);
      await tap(page, 'SaveButton');
      await page.waitForFunction(() => !JSON.parse(Module.ccall('ironvale_controls_json', 'string', [], []))
        .controls.some((k) => k.name === 'SaveButton'), { timeout: 5000, polling: 'raf' });
      await page.close({ runBeforeUnload: false });
      const again = await openToSettings(browser, url);
      const found = await again.evaluate(() => Module.ivTextEntryState.text);
      await again.close();
      ++result.rounds;
      if (found === name) ++result.kept;
      else result.lost.push({ round, found });
    }
  } finally {
    await browser.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }
  result.seconds = Math.round((Date.now() - started) / 1000);
  console.log(JSON.stringify(result));
  if (result.lost.length) process.exit(1);
}

main().catch((e) => { console.error(`page-hide flush: FAILED: ${e.message}`); process.exit(2); });
