// mazes.test.mjs -- the generator's mazes in the page, in headless Chromium, against the native tools: today's
// maze by the page's clock (zorb-level --daily's), a new maze and a maze link that make the same cells in a
// fresh page, the address and the view agreeing through Back and Forward; the card after a game on a day's
// maze, its share text copied with a link that plays the game back; the best of each day and the streak
// across reloads, a day skipped breaking it; "Generate" in the workshop; and the language choice for the
// game's words and the page's.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {frames, openGame, pixels, servedPage} from './harness.mjs';
import {assertSamePicture, clockAt, press, readBmp, walkIntoEnemy} from './game.mjs';

const webDir = process.env.ZORB_WEB_DIR;
const nativeReplay = process.env.ZORB_NATIVE_REPLAY;
const nativeLevel = process.env.ZORB_NATIVE_LEVEL;
assert.ok(webDir && nativeReplay && nativeLevel, 'set ZORB_WEB_DIR, ZORB_NATIVE_REPLAY and ZORB_NATIVE_LEVEL');
const here = path.dirname(new URL(import.meta.url).pathname);
const media = path.resolve(here, '../../media');
const shots = process.env.ZORB_SHOTS_DIR;

const session = servedPage(webDir);

// The maze zorb-level prints, as 300 cells.
const printed = (...args) => execFileSync(nativeLevel, args, {encoding: 'utf8'}).replace(/\r\n/g, '');

async function waitFor(page, fn, arg, timeout = 20000) {
  await page.waitForFunction(fn, {timeout, polling: 20}, arg);
}
const gameRunning = (page) => waitFor(page,
  () => ZorbPage.gameState() == 'playing' && Module.zorbWeb && Module.zorbWeb.stats.presents > 0);
// The cells of the maze the page asked the game to play; and those of the maze in play.
const asked = (page) => page.evaluate(() => ZorbPage.gameAsked().level);
const grid = (page) => page.evaluate(() => Module.zorbApi.state().grid.join(''));
const sceneIs = (page, scene) => waitFor(page, (s) => Module.zorbApi && Module.zorbApi.state().scene == s, scene);
const message = (page) => page.$eval('#message', (m) => m.hidden ? '' : m.querySelector('p').textContent);
// A game on the maze the page shows, from the dot-count screen (where the bar's buttons start it) to its end:
// 10 dots, and the hero walks into an enemy. The card follows. The time the module gives is that of play,
// from the maze's first frame to the result's (give or take the frames this side takes to see either).
async function playToTheEnd(page) {
  await sceneIs(page, 5);
  await press(page, 'Space');
  await waitFor(page, () => Module.zorbApi.state().scene == 1);
  const [start, ended] = await page.evaluate(() => [Module.zorbApi.state().frame, Module.zorbApi.facts().results]);
  assert.equal(await walkIntoEnemy(page), 8);
  const took = await page.evaluate(() => Module.zorbApi.state().frame) - start;
  // The result is the module's from the frame that shows it, which may come after the scene is seen.
  await waitFor(page, (n) => Module.zorbApi.facts().results > n, ended);
  const {playFrames} = await page.evaluate(() => Module.zorbApi.facts().result);
  assert.ok(Math.abs(playFrames - took) <= 10, `${playFrames} frames of play, ${took} seen`);
  try {
    await waitFor(page, () => /Best of the day/.test(document.querySelector('#message p')?.textContent), undefined,
      5000);
  } catch (e) {
    throw new Error(`no card: the page says "${await message(page)}" (${e.message})`);
  }
}

