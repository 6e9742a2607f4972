// visit.test.mjs -- a long visit to the page, in headless Chromium: hundreds of games through each way a
// game starts, every instance of the module let go and the page's listeners and memory flat; every
// control reached and pressed from the keyboard alone; and the address and the view agreeing both ways,
// Back and Forward included.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {frames, openGame, servedPage} from './harness.mjs';
import {OPEN_FIELD, SAFE, press, sleep} from './game.mjs';

const webDir = process.env.ZORB_WEB_DIR;
assert.ok(webDir, 'set ZORB_WEB_DIR (the page)');

const session = servedPage(webDir);

const cellsOf = (file) => file.replace(/\r\n/g, '');
const waitFor = (page, fn, arg, timeout = 20000) => page.waitForFunction(fn, {timeout, polling: 10}, arg);
const sceneIs = (page, scene) => waitFor(page, (s) => Module.zorbApi && Module.zorbApi.state().scene == s, scene);
const message = (page) => page.$eval('#message', (m) => m.hidden ? '' : m.querySelector('p').textContent);
const view = (page) => page.evaluate(() => ZorbPage.currentView());

// The seam: each instance the page makes of the module, held weakly, so that a test sees which the page
// has let go once the garbage is collected.
const countInstances = () => {
  window.instances = [];
  let factory = null;
  Object.defineProperty(window, 'createZorb', {
    configurable: true,
    set: (f) => { factory = f; },
    get: () => factory && ((module) => {
      window.instances.push(new WeakRef(module));
      return factory(module);
    }),
  });
};

// After a full collection: the instances made and those still alive, the page's JavaScript listeners, and
// the JavaScript heap in use (MB).
async function census(page, cdp) {
  // What a game holds for its first moments (the key a level of the player's starts with) has passed.
  await sleep(300);
  await cdp.send('HeapProfiler.collectGarbage');
  const {jsEventListeners} = await cdp.send('Memory.getDOMCounters');
  const {usedSize} = await cdp.send('Runtime.getHeapUsage');
  const instances = await page.evaluate(() => [window.instances.length,
    window.instances.filter((r) => r.deref()).length]);
  return {made: instances[0], alive: instances[1], listeners: jsEventListeners, heapMB: usedSize / 1e6};
}

// Runs step, which starts a game, and waits until that game (a new instance) shows its first frame.
async function nextGame(page, step) {
  await page.evaluate(() => { window.before = window.Module; });
  await step();
  await waitFor(page, () => window.Module !== window.before && ZorbPage.gameState() == 'playing' &&
    Module.zorbWeb.stats.presents > 0);
  await page.evaluate(() => { window.before = null; });
}

const ended = (page) => waitFor(page, () => ZorbPage.gameState() == 'ended');
const click = (page, selector) => page.$eval(selector, (b) => b.click());
const clickSaid = (page, label) => page.$$eval('#message button', (buttons, l) => {
  buttons.find((b) => b.textContent == l).click();
}, label);

