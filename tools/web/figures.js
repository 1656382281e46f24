// Measures the browser build in headless Chromium and prints the figures as JSON (also written
// to build/web/figures.json):
//   download  wasm + js bytes, raw and gzip -9 (what a first visit fetches besides the page)
//   startup   time to the game's first frame against a blank page's load, cold, median of runs
//   drag      while a finger drags a shape: the game's work per frame (Tick + draw calls, ms)
//             and the intervals between painted frames, at 540x960 and at a phone's 1170x2532
//   node tools/web/figures.js [RUNS]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const lib = require('./lib');

const runs = Number(process.argv[2] || 5);
const median = (a) => { const s = a.slice().sort((x, y) => x - y); return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN; };
const pct = (a, p) => { const s = a.slice().sort((x, y) => x - y); return s.length ? s[Math.min(s.length - 1, Math.floor(p * s.length))] : NaN; };
const r1 = (x) => Math.round(x * 10) / 10;
const stats = (a) => ({ frames: a.length, median: r1(median(a)), p95: r1(pct(a, 0.95)), max: r1(Math.max(...a)) });

async function startup(browser, url, options) {
  const blank = [], first = [], started = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({ ...options, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(url + 'blank.html', { waitUntil: 'load' });
    blank.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
    await context.close();
    const context2 = await browser.newContext({ ...options, serviceWorkers: 'block' });
    const game = await context2.newPage();
    await game.goto(url);
    await lib.waitStarted(game);
    first.push(await game.evaluate(() => window.quillmere.firstFrameMs()));
    // Of that, the game's own start (preferences, scene, procedural art and sounds).
    started.push(await game.evaluate(() => Module.qm.marks.started - Module.qm.marks.startBegins));
    await context2.close();
  }
  return { output: `${Math.round(options.viewport.width * (options.deviceScaleFactor || 1))}x${Math.round(options.viewport.height * (options.deviceScaleFactor || 1))}`,
    runs, blankLoadMs: r1(median(blank)), gameStartMs: r1(median(started)), firstFrameMs: r1(median(first)), extraMs: r1(median(first) - median(blank)),
    allBlank: blank.map(r1), allFirst: first.map(r1) };
}

async function drag(browser, url, options) {
  const context = await browser.newContext({ ...options, hasTouch: true });
  const page = await lib.openGame(context, url);
  const st = await lib.waitState(page, (s) => s.tray.some((t) => t.present && !t.placed && t.appear));
  const slot = st.tray.findIndex((t) => t.present && !t.placed && t.appear);
  const from = await lib.toPage(page, st.tray[slot].x, st.tray[slot].y);
  const cdp = await context.newCDPSession(page);
  const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  const point = (x, y) => [{ x, y, radiusX: 4, radiusY: 4, force: 1, id: 1 }];
  await page.evaluate(() => {
    window.qmIntervals = [];
    let last = performance.now();
    const tick = (t) => { window.qmIntervals.push(t - last); last = t; if (window.qmIntervals.length < 100000) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from.x, from.y) });
  await frame();
  const before = await page.evaluate(() => [window.quillmere.frameTimes().length, window.qmIntervals.length]);
  const vw = options.viewport.width, vh = options.viewport.height;
  for (let i = 0; i < 180; ++i) {  // three seconds of circles over the board
    const a = i / 30 * Math.PI;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove',
      touchPoints: point(vw / 2 + Math.cos(a) * vw * 0.3, vh * 0.45 + Math.sin(a) * vh * 0.2) });
    await frame();
  }
  const work = await page.evaluate((n) => window.quillmere.frameTimes().slice(n), before[0]);
  const intervals = await page.evaluate((n) => window.qmIntervals.slice(n), before[1]);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await context.close();
  return { output: `${Math.round(vw * (options.deviceScaleFactor || 1))}x${Math.round(vh * (options.deviceScaleFactor || 1))}`,
    workMs: stats(work), frameIntervalMs: stats(intervals) };
}

async function main() {
  const site = lib.siteDir;
  const wasm = fs.readFileSync(path.join(site, 'quillmere.wasm')), js = fs.readFileSync(path.join(site, 'quillmere.js'));
  const gz = (b) => zlib.gzipSync(b, { level: 9 }).length;
  const download = { wasm: wasm.length, js: js.length, wasmGzip: gz(wasm), jsGzip: gz(js) };
  download.totalGzip = download.wasmGzip + download.jsGzip;

  // The site beside a blank page, for the comparison.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-figures-'));
  for (const f of fs.readdirSync(site)) fs.copyFileSync(path.join(site, f), path.join(dir, f));
  fs.writeFileSync(path.join(dir, 'blank.html'), '<!doctype html><html><head><meta charset="utf-8"><title>blank</title></head><body></body></html>\n');
  const server = await lib.startServer(dir);
  const browser = await lib.launch();
  try {
    const figures = {
      chromium: browser.version(),
      cores: os.cpus().length,
      download,
      load: os.loadavg()[0],
      startup: [await startup(browser, server.url, lib.window540), await startup(browser, server.url, lib.phone)],
      drag: [await drag(browser, server.url, lib.window540), await drag(browser, server.url, lib.phone)],
    };
    const out = path.join(lib.root, 'build', 'web', 'figures.json');
    fs.writeFileSync(out, JSON.stringify(figures, null, 2) + '\n');
    console.log(JSON.stringify(figures, null, 2));
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
