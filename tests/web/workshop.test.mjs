// workshop.test.mjs -- levels and games that travel, in headless Chromium: a level made in the workshop by
// mouse and keys, checked as it changes, played at once and opened again from its link; a game played,
// shared by a link and watched to the state it ended in, four times faster too; a desktop recording
// dropped on the page; links that cannot be read, said in plain text while the page plays on, and links
// read as players write them; files dropped on each view that never lose a level, and recording files
// read as their bytes are.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {frames, openGame, servedPage} from './harness.mjs';
import {OPEN_FIELD, SAFE, press} from './game.mjs';

const webDir = process.env.ZORB_WEB_DIR;
const nativeReplay = process.env.ZORB_NATIVE_REPLAY;
assert.ok(webDir && nativeReplay, 'set ZORB_WEB_DIR and ZORB_NATIVE_REPLAY');
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const shots = process.env.ZORB_SHOTS_DIR;

const session = servedPage(webDir);

const CLEARED = '1'.repeat(20) + ('1' + '0'.repeat(18) + '1').repeat(13) + '1'.repeat(20);
const cellsOf = (file) => file.replace(/\r\n/g, '');
const withCell = (cells, column, row, cell) => cells.slice(0, row * 20 + column) + cell + cells.slice(row * 20 + column + 1);

const state = (page) => page.evaluate(() => Module.zorbApi && Module.zorbApi.state());
const levelCells = (page) => page.evaluate(() => ZorbPage.levelCells());
const findings = (page) => page.$$eval('#findings li', (items) => items.map((item) => item.textContent));
const notice = (page) => page.$eval('#notice', (n) => n.hidden ? '' : n.querySelector('p').textContent);
const same = ({frame, scene, score, playerX, playerY, level}) => ({frame, scene, score, playerX, playerY, level});

async function waitFor(page, fn, arg, timeout = 20000) {
  await page.waitForFunction(fn, {timeout, polling: 20}, arg);
}
// The workshop's grid is ready once the first game's module has given it the checker and the pictures.
const editorReady = (page) => waitFor(page, () => document.getElementById('make').classList.contains('ready'));
// A new game (a fresh instance of the module) has shown its first frame.
const gameRunning = (page) => waitFor(page,
  () => ZorbPage.gameState() == 'playing' && Module.zorbWeb && Module.zorbWeb.stats.presents > 0);
const sceneIs = (page, scene) => waitFor(page, (s) => Module.zorbApi && Module.zorbApi.state().scene == s, scene);

async function cellPoint(page, column, row) {
  const box = await page.$eval('#level-grid', (c) => {
    const r = c.getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height};
  });
  return {x: box.x + (column + 0.5) * box.width / 20, y: box.y + (row + 0.5) * box.height / 15};
}
// The colour of a pixel of the grid's canvas, as 0xRRGGBB.
const gridPixel = (page, x, y) => page.$eval('#level-grid', (c, x, y) => {
  const d = c.getContext('2d').getImageData(x, y, 1, 1).data;
  return (d[0] << 16) | (d[1] << 8) | d[2];
}, x, y);
// What the page would download, kept instead: {name, text}.
const keepDownloads = (page) => page.evaluate(() => {
  ZorbPage.download = (blob, name) => blob.text().then((text) => { window.downloaded = {name, text}; });
});

