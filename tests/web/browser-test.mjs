// The web build in a real browser: the system's chromium, headless, on a phone-sized landscape
// screen with touch, loading the page from 127.0.0.1. It takes the menu's free coin with a tap,
// taps through to a battle, holds the on-screen pad and checks that the tank moved, plays the
// battle for a while, hides the page and shows it again (the sound stops and comes back), reloads
// and checks that the coin was kept, then stops the server and checks that the page still starts
// (from its service worker's copy) with the coin. Prints the page's own figures
// (load to first frame, frame times) as one JSON line.
//
//   node tests/web/browser-test.mjs [--site DIR] [--battle-seconds S] [--shots DIR]
import { mkdtemp, rm, mkdir } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from './serve.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const site = option('--site', join(here, '../../build-web/site'));
const battleSeconds = Number(option('--battle-seconds', '30'));
const shots = option('--shots', '');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const fail = (why) => { throw new Error(why); };

async function state(page) {
  return page.evaluate(() => JSON.parse(Module.ccall('ironvale_state_json', 'string', [], [])));
}

async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await state(page).catch(() => null);
    if (last && test(last)) return last;
    await sleep(100);
  }
  fail(`timed out after ${seconds} s waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

// A point of the 960 x 540 picture in page pixels, wherever the page has put the canvas.
async function pagePoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + (x * r.width) / 960, y: r.top + (y * r.height) / 540 };
}

async function tap(page, x, y) {
  const p = await pagePoint(page, x, y);
  await page.touchscreen.touchStart(p.x, p.y);
  await sleep(120);
  await page.touchscreen.touchEnd();
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  return { page, problems };
}

async function load(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.ivMarks && Module.ivMarks.firstFrameMs > 0, { timeout: 30000 });
  return page.evaluate(() => Module.ivMarks.firstFrameMs);
}

async function main() {
  const profile = await mkdtemp(join(tmpdir(), 'ironvale-chromium-'));
  const server = await startServer(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--no-first-run', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--disable-default-apps', '--no-pings'],
  });
  const result = {};
  try {
    const { page, problems } = await openPage(browser, url);
    result.firstFrameMs = Math.round(await load(page, url));
    result.marks = await page.evaluate(() => ({ dataRead: Math.round(Module.ivMarks.dataReadMs),
                                                 runtime: Math.round(Module.ivMarks.runtimeMs) }));
    if ((await page.evaluate(() => Module.ivSoundState())) === 'running') fail('the sound started before any touch');

    // The menu's shop button gives its free coin at a tap; the profile keeps it.
    const menu = await waitFor(page, 'the main menu', (s) => s.scene === '1_Menu', 30);
    await waitFor(page, 'the menu to settle', (s) => s.game_seconds >= menu.game_seconds + 3, 10);
    await tap(page, 380, 405);
    const coin = await waitFor(page, 'the free coin', (s) => s.profile && s.profile.coins === 1, 10);
    // The first touch starts the sound, as browsers allow it only then.
    await page.waitForFunction(() => Module.ivSoundState() === 'running', { timeout: 5000 })
      .catch(() => fail('the sound did not start with the first touch'));
    // The shop opens over the menu a second later; the keyboard's Escape closes it. Waits are in
    // the game's time, so a slow machine only makes them longer.
    const gameTime = (what, seconds, from) =>
      waitFor(page, what, (s) => s.game_seconds >= from.game_seconds + seconds, 30);
    const shopOpen = await gameTime('the shop', 1.5, coin);
    await page.keyboard.press('Escape');
    await gameTime('the shop to close', 0.8, shopOpen);

    await tap(page, 480, 217);  // 1 PLAYER
    const levels = await waitFor(page, 'level selection', (s) => s.scene === '2_SelectLevel', 10);
    await gameTime('level selection to settle', 1, levels);
    await tap(page, 192, 121);  // level 1
    const battle = await waitFor(page, 'the battle with the tank', (s) => s.scene === '3_Game' && s.player, 15);

    // Hold the on-screen pad's up arrow: the tank drives up the field.
    await sleep(500);
    const pad = await pagePoint(page, 112, 358);
    await page.touchscreen.touchStart(pad.x, pad.y);
    await sleep(1200);
    const moved = await state(page);
    await page.touchscreen.touchEnd();
    if (!(moved.player && moved.player.y > battle.player.y + 0.5))
      fail(`the tank did not move up with the pad held: from ${JSON.stringify(battle.player)} to ${JSON.stringify(moved.player)}`);
    result.tankMoved = { from: battle.player.y, to: moved.player.y };

    if (shots) {
      await mkdir(shots, { recursive: true });
      await page.screenshot({ path: join(shots, 'battle-landscape-844x390.png') });
      await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
      await sleep(500);
      await page.screenshot({ path: join(shots, 'battle-portrait-390x844.png') });
      await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
      await sleep(300);
    }

    // A battle of battleSeconds, driven with the keyboard and the fire button, timed by the page.
    await page.evaluate(() => Module.ccall('ironvale_reset_frame_times', null, [], []));
    const fire = await pagePoint(page, 870, 420);
    const keys = ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown'];
    const end = Date.now() + battleSeconds * 1000;
    for (let i = 0; Date.now() < end; ++i) {
      await page.keyboard.down(keys[i % 4]);
      await page.touchscreen.touchStart(fire.x, fire.y);
      await sleep(150);
      await page.touchscreen.touchEnd();
      await sleep(Math.min(850, Math.max(0, end - Date.now())));
      await page.keyboard.up(keys[i % 4]);
    }
    const played = await state(page);
    // The battle was heard: its shots and engines reached the speakers.
    result.soundPeak = +(await page.evaluate(() => Module.ivMarks.soundPeak)).toFixed(3);
    if (!(result.soundPeak > 0.01)) fail(`the battle was silent (loudest sample ${result.soundPeak})`);
    result.battle = { seconds: battleSeconds, scene: played.scene, frames: played.frameCount,
                      frameMedianMs: +played.frameMedianMs.toFixed(3), frameP99Ms: +played.frameP99Ms.toFixed(3),
                      frameWorstMs: +played.frameWorstMs.toFixed(3) };

    // The page hidden is the phone's going to the background: the sound stops until it is back.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForFunction(() => Module.ivSoundState() === 'suspended', { timeout: 5000 })
      .catch(() => fail('the sound went on with the page hidden'));
    await setHidden(false);
    await page.waitForFunction(() => Module.ivSoundState() === 'running', { timeout: 5000 })
      .catch(() => fail('the sound did not come back with the page'));

    // Every write is already on its way to IndexedDB; a reload finds the coin.
    await page.waitForFunction(() => Module.ivMarks.flushes > 0 && !Module.ivMarks.saving, { timeout: 10000 });
    result.reloadFirstFrameMs = Math.round(await load(page, url));
    const again = await waitFor(page, 'the profile after the reload', (s) => s.profile, 30);
    if (again.profile.coins !== 1) fail(`the coin was not kept across the reload: ${JSON.stringify(again.profile)}`);
    result.profileKept = again.profile;

    // With the server gone, the service worker's copy still starts the game, with the profile.
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: 10000 })
      .catch(() => fail('no service worker controls the page'));
    server.close();
    server.closeAllConnections();
    result.offlineFirstFrameMs = Math.round(await load(page, url));
    const offline = await waitFor(page, 'the profile offline', (s) => s.profile, 30);
    if (offline.profile.coins !== 1) fail(`offline, the profile lost its coin: ${JSON.stringify(offline.profile)}`);
    if (problems.length) fail(`the page reported errors: ${problems.join(' | ')}`);
  } finally {
    await browser.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }
  console.log(JSON.stringify(result));
}

main().then(
  () => { console.log('browser test: passed'); },
  (e) => { console.error(`browser test: FAILED: ${e.message}`); process.exit(1); });
