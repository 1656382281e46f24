/*
 * Paints the quest interface's pictures into new bitmaps: cards, wells, pills, bars, badges,
 * toasts and small block pictures. The builders raise their sizes to at least one pixel, wrap a
 * local bitmap in a painter, draw back to front and return the bitmap, so the painter never
 * outlives its target. Blend mode and opacity stay set on the painter, so a step that changes them
 * puts them back before normal painting goes on. The glyph code is shared by pills, badges and
 * bare glyph pictures, and the row splitter by the shape picture and its lazy sprite.
 */
#include "scene/QuestArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "scene/GameArt.h"
#include "scene/Paint.h"

namespace qm {
namespace qart {

namespace {

using Brush = Paint::Brush;
using eng::Color;
using eng::Vec2;

int AtLeast1(int v) { return std::max(1, v); }

// Draws a glyph into the square box (x, y, s) in colour c.
void DrawGlyph(Paint& p, Glyph g, plat::RectF box, Color c) {
    // Sizes below are fractions of the shorter side. Video and Check measure x from the box's left
    // edge while the others work from its centre, so callers pass square boxes to keep them all
    // centred.
    const float s = std::min(box.w, box.h);
    const Vec2 m{box.x + box.w / 2, box.y + box.h / 2};
    // The floor takes over below a side of about 13.6: a box of 10 would give 1.1 pixels and gets
    // 1.5.
    const float stroke = std::max(1.5f, s * 0.11f);
    Brush b = Brush::Solid(c);
    switch (g) {
        case Glyph::None: break;
        case Glyph::Play: {
            float r = s * 0.36f;
            p.FillPolygon({{m.x - r * 0.7f, m.y - r}, {m.x + r, m.y}, {m.x - r * 0.7f, m.y + r}}, b, s * 0.05f);
            break;
        }
        case Glyph::Video: {
            // A camera: a rounded body and a lens wedge, the play mark cut out of the body.
            plat::RectF body{box.x + s * 0.06f, m.y - s * 0.26f, s * 0.6f, s * 0.52f};
            p.FillRoundRect(body, s * 0.1f, b);
            // With s = 100 the body ends at x = 66. The wedge starts at 70 and reaches 96, and its
            // rounding of 3 widens that to 67..99, which leaves a thin gap and still fits the box.
            p.FillPolygon({{body.x + body.w + s * 0.04f, m.y - s * 0.04f},
                           {box.x + s * 0.96f, m.y - s * 0.22f},
                           {box.x + s * 0.96f, m.y + s * 0.22f},
                           {body.x + body.w + s * 0.04f, m.y + s * 0.04f}},
                          b, s * 0.03f);
            p.SetBlend(Paint::Blend::Erase);
            Vec2 cm{body.x + body.w * 0.48f, m.y};
            float r = s * 0.14f;
            p.FillPolygon({{cm.x - r * 0.7f, cm.y - r}, {cm.x + r, cm.y}, {cm.x - r * 0.7f, cm.y + r}}, b);
            // The painter belongs to the caller, so leaving Erase set would make its next shapes
            // cut holes. This sets Over whatever the mode was before, so callers must already be
            // in Over.
            p.SetBlend(Paint::Blend::Over);
            break;
        }
        case Glyph::Check:
            p.StrokePolyline({{box.x + s * 0.2f, m.y + s * 0.02f}, {box.x + s * 0.42f, m.y + s * 0.22f}, {box.x + s * 0.8f, m.y - s * 0.22f}},
                             stroke * 1.15f, b);
            break;
        case Glyph::Spark:
            // The glow fades out at half the side, just at the box edge, and goes first so that
            // the star lies on top.
            p.Glow(m, s * 0.5f, Paint::WithAlpha(c, 0.35f));
            p.FillStar(m, s * 0.44f, s * 0.12f, 4, 0, b, s * 0.02f);
            break;
        case Glyph::Clock:
            p.StrokeCircle(m, s * 0.38f, stroke, b);
            p.StrokeLine(m, {m.x, m.y - s * 0.24f}, stroke * 0.9f, b);
            p.StrokeLine(m, {m.x + s * 0.17f, m.y + s * 0.06f}, stroke * 0.9f, b);
            break;
        // The 0.46 radius plus 0.04 of rounding takes the top tip to the box edge; a larger value
        // would be cut off where the box fills the bitmap.
        case Glyph::Star: p.FillStar(m, s * 0.46f, s * 0.2f, 5, 0, b, s * 0.04f); break;
    }
}

// Copies `src` over `dst` at (x, y), source over.
void Blit(Paint& dst, const plat::Bitmap& src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i) {
            // Plotting at coverage 1 leaves the blending to the source pixel's own alpha, so soft
            // edges survive. The painter's blend mode and opacity apply too.
            const std::uint8_t* px = src.At(i, j);
            if (px[3] == 0) continue;
            dst.Plot(x + i, y + j, Color{px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, px[3] / 255.f}, 1);
        }
}

}  // namespace

plat::Bitmap Card(int w, int h, float radius, bool completed) {
    w = AtLeast1(w);
    h = AtLeast1(h);
    plat::Bitmap bmp(w, h);
    Paint p(bmp);
    plat::RectF r{0, 0, static_cast<float>(w), static_cast<float>(h)};
    Color top = Paint::Lighten(color::kCard, 0.05f), bottom = Paint::Darken(color::kCard, 0.06f);
    p.FillRoundRect(r, radius, Brush::Linear({0, 0}, top, {0, static_cast<float>(h)}, bottom));
    // One pixel up to a height of 80, then growing with it: a height of 160 gives 2, or 4.4 for
    // the completed card's gold edge.
    float edge = std::max(1.f, h / 80.f);
    if (completed) {
        p.StrokeRoundRect(r, radius, edge * 2.2f, Brush::Solid(Paint::WithAlpha(color::kGold, 0.75f)));
        p.SetOpacity(0.10f);
        // The far end is the same gold at alpha 0, so only the strength fades and not the hue.
        // With opacity 0.10, the tint is 10% at the left, 5% at 30% of the width and nothing from
        // 60% on.
        p.FillRoundRect(r, radius, Brush::Linear({0, 0}, color::kGold, {static_cast<float>(w) * 0.6f, 0}, Paint::WithAlpha(color::kGold, 0)));
        p.SetOpacity(1);
    } else {
        p.StrokeRoundRect(r, radius, edge, Brush::Solid(color::kCardEdge));
    }
    return bmp;
}

plat::Bitmap Well(int w, int h, float radius) {
    w = AtLeast1(w);
    h = AtLeast1(h);
    plat::Bitmap bmp(w, h);
    Paint p(bmp);
    p.FillRoundRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, radius, Brush::Solid(color::kWell));
    return bmp;
}

