// The phone a Lighthouse audit simulates, the same whatever this machine is doing. Lighthouse
// makes its phone by multiplying the main thread's work, as observed on this machine, by a
// slowdown (4 by default); a machine busy with other work observes the same work as longer, so
// the same page scored 88 to 100 from one audit to the next. The slowdown is set instead from
// Lighthouse's own benchmark of this browser, run just before the audit: work the benchmark
// does in 1 / INDEX of a second on this machine now takes 1 / 1000 on the phone, the index
// Chrome's DevTools calibrates its mid-tier phone to (on a quiet desktop of index 4000 it is
// Lighthouse's 4).
import { pageFunctions } from 'lighthouse/core/lib/page-functions.js';

export const PHONE_BENCHMARK_INDEX = 1000;
// Lighthouse measures the machine again as its audit starts; an audit whose measure is this far
// from ours ran on a machine whose speed changed under it, and is made again.
const AGREEMENT = 0.2;
const TRIES = 3;

// { benchmarkIndex, cpuSlowdownMultiplier } for Lighthouse's `throttling` setting.
export async function phoneThrottling(browser) {
  const page = await browser.newPage();
  try {
    const benchmark = `(${pageFunctions.computeBenchmarkIndex.toString()})()`;
    await page.evaluate(benchmark);  // the first run warms the script engine up
    const index = await page.evaluate(benchmark);
    return { benchmarkIndex: Math.round(index), cpuSlowdownMultiplier: +Math.max(1, index / PHONE_BENCHMARK_INDEX).toFixed(2) };
  } finally {
    await page.close();
  }
}

// Lighthouse's mobile audit of `url` in `browser` (listening on debugging port `port`) as the
// phone above. Returns { lhr, phone: { benchmarkIndex, cpuSlowdownMultiplier,
// lighthouseBenchmarkIndex, tries, held } }; held is false when no try's two measures agreed
// (the last try is returned).
export async function auditAsPhone(browser, url, port, flags = {}) {
  const { default: lighthouse } = await import('lighthouse');
  let last = null;
  for (let tries = 1; tries <= TRIES; ++tries) {
    const phone = await phoneThrottling(browser);
    const { lhr } = await lighthouse(url, { port, output: 'json', logLevel: 'error', ...flags,
                                           throttling: { cpuSlowdownMultiplier: phone.cpuSlowdownMultiplier } });
    const theirs = Math.round(lhr.environment.benchmarkIndex);
    const held = Math.abs(theirs - phone.benchmarkIndex) <= AGREEMENT * phone.benchmarkIndex;
    last = { lhr, phone: { ...phone, lighthouseBenchmarkIndex: theirs, tries, held } };
    if (held) break;
  }
  return last;
}
