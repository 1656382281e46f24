/*
 * Wires the popups' keyboard focus, the colour-blind switch and the window re-fitting into a scene
 * that is already built, and paints the small pictures they need. AddAccessAndDesktop is the entry
 * point and runs last, since the switch is hung on a settings popup found by name. The switch
 * keeps no state of its own: the saved preference holds it and the image follows. GlyphSprite
 * stands apart and serves the block-break bursts.
 */
#include "scene/AccessBuild.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "engine/Sprite.h"
#include "rules/KeyString.h"
#include "scene/GameArt.h"
#include "scene/InterfaceArt.h"
#include "scene/Paint.h"
#include "ui/KeyboardFocus.h"
#include "ui/ScreenRefit.h"
#include "ui/UIPopup.h"

namespace qm {

namespace {

using Brush = Paint::Brush;

constexpr float kFrameRadius = 70;  // canvas units; the frame's corners
constexpr float kToggleSize = 104;  // canvas units

// The focus frame: a 3-unit #FFE27A rounded outline with a faint glow, nine-sliced.
plat::Bitmap FrameBitmap(float scale, float* border) {
    const float r = std::max(4.f, kFrameRadius * scale), t = std::max(1.5f, 3 * scale);
    // The side leaves two pixels between the borders for the nine-slice to stretch. At scale 1, r
    // is 70, the side is 148 and the border 73, so 148 - 2 * 73 = 2. Change this and the border
    // together.
    const int side = 2 * static_cast<int>(std::ceil(r)) + 8;
    plat::Bitmap b(side, side);
    Paint p(b);
    const plat::RectF box{1, 1, static_cast<float>(side - 2), static_cast<float>(side - 2)};
    p.StrokeRoundRect(box, r, t * 2.6f, Brush::Solid(eng::Hex(0xFFE27A, 0.22f)));
    // The inset and the radius shrink by the same t * 0.8, which keeps the bright line's corners
    // concentric with the glow's.
    const plat::RectF inner{box.x + t * 0.8f, box.y + t * 0.8f, box.w - t * 1.6f, box.h - t * 1.6f};
    p.StrokeRoundRect(inner, r - t * 0.8f, t, Brush::Solid(eng::Hex(0xFFE27A)));
    *border = std::ceil(r) + 3;
    return b;
}

// The colour-blind switch: a round button showing three of the glyphs; green when on.
plat::Bitmap ToggleBitmap(int px, bool on) {
    plat::Bitmap b(px, px);
    Paint p(b);
    const float c = px / 2.f;
    p.FillCircle({c, c}, c - 1, Brush::Solid(on ? iart::color::kMain : iart::color::kSecondary));
    const float g = px * 0.09f;
    GameArt::PaintGlyph(p, 1, {c - px * 0.2f, c + px * 0.12f}, g);
    GameArt::PaintGlyph(p, 2, {c, c - px * 0.17f}, g);
    GameArt::PaintGlyph(p, 3, {c + px * 0.2f, c + px * 0.12f}, g);
    if (!on) p.StrokeLine({px * 0.22f, px * 0.78f}, {px * 0.78f, px * 0.22f}, px * 0.06f, Brush::Solid(eng::Hex(0xA9B3D6)));
    return b;
}

void AddColorBlindToggle(SceneContext& ctx) {
    eng::GameObject* root = ctx.scene.Find("PopupSetting");
    UIPopup* popup = root ? root->GetComponent<UIPopup>() : nullptr;
    if (!popup || !popup->m_Panel) return;
    eng::GameObject* panel = popup->m_Panel;
    const eng::UIRect* panelRect = panel->GetComponent<eng::UIRect>();
    // Without a UIRect on the panel, the fallback size still gives the switch a corner to sit in.
    const eng::Vec2 size = panelRect ? panelRect->size : eng::Vec2{860, 1060};

    const float scale = ctx.playCanvas->ScaleFactor();
    const int px = std::max(8, static_cast<int>(std::lround(kToggleSize * scale)));
    plat::Renderer& renderer = ctx.scene.services().renderer();
    // Drawn at their first use (the settings popup may never open).
    eng::SpriteRef on = eng::Sprite::CreateLazy(renderer, px, px, scale, [px] { return ToggleBitmap(px, true); });
    eng::SpriteRef off = eng::Sprite::CreateLazy(renderer, px, px, scale, [px] { return ToggleBitmap(px, false); });

    eng::GameObject* o = ctx.scene.CreateObject("ButtonColorBlind", &panel->transform());
    // Measured from the panel's centre. On an 860 x 1060 panel this gives (344, 446), so the
    // 104-unit button ends 34 units from the right edge and 32 from the top.
    o->transform().SetLocalPosition({size.x / 2 - 86, size.y / 2 - 84, 0});
    auto* rect = o->AddComponent<eng::UIRect>();
    rect->size = {kToggleSize, kToggleSize};
    auto* image = o->AddComponent<eng::Image>();
    eng::Prefs& prefs = ctx.scene.prefs();
    image->SetSprite(prefs.GetInt(KeyString::KEY_SETTING_COLORBLIND, 0) == 1 ? on : off);
    auto* button = o->AddComponent<eng::Button>();
    button->automationName = "ButtonColorBlind";
    eng::Scene* scene = &ctx.scene;
    // Each press reads the preference again instead of trusting the picture, and any stored value
    // but 1 counts as off, so the next press writes 1. The listener outlives this call, so it
    // holds the scene's pointer and not ctx.
    button->AddListener([scene, image, on, off] {
        eng::Prefs& p = scene->prefs();
        const int now = p.GetInt(KeyString::KEY_SETTING_COLORBLIND, 0) == 1 ? 0 : 1;
        p.SetInt(KeyString::KEY_SETTING_COLORBLIND, now);
        image->SetSprite(now == 1 ? on : off);
        SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick);
    });
}

}  // namespace

eng::SpriteRef GlyphSprite(plat::Renderer& renderer, int c, float ppu) {
    const int px = std::max(8, static_cast<int>(std::lround(0.3f * ppu)));
    // Shown only in the colour-blind look: drawn at its first use.
    return eng::Sprite::CreateLazy(renderer, px, px, ppu, [c, px] {
        plat::Bitmap b(px, px);
        Paint p(b);
        // Dividing by 1.6 leaves room around the glyph for its disc: at 100 pixels per unit the
        // bitmap is 30 wide and the radius passed is 9.375.
        GameArt::PaintGlyph(p, c, {px / 2.f, px / 2.f}, px / 2.f / 1.6f);
        return b;
    });
}

// ctx.playCanvas and ctx.camera must be set, as both are used without a check.
void AddAccessAndDesktop(SceneContext& ctx) {
    AddColorBlindToggle(ctx);

    eng::GameObject* keys = ctx.scene.CreateObject("KeyboardFocus");
    auto* focus = keys->AddComponent<KeyboardFocus>();
    float border = 0;
    focus->frameSprite = eng::Sprite::Create(ctx.scene.services().renderer(), FrameBitmap(ctx.playCanvas->ScaleFactor(), &border),
                                             ctx.playCanvas->ScaleFactor());
    // Copied only now because FrameBitmap fills the border while the sprite above is being made.
    focus->frameBorder = border;

    ctx.camera->gameObject().AddComponent<ScreenRefit>();
}

}  // namespace qm
