// The headless screen: what is drawn lands on known pixels, the same on every machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "SdlTestSupport.h"

namespace {

using namespace qmtest;
using plat::Color;
using plat::RectF;
using plat::Vertex;

// A 7 x 5 picture of distinct, partly translucent texels, so a shifted sample shows.
plat::Bitmap Pattern() {
    plat::Bitmap pattern(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            std::uint8_t* p = pattern.At(x, y);
            p[0] = static_cast<std::uint8_t>(30 * x + 10);
            p[1] = static_cast<std::uint8_t>(50 * y + 5);
            p[2] = static_cast<std::uint8_t>((x * y * 37) % 256);
            p[3] = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 128 : 255);
        }
    return pattern;
}

// Plays `frames` frames on a screen that composes what changed and on one told to redraw
// everything each frame; `draw(screen, frame)` makes one screen's draws (screen 0: the composing
// one). Every byte of every frame must agree. Adds the pixels composed after the first frame to
// `composed`.
void ExpectComposedAsWhole(plat::sdl::SdlVideo& incremental, plat::sdl::SdlVideo& whole, int frames,
                           const std::function<void(int, int)>& draw, long& composed) {
    for (int f = 0; f < frames; ++f) {
        whole.InvalidateScreen(true);
        draw(0, f);
        draw(1, f);
        ASSERT_EQ(incremental.ReadPixels().pixels, whole.ReadPixels().pixels) << "frame " << f;
        if (f > 0) composed += incremental.LastComposedPixels();
        incremental.Present();
        whole.Present();
    }
}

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

// A turned, faded sprite between two plain draws keeps its place in the order: it blends over
// the backdrop drawn before it and lies under the square drawn after it.
TEST_F(HeadlessVideo, TurnedSpriteKeepsItsPlaceBetweenOtherDraws) {
    const plat::TextureId white = video().CreateTexture(MakeBitmap(1, 1, {kWhite}));
    video().BeginFrame(Color{0, 0, 0, 1});
    video().DrawTexture(white, RectF{}, RectF{0, 0, 64, 64}, 0.0f, Color{0, 0, 1, 1});                 // blue backdrop
    video().DrawTexture(white, RectF{}, RectF{16, 16, 32, 32}, 30.0f, Color{1.0f, 0.5f, 0.0f, 0.5f});  // turned, half faded
    video().DrawTexture(white, RectF{}, RectF{28, 28, 8, 8}, 0.0f, Color{0, 1, 0, 1});                 // green on top
    const plat::Bitmap shot = video().ReadPixels();
    EXPECT_TRUE(PixelNear(shot, 24, 32, {128, 64, 127, 255}, 2));  // half orange over half blue
    EXPECT_TRUE(PixelNear(shot, 32, 32, kGreen));
    EXPECT_TRUE(PixelNear(shot, 2, 2, kBlue));
}

// Untinted sprites: an opaque one covers what is below, one with a translucent texel still
// blends there, and an opaque one faded by its tint blends too.
TEST_F(HeadlessVideo, OnlyOpaqueUnfadedSpritesCoverWhatIsBelow) {
    const plat::TextureId opaque = video().CreateTexture(MakeBitmap(1, 1, {kRed}));
    const plat::TextureId mixed = video().CreateTexture(MakeBitmap(2, 1, {kRed, {255, 0, 0, 128}}));
    video().BeginFrame(Color{0, 0, 1, 1});
    video().DrawTexture(opaque, RectF{}, RectF{0, 0, 8, 8}, 0.0f, Color{});
    video().DrawTexture(mixed, RectF{}, RectF{8, 0, 2, 1}, 0.0f, Color{});
    video().DrawTexture(opaque, RectF{}, RectF{16, 0, 8, 8}, 0.0f, Color{1, 1, 1, 0.5f});
    const plat::Bitmap shot = video().ReadPixels();
    EXPECT_TRUE(PixelNear(shot, 4, 4, kRed));
    EXPECT_TRUE(PixelNear(shot, 8, 0, kRed));
    EXPECT_TRUE(PixelNear(shot, 9, 0, {128, 0, 127, 255}, 2));  // half red over blue
    EXPECT_TRUE(PixelNear(shot, 20, 4, {128, 0, 127, 255}, 2));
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

// A headless screen of `width` x `height` pixels, composing what changed as the game's does.
std::unique_ptr<plat::sdl::SdlVideo> SmallScreen(int width, int height) {
    plat::sdl::SdlVideo::Options options;
    options.headless = true;
    options.width = width;
    options.height = height;
    return plat::sdl::SdlVideo::Create(options);
}

// An opaque backdrop whose red rises `redStep` a pixel to the right, its green `greenStep` a
// pixel down, over a fixed blue.
plat::Bitmap Gradient(int width, int height, int redStep, int greenStep, std::uint8_t blue) {
    plat::Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = b.At(x, y);
            p[0] = static_cast<std::uint8_t>(redStep * x);
            p[1] = static_cast<std::uint8_t>(greenStep * y);
            p[2] = blue;
            p[3] = 255;
        }
    return b;
}

