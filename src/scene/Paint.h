#pragma once
// Procedural drawing into a bitmap: anti-aliased shapes from distance fields, gradients, glows.
//
//   plat::Bitmap bmp(64, 64);
//   qm::Paint p(bmp);
//   p.FillRoundRect({2, 2, 60, 60}, 11, qm::Paint::Brush::Linear({0, 0}, top, {0, 64}, bottom));
//   p.FillStar({32, 32}, 18, 8, 5, 0, qm::Paint::Brush::Solid(eng::Hex(0xFFF4C2)));
//
// Coordinates are bitmap pixels, x right and y down, a pixel's centre at (i + 0.5, j + 0.5).
// Every shape is drawn "source over" onto what is there (straight, not premultiplied alpha), with
// a one-pixel soft edge, so art looks the same at every size it is drawn at.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "platform/Types.h"

namespace qm {

class Paint {
public:
    using Color = eng::Color;
    using Vec2 = eng::Vec2;

    /// What a shape is filled with: a flat colour, a linear gradient between two points or a
    /// radial gradient from a centre out to a radius (colours clamp beyond the ends).
    struct Brush {
        enum class Kind { Solid, Linear, Radial };
        Kind kind = Kind::Solid;
        Color a{1, 1, 1, 1}, b{1, 1, 1, 1};
        Vec2 p0, p1;
        float radius = 1;
        /// A flat colour.
        static Brush Solid(Color c);
        /// `ca` at `from` to `cb` at `to`, constant across the perpendicular.
        static Brush Linear(Vec2 from, Color ca, Vec2 to, Color cb);
        /// `inner` at `centre` to `outer` at distance `r` (> 0) and beyond.
        static Brush Radial(Vec2 centre, float r, Color inner, Color outer);
        /// The brush's colour at a pixel position.
        Color At(float x, float y) const;
    };

    /// How a shape meets what is already drawn.
    enum class Blend {
        Over,   ///< normal painting
        Erase,  ///< cuts the shape's coverage out of the alpha (holes, cut-outs)
        Add,    ///< adds light (glows), alpha grows like Over
    };

    /// Paints into `target`, which must outlive the painter.
    explicit Paint(plat::Bitmap& target);

    plat::Bitmap& bitmap() { return m_B; }
    int Width() const { return m_B.width; }
    int Height() const { return m_B.height; }

    /// Blend mode of the following operations (Over by default).
    void SetBlend(Blend b) { m_Blend = b; }
    /// Multiplies the alpha of the following operations (0..1).
    void SetOpacity(float a) { m_Opacity = eng::Clamp(a, 0, 1); }
    /// Limits the following operations to rows y0..y1 − 1 (clamped to the bitmap): painters on
    /// disjoint rows of one bitmap can draw at the same time, each giving its rows' pixels.
    void SetRows(int y0, int y1) {
        m_Row0 = y0 > 0 ? y0 : 0;
        m_Row1 = y1 < m_B.height ? y1 : m_B.height;
    }
    /// Limits the following operations to columns x0..x1 − 1 (clamped to the bitmap), as
    /// SetRows does rows: a picture's left part can be painted alone, giving the same pixels there.
    void SetColumns(int x0, int x1) {
        m_Col0 = x0 > 0 ? x0 : 0;
        m_Col1 = x1 < m_B.width ? x1 : m_B.width;
    }
    /// The rows painted: FirstRow() .. EndRow() − 1.
    int FirstRow() const { return m_Row0; }
    int EndRow() const { return m_Row1; }

