#include "platform/sdl/SoftBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat::sdl {
namespace {

// x / 255 rounded, for x up to 255 · 255.
inline std::uint32_t Div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// a + (b − a) · w / 256 on each byte of two packed pixels, w in 0..255.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

// x / 255 rounded on the two 16-bit lanes of x, each lane up to 255 · 255.
inline std::uint32_t Div255Lanes(std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// From a sample point in 16.16 texels (texel centres at whole numbers), the texel left of (or
// on) it and the weight of the one after it, 0..255; the edge texel holds past the outer centres.
// `last` is the last texel's index in 16.16.
inline void Tap(std::int64_t u, std::int64_t last, int& i0, int& i1, std::uint32_t& w) {
    u = std::clamp<std::int64_t>(u, 0, last);
    i0 = static_cast<int>(u >> 16);
    i1 = std::min(i0 + 1, static_cast<int>(last >> 16));
    w = static_cast<std::uint32_t>((u >> 8) & 0xFF);
}

// floor(x) for |x| < 2^62 without a library call.
inline std::int64_t FloorToInt(double x) {
    const auto t = static_cast<std::int64_t>(x);
    return t - (static_cast<double>(t) > x ? 1 : 0);
}

// Narrows [lo, hi] to the whole px with 0 <= a + px·d <= top; `inv` is 1 / d. The bounds
// come from floating point a pixel wide and are then made exact.
inline void Keep(std::int64_t a, std::int64_t d, double inv, std::int64_t top, std::int64_t& lo, std::int64_t& hi) {
    if (d == 0) {
        if (a < 0 || a > top) hi = lo - 1;
        return;
    }
    double t0 = static_cast<double>(-a) * inv, t1 = static_cast<double>(top - a) * inv;
    if (t0 > t1) std::swap(t0, t1);
    std::int64_t l = FloorToInt(std::max(t0, -1e9)) - 1;
    std::int64_t h = FloorToInt(std::min(t1, 1e9)) + 1;
    auto in = [&](std::int64_t px) {
        const std::int64_t u = a + px * d;
        return u >= 0 && u <= top;
    };
    while (l <= h && !in(l)) ++l;
    while (h >= l && !in(h)) --h;
    lo = std::max(lo, l);
    hi = std::min(hi, h);
}

inline std::int64_t Fixed(double x) { return FloorToInt(x * 65536.0 + 0.5); }

// One pixel: the four texels around the sample mixed (down by wy, then across by wx), times the
// tint, blended over the pixel below. Every channel as ((a·(256 − w) + b·w) >> 8), then x·t / 255
// rounded. Pixels are shaded two at a time, a pixel's b, g, r, a in four 16-bit lanes.
#if defined(__SSE2__)
// The texel mixed from `top` (c00 then c01, widened) and `bottom` (c10 then c11), in the low four
// lanes.
inline __m128i Mix(__m128i top, __m128i bottom, std::uint32_t wx, std::uint32_t wy) {
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i wyv = _mm_set1_epi16(static_cast<short>(wy));
    const __m128i down =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_sub_epi16(k256, wyv)), _mm_mullo_epi16(bottom, wyv)), 8);
    const __m128i wxv = _mm_set1_epi16(static_cast<short>(wx));
    const __m128i across = _mm_unpacklo_epi64(_mm_sub_epi16(k256, wxv), wxv);  // 256 − wx left, wx right
    const __m128i mixed = _mm_mullo_epi16(down, across);
    return _mm_srli_epi16(_mm_add_epi16(mixed, _mm_srli_si128(mixed, 8)), 8);
}

// Two mixed texels (each in the low lanes of its own) tinted and blended over the pixels at `a`
// and `b` (which may be the same pixel, given the same texel). `tint` holds b, g, r, a twice.
inline void Blend2(__m128i ta, __m128i tb, __m128i tint, std::uint32_t* a, std::uint32_t* b) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i k128 = _mm_set1_epi16(128);
    auto div255 = [&](__m128i x) {
        x = _mm_add_epi16(x, k128);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    const __m128i tinted = div255(_mm_mullo_epi16(_mm_unpacklo_epi64(ta, tb), tint));  // b, g, r, a twice
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    // Colour times alpha; alpha times 255 / 255 (itself).
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i by = _mm_or_si128(_mm_andnot_si128(alphaLanes, alpha), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    const __m128i src = div255(_mm_mullo_epi16(tinted, by));
    const __m128i below = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(*b), static_cast<int>(*a)), zero);
    const __m128i out = _mm_add_epi16(src, div255(_mm_mullo_epi16(below, _mm_sub_epi16(_mm_set1_epi16(255), alpha))));
    const __m128i packed = _mm_packus_epi16(out, zero);
    *a = static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
    *b = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 4)));
}

