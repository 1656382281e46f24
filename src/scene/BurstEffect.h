#pragma once
// A burst of small pieces flying out from a point and fading (block breaks, star arrivals).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class SpriteRenderer;
}

namespace qm {

/// Each showing throws every piece (child renderers) out in a random direction at a random
/// speed, with a little gravity and spin; the pieces shrink and fade out over `duration`.
/// An optional `ring` renderer grows from `ringFrom` to `ringTo` times its size while it fades.
class BurstEffect : public eng::Component {
public:
    std::vector<eng::SpriteRenderer*> pieces;
    eng::SpriteRenderer* ring = nullptr;
    float duration = 0.4f;
    float minSpeed = 1.2f, maxSpeed = 2.6f;  ///< world units per second
    float gravity = 3.f;                     ///< world units per second², downwards
    float ringFrom = 0.3f, ringTo = 1.f;
    eng::Color color{1, 1, 1, 1};
    /// Optional: the colour's glyph, shown at the centre (growing a little and fading with the
    /// pieces) only while the colour-blind setting is on.
    eng::SpriteRenderer* glyph = nullptr;
    void OnActivate() override;
    void OnFrame() override;

private:
    struct Piece {
        eng::Vec2 velocity;
        float spin = 0;
        float scale = 1;
    };
    std::vector<Piece> m_State;
    float m_Time = 0;
};

}  // namespace qm
