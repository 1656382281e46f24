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

test('loads, fills a portrait screen at the device-pixel ratio (at most 2) and draws the board', async () => {
  for (const [name, opts] of [['window', lib.desktop], ['phone', lib.phone]]) {
    const context = await browser.newContext(opts);
    const page = await lib.openGame(context, server.url);
    const st = await lib.control(page, { cmd: 'state' });
    const css = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return { w: r.width, h: r.height }; });
    assert.equal(st.ok, true);
    assert.equal(css.h, opts.viewport.height, name + ': full height');
    assert.ok(css.w <= css.h * 9 / 16 + 1, name + ': portrait');
    const ratio = Math.min(opts.deviceScaleFactor, 2);  // the backing store's ratio is capped at 2
    assert.equal(st.screen.w, Math.round(css.w * ratio), name + ': backing width');
    assert.equal(st.screen.h, Math.round(css.h * ratio), name + ': backing height');
    assert.equal(st.board.width, 8);
    assert.deepEqual(page.qmErrors || [], []);
    lib.writeScreenshot(path.join(shots, name + '.png'), await page.screenshot());
    await context.close();
  }
});

test('a move played by touch lands and clears the line', async () => {
  const context = await browser.newContext(lib.phone);
  const page = await lib.openGame(context, server.url);
  // The first game teaches the move: one row with a gap and a single block to put in it.
  let st = await lib.waitState(page, (s) => s.tray.some((t) => t.present && !t.placed && t.appear));
  const move = lib.bestMove(st);
  assert.ok(move && move.lines >= 1, 'a move that completes a line: ' + JSON.stringify(lib.summary(st)));
  const before = lib.filled(st);
  const { from, to } = await lib.dragPoints(page, st, move.slot, move.col, move.row);
  await lib.touchDrag(page, from, to);
  st = await lib.waitState(page, (s) => s.score > 0 && lib.filled(s) < before, 5000);
  assert.ok(st.score > 0);
  // Sound starts with the first touch: the context runs and the music asked for at start plays.
  const sound = await page.evaluate(() => ({ state: Module.qm.audio && Module.qm.audio.state, music: !!Module.qm.music }));
  assert.deepEqual(sound, { state: 'running', music: st.audio ? st.audio.musicPlaying : true });
  lib.writeScreenshot(path.join(shots, 'phone-after-clear.png'), await page.screenshot());
  await context.close();
});

test('only what changed is drawn again, and the canvas looks as if it were all drawn', async () => {
  const context = await browser.newContext(lib.phone);
  const page = await lib.openGame(context, server.url);
  const st = await lib.waitState(page, (s) => s.tray.some((t) => t.present && !t.placed && t.appear));
  const move = lib.bestMove(st);
  const { from, to } = await lib.dragPoints(page, st, move.slot, move.col, move.row);
  const cdp = await context.newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1, id: 1 }];
  const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  const check = () => page.evaluate(() => Module.qm.checkDamage(1));
  const stats = () => page.evaluate(() => Object.assign({}, Module.qm.damage));
  const seen = [];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  const before = await stats();
  for (let i = 1; i <= 20; ++i) {
    const t = i / 20;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }) });
    await frame();
    if (i % 5 === 0) seen.push(await check());  // mid-drag
  }
  const during = await stats();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await lib.waitState(page, (s) => s.score > 0, 5000);
  for (let i = 0; i < 30; ++i) await frame();  // the line clears, stars fly
  seen.push(await check());
  await lib.control(page, { cmd: 'click', button: 'ButtonSetting' });
  for (let i = 0; i < 30; ++i) await frame();  // the pause panel grows in
  seen.push(await check());
  // Nothing stale: no pixel more than one level off a whole repaint, and the one-level ones (the
  // browser filtering a picture a little differently under a box's clip) only a thin line or two.
  const report = JSON.stringify(seen);
  console.log(`# damage checks: at most ${(Math.max(...seen.map((c) => (c ? c.any : 0))) * 100).toFixed(4)} % of the canvas one level off, ${Math.max(...seen.map((c) => (c ? c.most : 0)))} levels at most`);
  assert.ok(seen.every((c) => c && c.over === 0), 'pixels that differ from a whole repaint: ' + report);
  assert.ok(seen.every((c) => c.any < 0.001), 'pixels one level off a whole repaint: ' + report);
  const frames = during.frames - before.frames, share = (during.pixels - before.pixels) / (frames * st.screen.w * st.screen.h);
  console.log(`# while dragging: ${frames} frames, ${(share * 100).toFixed(1)} % of the canvas drawn a frame, ${during.full - before.full} whole`);
  assert.ok(frames > 10 && share < 0.5, 'a drag draws part of the canvas: ' + share);
  await context.close();
});