test('the workshop: a level painted by mouse and keys, undone and redone, its findings live and marked; ' +
    'played at once and back; opened from a file and saved; shared by a link that opens the same cells',
async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url + '#make',
    {viewport: {width: 1280, height: 800}});
  await editorReady(page);
  assert.equal(await page.evaluate(() => ZorbPage.currentView()), 'make');

  await page.click('#clear-button');
  assert.equal(await levelCells(page), CLEARED);
  assert.ok((await findings(page)).includes('error: no star cell (4): the level cannot be cleared'));
  await page.click('#make-tools [data-cell="4"]');
  const star = await cellPoint(page, 18, 13);
  await page.mouse.click(star.x, star.y);
  let made = withCell(CLEARED, 18, 13, '4');
  assert.equal(await levelCells(page), made);
  assert.deepEqual((await findings(page)).filter((f) => f.startsWith('error')), []);
  assert.equal(await page.$eval('#play-level', (b) => b.disabled), false);

  // A wall dragged along row 5, one edit; then by keys from where it ended: a key wall, then its key.
  await page.click('#make-tools [data-cell="1"]');
  const from = await cellPoint(page, 3, 5);
  const to = await cellPoint(page, 10, 5);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, {steps: 12});
  await page.mouse.up();
  const walled = made.slice(0, 103) + '11111111' + made.slice(111);
  assert.equal(await levelCells(page), walled);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('2');
  const keyWall = withCell(walled, 10, 6, '2');
  assert.equal(await levelCells(page), keyWall);
  const noKey = 'warning: key walls (2) but no key (3): they never open';
  assert.ok((await findings(page)).includes(noKey));
  // The cell the warning names is marked in amber.
  assert.equal(await gridPixel(page, 10 * 32 + 1, 6 * 32 + 16), 0xffb000);
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('3');
  made = withCell(keyWall, 9, 6, '3');
  assert.equal(await levelCells(page), made);
  assert.ok(!(await findings(page)).includes(noKey));
  if (shots) await page.screenshot({path: path.join(shots, 'editor-desktop.png')});

  for (const [keys, expected] of [['z', keyWall], ['z', walled], ['z', withCell(CLEARED, 18, 13, '4')], ['y', walled],
    ['y', keyWall], ['y', made]]) {
    await page.keyboard.down('Control');
    await page.keyboard.press(keys == 'z' ? 'KeyZ' : 'KeyY');
    await page.keyboard.up('Control');
    assert.equal(await levelCells(page), expected, `after Ctrl+${keys.toUpperCase()}`);
  }

  // Played at once: the dot-count screen, then play on these cells; the hero walks; Esc is back.
  await page.click('#play-level');
  await sceneIs(page, 5);
  await press(page, 'Space');
  await sceneIs(page, 1);
  await page.keyboard.down('ArrowRight');
  await waitFor(page, () => Module.zorbApi.state().playerX > 32, undefined, 10000);
  await page.keyboard.up('ArrowRight');
  assert.deepEqual((await state(page)).grid.join(''), made);
  await press(page, 'Escape');
  assert.equal(await page.evaluate(() => ZorbPage.currentView()), 'make');
  assert.equal(await levelCells(page), made);

  // A file read otherwise than its bytes (LF line ends) opens as the game reads it, and the page says so;
  // saved, it is the game's format. The level made has not been saved: the page asks first.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zorb-workshop-'));
  const lf = path.join(dir, 'lf.txt');
  fs.writeFileSync(lf, SAFE.replace(/\r\n/g, '\n'));
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open-level')]);
  await chooser.accept([lf]);
  await waitFor(page, () => document.getElementById('replace-dialog').open);
  await page.click('#replace-open');
  await waitFor(page, () => !document.getElementById('notice').hidden);
  assert.match(await notice(page), /^lf\.txt is not 15 lines of 20 digits each ended by CR LF/);
  const asRead = await page.evaluate((bytes) => Module.zorbApi.checkLevel(bytes).cells,
    [...fs.readFileSync(lf)]);
  assert.equal(await levelCells(page), asRead);
  await keepDownloads(page);
  await page.click('#save-level');
  await waitFor(page, () => window.downloaded);
  const saved = await page.evaluate(() => window.downloaded);
  assert.match(saved.text, /^([0-9]{20}\r\n){15}$/);
  assert.equal(cellsOf(saved.text), asRead);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyZ');
  await page.keyboard.up('Control');
  assert.equal(await levelCells(page), made);

  await page.click('#share-level');
  const link = await page.$eval('#share-link', (input) => input.value);
  const code = /#level=([A-Za-z0-9_-]+)$/.exec(link);
  assert.ok(code && code[1].length <= 220, link);
  await page.click('#share-close');
  assert.deepEqual(problems, []);
  await close();

  // The link in a fresh page: the level ready to play, and Edit opens its cells.
  const shared = await openGame(session.browser, link);
  await waitFor(shared.page, () => ZorbPage.gameAsked() && ZorbPage.gameAsked().level);
  assert.equal(await shared.page.evaluate(() => ZorbPage.gameAsked().level), made);
  await waitFor(shared.page, () => !document.getElementById('edit-button').hidden);
  await shared.page.click('#edit-button');
  await editorReady(shared.page);
  assert.equal(await levelCells(shared.page), made);
  assert.deepEqual(shared.problems, []);
  await shared.close();
});

