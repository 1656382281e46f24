/*
 * Turns each activation into a new throw: OnActivate draws a velocity, spin and size for each
 * piece, and OnFrame computes the whole picture from those values and the time passed. Because
 * positions come from the elapsed time and not from adding up steps, the frame rate does not bend
 * the paths. `m_State` matches `pieces` by index, null entries included. At the end everything has
 * faded to alpha 0, but the object stays active.
 */
#include "scene/BurstEffect.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "rules/KeyString.h"

namespace qm {

void BurstEffect::OnActivate() {
    m_Time = 0;
    m_State.assign(pieces.size(), Piece{});
    eng::Random& rnd = scene().effectRandom();
    // With 8 pieces each has a sector of 45° and a jitter of up to 36°, so neighbours keep their
    // order.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Spread the directions evenly with a little jitter, so a burst never clumps.
        float a = (static_cast<float>(i) + rnd.Range(0.f, 0.8f)) / static_cast<float>(pieces.size()) * 6.2831853f;
        float v = rnd.Range(minSpeed, maxSpeed);
        m_State[i].velocity = {std::cos(a) * v, std::sin(a) * v + 0.6f};
        m_State[i].spin = rnd.Range(-360.f, 360.f);
        m_State[i].scale = rnd.Range(0.7f, 1.15f);
        if (eng::SpriteRenderer* r = pieces[i]) {
            r->transform().SetLocalPosition({0, 0, 0});
            r->transform().SetLocalScale({m_State[i].scale, m_State[i].scale, 1});
            r->SetColor(color);
        }
    }
    if (ring) {
        ring->transform().SetLocalScale({ringFrom, ringFrom, 1});
        ring->SetColor(color);
    }
    if (glyph) {
        // The setting is read once per activation, so a change shows from the next burst on.
        glyph->gameObject().SetActive(scene().prefs().GetInt(KeyString::KEY_SETTING_COLORBLIND, 0) == 1);
        glyph->transform().SetLocalScale({1, 1, 1});
        glyph->SetColor({1, 1, 1, 1});
    }
}

void BurstEffect::OnFrame() {
    // Tested before the time is added, so the frame that passes `duration` still draws the final
    // state at t = 1.
    if (m_Time >= duration) return;
    m_Time += scene().clock().DeltaTime();
    float t = eng::Clamp(m_Time / duration, 0, 1);
    float ease = 1 - (1 - t) * (1 - t);  // out-quad
    for (std::size_t i = 0; i < pieces.size() && i < m_State.size(); ++i) {
        eng::SpriteRenderer* r = pieces[i];
        if (!r) continue;
        const Piece& p = m_State[i];
        float s = m_Time;
        eng::Vec3 pos{p.velocity.x * s, p.velocity.y * s - 0.5f * gravity * s * s, 0};
        r->transform().SetLocalPosition(pos);
        r->transform().SetLocalRotation(p.spin * s);
        // Shrinks to 40% of the piece's starting size.
        float k = p.scale * (1 - 0.6f * ease);
        r->transform().SetLocalScale({k, k, 1});
        eng::Color c = color;
        c.a = color.a * (1 - t * t);
        r->SetColor(c);
    }
    if (glyph && glyph->gameObject().ActiveSelf()) {
        const float k = 1 + 0.4f * ease;
        glyph->transform().SetLocalScale({k, k, 1});
        glyph->SetColor({1, 1, 1, 1 - t * t});
    }
    if (ring) {
        float k = eng::Lerp(ringFrom, ringTo, ease);
        ring->transform().SetLocalScale({k, k, 1});
        eng::Color c = color;
        c.a = color.a * (1 - t);
        ring->SetColor(c);
    }
}

}  // namespace qm
