#pragma once
// Drawing helpers over the platform renderer: sprites, flat rectangles, fills and text in pixels.
#include <string>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "platform/Renderer.h"
#include "platform/TextRenderer.h"

namespace eng {

class Canvas;

/// What a drawing element needs: the platform renderer and text, and (while a canvas draws)
/// the canvas that maps canvas units to pixels.
class Renderer2D {
public:
    Renderer2D(plat::Renderer& r, plat::TextRenderer& t) : m_R(r), m_T(t) {}
    plat::Renderer& renderer() { return m_R; }
    plat::TextRenderer& text() { return m_T; }
    /// The canvas drawing now (null while the world draws).
    const Canvas* canvas = nullptr;
    /// Draws a sprite into a pixel rectangle (rotated clockwise by `angle` degrees); a null
    /// sprite draws a flat rectangle of `tint`.
    void Sprite(const SpriteRef& s, plat::RectF dst, float angle, Color tint);
    /// Draws the left `share` (0..1) of a sprite horizontally, or bottom share vertically.
    void SpriteFill(const SpriteRef& s, plat::RectF dst, Color tint, float share, bool vertical);
    /// Draws the clockwise-from-top `share` of a sprite as a pie (radial fill).
    void SpriteRadial(const SpriteRef& s, plat::RectF dst, Color tint, float share);
    /// Draws text of `pixelSize` aligned in `box` (-1 left, 0 centre, 1 right), vertically centred.
    void Text(const std::string& text, int pixelSize, plat::RectF box, int align, Color tint);

private:
    plat::Renderer& m_R;
    plat::TextRenderer& m_T;
};

}  // namespace eng
