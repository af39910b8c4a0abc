// The page and a desktop game play online against a local play server (scripts/web-test runs it;
// everything talks to 127.0.0.1 only). The page is driven as a player would drive it: the name
// and the server's address typed in the settings, ONLINE, ACCEPT on the desktop player's friend
// request, START in the invitation box. The desktop side is a headless game whose bot asks for
// the friendship, invites (`--invite`) and plays.
//
// 1. A battle to the tally: both games must reach it on the same frame with the match's seed,
//    every state hash check equal (the server ends a match at the first pair that differs).
//    Midway the desktop game is stopped (SIGSTOP) for a moment: the page must say "WAITING FOR
//    Ann"; then the page's player leaves the level (pause, EXIT LEVEL), which takes both to the
//    tally. Starting the battle must add no listener to the page.
// 2. A battle whose desktop game is killed: the page waits, then (the server's rejoin time is
//    short here) shows the match's end, and a tap takes it back to the online page.
// The screens are saved as PNGs (--shots DIR, default the temporary folder, kept with --keep) in
// both shapes: online-friend-request, online-invitation, online-waiting, online-tally,
// online-ended (each -wide and -tall).
//
//   node tests/web/online-battle.mjs [--site build-web/site] [--game build/ironvale]
//                                    [--server build/server/ironvale-server] [--seed N]
//                                    [--seconds S] [--shots DIR] [--keep]
import { spawn } from 'node:child_process';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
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
const game = option('--game', join(here, '../../build/ironvale'));
const serverBinary = option('--server', join(here, '../../build/server/ironvale-server'));
const seed = Number(option('--seed', '3'));
const limitSeconds = Number(option('--seconds', '150'));
const WIDE = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const TALL = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const fail = (why) => { throw new Error(why); };

async function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

async function pageJson(page, fn) {
  return page.evaluate((f) => JSON.parse(Module.ccall(f, 'string', [], [])), fn);
}

async function waitUntil(what, seconds, probe) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const last = await probe().catch(() => null);
    if (last) return last;
    await sleep(100);
  }
  fail(`timed out after ${seconds} s waiting for ${what}`);
}

// A control of the screen now by name, its middle in CSS pixels of the page; null when absent.
async function controlAt(page, name) {
  return page.evaluate((n) => {
    const c = JSON.parse(Module.ccall('ironvale_controls_json', 'string', [], []));
    const k = c.controls.find((x) => x.name === n);
    if (!k) return null;
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { x: b.left + (k.x + k.w / 2) * b.width / c.width, y: b.top + (k.y + k.h / 2) * b.height / c.height };
  }, name);
}

async function tap(page, name, seconds = 20) {
  const p = await waitUntil(`the control ${name}`, seconds, () => controlAt(page, name));
  await page.touchscreen.touchStart(p.x, p.y);
  await sleep(120);
  await page.touchscreen.touchEnd();
  await sleep(300);
}

async function typeInto(page, field, text) {
  // A tap on a second field while the first is still being edited only ends that edit.
  let focused = false;
  for (let i = 0; i < 3 && !focused; ++i) {
    await tap(page, field);
    focused = await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'text-entry' &&
                                         Module.ivTextEntryState && Module.ivTextEntryState.text === '', { timeout: 2000 })
      .then(() => true, () => false);
  }
  if (!focused) fail(`a tap on ${field} did not focus the page's text box: ${JSON.stringify(await page.evaluate(() => Module.ivTextEntryState))}`);
  await page.keyboard.type(text);
  await page.waitForFunction((t) => Module.ivTextEntryState && Module.ivTextEntryState.text === t, { timeout: 5000 }, text)
    .catch(async () => fail(`${field} holds ${JSON.stringify(await page.evaluate(() => Module.ivTextEntryState))}, not "${text}"`));
}

