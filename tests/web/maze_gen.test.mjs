// maze_gen.test.mjs -- the maze generator built for wasm and asked as the page asks it (Module.zorbApi.maze,
// in zorb-maze.js), under node: it makes the mazes of the table (tests/fixtures/maze_hashes.txt) as the
// native build does, and says why of a word that asks for no maze.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

const webDir = process.env.ZORB_WEB_DIR;
assert.ok(webDir, 'set ZORB_WEB_DIR');
const here = path.dirname(new URL(import.meta.url).pathname);
const createZorbMaze = createRequire(import.meta.url)(path.join(webDir, 'zorb-maze.js'));

// FNV-1a, 64 bits, of the cells, as the table holds it.
function hash(cells) {
  let h = 0xcbf29ce484222325n;
  for (const c of Buffer.from(cells)) h = ((h ^ BigInt(c)) * 0x100000001b3n) & 0xffffffffffffffffn;
  return h.toString(16).padStart(16, '0');
}

test('wasm makes every maze of the table as the native build makes it', async () => {
  const api = (await createZorbMaze()).zorbApi;
  const rows = fs.readFileSync(path.join(here, '../fixtures/maze_hashes.txt'), 'utf8').split('\n')
    .filter((line) => line.trim() && !line.startsWith('#'));
  assert.ok(rows.length >= 30, `${rows.length} rows`);
  for (const row of rows) {
    const [word, expected] = row.trim().split(/\s+/);
    const maze = api.maze(word);
    assert.equal(maze.error, undefined, word);
    assert.equal(hash(maze.cells), expected, `${word} is another maze in wasm`);
  }
});

test('a word that asks for no maze is refused with its reason; a new maze and today\'s say how to ask again',
  async () => {
    const api = (await createZorbMaze()).zorbApi;
    assert.deepEqual(api.maze('maze:5:6'), {error: 'a maze\'s difficulty is 1 to 5'});
    assert.deepEqual(api.maze('daily:2027-02-30'),
      {error: 'no such date: a date is YYYY-MM-DD, from 1970-01-01 to 9999-12-31'});
    const fresh = api.maze('maze');
    assert.match(fresh.word, /^maze:[0-9]+:3$/);
    assert.equal(fresh.name, `迷路 #${fresh.seed} ★★★`);
    assert.equal(api.maze(fresh.word).cells, fresh.cells);
    const before = new Date().toISOString().slice(0, 10);
    const today = api.maze('daily');
    assert.ok([before, new Date().toISOString().slice(0, 10)].includes(today.date), today.date);
    assert.deepEqual(api.maze(today.word), today);
  });
