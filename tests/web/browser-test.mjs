// The web build in a real browser: the system's chromium, headless, as a phone with touch,
// loading the page from 127.0.0.1 (tests/web/serve.mjs: ETags, brotli).
//
// Held like a landscape phone (844 x 390), it takes the menu's free coin with a tap (the tap also
// asks for fullscreen), taps through to a battle by the controls' own places
// (`ironvale_controls_json`), holds the on-screen pad and checks that the tank moved, keeps the
// screen awake, plays the battle for a while, hides the page and shows it again (the sound stops
// and comes back), reloads and checks that the coin was kept and that nothing went twice over
// the network, then stops the server and checks that the page still starts from its service
// worker's copy, asking the network for nothing but the worker. In a new tab it types a name in
// the settings with the page's text box (a phone's keyboard opens only for one), saves and
// closes the tab at once, and finds the name kept. Held upright (390 x 844) it opens the settings
// and plays a battle with the pad. Then, each way in turn with a tester's profile, it visits every
// other screen and dialog (everyScreen). On every screen it visits it checks that each control answers in at least 44 x 44 CSS
// pixels, and in a battle held upright that the field spans 90 % of the screen's width. Without
// IndexedDB, and with an IndexedDB that fails to open, the game still reaches its menu and says
// once that progress will not be kept. The page prints no console warning or error in normal
// play. Last, Lighthouse audits the page as a phone (unless --no-lighthouse) whose CPU has the
// same speed however busy this machine is (phone-cpu.mjs): accessibility, best practices and SEO
// must score 100; performance is reported.
//
// Prints the page's own figures as one JSON line: load to first frame, frame times of the battle
// (median, 99th percentile, worst), the bytes sent, Lighthouse's scores. --shots DIR saves every
// screen it checks, in both orientations.
//
//   node tests/web/browser-test.mjs [--site DIR] [--battle-seconds S] [--shots DIR] [--no-lighthouse]
import { mkdtemp, rm, mkdir } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from './serve.mjs';
import { chromiumArgs, chromiumPath } from './chromium.mjs';
import { auditAsPhone } from './phone-cpu.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const site = option('--site', join(here, '../../build-web/site'));
const battleSeconds = Number(option('--battle-seconds', '30'));
const shots = option('--shots', '');
const lighthouse = !args.includes('--no-lighthouse');
const LANDSCAPE = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const PORTRAIT = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const FINGER = 44;  // CSS pixels: the least a control may answer in, each way

let phase = 'start';  // what the test does now, for its messages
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

// The controls of the screen now, each with its hit area in CSS pixels of the page.
async function controls(page) {
  return page.evaluate(() => {
    const c = JSON.parse(Module.ccall('ironvale_controls_json', 'string', [], []));
    const b = document.getElementById('canvas').getBoundingClientRect();
    const sx = b.width / c.width, sy = b.height / c.height;
    const css = (r) => ({ x: b.left + r.x * sx, y: b.top + r.y * sy, w: r.w * sx, h: r.h * sy });
    return { width: c.width, height: c.height, page: { width: innerWidth, height: innerHeight },
             controls: c.controls.map((k) => ({ name: k.name, ...css(k) })), field: c.field ? css(c.field) : null };
  });
}

async function control(page, name, seconds = 10) {
  const until = Date.now() + seconds * 1000;
  let names = [];
  while (Date.now() < until) {
    const now = await controls(page).catch(() => null);
    const found = now && now.controls.find((k) => k.name === name);
    if (found) return found;
    names = now ? now.controls.map((k) => k.name) : [];
    await sleep(100);
  }
  fail(`no control "${name}" on the screen (there are: ${names.join(', ')})`);
}

const middle = (k) => ({ x: k.x + k.w / 2, y: k.y + k.h / 2 });

async function tap(page, name) {
  const p = middle(await control(page, name));
  await page.touchscreen.touchStart(p.x, p.y);
  await sleep(120);
  await page.touchscreen.touchEnd();
}

