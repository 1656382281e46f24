/*
 * Loads a PNG through the SDL codec and measures how far a pixel's red, green and blue lie from a
 * given colour, ignoring alpha.
 */
#include "e2e/Png.h"

#include <algorithm>
#include <cstdlib>

#include "platform/sdl/SdlImageCodec.h"

namespace qmtest {

std::optional<plat::Bitmap> LoadPng(const std::string& path) {
    plat::sdl::SdlImageCodec codec;
    return codec.LoadPng(path);
}

// For 0x1B2340, which is 27, 35, 64, a pixel of 30, 35, 60 gives 4.
int ColorDistance(const plat::Bitmap& b, int x, int y, unsigned rgb) {
    const std::uint8_t* p = b.At(x, y);
    int d = std::abs(p[0] - static_cast<int>((rgb >> 16) & 0xFF));
    d = std::max(d, std::abs(p[1] - static_cast<int>((rgb >> 8) & 0xFF)));
    return std::max(d, std::abs(p[2] - static_cast<int>(rgb & 0xFF)));
}

}  // namespace qmtest
