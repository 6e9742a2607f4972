// page.test.mjs -- the game played in the page in headless Chromium: what it shows, keys, pace, focus,
// waits that sleep, sound, the page's own keys and messages (click to play, pause, mute, the question
// before quitting, the end and a new game), the on-screen pad and controllers.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {frames, openGame, pixels, servedPage} from './harness.mjs';
import {OPEN_FIELD, SAFE, assertSamePicture, busyFor, heroX, presents, press, putLevel, readBmp, sleep, startLevel,
  tap} from './game.mjs';

const webDir = process.env.ZORB_WEB_DIR;
const referenceDir = process.env.ZORB_REFERENCE_DIR;
assert.ok(webDir && referenceDir, 'set ZORB_WEB_DIR (the page) and ZORB_REFERENCE_DIR (the desktop\'s screens)');
const reference = (name) => readBmp(referenceDir, name);

const session = servedPage(webDir);

// 4 pixels a frame for about 10 frames: where the first and last fall depends on when the browser hands
// the key over, and the hero's box ends 96 pixels right of the start.
function assertWalked(moved) {
  assert.ok(moved >= 24 && moved <= 96 && moved % 4 === 0, `the hero moved ${moved} pixels in about 10 frames`);
}

// What the page says over the picture, without its buttons.
const message = (page) => page.$eval('#message', (m) => m.hidden ? '' : m.querySelector('p').textContent);
const ended = (page) => page.waitForFunction(() => /has ended/.test(document.getElementById('message').textContent),
  {timeout: 10000});

test('the page shows the title as the desktop does, from a subfolder, fetching nothing more once loaded', async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url);
  await frames(page, 5);
  assertSamePicture(await pixels(page), reference('title.bmp'), 'the title');
  // The service worker fetches the page's files once for keeping: then nothing more is fetched.
  assert.equal(await page.evaluate(() => ZorbPage.offlineReady), true);
  const loaded = session.server.sent.requests.length;
  await startLevel(page, 'KeyZ');
  assert.equal(session.server.sent.requests.length, loaded, 'the page fetched something while playing');
  assert.ok(session.server.sent.requests.every((r) => r.startsWith('/zorb/')), session.server.sent.requests.join(' '));
  assert.deepEqual(problems, []);
  await close();
});

test('a tap shorter than a frame of the key that types Z (where a German layout puts it) leads to the ' +
    'dot-count screen; Space to play; a held arrow walks', async () => {
  const {page, close} = await openGame(session.browser, session.server.url);
  // A page longer than the window, which Space would scroll.
  await page.evaluate(() => { document.body.style.minHeight = '4000px'; });
  await putLevel(page, 'map1.txt', SAFE);
  await tap(page, 'KeyY', 'z');
  await frames(page, 10);
  assertSamePicture(await pixels(page), reference('count.bmp'), 'the dot-count screen');
  await press(page, 'Space');
  await frames(page, 150);
  const start = await heroX(page);
  assert.ok(start >= 32 && start < 64, `the hero starts at x ${start}`);
  await page.keyboard.down('ArrowRight');
  await frames(page, 10);
  await page.keyboard.up('ArrowRight');
  await frames(page, 2);
  assertWalked(await heroX(page) - start);
  // Arrows and Space do not scroll the page under the game.
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  await close();
});

// A generous bound that a busy machine keeps; the pace itself is measured by tools/measure_web.mjs.
test('play keeps at least 30 frames a second over 3 s', async () => {
  const {page, close} = await openGame(session.browser, session.server.url);
  await startLevel(page, 'KeyZ');
  const first = await presents(page);
  await sleep(3000);
  const rate = await page.evaluate((from) => {
    const times = Module.zorbWeb.stats.presentTimes.slice(-(Module.zorbWeb.stats.presents - from));
    return (times.length - 1) * 1000 / (times[times.length - 1] - times[0]);
  }, first);
  assert.ok(rate >= 30 && rate <= 61, `${rate.toFixed(2)} frames a second`);
  await close();
});

