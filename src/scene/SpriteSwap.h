#pragma once
// Alternates a renderer between two sprites on a smooth pulse (the magic block's glow).
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace qm {

/// While `from` is shown on this object's renderer, swaps to `to` for the bright half of every
/// `period`; any other sprite is left alone (so it stops once the block changes look).
class SpriteSwap : public eng::Component {
public:
    eng::SpriteRef from, to;
    float period = 1.1f;
    void OnFrame() override;

private:
    float m_Time = 0;
};

}  // namespace qm
