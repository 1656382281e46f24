#include <gtest/gtest.h>

#include "scene/Paint.h"

namespace {

using qm::Paint;

float Alpha(const plat::Bitmap& b, int x, int y) { return b.At(x, y)[3] / 255.f; }

// Shapes cover what lies inside them, leave what lies outside, and have a soft edge of about one
// pixel (anti-aliasing) rather than a hard step.
TEST(Paint, ShapesCoverInsideAndSoftenTheEdge) {
    plat::Bitmap b(40, 40);
    Paint p(b);
    p.FillCircle({20.5f, 20.5f}, 10, Paint::Brush::Solid(eng::Hex(0xFF0000)));
    EXPECT_FLOAT_EQ(Alpha(b, 20, 20), 1.f);
    EXPECT_FLOAT_EQ(Alpha(b, 2, 2), 0.f);
    EXPECT_EQ(b.At(20, 20)[0], 255);
    EXPECT_EQ(b.At(20, 20)[1], 0);
    // Pixel centres 9, 10 and 11 px from the centre: inside, half on the rim, outside.
    EXPECT_FLOAT_EQ(Alpha(b, 29, 20), 1.f);
    EXPECT_NEAR(Alpha(b, 30, 20), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(Alpha(b, 31, 20), 0.f);
}

TEST(Paint, RoundRectCornersAreCutAndStrokesAreHollow) {
    plat::Bitmap b(50, 50);
    Paint p(b);
    p.FillRoundRect({0, 0, 50, 50}, 12, Paint::Brush::Solid(eng::Hex(0x00FF00)));
    EXPECT_FLOAT_EQ(Alpha(b, 0, 0), 0.f);     // the corner is rounded away
    EXPECT_FLOAT_EQ(Alpha(b, 25, 0), 1.f);    // the middle of the top edge is in
    EXPECT_FLOAT_EQ(Alpha(b, 12, 12), 1.f);

    plat::Bitmap s(50, 50);
    Paint q(s);
    q.StrokeRoundRect({0, 0, 50, 50}, 12, 4, Paint::Brush::Solid(eng::Hex(0xFFFFFF)));
    EXPECT_FLOAT_EQ(Alpha(s, 25, 1), 1.f);    // on the outline
    EXPECT_FLOAT_EQ(Alpha(s, 25, 25), 0.f);   // hollow inside
    EXPECT_FLOAT_EQ(Alpha(s, 0, 0), 0.f);
}

TEST(Paint, BrushesBlendAndGradientsRunBetweenTheirEnds) {
    auto lin = Paint::Brush::Linear({0, 0}, eng::Hex(0x000000), {0, 100}, eng::Hex(0xFFFFFF));
    EXPECT_NEAR(lin.At(7, 0).r, 0.f, 1e-6);
    EXPECT_NEAR(lin.At(7, 50).r, 0.5f, 1e-6);
    EXPECT_NEAR(lin.At(7, 150).r, 1.f, 1e-6);  // clamps past the end
    auto rad = Paint::Brush::Radial({10, 10}, 10, eng::Hex(0xFFFFFF), eng::Hex(0x000000));
    EXPECT_NEAR(rad.At(10, 10).g, 1.f, 1e-6);
    EXPECT_NEAR(rad.At(15, 10).g, 0.5f, 1e-6);

    // Half-transparent white over opaque black is mid grey, opaque.
    plat::Bitmap b(4, 4);
    Paint p(b);
    p.Clear(eng::Hex(0x000000));
    p.FillRect({0, 0, 4, 4}, Paint::Brush::Solid(eng::Hex(0xFFFFFF, 0.5f)));
    EXPECT_NEAR(b.At(1, 1)[0], 128, 1);
    EXPECT_EQ(b.At(1, 1)[3], 255);
    // Erase cuts alpha out.
    p.SetBlend(Paint::Blend::Erase);
    p.FillRect({0, 0, 2, 4}, Paint::Brush::Solid(eng::Hex(0xFFFFFF)));
    EXPECT_EQ(b.At(0, 0)[3], 0);
    EXPECT_EQ(b.At(3, 0)[3], 255);
}

TEST(Paint, StarHasTipsAndValleys) {
    auto pts = Paint::StarPoints({50, 50}, 40, 16, 5, 0);
    ASSERT_EQ(pts.size(), 10u);
    EXPECT_NEAR(pts[0].x, 50, 1e-4);  // first tip straight up
    EXPECT_NEAR(pts[0].y, 10, 1e-4);
    plat::Bitmap b(100, 100);
    Paint p(b);
    p.FillStar({50, 50}, 40, 16, 5, 0, Paint::Brush::Solid(eng::Hex(0xFFF4C2)));
    EXPECT_FLOAT_EQ(Alpha(b, 50, 50), 1.f);  // centre
    EXPECT_FLOAT_EQ(Alpha(b, 49, 19), 1.f);  // inside the top tip
    // Between the top tip and the right one (at 72°), just outside the valley at 36°.
    EXPECT_FLOAT_EQ(Alpha(b, 50 + 25, 50 - 34), 0.f);
}

TEST(Paint, ArcCoversOnlyItsSweep) {
    plat::Bitmap b(100, 100);
    Paint p(b);
    p.StrokeArc({50, 50}, 40, 8, 0, 90, Paint::Brush::Solid(eng::Hex(0xFFFFFF)));  // top → right
    EXPECT_FLOAT_EQ(Alpha(b, 78, 21), 1.f);  // at 45°
    EXPECT_FLOAT_EQ(Alpha(b, 21, 78), 0.f);  // at 225°
    EXPECT_FLOAT_EQ(Alpha(b, 50, 50), 0.f);
}

}  // namespace
