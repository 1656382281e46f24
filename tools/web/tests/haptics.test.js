// The buzz in a browser: a placement played by touch calls navigator.vibrate with a short pulse,
// a line cleared with a longer pattern; the Vibration toggle in the pause panel stops it; a
// browser without navigator.vibrate shows the setting off. navigator.vibrate is a stub that
// records its calls (headless Chromium has no motor).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const lib = require('../lib');

let server, browser;
test.before(async () => {
  server = await lib.startServer();
  browser = await lib.launch();
});

const prefsKey = 'quillmere:/quillmere/prefs.json';

// A page whose navigator.vibrate records its patterns in window.qmBuzz (or has none at all).
async function open(stored, withVibrate = true) {
  const context = await browser.newContext(lib.phone);
  await context.addInitScript(([key, prefs, vibrate]) => {
    if (prefs && localStorage.getItem(key) === null) localStorage.setItem(key, prefs);
    window.qmBuzz = [];
    if (vibrate) {
      Object.defineProperty(Navigator.prototype, 'vibrate', { configurable: true, writable: true,
        value: function (p) { window.qmBuzz.push(Array.isArray(p) ? Array.from(p) : [p]); return true; } });
    } else {
      delete Navigator.prototype.vibrate;
    }
  }, [prefsKey, stored, withVibrate]);
  return { context, page: await lib.openGame(context, server.url) };
}

// Plays the best move of the tray now by touch and waits until it has landed.
async function touchMove(page) {
  const st = await lib.waitState(page, (s) => s.tray.some((t) => t.present && !t.placed && t.appear) && s.popups.length === 0);
  const move = lib.bestMove(st);
  assert.ok(move, 'a move: ' + JSON.stringify(lib.summary(st)));
  const { from, to } = await lib.dragPoints(page, st, move.slot, move.col, move.row);
  await lib.touchDrag(page, from, to);
  await lib.waitState(page, (s) => s.tray[move.slot].placed || s.tray[move.slot].id !== st.tray[move.slot].id, 5000);
  await page.waitForTimeout(300);  // the clear's burst starts a few frames after the landing
  return move;
}

const buzzes = (page) => page.evaluate(() => window.qmBuzz.slice());

test('a placement by touch pulses and the tutorial line it clears buzzes harder', async () => {
  const { context, page } = await open(null);
  const st = await lib.control(page, { cmd: 'state' });
  assert.deepEqual(st.haptics, { enabled: true, available: true });
  const move = await touchMove(page);
  assert.ok(move.lines >= 1, 'the tutorial move clears a line');
  const seen = await buzzes(page);
  assert.equal(seen.length, 2, JSON.stringify(seen));
  const [place, clear] = seen;
  const on = (p) => p.filter((_, i) => i % 2 === 0).reduce((a, b) => a + b, 0);
  assert.equal(place.length, 1, 'one short pulse');
  assert.ok(place[0] > 0 && place[0] <= 30, 'short: ' + place);
  assert.ok(clear.length > 1 && on(clear) > on(place), 'a stronger pattern: ' + clear);
  assert.deepEqual(page.qmErrors || [], []);
  await context.close();
});

test('the Vibration toggle in the pause panel stops the buzz, and stays off at the next start', async () => {
  const { context, page } = await open('{"key_tutorial":4}\n');
  await touchMove(page);
  assert.equal((await buzzes(page)).length >= 1, true, 'on by default');

  assert.equal((await lib.control(page, { cmd: 'click', button: 'ButtonSetting' })).ok, true);
  const st = await lib.waitState(page, (s) => s.buttons.some((b) => b.name === 'ButtonHaptics'), 5000);
  await page.waitForTimeout(500);  // the panel has grown in
  const toggle = (await lib.control(page, { cmd: 'state' })).buttons.find((b) => b.name === 'ButtonHaptics');
  const at = await lib.toPage(page, toggle.x, toggle.y);
  const cdp = await context.newCDPSession(page);
  const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
  await frame();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frame();
  await lib.waitState(page, (s) => s.haptics.enabled === false, 3000);
  lib.writeScreenshot(path.join(lib.root, 'build', 'web', 'screenshots', 'pause-vibration-off.png'), await page.screenshot());
  assert.ok(st.buttons.some((b) => b.name === 'ButtonVibrate'), 'the reminders keep their own toggle');
  await lib.control(page, { cmd: 'key', key: 'back' });

  const before = (await buzzes(page)).length;
  await touchMove(page);
  assert.equal((await buzzes(page)).length, before, 'no buzz with the setting off');
  await page.evaluate(() => Module.ccall('qm_web_flush', null, [], []));
  await page.close();
  const again = await lib.openGame(context, server.url);
  const st2 = await lib.control(again, { cmd: 'state' });
  assert.deepEqual(st2.haptics, { enabled: false, available: true });
  await context.close();
});

test('a browser without navigator.vibrate shows the setting off', async () => {
  const { context, page } = await open('{"key_tutorial":4}\n', false);
  const st = await lib.control(page, { cmd: 'state' });
  assert.deepEqual(st.haptics, { enabled: false, available: false });
  assert.deepEqual(page.qmErrors || [], []);
  await context.close();
});