function run(command, argv, name) {
  const child = spawn(command, argv, { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '', err = '';
  child.stdout.on('data', (d) => { out += d; });
  child.stderr.on('data', (d) => { err += d; });
  const done = new Promise((resolve) => child.on('close', (code, signal) => resolve({ code, signal, out, err })));
  child.on('error', (e) => fail(`${name} did not start: ${e.message}`));
  return { child, done };
}

// The page's online battle now (null before one started).
const online = (page) => pageJson(page, 'ironvale_online_json');

// The screen in both shapes: the page is turned tall (or wide) and back for the second picture.
async function shoot(page, shots, name) {
  await page.screenshot({ path: join(shots, `${name}-wide.png`) });
  await page.setViewport(TALL);
  await sleep(600);
  await page.screenshot({ path: join(shots, `${name}-tall.png`) });
  await page.setViewport(WIDE);
  await sleep(300);
}

// What the page has installed as listeners so far, counted by a wrapper put in before its script.
const listeners = (page) => page.evaluate(() => window.ivListenersAdded);

async function main() {
  const folder = await mkdtemp(join(tmpdir(), 'ironvale-online-'));
  const shots = option('--shots', folder);
  await mkdir(shots, { recursive: true });
  const port = await freePort();
  const url = `ws://127.0.0.1:${port}/`;
  // A short rejoin time, so the killed desktop game's match ends within the test.
  const server = run(serverBinary, ['--listen', `127.0.0.1:${port}`, '--store', join(folder, 'server.db'),
                                    '--game', game, '--rejoin-seconds', '4'], 'the play server');
  const site_ = await startServer(site, 0);
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true,
                                           userDataDir: join(folder, 'chromium'), args: chromiumArgs() });
  const desktops = [];
  const desktop = (extra) => {
    const d = run(game, ['--headless', '--play-server', url, '--nick', 'Ann', '--invite', 'Bee', '--autoplay',
                         '--level', '1', '--seed', String(seed), '--data-dir', join(folder, 'desktop'),
                         '--online-seconds', String(limitSeconds), ...extra], 'the desktop game');
    desktops.push(d);
    return d;
  };
  const started = Date.now();
  try {
    await sleep(500);
    const page = await browser.newPage();
    page.on('pageerror', (e) => console.error(`page error: ${e}`));
    await page.evaluateOnNewDocument(() => {
      window.ivListenersAdded = 0;
      const add = EventTarget.prototype.addEventListener;
      // The page's own targets (a wake lock's sentinel, new with each lock, is not one).
      EventTarget.prototype.addEventListener = function (...a) {
        if (this === window || this === document || this instanceof Element) window.ivListenersAdded++;
        return add.apply(this, a);
      };
    });
    await page.setViewport(WIDE);
    await page.goto(`http://127.0.0.1:${site_.address().port}/index.html`, { waitUntil: 'load' });
    await waitUntil('the main menu', 30, async () => (await pageJson(page, 'ironvale_state_json')).scene === '1_Menu');
    await sleep(2500);

    // The player's name and the server's address, typed in the settings and saved.
    await tap(page, 'SettingsButton');
    await typeInto(page, 'NickInputField', 'Bee');
    await typeInto(page, 'PlayServerInputField', url);
    await tap(page, 'SaveButton');
    await tap(page, 'TwoPlayersButton');
    await tap(page, 'OnlineButton');

    // ---- 1: a battle to the tally, with a pause of the desktop game on the way -----------------
    const first = desktop([]);
    await waitUntil('the friend request', 60, () => controlAt(page, 'AcceptButton'));
    await shoot(page, shots, 'online-friend-request');
    await tap(page, 'AcceptButton', 60);
    await waitUntil('the invitation box', 60, () => controlAt(page, 'ButtonStart'));
    await sleep(500);
    await shoot(page, shots, 'online-invitation');
    const beforeBattle = await listeners(page);
    await page.evaluate(() => Module.ccall('ironvale_reset_frame_times', null, [], []));
    await tap(page, 'ButtonStart', 5);
    const playing = await waitUntil('the page\'s online battle', 30, async () => {
      const j = await online(page);
      return j && j.playing && j.online.frames_run > 300 ? j : null;
    });
    const battleListeners = (await listeners(page)) - beforeBattle;
    // The frames from START to the battle's fifth second: the making of its engine and its first
    // scenes among them.
    const frames = await pageJson(page, 'ironvale_state_json');
    const startFrames = { count: frames.frameCount, median_ms: frames.frameMedianMs, p99_ms: frames.frameP99Ms,
                          worst_ms: frames.frameWorstMs, engine_ms: playing.start_ms };
    console.error(`online battle: the page plays side ${playing.online.side}; frames from START on: ${JSON.stringify(startFrames)}; ` +
                  `${battleListeners} listeners added since START`);
    if (battleListeners !== 0) fail(`starting the battle added ${battleListeners} listeners to the page`);

    first.child.kill('SIGSTOP');
    const waiting = await waitUntil('WAITING FOR Ann on the page', 10, async () => {
      const j = await online(page);
      return j && j.online.notice === 'WAITING FOR Ann' ? j : null;
    });
    await shoot(page, shots, 'online-waiting');
    first.child.kill('SIGCONT');
    await waitUntil('the battle going on', 10, async () => {
      const j = await online(page);
      return j && j.online.frames_run > waiting.online.frames_run + 60 ? j : null;
    });
    // The page's player leaves the level: both games go to the tally on the same frame.
    await tap(page, 'GameMenuButton');
    await tap(page, 'ExitButton');
    const firstEnd = await Promise.race([first.done, sleep(limitSeconds * 1000).then(() => null)]);
    if (!firstEnd) fail(`the desktop game did not finish within ${limitSeconds} s`);
    if (firstEnd.code !== 0) fail(`the desktop game ended with status ${firstEnd.code}: ${firstEnd.err}`);
    const line = JSON.parse(firstEnd.out.trim().split('\n').pop());
    const browserEnd = await waitUntil('the page\'s battle at its tally', 60, async () => {
      const j = await online(page);
      return j && j.state && j.state.scene === '4_Score' ? j : null;
    });
    await sleep(500);
    await shoot(page, shots, 'online-tally');
    const d = line.online, b = browserEnd.online;
    const result = { seed, frames: d.frames_run, hash_checks: d.hashes_sent,
                     desktop: { seed: d.seed, waited: d.frames_waited, delay: d.input_delay },
                     browser: { seed: b.seed, waited: b.frames_waited, delay: b.input_delay, start_ms: browserEnd.start_ms } };
    console.log(JSON.stringify(result));
    // The hashes read here are of different moments (the desktop stops at the tally's first
    // frame, the page's tally runs on), so the battle's figures are compared.
    if (!d.reached_tally || !b.reached_tally) fail(`a game did not reach the tally: ${JSON.stringify(result)}`);
    if (d.frames_run !== b.frames_run || d.hashes_sent !== b.hashes_sent)
      fail(`the two games ran different battles: ${JSON.stringify(result)}`);
    if (d.seed !== seed || b.seed !== seed) fail(`the battles were not made with seed ${seed}: ${JSON.stringify(result)}`);
    if (d.hashes_sent < 5) fail(`too short a battle to compare: ${JSON.stringify(result)}`);
    if (b.frames_waited === 0) fail('the page never waited while the desktop game was stopped');
    await tap(page, 'ButtonMenu');
    await waitUntil('the online page again', 20, async () => !(await online(page)).playing && await controlAt(page, 'SearchButton'));

    // ---- 2: the desktop game is killed mid-battle: the page waits, then shows the end -------
    const second = desktop(['--seed', String(seed + 1)]);
    await tap(page, 'ButtonStart', 60);
    const again = await waitUntil('the second battle', 30, async () => {
      const j = await online(page);
      return j && j.playing && j.online.frames_run > 120 ? j : null;
    });
    second.child.kill('SIGKILL');
    await second.done;
    const ended = await waitUntil('the end of the match on the page', 30, async () => {
      const j = await online(page);
      return j && j.online.notice.includes('did not come back') ? j : null;
    });
    await shoot(page, shots, 'online-ended');
    if (ended.online.seed !== seed + 1) fail(`the second battle's seed is ${ended.online.seed}, not ${seed + 1}`);
    const field = await page.evaluate(() => { const b = document.getElementById('canvas').getBoundingClientRect(); return { x: b.left + b.width / 2, y: b.top + b.height / 2 }; });
    await page.mouse.click(field.x, field.y);
    await waitUntil('the online page after the ended match', 10, async () => !(await online(page)).playing && await controlAt(page, 'SearchButton'));
    console.error(`online battle: browser and desktop played ${d.frames_run} frames (seed ${seed}) to the tally with ` +
                  `${d.hashes_sent} equal hash checks; the page waited ${b.frames_waited} frames for the stopped game; ` +
                  `the killed game's match ended after frame ${ended.online.frames_run}: "${ended.online.notice}"; ` +
                  `screens in ${shots}; ${Math.round((Date.now() - started) / 1000)} s`);
  } finally {
    for (const d of desktops) { d.child.kill('SIGCONT'); d.child.kill('SIGTERM'); }
    server.child.kill('SIGTERM');
    await browser.close().catch(() => {});
    site_.close();
    site_.closeAllConnections();
    if (!args.includes('--keep')) await rm(folder, { recursive: true, force: true });
    else console.error(`kept ${folder}`);
  }
}

main().then(() => process.exit(0), (e) => { console.error(`online battle test failed: ${e.message}`); process.exit(1); });
