// Runs a scripted scenario (tools/scenarios/*.jsonl: one control request a line) against the
// desktop build (its --headless --control mode) or the browser build (the page's
// window.quillmere.control in ?control mode), and checks what the lines expect:
//   "expect": {...}        every field given must be in the answer with that value (objects are
//                          matched field by field, arrays element by element, numbers to 0.01)
//   "expectBoard": [...]   the board's rows, top first: '.' empty, 'X' filled, '#' masked
// Both fields are taken off the line before it is sent; "mark" lines (benchmark windows) are
// skipped. Usage:
//   node tools/web/scenario.js desktop BINARY FILE
//   node tools/web/scenario.js browser FILE          (builds nothing: serves build/web/site)
// Prints one line per failed expectation and "N passed, N failed".
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');

function readScenario(file) {
  return fs.readFileSync(file, 'utf8').split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('//'))
    .map((line, i) => {
      const req = JSON.parse(line);
      const expect = req.expect, expectBoard = req.expectBoard;
      delete req.expect;
      delete req.expectBoard;
      return { n: i + 1, req, expect, expectBoard };
    })
    .filter((s) => s.req.cmd !== 'mark');
}

// '' when `actual` has everything `expected` asks for, else where it differs.
function mismatch(actual, expected, at = '') {
  if (expected !== null && typeof expected === 'object') {
    if (Array.isArray(expected)) {
      if (!Array.isArray(actual) || actual.length !== expected.length) return `${at}: ${JSON.stringify(actual)} is not a list of ${expected.length}`;
      for (let i = 0; i < expected.length; ++i) {
        const m = mismatch(actual[i], expected[i], `${at}[${i}]`);
        if (m) return m;
      }
      return '';
    }
    if (actual === null || typeof actual !== 'object') return `${at}: ${JSON.stringify(actual)} is not an object`;
    for (const k of Object.keys(expected)) {
      const m = mismatch(actual[k], expected[k], at ? `${at}.${k}` : k);
      if (m) return m;
    }
    return '';
  }
  if (typeof expected === 'number' && typeof actual === 'number') return Math.abs(actual - expected) <= 0.01 ? '' : `${at}: ${actual} != ${expected}`;
  return actual === expected ? '' : `${at}: ${JSON.stringify(actual)} != ${JSON.stringify(expected)}`;
}

function boardRows(answer) {
  const b = answer.board;
  if (!b) return null;
  const rows = [];
  for (let r = b.height - 1; r >= 0; --r) rows.push(b.cells.map((c) => (!c[r].enable ? '#' : c[r].value ? 'X' : '.')).join(''));
  return rows;
}

// Checks one answer; returns the failures (texts).
function check(step, answer) {
  const out = [];
  if (step.expect) {
    const m = mismatch(answer, step.expect);
    if (m) out.push(`line ${step.n} ${JSON.stringify(step.req)}: ${m}`);
  }
  if (step.expectBoard) {
    const rows = boardRows(answer);
    if (!rows || rows.join('/') !== step.expectBoard.join('/')) {
      out.push(`line ${step.n}: board ${rows ? rows.join('/') : '(none)'} != ${step.expectBoard.join('/')}`);
    }
  }
  return out;
}

// Runs the steps through `send(request) -> answer`; returns {answers, failures, checks}.
async function runSteps(steps, send) {
  const answers = [], failures = [];
  let checks = 0;
  for (const step of steps) {
    const answer = await send(step.req);
    answers.push(answer);
    if (step.expect || step.expectBoard) ++checks;
    failures.push(...check(step, answer));
    if (step.req.cmd === 'quit') break;
  }
  return { answers, failures, checks };
}

// The desktop build in control mode with a fresh data folder.
async function runDesktop(binary, steps) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-scenario-'));
  const child = spawn(binary, ['--headless', '--control', '--data-dir', dataDir], { stdio: ['pipe', 'pipe', 'ignore'] });
  const lines = readline.createInterface({ input: child.stdout });
  const waiting = [];
  lines.on('line', (l) => { const w = waiting.shift(); if (w) w(l); });
  const send = (req) => new Promise((resolve, reject) => {
    waiting.push((l) => { try { resolve(JSON.parse(l)); } catch (e) { reject(e); } });
    child.stdin.write(JSON.stringify(req) + '\n');
  });
  try {
    return await runSteps(steps, send);
  } finally {
    child.stdin.end();
    await new Promise((r) => { if (child.exitCode !== null) r(); else child.once('exit', r); });
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
}

// The browser build in ?control mode, in a fresh browser context of `browser` (playwright).
// Screenshots the game writes are copied out of the page to the paths the lines name.
async function runBrowser(browser, url, steps, contextOptions = { viewport: { width: 540, height: 960 } }) {
  const lib = require('./lib');
  const context = await browser.newContext(contextOptions);
  try {
    const page = await lib.openGame(context, url, '?control');
    const send = async (req) => {
      const answer = JSON.parse(await page.evaluate((l) => window.quillmere.control(l), JSON.stringify(req)));
      if (req.cmd === 'screenshot' && answer.ok && typeof req.path === 'string') {
        const b64 = await page.evaluate((p) => window.quillmere.file(p), req.path);
        if (b64) fs.writeFileSync(req.path, Buffer.from(b64, 'base64'));
      }
      return answer;
    };
    return await runSteps(steps, send);
  } finally {
    await context.close();
  }
}

async function main() {
  const [mode, a, b] = process.argv.slice(2);
  let result;
  if (mode === 'desktop' && a && b) {
    result = await runDesktop(path.resolve(a), readScenario(b));
  } else if (mode === 'browser' && a) {
    const lib = require('./lib');
    const server = await lib.startServer();
    const browser = await lib.launch();
    try {
      result = await runBrowser(browser, server.url, readScenario(a));
    } finally {
      await browser.close();
      await server.stop();
    }
  } else {
    console.error('usage: node scenario.js desktop BINARY FILE | browser FILE');
    process.exit(2);
  }
  for (const f of result.failures) console.log(f);
  console.log(`${result.checks - result.failures.length} passed, ${result.failures.length} failed`);
  process.exit(result.failures.length ? 1 : 0);
}

module.exports = { readScenario, mismatch, check, runSteps, runDesktop, runBrowser, boardRows };
if (require.main === module) main().catch((e) => { console.error(e); process.exit(1); });
