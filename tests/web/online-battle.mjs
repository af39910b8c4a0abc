// By hand: a browser and a desktop game play one online battle against a local play server, and
// both must reach the tally with their state hashes equal at every check. The page is driven as a player would drive it: the name
// and the server's address typed in the settings, ONLINE, ACCEPT on the desktop player's friend
// request, START in the invitation box. The desktop side is a headless game with a bot that asks
// for the friendship and invites (`--invite`). Everything talks to 127.0.0.1 only. --upright
// holds the phone upright (390 x 844); --shots DIR saves the friend request and the invitation
// box, each with its controls' smallest side in CSS pixels (44 at least, as every screen's).
//
//   node tests/web/online-battle.mjs [--site build-web/site] [--game build/ironvale]
//                                    [--server build/server/ironvale-server] [--seed N] [--seconds S]
//                                    [--upright] [--shots DIR]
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
const limitSeconds = Number(option('--seconds', '300'));
const shots = option('--shots', '');
const PHONE = args.includes('--upright') ? { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }
                                         : { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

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
  let last = null;
  while (Date.now() < until) {
    last = await probe().catch(() => null);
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

// With --shots: the screen saved as NAME-WxH.png once `name` is on it; fails on a control under
// 44 CSS pixels either way.
async function shot(page, where, name) {
  if (!shots) return;
  await waitUntil(`the control ${name}`, 60, () => controlAt(page, name));
  await sleep(600);
  const small = await page.evaluate(() => {
    const c = JSON.parse(Module.ccall('ironvale_controls_json', 'string', [], []));
    const s = document.getElementById('canvas').getBoundingClientRect().width / c.width;
    return c.controls.filter((k) => Math.min(k.w, k.h) * s < 43.5).map((k) => k.name);
  });
  await mkdir(shots, { recursive: true });
  await page.screenshot({ path: join(shots, `${where}-${PHONE.width}x${PHONE.height}.png`) });
  if (small.length) fail(`${where}: under 44 CSS px: ${small.join(', ')}`);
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
  const done = new Promise((resolve) => child.on('close', (code) => resolve({ code, out, err })));
  child.on('error', (e) => fail(`${name} did not start: ${e.message}`));
  return { child, done };
}

async function main() {
  const folder = await mkdtemp(join(tmpdir(), 'ironvale-online-'));
  const port = await freePort();
  const url = `ws://127.0.0.1:${port}/`;
  const server = run(serverBinary, ['--listen', `127.0.0.1:${port}`, '--store', join(folder, 'server.db'), '--game', game], 'the play server');
  const site_ = await startServer(site, 0);
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true,
                                           userDataDir: join(folder, 'chromium'), args: chromiumArgs() });
  let desktop = null;
  const started = Date.now();
  try {
    await sleep(500);
    const page = await browser.newPage();
    page.on('pageerror', (e) => console.error(`page error: ${e}`));
    await page.setViewport(PHONE);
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

    // The desktop player asks for the friendship and invites once the page's player is online.
    desktop = run(game, ['--headless', '--play-server', url, '--nick', 'Ann', '--invite', 'Bee', '--autoplay',
                         '--level', '1', '--seed', String(seed), '--data-dir', join(folder, 'desktop'),
                         '--online-seconds', String(limitSeconds)], 'the desktop game');
    await shot(page, 'friend-request', 'AcceptButton');
    await tap(page, 'AcceptButton', 60);
    await shot(page, 'invitation', 'ButtonStart');
    await tap(page, 'ButtonStart', 60);
    const playing = await waitUntil('the browser\'s online battle', 30, async () => {
      const j = await pageJson(page, 'ironvale_online_json');
      return j && j.playing ? j : null;
    });
    console.error(`the browser plays side ${playing.online.side}`);
    await page.screenshot({ path: join(folder, 'browser-battle.png') });

    const desktopEnd = await Promise.race([desktop.done, sleep(limitSeconds * 1000).then(() => null)]);
    if (!desktopEnd) fail(`the desktop game did not finish within ${limitSeconds} s`);
    if (desktopEnd.code !== 0) fail(`the desktop game ended with status ${desktopEnd.code}: ${desktopEnd.err}`);
    const line = JSON.parse(desktopEnd.out.trim().split('\n').pop());
    const browserEnd = await waitUntil('the browser\'s battle at its tally', 60, async () => {
      const j = await pageJson(page, 'ironvale_online_json');
      return j && j.state && j.state.scene === '4_Score' ? j : null;
    });
    await page.screenshot({ path: join(folder, 'browser-tally.png') });
    const result = {
      seed, seconds: Math.round((Date.now() - started) / 1000),
      desktop: { hash: line.state_hash, scene: line.scene, online: line.online },
      browser: { hash: browserEnd.state.state_hash, scene: browserEnd.state.scene, online: browserEnd.online },
    };
    console.log(JSON.stringify(result));
    // Each game sends its state hash every second and the server ends the match at the first two
    // that differ, so a battle both reach the tally of was equal at every check. The hashes read
    // here are of different moments (the desktop stops at the tally's first frame; the page is
    // read later, its tally still running), so only the battle's figures are compared.
    const d = result.desktop.online, b = result.browser.online;
    if (!d.reached_tally || !b.reached_tally) fail(`a game did not reach the tally: ${JSON.stringify(result)}`);
    if (d.frames_run !== b.frames_run || d.hashes_sent !== b.hashes_sent)
      fail(`the two games ran different battles: ${JSON.stringify(result)}`);
    console.error(`online battle: browser and desktop played ${d.frames_run} frames to the tally with ${d.hashes_sent} equal hash checks`);
  } finally {
    if (desktop) desktop.child.kill('SIGTERM');
    server.child.kill('SIGTERM');
    await browser.close().catch(() => {});
    site_.close();
    site_.closeAllConnections();
    if (!args.includes('--keep')) await rm(folder, { recursive: true, force: true });
    else console.error(`kept ${folder}`);
  }
}

main().then(() => process.exit(0), (e) => { console.error(`online battle test failed: ${e.message}`); process.exit(1); });
