// The acceptance scenario (tools/scenarios/acceptance.jsonl) passes in the browser and on the
// desktop build, and both answer every line alike (numbers to 0.01: the two builds' maths
// libraries differ in the last bits).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const lib = require('../lib');
const scenario = require('../scenario');

const file = path.join(lib.root, 'tools', 'scenarios', 'acceptance.jsonl');
const shot = '/tmp/quillmere-acceptance.png';  // where the scenario's screenshot line writes
const shots = path.join(lib.root, 'build', 'web', 'screenshots');
const desktop = process.env.QM_DESKTOP_BINARY || path.join(lib.root, 'build', 'release', 'quillmere');
let server, browser, inBrowser;

test.before(async () => {
  server = await lib.startServer();
  browser = await lib.launch();
});

test('the acceptance scenario passes in the browser', async () => {
  inBrowser = await scenario.runBrowser(browser, server.url, scenario.readScenario(file));
  assert.deepEqual(inBrowser.failures, []);
  assert.ok(inBrowser.checks >= 10);
  fs.mkdirSync(shots, { recursive: true });
  fs.copyFileSync(shot, path.join(shots, 'acceptance-browser.png'));
});

test('the acceptance scenario passes on the desktop build, with the same answers', async (t) => {
  if (!fs.existsSync(desktop)) {
    t.skip('no desktop build at ' + desktop + ' (set QM_DESKTOP_BINARY)');
    return;
  }
  const onDesktop = await scenario.runDesktop(desktop, scenario.readScenario(file));
  assert.deepEqual(onDesktop.failures, []);
  assert.ok(inBrowser, 'the browser run came first');
  assert.equal(onDesktop.answers.length, inBrowser.answers.length);
  onDesktop.answers.forEach((answer, i) => {
    const m = scenario.mismatch(inBrowser.answers[i], answer);
    assert.equal(m, '', `answer ${i + 1} differs between desktop and browser`);
  });
  // The same frame looks the same: only the edges of shapes and letters may differ (the two
  // builds rasterise on their own).
  fs.copyFileSync(shot, path.join(shots, 'acceptance-desktop.png'));
  const d = lib.pictureDistance(lib.decodePng(fs.readFileSync(path.join(shots, 'acceptance-desktop.png'))),
    lib.decodePng(fs.readFileSync(path.join(shots, 'acceptance-browser.png'))));
  console.log(`# desktop vs browser screenshot: mean channel difference ${d.mean.toFixed(2)}, ${(d.far * 100).toFixed(2)} % of pixels far apart`);
  assert.ok(d.mean < 3 && d.far < 0.02, JSON.stringify(d));
});
