/*
 * Runs a button's click listeners and shrinks it while pressed.
 */
#include "engine/Button.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

Button::Button() = default;
Button::~Button() {
    if (HasObject()) scene().UnregisterButton(this);
}

void Button::Click() {
    auto listeners = m_OnClick;  // a listener may change the list
    for (auto& fn : listeners)
        if (fn) fn();
}

void Button::SetPressed(bool p) {
    // Without this guard a repeated call would scale again; press and release factors cancel only
    // in pairs.
    if (p == m_Pressed) return;
    m_Pressed = p;
    Vec3 s = transform().LocalScale();
    float f = p ? 0.97f : 1 / 0.97f;
    transform().SetLocalScale({s.x * f, s.y * f, s.z});
}

}  // namespace eng
