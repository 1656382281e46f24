// Shared by the browser tests, the figures and the scenario runner: the local server, headless
// Chromium through playwright-core, the page's automation interface, touches, and a small
// move-finder that reads the `state` answer.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');

// The servers and browsers this process started, each with its stop function. In a test file
// they are all stopped after its last test, also when a `before` hook failed half-way or a test
// threw: nothing it started can keep the file's process, and so the whole run, waiting.
const running = new Set();
async function stopAll() {
  for (const stop of [...running]) {
    running.delete(stop);
    try { await stop(); } catch (e) { /* already gone */ }
  }
}
if (process.env.NODE_TEST_CONTEXT) require('node:test').after(stopAll);
const siteDir = process.env.QM_WEB_SITE || path.join(root, 'build', 'web', 'site');

// Starts tools/web/serve.js on a free loopback port; resolves to {url, stop()}. The server reads
// its standard input from this process and stops when that pipe closes, and this process does
// not wait for it: a test file that fails, even before its `after` runs, leaves no server behind.
function startServer(dir = siteDir) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(__dirname, 'serve.js'), dir, '0', '--until-stdin-closes'],
      { stdio: ['pipe', 'pipe', 'inherit'] });
    const kill = () => child.kill('SIGTERM');
    process.once('exit', kill);
    let out = '';
    const timer = setTimeout(() => { child.kill(); reject(new Error('the server did not start')); }, 10000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) {
        clearTimeout(timer);
        child.unref();
        child.stdin.unref();
        child.stdout.unref();
        const stop = () => new Promise((r) => {
          running.delete(stop);
          process.removeListener('exit', kill);
          if (child.exitCode !== null || child.signalCode !== null) { r(); return; }
          child.once('exit', r);
          child.kill('SIGTERM');
        });
        running.add(stop);
        resolve({ url: m[1], stop });
      }
    });
    child.once('exit', (code) => { clearTimeout(timer); reject(new Error('the server exited: ' + code)); });
  });
}

// Debian's Chromium on PATH (or QM_CHROMIUM).
function chromiumPath() {
  if (process.env.QM_CHROMIUM) return process.env.QM_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('which', [name], { encoding: 'utf8' }).trim(); } catch (e) { /* next */ }
  }
  throw new Error('chromium not found on PATH (apt-get install chromium)');
}

async function launch() {
  const { chromium } = require('playwright-core');
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });
  const stop = () => browser.close();
  running.add(stop);
  browser.once('disconnected', () => running.delete(stop));
  return browser;
}

const window540 = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 };
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const desktop = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };

// Opens the game at `query` in `context` and waits until it has drawn its first frame.
async function openGame(context, url, query = '') {
  const page = await context.newPage();
  page.on('pageerror', (e) => { page.qmErrors = (page.qmErrors || []).concat(String(e)); });
  await page.goto(url + query);
  await waitStarted(page);
  return page;
}

async function waitStarted(page, timeout = 30000) {
  await page.waitForFunction(() => window.quillmere && window.quillmere.started() && window.quillmere.presents() > 0,
    null, { timeout, polling: 50 });
}

// One request through the page's automation interface; returns the parsed answer.
async function control(page, request) {
  const line = typeof request === 'string' ? request : JSON.stringify(request);
  const answer = await page.evaluate((l) => window.quillmere.control(l), line);
  return JSON.parse(answer);
}

// Output pixels (state coordinates) to page pixels.
function toPage(page, x, y) {
  return page.evaluate(([a, b]) => window.quillmere.toPage(a, b), [x, y]);
}

// A real touch (the browser's own touch events): down at `from`, `steps` moves to `to`, up.
// Points are page pixels; each step waits for the next painted frame.
async function touchDrag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1, id: 1 }];
  const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  await frame();
  await frame();
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove',
      touchPoints: point({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }) });
    await frame();
  }
  await frame();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frame();
  await cdp.detach();
}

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
  return { from: await toPage(page, t.x, t.y), to: await toPage(page, target.x, target.y) };
}

// Polls `state` until `pred(state)` holds; returns that state.
async function waitState(page, pred, timeout = 10000) {
  const end = Date.now() + timeout;
  let st;
  for (;;) {
    st = await control(page, { cmd: 'state' });
    if (st.ok && pred(st)) return st;
    if (Date.now() > end) throw new Error('timed out waiting; last state: ' + JSON.stringify(summary(st)));
    await page.waitForTimeout(50);
  }
}

function summary(st) {
  if (!st || !st.board) return st;
  return { frame: st.frame, score: st.score, popups: st.popups, tutorial: st.tutorial, board: boardText(st),
    tray: (st.tray || []).map((t) => ({ present: t.present, placed: t.placed, appear: t.appear, blocks: t.blocks })) };
}

// The board as text rows, top row first: '.' empty, 'X' filled, '#' masked.
function boardText(st) {
  const b = st.board, rows = [];
  for (let r = b.height - 1; r >= 0; --r) {
    rows.push(b.cells.map((c) => (!c[r].enable ? '#' : c[r].value ? 'X' : '.')).join(''));
  }
  return rows.join('/');
}

