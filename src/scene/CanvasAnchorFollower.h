#pragma once
// Keeps a world object under a point of a UI element (the rotate button beside the top bar).
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
}

namespace qm {

/// Every frame puts its object's world position (z kept) under the point `offset` (canvas units
/// from the centre of `anchor`'s rectangle, scaled as the anchor is), so it moves with the UI when the screen is fitted
/// or resized. Without an anchor, a canvas or a camera it does nothing.
class CanvasAnchorFollower : public eng::Component {
public:
    eng::GameObject* anchor = nullptr;
    eng::Vec2 offset;
    void OnStart() override;
    void OnLateFrame() override;

private:
    void Follow();
};

}  // namespace qm