// Plays a game on a level of the player's, dies on purpose, shares it; then quits. The link and the state
// the game ended in.
async function playAndShare(page) {
  const start = Date.now();
  await page.evaluate((cells) => ZorbPage.startGame({level: cells, name: 'field', startAtOnce: true}),
    cellsOf(OPEN_FIELD));
  await sceneIs(page, 5);
  await press(page, 'Space');
  await sceneIs(page, 1);
  await page.keyboard.down('ArrowDown');
  await sceneIs(page, 8);
  await page.keyboard.up('ArrowDown');
  await waitFor(page, () => !document.getElementById('after-controls').hidden, undefined, 2000);
  await page.click('#share-game');
  const link = await page.$eval('#share-link', (input) => input.value);
  if (shots) await page.screenshot({path: path.join(shots, 'share-game.png')});
  await page.click('#share-close');
  await press(page, 'Escape');
  await press(page, 'Escape');
  await waitFor(page, () => Module.zorbApi.state().ended);
  return {link, played: await state(page), took: Date.now() - start};
}

// Watches what the page was opened with or given, at a speed: the state it ended in and how long it took.
async function watched(page, speed) {
  await waitFor(page, () => Module.zorbApi && Module.zorbApi.state().watching && Module.zorbWeb.stats.presents > 0);
  const start = Date.now();
  if (speed != 1) await page.click(`#watch-controls [data-speed="${speed}"]`);
  await waitFor(page, () => /^[0-9]+:[0-9]{2}$/.test(document.getElementById('watch-time').textContent));
  if (shots) await page.screenshot({path: path.join(shots, `watch-bar-${speed}.png`)});
  await waitFor(page, () => Module.zorbApi.state().ended, undefined, 60000);
  const took = Date.now() - start;
  assert.match(await page.$eval('#message p', (p) => p.textContent), /^The game you watched has ended/);
  return {took, ended: await state(page)};
}

test('a game played and shared by a link is watched in a fresh page, four times faster, to the state it ended ' +
    'in; a desktop recording dropped on the page plays to the native replay\'s last state', async () => {
  const player = await openGame(session.browser, session.server.url);
  const {link, played, took} = await playAndShare(player.page);
  assert.match(link, /#watch=[A-Za-z0-9_-]+$/);
  assert.ok(link.length < 2000, `${link.length} characters`);
  assert.deepEqual(player.problems, []);
  await player.close();

  // Watched from the link in a fresh page, four times faster once it has started: the same end, well before
  // the time the game took to play.
  const faster = await openGame(session.browser, link);
  const four = await watched(faster.page, 4);
  assert.deepEqual(same(four.ended), same(played));
  assert.ok(four.took < took * 0.6, `×4 took ${four.took} ms, the game ${took} ms`);

  // The desktop's recording, dropped on the page.
  const rec = path.join(repo, 'tests/replays/death.rec');
  await faster.page.evaluate((text) => {
    window.watchedBefore = Module;
    const data = new DataTransfer();
    data.items.add(new File([text], 'death.rec'));
    window.dispatchEvent(new DragEvent('drop', {dataTransfer: data, cancelable: true}));
  }, fs.readFileSync(rec, 'utf8'));
  await waitFor(faster.page, () => window.Module !== window.watchedBefore && ZorbPage.gameState() == 'playing');
  const dropped = await watched(faster.page, 4);
  const trace = execFileSync(nativeReplay, [rec, '--media', path.join(repo, 'media'), '--trace', '-'],
    {encoding: 'utf8'}).trim().split('\n');
  assert.deepEqual(same(dropped.ended), same(JSON.parse(trace[trace.length - 1])));
  if (shots) await faster.page.screenshot({path: path.join(shots, 'watch-ended.png')});
  // After a watched game, Play is the player's own.
  await faster.page.click('#message button');
  await gameRunning(faster.page);
  assert.equal(await faster.page.evaluate(() => ZorbPage.gameAsked()), null);
  assert.deepEqual(faster.problems, []);
  await faster.close();
});

test('links that cannot be read say why in plain text, play nothing of theirs, and the page plays on', async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url);
  const level = await page.evaluate((cells) => Module.zorbApi.levelCode(cells).code, cellsOf(SAFE));
  const game = await page.evaluate((text) => Module.zorbApi.recordingCode(text).code,
    fs.readFileSync(path.join(repo, 'tests/replays/death.rec'), 'utf8'));
  const changed = (code, at) => code.slice(0, at) + (code[at] == 'A' ? 'B' : 'A') + code.slice(at + 1);
  const html = encodeURIComponent('<img src=x onerror="window.injected=1">');
  for (const [hash, said] of [
    [`#level=${level.slice(0, -3)}`, 'The level of this link cannot be opened: the code is not whole'],
    [`#level=${changed(level, 20)}`, 'The level of this link cannot be opened: '],
    [`#level=z${level.slice(1)}`, 'The level of this link cannot be opened: '],
    [`#level=${'A'.repeat(400)}`, 'The level of this link cannot be opened: '],
    [`#level=${html}`, 'The level of this link cannot be opened: '],
    [`#watch=${game.slice(0, -4)}`, 'The game of this link cannot be watched: '],
    [`#watch=${changed(game, 10)}`, 'The game of this link cannot be watched: '],
    [`#watch=${html}`, 'The game of this link cannot be watched: '],
  ]) {
    await page.evaluate((h) => {
      ZorbPage.notice('');
      location.hash = h;
    }, hash);
    await waitFor(page, () => !document.getElementById('notice').hidden);
    const text = await notice(page);
    assert.ok(text.startsWith(said) && text.length > said.length + 3, `${hash.slice(0, 30)}: ${text}`);
    assert.equal(await page.$$eval('#notice *', (all) => all.length), 3, 'the notice holds only its text and buttons');
    await gameRunning(page);
    assert.equal(await page.evaluate(() => ZorbPage.gameAsked()), null);
    assert.equal((await state(page)).watching, false);
  }
  assert.equal(await page.evaluate(() => window.injected), undefined);
  // The page plays on: Z leads to the dot-count screen.
  await page.focus('#screen');
  await press(page, 'KeyZ');
  await sceneIs(page, 5);
  assert.deepEqual(problems, []);
  await close();
});