test('today\'s maze is zorb-level --daily\'s for the date of the page\'s clock; #daily=, #maze= and a new maze ' +
    'make the same cells in a fresh page; the address and the view agree through Back and Forward', async () => {
  const days = ['2027-03-01', '2027-03-05'];
  const mazes = [];
  for (const day of days) {
    // A minute before midnight in UTC, and already the next day in Tokyo: the day is UTC's.
    const {page, problems, close} = await openGame(session.browser, session.server.url,
      {beforeLoad: clockAt(`${day}T23:59:00Z`), timezone: 'Asia/Tokyo'});
    await page.click('#daily-button');
    await gameRunning(page);
    await sceneIs(page, 5);
    assert.equal(await page.evaluate(() => location.hash), '#daily');
    mazes.push(await asked(page));
    assert.equal(mazes.at(-1), printed('--daily', day), `today's maze on ${day}`);
    assert.equal(await page.evaluate(() => document.title), `ゾルブゲーム — the maze of ${day}`);
    assert.deepEqual(problems, []);
    await close();
  }
  assert.notEqual(mazes[0], mazes[1]);

  // A day's link, a seed's link: the title names the maze and waits; the cells are the tool's.
  for (const [hash, cells] of [[`#daily=${days[0]}`, mazes[0]], ['#maze=48213:2', printed('--generate', '48213:2')]]) {
    const {page, problems, close} = await openGame(session.browser, session.server.url + hash);
    await sceneIs(page, 0);
    assert.equal(await asked(page), cells, hash);
    assert.deepEqual(problems, []);
    await close();
  }

  // A new maze: a seed the address names; that address in a fresh page is the same maze. Back goes to the
  // game before it, Forward to the maze again; a link that makes no maze says why.
  const {page, problems, close} = await openGame(session.browser, session.server.url);
  await page.click('#new-maze-button');
  await gameRunning(page);
  await sceneIs(page, 5);
  const link = await page.evaluate(() => location.href);
  assert.match(link, /#maze=[0-9]+:3$/);
  const cells = await asked(page);
  assert.equal(cells, printed('--generate', link.split('=')[1]));
  await page.goBack();
  await waitFor(page, () => location.hash == '' && ZorbPage.gameAsked() === null);
  await gameRunning(page);
  await page.goForward();
  await waitFor(page, (l) => location.href == l && ZorbPage.gameAsked() && ZorbPage.gameAsked().maze, link);
  await gameRunning(page);
  assert.equal(await asked(page), cells);
  await page.evaluate(() => { location.hash = '#maze=5:9'; });
  await waitFor(page, () => !document.getElementById('notice').hidden);
  assert.equal(await page.$eval('#notice p', (p) => p.textContent),
    'The maze of this link cannot be made: a maze\'s difficulty is 1 to 5.');
  assert.deepEqual(problems, []);
  await close();

  const fresh = await openGame(session.browser, link);
  await sceneIs(fresh.page, 0);
  assert.equal(await asked(fresh.page), cells);
  await fresh.close();
});

test('after a game on today\'s maze a card gives its result, the day\'s best and the streak; Share copies a text ' +
    'whose link plays the game back to its end; the best and the streak outlive a reload, and a day skipped ' +
    'breaks the streak', async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url,
    {beforeLoad: clockAt('2027-03-01T08:00:00Z'), viewport: {width: 1280, height: 900}});
  await page.browserContext().overridePermissions(session.server.url, ['clipboard-read', 'clipboard-write',
    'clipboard-sanitized-write']);
  // A better game on the day's maze already kept (played on another day, so not in the streak), and what is
  // not a day as the page writes it: the best stays, the rest is left out.
  const earlier = {cleared: true, score: 2000, frames: 999, onTheDay: false};
  await page.evaluate((days) => localStorage.setItem('zorb.daily', JSON.stringify({days})),
    {'2027-03-01': earlier, '2027-02-30x': earlier, '2027-02-27': {score: 'lots'}});
  await page.click('#daily-button');
  await gameRunning(page);
  await playToTheEnd(page);
  assert.equal(await grid(page), printed('--daily', '2027-03-01'));
  const played = await page.evaluate(() => Module.zorbApi.facts().result);
  assert.equal(played.cleared, false);
  assert.ok(played.playFrames > 0);
  const seconds = Math.floor(played.playFrames / 60);
  const time = `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
  assert.equal(await message(page), `Today's maze, 2027-03-01 ★\nNot cleared. Score: ${played.score}, time ${time}\n` +
    'Best of the day: 2000 · Streak: 1 day');
  if (shots) await page.screenshot({path: path.join(shots, 'result-card.png')});

  // Share: the text is on the clipboard, and its link plays this game back to the same end.
  await page.click('#message button');
  await waitFor(page, () => document.getElementById('share-said').textContent == 'Copied.');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const shared = /^ゾルブゲーム, the maze of 2027-03-01 ★: not cleared, ([0-9]+) points in ([0-9:]+) (\S+#watch=\S+)$/
    .exec(copied);
  assert.ok(shared, copied);
  assert.deepEqual([Number(shared[1]), shared[2]], [played.score, time]);
  assert.equal(await page.$eval('#share-link', (input) => input.value), copied);
  await page.click('#share-close');
  // Closed, the card is gone; the game goes on under it.
  await page.click('#message button:nth-child(2)');
  assert.equal(await message(page), '');

  const watcher = await openGame(session.browser, shared[3]);
  await waitFor(watcher.page, () => Module.zorbApi.state().watching);
  await watcher.page.click('#watch-controls [data-speed="4"]');
  await waitFor(watcher.page, () => Module.zorbApi.facts().results == 1, undefined, 60000);
  assert.deepEqual(await watcher.page.evaluate(() => Module.zorbApi.facts().result), played);
  assert.deepEqual(watcher.problems, []);
  await watcher.close();

  // The next day, after a reload: a streak of two, the day's own best. Two days on (one skipped): one again,
  // and the first day's best is still kept.
  const record = () => page.evaluate(() => ZorbPage.dailyRecord());
  for (const [day, streak] of [['2027-03-02', 2], ['2027-03-04', 1]]) {
    await page.evaluate((at) => sessionStorage.setItem('test-clock', at), `${day}T10:00:00Z`);
    await page.reload();
    await gameRunning(page);
    assert.equal((await record()).streak, streak - 1, `before playing on ${day}`);
    await page.click('#daily-button');
    await gameRunning(page);
    await playToTheEnd(page);
    assert.match(await message(page), new RegExp(`· Streak: ${streak} days?$`));
    assert.equal((await record()).streak, streak);
  }
  const {days} = await record();
  assert.deepEqual(Object.keys(days).sort(), ['2027-03-01', '2027-03-02', '2027-03-04']);
  assert.deepEqual(days['2027-03-01'], {...earlier, onTheDay: true});
  assert.ok(Object.values(days).every((day) => day.onTheDay));
  assert.deepEqual(problems, []);
  await close();
});