// Each way a game starts, how many games it plays in one visit, how the page is readied for it, one
// game's start, and how the last game shows that it plays. Following links plays 500 (about 30 ms a game
// here), the visit that once ran out of memory at about 120; the others 40 (30 to 110 ms a game), which
// shows a leak of what each way does as plainly: an instance kept is seen at once, a listener kept a game
// within the first ten, and the heap's bound grows with the games (HEAP_BOUND).
const level = (rows) => `#level=${rows}`;
const PATHS = [
  ['Esc Esc then Space', 40, null, async (page) => {
    await press(page, 'Escape', 20);
    await press(page, 'Escape', 20);
    await ended(page);
    await page.keyboard.press('Space');
  }, async (page) => {
    await press(page, 'KeyZ');
    await sceneIs(page, 5);
  }],
  ['"Play this level" then Esc', 40, async (page) => {
    await page.click('#views button:nth-child(2)');
    await waitFor(page, () => document.getElementById('make').classList.contains('ready'));
  }, async (page) => {
    if (await view(page) == 'play') await press(page, 'Escape', 20);
    await click(page, '#play-level');
  }, async (page) => {
    await sceneIs(page, 5);
    assert.equal((await page.evaluate(() => Module.zorbApi.state())).level, 1);
  }],
  ['Watch again', 40, async (page) => {
    await press(page, 'Escape', 20);
    await press(page, 'Escape', 20);
    await ended(page);
  }, async (page) => {
    await ended(page);
    await clickSaid(page, 'Watch again');
  }, async (page) => {
    await waitFor(page, () => Module.zorbApi.state().watching);
    await ended(page);
    assert.equal(await message(page), 'The game you watched has ended.');
  }],
  ['Restart', 40, async (page, codes) => {
    await page.evaluate((code) => { location.hash = '#watch=' + code; }, codes.longGame);
    await waitFor(page, () => Module.zorbApi.state().watching && !document.getElementById('watch-controls').hidden);
  }, async (page) => {
    await click(page, '#watch-restart');
  }, async (page) => {
    await frames(page, 30);
    assert.equal((await page.evaluate(() => Module.zorbApi.state())).watching, true);
  }],
  ['a link followed', 500, null, async (page, codes, i) => {
    await page.evaluate((hash) => { location.hash = hash; }, level(i % 2 ? codes.safe : codes.field));
  }, async (page) => {
    await press(page, 'KeyZ');
    await sceneIs(page, 5);
  }],
];

// How much the heap may grow from the fifth game to the last (MB): about 0.3 to 0.6 MB of its own (what
// the page and V8 settle into, the seam's list of instances), and no more than 6 KB a game. A kept instance
// holds about 90 KB of JavaScript alone; 40 games show a leak of 26 KB a game, 500 of 7.
const HEAP_BOUND = (games) => 1 + 0.006 * games;

for (const [path, games, ready, step, plays] of PATHS) {
  test(`${games} games in one visit, each started by ${path}: every instance let go, the listeners and the heap ` +
      'flat, and the last game plays', async () => {
    const {page, problems, close} = await openGame(session.browser, session.server.url,
      {beforeLoad: countInstances});
    const cdp = await page.createCDPSession();
    const codes = await page.evaluate((safe, field) => ({
      safe: Module.zorbApi.levelCode(safe).code, field: Module.zorbApi.levelCode(field).code,
      // A minute on the title: the watched game does not end between two restarts.
      longGame: Module.zorbApi.recordingCode('zorb-recording 1\nseed 1\nP 0 4000\nJ 0 4000\nK 0 4000\nA 0 4000\n').code,
    }), cellsOf(SAFE), cellsOf(OPEN_FIELD));
    if (ready) await ready(page, codes);
    const start = Date.now();
    let warm = null;
    for (let i = 0; i < games; ++i) {
      await nextGame(page, () => step(page, codes, i));
      // After the first few the page holds what it holds for good.
      if (i == 4) warm = await census(page, cdp);
    }
    const perGame = (Date.now() - start) / games;
    const last = await census(page, cdp);
    console.log(`# ${path}: ${games} games, ${perGame.toFixed(0)} ms a game; after 5: ${JSON.stringify(warm)}, ` +
      `after ${games}: ${JSON.stringify(last)}`);
    assert.ok(last.made >= games, `${last.made} instances made`);
    // The one running, and at most the one before it while the page lets it go.
    assert.ok(last.alive <= 2, `${last.alive} of ${last.made} instances still alive`);
    assert.ok(last.listeners <= warm.listeners + 2, `listeners ${warm.listeners} after 5 games, ${last.listeners} ` +
      `after ${games}`);
    assert.ok(last.heapMB <= warm.heapMB + HEAP_BOUND(games), `heap ${warm.heapMB.toFixed(1)} MB after 5 games, ` +
      `${last.heapMB.toFixed(1)} MB after ${games}`);
    await plays(page);
    assert.deepEqual(problems, []);
    await close();
  });
}

