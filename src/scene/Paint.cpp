/*
 * Paints antialiased shapes into a bitmap with four bytes per pixel and straight, not
 * premultiplied, alpha. A shape is a signed distance in pixels, negative inside, which becomes
 * coverage and is blended with a brush's colour. Rounded rectangles, circles and glows also
 * describe themselves as a RowShape, so their rows can be split into spans, while arcs, lines and
 * polygons rely on the distance alone. Plot is where blending happens, and PlotRun reuses its
 * results along a row. The clip window, opacity and blend mode belong to the Paint and affect
 * later calls. The bitmap must outlive the Paint, which writes straight into it.
 */
#include "scene/Paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace qm {

namespace {
constexpr float kPi = 3.14159265358979f;

float Saturate(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Adding 0.5 rounds to the nearest byte: 0.5 gives 128 and 1 gives 255. A byte turned into a
// fraction by kUnit comes back unchanged, so pixels do not drift when they are read and rewritten.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Saturate(v) * 255.f + 0.5f); }

// A byte's value as a fraction, v / 255.f, looked up.
constexpr std::array<float, 256> MakeUnit() {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<float>(i) / 255.f;
    return t;
}
// Built at compile time because Plot needs four of these for a pixel it blends. A byte index
// cannot run past the 256 entries.
constexpr std::array<float, 256> kUnit = MakeUnit();

// Expands a rectangle by `m` pixels on every side.
plat::RectF Grow(plat::RectF r, float m) { return {r.x - m, r.y - m, r.w + 2 * m, r.h + 2 * m}; }

// The margin has to hold half the stroke or the rounding as well as the soft edge, or the shape
// would be cut off at the box. No points give an empty rectangle.
plat::RectF PointsBounds(const std::vector<eng::Vec2>& pts, float margin) {
    if (pts.empty()) return {};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const auto& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Grow({x0, y0, x1 - x0, y1 - y0}, margin);
}
}  // namespace

// ---- brushes ----

Paint::Brush Paint::Brush::Solid(Color c) {
    Brush b;
    b.kind = Kind::Solid;
    b.a = b.b = c;
    return b;
}

Paint::Brush Paint::Brush::Linear(Vec2 from, Color ca, Vec2 to, Color cb) {
    Brush b;
    b.kind = Kind::Linear;
    b.p0 = from;
    b.p1 = to;
    b.a = ca;
    b.b = cb;
    return b;
}

Paint::Brush Paint::Brush::Radial(Vec2 centre, float r, Color inner, Color outer) {
    Brush b;
    b.kind = Kind::Radial;
    b.p0 = centre;
    // At divides by the radius, so zero and negative values become 1.
    b.radius = r > 0 ? r : 1;
    b.a = inner;
    b.b = outer;
    return b;
}

Paint::Color Paint::Brush::At(float x, float y) const {
    switch (kind) {
        case Kind::Solid: return a;
        case Kind::Linear: {
            Vec2 d = p1 - p0;
            float len2 = d.x * d.x + d.y * d.y;
            // Projects the point onto the line from p0 to p1. From (0, 0) to (0, 10), the point
            // (7, 2.5) gives 25 / 100 = 0.25; points past either end take that end's colour. When
            // both ends coincide, the first colour is used.
            float t = len2 > 0 ? ((x - p0.x) * d.x + (y - p0.y) * d.y) / len2 : 0;
            return eng::Mix(a, b, Saturate(t));
        }
        case Kind::Radial: {
            float t = Vec2{x - p0.x, y - p0.y}.Length() / radius;
            return eng::Mix(a, b, Saturate(t));
        }
    }
    return a;
}

// ---- pixels ----

Paint::Paint(plat::Bitmap& target) : m_B(target), m_Row1(target.height), m_Col1(target.width) {}

void Paint::Clear(Color c) {
    // Replaces the pixels of the clip window outright: neither the opacity nor the blend mode
    // plays a part.
    const std::uint8_t v[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    // A window as wide as the bitmap covers one unbroken stretch of memory, so a single loop can
    // fill it.
    if (m_Col0 == 0 && m_Col1 == m_B.width) {
        const std::size_t end = static_cast<std::size_t>(m_Row1) * m_B.width * 4;
        for (std::size_t i = static_cast<std::size_t>(m_Row0) * m_B.width * 4; i < end; i += 4) std::memcpy(&m_B.pixels[i], v, 4);
        return;
    }
    for (int y = m_Row0; y < m_Row1; ++y)
        for (int x = m_Col0; x < m_Col1; ++x) std::memcpy(m_B.At(x, y), v, 4);
}

Paint::Color Paint::Get(int x, int y) const {
    // Checks against the bitmap, not the clip window, so pixels outside the window can still be
    // read. Beyond the bitmap the answer is transparent black.
    if (x < 0 || y < 0 || x >= m_B.width || y >= m_B.height) return {0, 0, 0, 0};
    const std::uint8_t* p = m_B.At(x, y);
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

// Blends one pixel. The colour's alpha, the shape's coverage and the Paint's opacity multiply into
// one source alpha, sa, and pixels outside the clip window are ignored.
void Paint::Plot(int x, int y, Color c, float cover) {
    if (x < m_Col0 || y < m_Row0 || x >= m_Col1 || y >= m_Row1) return;
    float sa = Saturate(c.a * cover * m_Opacity);
    if (sa <= 0) return;
    std::uint8_t* p = m_B.At(x, y);
    float dr = kUnit[p[0]], dg = kUnit[p[1]], db = kUnit[p[2]], da = kUnit[p[3]];
    float r, g, b, a;
    switch (m_Blend) {
        case Blend::Erase:
            // Lowers the alpha and leaves the colour bytes alone; of the brush, its alpha alone
            // matters here.
            p[3] = ToByte(da * (1 - sa));
            return;
        case Blend::Add:
            if (da > 0) {
                // Light adds to the colour underneath.
                r = dr + c.r * sa;
                g = dg + c.g * sa;
                b = db + c.b * sa;
                // The alpha builds up as in plain painting. The colour sums may pass 1, and ToByte
                // cuts them off there.
                a = sa + da * (1 - sa);
                break;
            }
            [[fallthrough]];  // over transparency it is plain painting
        case Blend::Over:
        default: {
            // Under a transparent pixel the stored colour is meaningless, so it must not be mixed
            // in.
            if (sa >= 1.f || da <= 0.f) {  // covers, or paints onto nothing: plain copy
                p[0] = ToByte(c.r);
                p[1] = ToByte(c.g);
                p[2] = ToByte(c.b);
                p[3] = ToByte(sa >= 1.f ? 1.f : sa);
                return;
            }
            // Weights both colours by their share of the resulting alpha. At sa = 0.5 over da =
            // 0.5, a is 0.75 and the new colour counts for 0.5 / 0.75, two thirds. The division is
            // sound because a is at least sa, which is above zero here.
            a = sa + da * (1 - sa);
            float inv = 1.f / a, keep = da * (1 - sa);
            r = (c.r * sa + dr * keep) * inv;
            g = (c.g * sa + dg * keep) * inv;
            b = (c.b * sa + db * keep) * inv;
            break;
        }
    }
    p[0] = ToByte(r);
    p[1] = ToByte(g);
    p[2] = ToByte(b);
    p[3] = ToByte(a);
}

// Paints x0 up to but not including x1 at full coverage, with the same result as calling Plot on
// the pixels one by one. The ends are clipped first, since the code below writes to the bitmap
// directly.
void Paint::PlotRun(int x0, int x1, int y, const Brush& brush) {
    if (y < m_Row0 || y >= m_Row1) return;
    if (x0 < m_Col0) x0 = m_Col0;
    if (x1 > m_Col1) x1 = m_Col1;
    if (x0 >= x1) return;
    const float py = y + 0.5f;
    // A flat colour, or a gradient running straight down, is the same all along the row; a
    // pixel then depends only on what lies under it, so runs of equal pixels are blended once.
    const bool rowConstant = brush.kind == Brush::Kind::Solid ||
                             (brush.kind == Brush::Kind::Linear && brush.p1.x - brush.p0.x == 0.f);
    if (!rowConstant) {
        for (int x = x0; x < x1; ++x) Plot(x, y, brush.At(x + 0.5f, py), 1);
        return;
    }
    // The colour does not change along the row, so the one at the first pixel's centre serves for
    // the whole run.
    const Color c = brush.kind == Brush::Kind::Solid ? brush.a : brush.At(x0 + 0.5f, py);
    std::uint8_t* p = m_B.At(x0, y);
    // Remembers the last pixel before and after blending, as whole 4-byte values. With colour,
    // opacity and blend mode fixed during the run, equal input gives equal output: 100 equal
    // pixels cost one blend and 99 copies.
    std::uint32_t lastIn = 0, lastOut = 0;
    std::memcpy(&lastIn, p, 4);
    Plot(x0, y, c, 1);
    std::memcpy(&lastOut, p, 4);
    for (int x = x0 + 1; x < x1; ++x) {
        p += 4;
        std::uint32_t in;
        // Must be read before the pixel is overwritten, as it is compared as it was before
        // painting.
        std::memcpy(&in, p, 4);
        if (in != lastIn) {
            lastIn = in;
            Plot(x, y, c, 1);
            std::memcpy(&lastOut, p, 4);
        } else {
            std::memcpy(p, &lastOut, 4);
        }
    }
}

// Half the width of the shape, grown by t, on the row dy away from its centre; -1 when the row
// misses it. dy must not be negative, because the tests look at one side. For a circle of radius
// 10 with t = 0, dy = 6 gives sqrt(100 - 36) = 8.
double Paint::RowShape::HalfWidth(double dy, double t) const {
    // The points within t of the edge form a rounded rectangle of the same straight core and
    // corner radius r + t, or, when that is negative, a plain rectangle inset by −t.
    const double rr = r + t;
    if (rr < 0) return dy <= hh + t ? hw + t : -1;
    const double kx = hw - r, qy = dy - (hh - r);
    // Between the corner centres the sides are straight, so the width is constant there.
    if (qy <= 0) return kx + rr;
    if (qy > rr) return -1;
    return kx + std::sqrt(rr * rr - qy * qy);
}

void Paint::FillDistance(plat::RectF bounds, const std::function<float(float, float)>& sdf, const Brush& brush,
                         float feather) {
    Fill(bounds, sdf, brush, feather);
}

// ---- distance functions ----

float Paint::SdRoundRect(float x, float y, plat::RectF r, float radius) {
    // A radius above half the shorter side would make the corners overlap, so it stops at that
    // half.
    radius = std::max(0.f, std::min(radius, std::min(r.w, r.h) * 0.5f));
    float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    // qx and qy measure how far the point lies beyond the corner centres. For a 20 × 10 rectangle
    // at the origin with radius 2, the point (22, 5) gives 4 and -3, so a distance of 4 - 2 = 2
    // outside. The centre gives -8 and -3, so -3 - 2 = -5.
    float qx = std::abs(x - cx) - (r.w * 0.5f - radius);
    float qy = std::abs(y - cy) - (r.h * 0.5f - radius);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

float Paint::SdCircle(float x, float y, Vec2 c, float radius) { return Vec2{x - c.x, y - c.y}.Length() - radius; }

float Paint::SdSegment(float x, float y, Vec2 a, Vec2 b) {
    Vec2 pa{x - a.x, y - a.y}, ba = b - a;
    float len2 = ba.x * ba.x + ba.y * ba.y;
    // Holding h within 0..1 measures past the ends to the end point itself, which gives lines
    // round caps. With both ends equal it is the distance to that point, so the line becomes a
    // dot.
    float h = len2 > 0 ? Saturate((pa.x * ba.x + pa.y * ba.y) / len2) : 0;
    return Vec2{pa.x - ba.x * h, pa.y - ba.y * h}.Length();
}

float Paint::SdPolygon(float x, float y, const std::vector<Vec2>& v) {
    const std::size_t n = v.size();
    // Too few points enclose nothing, and the huge distance keeps every pixel outside.
    if (n < 3) return 1e9f;
    // Distances stay squared in the loop, so a single root at the end is enough.
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    bool inside = false;
    // j trails i by one and starts at the last point, so the first edge is the one that closes the
    // outline.
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w{x - v[i].x, y - v[i].y};
        float len2 = e.x * e.x + e.y * e.y;
        float h = len2 > 0 ? Saturate((w.x * e.x + w.y * e.y) / len2) : 0;
        Vec2 b{w.x - e.x * h, w.y - e.y * h};
        d = std::min(d, b.x * b.x + b.y * b.y);
        // Even-odd crossing test.
        bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // One end of an edge counts as on the row and the other does not, so a ray through a
        // shared corner is not counted twice. The two cases are edges going up and going down.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    float s = std::sqrt(d);
    return inside ? -s : s;
}

// ---- shapes ----

void Paint::FillAll(const Brush& brush) {
    for (int y = m_Row0; y < m_Row1; ++y) PlotRun(m_Col0, m_Col1, y, brush);
}

void Paint::FillRect(plat::RectF r, const Brush& brush) {
    FillRoundRect(r, 0, brush);
}

namespace {
// The rounded rectangle SdRoundRect measures, as a row shape's numbers (false when it is empty).
bool RoundRectShape(plat::RectF r, float radius, double& cx, double& cy, double& hw, double& hh, double& rr) {
    // Written as a negation so that NaN sizes fail too. The callers then fall back to Fill, which
    // needs the distance alone.
    if (!(r.w >= 0 && r.h >= 0)) return false;
    // The same limit as in SdRoundRect. The two must agree, or the spans found by rows would not
    // match the distances at the edge.
    rr = std::max(0.f, std::min(radius, std::min(r.w, r.h) * 0.5f));
    cx = r.x + r.w * 0.5f;
    cy = r.y + r.h * 0.5f;
    hw = r.w * 0.5f;
    hh = r.h * 0.5f;
    return true;
}
}  // namespace

void Paint::FillRoundRect(plat::RectF r, float radius, const Brush& brush) {
    auto sdf = [&](float x, float y) { return SdRoundRect(x, y, r, radius); };
    RowShape shape{};
    if (!RoundRectShape(r, radius, shape.cx, shape.cy, shape.hw, shape.hh, shape.r)) {
        Fill(Grow(r, 1), sdf, brush);
        return;
    }
    // Coverage is 0.5 minus the distance, so it is zero from 0.5 outside and full from 0.5 inside.
    // Just the band between needs the distance, and the box grows by 1 to hold its outer half.
    FillRows(Grow(r, 1), sdf, shape, 0.5, -0.5, kNone, brush);
}

void Paint::StrokeRoundRect(plat::RectF r, float radius, float width, const Brush& brush) {
    float h = width * 0.5f;
    // The middle line of the stroke, half a width inside r, so the stroke does not reach past r. A
    // width of 4 on a 100-pixel side with radius 10 gives a 96-pixel side with radius 8.
    plat::RectF mid{r.x + h, r.y + h, r.w - width, r.h - width};
    float mr = std::max(0.f, radius - h);
    auto sdf = [&](float x, float y) { return std::abs(SdRoundRect(x, y, mid, mr)) - h; };
    RowShape shape{};
    // A stroke without width, or one wider than the rectangle, has no usable middle line and is
    // left to the plain distance fill.
    if (!(h > 0) || !RoundRectShape(mid, mr, shape.cx, shape.cy, shape.hw, shape.hh, shape.r)) {
        Fill(Grow(r, 1), sdf, brush);
        return;
    }
    // Covered within h + 0.5 of the middle line; the hole inside is left alone.
    FillRows(Grow(r, 1), sdf, shape, h + 0.5, kNone, -(h + 0.5), brush);
}

void Paint::FillCircle(Vec2 c, float radius, const Brush& brush) {
    auto sdf = [&](float x, float y) { return SdCircle(x, y, c, radius); };
    plat::RectF box{c.x - radius - 1, c.y - radius - 1, 2 * radius + 2, 2 * radius + 2};
    if (!(radius >= 0)) {
        Fill(box, sdf, brush);
        return;
    }
    // A circle is a rounded rectangle whose half sides equal its corner radius, so the same row
    // code serves both.
    FillRows(box, sdf, RowShape{c.x, c.y, radius, radius, radius}, 0.5, -0.5, kNone, brush);
}

void Paint::StrokeCircle(Vec2 c, float radius, float width, const Brush& brush) {
    // Here the stroke is centred on the radius, so half of it lies outside, unlike in
    // StrokeRoundRect. The extra 1 makes room for the soft edge.
    float o = radius + width * 0.5f + 1;
    const float h = width * 0.5f;
    auto sdf = [&](float x, float y) { return std::abs(SdCircle(x, y, c, radius)) - h; };
    plat::RectF box{c.x - o, c.y - o, 2 * o, 2 * o};
    if (!(radius >= 0) || !(h > 0)) {
        Fill(box, sdf, brush);
        return;
    }
    FillRows(box, sdf, RowShape{c.x, c.y, radius, radius, radius}, h + 0.5, kNone, -(h + 0.5), brush);
}

void Paint::StrokeArc(Vec2 c, float radius, float width, float startDeg, float sweepDeg, const Brush& brush) {
    // A full turn has no ends, so it becomes a plain ring; a zero or negative sweep draws nothing.
    if (sweepDeg >= 360.f) {
        StrokeCircle(c, radius, width, brush);
        return;
    }
    if (sweepDeg <= 0) return;
    const float h = width * 0.5f;
    auto dir = [](float deg) {
        float a = deg * kPi / 180.f;
        return Vec2{std::sin(a), -std::cos(a)};  // 0° up, clockwise on screen
    };
    Vec2 a = c + dir(startDeg) * radius, b = c + dir(startDeg + sweepDeg) * radius;
    // Bounds of the arc itself, from points along it.
    std::vector<Vec2> along;
    // The points are at most 22.5° apart, so the arc bulges beyond them by less than 0.02 of the
    // radius. The 0.05 added to the margin below covers that.
    for (int i = 0; i <= 16; ++i) along.push_back(c + dir(startDeg + sweepDeg * i / 16.f) * radius);
    plat::RectF box = PointsBounds(along, h + 2 + radius * 0.05f);
    Fill(box,
                 [&](float x, float y) {
                     float ring = std::abs(SdCircle(x, y, c, radius)) - h;
                     if (ring > 1.f) return ring;  // far from the ring: no angle needed
                     // Angle of the pixel, 0 up and growing clockwise.
                     float ang = std::atan2(x - c.x, -(y - c.y)) * 180.f / kPi;
                     // Turned into 0..360 so that arcs may cross the top: with a start of 270°, a
                     // pixel at 10° gives -260, then 100, which is inside a sweep of 180°.
                     float rel = ang - startDeg;
                     while (rel < 0) rel += 360.f;
                     while (rel >= 360.f) rel -= 360.f;
                     if (rel <= sweepDeg) return ring;
                     // Past the ends, the nearer of two discs as wide as the stroke decides, which
                     // rounds the caps.
                     return std::min(SdCircle(x, y, a, h), SdCircle(x, y, b, h));
                 },
                 brush);
}

void Paint::StrokeLine(Vec2 a, Vec2 b, float width, const Brush& brush) {
    float h = width * 0.5f;
    plat::RectF box{std::min(a.x, b.x) - h - 1, std::min(a.y, b.y) - h - 1, std::abs(a.x - b.x) + width + 2,
                    std::abs(a.y - b.y) + width + 2};
    Fill(box, [&](float x, float y) { return SdSegment(x, y, a, b) - h; }, brush);
}

void Paint::StrokePolyline(const std::vector<Vec2>& pts, float width, const Brush& brush, bool closed) {
    if (pts.size() < 2) return;
    float h = width * 0.5f;
    // A closed line has one more segment, from the last point back to the first, which the modulo
    // below picks up. Taking the smallest distance paints the line as one shape, so a translucent
    // brush does not double up at the joints.
    std::size_t n = pts.size(), segs = closed ? n : n - 1;
    Fill(PointsBounds(pts, h + 1),
                 [&](float x, float y) {
                     float d = 1e9f;
                     for (std::size_t i = 0; i < segs; ++i) d = std::min(d, SdSegment(x, y, pts[i], pts[(i + 1) % n]));
                     return d - h;
                 },
                 brush);
}

void Paint::FillPolygon(const std::vector<Vec2>& pts, const Brush& brush, float round) {
    if (pts.size() < 3) return;
    // Subtracting `round` pushes the outline outward by that much and rounds its corners, so the
    // shape grows beyond its points.
    Fill(PointsBounds(pts, round + 1), [&](float x, float y) { return SdPolygon(x, y, pts) - round; }, brush);
}

std::vector<Paint::Vec2> Paint::StarPoints(Vec2 c, float outer, float inner, int points, float rotationDeg) {
    std::vector<Vec2> pts;
    // Fewer than two points give an empty list, for which FillPolygon and StrokePolyline draw
    // nothing.
    if (points < 2) return pts;
    for (int i = 0; i < points * 2; ++i) {
        // Even entries are tips and odd ones notches, spaced 180° / points apart: a five-pointed
        // star has 10 entries at steps of 36°, starting with a tip at the top when the rotation is
        // 0.
        float r = (i % 2 == 0) ? outer : inner;
        float a = (rotationDeg + 180.f * i / points) * kPi / 180.f;
        pts.push_back({c.x + std::sin(a) * r, c.y - std::cos(a) * r});
    }
    return pts;
}

void Paint::FillStar(Vec2 c, float outer, float inner, int points, float rotationDeg, const Brush& brush, float round) {
    if (round > 0) {
        // Shrink the star so that rounding keeps it at the asked size.
        outer -= round;
        inner -= round * 0.6f;
    }
    FillPolygon(StarPoints(c, outer, inner, points, rotationDeg), brush, round);
}

void Paint::Glow(Vec2 c, float radius, Color color) {
    if (radius <= 0) return;
    // Nothing at or beyond `radius` from the centre.
    FillRows({c.x - radius, c.y - radius, 2 * radius, 2 * radius},
             [&](float x, float y) {
                 // The curve is flat at both ends, so neither the centre nor the rim shows an
                 // edge; halfway out, k is 0.5. The colour's own alpha is scaled by it.
                 float t = Saturate(Vec2{x - c.x, y - c.y}.Length() / radius);
                 float s = 1 - t;
                 float k = s * s * (3 - 2 * s);  // smooth falloff, 1 at the centre
                 return 0.5f - k;  // coverage = k
             },
             RowShape{c.x, c.y, radius, radius, radius}, 0, kNone, kNone, Brush::Solid(color));
}

void Paint::SoftRoundRect(plat::RectF r, float radius, float blur, Color color) {
    if (blur <= 0) {
        FillRoundRect(r, radius, Brush::Solid(color));
        return;
    }
    auto sdf = [&](float x, float y) {
        float d = SdRoundRect(x, y, r, radius);
        // The band is centred on the rectangle's edge: t is 0 at `blur` outside, 0.5 on the edge
        // and 1 at `blur` inside, so the shadow has half its strength where the rectangle ends.
        // The early return above keeps the divisor from being zero.
        float t = Saturate(0.5f - d / (2 * blur));  // 0..1 across the blur band
        float k = t * t * (3 - 2 * t);
        return 0.5f - k;
    };
    RowShape shape{};
    if (!RoundRectShape(r, radius, shape.cx, shape.cy, shape.hw, shape.hh, shape.r)) {
        Fill(Grow(r, blur), sdf, Brush::Solid(color));
        return;
    }
    // Nothing from `blur` outside the edge, full from `blur` inside it.
    FillRows(Grow(r, blur), sdf, shape, blur, -blur, kNone, Brush::Solid(color));
}

// ---- colours ----

Paint::Color Paint::Lighten(Color c, float t) { return {eng::Lerp(c.r, 1, t), eng::Lerp(c.g, 1, t), eng::Lerp(c.b, 1, t), c.a}; }
// Moves the channels toward black by the fraction t and keeps the alpha: 0.3 leaves 70 % of each.
Paint::Color Paint::Darken(Color c, float t) { return {eng::Lerp(c.r, 0, t), eng::Lerp(c.g, 0, t), eng::Lerp(c.b, 0, t), c.a}; }
// Replaces the alpha rather than scaling it, so the colour's former transparency is lost.
Paint::Color Paint::WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

}  // namespace qm