// Waits until one of the named controls is on the screen; returns its name.
async function oneOf(page, names, seconds = 10) {
  const until = Date.now() + seconds * 1000;
  let now = [];
  while (Date.now() < until) {
    now = ((await controls(page).catch(() => null)) || { controls: [] }).controls.map((k) => k.name);
    const found = names.find((n) => now.includes(n));
    if (found) return found;
    await sleep(100);
  }
  fail(`none of ${names.join(', ')} on the screen (there are: ${now.join(', ')})`);
}

async function gone(page, name, seconds = 10) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const now = await controls(page).catch(() => null);
    if (now && !now.controls.some((k) => k.name === name)) return;
    await sleep(100);
  }
  fail(`"${name}" stayed on the screen`);
}

// A full-screen ad up: its close button and card checked like any screen's, then closed with a
// tap on its close button once its countdown lets it (a tap before only shows the countdown).
async function closeAd(page, where, seen) {
  await checkTargets(page, where, seen);
  const until = Date.now() + 20000;
  while (Date.now() < until) {
    const now = await controls(page);
    if (!now.controls.some((k) => k.name === 'AdClose')) return;
    await tap(page, 'AdClose');
    await sleep(700);
  }
  fail(`${where}: the ad did not close`);
}

// Every control of the screen answers in at least a finger's 44 x 44 CSS pixels, on the page.
// What falls short is gathered (every screen's, for one report at the end).
const layoutProblems = [];
async function checkTargets(page, where, seen) {
  const now = await controls(page);
  if (!now.controls.length) fail(`${where}: the screen lists no controls`);
  const small = now.controls.filter((k) => k.w < FINGER - 0.5 || k.h < FINGER - 0.5);
  if (small.length)
    layoutProblems.push(`${where}: under ${FINGER} CSS px: ${small.map((k) => `${k.name} ${k.w.toFixed(0)} x ${k.h.toFixed(0)}`).join(', ')}`);
  const outside = now.controls.filter((k) => k.x + k.w / 2 < 0 || k.y + k.h / 2 < 0 ||
                                             k.x + k.w / 2 > now.page.width || k.y + k.h / 2 > now.page.height);
  if (outside.length) layoutProblems.push(`${where}: off the page: ${outside.map((k) => k.name).join(', ')}`);
  seen[where] = Math.round(Math.min(...now.controls.map((k) => Math.min(k.w, k.h))));
  if (shots) {
    await mkdir(shots, { recursive: true });
    await page.screenshot({ path: join(shots, `${where.replace(/ /g, '-')}-${now.page.width}x${now.page.height}.png`) });
  }
  return now;
}

async function openPage(browser, viewport, problems) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => problems.push(`page error: ${e}`));
  page.on('console', (m) => {
    // Headless chromium, fullscreen in an upright phone's emulation, takes a touch on the canvas
    // as one that may scroll and refuses the game's preventDefault with this line (the canvas has
    // touch-action: none, so nothing scrolls either way); not seen without fullscreen or in
    // landscape.
    if (/^Ignored attempt to cancel a touchstart event with cancelable=false/.test(m.text())) return;
    if (m.type() === 'error' || m.type() === 'warn' || m.type() === 'warning') problems.push(`console ${m.type()} (${phase}): ${m.text()}`);
  });
  await page.setViewport(viewport);
  return page;
}

async function load(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.ivMarks && Module.ivMarks.firstFrameMs > 0, { timeout: 30000 });
  return page.evaluate(() => Module.ivMarks.firstFrameMs);
}

