// measure_web.mjs -- the browser build's budgets, measured in headless Chromium beside three floors built and
// served the same way (tools/bare_client): the bare page (a canvas, a 60 Hz timer, one 640 x 480
// putImageData a frame), the game alone (the game's canvas and its three files, fetched and started as the
// page does, without the page's interface or service worker) and a page that only runs a 60 Hz timer. It
// measures the page's size as transferred with gzip; the first frame after a fresh start and after a warm
// reload (and the page's main thread's own CPU time until then), beside the bare page and the game alone;
// CPU by Chromium's processes on the title, in every wait and in play, beside the bare page and the timer;
// a play frame's work in wasm; the pace over a stretch of play; and a long visit: the renderers' memory,
// the JavaScript heap and the page's listeners over hundreds of games.
//
//   node tools/measure_web.mjs [BUILD_DIR] [--seconds N] [--window N] [--runs N] [--games N]
//     BUILD_DIR (default build-web) holds the page, and the floors in bare/, game-only/ and timer/; --seconds
//     of play for the pace (default 30); --window seconds for each CPU figure (default 5); --runs of the CPU
//     figures and first frames, the game and its floors alternating (default 3): each figure is the median,
//     with the range; --games of the long visit, each started by following a link (default 500).
//
// Needs the test packages: (cd tests/web && npm ci). Prints one line per figure with its budget, then
// the figures as JSON.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';
import {frames, launch, serve} from '../tests/web/harness.mjs';
import {OPEN_FIELD, SAFE, press, putLevel, sleep} from '../tests/web/game.mjs';

const repo = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args.splice(at, 2)[1]) : fallback;
};
const seconds = option('--seconds', 30);
const windowSeconds = option('--window', 5);
const runs = option('--runs', 3);
const games = option('--games', 500);
const dir = path.resolve(args[0] || path.join(repo, 'build-web'));

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
const round = (x, digits = 3) => Number(x.toFixed(digits));
const median = (list) => {
  const sorted = [...list].sort((a, b) => a - b);
  return sorted.length % 2 ? sorted[sorted.length >> 1] : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
};
const spread = (list) => ({median: round(median(list), 2), min: round(Math.min(...list), 2), max: round(Math.max(...list), 2)});

// The page's files, as its service worker lists them, and the worker itself.
function transferSizes() {
  const sizes = {};
  const worker = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const files = JSON.parse(worker.match(/var FILES = (\[[^\]]*\])/)[1].replace(/'/g, '"'));
  for (const name of [...files, 'sw.js']) {
    const bytes = fs.readFileSync(path.join(dir, name));
    sizes[name] = {raw: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length};
  }
  return sizes;
}

// Each process's CPU time in nanoseconds, by the scheduler's account of each of its threads.
function cpuNanos(pid) {
  let sum = 0;
  try {
    for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
      try {
        sum += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
      } catch (e) {
        // A thread that has just ended.
      }
    }
  } catch (e) {
    return 0;
  }
  return sum;
}

// The share of a core that Chromium's processes took over ms milliseconds, by kind: the renderers (the
// page's), the GPU process (which composites), the browser, the audio service, and all of them.
async function cpuShares(cdp, ms) {
  const {processInfo} = await cdp.send('SystemInfo.getProcessInfo');
  const kind = (type) => type == 'renderer' ? 'renderer' : type == 'GPU' ? 'gpu' : type == 'browser' ? 'browser' :
    /audio/i.test(type) ? 'audio' : 'other';
  const before = processInfo.map((p) => [p.id, kind(p.type), cpuNanos(p.id)]);
  await sleep(ms);
  const shares = {renderer: 0, gpu: 0, browser: 0, audio: 0, other: 0, all: 0};
  for (const [pid, k, nanos] of before) {
    const share = Math.max(0, cpuNanos(pid) - nanos) / (ms * 1e4);
    shares[k] += share;
    shares.all += share;
  }
  return shares;
}

async function firstFrameOf(page, stats) {
  await page.waitForFunction(`(${stats}) && (${stats}).presents > 0`, {timeout: 20000, polling: 10});
  // Milliseconds from the start of the navigation to the end of the first present.
  return page.evaluate(`(${stats}).presentTimes[0]`);
}
const GAME = 'window.Module && Module.zorbWeb && Module.zorbWeb.stats';
const BARE = 'window.Module && Module.bare';

