// Measures the browser build in headless Chromium and prints the figures as JSON (also written
// to build/web/figures.json), with a `table` of the headline figures first:
//   dragP95Dpr3     while a finger drags a shape at 390x844 CSS px, ratio 3: the 95th
//                   percentile of the intervals between painted frames (ms)
//   dragP95At540    the same at 540x960, ratio 1
//   longTasks       tasks over 50 ms while the first game's tutorial runs (its move played by
//                   touch), before and after the first frame
//   firstFrameMs    the first frame after load with a cold cache (a new profile, no worker), 390x844
//   memory          the resident memory of the tab's renderer process after 10 games played by the
//                   bot, against the same page size with an empty canvas redrawn every frame (MB,
//                   and the ratio; the browser's other renderers are left out on both sides)
// and the details: download sizes, start-up at both sizes, the game's own work per frame.
//   node tools/web/figures.js [RUNS]
//   node tools/web/figures.js [RUNS] --site BEFORE_DIR --site AFTER_DIR [--only startup,longTasks]
// With several sites (built sites, e.g. copies of build/web/site from two commits) every figure
// is measured for each in the same run, the runs taking turns site by site, and `pairs` gives
// each later site's headline figures over the first's. --only picks some of the figures
// (startup, drag, longTasks, memory). The memory figure is the median of --memory-visits N visits
// of each site (default 1, taking turns with the empty page), after --games N games (default 10).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const lib = require('./lib');

const args = process.argv.slice(2);
const sites = [], only = new Set();
let runs = 5, memoryVisits = 1, memoryGames = 10;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--site') sites.push(path.resolve(args[++i]));
  else if (args[i] === '--memory-visits') memoryVisits = Number(args[++i]);
  else if (args[i] === '--games') memoryGames = Number(args[++i]);
  else if (args[i] === '--only') for (const k of args[++i].split(',')) only.add(k);
  else runs = Number(args[i]);
}
if (!sites.length) sites.push(lib.siteDir);
const wanted = (k) => !only.size || only.has(k);
const median = (a) => { const s = a.slice().sort((x, y) => x - y); return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN; };
const pct = (a, p) => { const s = a.slice().sort((x, y) => x - y); return s.length ? s[Math.min(s.length - 1, Math.floor(p * s.length))] : NaN; };
const r1 = (x) => Math.round(x * 10) / 10;
const stats = (a) => ({ frames: a.length, median: r1(median(a)), p95: r1(pct(a, 0.95)), max: r1(Math.max(...a)) });