using Textures = std::vector<plat::TextureId>;

// Moves, stretches, turns, fades, draws that come and go, a change among the draws that lie
// under everything else and two overlapping sprites that swap their order. Pictures: the
// pattern, a backdrop.
std::vector<plat::Bitmap> PatternAndBackdrop() { return {Pattern(), Gradient(160, 120, 1, 2, 90)}; }
void MovesTurnsFadesAndSwaps(plat::sdl::SdlVideo& v, const Textures& t, int f) {
    v.BeginFrame(Color{0.1f, 0.1f, 0.2f, 1});
    v.DrawTexture(t[0], RectF{}, RectF{static_cast<float>(f % 5), 3, 20, 20}, 0, Color{});  // hidden
    v.DrawTexture(t[1], RectF{}, RectF{0, 0, 160, 120}, 0, Color{});
    // A still row of stretched sprites, one tinted, one fading in and out every seventh
    // frame (what stays the same from the start of the frame changes length).
    const Color blink = (f / 7) % 2 == 1 ? Color{1, 1, 1, 0.4f} : Color{};
    for (int i = 0; i < 4; ++i)
        v.DrawTexture(t[0], RectF{}, RectF{4.0f + 38 * i, 6, 33.3f, 21.7f}, 0,
                      i == 2 ? Color{1, 0.5f, 0.2f, 0.8f} : i == 1 ? blink : Color{});
    // A stretched sprite gliding across the row and back, over everything so far.
    const float x = 3.5f + 6.25f * static_cast<float>(f % 20 < 10 ? f % 20 : 20 - f % 20);
    v.DrawTexture(t[0], RectF{1, 1, 4, 3}, RectF{x, 14.3f, 41.7f, 29.2f}, 0, Color{});
    v.DrawTexture(t[0], RectF{}, RectF{60, 60, 28, 20}, 13.0f * static_cast<float>(f), Color{});  // turning
    // A sprite moving under an opaque lid that covers all of its place, and a turning one
    // the lid covers in part.
    v.DrawTexture(t[0], RectF{}, RectF{100.0f + static_cast<float>(f % 4) * 3, 20, 9, 8}, 0, Color{});
    v.DrawTexture(t[0], RectF{}, RectF{120, 60, 20, 12}, -11.0f * static_cast<float>(f), Color{});
    v.DrawTexture(t[1], RectF{10, 20, 30, 25}, RectF{96.4f, 0.2f, 48, 57.3f}, 0, Color{});
    const Color fade{0.2f, 0.9f, 0.3f, 0.1f * static_cast<float>(f % 9)};
    const Vertex quad[4] = {{100, 50, fade, 0, 0}, {150, 55, fade, 0, 0}, {145, 110, fade, 0, 0}, {98, 100, fade, 0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    v.DrawGeometry(0, quad, 4, idx, 6);
    if (f % 3 == 0) v.DrawTexture(t[0], RectF{}, RectF{10, 80, 14, 10}, 0, Color{});  // comes and goes
    // Two overlapping sprites whose order flips every fourth frame, nothing else changing.
    const RectF left{20, 70, 40, 30}, right{35, 78, 40, 30};
    const Color red{1, 0.2f, 0.2f, 1}, blue{0.2f, 0.3f, 1, 1};
    const bool flip = (f / 4) % 2 == 1;
    v.DrawTexture(t[0], RectF{}, flip ? right : left, 0, flip ? blue : red);
    v.DrawTexture(t[0], RectF{}, flip ? left : right, 0, flip ? red : blue);
}

// A changed place that a big picture's opaque middle crosses is drawn in pieces, inside and
// around it; a place inside it from that picture up: here sprites move under a board-like
// picture (translucent rim, rounded corners), one inside its middle, one across its rim, one
// across a corner, drawn stretched. Pictures: the pattern, the board.
std::vector<plat::Bitmap> PatternAndWell() {
    plat::Bitmap well(90, 70);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x) {
            std::uint8_t* p = well.At(x, y);
            const bool rim = std::min({x, y, 89 - x, 69 - y}) < 9;
            const bool corner = std::min(x, 89 - x) < 14 && std::min(y, 69 - y) < 14;
            p[0] = static_cast<std::uint8_t>(40 + x);
            p[1] = static_cast<std::uint8_t>(60 + y);
            p[2] = 120;
            p[3] = static_cast<std::uint8_t>(rim || corner ? 100 : 255);
        }
    return {Pattern(), well};
}
void UnderAnOpaqueMiddle(plat::sdl::SdlVideo& v, const Textures& t, int f) {
    v.BeginFrame(Color{0.1f, 0.1f, 0.2f, 1});
    const float k = static_cast<float>(f % 6);
    v.DrawTexture(t[0], RectF{}, RectF{140 + 4 * k, 140, 24, 18}, 0, Color{});  // inside
    v.DrawTexture(t[0], RectF{}, RectF{10 + 6 * k, 120, 90, 70}, 0, Color{});   // across the rim
    v.DrawTexture(t[0], RectF{}, RectF{240 - k, 36 + k, 28, 20}, 0, Color{});   // a corner
    v.DrawTexture(t[1], RectF{}, RectF{50.4f, 41.4f, 217, 168.8f}, 0, Color{});
    v.DrawTexture(t[0], RectF{}, RectF{120, 80 + k, 20, 16}, 0, Color{1, 1, 1, 0.7f});  // over it
}

struct ComposedCase {
    const char* name;
    int width, height, frames;
    std::vector<plat::Bitmap> (*pictures)();
    void (*draw)(plat::sdl::SdlVideo&, const Textures&, int frame);
};
void PrintTo(const ComposedCase& c, std::ostream* os) { *os << c.name; }

const ComposedCase kComposedCases[] = {
    {"MovesTurnsFadesAndSwaps", 160, 120, 40, PatternAndBackdrop, MovesTurnsFadesAndSwaps},
    {"UnderAnOpaqueMiddle", 320, 240, 24, PatternAndWell, UnderAnOpaqueMiddle},
};

class ComposedScene : public ::testing::TestWithParam<ComposedCase> {};

// Frames composed from the tiles that changed against the same frames drawn whole (a second
// screen told to redraw everything each frame): every byte must agree, and the composing screen
// draws less than every frame whole.
TEST_P(ComposedScene, GivesThePixelsOfWholeRedraws) {
    const ComposedCase& c = GetParam();
    plat::sdl::SdlContext sdl;
    ASSERT_TRUE(sdl.Ok()) << sdl.Error();
    auto incremental = SmallScreen(c.width, c.height);
    auto whole = SmallScreen(c.width, c.height);
    ASSERT_TRUE(incremental && whole);
    ASSERT_TRUE(incremental->Composing());
    plat::sdl::SdlVideo* screens[2] = {incremental.get(), whole.get()};
    Textures tex[2];
    for (const plat::Bitmap& picture : c.pictures())
        for (int i = 0; i < 2; ++i) tex[i].push_back(screens[i]->CreateTexture(picture));
    long composed = 0;
    ExpectComposedAsWhole(*incremental, *whole, c.frames, [&](int i, int f) { c.draw(*screens[i], tex[i], f); }, composed);
    if (HasFatalFailure()) return;
    EXPECT_LT(composed, long{c.frames - 1} * c.width * c.height) << "every frame was drawn whole";
}

INSTANTIATE_TEST_SUITE_P(Scenes, ComposedScene, ::testing::ValuesIn(kComposedCases),
                         [](const ::testing::TestParamInfo<ComposedCase>& info) { return std::string(info.param.name); });

// A picture handed over (its bitmap's buffer becomes the texture's pixels on a composing
// screen) draws exactly as one uploaded from a copy: straight, stretched, tinted, a part, turned,
// as a textured triangle (SDL draws it, from a texture made of it then), and after a resize.
TEST(ComposedVideo, AdoptedPicturesDrawAsUploadedOnes) {
    plat::sdl::SdlContext sdl;
    ASSERT_TRUE(sdl.Ok()) << sdl.Error();
    auto copied = SmallScreen(120, 90);
    auto adopted = SmallScreen(120, 90);
    ASSERT_TRUE(copied && adopted);
    const plat::Bitmap pattern = Pattern();
    const plat::Bitmap backdrop = Gradient(120, 90, 2, 1, 70);
    struct Screen {
        plat::sdl::SdlVideo* video;
        plat::TextureId pattern, backdrop;
    };
    plat::Bitmap handed = pattern, handedBackdrop = backdrop;
    Screen screens[2] = {{copied.get(), copied->CreateTexture(pattern), copied->CreateTexture(backdrop)},
                         {adopted.get(), adopted->AdoptTexture(std::move(handed)), adopted->AdoptTexture(std::move(handedBackdrop))}};
    ASSERT_NE(screens[1].pattern, 0u);
    EXPECT_TRUE(handed.pixels.empty()) << "the buffer was copied, not taken over";
    auto frame = [](const Screen& s, int f) {
        plat::sdl::SdlVideo& v = *s.video;
        v.BeginFrame(Color{0.1f, 0.1f, 0.2f, 1});
        v.DrawTexture(s.backdrop, RectF{}, RectF{0, 0, 120, 90}, 0, Color{});
        v.DrawTexture(s.pattern, RectF{}, RectF{3, 4, 7, 5}, 0, Color{});
        v.DrawTexture(s.pattern, RectF{}, RectF{10.0f + static_cast<float>(f), 20, 33.3f, 21.7f}, 0, Color{1, 0.5f, 0.2f, 0.8f});
        v.DrawTexture(s.pattern, RectF{1, 1, 4, 3}, RectF{50, 10, 20, 15}, 0, Color{});
        v.DrawTexture(s.pattern, RectF{}, RectF{60, 50, 28, 20}, 13.0f * static_cast<float>(f + 1), Color{});
        const Color white{1, 1, 1, 1};
        const Vertex quad[4] = {{5, 55, white, 0, 0}, {40, 58, white, 1, 0}, {38, 85, white, 1, 1}, {4, 80, white, 0, 1}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        if (f >= 2) v.DrawGeometry(s.pattern, quad, 4, idx, 6);
    };
    for (int f = 0; f < 5; ++f) {
        if (f == 3) {
            ASSERT_TRUE(copied->Resize(100, 80));
            ASSERT_TRUE(adopted->Resize(100, 80));
        }
        frame(screens[0], f);
        frame(screens[1], f);
        ASSERT_EQ(copied->ReadPixels().pixels, adopted->ReadPixels().pixels) << "frame " << f;
        copied->Present();
        adopted->Present();
    }
}

// A frame that draws what the last one drew composes nothing; one small move composes a little
// around it, old place and new; a resize draws the whole new screen.
TEST_F(HeadlessVideo, OnlyTheChangedPlacesAreComposed) {
    const plat::TextureId tex = Quadrants();
    // Read before the present: a read after it composes the whole frame again.
    auto draw = [&](float x) {
        video().BeginFrame(Color{0, 0, 0, 1});
        video().DrawTexture(tex, RectF{}, RectF{x, 8, 8, 8}, 0.0f, Color{});
        plat::Bitmap shot = video().ReadPixels();
        video().Present();
        return shot;
    };
    draw(2);
    EXPECT_EQ(video().LastComposedPixels(), long{kWidth} * kHeight);
    draw(2);
    EXPECT_EQ(video().LastComposedPixels(), 0);
    const plat::Bitmap shot = draw(40);
    const long moved = video().LastComposedPixels();
    EXPECT_GT(moved, 2 * 8 * 8);
    EXPECT_LT(moved, long{kWidth} * kHeight);
    EXPECT_TRUE(PixelNear(shot, 42, 10, kRed, 3));
    EXPECT_TRUE(PixelNear(shot, 4, 10, kBlack));  // the old place is cleared
    ASSERT_TRUE(video().Resize(80, 40));
    draw(40);
    EXPECT_EQ(video().LastComposedPixels(), 80L * 40L);
}

// Under an opaque picture drawn untinted over the whole of a changed place nothing is drawn
// there, not even the clear colour; a picture that covers it in part, or a translucent one,
// leaves what is below to be drawn.
TEST_F(HeadlessVideo, WhatAnOpaquePictureCoversIsNotDrawnUnderIt) {
    const plat::TextureId lid = Quadrants(4);
    plat::Bitmap glass(4, 4);
    for (std::size_t i = 0; i < glass.pixels.size(); ++i) glass.pixels[i] = i % 4 == 3 ? 200 : 90;
    const plat::TextureId pane = video().CreateTexture(glass);
    auto draw = [&](float x, RectF over, plat::TextureId top) {
        video().BeginFrame(Color{0, 0, 0, 1});
        video().DrawTexture(lid, RectF{}, RectF{x, 10, 6, 6}, 0.0f, Color{});
        video().DrawTexture(top, RectF{}, over, 0.0f, Color{});
        plat::Bitmap shot = video().ReadPixels();
        video().Present();
        return shot;
    };
    const RectF whole{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
    const plat::Bitmap first = draw(4, whole, lid);
    EXPECT_EQ(video().LastComposedDraws(), 1);  // the screen-wide lid alone, nothing under it
    EXPECT_EQ(draw(20, whole, lid).pixels, first.pixels);
    EXPECT_GT(video().LastComposedPixels(), 0);
    EXPECT_EQ(video().LastComposedDraws(), 1);

    const RectF part{0, 0, 24, 24};  // the mover's old place, not its new one
    draw(4, part, lid);
    draw(30, part, lid);
    EXPECT_GE(video().LastComposedDraws(), 2);
    draw(4, whole, pane);
    draw(30, whole, pane);
    EXPECT_EQ(video().LastComposedDraws(), 2);

    // A big picture opaque but for a translucent rim hides a mover under its middle.
    plat::Bitmap rimmed(2 * kWidth, 2 * kHeight);  // drawn at half size
    for (int y = 0; y < rimmed.height; ++y)
        for (int x = 0; x < rimmed.width; ++x) {
            std::uint8_t* p = rimmed.At(x, y);
            p[0] = 200;
            p[1] = 100;
            p[2] = 50;
            p[3] = std::min({x, y, rimmed.width - 1 - x, rimmed.height - 1 - y}) < 6 ? 128 : 255;
        }
    const plat::TextureId board = video().CreateTexture(rimmed);
    const plat::Bitmap still = draw(20, whole, board);
    EXPECT_EQ(draw(24, whole, board).pixels, still.pixels);
    // The changed tiles reach the rim: the board is drawn in the piece inside its middle and in
    // the strip along the rim, the mover in neither.
    EXPECT_EQ(video().LastComposedDraws(), 2);
}

}  // namespace
