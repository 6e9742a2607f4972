// layout.test.mjs -- the picture as the page lays it out in headless Chromium, on a desktop and on a phone
// held either way: as large as the room allows, centred, on whole device pixels, and sharp as the screen
// shows it; the same place while the bar under it and the notices come and go; the pad under the picture
// or on either side; pinch zooms on the pad press nothing; on a phone the help's Close on the screen and a
// way out of fullscreen.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {frames, openGame, pixels, servedPage} from './harness.mjs';
import {SAFE, press, putLevel, sleep} from './game.mjs';

const webDir = process.env.ZORB_WEB_DIR;
assert.ok(webDir, 'set ZORB_WEB_DIR (the page)');

const session = servedPage(webDir);

// Rectangles in device pixels: the picture, the room the page gives it, and the pad's halves.
async function boxes(page) {
  return page.evaluate(() => {
    const ratio = window.devicePixelRatio;
    const box = (id) => {
      const el = document.getElementById(id);
      if (!el || el.hidden) return null;
      const r = el.getBoundingClientRect();
      return {left: r.left * ratio, top: r.top * ratio, right: r.right * ratio, bottom: r.bottom * ratio,
        width: r.width * ratio, height: r.height * ratio};
    };
    return {picture: box('screen'), room: box('stage'), left: box('pad-left'), right: box('pad-right'), ratio};
  });
}

// The picture as the screen shows it, checked against the game's 640 x 480 pixels by the rule of sharp
// scaling: a device pixel that lies within one of the game's pixels shows that pixel's colour; one across
// an edge shows a blend of the pixels it covers (between their colours), and no other. Returns the share
// of device pixels that break the rule, and the first few.
async function unsharp(page, picture, ratio) {
  const shot = await page.screenshot({encoding: 'base64', clip: {x: picture.left / ratio, y: picture.top / ratio,
    width: picture.width / ratio, height: picture.height / ratio}});
  const source = await pixels(page);
  return page.evaluate(async (png, source) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const w = image.naturalWidth, h = image.naturalHeight;
    const canvas = new OffscreenCanvas(w, h);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const shown = context.getImageData(0, 0, w, h).data;
    const channels = (p) => [(p >> 16) & 255, (p >> 8) & 255, p & 255];
    const slack = 3;
    let broken = 0;
    const examples = [];
    for (let y = 0; y < h; ++y) {
      const y0 = Math.floor(y * 480 / h), y1 = Math.min(479, Math.ceil((y + 1) * 480 / h) - 1);
      for (let x = 0; x < w; ++x) {
        const x0 = Math.floor(x * 640 / w), x1 = Math.min(639, Math.ceil((x + 1) * 640 / w) - 1);
        const low = [255, 255, 255], high = [0, 0, 0];
        for (let sy = y0; sy <= y1; ++sy) {
          for (let sx = x0; sx <= x1; ++sx) {
            channels(source[sy * 640 + sx]).forEach((c, i) => {
              low[i] = Math.min(low[i], c);
              high[i] = Math.max(high[i], c);
            });
          }
        }
        const at = 4 * (y * w + x);
        for (let i = 0; i < 3; ++i) {
          if (shown[at + i] < low[i] - slack || shown[at + i] > high[i] + slack) {
            if (examples.length < 5) examples.push({x, y, shown: Array.from(shown.slice(at, at + 3)), low, high});
            ++broken;
            break;
          }
        }
      }
    }
    return {share: broken / (w * h), examples, size: [w, h]};
  }, shot, source);
}

const near = (a, b) => Math.abs(a - b) <= 1;