const hide = () => {
  Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
  document.dispatchEvent(new Event('visibilitychange'));
};
const show = () => {
  delete document.visibilityState;
  document.dispatchEvent(new Event('visibilitychange'));
};
// A tab that comes back waits for the player, with the page's words over the picture; a window that gets
// the focus back goes on by itself.
for (const [how, leave, back, waiting, goOn] of [
  ['the page is hidden, and after it comes back until a key is pressed', hide, show,
    'Paused — press a key or tap to go on', (page) => press(page, 'KeyN')],
  ['the page is hidden, and after it comes back until the picture is tapped', hide, show,
    'Paused — press a key or tap to go on', (page) => page.click('#screen')],
  ['the page loses the focus', () => window.dispatchEvent(new Event('blur')),
    () => window.dispatchEvent(new Event('focus')), null, null],
]) {
  test(`the game stands still while ${how}, and goes on after`, async () => {
    const {page, close} = await openGame(session.browser, session.server.url);
    await startLevel(page, 'KeyZ');
    await page.evaluate(leave);
    await sleep(100);
    const still = await presents(page);
    await sleep(1000);
    assert.equal(await presents(page), still, 'frames went on');
    assert.match(await message(page), /Paused/);
    await page.evaluate(back);
    if (waiting) {
      await sleep(500);
      assert.equal(await presents(page), still, 'frames went on once the page came back');
      assert.equal(await message(page), waiting);
      await goOn(page);
    }
    await frames(page, 10);
    assert.equal(await message(page), '');
    await close();
  });
}

test('a page loaded without the focus shows the title, and says to click or press a key until the focus comes',
  async () => {
    const {page, close} = await openGame(session.browser, session.server.url, {
      wait: false,
      // The focus is elsewhere (another window, the page around a frame) until the test gives it.
      beforeLoad: () => {
        window.focusGiven = false;
        Document.prototype.hasFocus = () => window.focusGiven;
      },
    });
    await page.waitForFunction(() => window.Module && Module.zorbWeb && Module.zorbWeb.stats.presents > 0,
      {timeout: 20000});
    await sleep(300);
    assert.equal(await presents(page), 1, 'the game went on without the focus');
    assertSamePicture(await pixels(page), reference('title.bmp'), 'the first frame');
    assert.equal(await message(page), 'Click or press a key to play');
    await page.evaluate(() => {
      window.focusGiven = true;
      window.dispatchEvent(new Event('focus'));
    });
    await frames(page, 5);
    assert.equal(await message(page), '');
    await close();
  });

// Each of the game's waits, and the page's question, sleeps until something happens: the page's main
// thread idles, and the game wakes a few times a second at most (the polls' backstop is 100 ms).
test('the waits sleep: the question before quitting, a key held on the title, and after quitting the wait for ' +
    'keys to be let go and for the next key', async () => {
  const {page, close} = await openGame(session.browser, session.server.url);
  const quiet = async (what) => {
    const {busy, yields} = await busyFor(page, 2000);
    assert.ok(busy < 0.25, `${what}: the main thread was busy ${(100 * busy).toFixed(0)} % of the time`);
    assert.ok(yields[0] == 0 && yields[1] + yields[2] <= 60, `${what}: the game woke ${yields} times`);
  };
  await page.keyboard.press('Escape');
  assert.match(await message(page), /^Quit\?/);
  await quiet('the question');
  await page.keyboard.press('KeyN');
  await page.keyboard.down('KeyZ');
  await sleep(100);
  await quiet('Z held on the title');
  await page.keyboard.up('KeyZ');
  await frames(page, 5);
  // The game's own quit, as Esc gave it before the page asked first: it waits for Esc to be let go, then a key.
  await page.evaluate(() => Module.zorbWeb.press('test', 'Escape'));
  await sleep(100);
  await quiet('Esc held after quitting');
  await page.evaluate(() => Module.zorbWeb.release('test'));
  await sleep(100);
  await quiet('the wait for a key after quitting');
  // The page's keys never reach the game: M and P do not end its wait; another key does.
  await press(page, 'KeyM');
  await press(page, 'KeyP');
  await press(page, 'KeyP');
  await sleep(200);
  assert.equal(await page.evaluate(() => Module.zorbWeb.stats.presents > 0 && !/ended/.test(
    document.getElementById('message').textContent)), true, 'a key of the page\'s ended the game');
  await press(page, 'KeyX');
  await ended(page);
  await close();
});

