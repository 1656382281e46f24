/*
 * Builds the interface's pictures in memory from painted shapes. The picture functions each create
 * a bitmap, bind a Paint to it, lay shapes from back to front and return the bitmap by value;
 * nothing is kept between calls. Since Paint holds a reference, the bitmap must exist before its
 * painter and outlive it. Sizes and gradients are mostly fractions of the side, so the art keeps
 * its proportions at different sizes. IconBitmap and Toggle both draw through DrawIcon, while the
 * panel and its shadow share PanelBodySide so that their corners line up.
 */
#include "scene/InterfaceArt.h"

#include <algorithm>
#include <cmath>

#include "scene/Paint.h"

namespace qm::iart {

namespace {
using Brush = Paint::Brush;
using eng::Vec2;
constexpr float kPi = 3.14159265358979f;

// Zero and negative sizes become 1, so the sizes derived from the result never describe an empty
// or negative bitmap.
int AtLeast1(int v) { return v < 1 ? 1 : v; }

// A point of the unit box mapped into `box`.
Vec2 At(plat::RectF box, float u, float v) { return {box.x + u * box.w, box.y + v * box.h}; }

// A point on a circle: 0° up, clockwise on screen.
Vec2 Polar(Vec2 c, float r, float deg) {
    // Sine goes to x and negated cosine to y because y grows downward: 0° gives (0, -r), straight
    // up, and 90° gives (r, 0), to the right. This matches the angles StrokeArc takes, so a point
    // found here lands on an arc's end.
    float a = deg * kPi / 180.f;
    return {c.x + r * std::sin(a), c.y - r * std::cos(a)};
}

// An arrow head at `tip`, pointing along `dir` (unit), with arms of `len`.
void ArrowHead(Paint& p, Vec2 tip, Vec2 dir, float len, float stroke, const Brush& b) {
    const float spread = 0.62f;  // radians each side of the shaft
    for (float s : {-spread, spread}) {
        float cs = std::cos(s), sn = std::sin(s);
        // Turns `dir` by ±0.62 radians and negates it, so both arms run back from the tip. For dir
        // (1, 0) they point along about (-0.81, -0.58) and (-0.81, 0.58). A `dir` that is not of
        // unit length would scale the arms.
        Vec2 back{-(dir.x * cs - dir.y * sn), -(dir.x * sn + dir.y * cs)};
        p.StrokeLine(tip, tip + back * len, stroke, b);
    }
}
}  // namespace

// The 4 extra pixels leave a straight middle between the corners. Radius 10.5 rounds up to 11 and
// gives 26; slicing at 12 from each side leaves 2 pixels to stretch.
int PanelBodySide(float radius) { return 2 * static_cast<int>(std::ceil(radius)) + 4; }

// Radius and blur are rounded up separately: 10.5 and 4.5 give 26 + 2·5 = 36.
int PanelShadowSide(float radius, float blur) { return PanelBodySide(radius) + 2 * static_cast<int>(std::ceil(blur)); }

plat::Bitmap PanelBody(float radius) {
    const int side = PanelBodySide(radius);
    plat::Bitmap bmp(side, side);
    Paint p(bmp);
    plat::RectF r{0, 0, static_cast<float>(side), static_cast<float>(side)};
    p.FillRoundRect(r, radius, Brush::Solid(color::kPanel));
    // The rim is drawn after the fill and stays inside `r`, so the bitmap's edge does not cut it.
    // It is 1 pixel wide up to radius 24, then grows: radius 48 gives 2.
    p.StrokeRoundRect(r, radius, std::max(1.f, radius / 24.f), Brush::Solid(color::kPanelEdge));
    return bmp;
}

plat::Bitmap PanelShadow(float radius, float blur) {
    // Must round as PanelShadowSide does: the margin m on both sides plus `inner` then equals
    // `side`, which centres the shape and leaves room for the fade outside it.
    const int m = static_cast<int>(std::ceil(blur));
    const int inner = PanelBodySide(radius);
    const int side = PanelShadowSide(radius, blur);
    plat::Bitmap bmp(side, side);
    Paint p(bmp);
    p.SoftRoundRect({static_cast<float>(m), static_cast<float>(m), static_cast<float>(inner), static_cast<float>(inner)}, radius, blur,
                    eng::Color{0, 0, 0, 0.55f});
    return bmp;
}

plat::Bitmap Pill(int h, eng::Color base) {
    h = AtLeast1(h);
    // The two round ends take h / 2 each, leaving 4 columns in the middle that can be stretched.
    const int w = h + 4;
    plat::Bitmap bmp(w, h);
    Paint p(bmp);
    float fh = static_cast<float>(h);
    plat::RectF r{0, 0, static_cast<float>(w), fh};
    // A darker lip along the bottom, the face above it, and a soft light on the upper half.
    p.FillRoundRect(r, fh / 2, Brush::Solid(Paint::Darken(base, 0.28f)));
    // Height 50 gives a lip of 3 pixels; heights up to 16 get the minimum of 1.
    float lip = std::max(1.f, fh * 0.06f);
    // The face starts at the top and is shorter by `lip`, so the darker pill beneath stays visible
    // only along the bottom. Gradient points are bitmap coordinates, not relative to the shape
    // being filled.
    p.FillRoundRect({0, 0, r.w, fh - lip}, (fh - lip) / 2,
                    Brush::Linear({0, 0}, Paint::Lighten(base, 0.10f), {0, fh}, Paint::Darken(base, 0.06f)));
    // The light fades to zero alpha exactly where its shape ends, 0.08 + 0.34 = 0.42 of the
    // height, so no lower edge shows. At height 50 it covers rows 4 to 21.
    p.FillRoundRect({fh * 0.25f, fh * 0.08f, r.w - fh * 0.5f, fh * 0.34f}, fh * 0.17f,
                    Brush::Linear({0, fh * 0.08f}, eng::Color{1, 1, 1, 0.11f}, {0, fh * 0.42f}, eng::Color{1, 1, 1, 0}));
    return bmp;
}

plat::Bitmap RoundRect(int w, int h, float radius, eng::Color c) {
    plat::Bitmap bmp(AtLeast1(w), AtLeast1(h));
    Paint p(bmp);
    // Reads the size back from the bitmap, so the shape fits the sides after clamping.
    // FillRoundRect limits the radius to half the shorter side, so a large radius gives a capsule.
    p.FillRoundRect({0, 0, static_cast<float>(bmp.width), static_cast<float>(bmp.height)}, radius, Brush::Solid(c));
    return bmp;
}

// Points are fractions of the box, but radii scale with its width alone, so a box that is not
// square distorts the joins between arcs and lines. `stroke` is in pixels and does not follow the
// box. Shapes are blended one after another, so a translucent `c` comes out denser where they
// overlap. The painter's blend mode and opacity apply and are left unchanged.
void DrawIcon(Paint& p, Icon icon, plat::RectF box, float stroke, eng::Color c) {
    const Brush b = Brush::Solid(c);
    const Vec2 mid = At(box, 0.5f, 0.5f);
    const float s = box.w;
    switch (icon) {
        case Icon::Play:
            // The rounding grows the triangle outward by 0.6 of a stroke beyond these points.
            p.FillPolygon({At(box, 0.34f, 0.24f), At(box, 0.34f, 0.76f), At(box, 0.78f, 0.5f)}, b, stroke * 0.6f);
            break;
        case Icon::Retry: {
            // The arc runs from 50° to 335°, leaving a 75° gap at the top right for the arrow
            // head.
            float r = s * 0.28f, start = 50.f, sweep = 285.f;
            p.StrokeArc(mid, r, stroke, start, sweep, b);
            float end = (start + sweep) * kPi / 180.f;
            Vec2 tip = Polar(mid, r, start + sweep);
            // Moving clockwise, the tangent of (sin a, -cos a) is (cos a, sin a), already of unit
            // length. At 335° it is about (0.91, -0.42), so the arrow points right and slightly
            // up, into the gap.
            ArrowHead(p, tip, {std::cos(end), std::sin(end)}, s * 0.16f, stroke, b);
            break;
        }
        case Icon::Gear: {
            p.StrokeCircle(mid, s * 0.22f, stroke, b);
            p.StrokeCircle(mid, s * 0.08f, stroke * 0.9f, b);
            for (int i = 0; i < 8; ++i) {
                float a = i * 45.f;
                // Teeth start just outside the ring's centre line (0.24 against 0.22), so their
                // round caps merge with the ring instead of showing inside it.
                p.StrokeLine(Polar(mid, s * 0.24f, a), Polar(mid, s * 0.38f, a), stroke * 1.6f, b);
            }
            break;
        }
        case Icon::Sound: {
            p.StrokePolyline({At(box, 0.16f, 0.40f), At(box, 0.30f, 0.40f), At(box, 0.50f, 0.22f), At(box, 0.50f, 0.78f),
                              At(box, 0.30f, 0.60f), At(box, 0.16f, 0.60f)},
                             stroke, b, true);
            Vec2 c0 = At(box, 0.52f, 0.5f);
            // Both waves are centred on 90°, facing right: 50 + 80 / 2 and 45 + 90 / 2.
            p.StrokeArc(c0, s * 0.13f, stroke, 50, 80, b);
            p.StrokeArc(c0, s * 0.26f, stroke, 45, 90, b);
            break;
        }
        case Icon::Music: {
            p.FillCircle(At(box, 0.33f, 0.72f), s * 0.09f, b);
            p.FillCircle(At(box, 0.69f, 0.64f), s * 0.09f, b);
            // Each stem stands 0.08 right of its head's centre, inside the 0.09 radius, so the two
            // touch. The beam rises by 0.08, the same as the heads.
            p.StrokeLine(At(box, 0.41f, 0.72f), At(box, 0.41f, 0.28f), stroke, b);
            p.StrokeLine(At(box, 0.77f, 0.64f), At(box, 0.77f, 0.20f), stroke, b);
            p.StrokeLine(At(box, 0.41f, 0.28f), At(box, 0.77f, 0.20f), stroke * 1.8f, b);
            break;
        }
        case Icon::Bell: {
            Vec2 top = At(box, 0.5f, 0.44f);
            float r = s * 0.19f;
            // Sweeps from the left over the top to the right, ending at x = 0.5 ± 0.19. The sides
            // below start at those points, 0.31 and 0.69, so radius and sides must change
            // together.
            p.StrokeArc(top, r, stroke, 270, 180, b);
            p.StrokeLine(At(box, 0.31f, 0.44f), At(box, 0.27f, 0.66f), stroke, b);
            p.StrokeLine(At(box, 0.69f, 0.44f), At(box, 0.73f, 0.66f), stroke, b);
            p.StrokeLine(At(box, 0.19f, 0.68f), At(box, 0.81f, 0.68f), stroke, b);
            // Starts at the right and passes through the bottom, which leaves only the lower half
            // of the circle.
            p.StrokeArc(At(box, 0.5f, 0.72f), s * 0.07f, stroke, 90, 180, b);
            p.StrokeLine(At(box, 0.5f, 0.19f), At(box, 0.5f, 0.24f), stroke, b);
            break;
        }
        case Icon::Bulb: {
            // The glass open at the bottom, its neck, and the two rings of the cap.
            const float r = s * 0.22f;
            Vec2 glass = At(box, 0.5f, 0.40f);
            p.StrokeArc(glass, r, stroke, 230, 260, b);
            // The arc covers 230° to 490°, that is 130°, open for 100° at the bottom. Its ends lie
            // at sin 130° = 0.766 across and -cos 130° = 0.643 down, the factors used here;
            // changing the sweep means changing them too.
            p.StrokeLine({glass.x + r * 0.766f, glass.y + r * 0.643f}, At(box, 0.60f, 0.70f), stroke, b);
            p.StrokeLine({glass.x - r * 0.766f, glass.y + r * 0.643f}, At(box, 0.40f, 0.70f), stroke, b);
            p.StrokeLine(At(box, 0.39f, 0.72f), At(box, 0.61f, 0.72f), stroke, b);
            p.StrokeLine(At(box, 0.43f, 0.81f), At(box, 0.57f, 0.81f), stroke, b);
            break;
        }
        case Icon::Star:
            // The centre sits below the middle because a five-pointed star reaches less far down
            // than up: 0.36 · cos 36° is about 0.29, so it spans 0.17 to 0.82.
            p.StrokePolyline(Paint::StarPoints(At(box, 0.5f, 0.53f), s * 0.36f, s * 0.16f, 5, 0), stroke, b, true);
            break;
        case Icon::Share: {
            Vec2 a = At(box, 0.70f, 0.26f), m = At(box, 0.30f, 0.50f), z = At(box, 0.70f, 0.74f);
            float r = s * 0.09f;
            p.StrokeLine(m, a, stroke, b);
            p.StrokeLine(m, z, stroke, b);
            // Painted after the lines, so the discs cover their ends.
            for (Vec2 q : {a, m, z}) p.FillCircle(q, r, b);
            break;
        }
        case Icon::Video:
            p.StrokeRoundRect({box.x + 0.12f * s, box.y + 0.30f * s, 0.50f * s, 0.40f * s}, s * 0.08f, stroke, b);
            p.FillPolygon({At(box, 0.66f, 0.50f), At(box, 0.88f, 0.34f), At(box, 0.88f, 0.66f)}, b, stroke * 0.4f);
            break;
        case Icon::Close:
            p.StrokeLine(At(box, 0.3f, 0.3f), At(box, 0.7f, 0.7f), stroke, b);
            p.StrokeLine(At(box, 0.7f, 0.3f), At(box, 0.3f, 0.7f), stroke, b);
            break;
        case Icon::Crown:
            p.StrokePolyline({At(box, 0.2f, 0.70f), At(box, 0.2f, 0.34f), At(box, 0.37f, 0.52f), At(box, 0.5f, 0.28f),
                              At(box, 0.63f, 0.52f), At(box, 0.8f, 0.34f), At(box, 0.8f, 0.70f)},
                             stroke, b, true);
            break;
        case Icon::Power:
            // Runs from 40° to 320°, leaving 80° open around the top for the bar.
            p.StrokeArc(mid, s * 0.28f, stroke, 40, 280, b);
            p.StrokeLine(At(box, 0.5f, 0.16f), At(box, 0.5f, 0.46f), stroke, b);
            break;
        case Icon::Spark:
            p.FillStar(mid, s * 0.42f, s * 0.11f, 4, 0, b, stroke * 0.3f);
            break;
        case Icon::Quest:
            for (int i = 0; i < 3; ++i) {
                float y = 0.3f + 0.2f * i;
                p.FillCircle(At(box, 0.24f, y), s * 0.05f, b);
                p.StrokeLine(At(box, 0.38f, y), At(box, 0.78f, y), stroke, b);
            }
            break;
        case Icon::Chart:
            p.StrokeLine(At(box, 0.18f, 0.80f), At(box, 0.82f, 0.80f), stroke, b);
            // The columns stop at 0.72, above the base line at 0.80, to leave room for their round
            // caps.
            p.StrokeLine(At(box, 0.30f, 0.72f), At(box, 0.30f, 0.52f), stroke * 1.5f, b);
            p.StrokeLine(At(box, 0.50f, 0.72f), At(box, 0.50f, 0.24f), stroke * 1.5f, b);
            p.StrokeLine(At(box, 0.70f, 0.72f), At(box, 0.70f, 0.40f), stroke * 1.5f, b);
            break;
        case Icon::Calendar:
            // A page with its two rings on top, the header line, and the day marked.
            p.StrokeRoundRect({box.x + 0.20f * s, box.y + 0.26f * s, 0.60f * s, 0.54f * s}, s * 0.08f, stroke, b);
            p.StrokeLine(At(box, 0.20f, 0.42f), At(box, 0.80f, 0.42f), stroke, b);
            p.StrokeLine(At(box, 0.36f, 0.18f), At(box, 0.36f, 0.32f), stroke, b);
            p.StrokeLine(At(box, 0.64f, 0.18f), At(box, 0.64f, 0.32f), stroke, b);
            p.FillRoundRect({box.x + 0.52f * s, box.y + 0.54f * s, 0.16f * s, 0.14f * s}, s * 0.03f, b);
            break;
        case Icon::Home:
            // A roof over a house with its door.
            p.StrokePolyline({At(box, 0.18f, 0.50f), At(box, 0.50f, 0.22f), At(box, 0.82f, 0.50f)}, stroke, b);
            // Left open at the top: the walls start at 0.44, just under the roof, which passes x =
            // 0.28 at about 0.41.
            p.StrokePolyline({At(box, 0.28f, 0.44f), At(box, 0.28f, 0.80f), At(box, 0.72f, 0.80f), At(box, 0.72f, 0.44f)},
                             stroke, b);
            p.StrokePolyline({At(box, 0.43f, 0.80f), At(box, 0.43f, 0.60f), At(box, 0.57f, 0.60f), At(box, 0.57f, 0.80f)},
                             stroke, b);
            break;
    }
}

plat::Bitmap Bar(int w, int h, eng::Color c, bool striped) {
    plat::Bitmap bmp(AtLeast1(w), AtLeast1(h));
    Paint p(bmp);
    const float fw = static_cast<float>(bmp.width), fh = static_cast<float>(bmp.height);
    // Square-cornered, so it stretches to any height unchanged.
    p.FillRect({0, 0, fw, fh}, Brush::Solid(c));
    if (striped) {
        const eng::Color dark{c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1};
        const float step = std::max(3.f, fw * 0.7f);
        // Each stripe rises at 45° from the left edge to the right edge. Starting at -fw makes the
        // first one pass through the top left corner, so that corner is not left bare. Width 20
        // gives stripes 4.2 thick every 14 pixels; the minimum step of 3 keeps narrow bars from
        // closing up and the loop advancing.
        for (float y = -fw; y < fh + fw; y += step)
            p.StrokeLine({0, y + fw}, {fw, y}, std::max(1.f, step * 0.3f), Brush::Solid(dark));
    }
    return bmp;
}

plat::Bitmap IconBitmap(Icon icon, int size, float stroke, eng::Color c) {
    size = AtLeast1(size);
    plat::Bitmap bmp(size, size);
    Paint p(bmp);
    DrawIcon(p, icon, {0, 0, static_cast<float>(size), static_cast<float>(size)}, stroke, c);
    return bmp;
}

plat::Bitmap Toggle(Icon icon, bool on, int d, float stroke) {
    d = AtLeast1(d);
    plat::Bitmap bmp(d, d);
    Paint p(bmp);
    float fd = static_cast<float>(d);
    Vec2 c{fd / 2, fd / 2};
    eng::Color face = on ? color::kSecondary : Paint::Darken(color::kSecondary, 0.35f);
    p.FillCircle({c.x, c.y + fd * 0.02f}, fd / 2 - 1, Brush::Solid(Paint::Darken(face, 0.3f)));
    // The smaller radius and the upward shift make both discs start at the same height, 0.02 · d +
    // 1, so the darker one shows mainly below as a lip.
    p.FillCircle({c.x, c.y - fd * 0.01f}, fd / 2 - 1 - fd * 0.03f,
                 Brush::Linear({0, 0}, Paint::Lighten(face, 0.10f), {0, fd}, Paint::Darken(face, 0.08f)));
    eng::Color ink = on ? color::kText : color::kTextSecondary;
    plat::RectF box{fd * 0.2f, fd * 0.2f, fd * 0.6f, fd * 0.6f};
    DrawIcon(p, icon, box, stroke, ink);
    if (!on) {
        // The strike: a gap in the face's colour, then the line itself.
        Vec2 a{fd * 0.27f, fd * 0.27f}, b{fd * 0.73f, fd * 0.73f};
        // Three strokes wide under a line of one, so a stroke's width of face colour separates the
        // strike from the icon on each side. Both must follow DrawIcon to cover it. Darkening by 0
        // leaves the colour as it is.
        p.StrokeLine(a, b, stroke * 3.f, Brush::Solid(Paint::Darken(face, 0.0f)));
        p.StrokeLine(a, b, stroke, Brush::Solid(color::kDanger));
    }
    return bmp;
}

plat::Bitmap StarBitmap(int size, eng::Color c, bool glow) {
    size = AtLeast1(size);
    plat::Bitmap bmp(size, size);
    Paint p(bmp);
    float fs = static_cast<float>(size);
    Vec2 mid{fs / 2, fs * 0.52f};
    if (glow) p.Glow({fs / 2, fs / 2}, fs / 2, Paint::WithAlpha(c, 0.45f));
    // With a glow the star shrinks to leave room for the light around it. Without one, the top tip
    // lies at 0.52 - 0.47 = 0.05 of the size, and the 0.02 of rounding still fits inside the
    // bitmap.
    float outer = glow ? fs * 0.34f : fs * 0.47f;
    p.FillStar(mid, outer, outer * 0.48f, 5, 0,
               Brush::Linear({0, mid.y - outer}, Paint::Lighten(c, 0.25f), {0, mid.y + outer}, Paint::Darken(c, 0.12f)),
               fs * 0.02f);
    return bmp;
}

plat::Bitmap CrownBitmap(int size) {
    size = AtLeast1(size);
    plat::Bitmap bmp(size, size);
    Paint p(bmp);
    plat::RectF box{0, 0, static_cast<float>(size), static_cast<float>(size)};
    // The rounding adds 0.03 of the size on all sides, so the outermost points at 0.12 and 0.88
    // reach 0.09 and 0.91.
    p.FillPolygon({At(box, 0.14f, 0.76f), At(box, 0.12f, 0.32f), At(box, 0.34f, 0.52f), At(box, 0.5f, 0.22f),
                   At(box, 0.66f, 0.52f), At(box, 0.88f, 0.32f), At(box, 0.86f, 0.76f)},
                  Brush::Linear({0, box.h * 0.2f}, Paint::Lighten(color::kGold, 0.2f), {0, box.h * 0.8f}, Paint::Darken(color::kGold, 0.1f)),
                  size * 0.03f);
    return bmp;
}

plat::Bitmap Spinner(int d, float stroke) {
    d = AtLeast1(d);
    plat::Bitmap bmp(d, d);
    Paint p(bmp);
    float fd = static_cast<float>(d);
    Vec2 c{fd / 2, fd / 2};
    // Leaves half a stroke free outside the ring: d = 48 and stroke 4 give r = 20 and an outer
    // edge at 22 of 24. The ring is centred, so turning the picture does not make it wobble.
    // `stroke` must stay below d / 2 for a positive radius.
    float r = fd / 2 - stroke;
    p.StrokeCircle(c, r, stroke, Brush::Solid(Paint::WithAlpha(color::kTextSecondary, 0.25f)));
    p.StrokeArc(c, r, stroke, 0, 100, Brush::Solid(color::kMain));
    return bmp;
}

plat::Bitmap MagicBlock(int size) {
    size = AtLeast1(size);
    plat::Bitmap bmp(size, size);
    Paint p(bmp);
    float fs = static_cast<float>(size);
    eng::Color violet = eng::Hex(0x5B2A86);
    p.Glow({fs / 2, fs / 2}, fs / 2, eng::Color{0.62f, 0.40f, 0.95f, 0.35f});
    plat::RectF block{fs * 0.2f, fs * 0.2f, fs * 0.6f, fs * 0.6f};
    p.FillRoundRect(block, fs * 0.11f, Brush::Solid(Paint::Darken(violet, 0.3f)));
    // The face is smaller only on the right and bottom, where the darker block shows as an edge
    // 0.02 of the size wide. The gradient reaches plain violet at 60% of the block and stays so
    // beyond.
    p.FillRoundRect({block.x, block.y, block.w - fs * 0.02f, block.h - fs * 0.02f}, fs * 0.1f,
                    Brush::Linear({block.x, block.y}, Paint::Lighten(violet, 0.35f), {block.x + block.w * 0.6f, block.y + block.h * 0.6f}, violet));
    p.StrokeRoundRect(block, fs * 0.11f, std::max(1.f, fs * 0.01f), Brush::Solid(eng::Color{1, 1, 1, 0.25f}));
    p.FillStar({fs / 2, fs / 2}, fs * 0.2f, fs * 0.05f, 4, 0, Brush::Solid(color::kText), fs * 0.01f);
    return bmp;
}

plat::Bitmap GlowBitmap(int size, eng::Color c) {
    size = AtLeast1(size);
    plat::Bitmap bmp(size, size);
    Paint p(bmp);
    // The radius is half the side, so the light reaches zero at the middle of each edge and the
    // corners stay unpainted. Dividing as float keeps odd sizes centred: 5 gives 2.5.
    p.Glow({size / 2.f, size / 2.f}, size / 2.f, c);
    return bmp;
}

}  // namespace qm::iart
