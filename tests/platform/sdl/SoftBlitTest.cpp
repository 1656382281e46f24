// Sprites drawn straight into pixels. Turned ones: quarter turns land texel for texel, tint and
// fade blend to hand-worked values, stretches sample between texels, and clips never move a
// pixel. Straight ones: the same blend as a turned draw, the nearest texel under each pixel,
// copies that keep alpha, and clips that never move a pixel either.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sdl/SoftBlit.h"

namespace {

using plat::RectF;
using plat::sdl::BlitStraight;
using plat::sdl::BlitTurned;
using plat::sdl::PixelView;
using plat::sdl::RgbaToArgb;
using plat::sdl::StraightDraw;
using plat::sdl::TurnedDraw;

constexpr std::uint32_t kBack = 0xFF102030u;

std::uint32_t Argb(int r, int g, int b, int a) {
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(b);
}

struct Screen {
    int w, h;
    std::vector<std::uint32_t> px;
    Screen(int width, int height, std::uint32_t fill = kBack) : w(width), h(height), px(static_cast<std::size_t>(width * height), fill) {}
    PixelView View() { return PixelView{px.data(), w, h, w}; }
    std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
};

// A 7 x 5 picture of distinct, partly translucent texels, so a shifted sample shows.
std::vector<std::uint32_t> Pattern() {
    std::vector<std::uint32_t> tex;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) tex.push_back(Argb(30 * x + 10, 50 * y + 5, (x * y * 37) % 256, (x + y) % 3 == 0 ? 128 : 255));
    return tex;
}

TurnedDraw Draw(const std::vector<std::uint32_t>& tex, int w, int h, RectF dst, float angle) {
    TurnedDraw d;
    d.part = plat::sdl::PixelPart{tex.data(), w, 0, 0, w, h};
    d.dst = dst;
    d.angleDegrees = angle;
    return d;
}

// A 4 x 2 sprite of opaque texels a..h, row by row:  a b c d / e f g h.
const std::vector<std::uint32_t> kLetters = {Argb(10, 0, 0, 255),  Argb(20, 0, 0, 255),  Argb(30, 0, 0, 255),  Argb(40, 0, 0, 255),
                                             Argb(50, 0, 0, 255),  Argb(60, 0, 0, 255),  Argb(70, 0, 0, 255),  Argb(80, 0, 0, 255)};

// Drawn 1:1 at (10, 20) and turned about its centre (12, 21), the sprite lands texel for texel
// on the pixels a quarter turn (clockwise on screen) puts it, and nowhere else.
TEST(TurnedBlit, QuarterTurnsLandTexelForTexel) {
    const std::uint32_t a = kLetters[0], b = kLetters[1], c = kLetters[2], d = kLetters[3];
    const std::uint32_t e = kLetters[4], f = kLetters[5], g = kLetters[6], h = kLetters[7];
    struct Case {
        float angle;
        int x, y, w;  // where the turned picture's top-left pixel lands, its width
        std::vector<std::uint32_t> picture;
    };
    const Case cases[] = {
        {90, 11, 19, 2, {e, a, f, b, g, c, h, d}},
        {-270, 11, 19, 2, {e, a, f, b, g, c, h, d}},
        {180, 10, 20, 4, {h, g, f, e, d, c, b, a}},
        {270, 11, 19, 2, {d, h, c, g, b, f, a, e}},
        {-90, 11, 19, 2, {d, h, c, g, b, f, a, e}},
        {360, 10, 20, 4, {a, b, c, d, e, f, g, h}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.angle);
        Screen s(32, 32);
        BlitTurned(Draw(kLetters, 4, 2, RectF{10, 20, 4, 2}, k.angle), s.View(), 0, 0, 32, 32);
        const int ph = static_cast<int>(k.picture.size()) / k.w;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool inside = x >= k.x && x < k.x + k.w && y >= k.y && y < k.y + ph;
                const std::uint32_t want = inside ? k.picture[static_cast<std::size_t>((y - k.y) * k.w + (x - k.x))] : kBack;
                ASSERT_EQ(s.At(x, y), want) << "pixel " << x << "," << y;
            }
    }
}

