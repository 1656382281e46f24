#pragma once
// The software screen's own pixel work for composed frames: pictures converted to its pixel form
// at upload, and tinted, faded sprites drawn straight into its pixels. Turned ones (burst pieces)
// SDL's software renderer would draw through a turned temporary copy made for every draw;
// straight ones through a stretched copy and its general per-pixel blender.
#include <cstddef>
#include <cstdint>

#include "platform/Types.h"

namespace plat::sdl {

/// 32-bit pixels 0xAARRGGBB in native order (SDL's ARGB8888; RGB888's ignored top byte is
/// written like an alpha). `pitch` is in pixels; the view does not own the pixels.
struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;
};

/// Converts `count` pixels of RGBA bytes (R, G, B, A in memory) into 0xAARRGGBB pixels; true
/// when every alpha is 255.
bool RgbaToArgb(const std::uint8_t* rgba, std::uint32_t* out, std::size_t count);

/// A 32-bit pixel read where the memory may have been written as bytes (a bitmap's buffer a
/// texture took over).
#if defined(__GNUC__)
using AliasedPixel = std::uint32_t __attribute__((__may_alias__));
#else
using AliasedPixel = std::uint32_t;
#endif

/// Turns `count` pixels of RGBA bytes into 0xAARRGGBB pixels where they lie; true when every
/// alpha is 255.
bool RgbaToArgbInPlace(std::uint8_t* pixels, std::size_t count);

/// A part of a source picture in the same pixel form: the rectangle (x, y, w, h) of pixels.
struct PixelPart {
    const AliasedPixel* pixels = nullptr;
    int pitch = 0;  ///< pixels from one row to the next
    int x = 0, y = 0, w = 0, h = 0;
};

/// What BlitTurned draws: `part` stretched over `dst` (pixels), turned `angleDegrees`
/// clockwise on screen about dst's centre, its colour multiplied by `tint` and its alpha by
/// tint's alpha (bytes 0..255 in the order R, G, B, A).
struct TurnedDraw {
    PixelPart part;
    RectF dst;
    float angleDegrees = 0;
    std::uint8_t tint[4] = {255, 255, 255, 255};
};

/// Blends `draw` over `target` inside the clip [x0, x1) x [y0, y1) (cut to the target). Only
/// target pixels whose centre lies in the turned rectangle change: each takes the part sampled
/// bilinearly at the matching point (texel centres at whole coordinates plus one half; past the
/// outer texel centres the edge texel holds), then src·a + dst·(1 − a), a being the sampled
/// alpha times the tint's, and the target's alpha becomes a + dstA·(1 − a). A pixel depends on
/// nothing but its own position, so a draw cut by any clip gives the same pixels as a whole
/// one. An empty part, a dst of no positive width and height, or a zero tint alpha draws nothing.
void BlitTurned(const TurnedDraw& draw, const PixelView& target, int x0, int y0, int x1, int y1);

/// What BlitStraight draws: `part` stretched over the whole-pixel rectangle (x, y, w, h), tinted
/// and faded as a TurnedDraw is. `cover` copies the texels as they are, alpha too, without a
/// blend (for opaque pictures drawn untinted, where both give the same pixels).
struct StraightDraw {
    PixelPart part;
    int x = 0, y = 0, w = 0, h = 0;
    std::uint8_t tint[4] = {255, 255, 255, 255};
    bool cover = false;
};

/// Blends `draw` over `target` inside the clip [x0, x1) x [y0, y1) (cut to the target). Each
/// pixel of the rectangle takes its nearest texel: column i of the rectangle samples texel
/// (i·k + k/2) >> 16 with k = (part.w << 16) / w, rows alike, so a 1:1 draw copies texel for
/// texel and no clip moves a sample. The blend is BlitTurned's: src·a + dst·(1 − a), a being the
/// texel's alpha times the tint's. An empty part or rectangle, or a zero tint alpha, draws nothing.
void BlitStraight(const StraightDraw& draw, const PixelView& target, int x0, int y0, int x1, int y1);

}  // namespace plat::sdl
