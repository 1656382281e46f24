#pragma once
// The text seam: a string rasterised into a texture at a pixel size.
#include <string>

#include "platform/Types.h"

namespace plat {

/// A rendered line of text: the texture and its size in pixels.
struct TextTexture {
    TextureId texture = 0;
    int width = 0;
    int height = 0;
};

/// Renders UTF-8 text with the game's bold rounded font. Results are cached per (size, string)
/// by the implementation, which may let a line go while no one asks for it (its texture is then
/// freed): a caller asks again each frame it draws a line (a cache hit is one lookup) and never
/// frees one.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    /// White text of `pixelSize` pixels height, to be tinted when drawn. Empty string → {0,0,0}.
    virtual TextTexture Render(const std::string& utf8, int pixelSize) = 0;
    /// Width and height in pixels the text would take, without rendering.
    virtual void Measure(const std::string& utf8, int pixelSize, int& width, int& height) = 0;
};

}  // namespace plat
