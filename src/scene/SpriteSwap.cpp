/*
 * Runs its clock only while the renderer shows one of the pair, so another sprite pauses the
 * pulse; at period 1.1, `to` shows after 0.55 seconds.
 */
#include "scene/SpriteSwap.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace qm {

void SpriteSwap::OnFrame() {
    auto* r = gameObject().GetComponent<eng::SpriteRenderer>();
    if (!r || !from || !to) return;
    if (r->sprite() != from && r->sprite() != to) return;
    m_Time += scene().clock().DeltaTime();
    bool bright = std::fmod(m_Time, period) > period * 0.5f;
    const eng::SpriteRef& want = bright ? to : from;
    if (r->sprite() != want) r->SetSprite(want);
}

}  // namespace qm
