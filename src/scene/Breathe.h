#pragma once
// A gentle pulse of alpha and scale, for highlights and the suggestion frame.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class SpriteRenderer;
}

namespace qm {

/// Every frame sets the alpha of `renderers` (the object's own renderer when empty) between
/// `minAlpha` and `maxAlpha`, and the object's scale between `minScale` and `maxScale`, on a
/// smooth cycle of `period` seconds that restarts each time the object is shown.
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
};

}  // namespace qm
