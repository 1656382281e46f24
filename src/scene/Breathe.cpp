#include "scene/Breathe.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace qm {

void Breathe::OnActivate() {
    m_Time = 0;
    m_Shown = false;
}

void Breathe::OnFrame() {
    m_Time += scene().clock().DeltaTime();
    // Shown at once, then at the decorative steps alone; nothing while no time passes (the
    // window hidden or without focus).
    if (m_Shown && !scene().clock().DecorativeStep()) return;
    m_Shown = true;
    float k = 0.5f - 0.5f * std::cos(m_Time / (period > 0 ? period : 1.f) * 6.2831853f);  // 0 → 1 → 0
    float a = eng::Lerp(maxAlpha, minAlpha, k);
    if (renderers.empty()) {
        if (auto* r = gameObject().GetComponent<eng::SpriteRenderer>()) {
            eng::Color c = r->color();
            c.a = a;
            r->SetColor(c);
        }
    }
    for (eng::SpriteRenderer* r : renderers) {
        if (!r) continue;
        eng::Color c = r->color();
        c.a = a;
        r->SetColor(c);
    }
    if (minScale != maxScale) {
        float s = eng::Lerp(minScale, maxScale, k);
        transform().SetLocalScale({s, s, 1});
    }
}

}  // namespace qm
