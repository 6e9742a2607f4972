// measure_web.mjs -- the browser build's budgets, measured in headless Chromium: the page's size as
// transferred with gzip, the first frame after a fresh start and after a warm reload (and the page's main
// thread's own CPU time until then, which other programs on the machine do not stretch), a play frame's
// work in wasm, and the pace over 30 s of play.
//
//   node tools/measure_web.mjs [BUILD_DIR] [--seconds N]     (default: build-web, 30 s)
//
// Needs the test packages: (cd tests/web && npm ci). Prints one line per figure with its budget, then
// the figures as JSON.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';
import {launch, serve} from '../tests/web/harness.mjs';

const repo = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const args = process.argv.slice(2);
const secondsAt = args.indexOf('--seconds');
const seconds = secondsAt >= 0 ? Number(args.splice(secondsAt, 2)[1]) : 30;
const dir = path.resolve(args[0] || path.join(repo, 'build-web'));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Level 1 a closed box for the hero and pockets for the enemies: play goes on with no death.
const SAFE = ['11111111111111111111', '10000111111111111111', '10000111111111111111',
  ...Array(3).fill('11111111111110001111'), ...Array(4).fill('11111111111111111111'),
  ...Array(3).fill('11100011111111000111'), ...Array(2).fill('11111111111111111111')].join('\r\n') + '\r\n';

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
const round = (x, digits = 3) => Number(x.toFixed(digits));

function transferSizes() {
  const sizes = {};
  for (const name of ['index.html', 'page.js', 'page.css', 'zorb-32.png', 'zorb.js', 'zorb.wasm', 'zorb.data']) {
    const bytes = fs.readFileSync(path.join(dir, name));
    sizes[name] = {raw: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length};
  }
  return sizes;
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.zorbWeb && Module.zorbWeb.stats.presents > 0,
    {timeout: 20000, polling: 'mutation'});
  // Milliseconds from the start of the navigation to the end of the first present.
  return page.evaluate(() => Module.zorbWeb.stats.presentTimes[0]);
}

// One more warm reload, traced: the CPU time of the page's main thread from the request of the page to
// the end of the first present.
async function firstFrameCpu(page) {
  const trace = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zorb-trace-')), 'trace.json');
  await page.tracing.start({path: trace, categories: ['devtools.timeline', 'toplevel']});
  await page.reload();
  const first = await firstFrame(page);
  await page.tracing.stop();
  const events = JSON.parse(fs.readFileSync(trace)).traceEvents;
  fs.rmSync(path.dirname(trace), {recursive: true});
  const request = events.find((e) => e.name === 'ResourceSendRequest' && /\/zorb\/$/.test(e.args.data.url));
  const script = events.find((e) => e.name === 'ResourceSendRequest' && /zorb\.js$/.test(e.args.data.url));
  const main = events.find((e) => e.name === 'thread_name' && e.pid === script.pid && e.args.name === 'CrRendererMain');
  const end = request.ts + first * 1000;
  return events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.name === 'ThreadControllerImpl::RunTask' &&
    e.ts >= request.ts && e.ts <= end).reduce((sum, e) => sum + (e.tdur || 0), 0) / 1000;
}

async function press(page, key) {
  await page.keyboard.down(key);
  await sleep(100);
  await page.keyboard.up(key);
}

async function main() {
  const server = await serve(dir);
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport({width: 1400, height: 1100});
    await page.goto(server.url);
    const fresh = await firstFrame(page);
    const freshBytes = server.sent.bytes;
    const warm = [];
    for (let i = 0; i < 5; ++i) {
      await page.reload();
      warm.push(await firstFrame(page));
    }
    warm.sort((a, b) => a - b);
    const warmCpu = await firstFrameCpu(page);

    await page.bringToFront();
    await page.focus('#screen');
    await page.evaluate((text) => {
      Module.FS.unlink('/media/map1.txt');
      Module.FS.writeFile('/media/map1.txt', text);
    }, SAFE);
    await press(page, 'KeyZ');
    await sleep(300);
    await press(page, 'Space');
    await sleep(3000);
    const from = await page.evaluate(() => Module.zorbWeb.stats.presents);
    await sleep(seconds * 1000);
    const play = await page.evaluate((from) => {
      const stats = Module.zorbWeb.stats;
      const n = stats.presents - from;
      return {times: stats.presentTimes.slice(-n), work: stats.workMs.slice(-n), present: stats.presentMs.slice(-n)};
    }, from);
    const intervals = play.times.slice(1).map((t, i) => t - play.times[i]);
    const work = [...play.work].sort((a, b) => a - b);
    const present = [...play.present].sort((a, b) => a - b);
    const figures = {
      transfer: transferSizes(),
      transferTotalGzip: 0,
      servedBytesFreshStart: freshBytes,
      firstFrameFreshMs: round(fresh, 1),
      firstFrameWarmReloadMs: round(warm[Math.floor(warm.length / 2)], 1),
      firstFrameWarmReloadMainThreadCpuMs: round(warmCpu, 1),
      playSeconds: seconds,
      framesPerSecond: round((play.times.length - 1) * 1000 / (play.times[play.times.length - 1] - play.times[0]), 2),
      intervalsWithin2Ms: round(intervals.filter((d) => Math.abs(d - 1000 / 60) <= 2).length / intervals.length, 4),
      droppedFrames: intervals.filter((d) => d > 1.5 * 1000 / 60).length,
      frameWorkMs: {
        median: round(quantile(work, 0.5)), p99: round(quantile(work, 0.99)), max: round(work[work.length - 1]),
      },
      putImageDataMs: {median: round(quantile(present, 0.5)), p99: round(quantile(present, 0.99))},
    };
    figures.transferTotalGzip = Object.values(figures.transfer).reduce((sum, f) => sum + f.gzip, 0);
    console.log(`transfer (gzip)        ${(figures.transferTotalGzip / 1024).toFixed(1)} KB  (budget 600 KB)`);
    console.log(`first frame, fresh     ${figures.firstFrameFreshMs} ms`);
    console.log(`first frame, warm      ${figures.firstFrameWarmReloadMs} ms  (budget 300 ms; median of 5 reloads)`);
    console.log(`  main thread's CPU    ${figures.firstFrameWarmReloadMainThreadCpuMs} ms of it (one traced reload)`);
    const {median, p99} = figures.frameWorkMs;
    console.log(`frame work in wasm     median ${median} ms, p99 ${p99} ms  (budget 0.5 ms)`);
    const within = (100 * figures.intervalsWithin2Ms).toFixed(1);
    console.log(`pace over ${seconds} s        ${figures.framesPerSecond} fps, ${within}% of intervals within 2 ms, ` +
      `${figures.droppedFrames} dropped  (budget 0 dropped)`);
    console.log(JSON.stringify(figures));
  } finally {
    await chromium.close();
    await server.close();
  }
}

await main();