test('links read as players write them: percent-encoded, wrapped, or with punctuation after them, they play, under ' +
    'the address put right; a refusal quotes the characters pasted', async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url);
  const level = await page.evaluate((cells) => Module.zorbApi.levelCode(cells).code, cellsOf(SAFE));
  const game = await page.evaluate((text) => Module.zorbApi.recordingCode(text).code,
    fs.readFileSync(path.join(repo, 'tests/replays/death.rec'), 'utf8'));
  // Each link followed from the plain address, where the player's own game plays.
  const follow = async (hash) => {
    await page.evaluate(() => { location.hash = ''; });
    await waitFor(page, () => ZorbPage.gameAsked() === null && ZorbPage.gameState() == 'playing');
    await page.evaluate((h) => {
      ZorbPage.notice('');
      window.before = Module;
      location.hash = h;
    }, hash);
  };
  for (const [written, kind] of [
    [`#level=${level}.`, 'level'],
    [`#level=${level})`, 'level'],
    [`#level=${level},`, 'level'],
    [`#level=${level}%E3%80%82`, 'level'],
    [`#level=${level.slice(0, 12)}%20${level.slice(12, 30)}%0A${level.slice(30)}`, 'level'],
    [`#watch=${game}!`, 'watch'],
    [`#watch=${game}%22%3E`, 'watch'],
  ]) {
    await follow(written);
    await waitFor(page, () => window.before !== Module && ZorbPage.gameState() == 'playing');
    const asked = await page.evaluate(() => ZorbPage.gameAsked());
    assert.ok(kind == 'level' ? asked.level == cellsOf(SAFE) : /^zorb-recording/.test(asked.watch), written);
    assert.equal(await page.evaluate(() => location.hash), `#${kind}=${kind == 'level' ? level : game}`);
    assert.equal(await notice(page), '');
  }
  for (const [written, said] of [
    [`#level=${level.slice(0, 10)}%F0%9F%98%80${level.slice(10)}`,
      'character 11 of the code, "😀" (U+1F600), is not one a code is written with'],
    [`#level=${level.slice(0, 4)}%C3%A9${level.slice(4)}`, 'character 5 of the code, "é" (U+00E9), is not one'],
    [`#level=${level.slice(0, 6)}%${level.slice(6)}`, 'character 7 of the code, "%", is not one'],
  ]) {
    await follow(written);
    await waitFor(page, () => !document.getElementById('notice').hidden);
    assert.ok((await notice(page)).startsWith('The level of this link cannot be opened: ' + said), await notice(page));
  }

  assert.deepEqual(problems, []);
  await close();
});

