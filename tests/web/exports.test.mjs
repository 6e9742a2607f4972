// exports.test.mjs -- the functions the page calls (src/platform/web/web_exports.cpp, maze_exports.cpp), in
// headless Chromium: the level checker, the link codes and the generated mazes are the desktop's to the
// letter, what the level workshop draws with is what the game draws, a game starts on the player's own
// level, and a game recorded in the page plays back, watched four times faster and on the desktop, to the
// state it ended in.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {frames, openGame, pixels, servedPage} from './harness.mjs';
import {assertSamePicture, press, putLevel, readBmp, startLevel} from './game.mjs';

const webDir = process.env.ZORB_WEB_DIR;
const nativeReplay = process.env.ZORB_NATIVE_REPLAY;
const nativeLevel = process.env.ZORB_NATIVE_LEVEL;
assert.ok(webDir && nativeReplay && nativeLevel, 'set ZORB_WEB_DIR, ZORB_NATIVE_REPLAY and ZORB_NATIVE_LEVEL');
const media = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../media');

// A closed box for the hero, each enemy shut in a pocket of its own quarter; two keys and no star.
const ROWS = ['11111111111111111111', '10030111111111111111', '10000111111111111111',
  ...Array(3).fill('11111111111110001111'), ...Array(4).fill('11111111111111111111'),
  ...Array(3).fill('11100011111111000111'), '11111111111111111111', '11111111111111111131'];
const CELLS = ROWS.join('');

const session = servedPage(webDir);

const api = (page, name, ...args) => page.evaluate((n, a) => Module.zorbApi[n](...a), name, args);
const state = (page) => api(page, 'state');

// Each game the page starts (a fresh instance of the module) gets what window.nextGame asks for before it
// starts, as a page asks: {call: 'play' or 'watch', args, speed}. The answer is kept in window.askedAnswer.
const askForGames = () => {
  let factory = null;
  Object.defineProperty(window, 'createZorb', {
    configurable: true,
    set: (f) => { factory = f; },
    get: () => factory && ((module) => {
      const asked = window.nextGame;
      window.nextGame = null;
      if (asked) {
        const then = module.onRuntimeInitialized;
        module.onRuntimeInitialized = function() {
          window.askedAnswer = module.zorbApi[asked.call](...asked.args);
          if (asked.speed) module.zorbApi.watchSpeed(asked.speed);
          if (then) then();
        };
      }
      return factory(module);
    }),
  });
};

// Esc asks, Esc again ends the game; then Space starts the next one in a fresh instance.
async function endGame(page) {
  await press(page, 'Escape');
  await press(page, 'Escape');
  await page.waitForFunction(() => Module.zorbApi.state().ended, {timeout: 20000});
}
async function nextGame(page, asked) {
  await page.evaluate((a) => { window.nextGame = a; }, asked);
  await press(page, 'Space');
  await page.waitForFunction(() => Module.zorbWeb.stats.presents > 2, {timeout: 20000});
  assert.deepEqual(await page.evaluate(() => window.askedAnswer), {ok: true});
}

test('the page checks a level and makes its code as zorb-level does, and refuses a bad code with its reason',
  async () => {
    const {page, problems, close} = await openGame(session.browser, session.server.url);
    // LF line ends: the game reads the whole file as one row; the findings say so, with their cells.
    const bytes = [...Buffer.from(ROWS.join('\n') + '\n')];
    const checked = await api(page, 'checkLevel', bytes);
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zorb-exports-')), 'lf.txt');
    fs.writeFileSync(file, Buffer.from(bytes));
    // zorb-level exits with 1 for a level that cannot be played.
    const report = spawnSync(nativeLevel, [file], {encoding: 'utf8'}).stdout.split('\n');
    assert.deepEqual(checked.findings.map((f) => f.text), report.filter((l) => /^(error|warning):/.test(l)));
    assert.equal(checked.cells, report.slice(1, 16).join(''));
    assert.equal(checked.playable, false);
    const noStar = checked.findings.find((f) => f.text.startsWith('error: no star'));
    assert.ok(noStar && noStar.error && noStar.cells.length == 0, JSON.stringify(noStar));

    const code = (await api(page, 'levelCode', CELLS)).code;
    fs.writeFileSync(file, ROWS.join('\r\n'));
    assert.equal(code, execFileSync(nativeLevel, ['--link', file], {encoding: 'utf8'}).trim());
    assert.equal((await api(page, 'levelFromCode', `https://example.org/zorb/#level=${code}`)).cells, CELLS);
    assert.deepEqual(await api(page, 'levelFromCode', code.slice(0, -3)),
      {error: 'the code is not whole: a part of it is cut off, or something is added'});
    assert.deepEqual(await api(page, 'levelCode', '123'), {error: 'a level is 300 cells, each a digit 0-9'});
    assert.deepEqual(problems, []);
    await close();
  });

