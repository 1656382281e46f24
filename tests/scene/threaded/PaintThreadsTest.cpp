// Pictures painted on several threads at once: row bands of one bitmap, and the game's first
// frame at a phone's size, where the background and the board well are painted in bands.
// Meant to run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/NullServices.h"
#include "platform/Services.h"
#include "scene/GameApp.h"
#include "scene/Paint.h"

namespace {

using qm::Paint;

// Painters limited to disjoint bands of rows, drawing at the same time, give the picture one
// painter gives; a painter leaves the rows (and columns) outside its band alone.
TEST(Paint, RowBandsTogetherGiveTheWholePicture) {
    auto draw = [](Paint& p) {
        p.Clear(eng::Hex(0x0F1426));
        p.FillAll(Paint::Brush::Linear({0, 0}, eng::Hex(0x1B2340), {0, 90}, eng::Hex(0x0F1426)));
        p.Glow({40, 30}, 36, eng::Hex(0x2A3768, 0.4f));
        p.SoftRoundRect({10, 12, 50, 60}, 9, 6, eng::Hex(0x05070F, 0.65f));
        p.StrokeRoundRect({10, 12, 50, 60}, 9, 2.5f, Paint::Brush::Solid(eng::Hex(0x2C3761, 0.9f)));
        p.FillStar({40, 50}, 20, 9, 5, 0, Paint::Brush::Solid(eng::Hex(0xFFE58A)), 2);
        p.StrokeLine({3, 80}, {70, 20}, 3, Paint::Brush::Solid(eng::Hex(0xFFFFFF, 0.7f)));
    };
    plat::Bitmap whole(80, 90), banded(80, 90);
    Paint one(whole);
    draw(one);
    std::vector<std::thread> bands;
    for (int y0 : {0, 31, 32, 60}) {
        int y1 = y0 == 0 ? 31 : (y0 == 31 ? 32 : (y0 == 32 ? 60 : 500));
        bands.emplace_back([&banded, &draw, y0, y1] {
            Paint p(banded);
            p.SetRows(y0, y1);
            draw(p);
        });
    }
    for (auto& t : bands) t.join();
    EXPECT_EQ(banded.pixels, whole.pixels);

    // Tiles of rows and columns (each painted alone, the last ones past the edge) too.
    plat::Bitmap tiled(80, 90);
    for (int x0 : {0, 39, 40}) {
        for (int y0 : {0, 45}) {
            Paint p(tiled);
            p.SetRows(y0, y0 + 45);
            p.SetColumns(x0, x0 == 0 ? 39 : (x0 == 39 ? 40 : 999));
            draw(p);
        }
    }
    EXPECT_EQ(tiled.pixels, whole.pixels);

    plat::Bitmap part(8, 8);
    {
        Paint p(part);
        p.SetColumns(-3, 2);
        p.Clear(eng::Hex(0xFFFFFF));
        p.FillAll(Paint::Brush::Solid(eng::Hex(0x00FF00)));
        for (int x = 0; x < 8; ++x) EXPECT_EQ(part.At(x, 4)[3], x < 2 ? 255 : 0) << "column " << x;
    }
    Paint p(part);
    p.SetRows(2, 5);
    p.Clear(eng::Hex(0xFFFFFF));
    p.FillCircle({4, 4}, 10, Paint::Brush::Solid(eng::Hex(0xFF0000)));
    for (int y = 0; y < 8; ++y) EXPECT_EQ(part.At(3, y)[3], y >= 2 && y < 5 ? 255 : 0) << "row " << y;
}

// The first frame at 1170 × 2532 draws the screen-sized pictures in bands on their threads.
TEST(Paint, FirstFrameAtAPhonesSizePaintsItsBandsOnThreads) {
    plat::Services services;
    auto renderer = std::make_unique<plat::NullRenderer>(1170, 2532);
    plat::NullRenderer* r = renderer.get();
    services.SetRenderer(std::move(renderer));
    qm::GameApp app(services, {});
    app.Start();
    app.Tick(1.0 / 60);
    app.DrawIfNeeded();
    EXPECT_GT(r->LiveTextures(), 0);
    EXPECT_EQ(r->PresentCount(), 1);
}

}  // namespace
