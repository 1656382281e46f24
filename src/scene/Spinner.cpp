/*
 * Advances the local angle by frame time and wraps it with fmod, keeping its sign.
 */
#include "scene/Spinner.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace qm {

void Spinner::OnFrame() {
    float r = transform().LocalRotation() + degreesPerSecond * scene().clock().DeltaTime();
    transform().SetLocalRotation(std::fmod(r, 360.f));
}

}  // namespace qm
