// The desktop's recordings replayed in the browser: each recording in tests/data/replays/ (made by
// the desktop game's --record) is played back in headless chromium by the web build's replay
// page (index.html?replay, served on 127.0.0.1), a fresh page each, and must end on the frame and
// with the state hash the desktop recorded. The native builds replay the same files in their own
// tests, so one input gives one hash on g++, clang and wasm: what a battle between a browser and a
// desktop stands on. When one differs, the first frame whose hash differs is found by halving
// (the browser against the g++ build's `--replay FILE --frames N`, when build/ironvale is there).
//
//   node tests/web/replay-test.mjs [--site DIR] [RECORDING...]
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from './serve.mjs';
import { chromiumArgs, chromiumPath } from './chromium.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const args = process.argv.slice(2);
const take = (name) => {
  const i = args.indexOf(name);
  return i < 0 ? '' : args.splice(i, 2)[1];
};
const site = take('--site') || join(here, '../../build-web/site');
const folder = join(here, '../data/replays');
const recordings = args.length ? args
  : (await readdir(folder)).filter((f) => f.endsWith('.rec')).sort().map((f) => join(folder, f));

// The recording's closing line: the frame count and the hash the desktop ended on.
function recordedEnd(text) {
  const last = text.trim().split('\n').map((l) => JSON.parse(l)).find((j) => 'end' in j);
  if (!last || !last.state_hash) throw new Error('the recording has no closing line with a state hash');
  return last;
}

// The page's JSON line after the recording's frames, or after `upTo` frames when that is sooner.
async function replay(browser, url, text, upTo = Infinity) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e}`));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error: ${m.text()}`); });
  try {
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.ivMarks && Module.ivMarks.runtimeMs > 0, { timeout: 30000 });
    const start = (t) => page.evaluate((r) => JSON.parse(Module.ccall('ironvale_replay_start', 'string', ['string'], [r])), t);
    // A text that is no recording is refused with the line that is wrong, and the page still
    // takes the real one after it.
    const broken = await start(text.split('\n')[0] + '\n{"f":5,"held":["Jump"]}\n');
    if (broken.error !== 'recording: line 2: unknown key in held') throw new Error(`a broken recording gave ${JSON.stringify(broken)}`);
    const started = await start(text);
    if (!started.ok) throw new Error(`the page refused the recording: ${started.error}`);
    // Steps of a few seconds' frames, each one call, so the page never holds its thread for long.
    const last = await page.evaluate(async (most) => {
      for (let frames = 0; ;) {
        const s = JSON.parse(Module.ccall('ironvale_replay_step', 'string', ['number'], [Math.min(300, most - frames)]));
        frames = s.frames;
        if (s.done || frames >= most) return s;
        await new Promise((r) => setTimeout(r, 0));
      }
    }, upTo === Infinity ? Number.MAX_SAFE_INTEGER : upTo);
    if (problems.length) throw new Error(problems.join(' | '));
    return last;
  } finally {
    await page.close();
  }
}

// The first frame after which the browser's hash and the desktop's differ.
async function firstDifference(browser, url, file, text, end) {
  const game = join(here, '../../build/ironvale');
  if (!existsSync(game)) return 'unknown (build/ironvale is missing)';
  const desktop = (frames) => {
    const data = mkdtempSync(join(tmpdir(), 'ironvale-replay-'));
    try {
      const out = execFileSync(game, ['--headless', '--data-dir', data, '--replay', file, '--frames', String(frames)],
                               { encoding: 'utf8' });
      return JSON.parse(out.trim().split('\n').filter((l) => l.startsWith('{')).pop()).state_hash;
    } finally {
      rmSync(data, { recursive: true, force: true });
    }
  };
  let same = 0, differs = end.end;
  while (differs - same > 1) {
    const middle = Math.floor((same + differs) / 2);
    if ((await replay(browser, url, text, middle)).state_hash === desktop(middle)) same = middle;
    else differs = middle;
  }
  return differs;
}

async function main() {
  if (!recordings.length) throw new Error(`no recordings in ${folder}`);
  const profile = await mkdtemp(join(tmpdir(), 'ironvale-chromium-'));
  const server = await startServer(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html?replay`;
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: profile,
                                           args: chromiumArgs() });
  const failed = [];
  try {
    for (const file of recordings) {
      const text = await readFile(file, 'utf8');
      const end = recordedEnd(text);
      const last = await replay(browser, url, text);
      const same = last.replay_matches === true && last.frames === end.end && last.state_hash === end.state_hash;
      console.log(`replay: ${basename(file)}: ${last.frames} frames, ${last.state_hash} ` +
                  (same ? 'as recorded' : `DIFFERS from the recorded ${end.end} frames, ${end.state_hash}`));
      if (!same) {
        failed.push(basename(file));
        console.log(`replay: ${basename(file)}: the first frame that differs: ${await firstDifference(browser, url, file, text, end)}`);
      }
    }
  } finally {
    await browser.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }
  if (failed.length) throw new Error(`the browser's hashes differ from the desktop's for ${failed.join(', ')}`);
}

main().then(
  () => { console.log('replay test: passed'); },
  (e) => { console.error(`replay test: FAILED: ${e.message}`); process.exit(1); });
