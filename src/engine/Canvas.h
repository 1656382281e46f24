#pragma once
// Screen-space UI: a canvas scaled to the screen, rectangles laid out in reference pixels.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

/// A screen-space canvas. Its children are laid out in canvas units ("reference pixels"): the
/// canvas is the whole screen, origin at its centre, y up, and one unit is ScaleFactor() output
/// pixels. The scale blends width and height fitting against the reference resolution
/// (1080 × 1920) in log space: match 0 fits the width, 1 the height. Canvases draw after the
/// world, in order of sortingOrder, each in its hierarchy order (later siblings on top).
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;
    Vec2 referenceResolution{1080, 1920};
    /// 0 = match width, 1 = match height.
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;
    /// Output pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    /// The canvas size in canvas units.
    Vec2 Size() const;
    /// Canvas point (centre origin, y up) → output pixel (top-left origin, y down).
    Vec2 CanvasToScreen(Vec2 p) const;
    /// Output pixel → canvas point.
    Vec2 ScreenToCanvas(Vec2 px) const;
};

/// The rectangle of a UI object: anchored at a point of its parent's rectangle (0..1 each axis,
/// (0.5, 0.5) the centre), offset by the object's local position, of `size` canvas units, centred
/// on that point. Scale of the transforms above applies to position and size.
class UIRect : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 size{100, 100};
};

/// A resolved UI rectangle: centre and size in canvas units, and the accumulated scale.
struct UIBox {
    Vec2 center;
    Vec2 size;
    Vec2 scale{1, 1};
    bool Contains(Vec2 p) const {
        return p.x >= center.x - size.x / 2 && p.x < center.x + size.x / 2 && p.y >= center.y - size.y / 2 &&
               p.y < center.y + size.y / 2;
    }
};

/// Resolves the box of a UI object under its canvas (null canvas when it has none).
UIBox ResolveUIBox(const GameObject& obj, const Canvas** canvasOut = nullptr);
/// The box of a UI object whose parent's box is `parent` (what ResolveUIBox gives, without
/// walking up to the canvas again): a tree drawn from its canvas down resolves each box once.
UIBox ChildUIBox(const UIBox& parent, const GameObject& obj);
/// The canvas an object belongs to (itself or the nearest ancestor with one), or null.
const Canvas* FindCanvas(const GameObject& obj);

}  // namespace eng