// A level's picture in the module's files, as 0xRRGGBB numbers row by row; null where it is the transparent
// colour, which the game leaves undrawn.
async function picture(page, file) {
  const bytes = Buffer.from(await page.evaluate((f) => Array.from(Module.FS.readFile(f)), file));
  const width = bytes.readInt32LE(18), height = bytes.readInt32LE(22), row = (width * 3 + 3) & ~3;
  const at = bytes.readUInt32LE(10);
  const colours = [];
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const i = at + (height - 1 - y) * row + 3 * x;
      const colour = (bytes[i + 2] << 16) | (bytes[i + 1] << 8) | bytes[i];
      colours.push(colour === 0x800080 ? null : colour);
    }
  }
  return {width, height, colours};
}

test('the level workshop draws with what the game draws: the pictures of the cells, the dot and the hero, ' +
    'the hero\'s start and the enemies\' start regions', async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url);
  const view = await api(page, 'levelView');
  assert.deepEqual(Object.keys(view.cells).sort(), ['1', '2', '3', '4']);
  // Each enemy shut in a pocket of its own quarter, the hero in a box; a key wall, a key and a star in a row.
  const rows = ['11111111111111111111', '10000111111111111111', '10000111111111111111',
    ...Array(3).fill('11111111111110001111'), '11111111111111111111', '11111234111111111111',
    ...Array(2).fill('11111111111111111111'), ...Array(3).fill('11100011111111000111'),
    ...Array(2).fill('11111111111111111111')];
  await putLevel(page, 'map4.txt', rows.join('\r\n') + '\r\n');
  await startLevel(page, 'KeyQ');
  const played = await state(page);
  assert.equal(played.scene, 4);
  assert.deepEqual([played.playerX, played.playerY], view.start);
  played.enemies.forEach(([x, y], i) => {
    const [left, top, width, height] = view.enemyRegions[i];
    assert.ok(x >= left && x <= left + width && y >= top && y <= top + height,
      `enemy ${i} at ${x}, ${y}, outside ${view.enemyRegions[i]}`);
  });
  // What the game shows where it drew each: the same pixels, but where the picture is transparent.
  const shot = await pixels(page);
  // A dot that neither the hero nor an enemy stands over.
  const clear = (x, y) => [view.start, ...played.enemies].every(([ax, ay]) => x + 32 <= ax || x >= ax + 32 ||
    y + 32 <= ay || y >= ay + 32);
  const dot = played.dots.find(([active, x, y]) => active && clear(x, y));
  assert.ok(dot, `no dot in sight: ${JSON.stringify(played.dots)}`);
  const drawn = [[view.cells['1'], 0, 0], [view.cells['2'], 5 * 32, 7 * 32], [view.cells['3'], 6 * 32, 7 * 32],
    [view.cells['4'], 7 * 32, 7 * 32], [view.dot, dot[1], dot[2]], [view.hero.left, ...view.start]];
  for (const [file, left, top] of drawn) {
    const {width, height, colours} = await picture(page, file);
    const differing = colours.filter((c, i) => c !== null && c !== shot[(top + Math.floor(i / width)) * 640 + left +
      i % width]).length;
    assert.equal(differing, 0, `${file} at ${left}, ${top}: ${differing} of ${width * height} pixels differ`);
  }
  assert.deepEqual(problems, []);
  await close();
});