// From the menu to a battle of level 1, by taps; checks each screen's controls on the way.
async function toBattle(page, where, seen) {
  const menu = await waitFor(page, 'the main menu', (s) => s.scene === '1_Menu', 30);
  await waitFor(page, 'the menu to settle', (s) => s.game_seconds >= menu.game_seconds + 2, 10);
  await checkTargets(page, `menu ${where}`, seen);
  await tap(page, 'OnePlayerButton');
  const levels = await waitFor(page, 'level selection', (s) => s.scene === '2_SelectLevel', 10);
  await waitFor(page, 'level selection to settle', (s) => s.game_seconds >= levels.game_seconds + 1, 10);
  const select = await checkTargets(page, `level selection ${where}`, seen);
  // Level 1 is selected when the screen opens: where its button is off the page (reported
  // above), Enter plays it, so the battle is still reached.
  const first = middle(await control(page, '1'));
  if (first.x >= 0 && first.y >= 0 && first.x <= select.page.width && first.y <= select.page.height) await tap(page, '1');
  else await page.keyboard.press('Enter');
  const battle = await waitFor(page, 'the battle with the tank', (s) => s.scene === '3_Game' && s.player, 15);
  await sleep(500);
  return battle;
}

// Holds the pad's up arm: the tank drives up the field.
async function driveUp(page, from) {
  const pad = middle(await control(page, 'PadUp'));
  await page.touchscreen.touchStart(pad.x, pad.y);
  await sleep(1200);
  const moved = await state(page);
  await page.touchscreen.touchEnd();
  if (!(moved.player && moved.player.y > from.player.y + 0.5))
    fail(`the tank did not move up with the pad held: from ${JSON.stringify(from.player)} to ${JSON.stringify(moved.player)}`);
  return { from: from.player.y, to: +moved.player.y.toFixed(2) };
}

// Types a name in the settings' text box and saves it.
async function saveName(page, name) {
  await tap(page, 'SettingsButton');
  await tap(page, 'NickInputField');
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'text-entry', { timeout: 5000 })
    .catch(() => fail('a tap on the name field did not put the page\'s text box in focus'));
  await page.evaluate(() => document.getElementById('text-entry').select());
  await page.keyboard.type(name);
  await page.waitForFunction((n) => Module.ivTextEntryState && Module.ivTextEntryState.text === n, { timeout: 5000 }, name)
    .catch(() => fail(`the name ${name} did not reach the game's field`));
  await tap(page, 'SaveButton');
  await gone(page, 'SaveButton');
}

