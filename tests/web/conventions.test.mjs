// conventions.test.mjs -- what a player and a browser expect of the page itself, in headless Chromium: the
// help in the player's language, the pad's buttons named by what they do, languages marked, a focus
// ring, icons and a manifest, offline play and updates through the service worker, texts as UTF-8
// (tools/serve_web.sh too), and load failures that say what failed and what to try.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {firstFrame, frames, openGame, serve, servedPage} from './harness.mjs';
import {presents, press, sleep} from './game.mjs';

const webDir = process.env.ZORB_WEB_DIR;
assert.ok(webDir, 'set ZORB_WEB_DIR (the page)');
const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

const session = servedPage(webDir);

const speaksJapanese = () => Object.defineProperty(Navigator.prototype, 'language', {get: () => 'ja-JP'});

for (const [language, beforeLoad, words] of [
  ['English', undefined, ['dots', 'enemies', 'key', 'star', 'Space</kbd> goes back to the title', 'Controller', 'Touch',
    'P</kbd> pauses', 'M</kbd> mutes']],
  ['Japanese', speaksJapanese, ['遊び方', 'ドット', '敵', '鍵', '星', 'コントローラー', 'タッチ']],
]) {
  test(`"How to play" in ${language}: goal, keys, controller and touch; the game stands still while it is open`,
    async () => {
      const {page, close} = await openGame(session.browser, session.server.url, {beforeLoad});
      await page.click('#help-button');
      const shown = await page.$eval('#help', (help) => {
        const section = [...help.querySelectorAll('section')].find((s) => !s.hidden);
        return {open: help.open, lang: section.lang, html: section.innerHTML};
      });
      assert.equal(shown.open, true);
      assert.equal(shown.lang, language == 'English' ? 'en' : 'ja');
      for (const word of words) assert.ok(shown.html.includes(word), `the help does not say "${word}"`);
      const still = await presents(page);
      await sleep(300);
      assert.equal(await presents(page), still, 'the game went on behind the help');
      // Esc closes the help, and asks nothing.
      await page.keyboard.press('Escape');
      assert.equal(await page.$eval('#help', (help) => help.open), false);
      await frames(page, 5);
      assert.equal(await page.$eval('#message', (m) => m.hidden), true);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
      await close();
    });
}

test('the pad\'s buttons are named by what they do, A among them; hidden and out of reach without touch', async () => {
  const names = async (page) => {
    const tree = await page.accessibility.snapshot({interestingOnly: false});
    const found = [];
    const walk = (node) => {
      if (node.role == 'button') found.push(node.name);
      (node.children || []).forEach(walk);
    };
    walk(tree);
    return found;
  };
  const desk = await openGame(session.browser, session.server.url);
  assert.ok(!(await names(desk.page)).includes('Dash'), 'the pad is there for a screen reader without touch');
  await desk.page.keyboard.press('Tab');
  assert.equal(await desk.page.evaluate(() => !!document.activeElement.closest('.pad-half')), false);
  await desk.close();
  const phone = await openGame(session.browser, session.server.url, {touch: true});
  const shown = await names(phone.page);
  for (const name of ['Up', 'Left', 'Right', 'Down', 'OK', 'Dash', 'Back to start', 'Level 1', 'Level 2', 'Level 3',
    'Level 4', 'Other look', 'Quit']) {
    assert.ok(shown.includes(name), `no pad button named "${name}" among ${shown}`);
  }
  assert.equal(await phone.page.$$eval('.pad-half button[data-key="KeyA"]', (b) => b.length), 1);
  assert.equal(await phone.page.$$eval('[aria-hidden="true"] button', (b) => b.length), 0);
  await phone.close();
});

test('an English page with its Japanese marked, a focus ring where the keyboard puts the focus, and zoom allowed',
  async () => {
    const {page, close} = await openGame(session.browser, session.server.url);
    assert.equal(await page.$eval('html', (h) => h.lang), 'en');
    assert.deepEqual(await page.$$eval('h1, #help section:last-child', (els) => els.map((e) => e.lang)), ['ja', 'ja']);
    assert.doesNotMatch(await page.$eval('meta[name=viewport]', (m) => m.content), /user-scalable=no|maximum-scale/);
    const ring = () => page.$eval('#screen', (s) => {
      const style = getComputedStyle(s);
      return style.outlineStyle != 'none' && parseFloat(style.outlineWidth) >= 2;
    });
    // Clicked, the picture shows no ring; reached by Tab, it does.
    await page.click('#screen');
    assert.equal(await ring(), false);
    await page.focus('#help-button');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.equal(await ring(), true);
    await close();
  });

