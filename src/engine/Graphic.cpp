#include "engine/Graphic.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Renderer2D.h"
#include "engine/Scene.h"

namespace eng {

namespace {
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
    switch (fillMethod) {
        case FillMethod::None: r.Sprite(m_Sprite, dst, -transform().LocalRotation(), tint); break;
        case FillMethod::Horizontal: r.SpriteFill(m_Sprite, dst, tint, m_Fill, false); break;
        case FillMethod::Vertical: r.SpriteFill(m_Sprite, dst, tint, m_Fill, true); break;
        case FillMethod::Radial360: r.SpriteRadial(m_Sprite, dst, tint, m_Fill); break;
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
    int px = static_cast<int>(std::lround(m_FontSize * box.scale.y * s));
    if (px < 1) return;
    plat::RectF dst = PixelRect(*r.canvas, box);
    int align = alignment == Align::Left ? -1 : (alignment == Align::Right ? 1 : 0);
    // Several lines stack around the box's middle.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = m_Text.find('\n', start);
        lines.push_back(m_Text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    float lineH = px * 1.2f;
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
