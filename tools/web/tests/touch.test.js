// Every button takes a finger anywhere within 44 CSS px of its middle on a 360 px wide phone: on
// the play screen, in the pause panel and in the quest panel, a touch just inside each edge of
// the button's target (its box, grown to 44 CSS px where smaller) holds that button.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const lib = require('../lib');

let server;
test.before(async () => { server = await lib.startServer(); });

const phone360 = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const MIN = 44;     // CSS px
const INSET = 1.5;  // CSS px inside the target's edge

// Waits until the buttons stand still (a popup grows in first); returns that state.
async function still(page) {
  let last = null;
  return lib.waitState(page, (s) => {
    const key = JSON.stringify(s.buttons);
    const same = key === last;
    last = key;
    return same && s.buttons.length > 0;
  });
}

// Touches page point `at`, reads which button the game holds, and slides off to `away` before
// lifting the finger, so nothing is pressed for real.
async function holdAt(page, cdp, at, away) {
  const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
  const point = (p) => [{ x: p.x, y: p.y, radiusX: 1, radiusY: 1, force: 1, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(at) });
  await frame();
  const held = (await lib.control(page, { cmd: 'state' })).pressed;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(away) });
  await frame();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frame();
  return held;
}

async function checkButtons(page, cdp, where, misses) {
  const st = await still(page);
  const ratio = await page.evaluate(() => { const c = document.getElementById('canvas'); return c.width / c.getBoundingClientRect().width; });
  for (const b of st.buttons) {
    const hx = Math.max(b.w, MIN * ratio) / 2 - INSET * ratio, hy = Math.max(b.h, MIN * ratio) / 2 - INSET * ratio;
    const edges = { left: [b.x - hx, b.y], right: [b.x + hx, b.y], top: [b.x, b.y - hy], bottom: [b.x, b.y + hy] };
    // Off the button sideways, to the far side of the screen: the finger leaves there (an up or
    // down slide would scroll the quest list).
    const away = await lib.toPage(page, b.x < st.screen.w / 2 ? st.screen.w - 2 : 2, b.y);
    for (const [edge, [x, y]] of Object.entries(edges)) {
      const held = await holdAt(page, cdp, await lib.toPage(page, x, y), away);
      if (held !== b.name) {
        misses.push(`${where}: ${b.name} (${Math.round(b.w / ratio)}x${Math.round(b.h / ratio)} CSS px) at its ${edge} edge: ${held}`);
      }
    }
  }
  return st.buttons.map((b) => b.name);
}

test('every button is a 44 CSS px target at 360x640, on the play screen and in the panels', async () => {
  const context = await lib.launch().then((b) => b.newContext(phone360));
  await context.addInitScript(() => {
    const key = 'quillmere:/quillmere/prefs.json';
    if (localStorage.getItem(key) === null) localStorage.setItem(key, '{"key_tutorial":4}\n');
  });
  const page = await lib.openGame(context, server.url);
  const cdp = await context.newCDPSession(page);
  const misses = [], seen = [];
  seen.push(...await checkButtons(page, cdp, 'play', misses));
  assert.ok(seen.includes('ButtonSetting'), 'the pause button: ' + seen.join(', '));
  for (const [opener, popup] of [['ButtonSetting', 'pause panel'], ['ButtonQuest', 'quest panel']]) {
    await lib.waitState(page, (s) => s.buttons.some((b) => b.name === opener), 5000).catch(() => {});
    const r = await lib.control(page, { cmd: 'click', button: opener });
    if (!r.ok) { misses.push(`cannot open the ${popup} with ${opener}: ${r.error}`); continue; }
    seen.push(...await checkButtons(page, cdp, popup, misses));
    await lib.control(page, { cmd: 'key', key: 'back' });
    await lib.waitState(page, (s) => s.popups.length === 0, 5000);
  }
  console.log('# buttons checked: ' + seen.join(', '));
  assert.deepEqual(misses, []);
  await context.close();
});
