/*
 * Turns sprite, fill and text requests into textured rectangles or triangle lists for the platform
 * renderer, in pixels with y growing downwards. Partial fills shrink the source and target
 * together so the picture is cut, not squeezed. Full radial fills and flat bar fills are passed on
 * to Sprite.
 */
#include "engine/Renderer2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

void Renderer2D::Sprite(const SpriteRef& s, plat::RectF dst, float angle, Color tint) {
    if (s && s->Texture()) {
        m_R.DrawTexture(s->Texture(), {0, 0, 0, 0}, dst, angle, tint);
        return;
    }
    if (s) return;  // a sprite whose upload failed draws nothing
    plat::Vertex v[4] = {{dst.x, dst.y, tint, 0, 0},
                         {dst.x + dst.w, dst.y, tint, 1, 0},
                         {dst.x + dst.w, dst.y + dst.h, tint, 1, 1},
                         {dst.x, dst.y + dst.h, tint, 0, 1}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    m_R.DrawGeometry(0, v, 4, idx, 6);
}

void Renderer2D::SpriteFill(const SpriteRef& s, plat::RectF dst, Color tint, float share, bool vertical) {
    share = Clamp(share, 0, 1);
    if (share <= 0) return;
    if (!s || !s->Texture()) {
        plat::RectF d = dst;
        if (vertical) {
            d.h = dst.h * share;
            // Moving the top down keeps the bottom edge fixed: y 10, height 80 and share 0.25 give
            // height 20 at y 70, still ending at 90.
            d.y = dst.y + dst.h - d.h;
        } else {
            d.w = dst.w * share;
        }
        Sprite(nullptr, d, 0, tint);
        return;
    }
    plat::RectF src{0, 0, static_cast<float>(s->width), static_cast<float>(s->height)};
    plat::RectF d = dst;
    if (vertical) {
        src.h = s->height * share;
        src.y = s->height - src.h;
        d.h = dst.h * share;
        d.y = dst.y + dst.h - d.h;
    } else {
        src.w = s->width * share;
        d.w = dst.w * share;
    }
    m_R.DrawTexture(s->Texture(), src, d, 0, tint);
}

void Renderer2D::SpriteRadial(const SpriteRef& s, plat::RectF dst, Color tint, float share) {
    share = Clamp(share, 0, 1);
    if (share <= 0) return;
    if (share >= 1) {
        Sprite(s, dst, 0, tint);
        return;
    }
    // A fan from the centre, clockwise from 12 o'clock, clipped to the rectangle.
    const int steps = std::max(2, static_cast<int>(std::ceil(share * 48)));
    std::vector<plat::Vertex> v;
    std::vector<int> idx;
    float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
    v.push_back({cx, cy, tint, 0.5f, 0.5f});
    for (int i = 0; i <= steps; ++i) {
        float a = share * 6.2831853f * i / steps;
        float dx = std::sin(a), dy = -std::cos(a);
        // Push the ray out to the rectangle's edge.
        float k = 1.f / std::max(std::abs(dx), std::abs(dy));
        float ux = 0.5f + 0.5f * dx * k, uy = 0.5f + 0.5f * dy * k;
        v.push_back({dst.x + ux * dst.w, dst.y + uy * dst.h, tint, ux, uy});
        // Vertex 0 is the centre and rim point i is vertex i + 1, so each triangle joins the
        // centre to the previous and the current rim point. The first rim point has no
        // predecessor.
        if (i > 0) {
            idx.push_back(0);
            idx.push_back(i);
            idx.push_back(i + 1);
        }
    }
    m_R.DrawGeometry(s ? s->Texture() : 0, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Renderer2D::Text(const std::string& text, int pixelSize, plat::RectF box, int align, Color tint) {
    if (text.empty() || pixelSize <= 0) return;
    plat::TextTexture t = m_T.Render(text, pixelSize);
    if (!t.texture) return;
    // With box.x 100, box.w 200 and a text 50 wide, x is 100 for left, 175 for centre and 250 for
    // right. Text wider than the box is not clipped or scaled.
    float x = align < 0 ? box.x : (align > 0 ? box.x + box.w - t.width : box.x + (box.w - t.width) / 2);
    float y = box.y + (box.h - t.height) / 2;
    // Centring can give half pixels; rounding puts the text on whole ones, at its rendered size.
    m_R.DrawTexture(t.texture, {0, 0, 0, 0}, {std::round(x), std::round(y), static_cast<float>(t.width), static_cast<float>(t.height)}, 0, tint);
}

}  // namespace eng
