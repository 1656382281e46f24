#pragma once
// Turning a 2D vector by an angle in degrees.
#include "engine/Math.h"

namespace qm {

class Vector2Extension {
public:
    /// `v` turned counter-clockwise by `degrees` (negative: clockwise), in single precision with
    /// r = degrees × 0.017453292. Not rounded: callers round to whole cells themselves.
    static eng::Vec2 Rotate(eng::Vec2 v, float degrees);
};

}  // namespace qm
