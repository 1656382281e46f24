// The Node.js version check that runs before the browser tests: npm ranges read as npm reads
// them, and a lock that Debian 12's nodejs cannot run refused with a plain sentence.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const check = require('../check-node');

test('reads engines ranges as npm does', () => {
  const cases = [  // [version, range, satisfied]
    ['18.20.4', '>=18', true], ['18.20.4', '>=20', false], ['20.0.0', '>= 20', true],
    ['18.20.4', '>=18.19.0 <19', true], ['19.0.0', '>=18.19.0 <19', false], ['18.18.9', '>=18.19', false],
    ['18.20.4', '^18.12.0', true], ['20.1.0', '^18.12.0', false], ['18.20.4', '^14.17.0 || ^16.13.0 || >=18.0.0', true],
    ['18.20.4', '^16.13.0 || >=20', false], ['0.3.5', '^0.3.1', true], ['0.4.0', '^0.3.1', false],
    ['18.20.4', '~18.20.1', true], ['18.21.0', '~18.20.1', false], ['18.20.4', '18.x', true], ['19.0.0', '18.x', false],
    ['18.20.4', '*', true], ['18.20.4', '', true], ['18.20.4', '16 - 18', true], ['19.0.0', '16 - 18', false],
    ['18.20.4', '>18', false], ['19.0.0', '>18', true], ['18.20.4', '<=18', true], ['18.20.4', '<18.20.4', false],
  ];
  for (const [version, range, want] of cases) assert.equal(check.satisfies(version, range), want, `${version} in "${range}"`);
  assert.throws(() => check.satisfies('18.20.4', '>=20.0.0-rc.1'), /cannot read/);
});

test('refuses a lock whose driver Debian 12\'s nodejs cannot run, and a Node older than the lock needs', () => {
  const lock = (range) => ({ packages: { '': { name: 't' }, 'node_modules/playwright-core': { version: '9.9.9', engines: { node: range } } } });
  assert.deepEqual(check.problems(lock('>=18'), '20.20.2', '18.20.4', 'lock'), []);
  const tooNew = check.problems(lock('>=20'), '20.20.2', '18.20.4', 'lock');
  assert.equal(tooNew.length, 1);
  assert.match(tooNew[0], /playwright-core 9\.9\.9 \(lock\) needs Node\.js >=20, but Debian 12's nodejs is 18\.20\.4/);
  const oldNode = check.problems(lock('>=18'), '16.20.2', '18.20.4', 'lock');
  assert.equal(oldNode.length, 1);
  assert.match(oldNode[0], /but this Node\.js is 16\.20\.2/);
  assert.match(check.problems(lock('>=20.0.0-rc.1'), '20.20.2', '18.20.4', 'lock')[0], /cannot read/);
  // The lock in the repository passes on Debian 12's nodejs.
  assert.deepEqual(check.problems(require('../package-lock.json'), check.DEBIAN_NODE, check.DEBIAN_NODE, 'lock'), []);
});