// Two side-by-side texels widened to 16-bit lanes.
inline __m128i Widen2(std::uint64_t pair) { return _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(pair)), _mm_setzero_si128()); }
#endif

// One texel tinted and blended over `d` (a zero alpha leaves it as it was).
inline std::uint32_t Over(std::uint32_t texel, const std::uint32_t tint[4], std::uint32_t d) {
    const std::uint32_t a = Div255((texel >> 24) * tint[3]);
    const std::uint32_t r = Div255(Div255(((texel >> 16) & 0xFF) * tint[0]) * a);
    const std::uint32_t g = Div255(Div255(((texel >> 8) & 0xFF) * tint[1]) * a);
    const std::uint32_t b = Div255(Div255((texel & 0xFF) * tint[2]) * a);
    const std::uint32_t ia = 255 - a;
    const std::uint32_t outRb = ((r << 16) | b) + Div255Lanes((d & 0x00FF00FFu) * ia);
    const std::uint32_t outAg = ((a << 16) | g) + Div255Lanes(((d >> 8) & 0x00FF00FFu) * ia);
    return (outAg << 8) | outRb;
}

inline std::uint32_t ShadeScalar(std::uint32_t c00, std::uint32_t c01, std::uint32_t c10, std::uint32_t c11, std::uint32_t wx,
                                 std::uint32_t wy, const std::uint32_t tint[4], std::uint32_t d) {
    return Over(Lerp(Lerp(c00, c10, wy), Lerp(c01, c11, wy), wx), tint, d);
}

#if defined(__SSE2__)
// x / 255 rounded on eight 16-bit lanes, each up to 255 · 255.
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two texels widened to 16-bit lanes (b, g, r, a each), tinted and blended over two pixels
// below, widened alike: Over on two pixels at once.
template <bool Tinted>
inline __m128i Over2(__m128i texels, __m128i below, __m128i tint) {
    const __m128i k255 = _mm_set1_epi16(255);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i t = Tinted ? Div255x8(_mm_mullo_epi16(texels, tint)) : texels;
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i by = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, k255));
    const __m128i src = Div255x8(_mm_mullo_epi16(t, by));
    return _mm_add_epi16(src, Div255x8(_mm_mullo_epi16(below, _mm_sub_epi16(k255, a))));
}

// Four texels over four pixels at `out`. Four clear texels leave the pixels be; four opaque
// ones drawn untinted are copied.
template <bool Tinted>
inline void Over4(__m128i texels, std::uint32_t* out, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i alpha = _mm_and_si128(texels, alphaBytes);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
    if (!Tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), texels);
        return;
    }
    const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i lo = Over2<Tinted>(_mm_unpacklo_epi8(texels, zero), _mm_unpacklo_epi8(below, zero), tint);
    const __m128i hi = Over2<Tinted>(_mm_unpackhi_epi8(texels, zero), _mm_unpackhi_epi8(below, zero), tint);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
}
#endif

// One row of a straight draw: pixels [lo, hi) of `out` take texels of `src` from column `sx`
// (16.16) on, `step` apart.
template <bool Tinted>
void StraightRow(const AliasedPixel* src, std::int64_t sx, std::int64_t step, std::uint32_t* out, int lo, int hi,
                 const std::uint32_t tint[4]) {
    int px = lo;
#if defined(__SSE2__)
    const __m128i tintLanes = _mm_set_epi16(static_cast<short>(tint[3]), static_cast<short>(tint[0]), static_cast<short>(tint[1]),
                                            static_cast<short>(tint[2]), static_cast<short>(tint[3]), static_cast<short>(tint[0]),
                                            static_cast<short>(tint[1]), static_cast<short>(tint[2]));
    if (step == 0x10000) {
        const AliasedPixel* s = src + (sx >> 16);
        for (; px + 4 <= hi; px += 4, s += 4) Over4<Tinted>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), out + px, tintLanes);
        sx += static_cast<std::int64_t>(px - lo) << 16;
    } else {
        for (; px + 4 <= hi; px += 4, sx += 4 * step) {
            const __m128i texels =
                _mm_set_epi32(static_cast<int>(src[(sx + 3 * step) >> 16]), static_cast<int>(src[(sx + 2 * step) >> 16]),
                              static_cast<int>(src[(sx + step) >> 16]), static_cast<int>(src[sx >> 16]));
            Over4<Tinted>(texels, out + px, tintLanes);
        }
    }
