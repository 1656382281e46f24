#pragma once
// Things drawn on a canvas: images and text.
#include <string>

#include "engine/Canvas.h"
#include "engine/Sprite.h"

namespace eng {

class Renderer2D;

/// Base of drawn UI elements. Needs a UIRect on its object (added when missing). `raycastTarget`
/// elements catch presses and block what lies behind them.
class Graphic : public Component {
public:
    Color color() const { return m_Color; }
    void SetColor(Color c);
    /// Alpha multiplier of this element and its children (a fading panel).
    bool raycastTarget = true;
    /// Draws the element (the canvas calls this in hierarchy order).
    virtual void Draw(Renderer2D& r, const UIBox& box, float alpha) = 0;
    void OnSceneStart() override;

protected:
    Color m_Color{1, 1, 1, 1};
};

/// A sprite (or a flat rectangle when there is none) filling the rect, optionally partly filled.
class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    const SpriteRef& sprite() const { return m_Sprite; }
    void SetSprite(SpriteRef s);
    /// 0..1 share of the image shown by the fill method.
    float fillAmount() const { return m_Fill; }
    void SetFillAmount(float f);
    FillMethod fillMethod = FillMethod::None;
    /// Borders of a sliced image, in sprite pixels. When any is above 0 (and the fill method is
    /// None) the sprite is drawn in nine parts: the corners keep their size, the edges stretch
    /// along their side and the middle both ways, so a small picture of a rounded panel or a
    /// pill fills a rect of any size. Borders are clamped to the rect; rotation is ignored.
    struct Slice {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
    };
    Slice slice;
    /// Radial fill starts at the top and runs clockwise; horizontal from the left, vertical from
    /// the bottom.
    void Draw(Renderer2D& r, const UIBox& box, float alpha) override;

private:
    void DrawSliced(Renderer2D& r, plat::RectF dst, const UIBox& box, Color tint);
    SpriteRef m_Sprite;
    float m_Fill = 1;
};

/// One line (or several, split at '\n') of text in the game's font.
class Text : public Graphic {
public:
    enum class Align { Left, Center, Right };
    Text() { raycastTarget = false; }
    const std::string& text() const { return m_Text; }
    void SetText(const std::string& t);
    /// Font size in canvas units (reference pixels).
    float fontSize() const { return m_FontSize; }
    void SetFontSize(float s);
    Align alignment = Align::Center;
    void Draw(Renderer2D& r, const UIBox& box, float alpha) override;

private:
    std::string m_Text;
    float m_FontSize = 40;
};

/// Multiplies the alpha of everything under its object (a fading popup).
class CanvasGroup : public Component {
public:
    float alpha() const { return m_Alpha; }
    void SetAlpha(float a);
    /// When false, nothing under it catches presses.
    bool blocksRaycasts = true;

private:
    float m_Alpha = 1;
};

}  // namespace eng