// One texel stretched over a turned 16 x 16 square: tint and fade blend over what is below as
// worked out by hand (R, G, B of each byte: 255·a/255 and so on, rounded).
TEST(TurnedBlit, TintAndFadeBlendOverWhatIsBelow) {
    struct Case {
        const char* what;
        std::uint32_t texel;
        std::uint8_t tint[4];
        std::uint32_t below, want;
    };
    const Case cases[] = {
        // Half of (255, 128, 0) over half of opaque blue.
        {"half-faded tint", Argb(255, 255, 255, 255), {255, 128, 0, 128}, Argb(0, 0, 255, 255), Argb(128, 64, 127, 255)},
        // A half-transparent texel over a transparent screen keeps its alpha: 200·128/255 = 100.4.
        {"translucent texel", Argb(200, 100, 50, 128), {255, 255, 255, 255}, Argb(0, 0, 0, 0), Argb(100, 50, 25, 128)},
        // Both faded: alpha 128·128/255 = 64; 64 + 255·191/255 over opaque grey 100.
        {"faded twice", Argb(255, 255, 255, 128), {255, 255, 255, 128}, Argb(100, 100, 100, 255), Argb(139, 139, 139, 255)},
        // A zero alpha leaves the pixel as it was.
        {"invisible", Argb(255, 0, 0, 255), {255, 255, 255, 0}, Argb(1, 2, 3, 4), Argb(1, 2, 3, 4)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<std::uint32_t> tex{k.texel};
        TurnedDraw draw = Draw(tex, 1, 1, RectF{8, 8, 16, 16}, 45);
        for (int i = 0; i < 4; ++i) draw.tint[i] = k.tint[i];
        Screen s(32, 32, k.below);
        BlitTurned(draw, s.View(), 0, 0, 32, 32);
        EXPECT_EQ(s.At(16, 16), k.want);
        EXPECT_EQ(s.At(9, 9), k.below);  // a corner of dst that the turn leaves out
    }
}

// Two texels stretched over four pixels: the outer pixels hold the edge texels, the inner ones
// mix them three to one.
TEST(TurnedBlit, StretchSamplesBetweenTexels) {
    const std::vector<std::uint32_t> tex{Argb(255, 0, 0, 255), Argb(0, 0, 255, 255)};
    Screen s(8, 3);
    BlitTurned(Draw(tex, 2, 1, RectF{2, 1, 4, 1}, 180), s.View(), 0, 0, 8, 3);  // turned half round: blue first
    const std::uint32_t want[4] = {Argb(0, 0, 255, 255), Argb(64, 0, 191, 255), Argb(191, 0, 64, 255), Argb(255, 0, 0, 255)};
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t got = s.At(2 + i, 1);
        for (int shift = 0; shift < 32; shift += 8) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want[i] >> shift) & 0xFF), 1) << "pixel " << i;
        }
    }
    EXPECT_EQ(s.At(1, 1), kBack);
    EXPECT_EQ(s.At(6, 1), kBack);
    EXPECT_EQ(s.At(3, 0), kBack);
}

// A stretched, turned, translucent sprite drawn through a grid of clips gives the same pixels
// as one whole draw; a clip outside it, a bad rectangle or a missing part change nothing.
TEST(TurnedBlit, ClipsNeverMoveAPixelAndBadDrawsDrawNothing) {
    const std::vector<std::uint32_t> tex = Pattern();
    TurnedDraw draw = Draw(tex, 7, 5, RectF{9.3f, 6.7f, 20.5f, 13.2f}, 33);
    draw.tint[1] = 200;
    draw.tint[3] = 180;
    Screen whole(40, 32), pieces(40, 32);
    BlitTurned(draw, whole.View(), -5, -5, 100, 100);
    for (int y = 0; y < 32; y += 5)
        for (int x = 0; x < 40; x += 6) BlitTurned(draw, pieces.View(), x, y, x + 6, y + 5);
    EXPECT_EQ(whole.px, pieces.px);
    EXPECT_NE(whole.px, Screen(40, 32).px);

    const std::vector<std::uint32_t> untouched = Screen(40, 32).px;
    Screen s(40, 32);
    BlitTurned(draw, s.View(), 0, 0, 5, 5);  // a clip the sprite does not reach
    TurnedDraw flat = draw;
    flat.dst.h = 0;
    BlitTurned(flat, s.View(), 0, 0, 40, 32);
    TurnedDraw nan = draw;
    nan.angleDegrees = std::nanf("");
    BlitTurned(nan, s.View(), 0, 0, 40, 32);
    TurnedDraw empty = draw;
    empty.part.w = 0;
    BlitTurned(empty, s.View(), 0, 0, 40, 32);
    EXPECT_EQ(s.px, untouched);
}