for (const [width, height, ratio, touch] of [
  [1920, 950, 1, false], [1280, 800, 1, false], [390, 844, 3, true], [844, 390, 3, true],
]) {
  test(`${width} x ${height} at ${ratio}: the picture fills the room, centred on whole device pixels, sharp`, async () => {
    const {page, close} = await openGame(session.browser, session.server.url,
      {viewport: {width, height, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch}});
    await frames(page, 3);
    const {picture, room, left, right} = await boxes(page);
    assert.ok(picture && room, 'no picture');
    const binding = Math.max(picture.width / room.width, picture.height / room.height);
    assert.ok(binding >= 0.9, `the picture covers ${(100 * binding).toFixed(1)} % of the side that binds`);
    // Layout keeps 64ths of a CSS pixel: a third of a pixel is not one of them, but rounds to the same.
    assert.ok(Math.abs(picture.width * 3 - picture.height * 4) <= 4, `${picture.width} x ${picture.height} is not 4:3`);
    for (const edge of ['left', 'top', 'right', 'bottom']) {
      assert.ok(Math.abs(picture[edge] - Math.round(picture[edge])) < 0.1, `its ${edge} edge is off the device pixels`);
      picture[edge] = Math.round(picture[edge]);
    }
    picture.width = picture.right - picture.left;
    picture.height = picture.bottom - picture.top;
    assert.ok(near(picture.left - room.left, room.right - picture.right) &&
      near(picture.top - room.top, room.bottom - picture.bottom), 'the picture is not centred in its room');
    if (touch && width < height) {
      assert.ok(picture.width >= 0.9 * width * ratio, 'the picture does not span the width');
      assert.ok(left.top >= picture.bottom - 1 && right.top >= picture.bottom - 1, 'the pad is not under the picture');
    } else if (touch) {
      assert.ok(left.right <= picture.left + 1 && right.left >= picture.right - 1, 'the pad is not beside the picture');
    } else {
      assert.equal(left, null);
    }
    const {share, examples, size} = await unsharp(page, picture, ratio);
    assert.ok(share < 0.001, `${(100 * share).toFixed(2)} % of the ${size} pixels shown break the rule: ` +
      JSON.stringify(examples));
    await close();
  });
}

test('"Whole pixels" keeps to whole multiples, and the page remembers it', async () => {
  const {page, close} = await openGame(session.browser, session.server.url, {viewport: {width: 1920, height: 950}});
  await page.click('#pixels-button');
  await sleep(100);
  const {picture} = await boxes(page);
  assert.deepEqual([picture.width, picture.height], [640, 480]);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.zorbWeb && Module.zorbWeb.stats.presents > 0);
  assert.equal(await page.$eval('#pixels-button', (b) => b.getAttribute('aria-pressed')), 'true');
  assert.deepEqual(await page.$eval('#screen', (s) => [s.style.width, s.style.height]), ['640px', '480px']);
  await close();
});

test('the picture refits as the window changes, while the title waits for a key', async () => {
  const {page, close} = await openGame(session.browser, session.server.url);
  // Z held: the title shows no new frame until it is let go.
  await page.keyboard.down('KeyZ');
  for (const [width, height, expected] of [[1400, 1100, '1280px 960px'], [700, 600, '640px 480px'],
    [400, 500, '400px 300px']]) {
    await page.setViewport({width, height});
    await page.waitForFunction((e) => {
      const style = document.getElementById('screen').style;
      return `${style.width} ${style.height}` === e;
    }, {timeout: 5000}, expected).catch(async () => {
      const style = await page.$eval('#screen', (c) => `${c.style.width} ${c.style.height}`);
      assert.fail(`${width} x ${height}: the picture is ${style}, not ${expected}`);
    });
  }
  await page.keyboard.up('KeyZ');
  await close();
});

test('two fingers that pinch between the pad\'s buttons zoom the page and press nothing', async () => {
  const {page, close} = await openGame(session.browser, session.server.url,
    {viewport: {width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true}});
  assert.doesNotMatch(await page.$eval('meta[name=viewport]', (m) => m.content), /user-scalable=no|maximum-scale/);
  const cdp = await page.createCDPSession();
  // Between the cross's buttons and under the play buttons: on the pad, off its buttons.
  const gap = await page.evaluate(() => {
    const up = document.querySelector('.cross .up').getBoundingClientRect();
    const left = document.querySelector('.cross .left').getBoundingClientRect();
    return {x: left.left + left.width / 2, y: up.top + up.height / 2};
  });
  const touches = (spread) => [{x: gap.x, y: gap.y - spread, id: 1}, {x: gap.x + 4, y: gap.y + spread, id: 2}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: touches(2)});
  for (let spread = 4; spread <= 40; spread += 6) {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: touches(spread)});
    await sleep(16);
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  const held = await page.evaluate(() => document.querySelectorAll('.pad-half button.held').length);
  assert.equal(held, 0);
  // The title is still waiting for a level: nothing was pressed.
  const before = await page.evaluate(() => Module.zorbWeb.stats.presents);
  await sleep(200);
  assert.ok(await page.evaluate(() => Module.zorbWeb.stats.presents) > before, 'the title stopped: a key is held');
  const title = await pixels(page);
  await sleep(300);
  assert.deepEqual(await pixels(page), title, 'the title changed');
  await close();
});

// Level 1 as the walled-in one, with the star two cells right of the hero: a held arrow clears it.
const STAR_BESIDE = SAFE.replace('10000111111111111111', '10040111111111111111');

