#pragma once
// Turns its object steadily while shown (the waiting popup's ring).
#include "engine/Component.h"

namespace qm {

/// Turns the object's local rotation by `degreesPerSecond` of unscaled time every frame while the
/// object is active; nothing else.
class UISpinner : public eng::Component {
public:
    /// Turning speed, degrees per second, clockwise on screen when positive.
    float degreesPerSecond = 300.f;
    void OnFrame() override;
};

}  // namespace qm