test('a game asked for before it starts plays on the player\'s level; recorded, it plays back to the state it ' +
    'ended in, four times faster in the page and on the desktop', async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url, {beforeLoad: askForGames});
  await endGame(page);
  await nextGame(page, {call: 'play', args: [CELLS, 'box']});
  assert.equal((await api(page, 'play', '', '')).error,
    'the game has started: ask for a game before it starts, in a fresh instance');
  // Q plays the player's level too; Space starts; walk right into the box's wall, then down.
  await press(page, 'KeyQ');
  await frames(page, 5);
  await press(page, 'Space');
  await frames(page, 150);
  const started = await state(page);
  assert.equal(started.scene, 4);
  assert.deepEqual(started.grid, ROWS);
  await page.keyboard.down('ArrowRight');
  await frames(page, 20);
  await page.keyboard.up('ArrowRight');
  await page.keyboard.down('ArrowDown');
  await frames(page, 10);
  await page.keyboard.up('ArrowDown');
  await frames(page, 5);
  await endGame(page);
  const played = await state(page);
  assert.equal(played.watching, false);
  assert.ok(played.playerX > 32 && played.playerY > 32, `the hero walked to ${played.playerX}, ${played.playerY}`);

  const recording = (await api(page, 'recording')).recording;
  assert.match(recording, /^level 10030111111111111111$/m);
  const code = (await api(page, 'recordingCode', recording)).code;
  const decoded = await api(page, 'recordingFromCode', `https://example.org/zorb/#watch=${code}`);
  assert.equal(decoded.level, CELLS);
  const watchStart = Date.now();
  await nextGame(page, {call: 'watch', args: [decoded.recording], speed: 4});
  await page.waitForFunction(() => Module.zorbApi.state().ended, {timeout: 20000});
  const watchedFor = Date.now() - watchStart;
  const watched = await state(page);
  assert.equal(watched.watching, true);
  const same = ({frame, scene, score, playerX, playerY, level, grid}) => ({frame, scene, score, playerX, playerY, level,
    grid});
  assert.deepEqual(same(watched), same(played));
  assert.ok(watchedFor < played.frame * 1000 / 60 / 2, `watched in ${watchedFor} ms, ${played.frame} frames`);

  // The page's recording on the desktop: the same game, frame for frame, without the level's file.
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zorb-exports-')), 'page.rec');
  fs.writeFileSync(file, recording);
  const trace = execFileSync(nativeReplay, [file, '--media', media, '--trace', '-'], {encoding: 'utf8'})
    .trim().split('\n');
  assert.deepEqual(same({...JSON.parse(trace[trace.length - 1]), grid: played.grid}), same(played));
  assert.deepEqual(problems, []);
  await close();
});

test('the page makes a maze as zorb-level does, and a game asked for on it plays on it', async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url, {beforeLoad: askForGames});
  const printed = (...args) => execFileSync(nativeLevel, args, {encoding: 'utf8'}).split('\r\n').filter(Boolean);
  const rows = printed('--generate', '48213:2');
  const maze = await api(page, 'maze', 'maze:48213:2');
  assert.equal(maze.cells, rows.join(''));
  assert.equal(maze.name, '迷路 #48213 ★★');
  assert.equal((await api(page, 'maze', 'daily:2027-01-15')).cells, printed('--daily', '2027-01-15').join(''));
  await endGame(page);
  await nextGame(page, {call: 'play', args: [maze.cells, maze.name]});
  await press(page, 'KeyZ');
  await frames(page, 5);
  await press(page, 'Space');
  await frames(page, 150);
  const started = await state(page);
  assert.equal(started.scene, 1);
  assert.deepEqual(started.grid, rows);
  assert.deepEqual(problems, []);
  await close();
});

test('a game asked for in English shows the title in English as zorb-replay --lang en draws it, and in ' +
    'Japanese once asked for; a language other than en or ja is refused', async () => {
  const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'zorb-exports-'));
  const script = path.resolve(path.dirname(new URL(import.meta.url).pathname), 'screens.script');
  for (const language of ['en', 'ja']) {
    execFileSync(nativeReplay,
      [script, '--media', media, '--lang', language, '--screenshot', `1:${shots}/${language}.bmp`]);
  }
  const {page, problems, close} = await openGame(session.browser, session.server.url, {beforeLoad: askForGames});
  await endGame(page);
  await nextGame(page, {call: 'language', args: ['en']});
  await frames(page, 5);
  assertSamePicture(await pixels(page), readBmp(shots, 'en.bmp'), 'the title in English');
  assert.deepEqual(await api(page, 'language', 'fr'), {error: 'a language is en (English) or ja (Japanese)'});
  assert.deepEqual(await api(page, 'language', 'ja'), {ok: true});
  await frames(page, 5);
  assertSamePicture(await pixels(page), readBmp(shots, 'ja.bmp'), 'the title in Japanese');
  assert.deepEqual(problems, []);
  await close();
});
