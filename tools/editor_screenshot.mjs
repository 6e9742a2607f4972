// editor_screenshot.mjs -- the README's picture of the level workshop: the built page served, level 1
// opened in the workshop in headless Chromium at a desktop size, and the view saved as a PNG.
//
//   node tools/editor_screenshot.mjs [WEB_BUILD_DIR] [OUT.png]   (defaults: build-web, res/screenshots/editor.png)
// Run from anywhere once tests/web has its packages (npm ci there).
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {launch, serve} from '../tests/web/harness.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const webDir = path.resolve(process.argv[2] || path.join(repo, 'build-web'));
const out = path.resolve(process.argv[3] || path.join(repo, 'res/screenshots/editor.png'));
if (!fs.existsSync(path.join(webDir, 'index.html'))) {
  console.error(`editor_screenshot: no page in ${webDir}: build it first (emcmake cmake ...)`);
  process.exit(2);
}

const server = await serve(webDir);
const {browser, close} = await launch();
try {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1100, height: 560});
  await page.goto(server.url + '#make');
  await page.waitForFunction(() => document.getElementById('make').classList.contains('ready'), {timeout: 20000});
  // Level 1 with a key wall that has lost its key: a finding and its marked cell show too.
  await page.select('#start-from', '1');
  await page.evaluate(() => {
    const cells = ZorbPage.levelCells();
    const key = cells.indexOf('3');
    if (key >= 0) ZorbPage.editCells(cells.slice(0, key) + '0' + cells.slice(key + 1));
    document.getElementById('level-grid').blur();
  });
  fs.mkdirSync(path.dirname(out), {recursive: true});
  const view = await page.$('#make');
  await view.screenshot({path: out});
  console.log(`editor_screenshot: wrote ${out}`);
} finally {
  await close();
  await server.close();
}
