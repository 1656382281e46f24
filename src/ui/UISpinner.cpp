/*
 * Lowers the object's angle each frame by speed times real elapsed time.
 */
#include "ui/UISpinner.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace qm {

void UISpinner::OnFrame() {
    float a = transform().LocalRotation() - degreesPerSecond * static_cast<float>(scene().clock().UnscaledDeltaTime());
    // Wrapping stops float precision fading as turns add up; -365 becomes -5.
    transform().SetLocalRotation(std::fmod(a, 360.f));
}

}  // namespace qm
