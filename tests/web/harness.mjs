// harness.mjs -- serves a built page on 127.0.0.1 and opens it in the system's headless Chromium.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import os from 'node:os';
import {after, before} from 'node:test';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8', '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
};

// Serves dir under /zorb/ (the page must work from a subfolder), gzipped when the browser asks, with
// ETags so that a reload revalidates instead of fetching again, and counts what it sends: requests by
// path and bytes on the wire.
// Files named in missing answer 404, as on a server where they were not copied.
export function serve(dir, {missing = []} = {}) {
  const sent = {requests: [], bytes: 0};
  // Compressed once, as a static server keeps its .gz files: compressing is not the page's time.
  const gzipped = new Map();
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const name = url.pathname.replace(/^\/zorb\//, '');
    const file = path.join(dir, name === '' || name.endsWith('/') ? name + 'index.html' : name);
    sent.requests.push(url.pathname);
    if (!url.pathname.startsWith('/zorb/') || !file.startsWith(dir) || missing.includes(name) ||
        !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const stat = fs.statSync(file);
    const etag = `"${stat.size}-${stat.mtimeMs}"`;
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, {ETag: etag}).end();
      return;
    }
    let body = fs.readFileSync(file);
    // Isolated from other origins, the page's clock reads to 5 us instead of 100 us: finer frame timings.
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: etag,
      'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp',
    };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      if (!gzipped.has(file + etag)) gzipped.set(file + etag, zlib.gzipSync(body, {level: 9}));
      body = gzipped.get(file + etag);
      headers['Content-Encoding'] = 'gzip';
    }
    sent.bytes += body.length;
    res.writeHead(200, headers).end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/zorb/`;
      resolve({url, sent, close: () => new Promise((r) => server.close(r))});
    });
  });
}

// Chromium as root on a machine without network: no sandbox, GPU or background fetches.
export async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'zorb-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(userDataDir, {recursive: true, force: true});
  };
  return {browser, close};
}

// For a file of tests: the page in dir served and Chromium started before them, both stopped after them.
// The returned session holds the server and the browser meanwhile.
export function servedPage(dir) {
  const session = {server: null, browser: null};
  let chromium = null;
  before(async () => {
    session.server = await serve(dir);
    chromium = await launch();
    session.browser = chromium.browser;
  });
  after(async () => {
    await chromium?.close();
    await session.server?.close();
  });
  return session;
}

// Opens the page in a context of its own (its own storage and service worker, as a new visitor's) and,
// unless told not to, waits for the game's first frame. close() closes the page with its context.
export async function openGame(browser, url, options = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('console', (m) => { if (m.type() == 'error') problems.push(m.text()); });
  // A function, or [function, its arguments...].
  if (options.beforeLoad) await page.evaluateOnNewDocument(...[options.beforeLoad].flat());
  if (options.timezone) await page.emulateTimezone(options.timezone);
  await page.setViewport(options.viewport ||
    (options.touch ? {width: 800, height: 900, hasTouch: true, isMobile: true} : {width: 1400, height: 1100}));
  await page.bringToFront();
  await page.goto(url);
  if (options.wait !== false) {
    await firstFrame(page);
    await page.focus('#screen');
  }
  return {page, problems, close: () => context.close()};
}

export async function firstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.zorbWeb && Module.zorbWeb.stats.presents > 0,
    {timeout: 20000});
}

// Waits until the game has presented n more frames.
export async function frames(page, n) {
  const target = await page.evaluate(() => Module.zorbWeb.stats.presents) + n;
  try {
    await page.waitForFunction((t) => Module.zorbWeb.stats.presents >= t, {timeout: 20000, polling: 5}, target);
  } catch (e) {
    const state = await page.evaluate(() => [Module.zorbWeb.stats.presents, Module.zorbWeb.active(),
      document.hasFocus(), document.getElementById('message').textContent]);
    throw new Error(`${e.message}: waiting for ${n} frames, at ${JSON.stringify(state)}`);
  }
}

// The game's picture (its 640 x 480 canvas) as 0xRRGGBB numbers, row by row.
export async function pixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('picture');
    const data = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    const out = new Array(640 * 480);
    for (let i = 0; i < out.length; ++i) out[i] = (data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2];
    return out;
  });
}
