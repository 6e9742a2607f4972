// page.test.mjs -- the page played in headless Chromium: what it shows, keys, pace, focus, sound, the
// on-screen pad, a controller, and the end of a game.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {frames, launch, openGame, pixels, serve} from './harness.mjs';

const webDir = process.env.ZORB_WEB_DIR;
const referenceDir = process.env.ZORB_REFERENCE_DIR;
assert.ok(webDir && referenceDir, 'set ZORB_WEB_DIR (the page) and ZORB_REFERENCE_DIR (the desktop\'s screens)');

const level = (rows) => rows.join('\r\n') + '\r\n';
// Level 4 an open field: enemies reach a hero who walks down it within seconds.
const OPEN_FIELD = level(['1'.repeat(20), ...Array(13).fill('1' + '0'.repeat(18) + '1'), '1'.repeat(20)]);
// Level 1 a closed box for the hero, and each enemy shut in a pocket of its own quarter: no death spoils a test.
const SAFE = level(['11111111111111111111', '10000111111111111111', '10000111111111111111',
  ...Array(3).fill('11111111111110001111'), ...Array(4).fill('11111111111111111111'),
  ...Array(3).fill('11100011111111000111'), ...Array(2).fill('11111111111111111111')]);
const HERO_COLOUR = 0xFFD630;

let server;
let chromium;

before(async () => {
  server = await serve(webDir);
  chromium = await launch();
});

after(async () => {
  await chromium?.close();
  await server?.close();
});

// A 24-bit bottom-up BMP as 0xRRGGBB numbers, rows top to bottom.
function readBmp(name) {
  const bytes = fs.readFileSync(path.join(referenceDir, name));
  const width = bytes.readInt32LE(18), height = bytes.readInt32LE(22), row = (width * 3 + 3) & ~3;
  const out = new Array(width * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const at = 54 + (height - 1 - y) * row + 3 * x;
      out[y * width + x] = (bytes[at + 2] << 16) | (bytes[at + 1] << 8) | bytes[at];
    }
  }
  return out;
}

function assertSamePicture(actual, reference, what) {
  const differing = actual.filter((p, i) => p !== reference[i]).length;
  assert.equal(differing, 0, `${what}: ${differing} pixels differ from the desktop's`);
}

// The leftmost pixel of the hero's colour on the hero's starting row of cells, or -1.
async function heroX(page) {
  return page.evaluate((colour) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(0, 32, 640, 32).data;
    let left = -1;
    for (let i = 0; i < data.length; i += 4) {
      const x = (i / 4) % 640;
      if (((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]) === colour && (left < 0 || x < left)) left = x;
    }
    return left;
  }, HERO_COLOUR);
}

// A key pressed and let go within one task of the page: shorter than any frame.
async function tap(page, code, key) {
  await page.evaluate((c, k) => {
    window.dispatchEvent(new KeyboardEvent('keydown', {code: c, key: k}));
    window.dispatchEvent(new KeyboardEvent('keyup', {code: c, key: k}));
  }, code, key);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Held for a while, not for frames: the title presents none until its key is let go.
async function press(page, key, ms = 100) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
}

// Replaces a level file in the page's files; the game reads it when that level starts.
async function putLevel(page, name, rows) {
  // The shipped files are compressed and read-only: the new one takes the old one's place.
  await page.evaluate((n, text) => {
    Module.FS.unlink('/media/' + n);
    Module.FS.writeFile('/media/' + n, text);
  }, name, rows);
}

// From the title to play: a level key, then Space on the dot-count screen, then the start animation.
async function startLevel(page, key) {
  if (key === 'KeyZ') await putLevel(page, 'map1.txt', SAFE);
  await press(page, key);
  await frames(page, 10);
  await press(page, 'Space');
  await frames(page, 150);
}

// 4 pixels a frame for about 10 frames: where the first and last fall depends on when the browser hands
// the key over, and the hero's box ends 96 pixels right of the start.
function assertWalked(moved) {
  assert.ok(moved >= 24 && moved <= 96 && moved % 4 === 0, `the hero moved ${moved} pixels in about 10 frames`);
}

async function presents(page) {
  return page.evaluate(() => Module.zorbWeb.stats.presents);
}

test('the page shows the title as the desktop does, from a subfolder, fetching nothing more once loaded', async () => {
  const {page, problems} = await openGame(chromium.browser, server.url);
  await frames(page, 5);
  assertSamePicture(await pixels(page), readBmp('title.bmp'), 'the title');
  const loaded = server.sent.requests.length;
  await startLevel(page, 'KeyZ');
  assert.equal(server.sent.requests.length, loaded, 'the page fetched something while playing');
  assert.ok(server.sent.requests.every((r) => r.startsWith('/zorb/')), server.sent.requests.join(' '));
  assert.deepEqual(problems, []);
  await page.close();
});