// One more warm reload, traced: the CPU time of the page's main thread from the request of the page to
// the end of the first present. page is the game's or the bare page's: its address ends in folder/, and
// it asks for script.
async function firstFrameCpu(page, stats, folder, script) {
  const trace = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zorb-trace-')), 'trace.json');
  await sleep(SETTLE_MS);
  await page.tracing.start({path: trace, categories: ['devtools.timeline', 'toplevel']});
  await page.reload();
  const first = await firstFrameOf(page, stats);
  await sleep(200);
  await page.tracing.stop();
  const events = JSON.parse(fs.readFileSync(trace)).traceEvents;
  fs.rmSync(path.dirname(trace), {recursive: true});
  const asked = (e, pattern) => e.name === 'ResourceSendRequest' && pattern.test(e.args.data.url);
  const request = events.find((e) => asked(e, new RegExp(`/${folder}/$`)));
  const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain' &&
    events.some((f) => f.pid === e.pid && asked(f, script)));
  if (!request || !main) return NaN;
  const end = request.ts + first * 1000;
  return events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.name === 'ThreadControllerImpl::RunTask' &&
    e.ts >= request.ts && e.ts <= end).reduce((sum, e) => sum + (e.tdur || 0), 0) / 1000;
}

// A fresh Chromium with one page, and a CDP session on the browser for its processes.
async function browserWith(url, viewport) {
  const chromium = await launch();
  const page = (await chromium.browser.pages())[0] || await chromium.browser.newPage();
  await page.setViewport(viewport);
  const cdp = await chromium.browser.target().createCDPSession();
  // The page has the focus, as a player's has: a game without it stands still.
  await page.bringToFront();
  await page.goto(url);
  return {chromium, page, cdp};
}

const VIEWPORT = {width: 1400, height: 1100};
// What a still screen costs once it has settled: V8 compiles the wasm's hot functions again with its
// optimizing tier in the background for several seconds after a load (about nine here) and for a second
// or two after a screen first runs code it had not run before. The first title is measured both just
// after a load and once that is done; every other state is measured once it has settled.
const LOAD_SETTLE_MS = 12000;
const STATE_SETTLE_MS = 3000;
// A load's own work goes on for a few seconds in the background (the wasm's hot functions compiled again
// by the optimizing tier, the service worker's check). A player reloads a page that has been open longer
// than that: each warm reload, and each still screen's CPU, comes after it.
const SETTLE_MS = 4000;

// The first frames of a page that stats names after warm reloads (five, then a traced one); folder is
// where it lies, script the file its traced reload must ask for.
async function warmFirstFrames(page, stats, folder, script, figures) {
  const warm = [];
  for (let i = 0; i < 5; ++i) {
    await sleep(SETTLE_MS);
    await page.reload();
    warm.push(await firstFrameOf(page, stats));
  }
  figures.warm.push(median(warm));
  figures.warmCpu.push(await firstFrameCpu(page, stats, folder, script));
}

// The bare page's first frames and CPU.
async function measureBare(url, figures) {
  const {chromium, page, cdp} = await browserWith(url + 'bare/', VIEWPORT);
  try {
    figures.fresh.push(await firstFrameOf(page, BARE));
    await warmFirstFrames(page, BARE, 'bare', /bare_web_client\.js$/, figures);
    await sleep(SETTLE_MS);
    figures.cpu.push(await cpuShares(cdp, windowSeconds * 1000));
  } finally {
    await chromium.close();
  }
}

// The game alone: its first frames.
async function measureGameOnly(url, figures) {
  const {chromium, page} = await browserWith(url + 'game-only/', VIEWPORT);
  try {
    figures.fresh.push(await firstFrameOf(page, GAME));
    await warmFirstFrames(page, GAME, 'game-only', /zorb\.js$/, figures);
  } finally {
    await chromium.close();
  }
}

// The page that only runs a 60 Hz timer: its CPU, once it has settled.
async function measureTimer(url, figures) {
  const {chromium, page, cdp} = await browserWith(url + 'timer/', VIEWPORT);
  try {
    await page.waitForFunction(() => window.timer && window.timer.beats > 0);
    await sleep(SETTLE_MS);
    figures.cpu.push(await cpuShares(cdp, windowSeconds * 1000));
  } finally {
    await chromium.close();
  }
}