test('a game in progress and the store come back after a reload', async () => {
  const context = await browser.newContext(lib.phone);
  // A player who has finished the tutorial (planted once, before the game's first start).
  await context.addInitScript(() => {
    const key = 'quillmere:/quillmere/prefs.json';
    if (localStorage.getItem(key) === null) localStorage.setItem(key, '{"key_tutorial":4}\n');
  });
  const page = await lib.openGame(context, server.url);
  let st;
  for (let i = 0; i < 4; ++i) {
    st = await lib.waitState(page, (s) => !s.popups.length && s.tray.some((t) => t.present && !t.placed && t.appear));
    const m = lib.bestMove(st);
    assert.ok(m, 'a move: ' + lib.boardText(st));
    const r = await lib.control(page, { cmd: 'drop', slot: m.slot, col: m.col, row: m.row });
    assert.deepEqual([r.ok, r.placed], [true, true], JSON.stringify(r));
  }
  st = await lib.control(page, { cmd: 'state' });
  assert.ok(lib.filled(st) >= 3, 'blocks on the board: ' + lib.boardText(st));
  const prefs = (await lib.control(page, { cmd: 'prefs' })).prefs;
  const stored = await page.evaluate(() => localStorage.getItem('quillmere:/quillmere/prefs.json'));
  assert.deepEqual(JSON.parse(stored), prefs, 'the store is in localStorage as prefs.json');
  assert.ok(typeof prefs.key_save_game === 'string' && prefs.key_save_game.length > 0, 'a saved game');

  await page.reload();
  await lib.waitStarted(page);
  const back = await lib.control(page, { cmd: 'state' });
  const prefsBack = (await lib.control(page, { cmd: 'prefs' })).prefs;
  for (const key of Object.keys(prefs)) assert.deepEqual(prefsBack[key], prefs[key], 'kept: ' + key);
  const game = (s) => ({ board: lib.boardText(s), score: s.score, highScore: s.highScore,
    tray: s.tray.map((t) => (t.placed ? 'placed' : t.blocks)) });  // a placed slot is saved as placed only
  assert.deepEqual(game(back), game(st));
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

test('installable and offline: manifest, icons, screenshots, and a reload with no network still plays', async () => {
  const context = await browser.newContext(lib.phone);
  const page = await lib.openGame(context, server.url);
  const manifest = await (await page.request.get(server.url + 'manifest.webmanifest')).json();
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.equal(manifest.id, './');
  assert.ok(manifest.description.length > 20, 'a description');
  assert.ok(manifest.screenshots.length >= 2 && manifest.screenshots.every((x) => x.form_factor === 'narrow' && x.label));
  for (const icon of [...manifest.icons, ...manifest.screenshots]) {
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

test('control mode shows what play shows: the page\'s size, the same layout, the whole screen, after a resize too', async () => {
  const plays = await browser.newContext(lib.phone), controls = await browser.newContext(lib.phone);
  const play = await lib.openGame(plays, server.url), control = await lib.openGame(controls, server.url, '?control');
  const ready = (s) => s.tray.some((t) => t.present && !t.placed && t.appear);
  const cells = (s) => [s.board.cells[0][0], s.board.cells[7][7]].map((c) => [Math.round(c.x), Math.round(c.y)]);
  const canvas = (page) => page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, css: [r.left, r.top, r.width, r.height] };
  });
  for (const viewport of [lib.phone.viewport, { width: 412, height: 915 }]) {
    const backing = { w: viewport.width * 2, h: viewport.height * 2 };  // ratio 3, capped at 2
    await play.setViewportSize(viewport);
    await control.setViewportSize(viewport);
    const p = await lib.waitState(play, (s) => s.screen.w === backing.w && ready(s));
    // (A canvas that does not follow the page shows in the checks below.)
    await control.waitForFunction((w) => document.getElementById('canvas').width === w, backing.w, { timeout: 5000 }).catch(() => {});
    await lib.control(control, { cmd: 'advance', seconds: 2 });
    const c = await lib.control(control, { cmd: 'state' });
    const at = `${viewport.width}x${viewport.height}`;
    assert.deepEqual(c.screen, backing, at + ': the output is the page at the (capped) device-pixel ratio');
    assert.deepEqual(await canvas(control), { ...backing, css: [0, 0, viewport.width, viewport.height] }, at);
    assert.deepEqual(cells(c), cells(p), at + ': the board where play has it');
    // The page shows the game's own frame, pixel for pixel: no band, no offset.
    const shot = await lib.control(control, { cmd: 'screenshot', path: '/shots/control.png' });
    assert.equal(shot.ok, true);
    // (Compared at CSS pixels: the frame is at the capped ratio 2, the screen at 3.)
    const frame = lib.decodePng(Buffer.from(await control.evaluate(() => window.quillmere.file('/shots/control.png')), 'base64'));
    const d = lib.pictureDistance(lib.decodePng(await control.screenshot({ scale: 'css' })), lib.halve(frame));
    assert.ok(d.mean < 1 && d.far < 0.001, at + ': ' + JSON.stringify(d));
  }
  // A script's own size is kept from then on, shown whole at its own shape.
  assert.equal((await lib.control(control, { cmd: 'resize', w: 540, h: 960 })).ok, true);
  const fixed = await canvas(control);
  assert.deepEqual([fixed.w, fixed.h], [540, 960]);
  assert.ok(Math.abs(fixed.css[2] / fixed.css[3] - 540 / 960) < 0.01, 'scaled to fit: ' + JSON.stringify(fixed.css));
  assert.deepEqual((await lib.control(control, { cmd: 'state' })).screen, { w: 540, h: 960 });
  assert.deepEqual([...(play.qmErrors || []), ...(control.qmErrors || [])], []);
  await plays.close();
  await controls.close();
});
