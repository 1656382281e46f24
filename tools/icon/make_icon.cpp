// Draws the app icon (a small stack of the game's glossy blocks on the night-blue tile) and
// writes it as a PNG: make_icon OUT.png [SIZE]. Run at build time; nothing is checked in.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/SdlImageCodec.h"
#include "scene/Paint.h"

namespace {

void Block(qm::Paint& p, float x, float y, float s, unsigned rgb) {
    eng::Color base = eng::Hex(rgb);
    eng::Color light = eng::Mix(base, {1, 1, 1, 1}, 0.35f);
    eng::Color shade = eng::Mix(base, {0, 0, 0, 1}, 0.30f);
    float r = s * 0.18f;
    p.FillRoundRect({x + s * 0.03f, y + s * 0.05f, s, s}, r, qm::Paint::Brush::Solid({shade.r, shade.g, shade.b, 1}));
    p.FillRoundRect({x, y, s, s}, r, qm::Paint::Brush::Linear({x, y}, light, {x + s * 0.6f, y + s * 0.6f}, base));
    p.StrokeRoundRect({x, y, s, s}, r, s * 0.04f, qm::Paint::Brush::Solid({1, 1, 1, 0.35f}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_icon OUT.png [SIZE]\n");
        return 2;
    }
    int size = argc > 2 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 2048) size = 256;
    plat::Bitmap bmp(size, size);
    qm::Paint p(bmp);
    float S = static_cast<float>(size);
    p.FillRoundRect({0, 0, S, S}, S * 0.22f,
                    qm::Paint::Brush::Linear({0, 0}, eng::Hex(0x1B2340), {0, S}, eng::Hex(0x0F1426)));
    p.FillCircle({S * 0.5f, S * 0.5f}, S * 0.42f, qm::Paint::Brush::Radial({S * 0.5f, S * 0.5f}, S * 0.42f, eng::Hex(0x2A3768, 0.5f), eng::Hex(0x2A3768, 0)));
    // An L of three blocks and a fourth landing beside it.
    float c = S * 0.24f, g = S * 0.03f, x0 = S * 0.2f, y0 = S * 0.2f;
    Block(p, x0, y0, c, 0xE69F00);
    Block(p, x0, y0 + c + g, c, 0xE69F00);
    Block(p, x0 + c + g, y0 + c + g, c, 0xE69F00);
    Block(p, x0 + c + g, y0 + 2 * (c + g), c, 0x56B4E9);
    Block(p, x0 + 2 * (c + g), y0 + 2 * (c + g), c, 0x56B4E9);
    Block(p, x0 + 2 * (c + g), y0 + c + g, c, 0x009E73);
    p.FillStar({x0 + c / 2, y0 + c / 2}, c * 0.3f, c * 0.13f, 5, 0, qm::Paint::Brush::Solid(eng::Hex(0xFFF4C2)));
    plat::sdl::SdlImageCodec codec;
    if (!codec.SavePng(argv[1], bmp)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
