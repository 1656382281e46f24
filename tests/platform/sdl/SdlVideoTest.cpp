// The headless screen: what is drawn lands on known pixels, the same on every machine.
#include <gtest/gtest.h>

#include "SdlTestSupport.h"

namespace {

using namespace qmtest;
using plat::Color;
using plat::RectF;
using plat::Vertex;

class HeadlessVideo : public HeadlessSdl {
protected:
    // Red top-left, green top-right, blue bottom-left, white bottom-right; `n` x `n` texels.
    plat::TextureId Quadrants(int n = 2) {
        plat::Bitmap b(n, n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const Rgba c = y < n / 2 ? (x < n / 2 ? kRed : kGreen) : (x < n / 2 ? kBlue : kWhite);
                for (int i = 0; i < 4; ++i) b.At(x, y)[i] = static_cast<std::uint8_t>(c[static_cast<std::size_t>(i)]);
            }
        }
        return video().CreateTexture(b);
    }
    // The four 16 x 16 quadrants of a 32 x 32 square whose top-left corner is (8, 8).
    void ExpectQuadrantsAt8(const plat::Bitmap& shot) {
        EXPECT_TRUE(PixelNear(shot, 12, 12, kRed, 3));
        EXPECT_TRUE(PixelNear(shot, 35, 12, kGreen, 3));
        EXPECT_TRUE(PixelNear(shot, 12, 35, kBlue, 3));
        EXPECT_TRUE(PixelNear(shot, 35, 35, kWhite, 3));
        EXPECT_TRUE(PixelNear(shot, 4, 4, kBlack));    // outside, above left
        EXPECT_TRUE(PixelNear(shot, 44, 30, kBlack));  // outside, right
    }
};

TEST_F(HeadlessVideo, ReportsItsSizeAndReadsTheClearColourAsRgbaBytes) {
    EXPECT_EQ(video().OutputWidth(), kWidth);
    EXPECT_EQ(video().OutputHeight(), kHeight);
    EXPECT_TRUE(video().Headless());
    EXPECT_FALSE(video().VsyncActive());
    EXPECT_EQ(video().Window(), nullptr);
    video().BeginFrame(Color{1.0f, 0.5f, 0.0f, 1.0f});
    const plat::Bitmap shot = video().ReadPixels();
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    EXPECT_TRUE(PixelNear(shot, 0, 0, {255, 128, 0, 255}));
    EXPECT_TRUE(PixelNear(shot, kWidth - 1, kHeight - 1, {255, 128, 0, 255}));
}

TEST_F(HeadlessVideo, TextureBytesKeepTheirOrderAndPlace) {
    const plat::TextureId tex = Quadrants();
    ASSERT_NE(tex, 0u);
    video().BeginFrame(Color{0, 0, 0, 1});
    video().DrawTexture(tex, RectF{}, RectF{8, 8, 32, 32}, 0.0f, Color{});
    ExpectQuadrantsAt8(video().ReadPixels());
}

TEST_F(HeadlessVideo, SourceRectangleSelectsPartOfTheTexture) {
    const plat::TextureId tex = Quadrants();
    video().BeginFrame(Color{0, 0, 0, 1});
    video().DrawTexture(tex, RectF{1, 0, 1, 1}, RectF{8, 8, 32, 32}, 0.0f, Color{});  // the green texel only
    const plat::Bitmap shot = video().ReadPixels();
    EXPECT_TRUE(PixelNear(shot, 9, 9, kGreen));
    EXPECT_TRUE(PixelNear(shot, 38, 38, kGreen));
}