test('a tap shorter than a frame of the key that types Z (where a German layout puts it) leads to the ' +
    'dot-count screen; Space to play; a held arrow walks', async () => {
  const {page} = await openGame(chromium.browser, server.url);
  // A page longer than the window, which Space would scroll.
  await page.evaluate(() => { document.body.style.minHeight = '4000px'; });
  await putLevel(page, 'map1.txt', SAFE);
  await tap(page, 'KeyY', 'z');
  await frames(page, 10);
  assertSamePicture(await pixels(page), readBmp('count.bmp'), 'the dot-count screen');
  await press(page, 'Space');
  await frames(page, 150);
  const start = await heroX(page);
  assert.ok(start >= 32 && start < 64, `the hero starts at x ${start}`);
  await page.keyboard.down('ArrowRight');
  await frames(page, 10);
  await page.keyboard.up('ArrowRight');
  await frames(page, 2);
  const moved = await heroX(page) - start;
  assertWalked(moved);
  // Arrows and Space do not scroll the page under the game.
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  await page.close();
});

// A generous bound that a busy machine keeps; the pace itself is measured by tools/measure_web.mjs.
test('play keeps at least 30 frames a second over 3 s', async () => {
  const {page} = await openGame(chromium.browser, server.url);
  await startLevel(page, 'KeyZ');
  const first = await presents(page);
  await sleep(3000);
  const rate = await page.evaluate((from) => {
    const times = Module.zorbWeb.stats.presentTimes.slice(-(Module.zorbWeb.stats.presents - from));
    return (times.length - 1) * 1000 / (times[times.length - 1] - times[0]);
  }, first);
  assert.ok(rate >= 30 && rate <= 61, `${rate.toFixed(2)} frames a second`);
  await page.close();
});

for (const [how, leave, back] of [
  ['the page is hidden',
    () => {
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
      document.dispatchEvent(new Event('visibilitychange'));
    },
    () => {
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    }],
  ['the page loses the focus', () => window.dispatchEvent(new Event('blur')),
    () => window.dispatchEvent(new Event('focus'))],
]) {
  test(`the game stands still while ${how}, and goes on after`, async () => {
    const {page} = await openGame(chromium.browser, server.url);
    await startLevel(page, 'KeyZ');
    await page.evaluate(leave);
    await sleep(100);
    const still = await presents(page);
    await sleep(1000);
    assert.equal(await presents(page), still, 'frames went on');
    assert.match(await page.$eval('#message', (m) => m.hidden ? '' : m.textContent), /Paused/);
    await page.evaluate(back);
    await frames(page, 10);
    assert.equal(await page.$eval('#message', (m) => m.hidden), true);
    await page.close();
  });
}

test('a death is heard', async () => {
  const {page} = await openGame(chromium.browser, server.url);
  await putLevel(page, 'map4.txt', OPEN_FIELD);
  assert.equal(await page.evaluate(() => Module.zorbWeb.stats.soundStarts), 0);
  // An enemy may come before the hero walks: either way the hero dies.
  await startLevel(page, 'KeyQ');
  await page.keyboard.down('ArrowDown');
  await page.waitForFunction(() => Module.zorbWeb.stats.soundStarts > 0, {timeout: 20000});
  await page.keyboard.up('ArrowDown');
  assert.equal(await page.evaluate(() => Module.zorbWeb.audioState()), 'running');
  await page.close();
});

test('Esc then a key ends the game, and the page offers to start it again', async () => {
  const {page} = await openGame(chromium.browser, server.url);
  await press(page, 'Escape');
  await sleep(200);
  assert.equal(await page.$eval('#message', (m) => m.hidden), true, 'ended before a key');
  await press(page, 'Enter');
  await page.waitForFunction(() => /ended/.test(document.getElementById('message').textContent), {timeout: 5000});
  await Promise.all([page.waitForNavigation(), page.click('#message button')]);
  await page.waitForFunction(() => window.Module && Module.zorbWeb && Module.zorbWeb.stats.presents > 0);
  await page.close();
});

test('the on-screen pad: touches choose, decide and walk', async () => {
  const {page} = await openGame(chromium.browser, server.url, {touch: true});
  assert.equal(await page.$eval('#pad', (p) => getComputedStyle(p).display), 'flex');
  await putLevel(page, 'map1.txt', SAFE);
  // Held for a while on the title and the dot-count screen, for frames in play.
  const touch = async (key, {ms = 0, frameCount = 0}) => {
    const box = await (await page.$(`#pad button[data-key="${key}"]`)).boundingBox();
    await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
    await sleep(ms);
    await frames(page, frameCount);
    await page.touchscreen.touchEnd();
  };
  await touch('KeyZ', {ms: 100});
  await frames(page, 10);
  assertSamePicture(await pixels(page), readBmp('count.bmp'), 'the dot-count screen');
  await touch('Space', {ms: 100});
  await frames(page, 150);
  const start = await heroX(page);
  await touch('ArrowRight', {frameCount: 10});
  await frames(page, 2);
  const moved = await heroX(page) - start;
  assertWalked(moved);
  await page.close();
});

