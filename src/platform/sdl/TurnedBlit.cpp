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

// a + (b − a) · w / 256 on each byte of two packed pixels, w in 0..256.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

// The texel index left of (or on) `u` and the weight of the one after it, 0..256, with the edge
// texel held past the outer centres. `n` texels.
inline void Tap(float u, int n, int& i0, int& i1, std::uint32_t& w) {
    if (u <= 0.0f) {
        i0 = i1 = 0;
        w = 0;
        return;
    }
    i0 = static_cast<int>(u);
    if (i0 >= n - 1) {
        i0 = i1 = n - 1;
        w = 0;
        return;
    }
    i1 = i0 + 1;
    w = static_cast<std::uint32_t>((u - static_cast<float>(i0)) * 256.0f + 0.5f);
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

    const float fw = static_cast<float>(part.w), fh = static_cast<float>(part.h);
    for (int py = y0; py < y1; ++py) {
        const double dy = py + 0.5 - cy;
        // u and v along the row: u = ua + px·ux. The pixels where 0 <= u < w and 0 <= v < h,
        // found a pixel wide on each side and then tested one by one.
        const double ua = uc + (0.5 - cx) * ux + dy * uy;
        const double va = vc + (0.5 - cx) * vx + dy * vy;
        double lo = x0, hi = x1 - 1;
        auto limit = [&](double a, double d, double n) {
            if (std::abs(d) < 1e-12) {
                if (a < 0 || a >= n) hi = lo - 1;
                return;
            }
            double t0 = (0 - a) / d, t1 = (n - a) / d;
            if (t0 > t1) std::swap(t0, t1);
            lo = std::max(lo, std::floor(t0) - 1);
            hi = std::min(hi, std::ceil(t1) + 1);
        };
        limit(ua, ux, part.w);
        limit(va, vx, part.h);
        if (lo > hi) continue;
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(py) * target.pitch;
        for (int px = static_cast<int>(lo); px <= static_cast<int>(hi); ++px) {
            const float u = static_cast<float>(ua + px * ux), v = static_cast<float>(va + px * vx);
            if (!(u >= 0.0f && u < fw && v >= 0.0f && v < fh)) continue;
            int i0, i1, j0, j1;
            std::uint32_t wx, wy;
            Tap(u - 0.5f, part.w, i0, i1, wx);
            Tap(v - 0.5f, part.h, j0, j1, wy);
            const std::uint32_t* r0 = part.pixels + static_cast<std::ptrdiff_t>(part.y + j0) * part.pitch + part.x;
            const std::uint32_t* r1 = part.pixels + static_cast<std::ptrdiff_t>(part.y + j1) * part.pitch + part.x;
            const std::uint32_t texel = Lerp(Lerp(r0[i0], r0[i1], wx), Lerp(r1[i0], r1[i1], wx), wy);
            const std::uint32_t a = Div255((texel >> 24) * ta);
            if (a == 0) continue;
            const std::uint32_t sr = Div255(Div255(((texel >> 16) & 0xFF) * tr) * a);
            const std::uint32_t sg = Div255(Div255(((texel >> 8) & 0xFF) * tg) * a);
            const std::uint32_t sb = Div255(Div255((texel & 0xFF) * tb) * a);
            const std::uint32_t d = row[px], ia = 255 - a;
            const std::uint32_t oa = a + Div255((d >> 24) * ia);
            const std::uint32_t orr = sr + Div255(((d >> 16) & 0xFF) * ia);
            const std::uint32_t og = sg + Div255(((d >> 8) & 0xFF) * ia);
            const std::uint32_t ob = sb + Div255((d & 0xFF) * ia);
            row[px] = (oa << 24) | (orr << 16) | (og << 8) | ob;
        }
    }
}

}  // namespace plat::sdl