TEST_F(HeadlessVideo, TintMultipliesColourAndFadesOverWhatIsBelow) {
    const plat::TextureId white = video().CreateTexture(MakeBitmap(1, 1, {kWhite}));
    video().BeginFrame(Color{0, 0, 1, 1});
    video().DrawTexture(white, RectF{}, RectF{0, 0, 32, 48}, 0.0f, Color{1.0f, 0.5f, 0.0f, 0.5f});
    const plat::Bitmap shot = video().ReadPixels();
    // Half of (255, 128, 0) over half of the blue below.
    EXPECT_TRUE(PixelNear(shot, 10, 10, {128, 64, 127, 255}, 2));
    EXPECT_TRUE(PixelNear(shot, 50, 10, kBlue));
}

TEST_F(HeadlessVideo, RotationTurnsClockwiseAboutTheCentre) {
    const plat::TextureId tex = video().CreateTexture(MakeBitmap(2, 1, {kRed, kGreen}));
    video().BeginFrame(Color{0, 0, 0, 1});
    video().DrawTexture(tex, RectF{}, RectF{16, 8, 32, 32}, 90.0f, Color{});
    const plat::Bitmap shot = video().ReadPixels();
    // The left (red) half is now on top, the right (green) half below.
    EXPECT_TRUE(PixelNear(shot, 32, 12, kRed, 3));
    EXPECT_TRUE(PixelNear(shot, 32, 35, kGreen, 3));
}

TEST_F(HeadlessVideo, FlatTrianglesFillTheirArea) {
    const Color red{1, 0, 0, 1};
    const Vertex tri[3] = {{0, 0, red, 0, 0}, {64, 0, red, 0, 0}, {0, 48, red, 0, 0}};
    video().BeginFrame(Color{0, 0, 0, 1});
    video().DrawGeometry(0, tri, 3, nullptr, 0);
    const plat::Bitmap shot = video().ReadPixels();
    EXPECT_TRUE(PixelNear(shot, 5, 5, kRed));
    EXPECT_TRUE(PixelNear(shot, 20, 20, kRed));
    EXPECT_TRUE(PixelNear(shot, 60, 44, kBlack));
    EXPECT_TRUE(PixelNear(shot, 40, 30, kBlack));
}