// Presses Tab until the control that selector names has the focus; the number of presses.
async function tabTo(page, selector) {
  for (let presses = 0; presses < 60; ++presses) {
    if (await page.evaluate((s) => !!document.activeElement && document.activeElement.matches(s), selector)) {
      return presses;
    }
    await page.keyboard.press('Tab');
  }
  assert.fail(`Tab never reaches ${selector}; the focus is on ${await page.evaluate(() =>
    document.activeElement.outerHTML.slice(0, 80))}`);
}
const pressed = (page, selector) => page.$eval(selector, (b) => b.getAttribute('aria-pressed'));
const scene = (page) => page.evaluate(() => Module.zorbApi.state().scene);

test('from the keyboard alone: Tab reaches every control, and Space and Enter press it, never the game; the ' +
    'ended message\'s buttons do what they say', async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url,
    {viewport: {width: 1280, height: 800}});
  await page.evaluate(() => {
    ZorbPage.download = (blob, name) => blob.text().then((text) => { window.downloaded = {name, text}; });
  });
  // On the dot-count screen, where Space would start the game.
  await press(page, 'KeyZ');
  await sceneIs(page, 5);
  for (const [selector, key, shows] of [
    ['#mute-button', 'Space', async () => assert.equal(await pressed(page, '#mute-button'), 'true')],
    ['#mute-button', 'Enter', async () => assert.equal(await pressed(page, '#mute-button'), 'false')],
    ['#pixels-button', 'Space', async () => assert.equal(await pressed(page, '#pixels-button'), 'true')],
    ['#pixels-button', 'Enter', async () => assert.equal(await pressed(page, '#pixels-button'), 'false')],
    ['#pause-button', 'Space', async () => assert.match(await message(page), /^Paused/)],
    ['#pause-button', 'Enter', async () => assert.equal(await message(page), '')],
    ['#help-button', 'Space', async () => {
      assert.equal(await page.$eval('#help', (h) => h.open), true);
      await tabTo(page, '#help .close');
      await page.keyboard.press('Enter');
      assert.equal(await page.$eval('#help', (h) => h.open), false);
    }],
    ['#fullscreen-button', 'Enter', async () => {
      await waitFor(page, () => document.fullscreenElement, undefined, 5000);
      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
      await waitFor(page, () => !document.fullscreenElement, undefined, 5000);
    }],
  ]) {
    await tabTo(page, selector);
    await page.keyboard.press(key);
    await shows();
    assert.equal(await scene(page), 5, `${key} on ${selector} reached the game`);
  }

  // A game ended: its message's buttons, each reached by Tab and pressed.
  await press(page, 'Escape');
  await press(page, 'Escape');
  await ended(page);
  await tabTo(page, '#message button:nth-of-type(4)');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Download');
  await page.keyboard.press('Enter');
  await waitFor(page, () => window.downloaded);
  assert.match(await page.evaluate(() => window.downloaded.text), /^zorb-recording/);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Share this game');
  await page.keyboard.press('Space');
  await waitFor(page, () => document.getElementById('share-dialog').open);
  assert.match(await page.$eval('#share-link', (input) => input.value), /#watch=[A-Za-z0-9_-]+$/);
  await tabTo(page, '#share-close');
  await page.keyboard.press('Space');
  assert.equal(await page.$eval('#share-dialog', (d) => d.open), false);
  // The focus is back where it was: the message, said again as it stands, kept its buttons.
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Share this game');
  assert.equal(await page.evaluate(() => ZorbPage.gameState()), 'ended');
  await tabTo(page, '#message button:nth-of-type(2)');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Watch again');
  await nextGame(page, () => page.keyboard.press('Enter'));
  assert.equal((await page.evaluate(() => Module.zorbApi.state())).watching, true);

  // A notice's Close.
  await page.evaluate(() => { location.hash = '#level=AAAA'; });
  await waitFor(page, () => !document.getElementById('notice').hidden);
  await tabTo(page, '#notice button');
  await page.keyboard.press('Space');
  assert.equal(await page.$eval('#notice', (n) => n.hidden), true);
  // The workshop, and back: its tools, buttons and choice of level.
  await tabTo(page, '#views button:nth-child(2)');
  await page.keyboard.press('Space');
  assert.equal(await view(page), 'make');
  await waitFor(page, () => document.getElementById('make').classList.contains('ready'));
  const cells = () => page.evaluate(() => ZorbPage.levelCells());
  const first = await cells();
  await tabTo(page, '#make-tools [data-cell="4"]');
  await page.keyboard.press('Space');
  assert.equal(await pressed(page, '#make-tools [data-cell="4"]'), 'true');
  await tabTo(page, '#clear-button');
  await page.keyboard.press('Enter');
  assert.notEqual(await cells(), first);
  await tabTo(page, '#undo-button');
  await page.keyboard.press('Space');
  assert.equal(await cells(), first);
  await tabTo(page, '#start-from');
  await page.keyboard.press('End');
  assert.equal(await cells(), await page.evaluate(() =>
    Module.zorbApi.checkLevel(Module.FS.readFile('/media/map4.txt')).cells));
  await tabTo(page, '#play-level');
  await page.keyboard.press('Enter');
  assert.equal(await view(page), 'play');
  await sceneIs(page, 5);
  await press(page, 'Escape');
  assert.equal(await view(page), 'make');
  await tabTo(page, '#views button:nth-child(1)');
  await page.keyboard.press('Enter');
  assert.equal(await view(page), 'play');
  assert.equal(await page.evaluate(() => ZorbPage.gameAsked().edited), true);

  assert.deepEqual(problems, []);
  await close();
});