test('a still title does no work between its frames', async () => {
  const {page, close} = await openGame(session.browser, session.server.url);
  const {busy, yields} = await busyFor(page, 2000);
  // One sleep to each frame's beat: 120 in 2 s (at least 60 on a busy machine), none waking early to spin.
  assert.ok(yields[0] >= 60 && yields[0] <= 125 && yields[1] + yields[2] == 0, `yields ${yields}`);
  const spins = await page.evaluate(() => Module.zorbWeb.stats.spins);
  assert.ok(spins <= yields[0], `${spins} short yields before ${yields[0]} beats`);
  assert.ok(busy < 0.25, `the main thread was busy ${(100 * busy).toFixed(0)} % of the time`);
  await close();
});

test('a death is heard; the sound wakes the audio, which sleeps again after a second of silence, and M mutes ' +
    'it, also after a reload', async () => {
  const {page, close} = await openGame(session.browser, session.server.url);
  await putLevel(page, 'map4.txt', OPEN_FIELD);
  const audio = () => page.evaluate(() => [Module.zorbWeb.audioState(), Module.zorbWeb.stats.soundStarts]);
  assert.deepEqual(await audio(), ['none', 0]);
  // A key opens the audio; silent, it sleeps a second later.
  await press(page, 'KeyA');
  assert.equal((await audio())[0], 'running');
  await sleep(1500);
  assert.equal((await audio())[0], 'suspended');
  // An enemy may come before the hero walks: either way the hero dies.
  await startLevel(page, 'KeyQ');
  await page.keyboard.down('ArrowDown');
  await page.waitForFunction(() => Module.zorbWeb.stats.soundStarts > 0, {timeout: 20000});
  await page.keyboard.up('ArrowDown');
  await page.waitForFunction(() => Module.zorbWeb.audioState() == 'running', {timeout: 2000});
  // Muted, the next death is not heard; the page keeps the choice.
  await press(page, 'KeyM');
  assert.equal(await page.$eval('#mute-button', (b) => b.getAttribute('aria-pressed')), 'true');
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.zorbWeb && Module.zorbWeb.stats.presents > 0);
  await page.focus('#screen');
  assert.equal(await page.$eval('#mute-button', (b) => b.getAttribute('aria-pressed')), 'true');
  await putLevel(page, 'map4.txt', OPEN_FIELD);
  await startLevel(page, 'KeyQ');
  await page.keyboard.down('ArrowDown');
  await page.waitForFunction(() => Module.zorbWeb.stats.soundCalls > 0, {timeout: 20000});
  await page.keyboard.up('ArrowDown');
  assert.equal((await audio())[1], 0, 'a muted page played a sound');
  await close();
});

test('P and the page\'s button pause the game and go on', async () => {
  const {page, close} = await openGame(session.browser, session.server.url);
  await startLevel(page, 'KeyZ');
  for (const [pause, goOn] of [
    [() => press(page, 'KeyP'), () => press(page, 'KeyP')],
    [() => page.click('#pause-button'), () => page.click('#message button')],
  ]) {
    await pause();
    await sleep(100);
    const still = await presents(page);
    await sleep(500);
    assert.equal(await presents(page), still, 'frames went on while paused');
    assert.match(await message(page), /^Paused/);
    await goOn();
    await frames(page, 5);
    assert.equal(await message(page), '');
  }
  await close();
});

