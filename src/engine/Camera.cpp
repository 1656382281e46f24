/*
 * Converts between world points and screen pixels, flipping y because pixels count downward from
 * the top.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

Camera::Camera() = default;
Camera::~Camera() {
    if (HasObject()) scene().UnregisterCamera(this);
}

void Camera::SetOrthographicSize(float s) {
    // Sizes of zero or less are ignored, since PixelsPerUnit divides by the size.
    if (s <= 0 || s == m_Size) return;
    m_Size = s;
    if (HasObject()) scene().MarkDirty();
}

float Camera::PixelsPerUnit() const {
    int h = scene().ScreenHeight();
    // The height spans twice m_Size: 1000 pixels at size 5 give 100 per unit.
    return h > 0 ? h / (2 * m_Size) : 1.f;
}

float Camera::HalfWidth() const {
    int w = scene().ScreenWidth(), h = scene().ScreenHeight();
    return h > 0 ? m_Size * w / h : m_Size;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 px) const {
    float ppu = PixelsPerUnit();
    Vec3 c = transform().Position();
    float w = static_cast<float>(scene().ScreenWidth()), h = static_cast<float>(scene().ScreenHeight());
    // On an 800 by 1000 screen at 100 pixels per unit, pixel (600, 300) lies 2 right of and 2
    // above the camera.
    return {c.x + (px.x - w / 2) / ppu, c.y + (h / 2 - px.y) / ppu, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 p) const { return ToScreen()(p); }

Camera::ScreenMap Camera::ToScreen() const {
    const Vec3 c = transform().Position();
    const float w = static_cast<float>(scene().ScreenWidth()), h = static_cast<float>(scene().ScreenHeight());
    return ScreenMap{PixelsPerUnit(), c.x, c.y, w / 2, h / 2};
}

}  // namespace eng
