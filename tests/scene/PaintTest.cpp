#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "scene/GameArt.h"
#include "scene/Paint.h"

namespace {

using qm::Paint;

// Reads the fourth byte of the pixel as 0 to 1. Full and empty coverage come out as exactly 1 and
// 0, so they can be compared without a tolerance.
float Alpha(const plat::Bitmap& b, int x, int y) { return b.At(x, y)[3] / 255.f; }

// Shapes cover what lies inside them, leave what lies outside, and have a soft edge of about one
// pixel (anti-aliasing) rather than a hard step.
TEST(Paint, ShapesCoverInsideAndSoftenTheEdge) {
    plat::Bitmap b(40, 40);
    Paint p(b);
    // Pixel (20, 20) has its centre at (20.5, 20.5), so the circle is centred on a pixel and the
    // distances to its neighbours in the row are whole numbers.
    p.FillCircle({20.5f, 20.5f}, 10, Paint::Brush::Solid(eng::Hex(0xFF0000)));
    EXPECT_FLOAT_EQ(Alpha(b, 20, 20), 1.f);
    EXPECT_FLOAT_EQ(Alpha(b, 2, 2), 0.f);
    EXPECT_EQ(b.At(20, 20)[0], 255);
    EXPECT_EQ(b.At(20, 20)[1], 0);
    // Pixel centres 9, 10 and 11 px from the centre: inside, half on the rim, outside.
    EXPECT_FLOAT_EQ(Alpha(b, 29, 20), 1.f);
    // A byte cannot hold exactly one half: 127 gives 0.498 and 128 gives 0.502, hence the
    // tolerance.
    EXPECT_NEAR(Alpha(b, 30, 20), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(Alpha(b, 31, 20), 0.f);
}

TEST(Paint, RoundRectCornersAreCutAndStrokesAreHollow) {
    plat::Bitmap b(50, 50);
    Paint p(b);
    p.FillRoundRect({0, 0, 50, 50}, 12, Paint::Brush::Solid(eng::Hex(0x00FF00)));
    EXPECT_FLOAT_EQ(Alpha(b, 0, 0), 0.f);     // the corner is rounded away
    // The centre of this pixel is half a pixel inside the edge, distance -0.5, which is just
    // enough for full coverage.
    EXPECT_FLOAT_EQ(Alpha(b, 25, 0), 1.f);    // the middle of the top edge is in
    EXPECT_FLOAT_EQ(Alpha(b, 12, 12), 1.f);

    plat::Bitmap s(50, 50);
    Paint q(s);
    q.StrokeRoundRect({0, 0, 50, 50}, 12, 4, Paint::Brush::Solid(eng::Hex(0xFFFFFF)));
    // The 4 px stroke lies wholly inside the rectangle, from y = 0 to 4 at the top edge, and this
    // pixel's centre is at 1.5.
    EXPECT_FLOAT_EQ(Alpha(s, 25, 1), 1.f);    // on the outline
    EXPECT_FLOAT_EQ(Alpha(s, 25, 25), 0.f);   // hollow inside
    EXPECT_FLOAT_EQ(Alpha(s, 0, 0), 0.f);
}

TEST(Paint, BrushesBlendAndGradientsRunBetweenTheirEnds) {
    auto lin = Paint::Brush::Linear({0, 0}, eng::Hex(0x000000), {0, 100}, eng::Hex(0xFFFFFF));
    // The gradient runs straight down, so the x of 7 has no influence.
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
    // Half of 255 is 127.5, so either rounding is accepted.
    EXPECT_NEAR(b.At(1, 1)[0], 128, 1);
    EXPECT_EQ(b.At(1, 1)[3], 255);
    // Erase cuts alpha out.
    p.SetBlend(Paint::Blend::Erase);
    // Erase goes by the brush's alpha, here full. The rectangle covers columns 0 and 1 only, so
    // column 3 keeps its alpha.
    p.FillRect({0, 0, 2, 4}, Paint::Brush::Solid(eng::Hex(0xFFFFFF)));
    EXPECT_EQ(b.At(0, 0)[3], 0);
    EXPECT_EQ(b.At(3, 0)[3], 255);
}

TEST(Paint, StarHasTipsAndValleys) {
    // Five tips and five valleys alternate every 36°, which makes ten points. The y axis points
    // down, so the first tip is at 50 - 40 = 10.
    auto pts = Paint::StarPoints({50, 50}, 40, 16, 5, 0);
    ASSERT_EQ(pts.size(), 10u);
    EXPECT_NEAR(pts[0].x, 50, 1e-4);  // first tip straight up
    EXPECT_NEAR(pts[0].y, 10, 1e-4);
    plat::Bitmap b(100, 100);
    Paint p(b);
    p.FillStar({50, 50}, 40, 16, 5, 0, Paint::Brush::Solid(eng::Hex(0xFFF4C2)));
    EXPECT_FLOAT_EQ(Alpha(b, 50, 50), 1.f);  // centre
    // This pixel's centre is 30.5 px above the star's centre, where the tip is about 6.6 px wide,
    // and only half a pixel off its axis.
    EXPECT_FLOAT_EQ(Alpha(b, 49, 19), 1.f);  // inside the top tip
    // Between the top tip and the right one (at 72°), just outside the valley at 36°.
    EXPECT_FLOAT_EQ(Alpha(b, 50 + 25, 50 - 34), 0.f);
}

TEST(Paint, ArcCoversOnlyItsSweep) {
    plat::Bitmap b(100, 100);
    Paint p(b);
    p.StrokeArc({50, 50}, 40, 8, 0, 90, Paint::Brush::Solid(eng::Hex(0xFFFFFF)));  // top → right
    // The pixel's centre is 28.5 px right and 28.5 px up, about 40.3 px from the middle and so
    // within the band from 36 to 44. The next probe mirrors it through the centre: same distance,
    // but outside the sweep.
    EXPECT_FLOAT_EQ(Alpha(b, 78, 21), 1.f);  // at 45°
    EXPECT_FLOAT_EQ(Alpha(b, 21, 78), 0.f);  // at 225°
    EXPECT_FLOAT_EQ(Alpha(b, 50, 50), 0.f);
}


// The shapes skip the rows' outside and fill their inside without measuring each pixel; every
// pixel must still come out as the plain per-pixel fill with the shape's distance function
// gives it (over a patterned background, with each blend mode and a half opacity).
TEST(Paint, ShapesMatchThePerPixelFill) {
    using Brush = Paint::Brush;
    using V = eng::Vec2;
    // The brushes differ in how their colour changes: not at all, with and without transparency,
    // by row only, along a slant, and by distance from a point.
    const Brush solid = Brush::Solid(eng::Hex(0x3FC47A, 0.8f));
    const Brush opaque = Brush::Solid(eng::Hex(0xE0565B));
    const Brush down = Brush::Linear({0, 3}, eng::Hex(0x161D38, 0.55f), {0, 60}, eng::Hex(0x2C3761));
    const Brush slant = Brush::Linear({2, 3}, eng::Hex(0xFFFFFF), {50, 40}, eng::Hex(0x000000, 0.3f));
    const Brush radial = Brush::Radial({30, 30}, 20, eng::Hex(0xFFE9A3), eng::Hex(0x1B2340, 0.2f));
    auto saturate = [](float v) { return v < 0 ? 0.f : (v > 1 ? 1.f : v); };
    struct Case {
        const char* name;
        std::function<void(Paint&)> shape;      // the shape method
        std::function<void(Paint&)> reference;  // FillDistance with its distance
    };
    std::vector<Case> cases;
    // The lambdas run only in the loops at the end, so they capture by value: the rectangles,
    // radii and widths of the loops are gone by then. The brush is captured as a pointer, which is
    // fine as the brushes live as long as the test.
    auto add = [&](const char* name, std::function<void(Paint&)> a, std::function<void(Paint&)> b) { cases.push_back({name, a, b}); };
    for (const Brush* b : {&solid, &opaque, &down, &slant, &radial}) {
        // Fractional edges, a rectangle reaching past three sides of the bitmap, a strip 3 px wide
        // and one smaller than a pixel.
        for (plat::RectF r : {plat::RectF{4.3f, 5.7f, 40.2f, 33.1f}, plat::RectF{-6, -3, 30, 80}, plat::RectF{10, 10, 3, 50},
                              plat::RectF{20.5f, 2.25f, 0.6f, 0.6f}}) {
            // A radius of 40 is more than half the shorter side of each rectangle, so the corners
            // have no room for it.
            for (float radius : {0.f, 3.5f, 11.f, 40.f}) {
                add("round rect", [=](Paint& p) { p.FillRoundRect(r, radius, *b); },
                    [=](Paint& p) {
                        // Coverage ends half a pixel outside the edge, so a margin of 1 px holds
                        // the whole soft rim.
                        p.FillDistance({r.x - 1, r.y - 1, r.w + 2, r.h + 2}, [=](float x, float y) { return Paint::SdRoundRect(x, y, r, radius); }, *b);
                    });
                for (float width : {1.f, 2.4f, 9.f}) {
                    add("stroke round rect", [=](Paint& p) { p.StrokeRoundRect(r, radius, width, *b); },
                        [=](Paint& p) {
                            float h = width * 0.5f;
                            // The centre line of the stroke, half a width inside the rectangle;
                            // the band is whatever lies within h of it. For the first rectangle
                            // and width 9, h is 4.5, the line's box is 31.2 wide and a radius of
                            // 11 becomes 6.5. For the 3 px strip the box gets a width of -6, and
                            // the pixels must agree there too.
                            plat::RectF mid{r.x + h, r.y + h, r.w - width, r.h - width};
                            float mr = std::max(0.f, radius - h);
                            p.FillDistance({r.x - 1, r.y - 1, r.w + 2, r.h + 2},
                                           [=](float x, float y) { return std::abs(Paint::SdRoundRect(x, y, mid, mr)) - h; }, *b);
                        });
                }
            }
        }
        for (V c : {V{30, 30}, V{7.3f, 51.6f}, V{-4, 20}}) {
            for (float radius : {0.4f, 6.5f, 27.f}) {
                add("circle", [=](Paint& p) { p.FillCircle(c, radius, *b); },
                    [=](Paint& p) {
                        p.FillDistance({c.x - radius - 1, c.y - radius - 1, 2 * radius + 2, 2 * radius + 2},
                                       [=](float x, float y) { return Paint::SdCircle(x, y, c, radius); }, *b);
                    });
                add("ring", [=](Paint& p) { p.StrokeCircle(c, radius, 3.2f, *b); },
                    [=](Paint& p) {
                        // A ring lies on both sides of its circle, 1.6 px each way, plus 1 px for
                        // the soft rim. At radius 0.4 the hole closes: the distance at the centre
                        // is 0.4 - 1.6 = -1.2.
                        float o = radius + 1.6f + 1;
                        p.FillDistance({c.x - o, c.y - o, 2 * o, 2 * o},
                                       [=](float x, float y) { return std::abs(Paint::SdCircle(x, y, c, radius)) - 1.6f; }, *b);
                    });
            }
        }
    }
    for (float blur : {0.7f, 4.f, 15.f}) {
        plat::RectF r{9.5f, 6, 38, 30};
        add("soft round rect", [=](Paint& p) { p.SoftRoundRect(r, 8, blur, eng::Hex(0x05070F, 0.65f)); },
            [=](Paint& p) {
                p.FillDistance({r.x - blur, r.y - blur, r.w + 2 * blur, r.h + 2 * blur},
                               [=](float x, float y) {
                                   // Runs from 1 at blur px inside the edge, through 0.5 on it, to
                                   // 0 at blur px outside, which is why the bounds grow by blur.
                                   float t = saturate(0.5f - Paint::SdRoundRect(x, y, r, 8) / (2 * blur));
                                   // FillDistance turns a distance d into coverage 0.5 - d, so
                                   // handing it 0.5 minus the wanted coverage gives that coverage
                                   // back. For t = 0.25 the smooth step is 0.0625 × 2.5 = 0.156.
                                   return 0.5f - t * t * (3 - 2 * t);
                               },
                               Brush::Solid(eng::Hex(0x05070F, 0.65f)));
            });
    }
    for (float radius : {3.f, 22.5f, 70.f}) {
        V c{31.5f, 28};
        add("glow", [=](Paint& p) { p.Glow(c, radius, eng::Hex(0x2A3768, 0.4f)); },
            [=](Paint& p) {
                p.FillDistance({c.x - radius, c.y - radius, 2 * radius, 2 * radius},
                               [=](float x, float y) {
                                   // 1 at the centre and 0 at the radius and beyond. The largest
                                   // radius, 70, reaches past the whole bitmap.
                                   float s = 1 - saturate(eng::Vec2{x - c.x, y - c.y}.Length() / radius);
                                   return 0.5f - s * s * (3 - 2 * s);
                               },
                               Brush::Solid(eng::Hex(0x2A3768, 0.4f)));
            });
    }
    add("fill all", [=](Paint& p) { p.FillAll(down); },
        [=](Paint& p) { p.FillDistance({0, 0, 64, 64}, [](float, float) { return -1.f; }, down); });

    // A background with transparent, half and opaque parts in stripes and a gradient.
    plat::Bitmap under(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* px = under.At(x, y);
            // Cells of 7 by 5 pixels, shifted from row to row. Pixel (10, 12) gives 1 + 2 = 3, so
            // band 0, transparent.
            int band = (x / 7 + y / 5) % 3;
            px[0] = static_cast<std::uint8_t>(x * 4);
            px[1] = static_cast<std::uint8_t>(y * 4);
            px[2] = 90;
            px[3] = band == 0 ? 0 : (band == 1 ? 128 : 255);
        }
    for (const Case& c : cases)
        for (Paint::Blend blend : {Paint::Blend::Over, Paint::Blend::Erase, Paint::Blend::Add})
            for (float opacity : {1.f, 0.5f}) {
                // Both start from a fresh copy of the background, so no case builds on what an
                // earlier one drew.
                plat::Bitmap a = under, b = under;
                Paint pa(a), pb(b);
                for (Paint* p : {&pa, &pb}) {
                    p->SetBlend(blend);
                    p->SetOpacity(opacity);
                }
                c.shape(pa);
                c.reference(pb);
                // Compares bytes with no tolerance. Four bytes make a pixel and 64 pixels a row: a
                // first difference at byte 1030 is pixel 257, reported as (1, 4).
                auto diff = std::mismatch(a.pixels.begin(), a.pixels.end(), b.pixels.begin());
                const long at = static_cast<long>(diff.first - a.pixels.begin()) / 4;
                ASSERT_TRUE(diff.first == a.pixels.end())
                    << c.name << ", blend " << static_cast<int>(blend) << ", opacity " << opacity << ": pixel (" << at % 64 << ", "
                    << at / 64 << ") differs";
            }
}


// A big screen's background is painted at half size and doubled: it must stay within a step or
// two of the full painting everywhere (a glow off centre or a row out of place shows at once),
// at an odd size as well as an even one.
TEST(Paint, HalvedBackgroundLooksLikeTheFullOne) {
    for (const auto& [w, h] : {std::pair{585, 1266}, std::pair{390, 844}, std::pair{1425, 2532}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const float ppu = h / 10.f;
        const float gx = w * 0.5f, gy = h * 0.5f - 0.95f * ppu, gr = 3.6f * ppu;
        const plat::Bitmap full = qm::GameArt::DrawBackground(w, h, gx, gy, gr);
        const plat::Bitmap halved = qm::GameArt::DrawBackground(w, h, gx, gy, gr, true);
        ASSERT_EQ(halved.width, w);
        ASSERT_EQ(halved.height, h);
        int worst = 0;
        for (std::size_t i = 0; i < full.pixels.size(); ++i) worst = std::max(worst, std::abs(full.pixels[i] - halved.pixels[i]));
        EXPECT_LE(worst, 2);
    }
}

}  // namespace