TEST_F(HeadlessVideo, TranslucentTriangleBlends) {
    const Color halfGreen{0, 1, 0, 0.5f};
    const Vertex quad[4] = {{0, 0, halfGreen, 0, 0}, {64, 0, halfGreen, 0, 0}, {64, 48, halfGreen, 0, 0},
                            {0, 48, halfGreen, 0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    video().BeginFrame(Color{1, 0, 0, 1});
    video().DrawGeometry(0, quad, 4, indices, 6);
    EXPECT_TRUE(PixelNear(video().ReadPixels(), 30, 20, {127, 128, 0, 255}, 2));
}

TEST_F(HeadlessVideo, TexturedTriangleFollowsItsTextureCoordinates) {
    // SDL's software triangles sample a texel or so off, so the texture has room for that.
    const plat::TextureId tex = Quadrants(16);
    const Color w{};
    // The top-left half of the square at (8, 8): u runs right, v runs down.
    const Vertex tri[3] = {{8, 8, w, 0, 0}, {40, 8, w, 1, 0}, {8, 40, w, 0, 1}};
    video().BeginFrame(Color{0, 0, 0, 1});
    video().DrawGeometry(tex, tri, 3, nullptr, 0);
    const plat::Bitmap shot = video().ReadPixels();
    EXPECT_TRUE(PixelNear(shot, 12, 12, kRed, 3));
    EXPECT_TRUE(PixelNear(shot, 34, 11, kGreen, 3));
    EXPECT_TRUE(PixelNear(shot, 11, 34, kBlue, 3));
    EXPECT_TRUE(PixelNear(shot, 36, 36, kBlack));  // beyond the diagonal
}

TEST_F(HeadlessVideo, TexturedQuadMapsUvLikeATextureDraw) {
    const plat::TextureId tex = Quadrants();
    const Color w{};
    const Vertex quad[4] = {{8, 8, w, 0, 0}, {40, 8, w, 1, 0}, {40, 40, w, 1, 1}, {8, 40, w, 0, 1}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    video().BeginFrame(Color{0, 0, 0, 1});
    video().DrawGeometry(tex, quad, 4, indices, 6);
    ExpectQuadrantsAt8(video().ReadPixels());
}

TEST_F(HeadlessVideo, ResizeKeepsTexturesAlive) {
    const plat::TextureId tex = Quadrants();
    ASSERT_TRUE(video().Resize(100, 60));
    EXPECT_EQ(video().OutputWidth(), 100);
    EXPECT_EQ(video().OutputHeight(), 60);
    video().BeginFrame(Color{0, 0, 0, 1});
    video().DrawTexture(tex, RectF{}, RectF{8, 8, 32, 32}, 0.0f, Color{});
    const plat::Bitmap shot = video().ReadPixels();
    ASSERT_EQ(shot.width, 100);
    ASSERT_EQ(shot.height, 60);
    ExpectQuadrantsAt8(shot);
    EXPECT_TRUE(PixelNear(shot, 99, 59, kBlack));

    EXPECT_FALSE(video().Resize(0, 60));
    EXPECT_FALSE(video().Resize(60, -1));
    EXPECT_EQ(video().OutputWidth(), 100);
}

TEST_F(HeadlessVideo, BadInputDrawsNothing) {
    plat::Bitmap inconsistent(4, 4);
    inconsistent.pixels.resize(10);
    EXPECT_EQ(video().CreateTexture(inconsistent), 0u);
    EXPECT_EQ(video().CreateTexture(plat::Bitmap()), 0u);
    video().DestroyTexture(0);
    video().DestroyTexture(12345);

    const plat::TextureId tex = Quadrants();
    video().DestroyTexture(tex);
    const Color red{1, 0, 0, 1};
    const Vertex tri[3] = {{0, 0, red, 0, 0}, {64, 0, red, 0, 0}, {0, 48, red, 0, 0}};
    const int outOfRange[3] = {0, 1, 3};
    video().BeginFrame(Color{0, 0, 0, 1});
    video().DrawTexture(tex, RectF{}, RectF{0, 0, 64, 48}, 0.0f, Color{});  // freed
    video().DrawGeometry(tex, tri, 3, nullptr, 0);                          // freed texture: not flat red
    video().DrawGeometry(0, tri, 3, outOfRange, 3);
    video().DrawGeometry(0, tri, 2, nullptr, 0);  // not whole triangles
    video().DrawGeometry(0, tri, 3, outOfRange, -3);
    const plat::Bitmap shot = video().ReadPixels();
    EXPECT_TRUE(PixelNear(shot, 5, 5, kBlack));
    EXPECT_TRUE(PixelNear(shot, 20, 20, kBlack));

    // A new texture never reuses a freed id.
    EXPECT_NE(Quadrants(), tex);
}

TEST_F(HeadlessVideo, PresentCountsAndKeepsTheFrameReadable) {
    EXPECT_EQ(video().PresentCount(), 0);
    video().BeginFrame(Color{0, 0, 1, 1});
    video().Present();
    video().BeginFrame(Color{0, 1, 0, 1});
    video().Present();
    EXPECT_EQ(video().PresentCount(), 2);
    EXPECT_TRUE(PixelNear(video().ReadPixels(), 3, 3, kGreen));
}

TEST_F(HeadlessVideo, DefaultScreenIsPortrait540By960) {
    plat::sdl::SdlVideo::Options options;
    options.headless = true;
    m_Video.reset();
    m_Video = plat::sdl::SdlVideo::Create(options);
    ASSERT_TRUE(m_Video);
    EXPECT_EQ(video().OutputWidth(), 540);
    EXPECT_EQ(video().OutputHeight(), 960);
    EXPECT_EQ(video().RendererName(), "software");

    options.width = 0;
    std::string error;
    EXPECT_FALSE(plat::sdl::SdlVideo::Create(options, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