plat::Bitmap Pill(int w, int h, Color base, Glyph glyph) {
    w = AtLeast1(w);
    h = AtLeast1(h);
    plat::Bitmap bmp(w, h);
    Paint p(bmp);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The dark shape sits lower by the lip and the face stops short by it, so a dark strip shows
    // below. At height 100 the lip is 6: dark covers 6..100, the face 0..94.
    float lip = std::max(1.f, fh * 0.06f);
    p.FillRoundRect({0, lip, fw, fh - lip}, fh / 2, Brush::Solid(Paint::Darken(base, 0.28f)));
    p.FillRoundRect({0, 0, fw, fh - lip}, fh / 2,
                    Brush::Linear({0, 0}, Paint::Lighten(base, 0.12f), {0, fh}, Paint::Darken(base, 0.05f)));
    if (glyph != Glyph::None) {
        float s = fh * 0.5f;
        // Centred on the face, not on the whole bitmap: at height 100 the box spans x 42..92 and y
        // 22..72, around the face's middle at 47.
        DrawGlyph(p, glyph, {fh * 0.42f, (fh - lip) / 2 - s / 2, s, s}, color::kText);
    }
    return bmp;
}

plat::Bitmap BarFill(int w, int h) {
    w = AtLeast1(w);
    h = AtLeast1(h);
    plat::Bitmap bmp(w, h);
    Paint p(bmp);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The radius is clamped to half the shorter side, so a bar narrower than its height is rounded
    // by its width instead.
    p.FillRoundRect({0, 0, fw, fh}, fh / 2,
                    Brush::Linear({0, 0}, Paint::Lighten(color::kMain, 0.18f), {0, fh}, Paint::Darken(color::kMain, 0.08f)));
    return bmp;
}

plat::Bitmap GlyphBitmap(Glyph g, int size, Color c) {
    size = AtLeast1(size);
    plat::Bitmap bmp(size, size);
    Paint p(bmp);
    DrawGlyph(p, g, {0, 0, static_cast<float>(size), static_cast<float>(size)}, c);
    return bmp;
}

