// conventions.test.mjs -- what a player and a browser expect of the page itself, in headless Chromium: the
// help in the player's language, the pad's buttons named by what they do, languages marked, a focus
// ring, icons and a manifest, offline play and updates through the service worker, texts as UTF-8
// (tools/serve_web.sh too), load failures that say what failed and what to try, and link previews.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import vm from 'node:vm';
import {fileURLToPath} from 'node:url';
import {firstFrame, frames, openGame, serve, servedPage} from './harness.mjs';
import {presents, press, readBmp, sleep} from './game.mjs';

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

test('in a Japanese browser the page is in Japanese: its language, the bar, the messages, what a screen reader ' +
    'hears, the workshop and its dialog', async () => {
  const {page, close} = await openGame(session.browser, session.server.url, {beforeLoad: speaksJapanese});
  const message = () => page.$eval('#message', (m) => m.hidden ? '' : m.querySelector('p').textContent);
  assert.equal(await page.$eval('html', (h) => h.lang), 'ja');
  assert.deepEqual(await page.$$eval('#views button, #tools button', (all) => all.map((b) => b.textContent)),
    ['プレイ', 'レベルを作る', '一時停止', '消音', '整数倍', '全画面', '遊び方']);
  assert.equal(await page.$eval('#fullscreen-button', (b) => b.title), '全画面 (Alt+Enter)');
  await press(page, 'Escape');
  assert.equal(await message(), '終了しますか？もう一度Escで終了、ほかのキーで続けます');
  assert.deepEqual(await page.$$eval('#message button', (all) => all.map((b) => b.textContent)), ['終了', '続ける']);
  await press(page, 'KeyN');
  await press(page, 'KeyZ');
  await page.waitForFunction(() => document.getElementById('game-said').textContent == 'ドット10個', {timeout: 10000})
    .catch(async () => assert.fail(`it hears "${await page.$eval('#game-said', (p) => p.textContent)}"`));
  await page.click('#views button:nth-child(2)');
  await page.waitForFunction(() => document.getElementById('make').classList.contains('ready'), {timeout: 20000});
  assert.deepEqual(await page.$$eval('#make-tools button', (all) => all.map((b) => b.textContent)),
    ['0 床', '1 壁', '2 鍵の壁', '3 鍵', '4 星', '5 ドットのない床']);
  assert.match(await page.$eval('#level-verdict', (v) => v.textContent), /^(遊べます|まだ遊べません)/);
  assert.match(await page.$eval('#cell-status', (v) => v.textContent), /^1列目・1行目: /);
  await page.click('#share-level');
  assert.equal(await page.$eval('#share-text', (t) => t.textContent), 'このレベルへのリンク:');
  assert.deepEqual(await page.$$eval('#share-dialog button', (all) => all.map((b) => b.textContent)), ['コピー', '閉じる']);
  await page.click('#share-close');
  // A file over a level with changes not saved: the question, and a refusal that names the file.
  await page.click('#clear-button');
  const open = (name, text, view) => page.evaluate((n, t, v) => ZorbPage.openFile(new File([t], n), v), name, text, view);
  await open('迷路.txt', '1'.repeat(20), 'make');
  await page.waitForFunction(() => document.getElementById('replace-dialog').open, {timeout: 5000});
  assert.equal(await page.$eval('#replace-text', (t) => t.textContent),
    '作っているレベルの代わりに迷路.txtを開きますか？ まだ保存していない変更があります。「元に戻す」で戻せます。');
  assert.deepEqual(await page.$$eval('#replace-dialog button', (all) => all.map((b) => b.textContent)),
    ['開く', '自分のレベルを残す']);
  await page.click('#replace-keep');
  await open('写真.png', 'PNG', 'play');
  await page.waitForFunction(() => !document.getElementById('notice').hidden, {timeout: 5000});
  assert.match(await page.$eval('#notice p', (p) => p.textContent), /^写真\.pngは記録されたゲームではないので、再生しません。/);
  await close();
});

// The English of each call of words(...) in a script: the string literals its first argument is made of,
// those joined by + as one, each side of a ?: on its own; not those of a call inside it, nor those compared.
function wordsCalled(source) {
  const found = [];
  const call = /\bwords\(/g;
  while (call.exec(source)) {
    let chain = null;
    let compared = false;
    const end = (keep) => {
      if (chain !== null && keep && !compared) found.push(chain);
      chain = null;
    };
    // The parentheses open inside it: true for a call's, false for a group's.
    const open = [];
    let last = '';
    for (let i = call.lastIndex; i < source.length; ++i) {
      const c = source[i];
      const ours = !open.includes(true);
      if (c == "'") {
        let text = '';
        for (++i; source[i] != "'"; ++i) text += source[i] == '\\' ? source[++i] : source[i];
        if (ours) chain = (chain || '') + text;
      } else if (c == '(') {
        open.push(/[\w)\]]/.test(last));
      } else if ((c == ')' || c == ',') && !open.length) {
        break;
      } else if (c == ')') {
        open.pop();
      } else if (ours && /[=!<>]/.test(c)) {
        end(false);
        compared = true;
      } else if (ours && c == '?') {
        end(false);
        compared = false;
      } else if (ours && c != '+' && !/\s/.test(c)) {
        end(true);
      }
      if (!/\s/.test(c)) last = c;
    }
    end(true);
  }
  return found;
}