#endif
    for (; px < hi; ++px, sx += step) {
        const std::uint32_t texel = src[sx >> 16];
        if ((texel >> 24) != 0) out[px] = Over(texel, tint, out[px]);
    }
}

}  // namespace

void BlitTurned(const TurnedDraw& draw, const PixelView& target, int x0, int y0, int x1, int y1) {
    const PixelPart& part = draw.part;
    const RectF& dst = draw.dst;
    if (!part.pixels || part.w <= 0 || part.h <= 0 || !target.pixels) return;
    if (!(dst.w > 0 && dst.h > 0 && std::isfinite(dst.x) && std::isfinite(dst.y) && std::isfinite(dst.w) &&
          std::isfinite(dst.h) && std::isfinite(draw.angleDegrees))) {
        return;
    }
    const std::uint32_t ta = draw.tint[3];
    if (ta == 0) return;
    const std::uint32_t tr = draw.tint[0], tg = draw.tint[1], tb = draw.tint[2];

    // Where a target point lies in the part: turn it back about dst's centre, then scale.
    // u(px, py) = uc + (px + ½ − cx)·ux + (py + ½ − cy)·uy, in texels from the part's left edge.
    const double rad = static_cast<double>(draw.angleDegrees) * 3.14159265358979323846 / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const double kx = part.w / static_cast<double>(dst.w), ky = part.h / static_cast<double>(dst.h);
    const double ux = c * kx, uy = s * kx, vx = -s * ky, vy = c * ky;
    const double cx = dst.x + dst.w / 2.0, cy = dst.y + dst.h / 2.0;
    const double uc = part.w / 2.0, vc = part.h / 2.0;

    // The turned rectangle's box, cut to the clip and the target.
    const double ex = std::abs(c) * dst.w / 2.0 + std::abs(s) * dst.h / 2.0;
    const double ey = std::abs(s) * dst.w / 2.0 + std::abs(c) * dst.h / 2.0;
    x0 = std::max({x0, 0, static_cast<int>(std::floor(std::max(cx - ex, -1e6)))});
    y0 = std::max({y0, 0, static_cast<int>(std::floor(std::max(cy - ey, -1e6)))});
    x1 = std::min({x1, target.width, static_cast<int>(std::ceil(std::min(cx + ex, 1e6)))});
    y1 = std::min({y1, target.height, static_cast<int>(std::ceil(std::min(cy + ey, 1e6)))});
    if (x0 >= x1 || y0 >= y1) return;

    // Sample points in 16.16 fixed point. A row's start depends on the row alone and a pixel's
    // point on its column alone, so no clip can shift a sample.
    const std::int64_t dux = Fixed(ux), dvx = Fixed(vx);
    const std::int64_t uTop = (static_cast<std::int64_t>(part.w) << 16) - 1, vTop = (static_cast<std::int64_t>(part.h) << 16) - 1;
    const double invDu = dux != 0 ? 1.0 / static_cast<double>(dux) : 0.0, invDv = dvx != 0 ? 1.0 / static_cast<double>(dvx) : 0.0;
    const std::int64_t uLast = static_cast<std::int64_t>(part.w - 1) << 16, vLast = static_cast<std::int64_t>(part.h - 1) << 16;
#if defined(__SSE2__)
    const __m128i tintLanes = _mm_set_epi16(static_cast<short>(ta), static_cast<short>(tr), static_cast<short>(tg), static_cast<short>(tb),
                                            static_cast<short>(ta), static_cast<short>(tr), static_cast<short>(tg), static_cast<short>(tb));
#else
    const std::uint32_t tint[4] = {tr, tg, tb, ta};
#endif
    for (int py = y0; py < y1; ++py) {
        const double dy = py + 0.5 - cy;
        const std::int64_t uRow = Fixed(uc - cx * ux + dy * uy), vRow = Fixed(vc - cx * vx + dy * vy);
        // u = uRow + px·dux at pixel px's centre: the pixels with 0 <= u < w and 0 <= v < h.
        const std::int64_t uHalf = uRow + dux / 2, vHalf = vRow + dvx / 2;
        std::int64_t lo = x0, hi = x1 - 1;
        Keep(uHalf, dux, invDu, uTop, lo, hi);
        Keep(vHalf, dvx, invDv, vTop, lo, hi);
        if (lo > hi) continue;
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(py) * target.pitch;
#if defined(__SSE2__)
        // Inside, each sample's four texels are two pairs side by side, one row above the
        // other, none held at an edge: read a pair at a time. The pixels nearer the part's edges
        // take their texels one by one.
        std::int64_t in0 = lo, in1 = hi;
        Keep(uHalf - 0x8000, dux, invDu, uLast - 1, in0, in1);
        Keep(vHalf - 0x8000, dvx, invDv, vLast - 1, in0, in1);
        if (in0 > in1) {
            in0 = hi + 1;
            in1 = hi;
        }
        __m128i held = _mm_setzero_si128();  // a mixed texel waiting for a second pixel
        std::uint32_t* heldAt = nullptr;
        auto shade = [&](__m128i texel, std::uint32_t* at) {
            if (heldAt) {
                Blend2(held, texel, tintLanes, heldAt, at);
                heldAt = nullptr;
            } else {
                held = texel;
                heldAt = at;
            }
        };
        auto edge = [&](std::int64_t from, std::int64_t to) {  // pixels [from, to)
            std::int64_t u = uHalf + from * dux, v = vHalf + from * dvx;
            for (std::int64_t px = from; px < to; ++px, u += dux, v += dvx) {
                int i0, i1, j0, j1;
                std::uint32_t wx, wy;
                Tap(u - 0x8000, uLast, i0, i1, wx);
                Tap(v - 0x8000, vLast, j0, j1, wy);
                const AliasedPixel* r0 = part.pixels + static_cast<std::ptrdiff_t>(part.y + j0) * part.pitch + part.x;
                const AliasedPixel* r1 = part.pixels + static_cast<std::ptrdiff_t>(part.y + j1) * part.pitch + part.x;
                const std::uint64_t top = r0[i0] | static_cast<std::uint64_t>(r0[i1]) << 32;
                const std::uint64_t bottom = r1[i0] | static_cast<std::uint64_t>(r1[i1]) << 32;
                // Four clear texels mix to a clear one, which leaves the pixel exactly as it was
                // (the clear margins of a star or a spark).
                if (((top | bottom) & 0xFF000000FF000000ull) == 0) continue;
                shade(Mix(Widen2(top), Widen2(bottom), wx, wy), row + px);
            }
        };
        edge(lo, in0);
        {
            std::int64_t u = uHalf - 0x8000 + in0 * dux, v = vHalf - 0x8000 + in0 * dvx;
            const AliasedPixel* corner = part.pixels + static_cast<std::ptrdiff_t>(part.y) * part.pitch + part.x;
            for (std::int64_t px = in0; px <= in1; ++px, u += dux, v += dvx) {
                const AliasedPixel* r0 = corner + static_cast<std::ptrdiff_t>(v >> 16) * part.pitch + (u >> 16);
                std::uint64_t top, bottom;
                std::memcpy(&top, r0, sizeof top);
                std::memcpy(&bottom, r0 + part.pitch, sizeof bottom);
                if (((top | bottom) & 0xFF000000FF000000ull) == 0) continue;
                shade(Mix(Widen2(top), Widen2(bottom), static_cast<std::uint32_t>((u >> 8) & 0xFF),
                          static_cast<std::uint32_t>((v >> 8) & 0xFF)),
                      row + px);
            }
        }
        edge(in1 + 1, hi + 1);
        if (heldAt) Blend2(held, held, tintLanes, heldAt, heldAt);
#else
        std::int64_t u = uHalf + lo * dux, v = vHalf + lo * dvx;
        for (std::int64_t px = lo; px <= hi; ++px, u += dux, v += dvx) {
            int i0, i1, j0, j1;
            std::uint32_t wx, wy;
            Tap(u - 0x8000, uLast, i0, i1, wx);
            Tap(v - 0x8000, vLast, j0, j1, wy);
            const AliasedPixel* r0 = part.pixels + static_cast<std::ptrdiff_t>(part.y + j0) * part.pitch + part.x;
            const AliasedPixel* r1 = part.pixels + static_cast<std::ptrdiff_t>(part.y + j1) * part.pitch + part.x;
            const std::uint32_t c00 = r0[i0], c01 = r0[i1], c10 = r1[i0], c11 = r1[i1];
            if (((c00 | c01 | c10 | c11) >> 24) == 0) continue;
            row[px] = ShadeScalar(c00, c01, c10, c11, wx, wy, tint, row[px]);
        }
#endif
    }
}