test('Esc asks first: another key goes on without reaching the game, Esc again ends it, and Space or Enter ' +
    'plays again without a reload, also offline', async () => {
  const {page, close} = await openGame(session.browser, session.server.url);
  assert.equal(await page.evaluate(() => ZorbPage.offlineReady), true);
  await page.evaluate(() => { window.stillThisPage = true; });
  await press(page, 'Escape');
  assert.equal(await message(page), 'Quit? Esc again to quit, any other key to go on');
  // Z goes on, and is no level choice.
  await press(page, 'KeyZ');
  assert.equal(await message(page), '');
  await frames(page, 10);
  assertSamePicture(await pixels(page), reference('title.bmp'), 'the title after going on');
  for (const again of ['Space', 'Enter']) {
    await press(page, 'Escape');
    await press(page, 'Escape');
    await ended(page);
    await page.setOfflineMode(again == 'Enter');
    await press(page, again);
    await page.waitForFunction(() => window.Module.zorbWeb.stats.presents > 5, {timeout: 20000});
    assert.equal(await message(page), '');
    assert.equal(await page.evaluate(() => window.stillThisPage), true, 'the page was loaded again');
    assertSamePicture(await pixels(page), reference('title.bmp'), `the title after ${again}`);
  }
  // The new game plays.
  await startLevel(page, 'KeyZ');
  assert.ok(await heroX(page) >= 32);
  await close();
});

test('the on-screen pad: touches choose, decide and walk; its Quit asks first', async () => {
  const {page, close} = await openGame(session.browser, session.server.url, {touch: true});
  assert.equal(await page.$eval('#pad-right', (p) => getComputedStyle(p).display), 'flex');
  await putLevel(page, 'map1.txt', SAFE);
  // Held for a while on the title and the dot-count screen, for frames in play.
  const touch = async (key, {ms = 0, frameCount = 0}) => {
    const box = await (await page.$(`.pad-half button[data-key="${key}"]`)).boundingBox();
    await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
    await sleep(ms);
    if (frameCount) await frames(page, frameCount);
    await page.touchscreen.touchEnd();
  };
  await touch('Escape', {ms: 100});
  assert.match(await message(page), /^Quit\?/);
  await touch('ArrowUp', {ms: 100});
  assert.equal(await message(page), '');
  await touch('KeyZ', {ms: 100});
  await frames(page, 10);
  assertSamePicture(await pixels(page), reference('count.bmp'), 'the dot-count screen');
  await touch('Space', {ms: 100});
  await frames(page, 150);
  const start = await heroX(page);
  await touch('ArrowRight', {frameCount: 10});
  await frames(page, 2);
  assertWalked(await heroX(page) - start);
  await close();
});