test('icons at 32, 180, 192 and 512 px and a manifest; offline after the first load; a new build on the next load',
  async () => {
    // A copy of the page, so that the test can put a new build in its place.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zorb-page-'));
    fs.cpSync(webDir, dir, {recursive: true, filter: (file) => file == webDir ||
      (path.dirname(file) == webDir && /\.(html|css|js|wasm|data|png|webmanifest|txt)$/.test(file))});
    const copy = await serve(dir);
    const {page, close} = await openGame(session.browser, copy.url);
    try {
      const icons = await page.evaluate(async () => {
        const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
        const links = [...document.querySelectorAll('link[rel=icon], link[rel=apple-touch-icon]')].map((l) => l.href);
        const sizes = {};
        for (const src of [...links, ...manifest.icons.map((i) => new URL(i.src, location.href).href)]) {
          const image = new Image();
          image.src = src;
          await image.decode();
          sizes[src.replace(/.*\//, '')] = image.naturalWidth + 'x' + image.naturalHeight;
        }
        return {sizes, manifest: {name: manifest.name, start: manifest.start_url, display: manifest.display,
          stated: manifest.icons.map((i) => i.src.replace(/.*\//, '') + ' ' + i.sizes)}};
      });
      assert.deepEqual(icons.sizes, {'zorb-32.png': '32x32', 'zorb-180.png': '180x180', 'zorb-192.png': '192x192',
        'zorb-512.png': '512x512'});
      for (const stated of icons.manifest.stated) assert.equal(icons.sizes[stated.split(' ')[0]], stated.split(' ')[1]);
      assert.ok(icons.manifest.name && icons.manifest.start && icons.manifest.display == 'standalone');

      assert.equal(await page.evaluate(() => ZorbPage.offlineReady), true);
      await page.setOfflineMode(true);
      await page.reload();
      await firstFrame(page);
      // Where the browser routes by itself, the kept files come without waking the worker: the page and
      // every file it asked for before its first frame.
      const sources = await page.evaluate(() => 'workerFinalSourceType' in PerformanceResourceTiming.prototype ?
        [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
          .filter((e) => e.startTime < Module.zorbWeb.stats.presentTimes[0])
          .map((e) => e.name.replace(/.*\//, '') + ' ' + e.workerFinalSourceType) : null);
      if (sources) {
        const names = sources.map((s) => s.split(' ')[0]);
        for (const name of ['', 'zorb.js', 'zorb.wasm', 'zorb.data']) assert.ok(names.includes(name), sources.join());
        assert.deepEqual(sources.filter((s) => !/ cache$/.test(s)), []);
      }
      // An address with a query is not routed: the worker answers it from the same files.
      await page.goto(copy.url + '?from=home');
      await firstFrame(page);
      await page.setOfflineMode(false);

      // A new build: the load after it finds the new worker, which takes the new files for the next load.
      fs.appendFileSync(path.join(dir, 'index.html'), '<!-- the next build -->\n');
      const worker = path.join(dir, 'sw.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/var VERSION = '[^']*'/, 'var VERSION = \'next\''));
      await page.reload();
      await firstFrame(page);
      await page.waitForFunction(async () => (await caches.keys()).join() == 'zorb-next', {timeout: 10000});
      await page.reload();
      await firstFrame(page);
      assert.match(await page.content(), /the next build/);
    } finally {
      await close();
      await copy.close();
      fs.rmSync(dir, {recursive: true, force: true});
    }
  });

// The licence of the font is in Japanese: a browser that took it for another encoding would show mojibake.
test('the licences are read as UTF-8, from the tests\' server and from tools/serve_web.sh', async () => {
  const port = 20000 + (process.pid % 20000);
  const served = spawn('sh', [path.join(repo, 'tools', 'serve_web.sh'), webDir, String(port)], {stdio: 'ignore'});
  try {
    const page = await session.browser.newPage();
    for (const origin of [session.server.url, `http://127.0.0.1:${port}/`]) {
      let response;
      for (let tries = 0; !response && tries < 50; ++tries) {
        response = await page.goto(origin + 'FONT-LICENSE.txt').catch(() => sleep(100).then(() => null));
      }
      assert.match(response.headers()['content-type'], /charset=utf-8/i, origin);
      assert.equal(await page.evaluate(() => document.characterSet), 'UTF-8');
      assert.match(await page.evaluate(() => document.body.textContent), /IPAフォントライセンスv1\.0/);
    }
    await page.close();
  } finally {
    served.kill();
  }
});

for (const [what, missing, beforeLoad, said] of [
  ['zorb.wasm', ['zorb.wasm'], undefined, /could not load: the server does not have zorb\.wasm \(404/],
  ['zorb.data', ['zorb.data'], undefined, /could not load: the server does not have zorb\.data \(404/],
  ['zorb.js', ['zorb.js'], undefined, /could not load: zorb\.js could not be fetched/],
  ['WebAssembly', [], () => { delete window.WebAssembly; }, /no WebAssembly/],
  // As a browser says it once a visit has used up the memory it gives the page's games.
  ['memory for another game', [], () => {
    WebAssembly.instantiate = () => Promise.reject(
      new RangeError('WebAssembly.instantiate(): Out of memory: Cannot allocate Wasm memory for new instance'));
  }, /could not load: the browser has no memory left for another game \(WebAssembly\.instantiate\(\): Out of memory/],
]) {
  test(`a page without ${what} says what failed and what to try, and tries again`, async () => {
    const partial = await serve(webDir, {missing});
    const {page, close} = await openGame(session.browser, partial.url, {beforeLoad, wait: false});
    try {
      await page.waitForFunction((s) => new RegExp(s).test(document.getElementById('message').textContent),
        {timeout: 10000}, said.source).catch(async () => {
        assert.fail(`the page says "${await page.$eval('#message', (m) => m.textContent)}"`);
      });
      assert.equal(await page.$eval('#message button', (b) => b.textContent), 'Try again');
      await Promise.all([page.waitForNavigation(), page.click('#message button')]);
    } finally {
      await close();
      await partial.close();
    }
  });
}