const filled = (st) => st.board.cells.reduce((n, c) => n + c.filter((x) => x.value).length, 0);

// The cells a slot's shape would cover with its first block at (col, row), or null when it does
// not fit (off the board, a masked or taken cell).
function cover(st, blocks, col, row) {
  const b = st.board, b0 = blocks[0], out = [];
  for (const k of blocks) {
    const c = col + k.x - b0.x, r = row + k.y - b0.y;
    if (c < 0 || r < 0 || c >= b.width || r >= b.height) return null;
    const cell = b.cells[c][r];
    if (!cell.enable || cell.value) return null;
    out.push([c, r]);
  }
  return out;
}

// The best drop for the tray now: most lines completed, then most neighbours touched.
// Returns {slot, col, row, lines} or null when nothing fits.
function bestMove(st) {
  const b = st.board;
  let best = null;
  st.tray.forEach((t, slot) => {
    if (!t.present || t.placed || !t.appear || !t.blocks.length) return;
    for (let col = 0; col < b.width; ++col) {
      for (let row = 0; row < b.height; ++row) {
        const cells = cover(st, t.blocks, col, row);
        if (!cells) continue;
        const taken = (c, r) => b.cells[c][r].value || cells.some(([x, y]) => x === c && y === r);
        let lines = 0;
        for (let r = 0; r < b.height; ++r) {
          let full = true;
          for (let c = 0; c < b.width && full; ++c) full = b.cells[c][r].enable && taken(c, r);
          if (full) ++lines;
        }
        for (let c = 0; c < b.width; ++c) {
          let full = true;
          for (let r = 0; r < b.height && full; ++r) full = b.cells[c][r].enable && taken(c, r);
          if (full) ++lines;
        }
        let touch = 0;
        for (const [x, y] of cells) {
          for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
            const c = x + dx, r = y + dy;
            if (c < 0 || r < 0 || c >= b.width || r >= b.height || b.cells[c][r].value) ++touch;
          }
        }
        const score = lines * 1000 + touch;
        if (!best || score > best.score) best = { slot, col, row, lines, score };
      }
    }
  });
  return best;
}

function writeScreenshot(file, buffer) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, buffer);
}

module.exports = { root, siteDir, startServer, stopAll, launch, chromiumPath, openGame, waitStarted, control, toPage,
  touchDrag, dragPoints, waitState, summary, boardText, filled, cover, bestMove, writeScreenshot, window540, phone, desktop };

// Decodes an 8-bit RGB or RGBA PNG (as our builds write them) to {width, height, rgba}.
function decodePng(buf) {
  const zlib = require('zlib');
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), kind = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4); type = data[9];
      if (data[8] !== 8 || (type !== 2 && type !== 6) || data[12] !== 0) throw new Error('unsupported PNG');
    } else if (kind === 'IDAT') idat.push(data);
    else if (kind === 'IEND') break;
    pos += 12 + len;
  }
  const ch = type === 6 ? 4 : 3, stride = width * ch, raw = zlib.inflateSync(Buffer.concat(idat));
  const out = Buffer.alloc(width * height * 4), prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const x = raw[y * (stride + 1) + 1 + i], a = i >= ch ? cur[i - ch] : 0, b = prev[i], c = i >= ch ? prev[i - ch] : 0;
      let v = x;
      if (f === 1) v = x + a;
      else if (f === 2) v = x + b;
      else if (f === 3) v = x + ((a + b) >> 1);
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c); v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c); }
      cur[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = cur[x * ch + k];
      out[(y * width + x) * 4 + 3] = ch === 4 ? cur[x * ch + 3] : 255;
    }
    cur.copy(prev);
  }
  return { width, height, rgba: out };
}

// How far two pictures of one size are apart: the mean channel difference (0..255) and the share
// of pixels with a channel more than 48 apart.
function pictureDistance(a, b) {
  if (a.width !== b.width || a.height !== b.height) return { mean: 255, far: 1 };
  let sum = 0, far = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    let worst = 0;
    for (let k = 0; k < 3; ++k) { const d = Math.abs(a.rgba[i + k] - b.rgba[i + k]); sum += d; if (d > worst) worst = d; }
    if (worst > 48) ++far;
  }
  const n = a.width * a.height;
  return { mean: sum / (3 * n), far: far / n };
}

// The picture at half its size, each pixel the mean of a 2x2 block.
function halve(p) {
  const w = p.width >> 1, h = p.height >> 1, out = Buffer.alloc(w * h * 4);
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) {
      for (let k = 0; k < 4; ++k) {
        const at = (dx, dy) => p.rgba[((2 * y + dy) * p.width + 2 * x + dx) * 4 + k];
        out[(y * w + x) * 4 + k] = (at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) >> 2;
      }
    }
  }
  return { width: w, height: h, rgba: out };
}

module.exports.decodePng = decodePng;
module.exports.halve = halve;
module.exports.pictureDistance = pictureDistance;