// The game's first frames, then each screen and wait in turn, CPU measured in each.
async function measureGame(url, figures) {
  const {chromium, page, cdp} = await browserWith(url, VIEWPORT);
  const cpu = {};
  const measure = async (name) => { cpu[name] = await cpuShares(cdp, windowSeconds * 1000); };
  try {
    figures.fresh.push(await firstFrameOf(page, GAME));
    await page.evaluate(() => ZorbPage.offlineReady);
    await warmFirstFrames(page, GAME, 'zorb', /zorb\.js$/, figures);
    // A reload of its own, untraced: the trace's own work stays out of the figures.
    await sleep(SETTLE_MS);
    await page.reload();
    await firstFrameOf(page, GAME);
    await page.focus('#screen');
    await sleep(1000);
    await measure('title, from a second after a load');
    await sleep(Math.max(0, LOAD_SETTLE_MS - 1000 - windowSeconds * 1000));
    await measure('title');
    const still = async (name) => {
      await sleep(STATE_SETTLE_MS);
      await measure(name);
    };
    await page.keyboard.down('KeyZ');
    await sleep(200);
    await still('title, Z held (the wait for release)');
    await page.keyboard.up('KeyZ');
    await frames(page, 10);
    await still('dot count');
    await putLevel(page, 'map1.txt', SAFE);
    await press(page, 'Space');
    await frames(page, 150);
    await measure('play');
    await press(page, 'Escape');
    await still('the question before quitting');
    await press(page, 'KeyN');
    await frames(page, 5);
    // The game's own quit: Esc held, then let go, then the wait for a key.
    await page.evaluate(() => Module.zorbWeb.press('measure', 'Escape'));
    await sleep(200);
    await still('Esc held after quitting (the wait for release)');
    await page.evaluate(() => Module.zorbWeb.release('measure'));
    await sleep(200);
    await still('the wait for a key after quitting');
    await press(page, 'KeyX');
    await page.waitForFunction(() => /has ended/.test(document.getElementById('message').textContent));
    await still('the ended message');
    await press(page, 'Space');
    await page.waitForFunction(() => Module.zorbWeb.stats.presents > 0);
    // The audio opened by a key, then a second and more of silence.
    await press(page, 'KeyA');
    await still('title, the audio opened and silent since');
    // How long a sound waits for the sleeping audio: from the resume the game's sound asks for to the
    // context's clock moving.
    figures.audioWakeMs.push(await page.evaluate(async () => {
      const audio = Module.audioContext(false);
      const frozen = audio.currentTime;
      const start = performance.now();
      audio.resume();
      await new Promise((resolve) => {
        const check = () => audio.currentTime > frozen ? resolve() : setTimeout(check, 0);
        check();
      });
      const woken = performance.now() - start;
      await audio.suspend();
      return woken;
    }));
    await putLevel(page, 'map4.txt', OPEN_FIELD);
    await press(page, 'KeyQ');
    await frames(page, 10);
    await press(page, 'Space');
    await frames(page, 120);
    await page.keyboard.down('ArrowDown');
    await page.waitForFunction(() => Module.zorbWeb.stats.soundCalls > 0, {timeout: 30000});
    await page.keyboard.up('ArrowDown');
    // The explosion's second, then the game-over screen.
    await sleep(2000);
    await page.keyboard.down('Space');
    await sleep(200);
    await still('game over, Space held (the wait for release)');
    await page.keyboard.up('Space');
    figures.cpu.push(cpu);
  } finally {
    await chromium.close();
  }
}

// The warm reload's main-thread CPU, a play frame's work and the pace over a stretch of play.
async function measurePlay(url) {
  const {chromium, page} = await browserWith(url, VIEWPORT);
  try {
    await firstFrameOf(page, GAME);
    await page.focus('#screen');
    await putLevel(page, 'map1.txt', SAFE);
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
    return {
      playSeconds: seconds,
      framesPerSecond: round((play.times.length - 1) * 1000 / (play.times[play.times.length - 1] - play.times[0]), 2),
      intervalsWithin2Ms: round(intervals.filter((d) => Math.abs(d - 1000 / 60) <= 2).length / intervals.length, 4),
      droppedFrames: intervals.filter((d) => d > 1.5 * 1000 / 60).length,
      frameWorkMs: {median: round(quantile(work, 0.5)), p99: round(quantile(work, 0.99)), max: round(work[work.length - 1])},
      presentMs: {median: round(quantile(present, 0.5)), p99: round(quantile(present, 0.99))},
    };
  } finally {
    await chromium.close();
  }
}

