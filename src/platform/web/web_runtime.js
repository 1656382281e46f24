// Quillmere's browser side: the canvas, textures, text, sound, storage and page events that the
// C++ platform layer (src/platform/web) drives through its EM_JS calls. Prepended to the
// generated script (--pre-js), so it sees `Module` and the heap views.
Module.qm = (function () {
  'use strict';
  const qm = {};

  // ---- drawing ----
  qm.canvas = null;
  qm.ctx = null;
  // texture id -> {c: canvas, x, y: the picture's corner in it, w, h, px, slot, tints: Map(rgb24 -> {c, x, y, slot})}
  qm.tex = new Map();
  qm.tintLimit = 8;          // tinted copies kept per texture (least recently used out)
  qm.firstPresent = -1;      // performance.now() of the first presented frame
  qm.marks = {};             // start-up moments (performance.now()), for the figures
  qm.presents = 0;

  function newCanvas(w, h) {
    const c = document.createElement('canvas');
    c.width = Math.max(1, w | 0);
    c.height = Math.max(1, h | 0);
    return c;
  }
  qm.newCanvas = newCanvas;

  qm.initCanvas = function (id) {
    qm.canvas = document.getElementById(id);
    if (!qm.canvas) return false;
    // A canvas the browser dropped (a tab in the background) comes back blank: repaint it whole.
    qm.canvas.addEventListener('contextrestored', () => { qm.shown = null; });
    qm.ctx = qm.canvas.getContext('2d', { alpha: false });
    return !!qm.ctx;
  };

  // ---- atlas ----
  // Text lines and their tinted copies come and go many times a second (a score counting up is a
  // new line each frame); each its own canvas, the browser would keep a surface, a context and a
  // font cache for every one until the collector ran. They are packed instead into a few shared
  // pages, in shelves (rows of one height), and a freed place is used again. Every place has a
  // border of `atlasGap` pixels copied from the picture's edge, so a picture drawn scaled or at a
  // fraction of a pixel filters at its edges as it would from a canvas of its own.
  const atlasWide = 1024, atlasHigh = 256, atlasGap = 2, atlasTallest = 192;
  qm.atlas = [];             // pages: {c, ctx, shelves: [{y, h, end, free: [[x, w], ...], live}], bottom}
  // A free place of w x h (border not counted): {page, shelf, x, y, w: with the border}, or null
  // for a picture too large to share a page.
  function atlasPlace(w, h) {
    const W = w + 2 * atlasGap, H = h + 2 * atlasGap;
    if (W > atlasWide || H > atlasTallest) return null;
    const take = (page, shelf, x) => { ++shelf.live; return { page, shelf, x: x + atlasGap, y: shelf.y + atlasGap, w: W }; };
    for (const page of qm.atlas) {
      for (const shelf of page.shelves) {
        // A shelf of about the same height: up to a quarter taller.
        if (shelf.h < H || shelf.h > H + (H >> 2) + 4) continue;
        for (let k = 0; k < shelf.free.length; ++k) {
          const f = shelf.free[k];
          if (f[1] < W) continue;
          const x = f[0];
          f[0] += W; f[1] -= W;
          if (f[1] === 0) shelf.free.splice(k, 1);
          return take(page, shelf, x);
        }
        if (shelf.end + W <= atlasWide) { shelf.end += W; return take(page, shelf, shelf.end - W); }
      }
    }
    const h4 = (H + 3) & ~3;  // shelves a little taller than the first line, for the next ones
    let page = qm.atlas.find((p) => p.bottom + h4 <= atlasHigh);
    if (!page) {
      const c = newCanvas(atlasWide, atlasHigh);
      page = { c, ctx: c.getContext('2d'), shelves: [], bottom: 0 };
      qm.atlas.push(page);
    }
    const shelf = { y: page.bottom, h: h4, end: W, free: [], live: 0 };
    page.bottom += h4;
    page.shelves.push(shelf);
    return take(page, shelf, 0);
  }
  // Gives a place back: it joins its free neighbours, and the shelf's end when it ends there.
  function atlasFree(slot) {
    const shelf = slot.shelf, free = shelf.free;
    let x = slot.x - atlasGap, w = slot.w;
    --shelf.live;
    for (let k = 0; k < free.length;) {
      const f = free[k];
      if (f[0] + f[1] === x) { x = f[0]; w += f[1]; free.splice(k, 1); }
      else if (x + w === f[0]) { w += f[1]; free.splice(k, 1); }
      else ++k;
    }
    if (x + w === shelf.end) shelf.end = x;
    else free.push([x, w]);
    if (shelf.live === 0) {
      shelf.end = 0;
      free.length = 0;
      // A page with nothing left on it takes shelves of any height again.
      const page = slot.page;
      if (page.shelves.every((s) => s.live === 0)) { page.shelves.length = 0; page.bottom = 0; }
    }
  }
  // Copies the picture at (0, 0) of `src` (w x h) into `slot`, with its border (each edge pixel
  // repeated outwards, unfiltered).
  function atlasPut(slot, src, w, h) {
    const x = slot.page.ctx, X = slot.x, Y = slot.y, g = atlasGap, r = w - 1, b = h - 1;
    x.imageSmoothingEnabled = false;
    x.clearRect(X - g, Y - g, w + 2 * g, h + 2 * g);
    x.drawImage(src, 0, 0, w, h, X, Y, w, h);
    x.drawImage(src, 0, 0, w, 1, X, Y - g, w, g);
    x.drawImage(src, 0, b, w, 1, X, Y + h, w, g);
    x.drawImage(src, 0, 0, 1, h, X - g, Y, g, h);
    x.drawImage(src, r, 0, 1, h, X + w, Y, g, h);
    x.drawImage(src, 0, 0, 1, 1, X - g, Y - g, g, g);
    x.drawImage(src, r, 0, 1, 1, X + w, Y - g, g, g);
    x.drawImage(src, 0, b, 1, 1, X - g, Y + h, g, g);
    x.drawImage(src, r, b, 1, 1, X + w, Y + h, g, g);
  }
  // A canvas for making one picture before it goes to its place, made again now and then so that
  // the font caches of its context do not keep growing.
  let scratch = null, scratchUses = 0;
  function scratchFor(w, h) {
    if (!scratch || ++scratchUses > 256 || scratch.width < w || scratch.height < h) {
      scratch = newCanvas(Math.max(w, 256, scratch ? scratch.width : 0), Math.max(h, 64, scratch ? scratch.height : 0));
      scratchUses = 0;
      measureCtx = null;
    }
    const x = scratch.getContext('2d');
    x.clearRect(0, 0, w, h);
    return x;
  }
  qm.atlasPages = () => qm.atlas.length;

  // Canvases the textures are drawn from now: their own and the atlas pages (tinted copies not
  // counted).
  qm.canvasCount = function () {
    let n = qm.atlas.length;
    for (const t of qm.tex.values()) if (t.c && !t.slot) ++n;
    return n;
  };
  // A texture whose picture is at (0, 0) of `canvas` (w x h); it goes to the atlas where it fits,
  // and `canvas` may then be used again.
  qm.addTexture = function (id, canvas, w, h) {
    const t = { c: canvas, x: 0, y: 0, px: null, w: w, h: h, slot: null, tints: new Map() };
    const slot = atlasPlace(w, h);
    if (slot) {
      atlasPut(slot, canvas, w, h);
      t.c = slot.page.c; t.x = slot.x; t.y = slot.y; t.slot = slot;
    }
    qm.tex.set(id, t);
  };
  // A texture made from pixels gets its canvas at its first draw (start-up makes many that the
  // first frames never show).
  qm.addPixels = function (id, px, w, h) {
    qm.tex.set(id, { c: null, x: 0, y: 0, px: px, w: w, h: h, slot: null, tints: new Map() });
  };
  qm.dropTexture = function (id) {
    const t = qm.tex.get(id);
    if (!t) return;
    if (t.slot) atlasFree(t.slot);
    for (const e of t.tints.values()) if (e.slot) atlasFree(e.slot);
    qm.tex.delete(id);
  };
  qm.canvasOf = function (t) {
    if (!t.c) {
      t.c = newCanvas(t.w, t.h);
      t.c.getContext('2d').putImageData(new ImageData(t.px, t.w, t.h), 0, 0);
      t.px = null;
    }
    return t.c;
  };

  // The texture's picture multiplied by rgb (alpha kept), cached per colour: the texture itself
  // or an entry {c, x, y} (the picture's canvas and its corner in it). A texture in the atlas
  // keeps its tinted copies there too.
  qm.tinted = function (t, r, g, b) {
    const R = Math.round(r * 255), G = Math.round(g * 255), B = Math.round(b * 255);
    qm.canvasOf(t);
    if (R >= 255 && G >= 255 && B >= 255) return t;
    const key = (R << 16) | (G << 8) | B;
    let e = t.tints.get(key);
    if (e) {
      t.tints.delete(key);
      t.tints.set(key, e);
      return e;
    }
    if (t.tints.size >= qm.tintLimit) {
      const oldest = t.tints.keys().next().value;
      const gone = t.tints.get(oldest);
      if (gone.slot) atlasFree(gone.slot);
      t.tints.delete(oldest);
    }
    const slot = t.slot ? atlasPlace(t.w, t.h) : null;
    const c = slot ? null : newCanvas(t.w, t.h);
    const x = slot ? scratchFor(t.w, t.h) : c.getContext('2d');
    x.drawImage(t.c, t.x, t.y, t.w, t.h, 0, 0, t.w, t.h);
    x.globalCompositeOperation = 'multiply';
    x.fillStyle = 'rgb(' + R + ',' + G + ',' + B + ')';
    x.fillRect(0, 0, t.w, t.h);
    x.globalCompositeOperation = 'destination-in';
    x.drawImage(t.c, t.x, t.y, t.w, t.h, 0, 0, t.w, t.h);
    x.globalCompositeOperation = 'source-over';
    if (slot) {
      atlasPut(slot, scratch, t.w, t.h);
      e = { c: slot.page.c, x: slot.x, y: slot.y, slot: slot };
    } else {
      e = { c: c, x: 0, y: 0, slot: null };
    }
    t.tints.set(key, e);
    return e;
  };

  function css(r, g, b, a) {
    return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' +
      Math.max(0, Math.min(1, a)) + ')';
  }
  qm.css = css;

  qm.drawTexture = function (id, sx, sy, sw, sh, dx, dy, dw, dh, angle, r, g, b, a) {
    const t = qm.tex.get(id);
    const ctx = qm.ctx;
    if (!t || !ctx || a <= 0 || dw === 0 || dh === 0) return;
    if (!(sw > 0 && sh > 0)) { sx = 0; sy = 0; sw = t.w; sh = t.h; }
    sx = Math.max(0, sx); sy = Math.max(0, sy);
    sw = Math.min(sw, t.w - sx); sh = Math.min(sh, t.h - sy);
    if (sw <= 0 || sh <= 0) return;
    const img = qm.tinted(t, r, g, b);
    ctx.globalAlpha = Math.min(1, a);
    if (angle === 0) {
      ctx.drawImage(img.c, img.x + sx, img.y + sy, sw, sh, dx, dy, dw, dh);
    } else {
      ctx.save();
      ctx.translate(dx + dw / 2, dy + dh / 2);
      ctx.rotate(angle * Math.PI / 180);
      ctx.drawImage(img.c, img.x + sx, img.y + sy, sw, sh, -dw / 2, -dh / 2, dw, dh);
      ctx.restore();
    }
    ctx.globalAlpha = 1;
  };

  // Fill colours as CSS strings, kept so that drawing a frame makes no new strings. The key is
  // rgb24 * 4 + alpha: unique for alpha in [0, 1].
  const fills = new Map();
  function fillOf(r, g, b, a) {
    const R = Math.round(r * 255), G = Math.round(g * 255), B = Math.round(b * 255), A = Math.max(0, Math.min(1, a));
    const key = ((R << 16) | (G << 8) | B) * 4 + A;
    let s = fills.get(key);
    if (s === undefined) {
      if (fills.size >= 4096) fills.clear();
      s = 'rgba(' + R + ',' + G + ',' + B + ',' + A + ')';
      fills.set(key, s);
    }
    return s;
  }
  qm.fillOf = fillOf;

  // Triangles: V vertices of 8 floats (x, y, r, g, b, a, u, v), I int32 indices (or null:
  // three vertices a triangle). Flat ones fill one path per colour; textured ones map the
  // picture affinely and clip it to the triangles. No closures or arrays are made per draw.
  const vertexAt = (I, k) => (I ? I[k] : k) * 8;
  // Adds triangles first..last (first vertices of each, in steps of 3) to the path.
  function pathTriangles(ctx, V, I, first, last) {
    for (let k = first; k <= last; k += 3) {
      const a = vertexAt(I, k), b = vertexAt(I, k + 1), c = vertexAt(I, k + 2);
      ctx.moveTo(V[a], V[a + 1]); ctx.lineTo(V[b], V[b + 1]); ctx.lineTo(V[c], V[c + 1]); ctx.closePath();
    }
  }
  // The affine map from texture pixels (w x h) to the screen, solved on triangle k, into M
  // (false: the triangle is flat in the texture).
  function solveTriangle(V, I, k, w, h, M) {
    const a = vertexAt(I, k), b = vertexAt(I, k + 1), c = vertexAt(I, k + 2);
    const u0 = V[a + 6] * w, v0 = V[a + 7] * h, u1 = V[b + 6] * w, v1 = V[b + 7] * h,
      u2 = V[c + 6] * w, v2 = V[c + 7] * h;
    const du1 = u1 - u0, dv1 = v1 - v0, du2 = u2 - u0, dv2 = v2 - v0;
    const det = du1 * dv2 - du2 * dv1;
    if (Math.abs(det) < 1e-9) return false;
    const dx1 = V[b] - V[a], dy1 = V[b + 1] - V[a + 1], dx2 = V[c] - V[a], dy2 = V[c + 1] - V[a + 1];
    const A = (dx1 * dv2 - dx2 * dv1) / det, C = (dx2 * du1 - dx1 * du2) / det;
    const B = (dy1 * dv2 - dy2 * dv1) / det, D = (dy2 * du1 - dy1 * du2) / det;
    M[0] = A; M[1] = B; M[2] = C; M[3] = D; M[4] = V[a] - A * u0 - C * v0; M[5] = V[a + 1] - B * u0 - D * v0;
    return true;
  }
  // Does M put triangle k's vertices where they are (within half a pixel)?
  function mapFits(V, I, k, w, h, M) {
    for (let j = 0; j < 3; ++j) {
      const o = vertexAt(I, k + j), u = V[o + 6] * w, v = V[o + 7] * h;
      if (Math.abs(M[0] * u + M[2] * v + M[4] - V[o]) > 0.5 ||
          Math.abs(M[1] * u + M[3] * v + M[5] - V[o + 1]) > 0.5) return false;
    }
    return true;
  }
  // Texture t through M, clipped to triangles first..last, tinted by vertex o's colour.
  function drawMapped(ctx, t, V, I, M, first, last, o) {
    if (V[o + 5] <= 0) return;
    ctx.save();
    ctx.beginPath();
    pathTriangles(ctx, V, I, first, last);
    ctx.clip();
    ctx.setTransform(M[0], M[1], M[2], M[3], M[4], M[5]);
    ctx.globalAlpha = Math.min(1, V[o + 5]);
    const img = qm.tinted(t, V[o + 2], V[o + 3], V[o + 4]);
    ctx.drawImage(img.c, img.x, img.y, t.w, t.h, 0, 0, t.w, t.h);
    ctx.restore();
  }
  const affine = new Float64Array(6);
  qm.drawGeometry = function (id, V, vcount, I, icount) {
    const ctx = qm.ctx;
    if (!ctx) return;
    const n = I ? icount : vcount;
    if (n < 3) return;
    // Is the colour the same at every vertex used?
    let uniform = true;
    const c0 = vertexAt(I, 0);
    for (let k = 1; k < n && uniform; ++k) {
      const o = vertexAt(I, k);
      for (let j = 2; j < 6; ++j) if (V[o + j] !== V[c0 + j]) { uniform = false; break; }
    }
    const last = n - 3 - (n % 3);  // the first vertex of the last whole triangle
    if (id === 0) {
      if (uniform) {
        if (V[c0 + 5] <= 0) return;
        ctx.fillStyle = fillOf(V[c0 + 2], V[c0 + 3], V[c0 + 4], V[c0 + 5]);
        ctx.beginPath();
        pathTriangles(ctx, V, I, 0, last);
        ctx.fill();
      } else {
        for (let k = 0; k <= last; k += 3) {
          const a = vertexAt(I, k), b = vertexAt(I, k + 1), c = vertexAt(I, k + 2);
          ctx.fillStyle = fillOf((V[a + 2] + V[b + 2] + V[c + 2]) / 3, (V[a + 3] + V[b + 3] + V[c + 3]) / 3,
            (V[a + 4] + V[b + 4] + V[c + 4]) / 3, (V[a + 5] + V[b + 5] + V[c + 5]) / 3);
          ctx.beginPath();
          pathTriangles(ctx, V, I, k, k);
          ctx.fill();
        }
      }
      return;
    }
    const t = qm.tex.get(id);
    if (!t) return;
    const M = affine;
    let solved = false;
    for (let k = 0; k <= last && !solved; k += 3) solved = solveTriangle(V, I, k, t.w, t.h, M);
    let one = uniform && solved;
    for (let k = 0; k <= last && one; k += 3) one = mapFits(V, I, k, t.w, t.h, M);
    if (one) {
      drawMapped(ctx, t, V, I, M, 0, last, c0);
    } else {
      for (let k = 0; k <= last; k += 3) {
        if (solveTriangle(V, I, k, t.w, t.h, M)) drawMapped(ctx, t, V, I, M, k, k, vertexAt(I, k));
      }
    }
  };

  // ---- damage repaint ----
  // A frame's draws are recorded, not drawn, and at its end compared with the frame the canvas
  // shows: only the boxes where draws differ are cleared and drawn again (every draw that
  // touches them, in order, clipped to them), and a frame like the last draws nothing. A box
  // is a draw's screen bounds grown by 2 pixels for smoothed edges. Many scattered changes, a
  // resized or lost canvas, or another clear colour repaint the whole canvas.
  // Two frames take turns, the one being recorded and the one on the canvas, and their draw
  // records are kept and filled again in place: recording makes no garbage (at 60 frames a
  // second, fresh records would keep the collector busy and the tab's memory high).
  qm.frame = null;           // {clear, count, draws: [{kind, args, n, V, icount, I, box}]} being recorded
  qm.shown = null;           // the frame on the canvas
  qm.damage = { frames: 0, full: 0, same: 0, pixels: 0 };  // drawn share = pixels / (frames * w * h)
  const frames = [{ clear: '', count: 0, draws: [] }, { clear: '', count: 0, draws: [] }];
  const grow = 2;
  function newRecord() {
    return { kind: 0, args: new Float64Array(14), n: 0, V: new Float32Array(0), icount: 0, I: new Int32Array(0),
      box: new Float64Array(4) };
  }
  function nextRecord(kind) {
    if (!qm.frame) qm.beginFrame(0, 0, 0);
    const f = qm.frame;
    if (f.count === f.draws.length) f.draws.push(newRecord());
    const d = f.draws[f.count++];
    d.kind = kind;
    return d;
  }
  qm.beginFrame = function (r, g, b) {
    const f = frames[0] === qm.shown ? frames[1] : frames[0];
    f.clear = css(r, g, b, 1);
    f.count = 0;
    qm.frame = f;
  };
  qm.recordTexture = function (id, sx, sy, sw, sh, dx, dy, dw, dh, angle, r, g, b, a) {
    const d = nextRecord(0), A = d.args, box = d.box;
    A[0] = id; A[1] = sx; A[2] = sy; A[3] = sw; A[4] = sh; A[5] = dx; A[6] = dy; A[7] = dw; A[8] = dh;
    A[9] = angle; A[10] = r; A[11] = g; A[12] = b; A[13] = a;
    d.n = 0; d.icount = 0;
    if (angle === 0) {
      box[0] = Math.min(dx, dx + dw); box[1] = Math.min(dy, dy + dh); box[2] = Math.max(dx, dx + dw); box[3] = Math.max(dy, dy + dh);
    } else {
      // The turned rectangle's corners (no destructuring: Emscripten 3.1.6's minifier drops it).
      const cx = dx + dw / 2, cy = dy + dh / 2, c = Math.cos(angle * Math.PI / 180), s = Math.sin(angle * Math.PI / 180);
      const ex = Math.abs(dw / 2 * c) + Math.abs(dh / 2 * s), ey = Math.abs(dw / 2 * s) + Math.abs(dh / 2 * c);
      box[0] = cx - ex; box[1] = cy - ey; box[2] = cx + ex; box[3] = cy + ey;
    }
    box[0] -= grow; box[1] -= grow; box[2] += grow; box[3] += grow;
  };
  qm.recordGeometry = function (id, vptr, vcount, iptr, icount) {
    const d = nextRecord(1), box = d.box;
    d.args[0] = id; d.args[1] = vcount; d.args[2] = icount;
    if (d.V.length < vcount * 8) d.V = new Float32Array(Math.max(vcount * 8, d.V.length * 2));
    d.V.set(HEAPF32.subarray(vptr >> 2, (vptr >> 2) + vcount * 8));
    d.n = vcount * 8;
    d.icount = Math.max(0, icount);
    if (d.icount > 0) {
      if (d.I.length < d.icount) d.I = new Int32Array(Math.max(d.icount, d.I.length * 2));
      d.I.set(HEAP32.subarray(iptr >> 2, (iptr >> 2) + d.icount));
    }
    const V = d.V;
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (let k = 0; k < d.n; k += 8) {
      x0 = Math.min(x0, V[k]); y0 = Math.min(y0, V[k + 1]); x1 = Math.max(x1, V[k]); y1 = Math.max(y1, V[k + 1]);
    }
    box[0] = x0 - grow; box[1] = y0 - grow; box[2] = x1 + grow; box[3] = y1 + grow;
  };
  const samePrefix = (a, b, n) => {
    for (let k = 0; k < n; ++k) if (a[k] !== b[k]) return false;
    return true;
  };
  const sameDraw = (a, b) => a.kind === b.kind && samePrefix(a.args, b.args, a.kind === 0 ? 14 : 3) &&
    a.n === b.n && samePrefix(a.V, b.V, a.n) && a.icount === b.icount && samePrefix(a.I, b.I, a.icount);
  const meets = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
  function run(d) {
    const A = d.args;
    if (d.kind === 0) qm.drawTexture(A[0], A[1], A[2], A[3], A[4], A[5], A[6], A[7], A[8], A[9], A[10], A[11], A[12], A[13]);
    else qm.drawGeometry(A[0], d.V, A[1], d.icount > 0 ? d.I : null, d.icount);
  }
  // The boxes where two frames differ (null: they cannot be compared, repaint it all).
  function changes(old, now) {
    const a = old.draws, b = now.draws, na = old.count, nb = now.count, boxes = [];
    let i = 0;
    while (i < na && i < nb && sameDraw(a[i], b[i])) ++i;
    let j = 0;
    while (j < na - i && j < nb - i && sameDraw(a[na - 1 - j], b[nb - 1 - j])) ++j;
    if (na === nb) {  // the same draws, some of them moved or changed: those only
      for (let k = i; k < na - j; ++k) if (!sameDraw(a[k], b[k])) boxes.push(a[k].box, b[k].box);
    } else {
      for (let k = i; k < na - j; ++k) boxes.push(a[k].box);
      for (let k = i; k < nb - j; ++k) boxes.push(b[k].box);
    }
    // Overlapping boxes become one; more than a few left, one box round them all.
    const merged = [];
    for (const box of boxes) {
      let m = box.slice();
      for (let k = 0; k < merged.length;) {
        if (meets(merged[k], m)) {
          m = [Math.min(m[0], merged[k][0]), Math.min(m[1], merged[k][1]), Math.max(m[2], merged[k][2]), Math.max(m[3], merged[k][3])];
          merged.splice(k, 1);
          k = 0;
        } else {
          ++k;
        }
      }
      merged.push(m);
    }
    if (merged.length > 8) {
      return [merged.reduce((u, m) => [Math.min(u[0], m[0]), Math.min(u[1], m[1]), Math.max(u[2], m[2]), Math.max(u[3], m[3])])];
    }
    return merged;
  }
  function drawAll(f) {
    const ctx = qm.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = 'source-over';
    ctx.fillStyle = f.clear;
    ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    for (let k = 0; k < f.count; ++k) run(f.draws[k]);
  }
  // Puts the recorded frame on the canvas (at Present, or before its pixels are read).
  qm.flush = function () {
    const f = qm.frame, ctx = qm.ctx;
    if (!f || !ctx) return;
    qm.frame = null;
    const W = ctx.canvas.width, H = ctx.canvas.height, old = qm.shown;
    qm.shown = f;
    f.w = W; f.h = H;
    ++qm.damage.frames;
    let boxes = old && old.w === W && old.h === H && old.clear === f.clear ? changes(old, f) : null;
    if (boxes) {
      boxes = boxes.map((b) => [Math.max(0, Math.floor(b[0])), Math.max(0, Math.floor(b[1])),
        Math.min(W, Math.ceil(b[2])), Math.min(H, Math.ceil(b[3]))]).filter((b) => b[2] > b[0] && b[3] > b[1]);
      const area = boxes.reduce((n, b) => n + (b[2] - b[0]) * (b[3] - b[1]), 0);
      if (area > 0.6 * W * H) boxes = null;
      else if (area === 0) { ++qm.damage.same; return; }
    }
    if (!boxes) {
      ++qm.damage.full;
      qm.damage.pixels += W * H;
      drawAll(f);
      return;
    }
    for (const b of boxes) {
      qm.damage.pixels += (b[2] - b[0]) * (b[3] - b[1]);
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.rect(b[0], b[1], b[2] - b[0], b[3] - b[1]);
      ctx.clip();
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      ctx.fillStyle = f.clear;
      ctx.fillRect(b[0], b[1], b[2] - b[0], b[3] - b[1]);
      for (let k = 0; k < f.count; ++k) if (meets(f.draws[k].box, b)) run(f.draws[k]);
      ctx.restore();
    }
  };
  // The canvas's pixels now against the shown frame drawn whole (for the tests: damage repaint
  // must look like a whole repaint). The browser's image filtering is not quite the same under a
  // clip: a scaled or half-pixel-placed picture redrawn in a box can come out one level off in a
  // channel, depending on where the box starts (a column of the board frame, seen when a star's
  // box began a few pixels left of it), so pixels one level off are counted apart from the rest.
  // {over: share of pixels off by more than `levels` in a channel, any: share off at all,
  //  most: the largest difference in a channel}.
  qm.checkDamage = function (levels) {
    const ctx = qm.ctx, f = qm.shown;
    if (!ctx || !f) return null;
    const limit = levels > 0 ? levels : 0;
    const W = ctx.canvas.width, H = ctx.canvas.height;
    const before = ctx.getImageData(0, 0, W, H).data;
    drawAll(f);
    const after = ctx.getImageData(0, 0, W, H).data;
    let over = 0, any = 0, most = 0;
    for (let k = 0; k < before.length; k += 4) {
      const d = Math.max(Math.abs(before[k] - after[k]), Math.abs(before[k + 1] - after[k + 1]),
        Math.abs(before[k + 2] - after[k + 2]));
      if (d === 0) continue;
      ++any;
      if (d > limit) ++over;
      if (d > most) most = d;
    }
    return { over: over / (W * H), any: any / (W * H), most: most };
  };
  qm.forgetShown = function () { qm.shown = null; };

  // ---- text ----
  qm.fontFamily = '"Quicksand", "DejaVu Sans", sans-serif';
  qm.fontReady = false;
  let measureCtx = null;
  qm.font = (px) => '700 ' + px + 'px ' + qm.fontFamily;
  qm.measure = function (s, px) {
    if (!measureCtx) measureCtx = newCanvas(1, 1).getContext('2d');
    measureCtx.font = qm.font(px);
    const m = measureCtx.measureText(s);
    const asc = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : px;
    const desc = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : px * 0.25;
    return { w: Math.ceil(m.width), h: Math.ceil(asc + desc), asc: asc };
  };
  // A line of text in white, at (0, 0) of a canvas that may be used again once it is copied
  // (qm.addTexture copies it to the atlas; a line too large for that keeps a canvas of its own).
  qm.renderText = function (s, px) {
    const m = qm.measure(s, px);
    const w = Math.max(1, m.w), h = Math.max(1, m.h);
    const own = w + 2 * atlasGap > atlasWide || h + 2 * atlasGap > atlasTallest;
    const c = own ? newCanvas(w, h) : null;
    const x = own ? c.getContext('2d') : scratchFor(w, h);
    x.save();
    x.beginPath();
    x.rect(0, 0, w, h);
    x.clip();
    x.font = qm.font(px);
    x.fillStyle = '#fff';
    x.textBaseline = 'alphabetic';
    x.fillText(s, 0, m.asc);
    x.restore();
    return { c: own ? c : scratch, w: w, h: h };
  };
  // Waits for the page's font promise (true: loaded, false: failed, the fallback draws).
  qm.useFont = function (promise) {
    Promise.resolve(promise).then((ok) => {
      if (!ok) console.warn('quillmere: the font did not load; drawing with the fallback');
      qm.fontReady = true;
      qm.marks.font = performance.now();
    });
  };

  // ---- sound ----
  // The AudioContext is made at the player's first touch or key (browsers start sound only
  // then, and making one costs start-up time); clips wait as samples until it exists.
  qm.audio = null;
  qm.clips = new Map();      // id -> {data: Int16Array, rate, buf: AudioBuffer or null}
  qm.music = null;
  qm.musicWanted = null;     // {id, loop, volume} while music should play
  qm.effects = 0;
  qm.maxEffects = 15;
  qm.initAudio = function () {
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return false;
    const start = () => {
      if (!qm.audio) {
        try { qm.audio = new AC(); } catch (e) { return; }
        if (qm.musicWanted) qm.startMusic();
      }
      if (qm.audio.state !== 'running') qm.audio.resume();
      if (qm.audio.state === 'running') {
        for (const k of ['pointerdown', 'touchend', 'keydown']) window.removeEventListener(k, start, true);
      }
    };
    for (const k of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(k, start, true);
    return true;
  };
  qm.bufferOf = function (clip) {
    if (!clip.buf && qm.audio) {
      try {
        clip.buf = qm.audio.createBuffer(1, clip.data.length, clip.rate);
        const ch = clip.buf.getChannelData(0), d = clip.data;
        for (let i = 0; i < d.length; ++i) ch[i] = d[i] / 32768;
        clip.data = null;
      } catch (e) { return null; }
    }
    return clip.buf;
  };
  qm.stopMusic = function () {
    if (qm.music) { try { qm.music.stop(); } catch (e) {} qm.music.disconnect(); qm.music = null; }
  };
  qm.startMusic = function () {
    qm.stopMusic();
    const w = qm.musicWanted, clip = w && qm.clips.get(w.id);
    const buf = clip && qm.bufferOf(clip);
    if (!qm.audio || !buf) return;
    const src = qm.audio.createBufferSource();
    src.buffer = buf;
    src.loop = w.loop;
    const gain = qm.audio.createGain();
    gain.gain.value = w.volume;
    src.connect(gain).connect(qm.audio.destination);
    src.start();
    qm.music = src;
  };

  // ---- storage ----
  qm.prefix = 'quillmere:';
  qm.memFiles = new Map();   // pictures: path -> Uint8Array, kept for the page's life
  qm.bytesToString = function (ptr, n) {
    let s = '';
    for (let i = 0; i < n; i += 8192) {
      s += String.fromCharCode.apply(null, HEAPU8.subarray(ptr + i, ptr + Math.min(n, i + 8192)));
    }
    return s;
  };

  // ---- clipboard and sharing ----
  qm.lastCopied = null;      // the last text given to the clipboard
  qm.lastShare = null;       // {text, bytes, name, via: 'share' | 'download' | 'none'}
  // Copies `s`: navigator.clipboard on a secure page (https or 127.0.0.1), else the older copy
  // command on a hidden text field. True when a way to copy exists (the copy may finish later).
  qm.copyText = function (s) {
    const fallback = () => {
      try {
        const t = document.createElement('textarea');
        t.value = s;
        t.setAttribute('readonly', '');
        t.style.position = 'fixed';
        t.style.opacity = '0';
        document.body.appendChild(t);
        t.select();
        const ok = document.execCommand('copy');
        t.remove();
        return ok;
      } catch (e) { return false; }
    };
    qm.lastCopied = s;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(s).catch(() => { fallback(); });
      return true;
    }
    return fallback();
  };
  // Starts the download of `blob` as file `name`; false when the page cannot.
  qm.download = function (blob, name) {
    try {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
      return true;
    } catch (e) { return false; }
  };
  // Shares PNG `bytes` (a Uint8Array) as file `name` with `text`: the browser's share sheet where
  // it takes a picture with a text; else, or when the sheet refuses (not when the player closes
  // it), the picture is downloaded and the text copied. Returns 'share', 'download' or 'none'.
  qm.share = function (bytes, text, name) {
    const blob = new Blob([bytes], { type: 'image/png' });
    const record = { text: text, bytes: bytes.length, name: name, via: 'none' };
    qm.lastShare = record;
    const fallback = () => {
      if (!qm.download(blob, name)) return 'none';
      qm.copyText(text);
      record.via = 'download';
      return 'download';
    };
    let data = null;
    try { data = { files: [new File([blob], name, { type: 'image/png' })], text: text }; } catch (e) {}
    let sheet = false;
    try { sheet = !!(data && navigator.share && navigator.canShare && navigator.canShare(data)); } catch (e) {}
    if (!sheet) return fallback();
    record.via = 'share';
    navigator.share(data).catch((e) => {
      console.log('quillmere: share: ' + e);
      if (!(e && e.name === 'AbortError')) fallback();
    });
    return 'share';
  };

  // ---- page ----
  qm.mode = 'play';
  qm.options = {};
  qm.fixedSize = null;       // a fixed output size in pixels (control mode with a size), else null
  qm.quitting = false;
  return qm;
})();