// The view, the address, and the game the play view has (its level's cells, or whether it watches).
async function where(page) {
  return page.evaluate(() => {
    const asked = ZorbPage.gameAsked();
    return {view: ZorbPage.currentView(), hash: location.hash,
      game: !asked ? 'own' : asked.watch ? 'watch' : asked.edited ? 'edited' : asked.level};
  });
}
// Goes Back or Forward, and waits until the page has followed (a game asked for by a link may take a
// moment to be the one the page has).
async function travel(page, direction, expected) {
  await page.evaluate((d) => (d == 'back' ? history.back() : history.forward()), direction);
  await waitFor(page, (e) => location.hash == e.hash && ZorbPage.currentView() == e.view, expected);
  await waitFor(page, () => ZorbPage.gameState() == 'playing');
  assert.deepEqual(await where(page), expected);
}

test('the view and the address agree both ways: the bar and links set both, a reload and Back and Forward ' +
    'bring both back', async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url,
    {viewport: {width: 1280, height: 800}});
  const level = await page.evaluate((cells) => Module.zorbApi.levelCode(cells).code, cellsOf(SAFE));
  const own = {view: 'play', hash: '', game: 'own'};
  const make = {view: 'make', hash: '#make', game: 'own'};
  assert.deepEqual(await where(page), own);
  await page.click('#views button:nth-child(2)');
  assert.deepEqual(await where(page), make);
  await page.click('#views button:nth-child(1)');
  assert.deepEqual(await where(page), own);
  // A reload keeps the view: the play view.
  await page.reload();
  await waitFor(page, () => ZorbPage.gameState() == 'playing');
  assert.deepEqual(await where(page), own);
  await travel(page, 'back', make);
  await travel(page, 'forward', own);
  // A #make link followed from the play view opens the workshop.
  await page.evaluate(() => { location.hash = '#make'; });
  await waitFor(page, () => ZorbPage.currentView() == 'make');
  assert.deepEqual(await where(page), make);

  // A level's link, then the plain address again: the player's own game; Forward, the level again.
  const linked = {view: 'play', hash: `#level=${level}`, game: cellsOf(SAFE)};
  await page.evaluate((code) => { location.hash = '#level=' + code; }, level);
  await waitFor(page, () => ZorbPage.gameAsked() && ZorbPage.gameAsked().level);
  assert.deepEqual(await where(page), linked);
  // The workshop leaves the play view's game as it is.
  await travel(page, 'back', {...make, game: cellsOf(SAFE)});
  await travel(page, 'back', own);
  await travel(page, 'forward', make);
  await travel(page, 'forward', linked);
  // From the level's game to the workshop and back: the same game, still under its link.
  await page.click('#views button:nth-child(2)');
  assert.deepEqual(await where(page), {...make, game: cellsOf(SAFE)});
  await travel(page, 'back', linked);
  // Its link as mail leaves it, percent-encoded and with a full stop after it: the same level, and the
  // address is put right.
  await page.evaluate((code) => { location.hash = '#level=' + code.slice(0, 10) + '%20' + code.slice(10) + '.'; },
    level);
  await waitFor(page, (hash) => location.hash == hash, linked.hash);
  assert.deepEqual(await where(page), linked);
  // Playing the workshop's level and going back to it are moves of the player's too.
  await page.click('#views button:nth-child(2)');
  await waitFor(page, () => document.getElementById('make').classList.contains('ready'));
  await page.click('#play-level');
  await waitFor(page, () => ZorbPage.gameAsked() && ZorbPage.gameAsked().edited);
  const edited = {view: 'play', hash: '', game: 'edited'};
  assert.deepEqual(await where(page), edited);
  await travel(page, 'back', {...make, game: 'edited'});
  await travel(page, 'forward', edited);
  assert.deepEqual(problems, []);
  await close();
});

