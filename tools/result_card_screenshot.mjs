// result_card_screenshot.mjs -- the README's picture of the card after a game on today's maze: the built
// page served in headless Chromium at a desktop size, its clock set to a fixed day (so that the picture is
// of the same maze each time), today's maze played until the hero walks into an enemy, and the picture
// with its card saved as a PNG.
//
//   node tools/result_card_screenshot.mjs [WEB_BUILD_DIR] [OUT.png] [LANGUAGE]
//       (defaults: build-web, res/screenshots/result-card.png, en)
// Run from anywhere once tests/web has its packages (npm ci there).
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {launch, serve} from '../tests/web/harness.mjs';
import {clockAt, press, walkIntoEnemy} from '../tests/web/game.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const webDir = path.resolve(process.argv[2] || path.join(repo, 'build-web'));
const out = path.resolve(process.argv[3] || path.join(repo, 'res/screenshots/result-card.png'));
const language = process.argv[4] || 'en';
if (!fs.existsSync(path.join(webDir, 'index.html'))) {
  console.error(`result_card_screenshot: no page in ${webDir}: build it first (emcmake cmake ...)`);
  process.exit(2);
}
const DAY = '2027-01-15T09:00:00Z';

const server = await serve(webDir);
const {browser, close} = await launch();
try {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(...clockAt(DAY));
  await page.evaluateOnNewDocument((chosen) => localStorage.setItem('zorb.language', chosen), language);
  await page.setViewport({width: 960, height: 760});
  await page.goto(server.url);
  const until = (fn) => page.waitForFunction(fn, {timeout: 20000, polling: 20});
  await until(() => window.Module && Module.zorbWeb && Module.zorbWeb.stats.presents > 0);
  await page.click('#daily-button');
  await until(() => Module.zorbApi && Module.zorbApi.state().scene == 5);
  await press(page, 'Space');
  await until(() => Module.zorbApi.state().scene == 1);
  if ((await walkIntoEnemy(page)) != 8) throw new Error('the game did not end on the game-over screen');
  await until(() => Module.zorbApi.facts().screen == 'over' && !document.getElementById('message').hidden);
  // The game-over picture under the card: it comes a second after the explosion.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  fs.mkdirSync(path.dirname(out), {recursive: true});
  const stage = await page.$('#screen');
  await stage.screenshot({path: out});
  console.log(`result_card_screenshot: wrote ${out}`);
} finally {
  await close();
  await server.close();
}
