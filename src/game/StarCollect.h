#pragma once
// The star that flies from a cleared cell to the rotate button and counts when it arrives.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"

namespace eng {
class GameObject;
}

namespace qm {

/// On the "StarCollect" pool template. Each spawn flies to the rotate button along a spline in
/// 1.3 s (quadratic ease-in), spinning and pulsing, then adds one star and goes back to the pool.
class StarCollect : public eng::Component {
public:
    /// Seconds of the flight.
    static constexpr float kFlightSeconds = 1.3f;

    /// Each showing starts the flight to the rotate button (nothing without one).
    void OnActivate() override;
    /// Flies to `target`'s current world position, spinning.
    void Fly(eng::GameObject& target);
    /// The flight to `target` (world); `rotate` spins it 1080° on the way.
    eng::Sequence FlyToTargetOneSide(eng::Vec3 target, bool rotate);
};

}  // namespace qm
