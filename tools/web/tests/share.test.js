// Sharing in the browser, reached as a player does it: the pause button, then Share, by touch.
// Where the browser has the Web Share API its sheet gets the screenshot as a PNG file with the
// share text; where it has none, or refuses, the PNG is downloaded and the text is copied.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const lib = require('../lib');

let server, browser;

test.before(async () => {
  server = await lib.startServer();
  browser = await lib.launch();
});

// A player past the tutorial with one move played, so the text quotes a score above 0.
async function openPlayed(context) {
  await context.addInitScript(() => {
    const key = 'quillmere:/quillmere/prefs.json';
    if (localStorage.getItem(key) === null) localStorage.setItem(key, '{"key_tutorial":4}\n');
  });
  const page = await lib.openGame(context, server.url);
  const st = await lib.waitState(page, (s) => !s.popups.length && s.tray.some((t) => t.present && !t.placed && t.appear));
  const m = lib.bestMove(st);
  const r = await lib.control(page, { cmd: 'drop', slot: m.slot, col: m.col, row: m.row });
  assert.deepEqual([r.ok, r.placed], [true, true], JSON.stringify(r));
  return page;
}

// Touches the named button at its centre once it stands still (a popup grows in first).
async function tap(page, name) {
  let last = null;
  const st = await lib.waitState(page, (s) => {
    const b = s.buttons.find((x) => x.name === name);
    const still = b && last && b.x === last.x && b.y === last.y;
    last = b;
    return still;
  });
  const p = await lib.toPage(page, last.x, last.y);
  await page.touchscreen.tap(p.x, p.y);
  return st;
}

// Pause, Share; answers the state just before Share was touched and the canvas's picture then.
async function share(page) {
  await tap(page, 'ButtonSetting');
  const st = await tap(page, 'ButtonShare');
  const seen = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
  return { st, seen: lib.decodePng(Buffer.from(seen.split(',')[1], 'base64')) };
}

// The shared PNG is the screen the player saw, at the canvas's full size.
function checkPicture(png, st, seen) {
  assert.equal(png.toString('latin1', 1, 4), 'PNG');
  assert.ok(png.length > 20000 && png.length < 20e6, 'size: ' + png.length);
  const pic = lib.decodePng(png);
  assert.deepEqual([pic.width, pic.height], [st.screen.w, st.screen.h]);
  const d = lib.pictureDistance(pic, seen);
  assert.ok(d.mean < 1 && d.far < 0.01, 'the screen as seen: ' + JSON.stringify(d));
}

const textOf = (st) => "Wow! I've just " + st.score + ' in Quillmere - Fernglow!';

// The clipboard's text once it is `want` (the copy finishes after the call), or after 5 s.
async function clipboardOnceIs(page, want) {
  const end = Date.now() + 5000;
  for (;;) {
    const text = await page.evaluate(() => navigator.clipboard.readText());
    if (text === want || Date.now() > end) return text;
    await page.waitForTimeout(50);
  }
}

async function sharedEvents(page) {
  return (await lib.control(page, { cmd: 'events' })).events.filter((e) => e.kind === 'share');
}

test('the share sheet gets the screenshot as a PNG file and the text, while the touch still counts', async () => {
  const context = await browser.newContext(lib.phone);
  await context.addInitScript(() => {
    window.shareCalls = [];
    Object.defineProperty(Navigator.prototype, 'canShare', { configurable: true, value: (d) => !!(d && d.files) });
    Object.defineProperty(Navigator.prototype, 'share', { configurable: true, value: (d) => {
      window.shareCalls.push({ data: d, active: navigator.userActivation.isActive });
      return Promise.resolve();
    } });
  });
  const page = await openPlayed(context);
  let downloads = 0;
  page.on('download', () => ++downloads);
  const { st, seen } = await share(page);
  await page.waitForFunction(() => window.shareCalls.length > 0, null, { timeout: 5000 });
  const calls = await page.evaluate(() => Promise.all(window.shareCalls.map(async (c) => ({
    text: c.data.text, active: c.active, keys: Object.keys(c.data).sort(),
    files: await Promise.all(c.data.files.map(async (f) => {
      const b = new Uint8Array(await f.arrayBuffer());
      let s = '';
      for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
      return { name: f.name, type: f.type, base64: btoa(s) };
    })) }))));
  assert.equal(calls.length, 1);
  const [call] = calls;
  assert.ok(st.score > 0);
  assert.deepEqual([call.text, call.active, call.keys], [textOf(st), true, ['files', 'text']]);
  assert.deepEqual(call.files.map((f) => [f.name, f.type]), [['Screenshot.png', 'image/png']]);
  checkPicture(Buffer.from(call.files[0].base64, 'base64'), st, seen);
  assert.deepEqual((await sharedEvents(page)).map((e) => e.text), [textOf(st)]);
  assert.equal(downloads, 0);
  assert.deepEqual(page.qmErrors || [], []);
  await context.close();
});

test('without a share sheet, or when it refuses, the PNG is downloaded and the text copied', async () => {
  const cases = [
    ['no Web Share', () => {
      delete Navigator.prototype.share;
      delete Navigator.prototype.canShare;
    }],
    ['Web Share refuses', () => {
      Object.defineProperty(Navigator.prototype, 'canShare', { configurable: true, value: () => true });
      Object.defineProperty(Navigator.prototype, 'share', { configurable: true,
        value: () => Promise.reject(new DOMException('not now', 'NotAllowedError')) });
    }],
  ];
  for (const [name, setup] of cases) {
    const context = await browser.newContext(lib.phone);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
    await context.addInitScript(setup);
    const page = await openPlayed(context);
    await page.evaluate(() => navigator.clipboard.writeText('before'));
    const downloaded = page.waitForEvent('download', { timeout: 5000 });
    const { st, seen } = await share(page);
    const download = await downloaded;
    assert.equal(download.suggestedFilename(), 'Screenshot.png', name);
    checkPicture(fs.readFileSync(await download.path()), st, seen);
    assert.equal(await clipboardOnceIs(page, textOf(st)), textOf(st), name);
    assert.deepEqual((await sharedEvents(page)).map((e) => e.text), [textOf(st)], name);
    assert.deepEqual(page.qmErrors || [], [], name);
    await context.close();
  }
});
