// End-to-end tests of the browser build in headless Chromium: it loads and fills the screen,
// a move played by touch lands and clears the tutorial's line, the game comes back after a
// reload, the back button is the back key, and the site plays offline once visited.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const lib = require('../lib');

const shots = path.join(lib.root, 'build', 'web', 'screenshots');
let server, browser;

test.before(async () => {
  server = await lib.startServer();
  browser = await lib.launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

// Page pixels where a finger must lift and drop slot `slot`'s shape so that its first block
// lands on (col, row): the lifted shape rides 1.5 world units above the finger.
async function dragPoints(page, st, slot, col, row) {
  const cells = st.board.cells;
  const unit = (cells[1][0].x - cells[0][0].x) / 0.6;  // output pixels per world unit
  const t = st.tray[slot], b0 = t.blocks[0];
  const target = { x: cells[col][row].x, y: cells[col][row].y + 1.5 * unit };
  // The first block's offset inside the shape (cells of 0.6 world units, y up on the board).
  const centre = t.blocks.reduce((a, b) => ({ x: a.x + b.x / t.blocks.length, y: a.y + b.y / t.blocks.length }), { x: 0, y: 0 });
  target.x -= (b0.x - centre.x) * 0.6 * unit;
  target.y += (b0.y - centre.y) * 0.6 * unit;
  return { from: await lib.toPage(page, t.x, t.y), to: await lib.toPage(page, target.x, target.y) };
}

test('loads, fills a portrait screen at the device-pixel ratio and draws the board', async () => {
  for (const [name, opts] of [['window', lib.desktop], ['phone', lib.phone]]) {
    const context = await browser.newContext(opts);
    const page = await lib.openGame(context, server.url);
    const st = await lib.control(page, { cmd: 'state' });
    const css = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return { w: r.width, h: r.height }; });
    assert.equal(st.ok, true);
    assert.equal(css.h, opts.viewport.height, name + ': full height');
    assert.ok(css.w <= css.h * 9 / 16 + 1, name + ': portrait');
    assert.equal(st.screen.w, Math.round(css.w * opts.deviceScaleFactor), name + ': backing width');
    assert.equal(st.screen.h, Math.round(css.h * opts.deviceScaleFactor), name + ': backing height');
    assert.equal(st.board.width, 8);
    assert.deepEqual(page.qmErrors || [], []);
    lib.writeScreenshot(path.join(shots, name + '.png'), await page.screenshot());
    await context.close();
  }
});

test('a move played by touch lands, clears the line and is still there after a reload', async () => {
  const context = await browser.newContext(lib.phone);
  const page = await lib.openGame(context, server.url);
  // The first game teaches the move: one row with a gap and a single block to put in it.
  let st = await lib.waitState(page, (s) => s.tray.some((t) => t.present && !t.placed && t.appear));
  const move = lib.bestMove(st);
  assert.ok(move && move.lines >= 1, 'a move that completes a line: ' + JSON.stringify(lib.summary(st)));
  const before = lib.filled(st);
  const { from, to } = await dragPoints(page, st, move.slot, move.col, move.row);
  await lib.touchDrag(page, from, to);
  st = await lib.waitState(page, (s) => s.score > 0 && lib.filled(s) < before, 5000);
  lib.writeScreenshot(path.join(shots, 'phone-after-clear.png'), await page.screenshot());

  // More moves by the automation interface until the board holds blocks, then reload.
  for (let i = 0; i < 12 && lib.filled(st) < 3; ++i) {
    st = await lib.waitState(page, (s) => !s.popups.length && s.tray.some((t) => t.present && !t.placed && t.appear));
    const m = lib.bestMove(st);
    if (!m) break;
    const r = await lib.control(page, { cmd: 'drop', slot: m.slot, col: m.col, row: m.row });
    assert.equal(r.ok, true, JSON.stringify(r));
    st = await lib.control(page, { cmd: 'state' });
  }
  assert.ok(lib.filled(st) >= 3, 'blocks on the board: ' + lib.boardText(st));
  await page.waitForTimeout(100);  // the store is written at the end of the frame
  const prefs = (await lib.control(page, { cmd: 'prefs' })).prefs;
  const stored = await page.evaluate(() => localStorage.getItem('quillmere:/quillmere/prefs.json'));
  assert.deepEqual(JSON.parse(stored), prefs, 'the store is in localStorage as prefs.json');
  await page.reload();
  await lib.waitStarted(page);
  const back = await lib.control(page, { cmd: 'state' });
  const prefsBack = (await lib.control(page, { cmd: 'prefs' })).prefs;
  for (const key of Object.keys(prefs)) assert.deepEqual(prefsBack[key], prefs[key], 'kept: ' + key);
  assert.equal(back.highScore, st.highScore > 0 ? st.highScore : back.highScore);
  assert.ok(back.highScore > 0, 'the best score came back');
  // What the game keeps of a game in progress comes back with it.
  if ('key_tutorial' in prefs) assert.equal(back.tutorial.current, st.tutorial.current, 'tutorial step');
  if ('key_save_game' in prefs) {
    assert.deepEqual({ board: lib.boardText(back), score: back.score }, { board: lib.boardText(st), score: st.score });
  }
  await context.close();
});

test('the browser back button and Escape are the back key: the quit panel opens and closes', async () => {
  const context = await browser.newContext(lib.phone);
  const page = await lib.openGame(context, server.url);
  const length = await page.evaluate(() => history.length);
  await page.touchscreen.tap(20, 20);  // the first touch arms the back button (a history entry)
  await page.waitForFunction((n) => history.length === n + 1, length);
  await page.evaluate(() => history.back());
  let st = await lib.waitState(page, (s) => s.popups.length > 0, 3000);
  assert.deepEqual(st.popups, ['PopupQuit']);
  assert.equal(new URL(page.url()).pathname, '/', 'the page stayed');
  await page.keyboard.press('Escape');
  st = await lib.waitState(page, (s) => s.popups.length === 0, 3000);
  assert.deepEqual(st.popups, []);
  await context.close();
});

test('installable and offline: manifest, icons, and a reload with no network still plays', async () => {
  const context = await browser.newContext(lib.phone);
  const page = await lib.openGame(context, server.url);
  const manifest = await (await page.request.get(server.url + 'manifest.webmanifest')).json();
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  for (const icon of manifest.icons) {
    const r = await page.request.get(server.url + icon.src);
    assert.equal(r.status(), 200, icon.src);
    const png = await r.body();
    const [w, h] = icon.sizes.split('x').map(Number);
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [w, h], icon.src + ' size');
  }
  await page.evaluate(() => navigator.serviceWorker.ready);  // installed: the site is in its cache
  await page.reload();
  await lib.waitStarted(page);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the page is served by the worker');
  await context.setOffline(true);
  await page.reload();
  await lib.waitStarted(page);
  const st = await lib.control(page, { cmd: 'state' });
  assert.equal(st.ok, true);
  assert.equal(st.board.width, 8);
  await context.close();
});
