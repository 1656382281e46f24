/*
 * Converts between screen pixels and canvas units and computes the boxes of UI objects. Size and
 * both conversions rest on ScaleFactor, the pixels per canvas unit. Canvas coordinates start at
 * the screen's centre with y up, pixels at the top left with y down. ResolveUIBox climbs to the
 * nearest canvas and places each level on the way back, while ChildUIBox does a single level from
 * a parent box already known.
 */
#include "engine/Canvas.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

Canvas::Canvas() = default;
Canvas::~Canvas() {
    if (HasObject()) scene().UnregisterCanvas(this);
}

float Canvas::ScaleFactor() const {
    float w = static_cast<float>(scene().ScreenWidth()), h = static_cast<float>(scene().ScreenHeight());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blending logarithms makes doubling and halving cancel out: ratios 2 and 0.5 at match 0.5
    // give 1, where a plain average would give 1.25.
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    return std::pow(2.f, Lerp(lw, lh, Clamp(matchWidthOrHeight, 0, 1)));
}

Vec2 Canvas::Size() const {
    float s = ScaleFactor();
    return {scene().ScreenWidth() / s, scene().ScreenHeight() / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    float s = ScaleFactor();
    return {scene().ScreenWidth() / 2.f + p.x * s, scene().ScreenHeight() / 2.f - p.y * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 px) const {
    float s = ScaleFactor();
    return {(px.x - scene().ScreenWidth() / 2.f) / s, (scene().ScreenHeight() / 2.f - px.y) / s};
}

const Canvas* FindCanvas(const GameObject& obj) {
    for (const Transform* t = &obj.transform(); t; t = t->Parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

namespace {
// The box of `obj` placed by its own rectangle, position and scale in its parent's box.
UIBox PlaceInParent(const UIBox& p, const GameObject& obj) {
    const UIRect* rect = obj.GetComponent<UIRect>();
    Vec2 anchor = rect ? rect->anchor : Vec2{0.5f, 0.5f};
    Vec3 lp = obj.transform().LocalPosition();
    Vec3 ls = obj.transform().LocalScale();
    Vec2 anchorPt = p.center + Vec2{(anchor.x - 0.5f) * p.size.x, (anchor.y - 0.5f) * p.size.y};
    UIBox box;
    box.scale = {p.scale.x * ls.x, p.scale.y * ls.y};
    // The offset uses the parent's scale only; the object's own scale affects its size and its
    // children.
    box.center = anchorPt + Vec2{lp.x * p.scale.x, lp.y * p.scale.y};
    Vec2 size = rect ? rect->size : Vec2{0, 0};
    box.size = {size.x * box.scale.x, size.y * box.scale.y};
    return box;
}
}  // namespace

UIBox ResolveUIBox(const GameObject& obj, const Canvas** canvasOut) {
    if (auto* c = obj.GetComponent<Canvas>()) {
        if (canvasOut) *canvasOut = c;
        return UIBox{{0, 0}, c->Size(), {1, 1}};
    }
    const Transform* parent = obj.transform().Parent();
    UIBox p = parent ? ResolveUIBox(parent->gameObject(), canvasOut) : UIBox{{0, 0}, {0, 0}, {1, 1}};
    // With no canvas above, the root is placed in an empty box at the origin and the caller gets a
    // null canvas.
    if (!parent && canvasOut) *canvasOut = nullptr;
    return PlaceInParent(p, obj);
}

UIBox ChildUIBox(const UIBox& parent, const GameObject& obj) {
    if (auto* c = obj.GetComponent<Canvas>()) return UIBox{{0, 0}, c->Size(), {1, 1}};
    return PlaceInParent(parent, obj);
}

}  // namespace eng
