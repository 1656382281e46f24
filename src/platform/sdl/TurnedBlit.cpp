#include "platform/sdl/TurnedBlit.h"

#include <algorithm>
#include <cmath>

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

// Narrows [lo, hi] to the whole px with 0 <= a + px·d <= top; `inv` is 1 / d. The bounds
// come from floating point a pixel wide and are then made exact.
inline void Keep(std::int64_t a, std::int64_t d, double inv, std::int64_t top, std::int64_t& lo, std::int64_t& hi) {
    if (d == 0) {
        if (a < 0 || a > top) hi = lo - 1;
        return;
    }
    double t0 = static_cast<double>(-a) * inv, t1 = static_cast<double>(top - a) * inv;
    if (t0 > t1) std::swap(t0, t1);
    std::int64_t l = static_cast<std::int64_t>(std::ceil(std::max(t0, -1e9))) - 1;
    std::int64_t h = static_cast<std::int64_t>(std::floor(std::min(t1, 1e9))) + 1;
    auto in = [&](std::int64_t px) {
        const std::int64_t u = a + px * d;
        return u >= 0 && u <= top;
    };
    while (l <= h && !in(l)) ++l;
    while (h >= l && !in(h)) --h;
    lo = std::max(lo, l);
    hi = std::min(hi, h);
}

inline std::int64_t Fixed(double x) { return static_cast<std::int64_t>(std::floor(x * 65536.0 + 0.5)); }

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
    const bool plainTint = tr == 255 && tg == 255 && tb == 255;
    for (int py = y0; py < y1; ++py) {
        const double dy = py + 0.5 - cy;
        const std::int64_t uRow = Fixed(uc - cx * ux + dy * uy), vRow = Fixed(vc - cx * vx + dy * vy);
        // u = uRow + px·dux at pixel px's centre: the pixels with 0 <= u < w and 0 <= v < h.
        const std::int64_t uHalf = uRow + dux / 2, vHalf = vRow + dvx / 2;
        std::int64_t lo = x0, hi = x1 - 1;
        Keep(uHalf, dux, invDu, uTop, lo, hi);
        Keep(vHalf, dvx, invDv, vTop, lo, hi);
        if (lo > hi) continue;
        std::int64_t u = uHalf + lo * dux, v = vHalf + lo * dvx;
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(py) * target.pitch;
        for (std::int64_t px = lo; px <= hi; ++px, u += dux, v += dvx) {
            int i0, i1, j0, j1;
            std::uint32_t wx, wy;
            Tap(u - 0x8000, uLast, i0, i1, wx);
            Tap(v - 0x8000, vLast, j0, j1, wy);
            const std::uint32_t* r0 = part.pixels + static_cast<std::ptrdiff_t>(part.y + j0) * part.pitch + part.x;
            const std::uint32_t* r1 = part.pixels + static_cast<std::ptrdiff_t>(part.y + j1) * part.pitch + part.x;
            const std::uint32_t c00 = r0[i0], c01 = r0[i1], c10 = r1[i0], c11 = r1[i1];
            const std::uint32_t texel = Lerp(Lerp(c00, c01, wx), Lerp(c10, c11, wx), wy);
            const std::uint32_t a = Div255((texel >> 24) * ta);  // 0 leaves the pixel as it was
            // The tinted colour times its alpha, packed as 0x00RR00BB and 0x000000GG.
            std::uint32_t rb, g;
            if (plainTint) {
                rb = Div255Lanes((texel & 0x00FF00FFu) * a);
                g = Div255(((texel >> 8) & 0xFF) * a);
            } else {
                rb = (Div255(Div255(((texel >> 16) & 0xFF) * tr) * a) << 16) | Div255(Div255((texel & 0xFF) * tb) * a);
                g = Div255(Div255(((texel >> 8) & 0xFF) * tg) * a);
            }
            const std::uint32_t d = row[px], ia = 255 - a;
            const std::uint32_t outRb = rb + Div255Lanes((d & 0x00FF00FFu) * ia);
            const std::uint32_t outAg = ((a << 16) | g) + Div255Lanes(((d >> 8) & 0x00FF00FFu) * ia);
            row[px] = (outAg << 8) | outRb;
        }
    }
}

}  // namespace plat::sdl