test('Generate in the workshop makes the maze of the seed and difficulty given, and a new one with no seed; ' +
    'Undo brings the level back', async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url + '#make');
  await waitFor(page, () => document.getElementById('make').classList.contains('ready'));
  const before = await page.evaluate(() => ZorbPage.levelCells());
  await page.select('#generate-difficulty', '4');
  await page.type('#generate-seed', '48213');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => ZorbPage.levelCells()), printed('--generate', '48213:4'));
  assert.equal(await page.$eval('#generated', (p) => p.textContent), 'Maze #48213 at difficulty 4: the seed 48213 makes it again.');
  assert.equal(await page.$eval('#level-verdict', (p) => p.textContent), 'Playable.');

  await page.$eval('#generate-seed', (input) => { input.value = ''; });
  await page.click('#generate-level');
  const seed = (await page.$eval('#generated', (p) => p.textContent)).match(/the seed ([0-9]+) makes/)[1];
  const fresh = await page.evaluate(() => ZorbPage.levelCells());
  assert.equal(fresh, printed('--generate', `${seed}:4`));
  await page.click('#generate-level');
  assert.notEqual(await page.evaluate(() => ZorbPage.levelCells()), fresh, 'no seed given: a new maze each time');
  await page.click('#undo-button');
  await page.click('#undo-button');
  await page.click('#undo-button');
  assert.equal(await page.evaluate(() => ZorbPage.levelCells()), before);
  await page.$eval('#generate-seed', (input) => { input.value = '1234567'; });
  await page.click('#generate-level');
  assert.equal(await page.$eval('#generated', (p) => p.textContent),
    'No maze: a maze\'s seed is a whole number from 0 to 999999.');
  assert.equal(await page.evaluate(() => ZorbPage.levelCells()), before);
  assert.deepEqual(problems, []);
  await close();
});

test('the language in the bar: first the browser\'s, then the player\'s choice, kept across a reload; the game\'s ' +
    'title drawn in it as the desktop draws it, and the page\'s words', async () => {
  const pictures = fs.mkdtempSync(path.join(os.tmpdir(), 'zorb-mazes-'));
  for (const language of ['en', 'ja']) {
    execFileSync(nativeReplay, [path.join(here, 'screens.script'), '--media', media, '--lang', language,
      '--screenshot', `1:${pictures}/${language}.bmp`]);
  }
  const english = readBmp(pictures, 'en.bmp');
  const japanese = readBmp(pictures, 'ja.bmp');
  assert.ok(english.some((p, i) => p !== japanese[i]), 'the two titles differ where their words stand');
  const shown = (page) => page.evaluate(() => [document.getElementById('language').value, document.documentElement.lang,
    document.getElementById('daily-button').textContent]);

  // An English browser: English; chosen Japanese, the game's title changes with it, and the page's words.
  const {page, problems, close} = await openGame(session.browser, session.server.url);
  await frames(page, 5);
  assert.deepEqual(await shown(page), ['en', 'en', 'Today\'s maze']);
  assertSamePicture(await pixels(page), english, 'the title in English');
  await page.select('#language', 'ja');
  await frames(page, 5);
  assert.deepEqual(await shown(page), ['ja', 'ja', '今日の迷路']);
  assertSamePicture(await pixels(page), japanese, 'the title in Japanese, once chosen');
  await page.reload();
  await gameRunning(page);
  await frames(page, 5);
  assert.deepEqual(await shown(page), ['ja', 'ja', '今日の迷路']);
  assertSamePicture(await pixels(page), japanese, 'the title in Japanese, after a reload');
  // And back: the words in place are English again, the help too.
  await page.select('#language', 'en');
  assert.deepEqual(await shown(page), ['en', 'en', 'Today\'s maze']);
  assert.equal(await page.$eval('#help h2', (h) => h.textContent), 'How to play');
  assert.equal(await page.$eval('#views button', (b) => b.textContent), 'Play');
  assert.deepEqual(problems, []);
  await close();

  // A Japanese browser starts in Japanese.
  const ja = await openGame(session.browser, session.server.url,
    {beforeLoad: () => Object.defineProperty(Navigator.prototype, 'language', {get: () => 'ja-JP'})});
  await frames(ja.page, 5);
  assert.deepEqual(await shown(ja.page), ['ja', 'ja', '今日の迷路']);
  assertSamePicture(await pixels(ja.page), japanese, 'the title in a Japanese browser');
  await ja.close();
});
