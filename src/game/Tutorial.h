#pragma once
// The tutorial's pointing hand and step frames.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectPool.h"
#include "engine/Sequence.h"

namespace eng {
class GameObject;
}

namespace qm {

/// One instance (GameManager::m_Tutorial). Shows step `id`'s frame over the board and moves the
/// hand between tray slot 1 and the step's target; step 3's hand rests on the rotate button.
class Tutorial : public eng::Component {
public:
    /// The pointing hand (scene). Also pointed at a shape by the first magic-block offer.
    eng::GameObject* m_Hand = nullptr;
    /// The step last shown.
    int currentId = 0;
    /// Frame templates by step (scene; four entries).
    std::vector<eng::Prefab> m_TutrialBorders;
    /// The frame on screen, or null.
    eng::GameObject* m_CurrentBorder = nullptr;

    /// Shows step `id`'s frame and hand.
    void Show(int id);
    /// Stops and hides the hand, except in step 3.
    void Hide();
    /// Hides the hand in any step.
    void ForceHideHand();
    /// Puts the hand at a world position.
    void SetHandPosition(eng::Vec3 p);
    /// Removes the current frame.
    void DestroyBorder();
    /// The hand's back-and-forth glide between two world points, 1 s each way, 0.2 s pauses.
    eng::Sequence coMoveHand(eng::Vec3 start, eng::Vec3 target);
    /// World point the hand points at in step `id` (0..2).
    eng::Vec3 StepTarget(int id) const;
};

}  // namespace qm
