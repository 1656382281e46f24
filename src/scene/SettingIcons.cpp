#include "scene/SettingIcons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "scene/Paint.h"

namespace qm {

namespace {

using Vec2 = eng::Vec2;
using Brush = Paint::Brush;

const eng::Color kFace = eng::Hex(0x3A4677);
const eng::Color kInkOn = eng::Hex(0xFFFFFF);
const eng::Color kInkOff = eng::Hex(0xA9B3D6);
const eng::Color kStrike = eng::Hex(0xE0565B);

// The icon is drawn in a 100 × 100 design box (y down) that covers the middle 60 % of the face.
struct Box {
    float x0, y0, s;  // pixel origin and pixels per design unit
    Vec2 operator()(float x, float y) const { return {x0 + x * s, y0 + y * s}; }
};

void Speaker(Paint& p, const Box& b, float w, const Brush& ink) {
    p.StrokePolyline({b(16, 39), b(31, 39), b(48, 23), b(48, 77), b(31, 61), b(16, 61)}, w, ink, true);
}

void Notes(Paint& p, const Box& b, float w, const Brush& ink) {
    // Two tilted heads, their stems and a heavy beam.
    for (Vec2 c : {b(32, 71), b(68, 63)}) {
        const float rx = 9.5f * b.s, ry = 7.f * b.s, t = 20.f * 3.14159265f / 180.f;
        const float cs = std::cos(t), sn = std::sin(t);
        p.FillDistance({c.x - rx - 2, c.y - rx - 2, 2 * rx + 4, 2 * rx + 4},
                       [=](float x, float y) {
                           const float dx = x - c.x, dy = y - c.y;
                           const float u = (dx * cs + dy * sn) / rx, v = (-dx * sn + dy * cs) / ry;
                           return (std::sqrt(u * u + v * v) - 1.f) * ry;
                       },
                       ink);
    }
    p.StrokeLine(b(40.5f, 68), b(40.5f, 27), w, ink);
    p.StrokeLine(b(76.5f, 60), b(76.5f, 19), w, ink);
    p.StrokeLine(b(40.5f, 27), b(76.5f, 19), w * 2.2f, ink);
}

void Bell(Paint& p, const Box& b, float w, const Brush& ink) {
    p.StrokeArc(b(50, 44), 20 * b.s, w, -90, 180, ink);  // the dome, left to right over the top
    p.StrokePolyline({b(30, 44), b(28, 63), b(20, 71), b(80, 71), b(72, 63), b(70, 44)}, w, ink);
    p.StrokeArc(b(50, 75), 7 * b.s, w, 90, 180, ink);  // the clapper below the rim
    p.StrokeLine(b(50, 24), b(50, 18), w, ink);
}

// A phone upright, with two short buzz marks on each side.
void Phone(Paint& p, const Box& b, float w, const Brush& ink) {
    p.StrokeRoundRect({b(35, 16).x, b(35, 16).y, 30 * b.s, 68 * b.s}, 7 * b.s, w, ink);
    p.StrokeLine(b(45, 73), b(55, 73), w, ink);
    for (float side : {-1.f, 1.f}) {
        p.StrokeLine(b(50 + side * 26, 37), b(50 + side * 26, 63), w, ink);
        p.StrokeLine(b(50 + side * 38, 43), b(50 + side * 38, 57), w, ink);
    }
}

}  // namespace

plat::Bitmap SettingIcons::Draw(int type, int sizePx) {
    plat::Bitmap bmp(std::max(1, sizePx), std::max(1, sizePx));
    if (type < 1 || type > 8 || sizePx < 8) return bmp;
    const bool on = type % 2 == 1;
    const float d = static_cast<float>(sizePx);
    const Vec2 c{d / 2, d / 2};
    const eng::Color face = on ? kFace : Paint::Darken(kFace, 0.35f);

    Paint p(bmp);
    p.FillCircle({c.x, c.y + d * 0.02f}, d / 2 - 1, Brush::Solid(Paint::Darken(face, 0.3f)));  // the rim below
    p.FillCircle({c.x, c.y - d * 0.01f}, d / 2 - 1 - d * 0.03f,
                 Brush::Linear({0, 0}, Paint::Lighten(face, 0.10f), {0, d}, Paint::Darken(face, 0.08f)));

    const float w = kStrokeReference * d / kReferenceSize;
    const Box box{d * 0.2f, d * 0.2f, d * 0.6f / 100.f};
    const Brush ink = Brush::Solid(on ? kInkOn : kInkOff);
    switch (type) {
        case 1:
        case 2:
            Speaker(p, box, w, ink);
            p.StrokeArc(box(50, 50), 13 * box.s, w, 42, 96, ink);
            p.StrokeArc(box(50, 50), 25 * box.s, w, 42, 96, ink);
            break;
        case 3:
        case 4: Notes(p, box, w, ink); break;
        case 5:
        case 6: Bell(p, box, w, ink); break;
        default: Phone(p, box, w, ink); break;
    }
    if (!on) {
        // The strike: a gap in the face's colour, then the red line.
        const Vec2 a{d * 0.27f, d * 0.27f}, e{d * 0.73f, d * 0.73f};
        p.StrokeLine(a, e, w * 3.f, Brush::Solid(face));
        p.StrokeLine(a, e, w, Brush::Solid(kStrike));
    }
    return bmp;
}

}  // namespace qm
