#pragma once
// Puts a pooled effect away a fixed time after it was shown.
#include "engine/Component.h"

namespace qm {

/// On pooled effect templates that code never returns (bursts). Each time its object is shown
/// it counts m_TimeDestroy seconds of game time, then returns the object to its pool (usePool)
/// or only hides it.
class DestroyEffect : public eng::Component {
public:
    /// Lifetime of one showing, seconds.
    float m_TimeDestroy = 3;
    /// Time left, seconds.
    float m_CountDown = 0;
    /// Counting down.
    bool m_Counting = false;
    /// Return to the pool (true) or only hide (false).
    bool usePool = true;

    /// Starts the count.
    void OnActivate() override;
    /// Counts down; at 0 returns or hides the object.
    void OnFrame() override;
};

}  // namespace qm
