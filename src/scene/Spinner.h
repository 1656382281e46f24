#pragma once
// Turns its object steadily (hints, glows).
#include "engine/Component.h"

namespace qm {

/// Adds `degreesPerSecond` × frame time to the object's local rotation every frame.
class Spinner : public eng::Component {
public:
    float degreesPerSecond = 90;
    void OnFrame() override;
};

}  // namespace qm