void BlitStraight(const StraightDraw& draw, const PixelView& target, int x0, int y0, int x1, int y1) {
    const PixelPart& part = draw.part;
    if (!part.pixels || part.w <= 0 || part.h <= 0 || !target.pixels || draw.w <= 0 || draw.h <= 0) return;
    if (draw.tint[3] == 0 && !draw.cover) return;
    x0 = std::max({x0, 0, draw.x});
    y0 = std::max({y0, 0, draw.y});
    x1 = static_cast<int>(std::min<std::int64_t>({x1, target.width, static_cast<std::int64_t>(draw.x) + draw.w}));
    y1 = static_cast<int>(std::min<std::int64_t>({y1, target.height, static_cast<std::int64_t>(draw.y) + draw.h}));
    if (x0 >= x1 || y0 >= y1) return;

    // Texel of column i: (i·kx + kx/2) >> 16, never past the last one ((w − 1)·kx + kx/2 < w·kx).
    const std::int64_t kx = (static_cast<std::int64_t>(part.w) << 16) / draw.w;
    const std::int64_t ky = (static_cast<std::int64_t>(part.h) << 16) / draw.h;
    const std::int64_t sx0 = static_cast<std::int64_t>(x0 - draw.x) * kx + kx / 2;
    const std::uint32_t tint[4] = {draw.tint[0], draw.tint[1], draw.tint[2], draw.tint[3]};
    const bool tinted = tint[0] != 255 || tint[1] != 255 || tint[2] != 255 || tint[3] != 255;
    for (int py = y0; py < y1; ++py) {
        const int row = std::min(static_cast<int>((static_cast<std::int64_t>(py - draw.y) * ky + ky / 2) >> 16), part.h - 1);
        const AliasedPixel* src = part.pixels + static_cast<std::ptrdiff_t>(part.y + row) * part.pitch + part.x;
        std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(py) * target.pitch;
        if (draw.cover) {
            if (kx == 0x10000) {
                std::memcpy(out + x0, src + (sx0 >> 16), static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
            } else {
                std::int64_t sx = sx0;
                for (int px = x0; px < x1; ++px, sx += kx) out[px] = src[sx >> 16];
            }
            continue;
        }
        if (tinted) {
            StraightRow<true>(src, sx0, kx, out, x0, x1, tint);
        } else {
            StraightRow<false>(src, sx0, kx, out, x0, x1, tint);
        }
    }
}

namespace {

// RGBA bytes to 0xAARRGGBB pixels in native order, from `in` to `out` (which may be `in`: each
// pixel is read before it is written); true when every alpha is 255.
bool SwapToArgb(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    std::uint32_t alphas = 0xFFFFFFFFu;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i ga = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    __m128i all = _mm_set1_epi32(-1);
    for (; i + 4 <= count; i += 4) {
        // Each pixel 0xAABBGGRR as a number: R and B swap places, G and A stay.
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i));
        const __m128i swapped = _mm_or_si128(_mm_srli_epi32(_mm_and_si128(p, _mm_set1_epi32(0x00FF0000)), 16),
                                             _mm_slli_epi32(_mm_and_si128(p, _mm_set1_epi32(0x000000FF)), 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm_or_si128(_mm_and_si128(p, ga), swapped));
        all = _mm_and_si128(all, p);
    }
    alignas(16) std::uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all);
    alphas = lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
    for (; i < count; ++i) {
        const std::uint8_t* p = in + 4 * i;
        const std::uint32_t argb = (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[0]) << 16) |
                                   (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
        alphas &= argb;
        std::memcpy(out + 4 * i, &argb, sizeof argb);
    }
    return (alphas >> 24) == 0xFF;
}

}  // namespace

bool RgbaToArgbInPlace(std::uint8_t* pixels, std::size_t count) { return SwapToArgb(pixels, pixels, count); }

bool RgbaToArgb(const std::uint8_t* rgba, std::uint32_t* out, std::size_t count) {
    return SwapToArgb(rgba, reinterpret_cast<std::uint8_t*>(out), count);
}

}  // namespace plat::sdl