test('the help has an entry of its own in the history: Back closes it and leaves the view, the address and the ' +
    'game as they were, Forward opens it again; what the page came to show meanwhile is in the address once it ' +
    'closes; an address typed while it is open closes it and is followed', async () => {
  const {page, problems, close} = await openGame(session.browser, session.server.url,
    {viewport: {width: 1280, height: 800}});
  const own = {view: 'play', hash: '', game: 'own'};
  const make = {view: 'make', hash: '#make', game: 'own'};
  const watched = {view: 'play', hash: '', game: 'watch'};
  const helpOpen = () => page.$eval('#help', (h) => h.open);
  const opens = () => waitFor(page, () => document.getElementById('help').open, undefined, 5000);
  // Closed, and given the time a change of the address would take to be followed.
  const closes = async () => {
    await waitFor(page, () => !document.getElementById('help').open, undefined, 5000);
    await sleep(300);
  };
  await page.click('#views button:nth-child(2)');
  assert.deepEqual(await where(page), make);
  await page.evaluate(() => { window.before = window.Module; });
  await page.click('#help-button');
  assert.equal(await helpOpen(), true);
  await page.evaluate(() => history.back());
  await closes();
  assert.deepEqual(await where(page), make);
  assert.equal(await page.evaluate(() => window.Module === window.before), true, 'the game was started again');
  await travel(page, 'back', own);
  await travel(page, 'forward', make);
  await page.evaluate(() => history.forward());
  await opens();
  await page.click('#help .close');
  await closes();
  assert.deepEqual(await where(page), make);

  // A recording dropped while the help is open on the workshop: played on the play view, which is in the
  // address, a step after the workshop, once the help has closed.
  await page.click('#help-button');
  await page.evaluate(() => ZorbPage.openFile(new File(['zorb-recording 1\nseed 1\nP 0 4000\nJ 0 4000\nK 0 4000\n' +
    'A 0 4000\n'], 'long.rec'), 'make'));
  await waitFor(page, () => ZorbPage.currentView() == 'play' && ZorbPage.gameState() == 'playing' &&
    Module.zorbApi.state().watching);
  assert.equal(await helpOpen(), true);
  await page.click('#help .close');
  await closes();
  assert.deepEqual(await where(page), watched);
  await travel(page, 'back', {...make, game: 'watch'});
  await travel(page, 'forward', watched);

  // An address typed while the help is open; Back to the help as it was left.
  await page.click('#help-button');
  await page.evaluate(() => { location.hash = '#make'; });
  await waitFor(page, () => ZorbPage.currentView() == 'make');
  await closes();
  assert.deepEqual(await where(page), {...make, game: 'watch'});
  await page.evaluate(() => history.back());
  await waitFor(page, () => ZorbPage.currentView() == 'play');
  await opens();
  await page.keyboard.press('Escape');
  await closes();
  assert.deepEqual(await where(page), watched);
  assert.deepEqual(problems, []);
  await close();
});
