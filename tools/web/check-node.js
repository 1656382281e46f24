// Checks, before the browser tests install anything, that their Node.js needs can be met:
//   1. the Node.js running this script satisfies every engines.node range in package-lock.json;
//   2. so does Debian 12's own nodejs (the version a fresh machine gets from `apt-get install
//      nodejs`), so that a driver upgrade that drops it is refused here rather than on a new machine.
//   node tools/web/check-node.js [LOCK]        (default: package-lock.json beside this file)
// Exits 1 with a plain message when either fails. Written for old Node versions too: it must be
// able to say "too old" on the very Node that is too old.
'use strict';
var fs = require('fs');
var path = require('path');

// Debian 12's nodejs (bookworm and its security updates); QM_DEBIAN_NODE overrides it.
var DEBIAN_NODE = '18.20.4';

// "v18.20.4" or "18.20" -> [18, 20, 4] (missing parts 0).
function parseVersion(text) {
  var m = /^v?(\d+)(?:\.(\d+))?(?:\.(\d+))?$/.exec(String(text).trim());
  if (!m) throw new Error('not a version: ' + text);
  return [Number(m[1]), Number(m[2] || 0), Number(m[3] || 0)];
}

function compare(a, b) {
  for (var i = 0; i < 3; ++i) {
    if (a[i] !== b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// One comparator ("^18", ">=18.12", "<21", "1.2.x", "*") as [low, high): low inclusive, high
// exclusive, either null for unbounded.
function bounds(comparator) {
  var m = /^(\^|~|>=|<=|>|<|=)?v?(\*|x|X|\d+)(?:\.(\*|x|X|\d+))?(?:\.(\*|x|X|\d+))?$/.exec(comparator);
  if (!m) throw new Error('cannot read the range part "' + comparator + '"');
  var op = m[1] || '=';
  var parts = [m[2], m[3], m[4]];
  var given = 0;  // how many leading parts are numbers
  while (given < 3 && parts[given] !== undefined && /^\d+$/.test(parts[given])) ++given;
  var v = [0, 0, 0];
  for (var i = 0; i < given; ++i) v[i] = Number(parts[i]);
  // The version just past everything that starts with the given parts ("1.2" -> 1.3.0).
  function next(n) {
    if (n === 0) return null;
    var w = v.slice(0, n).concat([0, 0, 0]).slice(0, 3);
    w[n - 1] += 1;
    for (var k = n; k < 3; ++k) w[k] = 0;
    return w;
  }
  if (given === 0) return op === '<' || op === '>' ? [[0, 0, 0], [0, 0, 0]] : [null, null];
  switch (op) {
    case '>=': return [v, null];
    case '>': return [given === 3 ? [v[0], v[1], v[2] + 1] : next(given), null];
    case '<': return [null, v];
    case '<=': return [null, given === 3 ? [v[0], v[1], v[2] + 1] : next(given)];
    case '~': return [v, next(Math.min(given, 2))];
    case '^': {
      var first = v[0] !== 0 ? 1 : v[1] !== 0 || given < 3 ? Math.min(2, given) : 3;
      return [v, next(first)];
    }
    default: return [v, given === 3 ? [v[0], v[1], v[2] + 1] : next(given)];
  }
}

// Whether `version` satisfies the npm range `range` (alternatives with ||, each a list of
// comparators or "A - B"); throws on a range it cannot read, so nothing passes unread.
function satisfies(version, range) {
  var v = parseVersion(version);
  return String(range).split('||').some(function (alternative) {
    var text = alternative.trim().replace(/(>=|<=|>|<|=|\^|~)\s+/g, '$1');
    if (text === '') return true;
    var hyphen = /^(\S+)\s+-\s+(\S+)$/.exec(text);
    var comparators = hyphen ? ['>=' + hyphen[1], '<=' + hyphen[2]] : text.split(/\s+/);
    return comparators.every(function (c) {
      var b = bounds(c);
      return (b[0] === null || compare(v, b[0]) >= 0) && (b[1] === null || compare(v, b[1]) < 0);
    });
  });
}

// The lock's engines.node needs: [{name, version, range}].
function lockNeeds(lock) {
  var out = [];
  var packages = lock.packages || {};
  Object.keys(packages).forEach(function (key) {
    var p = packages[key];
    var range = p && p.engines && (typeof p.engines === 'string' ? null : p.engines.node);
    if (range) out.push({ name: key.replace(/^.*node_modules\//, '') || '(the tests)', version: p.version || '', range: range });
  });
  return out;
}

// The problems, as sentences; none when both the running Node and Debian's can run the lock.
function problems(lock, running, debian, lockName) {
  var out = [];
  lockNeeds(lock).forEach(function (need) {
    var what = need.name + (need.version ? ' ' + need.version : '') + ' (' + lockName + ') needs Node.js ' + need.range;
    var okDebian, okRunning;
    try {
      okDebian = satisfies(debian, need.range);
      okRunning = satisfies(running, need.range);
    } catch (e) {
      out.push(what + ', a range this check cannot read (' + e.message + ')');
      return;
    }
    if (!okDebian) {
      out.push(what + ', but Debian 12\'s nodejs is ' + debian + ': a fresh Debian 12 machine could not run the ' +
        'browser tests. Pin a version whose engines.node accepts ' + debian + ' and regenerate the lock ' +
        '(cd tools/web && npm install --package-lock-only).');
    }
    if (!okRunning) {
      out.push(what + ', but this Node.js is ' + running + ' (' + process.execPath + '). Install Debian 12\'s ' +
        'nodejs (apt-get install nodejs, ' + debian + ') or put a Node.js that meets ' + need.range + ' first on PATH.');
    }
  });
  return out;
}

module.exports = { satisfies: satisfies, lockNeeds: lockNeeds, problems: problems, DEBIAN_NODE: DEBIAN_NODE };

if (require.main === module) {
  var lockFile = process.argv[2] || path.join(__dirname, 'package-lock.json');
  var lock;
  try {
    lock = JSON.parse(fs.readFileSync(lockFile, 'utf8'));
  } catch (e) {
    console.error('web test: cannot read ' + lockFile + ': ' + e.message);
    process.exit(1);
  }
  var found = problems(lock, process.versions.node, process.env.QM_DEBIAN_NODE || DEBIAN_NODE,
    path.relative(process.cwd(), lockFile) || lockFile);
  if (found.length) {
    found.forEach(function (p) { console.error('web test: ' + p); });
    process.exit(1);
  }
  console.log('web test: Node.js ' + process.versions.node + ' and Debian 12\'s ' +
    (process.env.QM_DEBIAN_NODE || DEBIAN_NODE) + ' both meet ' + path.basename(lockFile) + '\'s needs');
}
