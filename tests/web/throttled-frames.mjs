// The battle's frame times in headless chromium with its CPU slowed down (6x by default, as a
// slow phone): the page is held as an 844 x 390 touch phone, taps through the menu and level
// selection to level 1, and plays it for a while with the keyboard and the fire button; the
// page's own clock times each frame (the game's update plus putting the picture on the canvas).
// Prints the median, 99th percentile and worst frame as one JSON line per run, and whether the
// goals were met (99th percentile <= 4 ms, worst <= 8 ms). A measurement, run by hand (not in
// CI): its figures depend on the machine and on what else runs on it.
//
//   node tests/web/throttled-frames.mjs [--site DIR] [--rate 6] [--seconds 20] [--runs 3]
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from './serve.mjs';
import { chromiumArgs, chromiumPath } from './chromium.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : fallback; };
const site = option('--site', join(here, '../../build-web/site'));
const rate = Number(option('--rate', '6'));
const seconds = Math.min(120, Number(option('--seconds', '20')));
const runs = Math.max(1, Math.min(10, Number(option('--runs', '3'))));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const state = (page) => page.evaluate(() => JSON.parse(Module.ccall('ironvale_state_json', 'string', [], [])));
async function waitFor(page, what, test, limitSeconds) {
  const until = Date.now() + limitSeconds * 1000;
  while (Date.now() < until) {
    const s = await state(page).catch(() => null);
    if (s && test(s)) return s;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}
async function tap(page, name) {
  const k = await page.evaluate((n) => {
    const c = JSON.parse(Module.ccall('ironvale_controls_json', 'string', [], []));
    const b = document.getElementById('canvas').getBoundingClientRect();
    const f = c.controls.find((x) => x.name === n);
    return f && { x: b.left + (f.x + f.w / 2) * b.width / c.width, y: b.top + (f.y + f.h / 2) * b.height / c.height };
  }, name);
  if (!k) throw new Error(`no control ${name}`);
  await page.touchscreen.touchStart(k.x, k.y);
  await sleep(120);
  await page.touchscreen.touchEnd();
}

async function run(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await page.goto(url, { waitUntil: 'load' });
  const menu = await waitFor(page, 'the menu', (s) => s.scene === '1_Menu', 60);
  await waitFor(page, 'the menu to settle', (s) => s.game_seconds >= menu.game_seconds + 2, 30);
  await tap(page, 'OnePlayerButton');
  const levels = await waitFor(page, 'level selection', (s) => s.scene === '2_SelectLevel', 30);
  await waitFor(page, 'level selection to settle', (s) => s.game_seconds >= levels.game_seconds + 1, 30);
  await page.keyboard.press('Enter');  // level 1 is selected when the screen opens
  await waitFor(page, 'the battle', (s) => s.scene === '3_Game' && s.player, 60);
  await sleep(1000);
  // Slowed down from here: the battle alone is measured.
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await sleep(500);
  await page.evaluate(() => Module.ccall('ironvale_reset_frame_times', null, [], []));
  const keys = ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown'];
  const end = Date.now() + seconds * 1000;
  for (let i = 0; Date.now() < end; ++i) {
    await page.keyboard.down(keys[i % 4]);
    await page.keyboard.down('Space');
    await sleep(150);
    await page.keyboard.up('Space');
    await sleep(Math.min(850, Math.max(0, end - Date.now())));
    await page.keyboard.up(keys[i % 4]);
  }
  const s = await state(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await page.close();
  return { scene: s.scene, frames: s.frameCount, medianMs: +s.frameMedianMs.toFixed(3), p99Ms: +s.frameP99Ms.toFixed(3),
           worstMs: +s.frameWorstMs.toFixed(3) };
}

async function main() {
  const profile = await mkdtemp(join(tmpdir(), 'ironvale-frames-'));
  const server = await startServer(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: profile, args: chromiumArgs() });
  const results = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const r = { rate, seconds, ...(await run(browser, url)) };
      r.goals = { p99Within4ms: r.p99Ms <= 4, worstWithin8ms: r.worstMs <= 8 };
      results.push(r);
      console.log(JSON.stringify(r));
    }
  } finally {
    await browser.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }
  const met = results.filter((r) => r.goals.p99Within4ms && r.goals.worstWithin8ms).length;
  console.log(`throttled frames: ${met} of ${results.length} runs met both goals`);
}

main().catch((e) => { console.error(`throttled frames: FAILED: ${e.message}`); process.exit(1); });