// Every other screen and dialog a player meets, held one way (a tester's profile, so the battle
// has the tester console too): the shop, the two-player screen and its online page (no play
// server: it says so), the construction editor and its CLEAR question, the battle with the
// console, a consumable's rewarded video, the pause (with its interstitial when one comes), and
// the tally after EXIT LEVEL. Each is checked for a finger's targets (and saved with --shots).
async function everyScreen(page, where, seen) {
  const menu = await waitFor(page, 'the main menu', (s) => s.scene === '1_Menu', 30);
  await waitFor(page, 'the menu to settle', (s) => s.game_seconds >= menu.game_seconds + 2.5, 10);
  // Counted in frames, which run on while the battle stands (its game time does not).
  const settle = async (seconds) => {
    const from = await state(page);
    await waitFor(page, 'the screen to settle', (s) => s.frames >= from.frames + seconds * 60, 20);
  };

  await tap(page, 'ShopButton');
  await oneOf(page, ['TabCoins']);
  await settle(0.8);
  await checkTargets(page, `shop ${where}`, seen);
  await page.keyboard.press('Escape');
  await gone(page, 'TabCoins');

  await tap(page, 'TwoPlayersButton');
  await oneOf(page, ['SameScreenButton']);
  await settle(1);
  await checkTargets(page, `two players ${where}`, seen);
  await tap(page, 'OnlineButton');
  await oneOf(page, ['OnlineBackButton']);
  await settle(1);
  await checkTargets(page, `online ${where}`, seen);
  await tap(page, 'OnlineBackButton');
  await oneOf(page, ['SameScreenButton']);
  await tap(page, 'BackButton');
  await waitFor(page, 'the menu again', (s) => s.scene === '1_Menu', 10);
  await settle(2);

  await tap(page, 'ConstructionButton');
  await oneOf(page, ['Clear']);
  await settle(1);
  await checkTargets(page, `editor ${where}`, seen);
  await tap(page, 'Clear');
  await oneOf(page, ['ButtonNo']);
  await settle(0.5);
  await checkTargets(page, `clear question ${where}`, seen);
  await tap(page, 'ButtonNo');
  await gone(page, 'ButtonNo');
  await tap(page, 'Menu');
  await waitFor(page, 'the menu from the editor', (s) => s.scene === '1_Menu', 10);
  await settle(2);

  await tap(page, 'OnePlayerButton');
  await waitFor(page, 'level selection', (s) => s.scene === '2_SelectLevel', 10);
  await settle(1);
  await tap(page, '1');
  await waitFor(page, 'the battle', (s) => s.scene === '3_Game' && s.player, 15);
  await oneOf(page, ['WinButton']);
  await settle(2.5);  // the pause answers from 2 s into the level
  await checkTargets(page, `tester console ${where}`, seen);
  await tap(page, 'BonusPanel_Star');
  await oneOf(page, ['AdClose']);
  await settle(0.5);
  await closeAd(page, `rewarded video ${where}`, seen);
  await settle(0.6);
  await tap(page, 'GameMenuButton');
  if ((await oneOf(page, ['ContinueButton', 'AdClose'])) === 'AdClose') {
    await settle(0.5);
    await closeAd(page, `interstitial ${where}`, seen);
    await oneOf(page, ['ContinueButton']);
  }
  await settle(0.5);
  await checkTargets(page, `pause ${where}`, seen);
  await tap(page, 'ExitButton');
  const tally = async () => (await state(page)).scene === '4_Score';
  const until = Date.now() + 30000;
  while (!(await tally()) && Date.now() < until) {
    const now = await controls(page);
    if (now.controls.some((k) => k.name === 'AdClose')) await closeAd(page, `interstitial ${where}`, seen);
    await sleep(200);
  }
  await oneOf(page, ['ButtonMenu'], 20);
  await settle(3);  // the rows counted up and the total shown
  await checkTargets(page, `tally ${where}`, seen);
}

// The page where IndexedDB is missing or fails to open: the game plays, and says so once.
async function withoutLastingStorage(browser, url, how, viewport = LANDSCAPE) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument((how) => {
    if (how === 'missing') Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
    else {
      indexedDB.open = function () {
        const request = { error: new DOMException('refused by the test', 'UnknownError'), result: null };
        setTimeout(() => { if (request.onerror) request.onerror({ target: request, preventDefault() {} }); }, 10);
        return request;
      };
    }
  }, how);
  try {
    await load(page, url);
    await waitFor(page, `the menu with IndexedDB ${how}`, (s) => s.scene === '1_Menu', 30);
    const notice = await page.evaluate(() => ({
      notices: Module.ivMarks.notices, storage: Module.ivMarks.storage,
      shown: getComputedStyle(document.getElementById('notice')).display !== 'none',
      text: document.getElementById('notice-text').textContent }));
    if (notice.storage !== 'memory' || notice.notices.length !== 1 || !notice.shown || !/will not be kept/.test(notice.text))
      fail(`with IndexedDB ${how}, the player was not told once that progress is not kept: ${JSON.stringify(notice)}`);
    if (errors.length) fail(`with IndexedDB ${how}, the page failed: ${errors.join(' | ')}`);
    if (shots) await sleep(2500);  // the menu in place under the notice
    if (shots) await page.screenshot({ path: join(shots, `notice-indexeddb-${how}-${viewport.width}x${viewport.height}.png`) });
    return notice.text;
  } finally {
    await context.close();
  }
}

