// Measures the browser build in headless Chromium and prints the figures as JSON (also written
// to build/web/figures.json), with a `table` of the headline figures first:
//   dragP95Dpr3     while a finger drags a shape at 390x844 CSS px, ratio 3: the 95th
//                   percentile of the intervals between painted frames (ms)
//   dragP95At540    the same at 540x960, ratio 1
//   longTasks       tasks over 50 ms while the first game's tutorial runs (its move played by
//                   touch), before and after the first frame
//   firstFrameMs    the first frame after load with a cold cache (a new profile, no worker), 390x844
//   memory          the tab's resident memory after 10 games played by the bot, against the same
//                   page size with an empty canvas redrawn every frame (MB, and the ratio)
// and the details: download sizes, start-up at both sizes, the game's own work per frame.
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

// Long tasks (PerformanceObserver "longtask") from the load of a first visit, through the
// tutorial's move played by touch, to two seconds after it.
async function longTasks(browser, url, options) {
  const context = await browser.newContext({ ...options, serviceWorkers: 'block' });
  await context.addInitScript(() => {
    window.qmLongTasks = [];
    try {
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.qmLongTasks.push({ start: e.startTime, ms: e.duration });
      }).observe({ type: 'longtask', buffered: true });
    } catch (e) { window.qmLongTasks = null; }
  });
  const page = await lib.openGame(context, url);
  const wait = (ms) => page.waitForTimeout(ms);
  await wait(2000);
  let st = await lib.waitState(page, (s) => s.tray.some((t) => t.present && !t.placed && t.appear));
  const move = lib.bestMove(st);
  const { from, to } = await lib.dragPoints(page, st, move.slot, move.col, move.row);
  await lib.touchDrag(page, from, to);
  await wait(2000);
  st = await lib.control(page, { cmd: 'state' });
  const seen = await page.evaluate(() => ({ tasks: window.qmLongTasks, first: window.quillmere.firstFrameMs() }));
  await context.close();
  if (!seen.tasks) return { supported: false };
  const after = seen.tasks.filter((t) => t.start >= seen.first);
  return { output: options.viewport.width + 'x' + options.viewport.height, tutorial: st.tutorial,
    beforeFirstFrame: seen.tasks.length - after.length, afterFirstFrame: after.length,
    longestAfterMs: r1(Math.max(0, ...after.map((t) => t.ms))), allMs: seen.tasks.map((t) => r1(t.ms)) };
}

// The resident memory (VmRSS, MB) of a browser's renderer processes: one tab, one renderer.
async function rendererMb(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const info = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  let kb = 0;
  for (const p of info.processInfo.filter((x) => x.type === 'renderer')) {
    const m = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${p.id}/status`, 'utf8'));
    if (m) kb += Number(m[1]);
  }
  return r1(kb / 1024);
}

// The tab after 10 games by the bot (control mode, virtual time, every frame drawn), then two
// seconds of frames; against a page that redraws an empty canvas of the game's size each frame.
// Each in a browser of its own, so the renderer is that page's alone.
async function memory(url, options, games = 10) {
  const measure = async (open) => {
    const browser = await lib.launch();
    try {
      const context = await browser.newContext({ ...options, serviceWorkers: 'block' });
      const page = await open(context);
      await page.waitForTimeout(2000);
      return { mb: await rendererMb(browser), page };
    } finally {
      await browser.close();
    }
  };
  let stats = null, backing = null;
  const game = await measure(async (context) => {
    await context.addInitScript(() => localStorage.setItem('quillmere:/quillmere/prefs.json', '{"key_tutorial":4}\n'));
    const page = await lib.openGame(context, url, '?control&ads=none');
    stats = JSON.parse(await page.evaluate((n) => Module.ccall('qm_web_autoplay', 'string', ['number'], [n]), games));
    backing = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    return page;
  });
  const empty = await measure(async (context) => {
    const page = await context.newPage();
    await page.goto(url + 'blank.html');
    await page.evaluate(([w, h]) => {
      const c = document.createElement('canvas');
      c.width = w; c.height = h;
      c.style.width = '100vw'; c.style.height = '100vh';
      document.body.style.margin = '0';
      document.body.appendChild(c);
      const ctx = c.getContext('2d', { alpha: false });
      const loop = () => { ctx.fillStyle = '#0f1426'; ctx.fillRect(0, 0, w, h); requestAnimationFrame(loop); };
      loop();
    }, backing);
    return page;
  });
  return { games: stats && stats.games, gamesOk: stats && stats.ok, backing: backing.join('x'),
    gameMb: game.mb, emptyCanvasMb: empty.mb, ratio: Math.round(game.mb / empty.mb * 100) / 100 };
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
    const phone = { ...lib.phone, isMobile: true };
    const startupFigures = [await startup(browser, server.url, lib.window540), await startup(browser, server.url, phone)];
    const dragFigures = [await drag(browser, server.url, lib.window540), await drag(browser, server.url, phone)];
    const tasks = await longTasks(browser, server.url, phone);
    const mem = await memory(server.url, phone);
    const figures = {
      table: {
        dragP95Dpr3: dragFigures[1].frameIntervalMs.p95,
        longTasks: { beforeFirstFrame: tasks.beforeFirstFrame, afterFirstFrame: tasks.afterFirstFrame },
        firstFrameMs: startupFigures[1].firstFrameMs,
        memory: { gameMb: mem.gameMb, emptyCanvasMb: mem.emptyCanvasMb, ratio: mem.ratio },
        dragP95At540: dragFigures[0].frameIntervalMs.p95,
      },
      chromium: browser.version(),
      cores: os.cpus().length,
      download,
      load: os.loadavg()[0],
      startup: startupFigures,
      drag: dragFigures,
      longTasks: tasks,
      memory: mem,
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