plat::Bitmap Badge(int d, Color fill, Color ring, Glyph g) {
    d = AtLeast1(d);
    plat::Bitmap bmp(d, d);
    Paint p(bmp);
    float r = d / 2.f;
    // The half pixel leaves room for the soft edge inside the bitmap. At d = 100 the discs have
    // radii 49.5 and 42, so a rim of 7.5 pixels shows.
    p.FillCircle({r, r}, r - 0.5f, Brush::Solid(ring));
    p.FillCircle({r, r}, r * 0.84f, Brush::Solid(fill));
    // The offset is the radius less half the glyph's side (1 − 0.55 = 0.45); change both together
    // or the glyph leaves the centre.
    if (g != Glyph::None) DrawGlyph(p, g, {r * 0.45f, r * 0.45f, r * 1.1f, r * 1.1f}, color::kText);
    return bmp;
}

plat::Bitmap ToastCard(int w, int h, float radius) {
    w = AtLeast1(w);
    h = AtLeast1(h);
    plat::Bitmap bmp(w, h);
    Paint p(bmp);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    plat::RectF r{0, 0, fw, fh};
    p.FillRoundRect(r, radius, Brush::Linear({0, 0}, eng::Hex(0x1E2750, 0.97f), {0, fh}, eng::Hex(0x141A33, 0.97f)));
    p.SetBlend(Paint::Blend::Add);
    // Added after the card and before the outline, so the light does not alter the outline. At
    // height 100 it is centred at (55, 50) and fades out 80 pixels away.
    p.Glow({fh * 0.55f, fh / 2}, fh * 0.8f, Paint::WithAlpha(color::kGold, 0.22f));
    p.SetBlend(Paint::Blend::Over);
    p.StrokeRoundRect(r, radius, std::max(1.5f, fh / 60.f), Brush::Solid(Paint::WithAlpha(color::kGold, 0.85f)));
    return bmp;
}

// The rows of a shape picture and its widest row's length.
static std::vector<std::string> PictureRows(const std::string& picture, int& cols) {
    // Starting with one row means the result is never empty: an empty picture gives one empty row
    // and cols = 0. A trailing '/' adds an empty row that counts toward the height. Rows are not
    // padded, so each must be read by its own length.
    std::vector<std::string> rows(1);
    for (char c : picture) {
        if (c == '/')
            rows.emplace_back();
        else
            rows.back().push_back(c);
    }
    cols = 0;
    for (const auto& r : rows) cols = std::max(cols, static_cast<int>(r.size()));
    return rows;
}

plat::Bitmap ShapePicture(const std::string& picture, int colour, int cellPx) {
    cellPx = AtLeast1(cellPx);
    int cols = 0;
    const std::vector<std::string> rows = PictureRows(picture, cols);
    // An empty picture has no columns, so the minimum keeps the bitmap one pixel wide.
    plat::Bitmap bmp(AtLeast1(cols * cellPx), AtLeast1(static_cast<int>(rows.size()) * cellPx));
    Paint p(bmp);
    const plat::Bitmap block = GameArt::DrawBlock(cellPx, GameArt::BlockColor(colour));
    const plat::Bitmap star = GameArt::DrawStarMarker(cellPx);
    for (std::size_t j = 0; j < rows.size(); ++j)
        for (std::size_t i = 0; i < rows[j].size(); ++i) {
            char c = rows[j][i];
            if (c != '#' && c != '*') continue;
            int x = static_cast<int>(i) * cellPx, y = static_cast<int>(j) * cellPx;
            Blit(p, block, x, y);
            if (c == '*') Blit(p, star, x, y);
        }
    return bmp;
}

eng::SpriteRef ShapePictureSprite(plat::Renderer& renderer, const std::string& picture, int colour, int cellPx, float ppu) {
    const int cell = AtLeast1(cellPx);
    int cols = 0;
    const int rows = static_cast<int>(PictureRows(picture, cols).size());
    // The size is given before anything is painted, so it must follow the same steps as
    // ShapePicture. The lambda holds its own copy of the string and can run after the caller's is
    // gone.
    return eng::Sprite::CreateLazy(renderer, AtLeast1(cols * cell), AtLeast1(rows * cell), ppu,
                                   [picture, colour, cell] { return ShapePicture(picture, colour, cell); });
}

}  // namespace qart
}  // namespace qm
