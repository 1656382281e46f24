#pragma once
// The quest panel's pictures, drawn at the pixel size they are shown at: item cards,
// face wells, pill buttons with their icons, the progress bar, badges and the reward shapes.
#include <string>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "platform/Renderer.h"
#include "platform/Types.h"
#include "scene/Palette.h"

namespace qm {
namespace qart {

/// The panel's colours (the shared palette).
namespace color = ::qm::color;

/// Small icons drawn as white strokes and fills.
enum class Glyph { None, Play, Video, Check, Spark, Clock, Star };

/// An item card: a rounded rectangle with a faint top light; a completed card has a gold rim.
plat::Bitmap Card(int w, int h, float radius, bool completed);
/// A dark rounded well (the face behind the reward shape, the bar's track).
plat::Bitmap Well(int w, int h, float radius);
/// A pill-shaped button face of `base` with an optional glyph on its left part.
plat::Bitmap Pill(int w, int h, eng::Color base, Glyph glyph);
/// A bar fill: a rounded green gradient (drawn by its fill amount).
plat::Bitmap BarFill(int w, int h);
/// A glyph alone on a transparent square of `size` pixels, in `c`.
plat::Bitmap GlyphBitmap(Glyph g, int size, eng::Color c);
/// A round badge: a disc of `fill` with a ring of `ring`, and a glyph (None: empty).
plat::Bitmap Badge(int d, eng::Color fill, eng::Color ring, Glyph g);
/// The completion alert's card: dark, translucent, with a gold rim and a soft glow on the left.
plat::Bitmap ToastCard(int w, int h, float radius);
/// A shape picture ('#' block, '*' block with a star, rows split by '/') in colour `colour`
/// (1..9), each cell `cellPx` pixels.
plat::Bitmap ShapePicture(const std::string& picture, int colour, int cellPx);
/// The same picture as a sprite of `ppu` pixels per unit for `renderer`, drawn at its first use.
eng::SpriteRef ShapePictureSprite(plat::Renderer& renderer, const std::string& picture, int colour, int cellPx, float ppu);

}  // namespace qart
}  // namespace qm
