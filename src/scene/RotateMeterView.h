#pragma once
// Shows the rotate button's meter: the frame matching the mask's position.
#include <vector>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace eng {
class SpriteRenderer;
}

namespace qm {

class ButtonRotate;

/// On the meter's object: every frame picks the meter frame for ButtonRotate::MeterFill().
class RotateMeterView : public eng::Component {
public:
    ButtonRotate* button = nullptr;
    std::vector<eng::SpriteRef> frames;  ///< empty → full, evenly spaced
    void OnFrame() override;

private:
    int m_Shown = -1;
};

}  // namespace qm
