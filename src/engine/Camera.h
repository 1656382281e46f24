#pragma once
// The orthographic camera: what part of the world the screen shows.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

/// Orthographic camera centred on its object's position. `orthographicSize` is half the visible
/// height in world units; the visible width follows the screen's aspect.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;
    /// Half the visible height in world units (> 0).
    float OrthographicSize() const { return m_Size; }
    void SetOrthographicSize(float s);
    /// Colour the frame is cleared to before anything is drawn.
    Color backgroundColor{0, 0, 0, 1};
    /// Output pixels per world unit.
    float PixelsPerUnit() const;
    /// Screen pixel (origin top-left) to world point (z = 0).
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    /// World point to screen pixel (origin top-left).
    Vec2 WorldToScreenPoint(Vec3 world) const;
    /// WorldToScreenPoint as it stands now, for many points at once (a frame's sprites): the
    /// screen's size and the camera's place are read once.
    struct ScreenMap {
        float ppu = 1, camX = 0, camY = 0, halfW = 0, halfH = 0;
        Vec2 operator()(Vec3 p) const { return {halfW + (p.x - camX) * ppu, halfH - (p.y - camY) * ppu}; }
    };
    ScreenMap ToScreen() const;
    /// Visible half width in world units.
    float HalfWidth() const;

private:
    float m_Size = 5;
};

}  // namespace eng