test('every word of the page has its Japanese: the markup\'s texts and names, and what the scripts say', () => {
  const page = path.join(repo, 'src/platform/web/page');
  const japanese = vm.runInNewContext(fs.readFileSync(path.join(page, 'words.js'), 'utf8') + ';ZorbWords',
    {navigator: {language: 'ja'}});
  // The body, without its comments, its scripts, and what is not for translating (the version).
  const body = fs.readFileSync(path.join(page, 'index.html'), 'utf8').replace(/^[\s\S]*<body>/, '')
    .replace(/<!--[\s\S]*?-->|<script[\s\S]*?<\/script>|<(\w+)[^>]*\stranslate="no"[^>]*>[\s\S]*?<\/\1>/g, '');
  const english = [...body.matchAll(/>([^<]+)</g)].map((m) => m[1].replace(/\s+/g, ' ').trim())
    .concat([...body.matchAll(/\s(?:title|aria-label|aria-roledescription)="([^"]*)"/g)].map((m) => m[1]))
    .filter((text) => /[a-z]/.test(text));
  for (const script of fs.readdirSync(page).filter((name) => name.endsWith('.js') && name != 'words.js')) {
    english.push(...wordsCalled(fs.readFileSync(path.join(page, script), 'utf8')));
  }
  assert.ok(english.length > 100, `only ${english.length} words found`);
  const kept = (text) => japanese.say(text, '{0}', '{1}', '{2}') == text;
  assert.deepEqual([...new Set(english.filter(kept))], [], 'words said in English in a Japanese page');
});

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
    assert.deepEqual(await page.$$eval('h1, #help section', (els) => els.map((e) => e.lang)), ['ja', 'en']);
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

test('icons at 32, 180, 192 and 512 px and a manifest; offline after the first load; a new build on the next load, ' +
    'said when it is ready',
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

      // A new build that changed index.html alone, its worker written by the build's own step: the load
      // after it is still the old build's, finds the new worker, which takes the new files, and says so;
      // the next load is the new build.
      const notice = () => page.$eval('#notice', (n) => n.hidden ? '' : n.querySelector('p').textContent);
      assert.equal(await notice(), '');
      fs.appendFileSync(path.join(dir, 'index.html'), '<!-- the next build -->\n');
      const worker = path.join(dir, 'sw.js');
      const files = fs.readFileSync(worker, 'utf8').match(/var FILES = \[([^\]]*)\]/)[1].replace(/[' ]/g, '');
      const step = spawnSync('cmake', ['-DSTEP=worker', `-DDIR=${dir}`,
        `-DTEMPLATE=${repo}/src/platform/web/page/sw.js`, `-DFILES=${files}`, '-P', `${repo}/cmake/web_page_files.cmake`],
        {encoding: 'utf8'});
      assert.equal(step.status, 0, step.stderr);
      await page.reload();
      await firstFrame(page);
      assert.doesNotMatch(await page.content(), /the next build/);
      await page.waitForFunction(() => !document.getElementById('notice').hidden, {timeout: 10000});
      assert.equal(await notice(), 'A new version is ready — reload');
      await Promise.all([page.waitForNavigation(), page.click('#notice .action')]);
      await firstFrame(page);
      assert.match(await page.content(), /the next build/);
      assert.equal(await notice(), '');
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

// The picture a shared link shows: 1200 x 630, the title picture's middle at twice its size, pixel for pixel.
test('a link previews with Open Graph and Twitter tags and a 1200 x 630 picture made from the title picture; a ' +
    'shared level\'s and a shared game\'s tab say what they are', async () => {
  const {page, close} = await openGame(session.browser, session.server.url);
  const tags = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('meta[property], meta[name]')]
    .map((m) => [m.getAttribute('property') || m.name, m.content])));
  assert.equal(tags['twitter:card'], 'summary_large_image');
  for (const name of ['og:title', 'og:description', 'og:image:alt', 'twitter:title']) assert.ok(tags[name], name);
  assert.equal(tags['og:image'], tags['twitter:image']);
  assert.deepEqual([tags['og:image:width'], tags['og:image:height']], ['1200', '630']);
  const title = readBmp(path.join(repo, 'media'), 'taitoru.bmp');
  const differing = await page.evaluate(async (src, title) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    if (canvas.width != 1200 || canvas.height != 630) return `${canvas.width} x ${canvas.height}`;
    let count = 0;
    for (let y = 0; y < 630; ++y) {
      for (let x = 0; x < 1200; ++x) {
        const at = 4 * (y * 1200 + x);
        if (((data[at] << 16) | (data[at + 1] << 8) | data[at + 2]) !== title[(y >> 1) * 640 + 20 + (x >> 1)]) ++count;
      }
    }
    return count;
  }, new URL(tags['og:image'], session.server.url).href, title);
  assert.equal(differing, 0, 'pixels of the preview that are not the title picture\'s');

  // The tab's title: a shared level, a shared game, then the game again.
  assert.equal(await page.title(), 'ゾルブゲーム');
  const [level, game] = await page.evaluate(() => [
    Module.zorbApi.levelCode(Module.zorbApi.checkLevel(Module.FS.readFile('/media/map2.txt')).cells).code,
    Module.zorbApi.recordingCode(Module.zorbApi.recording().recording).code]);
  for (const [link, said] of [['#level=' + level, 'a shared level'], ['#watch=' + game, 'a recorded game']]) {
    await page.goto(session.server.url + link);
    await page.waitForFunction((s) => document.title == 'ゾルブゲーム — ' + s, {timeout: 20000}, said)
      .catch(async () => assert.fail(`${link}: the tab says "${await page.title()}"`));
  }
  await page.evaluate(() => ZorbPage.startGame(null));
  await page.waitForFunction(() => document.title == 'ゾルブゲーム', {timeout: 20000});
  await close();
});