StraightDraw Straight(const std::vector<std::uint32_t>& tex, int w, int h, int x, int y, int dw, int dh) {
    StraightDraw d;
    d.part = plat::sdl::PixelPart{tex.data(), w, 0, 0, w, h};
    d.x = x;
    d.y = y;
    d.w = dw;
    d.h = dh;
    return d;
}

// Drawn 1:1 on whole pixels, a straight draw blends exactly as a turned one that samples texel
// centres: every tint, over a backdrop of every kind, with widths that leave the four-pixel
// steps a remainder (translucent, opaque and clear texels mixed, and a clear band three texels
// wide, whose pixels the turned draw leaves alone beside ones it blends).
TEST(StraightBlit, OneToOneBlendsAsATurnedDrawDoes) {
    std::vector<std::uint32_t> tex;
    const int tw = 11, th = 3;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const int kinds[4] = {255, 0, 128, 37};
            tex.push_back(Argb(23 * x + 5, 70 * y + 11, (x * 41 + y * 7) % 256, x >= 5 && x <= 7 ? 0 : kinds[(x + 2 * y) % 4]));
        }
    const std::uint8_t tints[][4] = {{255, 255, 255, 255}, {255, 128, 0, 128}, {90, 200, 255, 255}, {255, 255, 255, 17}};
    for (const auto& tint : tints) {
        for (const std::uint32_t below : {kBack, Argb(200, 10, 90, 128), Argb(0, 0, 0, 0)}) {
            SCOPED_TRACE(testing::Message() << "tint " << int(tint[0]) << "," << int(tint[1]) << "," << int(tint[2]) << ","
                                            << int(tint[3]) << " below " << std::hex << below);
            StraightDraw straight = Straight(tex, tw, th, 3, 2, tw, th);
            TurnedDraw turned = Draw(tex, tw, th, RectF{3, 2, static_cast<float>(tw), static_cast<float>(th)}, 0);
            for (int i = 0; i < 4; ++i) straight.tint[i] = turned.tint[i] = tint[i];
            Screen a(20, 8, below), b(20, 8, below);
            BlitStraight(straight, a.View(), 0, 0, 20, 8);
            BlitTurned(turned, b.View(), 0, 0, 20, 8);
            EXPECT_EQ(a.px, b.px);
        }
    }
}

