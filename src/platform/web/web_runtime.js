// Quillmere's browser side: the canvas, textures, text, sound, storage and page events that the
// C++ platform layer (src/platform/web) drives through its EM_JS calls. Prepended to the
// generated script (--pre-js), so it sees `Module` and the heap views.
Module.qm = (function () {
  'use strict';
  const qm = {};

  // ---- drawing ----
  qm.canvas = null;
  qm.ctx = null;
  qm.tex = new Map();        // texture id -> {c: canvas, w, h, tints: Map(rgb24 -> canvas)}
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

  // Canvases the textures hold now (their own, tinted copies not counted).
  qm.canvasCount = function () {
    let n = 0;
    for (const t of qm.tex.values()) if (t.c) ++n;
    return n;
  };
  qm.addTexture = function (id, canvas, w, h) {
    qm.tex.set(id, { c: canvas, px: null, w: w, h: h, tints: new Map() });
  };
  // A texture made from pixels gets its canvas at its first draw (start-up makes many that the
  // first frames never show).
  qm.addPixels = function (id, px, w, h) {
    qm.tex.set(id, { c: null, px: px, w: w, h: h, tints: new Map() });
  };
  qm.canvasOf = function (t) {
    if (!t.c) {
      t.c = newCanvas(t.w, t.h);
      t.c.getContext('2d').putImageData(new ImageData(t.px, t.w, t.h), 0, 0);
      t.px = null;
    }
    return t.c;
  };

  // The texture's picture multiplied by rgb (alpha kept), cached per colour.
  qm.tinted = function (t, r, g, b) {
    const R = Math.round(r * 255), G = Math.round(g * 255), B = Math.round(b * 255);
    const src = qm.canvasOf(t);
    if (R >= 255 && G >= 255 && B >= 255) return src;
    const key = (R << 16) | (G << 8) | B;
    let c = t.tints.get(key);
    if (c) {
      t.tints.delete(key);
      t.tints.set(key, c);
      return c;
    }
    if (t.tints.size >= qm.tintLimit) t.tints.delete(t.tints.keys().next().value);
    c = newCanvas(t.w, t.h);
    const x = c.getContext('2d');
    x.drawImage(src, 0, 0);
    x.globalCompositeOperation = 'multiply';
    x.fillStyle = 'rgb(' + R + ',' + G + ',' + B + ')';
    x.fillRect(0, 0, t.w, t.h);
    x.globalCompositeOperation = 'destination-in';
    x.drawImage(src, 0, 0);
    t.tints.set(key, c);
    return c;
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
      ctx.drawImage(img, sx, sy, sw, sh, dx, dy, dw, dh);
    } else {
      ctx.save();
      ctx.translate(dx + dw / 2, dy + dh / 2);
      ctx.rotate(angle * Math.PI / 180);
      ctx.drawImage(img, sx, sy, sw, sh, -dw / 2, -dh / 2, dw, dh);
      ctx.restore();
    }
    ctx.globalAlpha = 1;
  };

  // Triangles: V vertices of 8 floats (x, y, r, g, b, a, u, v), I int32 indices (or null:
  // three vertices a triangle). Flat ones fill one path per colour; textured ones map the
  // picture affinely and clip it to the triangles.
  qm.drawGeometry = function (id, V, vcount, I, icount) {
    const ctx = qm.ctx;
    if (!ctx) return;
    const n = I ? icount : vcount;
    const at = (k) => (I ? I[k] : k) * 8;
    if (n < 3) return;
    // Is the colour the same at every vertex used?
    let uniform = true;
    const c0 = at(0);
    for (let k = 1; k < n && uniform; ++k) {
      const o = at(k);
      for (let j = 2; j < 6; ++j) if (V[o + j] !== V[c0 + j]) { uniform = false; break; }
    }
    const tri = (k) => { const a = at(k), b = at(k + 1), c = at(k + 2);
      ctx.moveTo(V[a], V[a + 1]); ctx.lineTo(V[b], V[b + 1]); ctx.lineTo(V[c], V[c + 1]); ctx.closePath(); };
    if (id === 0) {
      if (uniform) {
        if (V[c0 + 5] <= 0) return;
        ctx.fillStyle = css(V[c0 + 2], V[c0 + 3], V[c0 + 4], V[c0 + 5]);
        ctx.beginPath();
        for (let k = 0; k + 2 < n; k += 3) tri(k);
        ctx.fill();
      } else {
        for (let k = 0; k + 2 < n; k += 3) {
          const a = at(k), b = at(k + 1), c = at(k + 2);
          const m = (j) => (V[a + j] + V[b + j] + V[c + j]) / 3;
          ctx.fillStyle = css(m(2), m(3), m(4), m(5));
          ctx.beginPath(); tri(k); ctx.fill();
        }
      }
      return;
    }
    const t = qm.tex.get(id);
    if (!t) return;
    // The affine map from texture pixels to the screen, solved on a triangle.
    const solve = (k) => {
      const a = at(k), b = at(k + 1), c = at(k + 2);
      const u0 = V[a + 6] * t.w, v0 = V[a + 7] * t.h, u1 = V[b + 6] * t.w, v1 = V[b + 7] * t.h,
        u2 = V[c + 6] * t.w, v2 = V[c + 7] * t.h;
      const du1 = u1 - u0, dv1 = v1 - v0, du2 = u2 - u0, dv2 = v2 - v0;
      const det = du1 * dv2 - du2 * dv1;
      if (Math.abs(det) < 1e-9) return null;
      const dx1 = V[b] - V[a], dy1 = V[b + 1] - V[a + 1], dx2 = V[c] - V[a], dy2 = V[c + 1] - V[a + 1];
      const A = (dx1 * dv2 - dx2 * dv1) / det, C = (dx2 * du1 - dx1 * du2) / det;
      const B = (dy1 * dv2 - dy2 * dv1) / det, D = (dy2 * du1 - dy1 * du2) / det;
      return [A, B, C, D, V[a] - A * u0 - C * v0, V[a + 1] - B * u0 - D * v0];
    };
    const fits = (M, k) => {
      for (let j = 0; j < 3; ++j) {
        const o = at(k + j), u = V[o + 6] * t.w, v = V[o + 7] * t.h;
        if (Math.abs(M[0] * u + M[2] * v + M[4] - V[o]) > 0.5 ||
            Math.abs(M[1] * u + M[3] * v + M[5] - V[o + 1]) > 0.5) return false;
      }
      return true;
    };
    const drawClipped = (M, first, last, o) => {
      if (!M || V[o + 5] <= 0) return;
      ctx.save();
      ctx.beginPath();
      for (let k = first; k <= last; k += 3) tri(k);
      ctx.clip();
      ctx.setTransform(M[0], M[1], M[2], M[3], M[4], M[5]);
      ctx.globalAlpha = Math.min(1, V[o + 5]);
      ctx.drawImage(qm.tinted(t, V[o + 2], V[o + 3], V[o + 4]), 0, 0);
      ctx.restore();
    };
    let M = null;
    for (let k = 0; k + 2 < n && !M; k += 3) M = solve(k);
    let one = uniform && M;
    for (let k = 0; k + 2 < n && one; k += 3) one = fits(M, k);
    if (one) {
      drawClipped(M, 0, n - 3, c0);
    } else {
      for (let k = 0; k + 2 < n; k += 3) drawClipped(solve(k), k, k, at(k));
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
  qm.renderText = function (s, px) {
    const m = qm.measure(s, px);
    const c = newCanvas(m.w, m.h);
    const x = c.getContext('2d');
    x.font = qm.font(px);
    x.fillStyle = '#fff';
    x.textBaseline = 'alphabetic';
    x.fillText(s, 0, m.asc);
    return { c: c, w: Math.max(1, m.w), h: Math.max(1, m.h) };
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
