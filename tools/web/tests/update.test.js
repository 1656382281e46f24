// Updates come whole: a player on build A who has a game going keeps A while a build B is put on
// the server, B downloads in the background and starts at the next start with every file its
// own, and A's cache is gone; a build whose download fails is dropped whole and B goes on.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const lib = require('../lib');
const { stamp } = require('../stamp');

const template = path.join(lib.root, 'src', 'webapp', 'site', 'sw.js');
let dir, server, browser;

test.before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-update-'));
  for (const f of fs.readdirSync(lib.siteDir)) fs.copyFileSync(path.join(lib.siteDir, f), path.join(dir, f));
  stamp(dir, template, 'build-A');
  server = await lib.startServer(dir);
  browser = await lib.launch();
});
test.after(() => { if (dir) fs.rmSync(dir, { recursive: true, force: true }); });

const versions = (page) => page.evaluate(() => window.quillmere.versions());
const cacheNames = (page) => page.evaluate(() => caches.keys());
const whole = (v) => ({ page: v, script: v, wasm: v, worker: v });
// A player past the tutorial, so moves can be dropped straight away.
async function newPlayer(context) {
  await context.addInitScript(() => {
    const key = 'quillmere:/quillmere/prefs.json';
    if (localStorage.getItem(key) === null) localStorage.setItem(key, '{"key_tutorial":4}\n');
  });
}
async function playMove(page) {
  const st = await lib.waitState(page, (s) => !s.popups.length && s.tray.some((t) => t.present && !t.placed && t.appear));
  const m = lib.bestMove(st);
  const r = await lib.control(page, { cmd: 'drop', slot: m.slot, col: m.col, row: m.row });
  assert.deepEqual([r.ok, r.placed], [true, true], JSON.stringify(r));
  return lib.control(page, { cmd: 'state' });
}

test('a new build waits for the next start, then runs whole; the old cache goes; a failed download keeps the build', async () => {
  const context = await browser.newContext(lib.phone);
  await newPlayer(context);
  // First visit: A installs; from the next start the worker serves A.
  let page = await lib.openGame(context, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.close();
  page = await lib.openGame(context, server.url);
  assert.deepEqual(await versions(page), whole('build-A'));
  const played = await playMove(page);

  // B goes on the server while the game runs: it downloads whole, the game keeps A.
  stamp(dir, template, 'build-B');
  assert.equal(await page.evaluate(() => window.quillmere.checkForUpdate()), 'waiting');
  assert.deepEqual((await cacheNames(page)).sort(), ['quillmere-build-A', 'quillmere-build-B']);
  assert.deepEqual(await versions(page), whole('build-A'));
  const script = await page.evaluate(() => fetch('quillmere.js').then((r) => r.text()));
  assert.match(script, /scriptVersion = "build-A"/, 'a file fetched now still comes from A');
  const second = await playMove(page);
  assert.ok(lib.filled(second) !== lib.filled(played) || second.score > played.score, 'the game goes on');

  // The next start runs B, every file B's, the game where the player left it; A's cache is gone.
  await page.close();
  page = await lib.openGame(context, server.url);
  assert.deepEqual(await versions(page), whole('build-B'));
  await page.waitForFunction(() => caches.keys().then((k) => k.length === 1), null, { timeout: 5000 }).catch(() => {});
  assert.deepEqual(await cacheNames(page), ['quillmere-build-B']);
  const back = await lib.control(page, { cmd: 'state' });
  assert.equal(lib.boardText(back), lib.boardText(second));
  assert.deepEqual(page.qmErrors || [], []);

  // C goes on the server half-way: its wasm is still B's. The download is refused whole.
  stamp(dir, template, 'build-C');
  fs.copyFileSync(path.join(lib.siteDir, 'quillmere.wasm'), path.join(dir, 'quillmere.wasm'));
  assert.equal(await page.evaluate(() => window.quillmere.checkForUpdate()), 'failed');
  assert.deepEqual(await cacheNames(page), ['quillmere-build-B']);
  await page.close();
  page = await lib.openGame(context, server.url);
  assert.deepEqual(await versions(page), whole('build-B'));
  await context.close();
});