test('Alt+Enter and the page\'s button switch fullscreen; the keys go on to the game after the button', async () => {
  const {page, close} = await openGame(session.browser, session.server.url);
  const fullscreen = () => page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
  const altEnter = async () => {
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
  };
  await altEnter();
  await page.waitForFunction(() => document.fullscreenElement, {timeout: 5000});
  assert.equal(await fullscreen(), 'game');
  await altEnter();
  await page.waitForFunction(() => !document.fullscreenElement, {timeout: 5000});
  await page.click('#fullscreen-button');
  await page.waitForFunction(() => document.fullscreenElement, {timeout: 5000});
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  // The keys reach the game after the button: Z chooses level 1.
  await press(page, 'KeyZ');
  await frames(page, 10);
  assertSamePicture(await pixels(page), reference('count.bmp'), 'the dot-count screen');
  await close();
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
  if (frameCount) await frames(page, frameCount);
  await page.evaluate((s) => { window.pads[s].held = []; }, slot);
}

async function plugPad(page, slot, mapping) {
  await page.evaluate((s, m) => {
    window.pads[s] = {id: `pad ${s}`, mapping: m, held: []};
    window.dispatchEvent(new Event('gamepadconnected'));
  }, slot, mapping);
  await sleep(50);
}

// The browser's standard mapping: A 0, Start 9, D-pad right 15.
test('a controller of the standard layout: Start chooses level 1, A decides, the D-pad walks', async () => {
  const {page, close} = await openGame(session.browser, session.server.url, {beforeLoad: stubPads});
  await putLevel(page, 'map1.txt', SAFE);
  await plugPad(page, 0, 'standard');
  await pushButton(page, 0, 9);
  await frames(page, 10);
  assertSamePicture(await pixels(page), reference('count.bmp'), 'the dot-count screen');
  await pushButton(page, 0, 0);
  await frames(page, 150);
  const start = await heroX(page);
  assert.ok(start >= 32 && start < 64, `the hero starts at x ${start}`);
  await pushButton(page, 0, 15, {ms: 0, frameCount: 10});
  await frames(page, 2);
  assertWalked(await heroX(page) - start);
  await close();
});

test('a controller of another layout counts by its numbers; the first attached plays, then the next; a button ' +
    'wakes the title\'s wait for release', async () => {
  const {page, close} = await openGame(session.browser, session.server.url, {beforeLoad: stubPads});
  await plugPad(page, 1, '');
  // Plugged in later, in a slot before the first one's: not controller 1.
  await plugPad(page, 0, '');
  await pushButton(page, 0, 0);
  await sleep(300);
  assertSamePicture(await pixels(page), reference('title.bmp'), 'the title, with the second pad\'s button 1');
  // The first one unplugged, the other plays: held, its button 1 keeps the title waiting (no frames);
  // let go, the dot-count screen follows at once, though pads send no events.
  await page.evaluate(() => { window.pads[1] = null; });
  await sleep(50);
  await page.evaluate(() => { window.pads[0].held.push(0); });
  await sleep(300);
  const waiting = await presents(page);
  await sleep(300);
  assert.equal(await presents(page), waiting, 'the title went on while the button was held');
  await page.evaluate(() => { window.pads[0].held = []; });
  await frames(page, 10);
  assertSamePicture(await pixels(page), reference('count.bmp'), 'the dot-count screen');
  await close();
});

// Level 1 a corridor in the hero's quarter to the star, the only floor with dots; each enemy shut in a
// pocket of floor without dots in its own quarter.
const CORRIDOR = ['11111111111111111111', '10000000411111111111', '11111111111111111111',
  ...Array(3).fill('11111111111115551111'), ...Array(4).fill('11111111111111111111'),
  ...Array(3).fill('11155511111111555111'), ...Array(2).fill('11111111111111111111')].join('\r\n') + '\r\n';

// The seam: what the live region still says as each instance of the module is made.
const heardAtEachStart = () => {
  window.heardAtStart = [];
  let factory = null;
  Object.defineProperty(window, 'createZorb', {configurable: true, set: (f) => { factory = f; },
    get: () => factory && ((module) => {
      window.heardAtStart.push(document.getElementById('game-said').textContent);
      return factory(module);
    })});
};

test('a screen reader hears the dot count chosen, the score as it changes and the result; nothing of a game once ' +
    'the next starts', async () => {
  const {page, close} = await openGame(session.browser, session.server.url, {beforeLoad: heardAtEachStart});
  const heard = () => page.$eval('#game-said', (p) => p.textContent);
  const hears = (pattern) => page.waitForFunction((s) => new RegExp(s).test(document.getElementById('game-said')
    .textContent), {timeout: 10000}, pattern.source).catch(async () => assert.fail(`it hears "${await heard()}"`));
  assert.equal(await page.$eval('#game-said', (p) => p.getAttribute('aria-live')), 'polite');
  await putLevel(page, 'map1.txt', CORRIDOR);
  await press(page, 'KeyZ');
  await hears(/^10 dots$/);
  await press(page, 'ArrowDown');
  await hears(/^20 dots$/);
  // The dots under the hero's start are eaten in the first frame: the first score heard is 150 or more.
  await press(page, 'Space');
  await hears(/^Score: \d+$/);
  const first = await heard();
  await page.keyboard.down('ArrowRight');
  await page.waitForFunction((f) => /^Score: \d+$/.test(document.getElementById('game-said').textContent) &&
    document.getElementById('game-said').textContent != f, {timeout: 10000}, first);
  await hears(/^Cleared! Score: \d+$/);
  await page.keyboard.up('ArrowRight');
  await page.evaluate(() => ZorbPage.startGame(null));
  await page.waitForFunction(() => window.heardAtStart.length == 2, {timeout: 10000});
  assert.deepEqual(await page.evaluate(() => window.heardAtStart), ['', '']);
  await close();
});