async function audit(browser, url, port) {
  // Lighthouse's phone on its slow 4G link (simulated), with a CPU of a fixed speed whatever else
  // this machine is doing (phone-cpu.mjs).
  const { lhr, phone } = await auditAsPhone(browser, url, port,
                                            { onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'] });
  const scores = Object.fromEntries(Object.entries(lhr.categories).map(([k, c]) => [k, Math.round(c.score * 100)]));
  const failing = Object.values(lhr.audits).filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode === 'binary')
    .map((a) => a.id);
  const ms = (id) => Math.round(lhr.audits[id].numericValue);
  const lcp = lhr.audits['largest-contentful-paint-element']?.details?.items?.[0]?.items?.[0]?.node;
  return { scores, failing, fcpMs: ms('first-contentful-paint'), lcpMs: ms('largest-contentful-paint'),
           speedIndexMs: ms('speed-index'), tbtMs: ms('total-blocking-time'), ttiMs: ms('interactive'),
           lcpElement: lcp ? lcp.snippet : null, phone };
}

async function main() {
  const profile = await mkdtemp(join(tmpdir(), 'ironvale-chromium-'));
  let server = await startServer(site, 0);
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/index.html`;
  const debugPort = 9300 + (process.pid % 500);
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: profile,
                                           args: [...chromiumArgs(), `--remote-debugging-port=${debugPort}`] });
  const result = { targetsMinCss: {} };
  const problems = [];
  try {
    const page = await openPage(browser, LANDSCAPE, problems);
    result.firstFrameMs = Math.round(await load(page, url));
    result.marks = await page.evaluate(() => ({ dataRead: Math.round(Module.ivMarks.dataReadMs),
                                                 runtime: Math.round(Module.ivMarks.runtimeMs) }));
    if ((await page.evaluate(() => Module.ivSoundState())) === 'running') fail('the sound started before any touch');

    // A page cannot quit, and this one names no store page: neither button is offered.
    const menu = await waitFor(page, 'the main menu', (s) => s.scene === '1_Menu', 30);
    await waitFor(page, 'the menu to settle', (s) => s.game_seconds >= menu.game_seconds + 3, 10);
    const offered = (await controls(page)).controls.map((k) => k.name);
    if (offered.includes('QuitButton') || offered.includes('RateButton')) fail(`the page offers ${offered.join(', ')}`);
    // The menu's shop button gives its free coin at a tap; the profile keeps it.
    await tap(page, 'ShopButton');
    const coin = await waitFor(page, 'the free coin', (s) => s.profile && s.profile.coins === 1, 10);
    // The first touch starts the sound, as browsers allow it only then, and asks for the screen.
    await page.waitForFunction(() => Module.ivSoundState() === 'running', { timeout: 5000 })
      .catch(() => fail('the sound did not start with the first touch'));
    result.fullscreen = await page.evaluate(() => !!document.fullscreenElement);
    if (!result.fullscreen) fail('the first tap on a phone did not take the whole screen');
    // The shop opens over the menu a second later; the keyboard's Escape closes it. Waits are in
    // the game's time, so a slow machine only makes them longer.
    const gameTime = (what, seconds, from) =>
      waitFor(page, what, (s) => s.game_seconds >= from.game_seconds + seconds, 30);
    const shopOpen = await gameTime('the shop', 1.5, coin);
    if (shots) {
      await mkdir(shots, { recursive: true });
      await page.screenshot({ path: join(shots, 'shop-landscape-844x390.png') });
    }
    await page.keyboard.press('Escape');
    await gameTime('the shop to close', 0.8, shopOpen);

    phase = 'landscape battle';
    const battle = await toBattle(page, 'landscape', result.targetsMinCss);
    await checkTargets(page, 'battle landscape', result.targetsMinCss);
    result.tankMoved = await driveUp(page, battle);
    result.wakeLock = await page.evaluate(() => Module.ivWakeLocked());
    if (!result.wakeLock) fail('the screen is not kept awake in the battle');

    if (shots) {
      await mkdir(shots, { recursive: true });
      await page.screenshot({ path: join(shots, 'battle-landscape-844x390.png') });
    }

    // A battle of battleSeconds, driven with the keyboard and the fire button, timed by the page.
    await page.evaluate(() => Module.ccall('ironvale_reset_frame_times', null, [], []));
    const fire = middle(await control(page, 'Fire'));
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
    phase = 'hidden and shown';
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

    // The first visit sent each file once, the service worker's copy included.
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.active && navigator.serviceWorker.controller);
    }, { timeout: 20000 }).catch(() => fail('no service worker controls the page'));
    const twice = [...server.sent].filter(([, e]) => e.bodies > 1).map(([path]) => path);
    if (twice.length) fail(`the first visit sent these files more than once: ${twice.join(', ')}`);
    result.firstVisitBytes = [...server.sent.values()].reduce((n, e) => n + e.bytes, 0);

    // Every write is already on its way to IndexedDB; a reload finds the coin, from the copy.
    await page.waitForFunction(() => Module.ivMarks.flushes > 0 && !Module.ivMarks.saving, { timeout: 10000 });
    server.sent.clear();
    result.reloadFirstFrameMs = Math.round(await load(page, url));
    const again = await waitFor(page, 'the profile after the reload', (s) => s.profile, 30);
    if (again.profile.coins !== 1) fail(`the coin was not kept across the reload: ${JSON.stringify(again.profile)}`);
    result.profileKept = again.profile;
    const asked = [...server.sent.keys()].filter((p) => p !== '/sw.js');
    result.reloadBytes = [...server.sent.values()].reduce((n, e) => n + e.bytes, 0);
    if (asked.length || result.reloadBytes >= 20 * 1024)
      fail(`a repeat visit fetched ${asked.join(', ') || `${result.reloadBytes} bytes`} from the network`);

    // With the server gone, the service worker's copy still starts the game, with the profile.
    server.close();
    server.closeAllConnections();
    result.offlineFirstFrameMs = Math.round(await load(page, url));
    const offline = await waitFor(page, 'the profile offline', (s) => s.profile, 30);
    if (offline.profile.coins !== 1) fail(`offline, the profile lost its coin: ${JSON.stringify(offline.profile)}`);
    server = await startServer(site, port);
    await page.close();

    // A name typed in the page's text box is the game's; saved and closed at once, it is kept.
    phase = 'typing a name';
    const settings = await openPage(browser, LANDSCAPE, problems);
    await load(settings, url);
    await waitFor(settings, 'the main menu', (s) => s.scene === '1_Menu', 30);
    await sleep(2500);
    await tap(settings, 'SettingsButton');
    await sleep(800);
    await checkTargets(settings, 'settings landscape', result.targetsMinCss);
    await tap(settings, 'NickInputField');
    await settings.waitForFunction(() => document.activeElement && document.activeElement.id === 'text-entry', { timeout: 5000 })
      .catch(() => fail('a tap on the name field did not put the page\'s text box in focus (no phone keyboard)'));
    await settings.keyboard.type('Ace 7');
    await settings.waitForFunction(() => Module.ivTextEntryState && Module.ivTextEntryState.text === 'Ace 7', { timeout: 5000 })
      .catch(async () => fail(`the typed name did not reach the game's field: ${JSON.stringify(await settings.evaluate(() => Module.ivTextEntryState))}`));
    // A slow phone's closing tab: its main thread stays busy after the page's own page-hide
    // work, so the answers to the page's writes come back only once it is gone (a write that
    // waits for them is lost).
    await settings.evaluate((ms) => {
      const busy = () => { const end = performance.now() + ms; while (performance.now() < end); };
      window.addEventListener('pagehide', busy);
      document.addEventListener('visibilitychange', busy);
    }, 300);
    await tap(settings, 'SaveButton');
    // The game took the press when its panel closed; the tab closes straight after, long before
    // the profile's one-second save tick.
    await settings.waitForFunction(() => !JSON.parse(Module.ccall('ironvale_controls_json', 'string', [], []))
      .controls.some((k) => k.name === 'SaveButton'), { timeout: 5000, polling: 'raf' })
      .catch(() => fail('SAVE did not close the settings'));
    await settings.close({ runBeforeUnload: false });
    const reopened = await openPage(browser, LANDSCAPE, problems);
    await load(reopened, url);
    await waitFor(reopened, 'the main menu', (s) => s.scene === '1_Menu', 30);
    await sleep(2500);
    await tap(reopened, 'SettingsButton');
    await reopened.waitForFunction(() => Module.ivTextEntryState && Module.ivTextEntryState.text === 'Ace 7', { timeout: 5000 })
      .catch(async () => fail(`the name saved just before the tab closed was lost: ${JSON.stringify(await reopened.evaluate(() => Module.ivTextEntryState))}`));
    result.nameKept = 'Ace 7';
    await reopened.close();

    // Held upright: the picture turns, the field fills the width, the pad drives the tank.
    phase = 'portrait battle';
    const upright = await openPage(browser, PORTRAIT, problems);
    await load(upright, url);
    // The settings laid out upright, a finger's size each, then closed again with SAVE.
    await waitFor(upright, 'the main menu upright', (s) => s.scene === '1_Menu', 30);
    await sleep(2500);
    await tap(upright, 'SettingsButton');
    await sleep(800);
    await checkTargets(upright, 'settings portrait', result.targetsMinCss);
    await tap(upright, 'SaveButton');
    await upright.waitForFunction(() => !JSON.parse(Module.ccall('ironvale_controls_json', 'string', [], []))
      .controls.some((k) => k.name === 'SaveButton'), { timeout: 5000, polling: 'raf' })
      .catch(() => fail('SAVE did not close the settings upright'));
    const uprightBattle = await toBattle(upright, 'portrait', result.targetsMinCss);
    const layout = await checkTargets(upright, 'battle portrait', result.targetsMinCss);
    if (layout.width !== 540 || layout.height !== 960) fail(`upright, the picture is ${layout.width} x ${layout.height}`);
    result.portraitFieldShare = +(layout.field.w / layout.page.width).toFixed(3);
    if (!(result.portraitFieldShare >= 0.9)) layoutProblems.push(`upright, the field spans ${result.portraitFieldShare} of the width`);
    result.portraitTankMoved = await driveUp(upright, uprightBattle);
    if (shots) await upright.screenshot({ path: join(shots, 'battle-portrait-390x844.png') });
    await upright.close();

    // Every other screen, each way a phone is held, with a tester's profile.
    phase = 'every screen';
    const tester = await openPage(browser, LANDSCAPE, problems);
    await load(tester, url);
    await waitFor(tester, 'the main menu', (s) => s.scene === '1_Menu', 30);
    await sleep(2500);
    await saveName(tester, 'ProbeKit');
    await everyScreen(tester, 'landscape', result.targetsMinCss);
    await tester.close();
    const testerUpright = await openPage(browser, PORTRAIT, problems);
    await load(testerUpright, url);
    await everyScreen(testerUpright, 'portrait', result.targetsMinCss);
    await testerUpright.close();

    if (problems.length) fail(`the page reported problems: ${problems.join(' | ')}`);
    if (layoutProblems.length) fail(`layout for a finger: ${layoutProblems.join(' | ')}`);

    result.withoutIndexedDB = await withoutLastingStorage(browser, url, 'missing');
    await withoutLastingStorage(browser, url, 'failing');
    await withoutLastingStorage(browser, url, 'missing', PORTRAIT);

    if (lighthouse) {
      result.lighthouse = await audit(browser, url, debugPort);
      const short = Object.entries(result.lighthouse.scores).filter(([k, v]) => k !== 'performance' && v < 100);
      if (short.length) fail(`Lighthouse: ${JSON.stringify(result.lighthouse)}`);
    }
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