// The first frame with a cold cache for each site (urls), runs taking turns, each run against a
// blank page's load in the same turn.
async function startup(browser, urls, options) {
  const blank = [], first = urls.map(() => []), started = urls.map(() => []);
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({ ...options, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(urls[0] + 'blank.html', { waitUntil: 'load' });
    blank.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
    await context.close();
    for (let k = 0; k < urls.length; ++k) {
      const context2 = await browser.newContext({ ...options, serviceWorkers: 'block' });
      const game = await context2.newPage();
      await game.goto(urls[k]);
      await lib.waitStarted(game);
      first[k].push(await game.evaluate(() => window.quillmere.firstFrameMs()));
      // Of that, the game's own start (preferences, scene, procedural art and sounds).
      started[k].push(await game.evaluate(() => Module.qm.marks.started - Module.qm.marks.startBegins));
      await context2.close();
    }
  }
  const output = `${Math.round(options.viewport.width * (options.deviceScaleFactor || 1))}x${Math.round(options.viewport.height * (options.deviceScaleFactor || 1))}`;
  return urls.map((_, k) => ({ output, runs, blankLoadMs: r1(median(blank)), gameStartMs: r1(median(started[k])),
    firstFrameMs: r1(median(first[k])), extraMs: r1(median(first[k]) - median(blank)), allBlank: blank.map(r1), allFirst: first[k].map(r1) }));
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
async function longTaskRun(browser, url, options) {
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
    longestAfterMs: r1(Math.max(0, ...after.map((t) => t.ms))), allMs: seen.tasks.map((t) => r1(t.ms)),
    afterMs: after.map((t) => r1(t.ms)) };
}

// The long tasks of `runs` first visits for each site, taking turns: the median counts before
// and after the first frame, the longest after it, and every run's tasks.
async function longTasks(browser, urls, options) {
  const seen = urls.map(() => []);
  for (let i = 0; i < runs; ++i) {
    for (let k = 0; k < urls.length; ++k) seen[k].push(await longTaskRun(browser, urls[k], options));
  }
  return seen.map((all) => {
    if (all.some((r) => r.supported === false)) return { supported: false };
    return { output: all[0].output, runs: all.length,
      beforeFirstFrame: median(all.map((r) => r.beforeFirstFrame)), afterFirstFrame: median(all.map((r) => r.afterFirstFrame)),
      longestAfterMs: r1(Math.max(...all.map((r) => r.longestAfterMs))),
      runsWithNoneAfter: all.filter((r) => r.afterFirstFrame === 0).length,
      all: all.map((r) => ({ allMs: r.allMs, afterMs: r.afterMs })) };
  });
}

// The resident memory (VmRSS, MB) of the renderer process that runs `page`, and of the browser's
// other renderers (a spare one kept for the next navigation, the first tab's), which are not
// this page's and are left out. The page's own renderer is the one whose CPU time grows while
// the page spins for 300 ms.
async function rendererMb(browser, page) {
  const renderers = async () => {
    const cdp = await browser.newBrowserCDPSession();
    const info = await cdp.send('SystemInfo.getProcessInfo');
    await cdp.detach();
    return info.processInfo.filter((x) => x.type === 'renderer');
  };
  const rssMb = (pid) => {
    const m = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? r1(Number(m[1]) / 1024) : NaN;
  };
  const before = await renderers();
  await page.evaluate(() => { const end = performance.now() + 300; while (performance.now() < end); });
  const after = await renderers();
  let own = null, most = -1;
  for (const p of after) {
    const was = before.find((q) => q.id === p.id);
    const grew = p.cpuTime - (was ? was.cpuTime : 0);
    if (grew > most) { most = grew; own = p.id; }
  }
  return { mb: rssMb(own), othersMb: after.filter((p) => p.id !== own).map((p) => rssMb(p.id)) };
}

// The tab after 10 games by the bot (control mode, virtual time, every frame drawn), then two
// seconds of frames; against a page that redraws an empty canvas of the game's size each frame.
// Each in a browser of its own; on both sides only the page's own renderer process is counted.
async function memory(urls, options, games = 10) {
  const measure = async (open) => {
    const browser = await lib.launch();
    try {
      const context = await browser.newContext({ ...options, serviceWorkers: 'block' });
      const page = await open(context);
      await page.waitForTimeout(2000);
      return { ...(await rendererMb(browser, page)), page };
    } finally {
      await browser.close();
    }
  };
  let backing = null;
  const stats = urls.map(() => []), canvases = urls.map(() => []), games_ = urls.map(() => []), empty = [];
  for (let i = 0; i < memoryVisits; ++i) {
    for (let k = 0; k < urls.length; ++k) {
      games_[k].push(await measure(async (context) => {
        await context.addInitScript(() => localStorage.setItem('quillmere:/quillmere/prefs.json', '{"key_tutorial":4}\n'));
        const page = await lib.openGame(context, urls[k], '?control&ads=none');
        stats[k].push(JSON.parse(await page.evaluate((n) => Module.ccall('qm_web_autoplay', 'string', ['number'], [n]), games)));
        backing = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
        // The canvases the textures are drawn from, for the record.
        canvases[k].push(await page.evaluate(() => (Module.qm.canvasCount ? Module.qm.canvasCount() : null)));
        return page;
      }));
    }
    empty.push(await measure(async (context) => {
      const page = await context.newPage();
      await page.goto(urls[0] + 'blank.html');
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
    }));
  }
  const emptyMb = median(empty.map((e) => e.mb));
  return urls.map((_, k) => {
    const gameMb = median(games_[k].map((g) => g.mb));
    return { games: stats[k][0] && stats[k][0].games, gamesOk: stats[k].every((s) => s.ok), backing: backing.join('x'),
      visits: memoryVisits, textureCanvases: canvases[k][0], gameMb, emptyCanvasMb: emptyMb, ratio: Math.round(gameMb / emptyMb * 100) / 100,
      allGameMb: games_[k].map((g) => g.mb), allEmptyCanvasMb: empty.map((e) => e.mb),
      otherRenderersMb: { game: games_[k].map((g) => g.othersMb), emptyCanvas: empty.map((e) => e.othersMb) } };
  });
}

async function main() {
  // Each site beside a blank page, for the comparison.
  const dirs = [], servers = [];
  for (const site of sites) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-figures-'));
    for (const f of fs.readdirSync(site)) fs.copyFileSync(path.join(site, f), path.join(dir, f));
    fs.writeFileSync(path.join(dir, 'blank.html'), '<!doctype html><html><head><meta charset="utf-8"><title>blank</title></head><body></body></html>\n');
    dirs.push(dir);
    servers.push(await lib.startServer(dir));
  }
  const urls = servers.map((s) => s.url);
  const browser = await lib.launch();
  try {
    const phone = { ...lib.phone, isMobile: true };
    const none = urls.map(() => null);
    const startupFigures = wanted('startup') ? [await startup(browser, urls, lib.window540), await startup(browser, urls, phone)] : [none, none];
    const dragFigures = [[], []];
    if (wanted('drag')) {
      for (const url of urls) dragFigures[0].push(await drag(browser, url, lib.window540));
      for (const url of urls) dragFigures[1].push(await drag(browser, url, phone));
    } else {
      dragFigures[0] = none; dragFigures[1] = none;
    }
    const tasks = wanted('longTasks') ? await longTasks(browser, urls, phone) : none;
    const mem = wanted('memory') ? await memory(urls, phone, memoryGames) : none;
    const each = sites.map((site, k) => {
      const download = (() => {
        const wasm = fs.readFileSync(path.join(site, 'quillmere.wasm')), js = fs.readFileSync(path.join(site, 'quillmere.js'));
        const gz = (b) => zlib.gzipSync(b, { level: 9 }).length;
        const d = { wasm: wasm.length, js: js.length, wasmGzip: gz(wasm), jsGzip: gz(js) };
        d.totalGzip = d.wasmGzip + d.jsGzip;
        return d;
      })();
      const st = [startupFigures[0][k], startupFigures[1][k]], dr = [dragFigures[0][k], dragFigures[1][k]];
      return {
        site,
        table: {
          dragP95Dpr3: dr[1] && dr[1].frameIntervalMs.p95,
          longTasks: tasks[k] && { beforeFirstFrame: tasks[k].beforeFirstFrame, afterFirstFrame: tasks[k].afterFirstFrame, longestAfterMs: tasks[k].longestAfterMs },
          firstFrameMs: st[1] && st[1].firstFrameMs,
          memory: mem[k] && { gameMb: mem[k].gameMb, emptyCanvasMb: mem[k].emptyCanvasMb, ratio: mem[k].ratio },
          dragP95At540: dr[0] && dr[0].frameIntervalMs.p95,
        },
        download, startup: st, drag: dr, longTasks: tasks[k], memory: mem[k],
      };
    });
    const figures = sites.length === 1
      ? { table: each[0].table, chromium: browser.version(), cores: os.cpus().length, load: os.loadavg()[0], ...each[0] }
      : { chromium: browser.version(), cores: os.cpus().length, load: os.loadavg()[0], runs,
          tables: each.map((e) => ({ site: e.site, table: e.table })),
          pairs: each.slice(1).map((e) => ({ site: e.site, over: each[0].site,
            firstFrame: e.table.firstFrameMs && Math.round(e.table.firstFrameMs / each[0].table.firstFrameMs * 100) / 100,
            memory: e.table.memory && Math.round(e.table.memory.gameMb / each[0].table.memory.gameMb * 100) / 100,
            dragP95Dpr3: e.table.dragP95Dpr3 && Math.round(e.table.dragP95Dpr3 / each[0].table.dragP95Dpr3 * 100) / 100 })),
          sites: each };
    const out = path.join(lib.root, 'build', 'web', 'figures.json');
    fs.mkdirSync(path.dirname(out), { recursive: true });
    fs.writeFileSync(out, JSON.stringify(figures, null, 2) + '\n');
    console.log(JSON.stringify(figures, null, 2));
  } finally {
    await browser.close();
    for (const server of servers) await server.stop();
    for (const dir of dirs) fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