test('the picture fits the page by whole multiples of device pixels, as the window changes on the title', async () => {
  const {page} = await openGame(chromium.browser, server.url);
  // The title shows no new frame while it waits for a key: the page refits all the same.
  for (const [width, height, ratio, expected] of [
    [1400, 1100, 1, '1280px 960px'],
    [700, 600, 1, '640px 480px'],
    [400, 400, 1, '400px 300px'],
    // 2000 x 1584 device pixels hold three times 640 x 480.
    [1000, 800, 2, '960px 720px'],
  ]) {
    await page.setViewport({width, height, deviceScaleFactor: ratio});
    await page.waitForFunction((e) => {
      const style = document.getElementById('screen').style;
      return `${style.width} ${style.height}` === e;
    }, {timeout: 5000}, expected).catch(async () => {
      const style = await page.$eval('#screen', (c) => `${c.style.width} ${c.style.height}`);
      assert.fail(`${width} x ${height} at ${ratio}: the canvas is ${style}, not ${expected}`);
    });
  }
  await page.close();
});

test('Alt+Enter and the page\'s button switch fullscreen; the keys go on to the game after the button', async () => {
  const {page} = await openGame(chromium.browser, server.url);
  const fullscreen = () => page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
  const altEnter = async () => {
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
  };
  await altEnter();
  await page.waitForFunction(() => document.fullscreenElement, {timeout: 5000});
  assert.equal(await fullscreen(), 'game');
  assert.equal(await page.$eval('#keys', (k) => getComputedStyle(k).display), 'none');
  await altEnter();
  await page.waitForFunction(() => !document.fullscreenElement, {timeout: 5000});
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement, {timeout: 5000});
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  // The keys reach the game after the button: Z chooses level 1.
  await press(page, 'KeyZ');
  await frames(page, 10);
  assertSamePicture(await pixels(page), readBmp('count.bmp'), 'the dot-count screen');
  await page.close();
});

// Gamepads the test plugs in, holds buttons of and unplugs: window.pads[slot] = {id, mapping, held: [...]}.
const stubPads = () => {
  window.pads = [];
  navigator.getGamepads = () => window.pads.map((pad, index) => pad && {
    connected: true, index, id: pad.id, mapping: pad.mapping, axes: [0, 0, 0, 0],
    buttons: Array.from({length: 17}, (_, b) => ({pressed: pad.held.includes(b), value: pad.held.includes(b) ? 1 : 0})),
  });
};

// Holds button b (the browser's numbering, from 0) of the pad in slot for a while, or for frames in play.
async function pushButton(page, slot, b, {ms = 100, frameCount = 0} = {}) {
  await page.evaluate((s, n) => { window.pads[s].held.push(n); }, slot, b);
  await sleep(ms);
  await frames(page, frameCount);
  await page.evaluate((s) => { window.pads[s].held = []; }, slot);
}

async function plugPad(page, slot, mapping) {
  await page.evaluate((s, m) => { window.pads[s] = {id: `pad ${s}`, mapping: m, held: []}; }, slot, mapping);
  await sleep(50);
}

// The browser's standard mapping: A 0, Start 9, D-pad right 15.
test('a controller of the standard layout: Start chooses level 1, A decides, the D-pad walks', async () => {
  const {page} = await openGame(chromium.browser, server.url, {beforeLoad: stubPads});
  await putLevel(page, 'map1.txt', SAFE);
  await plugPad(page, 0, 'standard');
  await pushButton(page, 0, 9);
  await frames(page, 10);
  assertSamePicture(await pixels(page), readBmp('count.bmp'), 'the dot-count screen');
  await pushButton(page, 0, 0);
  await frames(page, 150);
  const start = await heroX(page);
  assert.ok(start >= 32 && start < 64, `the hero starts at x ${start}`);
  await pushButton(page, 0, 15, {ms: 0, frameCount: 10});
  await frames(page, 2);
  assertWalked(await heroX(page) - start);
  await page.close();
});

test('a controller of another layout counts by its numbers; the first attached plays, then the next', async () => {
  const {page} = await openGame(chromium.browser, server.url, {beforeLoad: stubPads});
  await plugPad(page, 1, '');
  // Plugged in later, in a slot before the first one's: not controller 1.
  await plugPad(page, 0, '');
  await pushButton(page, 0, 0);
  await sleep(300);
  assertSamePicture(await pixels(page), readBmp('title.bmp'), 'the title, with the second pad\'s button 1');
  // The first one unplugged, the other plays.
  await page.evaluate(() => { window.pads[1] = null; });
  await sleep(50);
  await pushButton(page, 0, 0);
  await frames(page, 10);
  assertSamePicture(await pixels(page), readBmp('count.bmp'), 'the dot-count screen');
  await page.close();
});

test('a page whose media are missing on the server says that the game could not load', async () => {
  const partial = await serve(webDir, {missing: ['zorb.data']});
  const page = await chromium.browser.newPage();
  try {
    await page.goto(partial.url);
    await page.waitForFunction(() => /could not load/.test(document.getElementById('message').textContent),
      {timeout: 10000});
    assert.equal(await page.$eval('#message button', (b) => b.textContent), 'Try again');
  } finally {
    await page.close();
    await partial.close();
  }
});
