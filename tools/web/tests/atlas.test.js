// Text lines share a few atlas pages: thousands of lines made and dropped in a random order (as
// a score counting up makes them) keep the pages few, never let two live lines share pixels, and
// a line drawn from its page, scaled or at a fraction of a pixel, looks as it would drawn from a
// canvas of its own (the same pixels unscaled, within a few levels here and there scaled).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const lib = require('../lib');

let server, browser;
test.before(async () => {
  server = await lib.startServer();
  browser = await lib.launch();
});

test('text lines come and go in shared pages without overlapping, and draw as from their own canvas', async () => {
  const context = await browser.newContext(lib.phone);
  const page = await lib.openGame(context, server.url, '?control&ads=none');
  const seen = await page.evaluate(() => {
    const qm = Module.qm;
    let seed = 12345;
    const rand = (n) => { seed = (seed * 1103515245 + 12345) >>> 0; return (seed >>> 16) % n; };
    // Sizes the game uses, and one too tall to share a page.
    const sizes = [18, 24, 32, 46, 80, 170];
    const tints = [[1, 0.8, 0.3], [0.4, 0.9, 1]];
    const own = (s, px) => {  // the line on a canvas of its own, as before the atlas
      const m = qm.measure(s, px), w = Math.max(1, m.w), h = Math.max(1, m.h);
      const c = qm.newCanvas(w, h), x = c.getContext('2d');
      x.font = qm.font(px); x.fillStyle = '#fff'; x.fillText(s, 0, m.asc);
      return c;
    };
    const ownTint = (c, rgb) => {
      const t = qm.newCanvas(c.width, c.height), x = t.getContext('2d');
      x.drawImage(c, 0, 0);
      x.globalCompositeOperation = 'multiply';
      x.fillStyle = 'rgb(' + rgb.map((v) => Math.round(v * 255)).join(',') + ')';
      x.fillRect(0, 0, c.width, c.height);
      x.globalCompositeOperation = 'destination-in';
      x.drawImage(c, 0, 0);
      return t;
    };
    const pixels = (c, x, y, w, h) => c.getContext('2d').getImageData(x, y, w, h).data;
    const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);
    const live = [];
    let id = 1 << 24, pagesMost = 0;
    for (let i = 0; i < 3000; ++i) {
      const px = sizes[rand(sizes.length)];
      const s = String(rand(100000)) + (rand(3) === 0 ? ' points' : '');
      const r = qm.renderText(s, px);
      qm.addTexture(++id, r.c, r.w, r.h);
      const t = qm.tex.get(id);
      if (rand(4) === 0) qm.tinted(t, ...tints[rand(tints.length)]);
      live.push({ id, s, px });
      if (live.length > 192) qm.dropTexture(live.splice(rand(live.length), 1)[0].id);
      pagesMost = Math.max(pagesMost, qm.atlasPages());
    }
    const wrong = [];
    let packed = 0, alone = 0, area = 0;
    for (const l of live) {
      const t = qm.tex.get(l.id), mine = own(l.s, l.px);
      if (t.slot) { ++packed; area += (t.w + 4) * (t.h + 4) * (1 + t.tints.size); } else ++alone;
      if (!same(pixels(t.c, t.x, t.y, t.w, t.h), pixels(mine, 0, 0, t.w, t.h))) wrong.push(l.s + ' at ' + l.px);
      for (const [key, e] of t.tints) {
        const rgb = [(key >> 16) & 255, (key >> 8) & 255, key & 255].map((v) => v / 255);
        if (!same(pixels(e.c, e.x, e.y, t.w, t.h), pixels(ownTint(mine, rgb), 0, 0, t.w, t.h))) wrong.push(l.s + ' tinted');
      }
    }
    // Drawn scaled and at fractions of a pixel: from the page as from the line's own canvas.
    const l = live.find((x) => qm.tex.get(x.id).slot && x.px === 32), t = qm.tex.get(l.id), mine = own(l.s, l.px);
    const drawn = [];
    for (const [scale, dx, dy] of [[1, 0.3, 0.7], [1.37, 0.25, 0.5], [2.5, 0, 0]]) {
      const a = qm.newCanvas(400, 200), b = qm.newCanvas(400, 200);
      a.getContext('2d').drawImage(t.c, t.x, t.y, t.w, t.h, 5 + dx, 5 + dy, t.w * scale, t.h * scale);
      b.getContext('2d').drawImage(mine, 0, 0, t.w, t.h, 5 + dx, 5 + dy, t.w * scale, t.h * scale);
      const pa = pixels(a, 0, 0, 400, 200), pb = pixels(b, 0, 0, 400, 200);
      let most = 0, off = 0;
      for (let i = 0; i < pa.length; ++i) if (pa[i] !== pb[i]) { ++off; most = Math.max(most, Math.abs(pa[i] - pb[i])); }
      drawn.push({ scale, most, off });
    }
    const pages = qm.atlas.reduce((n, p) => n + p.c.width * p.c.height, 0);
    return { pagesMost, share: Math.round(area / pages * 100) / 100, packed, alone, wrong, drawn };
  });
  assert.deepEqual(seen.wrong, [], 'live lines whose pixels in the atlas are not their own');
  assert.ok(seen.packed > 100 && seen.alone > 0, JSON.stringify(seen));
  // Places are used again: after 3000 lines the pages hold no more than 2.5 times the pixels of
  // the 192 live ones and their tinted copies (were nothing used again, over ten times).
  assert.ok(seen.share >= 0.4, JSON.stringify(seen));
  // Unscaled, the same pixels. Scaled, the filter's weights come out a few levels apart here and
  // there (the sampling points are worked out from another corner of another picture); a wrong
  // corner or a neighbour's pixels bleeding in would be far more.
  const [still, ...scaled] = seen.drawn;
  assert.equal(still.off, 0, JSON.stringify(seen.drawn));
  for (const d of scaled) assert.ok(d.most <= 8 && d.off < 100, JSON.stringify(seen.drawn));
  await context.close();
});