// Stretched, each pixel takes the texel under its centre: two texels over five pixels split
// 3 : 2 (the middle pixel's centre lies on the border and takes the first), three rows over
// one pixel take the middle row; shrunk, every other texel.
TEST(StraightBlit, StretchTakesTheTexelUnderEachPixel) {
    const std::uint32_t r = Argb(255, 0, 0, 255), g = Argb(0, 255, 0, 255), b = Argb(0, 0, 255, 255);
    struct Case {
        const char* what;
        std::vector<std::uint32_t> tex;
        int tw, th, dw, dh;
        std::vector<std::uint32_t> want;  // the row drawn at y = 1 from x = 1
    };
    const Case cases[] = {
        {"two over five", {r, b}, 2, 1, 5, 1, {r, r, r, b, b}},
        {"three rows over one", {r, r, g, g, b, b}, 2, 3, 2, 1, {g, g}},
        {"six over three", {r, g, b, r, g, b}, 6, 1, 3, 1, {g, r, b}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Screen s(8, 3);
        BlitStraight(Straight(k.tex, k.tw, k.th, 1, 1, k.dw, k.dh), s.View(), 0, 0, 8, 3);
        for (int i = 0; i < k.dw; ++i) EXPECT_EQ(s.At(1 + i, 1), k.want[static_cast<std::size_t>(i)]) << "pixel " << i;
        EXPECT_EQ(s.At(0, 1), kBack);
        EXPECT_EQ(s.At(1 + k.dw, 1), kBack);
        EXPECT_EQ(s.At(1, 0), kBack);
        EXPECT_EQ(s.At(1, 2), kBack);
    }
}

// A cover draw copies texels as they are, alpha too, stretched or not.
TEST(StraightBlit, CoverCopiesTexelsAlphaToo) {
    const std::vector<std::uint32_t> tex{Argb(1, 2, 3, 40), Argb(4, 5, 6, 255)};
    for (int dw : {2, 4}) {
        Screen s(6, 1);
        StraightDraw d = Straight(tex, 2, 1, 1, 0, dw, 1);
        d.cover = true;
        BlitStraight(d, s.View(), 0, 0, 6, 1);
        EXPECT_EQ(s.At(1, 0), tex[0]);
        EXPECT_EQ(s.At(dw, 0), tex[1]);
        EXPECT_EQ(s.At(dw + 1, 0), kBack);
    }
}

// A stretched, tinted, translucent draw hanging off the screen's top-left corner gives the same
// pixels cut into any grid of clips as in one piece; empty or invisible draws change nothing.
TEST(StraightBlit, ClipsNeverMoveAPixelAndBadDrawsDrawNothing) {
    const std::vector<std::uint32_t> tex = Pattern();
    StraightDraw draw = Straight(tex, 7, 5, -6, -3, 37, 23);
    draw.tint[1] = 200;
    draw.tint[3] = 180;
    Screen whole(40, 32), pieces(40, 32);
    BlitStraight(draw, whole.View(), -5, -5, 100, 100);
    for (int y = 0; y < 32; y += 5)
        for (int x = 0; x < 40; x += 7) BlitStraight(draw, pieces.View(), x, y, x + 7, y + 5);
    EXPECT_EQ(whole.px, pieces.px);
    EXPECT_NE(whole.px, Screen(40, 32).px);

    const std::vector<std::uint32_t> untouched = Screen(40, 32).px;
    Screen s(40, 32);
    BlitStraight(draw, s.View(), 35, 25, 40, 32);  // a clip the sprite does not reach
    for (auto change : {+[](StraightDraw& d) { d.w = 0; }, +[](StraightDraw& d) { d.h = -3; },
                        +[](StraightDraw& d) { d.part.w = 0; }, +[](StraightDraw& d) { d.tint[3] = 0; },
                        +[](StraightDraw& d) { d.part.pixels = nullptr; }}) {
        StraightDraw bad = draw;
        change(bad);
        BlitStraight(bad, s.View(), 0, 0, 40, 32);
    }
    EXPECT_EQ(s.px, untouched);
}

// RGBA bytes become 0xAARRGGBB pixels, four at a time and one by one past the last four; the
// answer says whether every alpha was 255, wherever the one that was not lies.
TEST(SoftBlit, RgbaBytesBecomeArgbPixelsAndTellWhetherOpaque) {
    const std::size_t n = 7;
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t px[4] = {static_cast<std::uint8_t>(10 + i), static_cast<std::uint8_t>(100 + i),
                                    static_cast<std::uint8_t>(200 + i), 255};
        rgba.insert(rgba.end(), px, px + 4);
    }
    std::vector<std::uint32_t> out(n);
    EXPECT_TRUE(RgbaToArgb(rgba.data(), out.data(), n));
    for (std::size_t i = 0; i < n; ++i) {
        const int k = static_cast<int>(i);
        EXPECT_EQ(out[i], Argb(10 + k, 100 + k, 200 + k, 255)) << i;
    }
    for (std::size_t translucent : {std::size_t{1}, std::size_t{6}}) {  // among the first four; past them
        std::vector<std::uint8_t> some = rgba;
        some[4 * translucent + 3] = 254;
        EXPECT_FALSE(RgbaToArgb(some.data(), out.data(), n)) << translucent;
        EXPECT_EQ(out[translucent] >> 24, 254u);
    }
}

}  // namespace
