// game.mjs -- playing the game in the page from a test or a measurement: levels of our own, keys held
// or tapped, the way from the title into play, the hero steered into an enemy, the page's clock set to a
// day, the desktop's reference screens, and how busy the page's main thread is.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {frames} from './harness.mjs';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const level = (rows) => rows.join('\r\n') + '\r\n';
// Level 4 an open field: enemies reach a hero who walks down it within seconds.
export const OPEN_FIELD = level(['1'.repeat(20), ...Array(13).fill('1' + '0'.repeat(18) + '1'), '1'.repeat(20)]);
// Level 1 a closed box for the hero, and each enemy shut in a pocket of its own quarter: no death spoils a test.
export const SAFE = level(['11111111111111111111', '10000111111111111111', '10000111111111111111',
  ...Array(3).fill('11111111111110001111'), ...Array(4).fill('11111111111111111111'),
  ...Array(3).fill('11100011111111000111'), ...Array(2).fill('11111111111111111111')]);
const HERO_COLOUR = 0xFFD630;

// A 24-bit bottom-up BMP of the desktop's screens as 0xRRGGBB numbers, rows top to bottom.
export function readBmp(dir, name) {
  const bytes = fs.readFileSync(path.join(dir, name));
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

export function assertSamePicture(actual, reference, what) {
  const differing = actual.filter((p, i) => p !== reference[i]).length;
  assert.equal(differing, 0, `${what}: ${differing} pixels differ from the desktop's`);
}

// The leftmost pixel of the hero's colour on the hero's starting row of cells, or -1.
export async function heroX(page) {
  return page.evaluate((colour) => {
    const data = document.getElementById('picture').getContext('2d').getImageData(0, 32, 640, 32).data;
    let left = -1;
    for (let i = 0; i < data.length; i += 4) {
      const x = (i / 4) % 640;
      if (((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]) === colour && (left < 0 || x < left)) left = x;
    }
    return left;
  }, HERO_COLOUR);
}

// A key pressed and let go within one task of the page: shorter than any frame.
export async function tap(page, code, key) {
  await page.evaluate((c, k) => {
    window.dispatchEvent(new KeyboardEvent('keydown', {code: c, key: k}));
    window.dispatchEvent(new KeyboardEvent('keyup', {code: c, key: k}));
  }, code, key);
}

// Held for a while, not for frames: the title presents none until its key is let go.
export async function press(page, key, ms = 100) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
}

// Replaces a level file in the page's files; the game reads it when that level starts.
export async function putLevel(page, name, rows) {
  // The shipped files are compressed and read-only: the new one takes the old one's place.
  await page.evaluate((n, text) => {
    Module.FS.unlink('/media/' + n);
    Module.FS.writeFile('/media/' + n, text);
  }, name, rows);
}

// From the title to play: a level key, then Space on the dot-count screen, then the start animation.
export async function startLevel(page, key) {
  if (key === 'KeyZ') await putLevel(page, 'map1.txt', SAFE);
  await press(page, key);
  await frames(page, 10);
  await press(page, 'Space');
  await frames(page, 150);
}

export async function presents(page) {
  return page.evaluate(() => Module.zorbWeb.stats.presents);
}

// The share of ms milliseconds that the page's main thread spent in tasks, and the game's yields by kind
// (sleeps to a frame's beat, timed waits, polls) meanwhile.
export async function busyFor(page, ms) {
  const yields = () => page.evaluate(() => Module.zorbWeb.stats.yields.slice());
  const before = [(await page.metrics()).TaskDuration, await yields()];
  const start = Date.now();
  await sleep(ms);
  const after = [(await page.metrics()).TaskDuration, await yields()];
  return {busy: (after[0] - before[0]) * 1000 / (Date.now() - start), yields: after[1].map((n, i) => n - before[1][i])};
}

// Steers the hero into the nearest enemy, by the shortest way through the maze as the page's state shows it
// (floor, dots and the key; key walls once the key is taken, which it takes first where no enemy is on its
// side of them; never the star), one arrow held at a time:
// first along the cross axis to the middle of its corridor, then on. Returns the scene it ended on (8: the
// game is over), or throws after timeout ms.
export async function walkIntoEnemy(page, timeout = 30000) {
  const until = Date.now() + timeout;
  let held = null;
  const hold = async (key) => {
    if (key === held) return;
    if (held) await page.keyboard.up(held);
    if (key) await page.keyboard.down(key);
    held = key;
  };
  while (Date.now() < until) {
    const step = await page.evaluate(() => {
      const s = Module.zorbApi.state();
      if (s.scene < 1 || s.scene > 4) return {scene: s.scene};
      const passable = (c) => c == '0' || c == '3' || c >= '5' || (c == '2' && s.keyTaken);
      const cellOf = (x, y) => [Math.floor((x + 16) / 32), Math.floor((y + 16) / 32)];
      const [column, row] = cellOf(s.playerX, s.playerY);
      // Breadth first from the hero's cell: the first step of the way to the nearest of the goals, or null.
      const firstStep = (goals) => {
        const first = new Map([[column + ',' + row, null]]);
        const queue = [[column, row]];
        while (queue.length) {
          const [c, r] = queue.shift();
          for (const [dc, dr] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
            const next = [c + dc, r + dr];
            const key = next.join(',');
            if (first.has(key) || !passable(s.grid[next[1]][next[0]])) continue;
            first.set(key, first.get(c + ',' + r) || next);
            if (goals.has(key)) return first.get(key);
            queue.push(next);
          }
        }
        return null;
      };
      // No enemy on this side of the key walls: the key first, which opens them.
      const found = firstStep(new Set(s.enemies.map(([x, y]) => cellOf(x, y).join(',')))) ||
        (s.keyTaken ? null : firstStep(new Set([cellOf(s.keyX, s.keyY).join(',')])));
      if (!found) return {key: null};
      // Off the middle of its cell across the way by more than a step: back to it first.
      const across = found[0] != column ? row * 32 - s.playerY : column * 32 - s.playerX;
      if (Math.abs(across) > 4) {
        if (found[0] != column) return {key: across > 0 ? 'ArrowDown' : 'ArrowUp'};
        return {key: across > 0 ? 'ArrowRight' : 'ArrowLeft'};
      }
      if (found[0] != column) return {key: found[0] > column ? 'ArrowRight' : 'ArrowLeft'};
      return {key: found[1] > row ? 'ArrowDown' : 'ArrowUp'};
    });
    if (step.scene !== undefined) {
      await hold(null);
      return step.scene;
    }
    await hold(step.key);
    await sleep(5);
  }
  await hold(null);
  throw new Error('the hero met no enemy in time');
}

// The page's clock set to a moment (an ISO time), before anything of the page runs, for openGame's beforeLoad
// (or evaluateOnNewDocument); a later load of the same tab takes the moment its sessionStorage holds, if a
// test put one there (a day later, say).
export const clockAt = (at) => [(first) => {
  const RealDate = Date;
  let kept = null;
  try {
    kept = sessionStorage.getItem('test-clock');
  } catch (e) {
    // A frame without storage of its own (an opaque origin's): the first moment.
  }
  const shift = RealDate.parse(kept || first) - RealDate.now();
  window.Date = class extends RealDate {
    constructor(...args) {
      if (args.length) super(...args);
      else super(RealDate.now() + shift);
    }
    static now() { return RealDate.now() + shift; }
  };
}, at];
