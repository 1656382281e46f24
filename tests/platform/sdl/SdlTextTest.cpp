// Text: the bold rounded font rendered white, cached per size and string.
#include <gtest/gtest.h>

#include <filesystem>

#include "SdlTestSupport.h"
#include "platform/sdl/SdlText.h"

namespace {

using namespace qmtest;
using plat::Color;
using plat::RectF;

class Text : public HeadlessSdl {};

TEST_F(Text, PicksQuicksandBoldWhenInstalled) {
    plat::sdl::SdlText text(video());
    ASSERT_TRUE(text.HasFont()) << "no font from DefaultFontPaths is installed";
    const std::string quicksand = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    if (std::filesystem::exists(quicksand)) {
        EXPECT_EQ(text.FontPath(), quicksand);
    }
}

TEST_F(Text, RendersWhiteGlyphsOfAPlausibleSize) {
    ASSERT_TRUE(video().Resize(400, 100));
    plat::sdl::SdlText text(video());
    const plat::TextTexture line = text.Render("Quillmere 123", 40);
    ASSERT_NE(line.texture, 0u);
    // 13 glyphs at em size 40: wider than 4 em, narrower than 13 em; a line is 1 to 1.6 em.
    EXPECT_GT(line.width, 160);
    EXPECT_LT(line.width, 520);
    EXPECT_GE(line.height, 40);
    EXPECT_LE(line.height, 64);
    int w = 0, h = 0;
    text.Measure("Quillmere 123", 40, w, h);
    EXPECT_EQ(w, line.width);
    EXPECT_EQ(h, line.height);

    video().BeginFrame(Color{0, 0, 0, 1});
    video().DrawTexture(line.texture, RectF{}, RectF{10, 10, static_cast<float>(line.width), static_cast<float>(line.height)},
                        0.0f, Color{});
    const plat::Bitmap shot = video().ReadPixels();
    int lit = 0, litOutside = 0, coloured = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const Rgba p = PixelAt(shot, x, y);
            if (p[0] < 128) continue;
            ++lit;
            if (x < 10 || y < 10 || x >= 10 + line.width || y >= 10 + line.height) ++litOutside;
            if (p[0] != p[1] || p[1] != p[2]) ++coloured;
        }
    }
    EXPECT_GT(lit, 200);  // strokes of 13 bold glyphs
    EXPECT_EQ(litOutside, 0);
    EXPECT_EQ(coloured, 0);  // white, so a tint decides the colour
}

TEST_F(Text, CachesPerSizeAndStringAndDropsTheOldest) {
    plat::sdl::SdlText text(video(), plat::sdl::SdlText::DefaultFontPaths(), 2);
    const plat::TextTexture a = text.Render("A", 20);
    EXPECT_EQ(text.Render("A", 20).texture, a.texture);
    const plat::TextTexture a30 = text.Render("A", 30);
    EXPECT_NE(a30.texture, a.texture);
    EXPECT_GT(a30.height, a.height);
    EXPECT_EQ(text.CachedLines(), 2u);

    text.Render("A", 20);  // "A"@20 is now the newest, "A"@30 the oldest
    const plat::TextTexture b = text.Render("B", 20);
    EXPECT_EQ(text.CachedLines(), 2u);
    EXPECT_EQ(text.Render("A", 20).texture, a.texture);
    EXPECT_EQ(text.Render("B", 20).texture, b.texture);

    // The evicted line's texture is freed: drawing its old id shows nothing.
    video().BeginFrame(Color{0, 0, 0, 1});
    video().DrawTexture(a30.texture, RectF{}, RectF{0, 0, 64, 48}, 0.0f, Color{});
    const plat::Bitmap shot = video().ReadPixels();
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) ASSERT_TRUE(PixelNear(shot, x, y, kBlack));
    }
    EXPECT_NE(text.Render("A", 30).texture, a30.texture);
}

// Lines that change all the time (a score in large type) are bounded by their texels too: the
// oldest go once the newest would pass the budget, and one line larger than it is still drawn.
TEST_F(Text, KeepsNoMoreTexelsThanItsBudget) {
    plat::sdl::SdlText probe(video());
    const plat::TextTexture one = probe.Render("1000", 40);
    const std::size_t lineTexels = static_cast<std::size_t>(one.width) * static_cast<std::size_t>(one.height);
    ASSERT_GT(lineTexels, 0u);
    plat::sdl::SdlText text(video(), plat::sdl::SdlText::DefaultFontPaths(), 512, lineTexels * 3);
    plat::TextTexture first;
    for (int score = 1000; score < 1040; ++score) {
        const plat::TextTexture t = text.Render(std::to_string(score), 40);
        ASSERT_NE(t.texture, 0u);
        if (score == 1000) first = t;
        EXPECT_LE(text.CachedPixels(), lineTexels * 3 + lineTexels / 2) << score;
    }
    EXPECT_GE(text.CachedLines(), 2u);
    EXPECT_LE(text.CachedLines(), 4u);
    EXPECT_NE(text.Render("1000", 40).texture, first.texture);  // it was let go, so drawn anew

    plat::sdl::SdlText tiny(video(), plat::sdl::SdlText::DefaultFontPaths(), 512, 1);
    EXPECT_NE(tiny.Render("too big", 40).texture, 0u);
    EXPECT_EQ(tiny.CachedLines(), 1u);
}

TEST_F(Text, EmptyStringsAndImpossibleSizesRenderNothing) {
    plat::sdl::SdlText text(video());
    const plat::TextTexture none = text.Render("", 20);
    EXPECT_EQ(none.texture, 0u);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
    EXPECT_EQ(text.Render("x", 0).texture, 0u);
    EXPECT_EQ(text.Render("x", -5).texture, 0u);
    int w = 7, h = 7;
    text.Measure("", 20, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(text.CachedLines(), 0u);
}

TEST_F(Text, WithoutAFontSaysSoOnceAndRendersNothing) {
    ::testing::internal::CaptureStderr();
    plat::sdl::SdlText text(video(), {"/nonexistent/Quicksand-Bold.ttf", "/nonexistent/DejaVuSans-Bold.ttf"});
    const plat::TextTexture line = text.Render("Score", 30);
    int w = 1, h = 1;
    text.Measure("Score", 30, w, h);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(text.HasFont());
    EXPECT_EQ(line.texture, 0u);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("no font"), std::string::npos) << log;
}

}  // namespace
