// A big frame's bands drawn on helper threads: the same pixels as one thread drawing them, and
// the crew under them handing out each piece of a job exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "platform/sdl/SdlContext.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/WorkCrew.h"

namespace {

using plat::Color;
using plat::RectF;
using plat::Vertex;

TEST(WorkCrew, EveryPieceOnceAndAllDoneOnReturn) {
    for (int helpers : {0, 1, 3}) {
        SCOPED_TRACE(helpers);
        plat::sdl::WorkCrew crew(helpers);
        EXPECT_EQ(crew.Helpers(), helpers);
        for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{500}}) {
            for (int run = 0; run < 20; ++run) {
                std::vector<std::atomic<int>> calls(count);
                crew.Run(count, [&](std::size_t i) { calls[i].fetch_add(1); });
                // Read after Run returned: every call has returned by then.
                for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(calls[i].load(), 1) << "piece " << i << " of " << count;
            }
        }
    }
}

// A picture with a translucent rim and a varied, opaque middle (the board's well, the screen's
// background), and a small translucent one (a star, a spark).
plat::Bitmap Picture(int w, int h, int rim) {
    plat::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = b.At(x, y);
            p[0] = static_cast<std::uint8_t>(x * 7 + y);
            p[1] = static_cast<std::uint8_t>(y * 5 + 30);
            p[2] = static_cast<std::uint8_t>((x * y) % 251);
            p[3] = static_cast<std::uint8_t>(std::min({x, y, w - 1 - x, h - 1 - y}) < rim ? 90 + (x + y) % 100 : 255);
        }
    return b;
}

// Frames with much changing at once (sparks turning over the whole screen, a moving opaque lid,
// a fading panel, a flat quad SDL draws under some of them, pictures handed over and copied,
// a resize) drawn by a screen with three helpers and by one with none: every byte of every
// frame agrees, and so do the draws counted.
TEST(ComposeBands, HelpersDrawWhatOneThreadDraws) {
    plat::sdl::SdlContext sdl;
    ASSERT_TRUE(sdl.Ok()) << sdl.Error();
    plat::sdl::SdlVideo::Options options;
    options.headless = true;
    options.width = 400;
    options.height = 300;
    options.composeHelpers = 0;
    auto alone = plat::sdl::SdlVideo::Create(options);
    options.composeHelpers = 3;
    auto shared = plat::sdl::SdlVideo::Create(options);
    ASSERT_TRUE(alone && shared);
    plat::sdl::SdlVideo* screens[2] = {alone.get(), shared.get()};
    plat::TextureId tex[2][4];
    for (int i = 0; i < 2; ++i) {
        tex[i][0] = screens[i]->CreateTexture(Picture(400, 300, 0));  // background
        tex[i][1] = screens[i]->AdoptTexture(Picture(180, 150, 12));  // well
        tex[i][2] = screens[i]->CreateTexture(Picture(12, 10, 3));    // spark
        tex[i][3] = screens[i]->AdoptTexture(Picture(30, 22, 4));     // piece
    }
    long shares = 0;
    for (int f = 0; f < 30; ++f) {
        if (f == 20) {
            ASSERT_TRUE(alone->Resize(360, 320));
            ASSERT_TRUE(shared->Resize(360, 320));
        }
        for (int i = 0; i < 2; ++i) {
            plat::sdl::SdlVideo& v = *screens[i];
            v.BeginFrame(Color{0.1f, 0.1f, 0.2f, 1});
            if (f % 10 != 9) v.DrawTexture(tex[i][0], RectF{}, RectF{0, 0, 400, 300}, 0, Color{});  // gone now and then
            v.DrawTexture(tex[i][1], RectF{}, RectF{110.0f + static_cast<float>(f % 5), 70, 181.3f, 150}, 0, Color{});
            // A flat quad SDL draws, under sparks our blitters draw.
            const Color fade{0.9f, 0.4f, 0.3f, 0.5f};
            const Vertex quad[4] = {{300, 200, fade, 0, 0}, {380, 210, fade, 0, 0}, {370, 290, fade, 0, 0}, {290, 280, fade, 0, 0}};
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            if (f % 3 != 0) v.DrawGeometry(0, quad, 4, idx, 6);
            for (int k = 0; k < 60; ++k) {
                const float a = 0.37f * static_cast<float>(k) + 0.21f * static_cast<float>(f);
                const float r = 8.0f * static_cast<float>(f % 15) + 2.0f * static_cast<float>(k);
                const RectF at{200 + r * std::cos(a), 150 + r * std::sin(a), 12.0f + static_cast<float>(k % 4), 10};
                v.DrawTexture(tex[i][k % 2 ? 2 : 3], RectF{}, at, 17.0f * static_cast<float>(f + k),
                              Color{1, 0.6f + 0.01f * static_cast<float>(k % 40), 0.8f, 0.3f + 0.01f * static_cast<float>(k)});
            }
            v.DrawTexture(tex[i][3], RectF{2, 2, 20, 16}, RectF{20, 40.0f + 4 * static_cast<float>(f % 6), 120, 90}, 0,
                          Color{1, 1, 1, 0.05f * static_cast<float>(f % 20)});
        }
        ASSERT_EQ(alone->ReadPixels().pixels, shared->ReadPixels().pixels) << "frame " << f;
        EXPECT_EQ(alone->LastComposedDraws(), shared->LastComposedDraws()) << "frame " << f;
        if (alone->LastComposedPixels() >= 40000) ++shares;
        alone->Present();
        shared->Present();
    }
    EXPECT_GT(shares, 20) << "too few frames were big enough to share out";
}

}  // namespace
