// A real window (needs a display; run under xvfb-run): draws, presents and reads back the pixels,
// with the renderer chosen by cost, SDL's software one, and OpenGL kept even where the CPU draws
// it (drawing only what changed into a kept frame).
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

enum class Path { ByCost, Software, Gpu };

class Video : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        sdl = std::make_unique<plat::sdl::SdlContext>();
        ASSERT_TRUE(sdl->Ok()) << sdl->Error();
        plat::sdl::SdlVideo::Options options;
        options.software = GetParam() == Path::Software;
        options.forceGpu = GetParam() == Path::Gpu;
        std::string error;
        video = plat::sdl::SdlVideo::Create(options, &error);
        ASSERT_TRUE(video) << error;
    }
    void TearDown() override {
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
    if (GetParam() == Path::Software) {
        EXPECT_EQ(video->RendererName(), "software");
        EXPECT_FALSE(video->VsyncActive()) << "software presents never wait for the display";
    } else if (GetParam() == Path::Gpu) {
        EXPECT_EQ(video->RendererName().rfind("opengl", 0), 0u) << video->RendererName();
        EXPECT_TRUE(video->DrawsDamage());
    } else if (!plat::sdl::SdlVideo::GpuDevicePresent() || plat::sdl::SdlVideo::SoftwareGl(video->GlRenderer())) {
        // An OpenGL drawn by the CPU composes what changed as SDL's software renderer does.
        EXPECT_EQ(video->RendererName(), "software") << video->GlRenderer();
        EXPECT_TRUE(video->Composing());
    }
}

TEST(SoftwareGl, TheCpuDriversAreKnownByName) {
    for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast", "Software Rasterizer"})
        EXPECT_TRUE(plat::sdl::SdlVideo::SoftwareGl(name)) << name;
    for (const char* name : {"", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"})
        EXPECT_FALSE(plat::sdl::SdlVideo::SoftwareGl(name)) << name;
}

// A sprite moving over frames: each frame read back shows it at its new place only, and a GPU
// that keeps its frame draws again no more than the places it left and reached.
TEST_P(Video, AMovingSpriteLeavesNothingBehind) {
    const plat::TextureId tex = video->CreateTexture(MakeBitmap(2, 2, {kRed, kGreen, kBlue, kWhite}));
    ASSERT_NE(tex, 0u);
    plat::sdl::SdlEvents events(*video);
    for (int frame = 0; frame < 4; ++frame) {
        events.Poll();
        const float x = 100.0f + 90.0f * static_cast<float>(frame);
        video->BeginFrame(Color{0, 0, 0, 1});
        video->DrawTexture(tex, RectF{}, RectF{x, 200, 64, 64}, 0.0f, Color{});
        video->DrawTexture(tex, RectF{}, RectF{20, 600, 400, 300}, 0.0f, Color{});  // still, under nothing
        video->Present();
        const long drawn = video->LastComposedPixels();  // a read after the present may draw all again
        const plat::Bitmap shot = video->ReadPixels();
        SCOPED_TRACE(frame);
        const int at = static_cast<int>(x);
        EXPECT_TRUE(PixelNear(shot, at + 10, 210, kRed, 3));
        EXPECT_TRUE(PixelNear(shot, at + 55, 255, kWhite, 3));
        if (frame > 0) {
            EXPECT_TRUE(PixelNear(shot, at - 80, 230, kBlack, 2)) << "the last frame's sprite is still there";
        }
        EXPECT_TRUE(PixelNear(shot, 30, 610, kRed, 3));
        EXPECT_TRUE(PixelNear(shot, 410, 890, kWhite, 3));
        if (frame > 0 && (video->DrawsDamage() || video->Composing())) {
            EXPECT_LT(drawn, 540L * 960 / 10) << "the whole screen was drawn again";
        }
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

INSTANTIATE_TEST_SUITE_P(Window, Video, ::testing::Values(Path::ByCost, Path::Software, Path::Gpu),
                         [](const ::testing::TestParamInfo<Path>& info) {
                             return info.param == Path::Software ? "Software" : info.param == Path::Gpu ? "Gpu" : "ByCost";
                         });

}  // namespace