test('1920 x 950: the picture keeps its place from play to the clear screen, with the bar of the game just ' +
    'played under it, and while a notice comes and goes', async () => {
  const {page, close} = await openGame(session.browser, session.server.url, {viewport: {width: 1920, height: 950}});
  const place = async () => JSON.stringify((await boxes(page)).picture);
  await putLevel(page, 'map1.txt', STAR_BESIDE);
  await press(page, 'KeyZ');
  await frames(page, 10);
  await press(page, 'Space');
  await frames(page, 150);
  const playing = await place();
  await page.keyboard.down('ArrowRight');
  await page.waitForFunction(() => Module.zorbApi.state().scene == 9, {timeout: 10000});
  await page.keyboard.up('ArrowRight');
  await page.waitForFunction(() => !document.getElementById('after-controls').hidden, {timeout: 5000});
  await sleep(100);
  assert.equal(await place(), playing, 'the clear screen, with "Watch again" under it');
  // All of it shown: inside its room, and the bar under it, not over it.
  const {picture, room} = await boxes(page);
  const barTop = await page.$eval('#game-bar', (b) => b.getBoundingClientRect().top * devicePixelRatio);
  assert.ok(picture.top >= room.top - 0.5 && picture.bottom <= room.bottom + 0.5 && barTop >= picture.bottom - 0.5,
    `the picture ${JSON.stringify(picture)} is not whole in its room ${JSON.stringify(room)} above the bar at ${barTop}`);
  await page.evaluate(() => ZorbPage.notice('A notice over the views.'));
  await sleep(100);
  assert.equal(await place(), playing, 'with a notice');
  assert.equal(await page.$eval('#notice', (n) => n.getBoundingClientRect().height > 0), true);
  await close();
});

// Whether the element is on the screen, whole, and the one a tap at its middle reaches.
const onScreen = (page, selector) => page.$eval(selector, (el) => {
  const r = el.getBoundingClientRect();
  const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
  return r.width > 0 && r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth &&
    !!hit && (hit === el || el.contains(hit));
});

for (const [width, height] of [[390, 844], [844, 390]]) {
  test(`${width} x ${height} phone: the help's text scrolls under its Close, on the screen; touch comes first; a ` +
      'tap outside or Back closes it', async () => {
    const {page, close} = await openGame(session.browser, session.server.url,
      {viewport: {width, height, deviceScaleFactor: 3, hasTouch: true, isMobile: true}});
    const helpOpen = () => page.$eval('#help', (h) => h.open);
    await page.tap('#help-button');
    assert.equal(await helpOpen(), true);
    assert.equal(await onScreen(page, '#help .close'), true, 'Close is not on the screen');
    assert.equal(await page.$eval('#help section:not([hidden]) h3', (h) => h.textContent), 'Touch');
    // Scrolled to its end, the text still has Close under it.
    await page.$eval('#help .help-text', (t) => { t.scrollTop = t.scrollHeight; });
    assert.equal(await onScreen(page, '#help .close'), true, 'Close is not on the screen at the end of the text');
    assert.equal(await onScreen(page, '#help .licences'), true, 'the end of the text cannot be reached');
    await page.tap('#help .close');
    assert.equal(await helpOpen(), false);
    // A tap on the backdrop, outside the help.
    await page.tap('#help-button');
    await page.touchscreen.tap(2, height - 2);
    await sleep(100);
    assert.equal(await helpOpen(), false, 'a tap outside left it open');
    // Back, which leaves the page where it was.
    const address = page.url();
    await page.tap('#help-button');
    await page.goBack();
    await sleep(100);
    assert.equal(await helpOpen(), false, 'Back left it open');
    assert.equal(page.url(), address);
    assert.equal(await page.evaluate(() => !!window.Module.zorbWeb), true);
    await close();
  });
}

test('390 x 844 phone: fullscreen shows a way out, which leaves it', async () => {
  const {page, close} = await openGame(session.browser, session.server.url,
    {viewport: {width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true}});
  assert.equal(await onScreen(page, '#leave-fullscreen').catch(() => false), false);
  await page.tap('#fullscreen-button');
  await page.waitForFunction(() => document.fullscreenElement, {timeout: 5000});
  await page.waitForFunction(() => !document.getElementById('leave-fullscreen').hidden, {timeout: 5000});
  assert.equal(await onScreen(page, '#leave-fullscreen'), true, 'no way out of fullscreen on the screen');
  await page.tap('#leave-fullscreen');
  await page.waitForFunction(() => !document.fullscreenElement, {timeout: 5000});
  await close();
});
