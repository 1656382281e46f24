#pragma once
// Plain value types shared by the platform seams and the engine. No behaviour beyond arithmetic.
#include <cstdint>
#include <vector>

namespace plat {

/// RGBA colour, each channel 0..1 (not premultiplied).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

/// Axis-aligned rectangle in pixels (origin top-left, y down) or any other unit the user states.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
};

/// An 8-bit RGBA picture in memory, rows top to bottom, 4 bytes a pixel (R, G, B, A).
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes

    Bitmap() = default;
    /// A width x height picture filled with transparent black.
    Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    /// Pointer to the 4 bytes of pixel (x, y); no bounds check.
    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

/// Handle of a texture owned by a renderer; 0 is "no texture".
using TextureId = std::uint32_t;

/// Handle of a sound clip owned by the audio service; 0 is "no clip".
using ClipId = std::uint32_t;

}  // namespace plat
