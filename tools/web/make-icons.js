// Draws the home-screen icons of the browser build (no image files in the repository): four
// rounded blocks of the game's palette on its night-blue background, anti-aliased, as PNGs.
//   node tools/web/make-icons.js OUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

function crc32(buf) {
  let c, crc = 0xffffffff;
  for (let n = 0; n < buf.length; n++) {
    c = (crc ^ buf[n]) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}

function png(size, pixel) {
  const raw = Buffer.alloc((size * 4 + 1) * size);
  for (let y = 0; y < size; y++) {
    raw[y * (size * 4 + 1)] = 0;
    for (let x = 0; x < size; x++) {
      const p = pixel(x + 0.5, y + 0.5);
      raw.set(p, y * (size * 4 + 1) + 1 + x * 4);
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; ihdr[9] = 6; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const hex = (h) => [parseInt(h.slice(1, 3), 16), parseInt(h.slice(3, 5), 16), parseInt(h.slice(5, 7), 16)];
const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
// Coverage of a rounded rectangle at a point (one-pixel soft edge).
function roundRect(px, py, x, y, w, h, r) {
  const cx = Math.min(Math.max(px, x + r), x + w - r), cy = Math.min(Math.max(py, y + r), y + h - r);
  const d = Math.hypot(px - cx, py - cy) - r;
  const inside = px >= x && px <= x + w && py >= y && py <= y + h;
  if (!inside && d > 0.5) return 0;
  return Math.max(0, Math.min(1, 0.5 - d));
}

function icon(size, safe) {
  const top = hex('#1B2340'), bottom = hex('#0F1426');
  const colours = ['#E69F00', '#56B4E9', '#009E73', '#F0E442'].map(hex);
  const inset = safe ? 0.2 : 0.14;           // maskable icons keep to the centre
  const area = size * (1 - 2 * inset), cell = area / 2, gap = cell * 0.08, r = cell * 0.18;
  const corner = safe ? 0 : size * 0.2;
  return png(size, (x, y) => {
    let c = mix(top, bottom, y / size);
    const bg = corner ? roundRect(x, y, 0, 0, size, size, corner) : 1;
    for (let i = 0; i < 4; i++) {
      const bx = size * inset + (i % 2) * cell + gap / 2, by = size * inset + Math.floor(i / 2) * cell + gap / 2;
      const a = roundRect(x, y, bx, by, cell - gap, cell - gap, r);
      if (a <= 0) continue;
      // Base colour, a highlight towards the top-left, a shade at the bottom-right.
      const u = (x - bx) / (cell - gap), v = (y - by) / (cell - gap);
      let b = colours[i];
      b = mix(b, [255, 255, 255], Math.max(0, 0.35 * (1 - 2 * Math.hypot(u, v) / Math.SQRT2)));
      if (u > 0.92 || v > 0.92) b = mix(b, [0, 0, 0], 0.3);
      c = mix(c, b, a);
    }
    return [Math.round(c[0]), Math.round(c[1]), Math.round(c[2]), Math.round(255 * bg)];
  });
}

const out = process.argv[2];
if (!out) {
  console.error('usage: node make-icons.js OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
fs.writeFileSync(path.join(out, 'icon-192.png'), icon(192, false));
fs.writeFileSync(path.join(out, 'icon-512.png'), icon(512, false));
fs.writeFileSync(path.join(out, 'icon-maskable-512.png'), icon(512, true));