test('the workshop on a phone: the grid across the width, painted by touch, kept across a reload', async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url + '#make',
    {viewport: {width: 390, height: 844, hasTouch: true, isMobile: true}});
  await editorReady(page);
  const box = await page.$eval('#level-grid', (c) => c.getBoundingClientRect().toJSON());
  assert.ok(box.width >= 340 && box.width <= 390 && Math.abs(box.height / box.width - 0.75) < 0.01,
    JSON.stringify(box));
  await page.click('#clear-button');
  await page.click('#make-tools [data-cell="4"]');
  const at = await cellPoint(page, 5, 7);
  await page.touchscreen.tap(at.x, at.y);
  assert.equal(await levelCells(page), withCell(CLEARED, 5, 7, '4'));
  if (shots) await page.screenshot({path: path.join(shots, 'editor-phone.png'), fullPage: true});
  // The level being made is there again after a reload.
  await page.reload();
  await editorReady(page);
  assert.equal(await levelCells(page), withCell(CLEARED, 5, 7, '4'));
  assert.deepEqual(problems, []);
  await close();
});

// Drops a file on the element that selector names, as a player drags one from the desktop: {name} and
// either bytes (an array), text, or random: a number of random bytes, made in the page.
const dropFile = (page, selector, file) => page.evaluate((s, f) => {
  let parts;
  if (f.random) {
    const bytes = new Uint8Array(f.random);
    for (let at = 0; at < bytes.length; at += 65536) crypto.getRandomValues(bytes.subarray(at, at + 65536));
    parts = [bytes];
  } else {
    parts = [f.text !== undefined ? f.text : new Uint8Array(f.bytes)];
  }
  const data = new DataTransfer();
  data.items.add(new File(parts, f.name));
  document.querySelector(s).dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
}, selector, file);

// The seam for "read whole": the most bytes of a dropped file the page has read at once.
const countReads = () => {
  window.mostRead = 0;
  const read = Blob.prototype.arrayBuffer;
  Blob.prototype.arrayBuffer = function() {
    window.mostRead = Math.max(window.mostRead, this.size);
    return read.call(this);
  };
};

const ctrlZ = async (page) => {
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyZ');
  await page.keyboard.up('Control');
};

test('dropped files go to the view they are meant for and never lose a level: a picture, an empty file and 50 MB ' +
    'of random bytes on the play view and on the workshop; the page asks before a file replaces a level not ' +
    'saved, and one Undo brings it back, also after a reload', async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url + '#make',
    {viewport: {width: 1280, height: 800}, beforeLoad: countReads});
  await editorReady(page);
  // The author's level: cleared, a star at (18, 13); not saved.
  await page.click('#clear-button');
  await page.click('#make-tools [data-cell="4"]');
  const star = await cellPoint(page, 18, 13);
  await page.mouse.click(star.x, star.y);
  const mine = withCell(CLEARED, 18, 13, '4');
  assert.equal(await levelCells(page), mine);
  const picture = {name: 'photo.png', bytes: [...fs.readFileSync(path.join(repo, 'res/icons/zorb-32.png'))]};
  const empty = {name: 'empty.txt', text: ''};
  const big = {name: 'big.bin', random: 50 * 1000 * 1000};
  const asked = () => page.$eval('#replace-dialog', (d) => d.open);
  const noticeSays = async (pattern) => {
    await waitFor(page, () => !document.getElementById('notice').hidden, undefined, 5000);
    assert.match(await notice(page), pattern);
    await page.evaluate(() => ZorbPage.notice(''));
  };

  // On the play view none of them is a recorded game: each is said so, and nothing else changes.
  await page.click('#views button:nth-child(1)');
  await gameRunning(page);
  const playing = await page.evaluate(() => { window.playing = Module; return ZorbPage.gameState(); });
  for (const file of [picture, empty, big]) {
    await dropFile(page, '#screen', file);
    await noticeSays(new RegExp(`^${file.name.replace('.', '\\.')} is not a recorded game, so it is not played`));
    assert.equal(await asked(), false);
  }
  assert.equal(await page.evaluate(() => window.playing === Module && ZorbPage.currentView()), 'play');
  assert.equal(playing, 'playing');
  assert.ok(await page.evaluate(() => window.mostRead) < 100, 'a file was read whole to tell what it is');

  // On the workshop: 50 MB is refused at once, unread, in zorb-level's words; the picture and the empty file
  // are levels as the game would read them, opened only once the author says so.
  await page.click('#views button:nth-child(2)');
  await page.evaluate(() => { window.mostRead = 0; });
  await dropFile(page, '#level-grid', big);
  await noticeSays(/^big\.bin cannot be opened: the file is too large \(a level file is at most 16 MB\)\.$/);
  assert.ok(await page.evaluate(() => window.mostRead) < 100, 'the 50 MB file was read');
  for (const file of [empty, picture]) {
    await dropFile(page, '#level-grid', file);
    await waitFor(page, () => document.getElementById('replace-dialog').open, undefined, 5000);
    assert.match(await page.$eval('#replace-text', (p) => p.textContent), new RegExp(`^Open ${file.name}`));
    if (shots) await page.screenshot({path: path.join(shots, 'drop-question-desktop.png')});
    await page.click('#replace-keep');
    await waitFor(page, () => !document.getElementById('replace-dialog').open, undefined, 5000);
    assert.equal(await levelCells(page), mine);
  }
  await dropFile(page, '#level-grid', picture);
  await waitFor(page, () => document.getElementById('replace-dialog').open, undefined, 5000);
  await page.click('#replace-open');
  const asRead = await page.evaluate((bytes) => Module.zorbApi.checkLevel(bytes).cells, picture.bytes);
  await waitFor(page, (cells) => ZorbPage.levelCells() == cells, asRead, 5000);
  await page.reload();
  await editorReady(page);
  assert.equal(await levelCells(page), asRead);
  await page.click('#undo-button');
  assert.equal(await levelCells(page), mine);

  // Saved, the level is replaced without a question, and is still one Undo away.
  await keepDownloads(page);
  await page.click('#save-level');
  await dropFile(page, '#level-grid', empty);
  await waitFor(page, (cells) => ZorbPage.levelCells() != cells, mine, 5000);
  assert.equal(await asked(), false);
  await page.focus('#level-grid');
  await ctrlZ(page);
  assert.equal(await levelCells(page), mine);
  assert.deepEqual(problems, []);
  await close();
});

