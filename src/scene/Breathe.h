#pragma once
// A gentle pulse of alpha and scale, for highlights and the suggestion frame.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class SpriteRenderer;
}

namespace qm {

/// Sets the alpha of `renderers` (the object's own renderer when empty) between `minAlpha` and
/// `maxAlpha`, and the object's scale between `minScale` and `maxScale`, on a smooth cycle of
/// `period` seconds that restarts each time the object is shown; 30 changes a second (the
/// frames between show the same and draw nothing), none while no time passes.
class Breathe : public eng::Component {
public:
    std::vector<eng::SpriteRenderer*> renderers;
    float period = 1.2f;
    float minAlpha = 0.6f, maxAlpha = 1.f;
    float minScale = 1.f, maxScale = 1.f;
    void OnActivate() override;
    void OnFrame() override;

private:
    float m_Time = 0;
    bool m_Shown = false;  // set since it was last shown
};

}  // namespace qm