// The game's states in which nothing moves: each within the timer page's renderer CPU + 1 point.
const STILL = ['title', 'title, Z held (the wait for release)', 'dot count', 'the question before quitting',
  'Esc held after quitting (the wait for release)', 'the wait for a key after quitting', 'the ended message',
  'title, the audio opened and silent since', 'game over, Space held (the wait for release)'];

// Each renderer's resident memory in MB, by the kernel's account.
function residentMB(pid) {
  try {
    return Number(/VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) / 1024;
  } catch (e) {
    return 0;
  }
}

// A long visit: games one after the other in one page, each started as a player following a link starts
// one (the link of one level, then of another), and after some of them, once the garbage is collected, the
// renderers' resident memory, the page's JavaScript heap and listeners, and how many of the module's
// instances are still alive. A page that keeps every game's instance grows by megabytes a game and dies
// after about 120.
async function measureVisit(url) {
  const {chromium, page, cdp} = await browserWith(url, VIEWPORT);
  try {
    await page.evaluateOnNewDocument(() => {
      window.instances = [];
      let factory = null;
      Object.defineProperty(window, 'createZorb', {configurable: true, set: (f) => { factory = f; },
        get: () => factory && ((module) => {
          window.instances.push(new WeakRef(module));
          return factory(module);
        })});
    });
    await page.reload();
    await firstFrameOf(page, GAME);
    const pageCdp = await page.createCDPSession();
    const codes = await page.evaluate((a, b) => [Module.zorbApi.levelCode(a).code, Module.zorbApi.levelCode(b).code],
      SAFE.replace(/\r\n/g, ''), OPEN_FIELD.replace(/\r\n/g, ''));
    const census = async (game) => {
      await sleep(300);
      await pageCdp.send('HeapProfiler.collectGarbage');
      const {processInfo} = await cdp.send('SystemInfo.getProcessInfo');
      const alive = await page.evaluate(() => window.instances.filter((r) => r.deref()).length);
      return {game, rendererMB: round(processInfo.filter((p) => p.type == 'renderer')
        .reduce((sum, p) => sum + residentMB(p.id), 0), 1),
      heapMB: round((await pageCdp.send('Runtime.getHeapUsage')).usedSize / 1e6, 2),
      listeners: (await pageCdp.send('Memory.getDOMCounters')).jsEventListeners, alive};
    };
    const counted = [5, 50, 100, 250, 500, 1000].filter((n) => n < games).concat([games]);
    const figures = {games, by: 'following a link', census: [], msPerGame: 0};
    const start = Date.now();
    let spent = 0;
    for (let game = 1; game <= games; ++game) {
      await page.evaluate((hash) => {
        window.before = window.Module;
        location.hash = hash;
      }, `#level=${codes[game % 2]}`);
      await page.waitForFunction(() => window.Module !== window.before && ZorbPage.gameState() == 'playing' &&
        Module.zorbWeb.stats.presents > 0, {timeout: 20000, polling: 5});
      if (counted.includes(game)) {
        const before = Date.now();
        figures.census.push(await census(game));
        spent += Date.now() - before;
      }
    }
    figures.msPerGame = round((Date.now() - start - spent) / games, 1);
    return figures;
  } finally {
    await chromium.close();
  }
}

