// A real window (needs a display; run under xvfb-run): draws, presents and reads back the pixels,
// with the GPU renderer and with SDL's software one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/sdl/SdlTestSupport.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlVideo.h"

namespace {

using namespace qmtest;
using plat::Color;
using plat::RectF;
using plat::Vertex;

// The parameter is the software flag: true asks for SDL's software renderer, false leaves it
// unrequested. SetUp gives every test its own context and window. DrawScene and ExpectScene form a
// pair, since the points checked in one are chosen from the shapes drawn in the other, so change
// them together.
class Video : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // A skip in SetUp also skips the test body, but TearDown still runs; both pointers are
        // null then and resetting them does nothing.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        sdl = std::make_unique<plat::sdl::SdlContext>();
        ASSERT_TRUE(sdl->Ok()) << sdl->Error();
        plat::sdl::SdlVideo::Options options;
        options.software = GetParam();
        std::string error;
        video = plat::sdl::SdlVideo::Create(options, &error);
        ASSERT_TRUE(video) << error;
    }
    void TearDown() override {
        // The video goes first because its window and renderer were made under the context and
        // must not outlive it.
        video.reset();
        sdl.reset();
    }

    // A frame with a quadrant texture at (100, 200) and a flat red triangle in the top-left corner.
    void DrawScene(plat::TextureId tex) {
        video->BeginFrame(Color{0, 0, 0, 1});
        video->DrawTexture(tex, RectF{}, RectF{100, 200, 64, 64}, 0.0f, Color{});
        const Color red{1, 0, 0, 1};
        const Vertex tri[3] = {{0, 0, red, 0, 0}, {80, 0, red, 0, 0}, {0, 80, red, 0, 0}};
        // Texture 0 means flat colour, and with no index list the three vertices are taken in
        // order as one triangle.
        video->DrawGeometry(0, tri, 3, nullptr, 0);
    }
    // A failed ASSERT here returns from this helper only, not from the calling test. The size
    // checks come first because the points below would lie outside a smaller picture.
    void ExpectScene(const plat::Bitmap& shot) {
        ASSERT_EQ(shot.width, 540);
        ASSERT_EQ(shot.height, 960);
        EXPECT_TRUE(PixelNear(shot, 10, 10, kRed, 2));
        // Inside the triangle's 80 by 80 bounding box but beyond its slanted edge, where x + y =
        // 80 (75 + 75 = 150), so a filled rectangle would fail here.
        EXPECT_TRUE(PixelNear(shot, 75, 75, kBlack, 2));
        // Each texel of the 2x2 texture covers 32 pixels, with its centre 16 in from the quad's
        // edge. The four points lie 10 or 55 pixels in, outside those centres, so even linear
        // filtering leaves the colours unmixed.
        EXPECT_TRUE(PixelNear(shot, 110, 210, kRed, 3));
        EXPECT_TRUE(PixelNear(shot, 155, 210, kGreen, 3));
        EXPECT_TRUE(PixelNear(shot, 110, 255, kBlue, 3));
        EXPECT_TRUE(PixelNear(shot, 155, 255, kWhite, 3));
        EXPECT_TRUE(PixelNear(shot, 300, 600, kBlack, 2));
    }

    // Declared before the video, so that plain member destruction, which runs in reverse, would
    // also drop the video first.
    std::unique_ptr<plat::sdl::SdlContext> sdl;
    std::unique_ptr<plat::sdl::SdlVideo> video;
};

TEST_P(Video, OpensTheGameWindow) {
    ASSERT_NE(video->Window(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(video->Window()), "Quillmere");
    EXPECT_NE(SDL_GetWindowFlags(video->Window()) & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_FALSE(video->Headless());
    EXPECT_EQ(video->OutputWidth(), 540);  // no HiDPI scaling on this display
    EXPECT_EQ(video->OutputHeight(), 960);
    if (GetParam()) {
        EXPECT_EQ(video->RendererName(), "software");
        EXPECT_FALSE(video->VsyncActive()) << "software presents never wait for the display";
    } else {
        EXPECT_FALSE(video->RendererName().empty());
    }
}

TEST_P(Video, DrawsPresentsAndReadsBackKnownPixels) {
    const plat::TextureId tex = video->CreateTexture(MakeBitmap(2, 2, {kRed, kGreen, kBlue, kWhite}));
    ASSERT_NE(tex, 0u);
    plat::sdl::SdlEvents events(*video);
    for (int frame = 0; frame < 3; ++frame) {
        events.Poll();
        DrawScene(tex);
        // Only the first frame is read before its present; the later ones are presented without a
        // read in between.
        if (frame == 0) {
            SCOPED_TRACE("before the present");
            ExpectScene(video->ReadPixels());
        }
        video->Present();
    }
    EXPECT_EQ(video->PresentCount(), 3);
    // After a present the back buffer may hold anything (an older frame, garbage); the frame
    // read back is still the one presented.
    SDL_SetRenderDrawColor(video->NativeRenderer(), 255, 0, 255, 255);
    // Magenta is no colour of the scene, so a read of the live back buffer would fail at every
    // point.
    SDL_RenderClear(video->NativeRenderer());
    SCOPED_TRACE("after the present");
    ExpectScene(video->ReadPixels());
}

TEST_P(Video, ResizesInOutputPixelsAndSaysSo) {
    plat::sdl::SdlEvents events(*video);
    // Drains the events of the window's opening, so that they are not taken for the answer to the
    // resize.
    events.Poll();
    ASSERT_TRUE(video->Resize(300, 500));
    bool told = false;
    for (int i = 0; i < 100 && !told; ++i) {  // the display answers within a few event pumps
        for (const plat::InputEvent& e : events.Poll()) {
            if (e.kind == plat::InputEvent::Kind::Resize) {
                told = true;
                EXPECT_EQ(e.width, 300);
                EXPECT_EQ(e.height, 500);
            }
        }
    }
    EXPECT_TRUE(told);
    EXPECT_EQ(video->OutputWidth(), 300);
    EXPECT_EQ(video->OutputHeight(), 500);
    video->BeginFrame(Color{0, 0, 1, 1});
    const plat::Bitmap shot = video->ReadPixels();
    ASSERT_EQ(shot.width, 300);
    ASSERT_EQ(shot.height, 500);
    // The last pixel of the new size: the clear must reach the far corner, not just the old area.
    EXPECT_TRUE(PixelNear(shot, 299, 499, kBlue));
}

INSTANTIATE_TEST_SUITE_P(Window, Video, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Software" : "Accelerated"; });

}  // namespace