    /// Replaces every pixel (of the painted rows and columns) with `c` (no blending).
    void Clear(Color c);
    /// Fills the whole bitmap (its painted rows and columns) with a brush (blended).
    void FillAll(const Brush& brush);
    /// Axis-aligned rectangle; `r` is x, y, w, h in pixels.
    void FillRect(plat::RectF r, const Brush& brush);
    /// Rectangle with corner radius (clamped to half the shorter side).
    void FillRoundRect(plat::RectF r, float radius, const Brush& brush);
    /// Outline of a rounded rectangle, `width` pixels wide, centred on the rectangle's edge
    /// inset by half the width (so it stays inside `r`).
    void StrokeRoundRect(plat::RectF r, float radius, float width, const Brush& brush);
    /// Filled circle.
    void FillCircle(Vec2 c, float radius, const Brush& brush);
    /// Ring of `width` pixels centred on the circle of `radius`.
    void StrokeCircle(Vec2 c, float radius, float width, const Brush& brush);
    /// Arc of a ring with round caps, from `startDeg` sweeping `sweepDeg` clockwise on screen
    /// (0° points up). A sweep of 360 or more is a full ring.
    void StrokeArc(Vec2 c, float radius, float width, float startDeg, float sweepDeg, const Brush& brush);
    /// Straight stroke with round caps.
    void StrokeLine(Vec2 a, Vec2 b, float width, const Brush& brush);
    /// Connected strokes with round joins; `closed` joins the last point to the first.
    void StrokePolyline(const std::vector<Vec2>& pts, float width, const Brush& brush, bool closed = false);
    /// Simple polygon (even-odd rule), optionally with rounded corners of `round` pixels (the
    /// shape then grows by that much; shrink the points to compensate).
    void FillPolygon(const std::vector<Vec2>& pts, const Brush& brush, float round = 0);
    /// Star of `points` tips between radii `inner` and `outer`, first tip at `rotationDeg`
    /// clockwise from straight up, corners rounded by `round` pixels.
    void FillStar(Vec2 c, float outer, float inner, int points, float rotationDeg, const Brush& brush, float round = 0);
    /// The points of such a star, tips and valleys alternating (for outlines and tests).
    static std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float rotationDeg);
    /// A soft round light: `color` at the centre, fading smoothly to nothing at `radius`.
    void Glow(Vec2 c, float radius, Color color);
    /// A blurred rounded rectangle (drop shadows): full `color` well inside, fading over `blur`
    /// pixels around the edge.
    void SoftRoundRect(plat::RectF r, float radius, float blur, Color color);

    /// The general form behind every shape: `sdf` gives the signed distance in pixels from a
    /// pixel centre to the shape's edge (negative inside); pixels within `bounds` are covered
    /// by clamp(0.5 − d / feather) and painted with the brush. Feather 1 is a crisp edge.
    void FillDistance(plat::RectF bounds, const std::function<float(float x, float y)>& sdf, const Brush& brush,
                      float feather = 1);
    /// The same for any callable (inlined; what the shapes above use).
    template <class Sdf>
    void Fill(plat::RectF bounds, const Sdf& sdf, const Brush& brush, float feather = 1) {
        if (feather <= 0) feather = 1;
        int x0, y0, x1, y1;
        PixelSpan(bounds, x0, y0, x1, y1);
        const bool solid = brush.kind == Brush::Kind::Solid;
        const float inv = 1.f / feather;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                float cover = 0.5f - sdf(px, py) * inv;
                if (cover <= 0) continue;
                if (cover > 1) cover = 1;
                Plot(x, y, solid ? brush.a : brush.At(px, py), cover);
            }
    }
    /// Paints one pixel with `c` at coverage `cover` (0..1), honouring blend and opacity.
    void Plot(int x, int y, Color c, float cover);
    /// Reads a pixel as a colour (transparent black outside the bitmap).
    Color Get(int x, int y) const;

    // Signed distance helpers (pixels, negative inside), usable with FillDistance.
    static float SdRoundRect(float x, float y, plat::RectF r, float radius);
    static float SdCircle(float x, float y, Vec2 c, float radius);
    static float SdSegment(float x, float y, Vec2 a, Vec2 b);
    static float SdPolygon(float x, float y, const std::vector<Vec2>& pts);

    // Colour helpers.
    /// `c` mixed toward white by t (alpha kept).
    static Color Lighten(Color c, float t);
    /// `c` mixed toward black by t (alpha kept).
    static Color Darken(Color c, float t);
    /// `c` with alpha `a`.
    static Color WithAlpha(Color c, float a);

