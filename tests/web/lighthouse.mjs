// Lighthouse's mobile audit of the served page, a few times over: each run's scores, the timings
// its performance score is made of (each with its own score of 100 in brackets), the main
// thread's long tasks with what they were, and the phone's CPU slowdown (phone-cpu.mjs: set
// from this machine's speed just before each audit, so other work on the machine does not move
// the score; --lighthouse-slowdown keeps Lighthouse's own fixed 4, which a busy machine moves).
// A measurement, run by hand; the browser test makes one audit part of its checks.
//
//   node tests/web/lighthouse.mjs [--site DIR] [--runs N] [--lighthouse-slowdown]
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from './serve.mjs';
import { chromiumArgs, chromiumPath } from './chromium.mjs';
import { auditAsPhone } from './phone-cpu.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : fallback; };
const site = option('--site', join(here, '../../build-web/site'));
const runs = Math.max(1, Math.min(10, Number(option('--runs', '3'))));
const lighthouseSlowdown = args.includes('--lighthouse-slowdown');

async function main() {
  const { default: lighthouse } = await import('lighthouse');
  const server = await startServer(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const results = [];
  for (let i = 0; i < runs; ++i) {
    // A fresh profile each run: every audit is a first visit, as Lighthouse means it.
    const profile = await mkdtemp(join(tmpdir(), 'ironvale-lh-'));
    const debugPort = 9300 + ((process.pid + i) % 500);
    const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: profile,
                                             args: [...chromiumArgs(), `--remote-debugging-port=${debugPort}`] });
    try {
      const categories = { onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'] };
      const { lhr, phone } = lighthouseSlowdown
        ? { ...(await lighthouse(url, { port: debugPort, output: 'json', logLevel: 'error', ...categories })), phone: null }
        : await auditAsPhone(browser, url, debugPort, categories);
      const ms = (id) => `${Math.round(lhr.audits[id].numericValue)} (${Math.round(lhr.audits[id].score * 100)})`;
      const tasks = (lhr.audits['long-tasks'].details?.items || [])
        .map((t) => `${Math.round(t.startTime)}+${Math.round(t.duration)} ${t.url.split('/').pop()}`);
      results.push({
        scores: Object.fromEntries(Object.entries(lhr.categories).map(([k, c]) => [k, Math.round(c.score * 100)])),
        fcpMs: ms('first-contentful-paint'), lcpMs: ms('largest-contentful-paint'), speedIndexMs: ms('speed-index'),
        tbtMs: ms('total-blocking-time'), cls: +lhr.audits['cumulative-layout-shift'].numericValue.toFixed(3),
        ttiMs: ms('interactive'),
        longTasks: tasks,
        cpuSlowdown: lhr.configSettings.throttling.cpuSlowdownMultiplier,
        benchmarkIndex: Math.round(lhr.environment.benchmarkIndex),
        phone: phone || undefined,
      });
    } finally {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    }
  }
  server.close();
  for (const r of results) console.log(JSON.stringify(r));
  const perf = results.map((r) => r.scores.performance).sort((a, b) => a - b);
  console.log(`lighthouse: performance ${perf.join(', ')} (median ${perf[Math.floor(perf.length / 2)]})`);
}

main().catch((e) => { console.error(`lighthouse: FAILED: ${e.message}`); process.exit(1); });