async function main() {
  const server = await serve(dir);
  try {
    const bare = {fresh: [], warm: [], warmCpu: [], cpu: []};
    const alone = {fresh: [], warm: [], warmCpu: []};
    const timer = {cpu: []};
    const game = {fresh: [], warm: [], warmCpu: [], cpu: [], audioWakeMs: []};
    for (let run = 0; run < runs; ++run) {
      await measureBare(server.url, bare);
      await measureGameOnly(server.url, alone);
      await measureTimer(server.url, timer);
      await measureGame(server.url, game);
    }
    const three = (of) => ({game: spread(game[of]), gameAlone: spread(alone[of]), bare: spread(bare[of])});
    const figures = {
      transfer: transferSizes(),
      transferTotalGzip: 0,
      firstFrameFreshMs: three('fresh'),
      firstFrameWarmReloadMs: three('warm'),
      firstFrameWarmReloadMainThreadCpuMs: three('warmCpu'),
      audioWakeMs: spread(game.audioWakeMs),
      cpuPercent: {bare: {}, timer: {}, game: {}},
      ...(await measurePlay(server.url)),
      visit: await measureVisit(server.url),
    };
    figures.transferTotalGzip = Object.values(figures.transfer).reduce((sum, f) => sum + f.gzip, 0);
    const KINDS = ['renderer', 'gpu', 'browser', 'audio', 'all'];
    for (const kind of KINDS) {
      figures.cpuPercent.bare[kind] = spread(bare.cpu.map((c) => c[kind]));
      figures.cpuPercent.timer[kind] = spread(timer.cpu.map((c) => c[kind]));
    }
    for (const state of Object.keys(game.cpu[0])) {
      figures.cpuPercent.game[state] = {};
      for (const kind of KINDS) figures.cpuPercent.game[state][kind] = spread(game.cpu.map((c) => c[state][kind]));
    }

    const ms = (f) => `${f.median} ms (${f.min}-${f.max})`;
    const frameLine = (name, f) => console.log(`${name.padEnd(25)}${ms(f.game)}; the game alone ${ms(f.gameAlone)}: ` +
      `${(f.game.median / f.gameAlone.median).toFixed(2)} x; bare page ${ms(f.bare)}: ` +
      `${(f.game.median / f.bare.median).toFixed(2)} x`);
    console.log(`transfer (gzip)          ${(figures.transferTotalGzip / 1024).toFixed(1)} KB  (budget 600 KB)`);
    frameLine('first frame, fresh', figures.firstFrameFreshMs);
    frameLine('first frame, warm', figures.firstFrameWarmReloadMs);
    console.log('  (budget: the warm first frame within 1.5 x the game alone\'s)');
    frameLine('  main thread\'s CPU', figures.firstFrameWarmReloadMainThreadCpuMs);
    const floor = figures.cpuPercent.bare.renderer.median;
    const ceiling = figures.cpuPercent.timer.renderer.median + 1;
    console.log(`CPU, % of a core: renderer, its ratio to the bare page's, then GPU, browser, audio, all of Chromium; ` +
      `a still screen's renderer within the timer page's + 1 point: ${ceiling.toFixed(2)} %`);
    const row = (name, c) => console.log(`  ${name.padEnd(48)} ${c.renderer.median.toFixed(2).padStart(6)} ` +
      `(${c.renderer.min.toFixed(2)}-${c.renderer.max.toFixed(2)})  ${(c.renderer.median / floor).toFixed(2)} x   ` +
      `${c.gpu.median.toFixed(2)} ${c.browser.median.toFixed(2)} ${c.audio.median.toFixed(2)} ${c.all.median.toFixed(2)}` +
      (STILL.includes(name) ? (c.renderer.median <= ceiling ? '  within' : '  OVER') : ''));
    row('bare page', figures.cpuPercent.bare);
    row('timer page', figures.cpuPercent.timer);
    for (const [state, c] of Object.entries(figures.cpuPercent.game)) row(state, c);
    console.log(`audio woken by a sound  ${figures.audioWakeMs.median} ms  (budget: a frame, 16.7 ms)`);
    const {median: workMedian, p99} = figures.frameWorkMs;
    console.log(`frame work in wasm       median ${workMedian} ms, p99 ${p99} ms  (budget 0.5 ms)`);
    const within = (100 * figures.intervalsWithin2Ms).toFixed(1);
    console.log(`pace over ${seconds} s          ${figures.framesPerSecond} fps, ${within}% of intervals within 2 ms, ` +
      `${figures.droppedFrames} dropped  (budget 0 dropped)`);
    const visit = figures.visit;
    const [early, late] = [visit.census[0], visit.census[visit.census.length - 1]];
    const perHundred = (what) => ((late[what] - early[what]) * 100 / (late.game - early.game)).toFixed(2);
    console.log(`a long visit             ${visit.games} games ${visit.by}, ${visit.msPerGame} ms a game; after ` +
      `${early.game} and ${late.game}: renderers ${early.rendererMB} and ${late.rendererMB} MB ` +
      `(${perHundred('rendererMB')} MB a hundred games), JS heap ${early.heapMB} and ${late.heapMB} MB, listeners ` +
      `${early.listeners} and ${late.listeners}, instances alive ${early.alive} and ${late.alive}`);
    console.log(JSON.stringify(figures));
  } finally {
    await server.close();
  }
}

await main();