private:
    // The pixels [x0, x1) × [y0, y1) that `bounds` touches, inside the bitmap and the painted rows.
    void PixelSpan(plat::RectF bounds, int& x0, int& y0, int& x1, int& y1) const {
        x0 = bounds.x > 0 ? static_cast<int>(bounds.x) : 0;
        y0 = bounds.y > 0 ? static_cast<int>(bounds.y) : 0;
        x1 = static_cast<int>(bounds.x + bounds.w + 1);
        y1 = static_cast<int>(bounds.y + bounds.h + 1);
        if (x0 < m_Col0) x0 = m_Col0;
        if (x1 > m_Col1) x1 = m_Col1;
        if (y0 < m_Row0) y0 = m_Row0;
        if (y1 > m_Row1) y1 = m_Row1;
    }
    /// A shape convex in every row, for drawing by row spans: the rounded rectangle of centre
    /// (cx, cy), half sizes hw × hh and corner radius r (hw = hh = r is a circle). HalfWidth gives
    /// the half width of the row |y − cy| = dy of the points whose distance to the edge is at most
    /// t (negative inside), or −1 when the row has none.
    struct RowShape {
        double cx, cy, hw, hh, r;
        double HalfWidth(double dy, double t) const;
    };
    /// Fill over rows of `shape`: in each row, pixels farther out than distance `tOut` are
    /// skipped, pixels deeper than `tFull` are covered fully, pixels deeper than `tHole` (a
    /// ring's hole) are skipped, all without calling `sdf`; the rest are drawn as Fill draws
    /// them. Thresholds above `kNone` are unused. Gives the same pixels as Fill when the
    /// thresholds hold for `sdf` (a safety margin is added).
    static constexpr double kNone = 1e30;
    template <class Sdf>
    void FillRows(plat::RectF bounds, const Sdf& sdf, const RowShape& shape, double tOut, double tFull, double tHole,
                  const Brush& brush, float feather = 1);
    /// Pixels x0..x1 − 1 of row y at full coverage with the brush.
    void PlotRun(int x0, int x1, int y, const Brush& brush);

    plat::Bitmap& m_B;
    Blend m_Blend = Blend::Over;
    float m_Opacity = 1;
    int m_Row0 = 0, m_Row1 = 0;  // rows painted: m_Row0 .. m_Row1 − 1
    int m_Col0 = 0, m_Col1 = 0;  // columns painted: m_Col0 .. m_Col1 − 1
};

template <class Sdf>
void Paint::FillRows(plat::RectF bounds, const Sdf& sdf, const RowShape& shape, double tOut, double tFull, double tHole,
                     const Brush& brush, float feather) {
    if (feather <= 0) feather = 1;
    int x0, y0, x1, y1;
    PixelSpan(bounds, x0, y0, x1, y1);
    const bool solid = brush.kind == Brush::Kind::Solid;
    const float inv = 1.f / feather;
    // The margin covers float rounding in `sdf` (far below a hundredth of a pixel here).
    const double m = 0.05 + 1e-5 * (std::abs(shape.cx) + std::abs(shape.cy) + shape.hw + shape.hh);
    // Pixel columns whose centres x + 0.5 lie within `a` of the centre: [lo, hi).
    auto inner = [&](double a, int& lo, int& hi) {
        lo = static_cast<int>(std::ceil(shape.cx - a - 0.5));
        hi = static_cast<int>(std::floor(shape.cx + a - 0.5)) + 1;
    };
    for (int y = y0; y < y1; ++y) {
        const float py = y + 0.5f;
        const double dy = std::abs(static_cast<double>(py) - shape.cy);
        const double aOut = shape.HalfWidth(dy, tOut + m);
        if (aOut < 0) continue;
        int ox0 = static_cast<int>(std::floor(shape.cx - aOut - m - 0.5)), ox1 = static_cast<int>(std::ceil(shape.cx + aOut + m - 0.5)) + 1;
        if (ox0 < x0) ox0 = x0;
        if (ox1 > x1) ox1 = x1;
        int fx0 = 0, fx1 = 0, hx0 = 0, hx1 = 0;
        if (tFull < kNone) {
            const double a = shape.HalfWidth(dy, tFull - m) - m;
            if (a >= 0) inner(a, fx0, fx1);
        }
        if (tHole < kNone) {
            const double a = shape.HalfWidth(dy, tHole - m) - m;
            if (a >= 0) inner(a, hx0, hx1);
        }
        for (int x = ox0; x < ox1; ++x) {
            if (x >= hx0 && x < hx1) {
                x = hx1 - 1;
                continue;
            }
            if (x >= fx0 && x < fx1) {
                const int end = fx1 < ox1 ? fx1 : ox1;
                PlotRun(x, end, y, brush);
                x = end - 1;
                continue;
            }
            float px = x + 0.5f;
            float cover = 0.5f - sdf(px, py) * inv;
            if (cover <= 0) continue;
            if (cover > 1) cover = 1;
            Plot(x, y, solid ? brush.a : brush.At(px, py), cover);
        }
    }
}

}  // namespace qm
