/*
 * Applies the standard rotation matrix: (1, 0) turned by 90 degrees gives roughly (0, 1).
 */
#include "support/Vector2Extension.h"

#include <cmath>

namespace qm {

eng::Vec2 Vector2Extension::Rotate(eng::Vec2 v, float degrees) {
    const float r = degrees * 0.017453292f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace qm