test('recording files read as their bytes are: a refusal quotes the file\'s own bytes, and a file of 2,000,000 ' +
    'runs plays, which no link could carry', async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url);
  // A file that begins as a recording and then is not one: named with its own bytes.
  await dropFile(page, '#screen', {name: 'noise.rec',
    bytes: [...Buffer.from('zorb-recording 1\nseed 5\n'), 0xff, 0xfe, 0x41, 0x0a]});
  await waitFor(page, () => !document.getElementById('notice').hidden);
  assert.equal(await notice(page), 'noise.rec cannot be watched: line 3: unknown entry "\\xff\\xfeA".');
  // A recording an editor saved with a byte-order mark and CR LF is watched as the recording it is.
  await page.evaluate((text) => {
    ZorbPage.notice('');
    window.before = Module;
    const data = new DataTransfer();
    data.items.add(new File(['\ufeff' + text.replace(/\n/g, '\r\n')], 'edited.rec'));
    document.getElementById('screen').dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true,
      cancelable: true}));
  }, fs.readFileSync(path.join(repo, 'tests/replays/death.rec'), 'utf8'));
  await waitFor(page, () => window.before !== Module && ZorbPage.gameState() == 'playing');
  assert.equal((await state(page)).watching, true);
  // 2,000,000 runs: hours of the title, with the down arrow held at every other read. Far more than a link
  // holds, and a file zorb-replay plays.
  await page.evaluate(() => {
    const runs = ['zorb-recording 1\nseed 7\nP 0 2000000\nK 0 2000000\nA 0 2000000\n'];
    for (let i = 0; i < 1999997; ++i) runs.push(i % 2 ? 'J 1 1\n' : 'J 0 1\n');
    window.longRecording = runs.join('');
    ZorbPage.notice('');
    window.before = Module;
    const data = new DataTransfer();
    data.items.add(new File([window.longRecording], 'long.rec'));
    document.getElementById('screen').dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true,
      cancelable: true}));
  });
  await waitFor(page, () => window.before !== Module && ZorbPage.gameState() == 'playing', undefined, 30000);
  assert.equal(await notice(page), '');
  await frames(page, 30);
  assert.equal((await state(page)).watching, true);
  // Its link is refused in a link's words.
  assert.match(await page.evaluate(() => Module.zorbApi.recordingCode(window.longRecording).error),
    /^the recording has 2000000 runs of answers; a code holds at most 1000000$/);
  assert.deepEqual(problems, []);
  await close();
});
