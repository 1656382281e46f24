#include "engine/Graphic.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Renderer2D.h"
#include "engine/Scene.h"

namespace eng {

namespace {
// Canvas y points up, so the top-left corner is the centre minus half the width and plus half the
// height. At a scale factor of 2, a 100 by 50 box becomes 200 by 100 pixels.
plat::RectF PixelRect(const Canvas& c, const UIBox& box) {
    float s = c.ScaleFactor();
    Vec2 tl = c.CanvasToScreen({box.center.x - box.size.x / 2, box.center.y + box.size.y / 2});
    return {tl.x, tl.y, box.size.x * s, box.size.y * s};
}
Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
}  // namespace

void Graphic::SetColor(Color c) {
    if (c == m_Color) return;
    m_Color = c;
    if (HasObject()) scene().MarkDirty();
}

void Graphic::OnSceneStart() {
    if (!gameObject().GetComponent<UIRect>()) gameObject().AddComponent<UIRect>();
}

void Image::SetSprite(SpriteRef s) {
    if (s == m_Sprite) return;
    m_Sprite = std::move(s);
    if (HasObject()) scene().MarkDirty();
}

void Image::SetFillAmount(float f) {
    // Clamped before the comparison, so setting 1.5 on a full image changes nothing and does not
    // mark the scene dirty.
    f = Clamp(f, 0, 1);
    if (f == m_Fill) return;
    m_Fill = f;
    if (HasObject()) scene().MarkDirty();
}

void Image::Draw(Renderer2D& r, const UIBox& box, float alpha) {
    if (!r.canvas || box.size.x == 0 || box.size.y == 0) return;
    Color tint = Faded(m_Color, alpha);
    if (tint.a <= 0) return;
    plat::RectF dst = PixelRect(*r.canvas, box);
    // Slicing reads the sprite's size and texture, so an image without them takes the ordinary
    // path even when borders are set.
    if (fillMethod == FillMethod::None && slice.Any() && m_Sprite && m_Sprite->Texture()) {
        DrawSliced(r, dst, box, tint);
        return;
    }
    switch (fillMethod) {
        // The sign flips because canvas y points up while output y points down.
        case FillMethod::None: r.Sprite(m_Sprite, dst, -transform().LocalRotation(), tint); break;
        case FillMethod::Horizontal: r.SpriteFill(m_Sprite, dst, tint, m_Fill, false); break;
        case FillMethod::Vertical: r.SpriteFill(m_Sprite, dst, tint, m_Fill, true); break;
        case FillMethod::Radial360: r.SpriteRadial(m_Sprite, dst, tint, m_Fill); break;
    }
}

void Image::DrawSliced(Renderer2D& r, plat::RectF dst, const UIBox& box, Color tint) {
    const Sprite& sp = *m_Sprite;
    // Sprite pixels → output pixels: the sprite's pixels per canvas unit against the canvas's
    // output pixels per canvas unit, and the scale of the transforms above.
    float k = r.canvas->ScaleFactor() / (sp.pixelsPerUnit > 0 ? sp.pixelsPerUnit : 1);
    float kx = k * box.scale.x, ky = k * box.scale.y;
    float sw = static_cast<float>(sp.width), sh = static_cast<float>(sp.height);
    // Source borders within the sprite, destination borders within the rect (both clamped so
    // opposite borders never overlap).
    float sl = Clamp(slice.left, 0, sw), sr = Clamp(slice.right, 0, sw - sl);
    float st = Clamp(slice.top, 0, sh), sb = Clamp(slice.bottom, 0, sh - st);
    float dl = sl * kx, dr = sr * kx, dt = st * ky, db = sb * ky;
    if (dl + dr > dst.w && dl + dr > 0) {
        float f = dst.w / (dl + dr);
        dl *= f;
        dr *= f;
    }
    if (dt + db > dst.h && dt + db > 0) {
        float f = dst.h / (dt + db);
        dt *= f;
        db *= f;
    }
    const float sx[4] = {0, sl, sw - sr, sw}, sy[4] = {0, st, sh - sb, sh};
    // The nine pieces meet on whole pixels: each edge is rounded once and shared by the pieces
    // on both sides of it, so a scaling panel or button never opens a one-pixel seam between
    // them (a renderer that rounded each piece's own place and size left one now and then).
    float dx[4] = {dst.x, dst.x + dl, dst.x + dst.w - dr, dst.x + dst.w};
    float dy[4] = {dst.y, dst.y + dt, dst.y + dst.h - db, dst.y + dst.h};
    for (int i = 0; i < 4; ++i) {
        dx[i] = std::round(dx[i]);
        dy[i] = std::round(dy[i]);
    }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            plat::RectF src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            plat::RectF d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            r.renderer().DrawTexture(sp.Texture(), src, d, 0, tint);
        }
}

void Text::SetText(const std::string& t) {
    if (t == m_Text) return;
    m_Text = t;
    if (HasObject()) scene().MarkDirty();
}

void Text::SetFontSize(float s) {
    if (s == m_FontSize) return;
    m_FontSize = s;
    if (HasObject()) scene().MarkDirty();
}

void Text::Draw(Renderer2D& r, const UIBox& box, float alpha) {
    if (!r.canvas || m_Text.empty()) return;
    Color tint = Faded(m_Color, alpha);
    if (tint.a <= 0) return;
    float s = r.canvas->ScaleFactor();
    // Only the vertical scale affects the font size: 40 units at scale 1 and factor 0.5 give 20
    // pixels. Sizes that round to 0 are not drawn.
    int px = static_cast<int>(std::lround(m_FontSize * box.scale.y * s));
    if (px < 1) return;
    plat::RectF dst = PixelRect(*r.canvas, box);
    int align = alignment == Align::Left ? -1 : (alignment == Align::Right ? 1 : 0);
    // Several lines stack around the box's middle.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = m_Text.find('\n', start);
        // A trailing newline yields one more, empty line, which still counts when the block is
        // centred.
        lines.push_back(m_Text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    float lineH = px * 1.2f;
    // For two lines at 20 pixels, lineH is 24; in a box from 0 to 100 the first line starts at 50
    // - 24 = 26. Text taller than the box extends equally above and below it.
    float top = dst.y + dst.h / 2 - lineH * lines.size() / 2;
    for (std::size_t i = 0; i < lines.size(); ++i)
        r.Text(lines[i], px, {dst.x, top + lineH * i, dst.w, lineH}, align, tint);
}

void CanvasGroup::SetAlpha(float a) {
    a = Clamp(a, 0, 1);
    if (a == m_Alpha) return;
    m_Alpha = a;
    if (HasObject()) scene().MarkDirty();
}

}  // namespace eng
