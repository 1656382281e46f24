// Stamps a laid-out site with its version, so that every file says which build it belongs to and
// the service worker knows the whole set:
//   - index.html gets <meta name="quillmere-version" content="V">;
//   - quillmere.js ends with a line that records V as the script's version;
//   - quillmere.wasm ends with a custom section "quillmere-version" holding V (the page reads it
//     from the compiled module);
//   - sw.js is made from its template with V and the SHA-256 of every file it caches, so that a
//     download that mixes two builds is refused whole.
//   node tools/web/stamp.js SITE SW_TEMPLATE [VERSION]
// Without VERSION it is worked out from the files' unstamped contents. Stamping again (another
// version over a stamped site) replaces the old stamps.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const SECTION = 'quillmere-version';
const CACHED = ['index.html', 'quillmere.js', 'quillmere.wasm', 'Quicksand-Bold.ttf', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'screenshot-play.png', 'screenshot-pause.png'];

const metaRe = /\n?<meta name="quillmere-version" content="[^"]*">/;
const scriptRe = /\n;Module\.qm\.scriptVersion = "[^"]*";\n$/;

function unstampHtml(s) { return s.replace(metaRe, ''); }
function stampHtml(s, v) {
  return unstampHtml(s).replace('<meta charset="utf-8">', `<meta charset="utf-8">\n<meta name="quillmere-version" content="${v}">`);
}
function unstampScript(s) { return s.replace(scriptRe, ''); }
function stampScript(s, v) { return unstampScript(s) + `\n;Module.qm.scriptVersion = "${v}";\n`; }

function leb(n) {
  const out = [];
  do {
    let b = n & 0x7f;
    n >>>= 7;
    if (n) b |= 0x80;
    out.push(b);
  } while (n);
  return Buffer.from(out);
}
function readLeb(buf, pos) {
  let n = 0, shift = 0, b;
  do {
    b = buf[pos++];
    n |= (b & 0x7f) << shift;
    shift += 7;
  } while (b & 0x80);
  return [n >>> 0, pos];
}
// The wasm without a trailing version section of ours.
function unstampWasm(buf) {
  if (buf.length < 8 || buf.readUInt32LE(0) !== 0x6d736100) throw new Error('not a WebAssembly module');
  let pos = 8, last = -1;
  while (pos < buf.length) {
    const start = pos;
    const id = buf[pos++];
    let size;
    [size, pos] = readLeb(buf, pos);
    if (id === 0) {
      const [len, p] = readLeb(buf, pos);
      if (buf.toString('utf8', p, p + len) === SECTION && pos + size === buf.length) last = start;
    }
    pos += size;
  }
  return last < 0 ? buf : buf.subarray(0, last);
}
function stampWasm(buf, v) {
  const name = Buffer.from(SECTION), value = Buffer.from(v);
  const body = Buffer.concat([leb(name.length), name, value]);
  return Buffer.concat([unstampWasm(buf), Buffer.from([0]), leb(body.length), body]);
}

const sha256 = (b) => crypto.createHash('sha256').update(b).digest('hex');

function stamp(site, template, version) {
  const file = (f) => path.join(site, f);
  const html = fs.readFileSync(file('index.html'), 'utf8');
  const js = fs.readFileSync(file('quillmere.js'), 'utf8');
  const wasm = fs.readFileSync(file('quillmere.wasm'));
  const sw = fs.readFileSync(template, 'utf8');
  if (!version) {
    const h = crypto.createHash('sha256');
    const rest = CACHED.filter((f) => !['index.html', 'quillmere.js', 'quillmere.wasm'].includes(f));
    for (const part of [unstampHtml(html), unstampScript(js), unstampWasm(wasm), sw, ...rest.map((f) => fs.readFileSync(file(f)))]) {
      h.update(sha256(part));
    }
    version = h.digest('hex').slice(0, 12);
  }
  if (!/^[A-Za-z0-9._-]+$/.test(version)) throw new Error('a version is letters, digits, dots, dashes: ' + version);
  fs.writeFileSync(file('index.html'), stampHtml(html, version));
  fs.writeFileSync(file('quillmere.js'), stampScript(js, version));
  fs.writeFileSync(file('quillmere.wasm'), stampWasm(wasm, version));
  const digests = {};
  for (const f of CACHED) digests[f] = sha256(fs.readFileSync(file(f)));
  digests['./'] = digests['index.html'];  // the start address is the page
  if (!sw.includes('@VERSION@') || !sw.includes('@FILES@')) throw new Error(template + ' has no @VERSION@ or @FILES@');
  fs.writeFileSync(file('sw.js'), sw.replace('@VERSION@', version).replace('@FILES@', JSON.stringify(digests, null, 1)));
  return version;
}

module.exports = { stamp, unstampWasm, SECTION };

if (require.main === module) {
  const [site, template, version] = process.argv.slice(2);
  if (!site || !template) {
    console.error('usage: node tools/web/stamp.js SITE SW_TEMPLATE [VERSION]');
    process.exit(2);
  }
  console.log(stamp(site, template, version));
}
