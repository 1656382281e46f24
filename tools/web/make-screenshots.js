// Makes the install screenshots that the manifest lists (src/webapp/site/screenshot-*.png): the
// browser build (build/web/site, so build it first) in headless Chromium at a phone's 360x640
// CSS px, ratio 2: a game in progress, and the pause panel over it.
//   node tools/web/make-screenshots.js
'use strict';
const fs = require('fs');
const path = require('path');
const lib = require('./lib');

async function main() {
  const out = path.join(lib.root, 'src', 'webapp', 'site');
  const server = await lib.startServer();
  const browser = await lib.launch();
  try {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true,
      hasTouch: true, serviceWorkers: 'block' });
    await context.addInitScript(() => localStorage.setItem('quillmere:/quillmere/prefs.json', '{"key_tutorial":4}\n'));
    const page = await lib.openGame(context, server.url, '?seed=11');
    for (let i = 0; i < 9; ++i) {
      const st = await lib.waitState(page, (s) => !s.popups.length && s.tray.some((t) => t.present && !t.placed && t.appear));
      const m = lib.bestMove(st);
      if (!m) break;
      await lib.control(page, { cmd: 'drop', slot: m.slot, col: m.col, row: m.row });
    }
    await page.waitForTimeout(1500);
    fs.writeFileSync(path.join(out, 'screenshot-play.png'), await page.screenshot());
    await lib.control(page, { cmd: 'click', button: 'ButtonSetting' });
    await page.waitForTimeout(1200);
    fs.writeFileSync(path.join(out, 'screenshot-pause.png'), await page.screenshot());
  } finally {
    await lib.stopAll();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
