#pragma once
// A reward shape's picture that stays sharp at any size: a large and a small drawing, the one
// nearer the size it is shown at is used.
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace qm {

/// Sits beside an eng::Image. Each frame it shows m_Small when the object's world scale is below
/// m_SmallBelow and m_Large otherwise (nothing changes, and nothing is redrawn, while the choice
/// stays the same).
class QuestShapeView : public eng::Component {
public:
    eng::SpriteRef m_Large;  ///< drawn for scale 1 (the PopupGetBlock copy)
    eng::SpriteRef m_Small;  ///< drawn for the small copies (panel faces, the alert)
    float m_SmallBelow = 0.6f;

    void OnActivate() override { Choose(); }
    void OnLateFrame() override { Choose(); }
    /// Picks the picture for the current scale.
    void Choose();
};

}  // namespace qm
