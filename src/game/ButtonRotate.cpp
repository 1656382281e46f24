/*
 * Shows the rotate button's state: a press dims its sprite, a release restores it, and a mask's
 * height stands for the meter. No separate star count is kept here, so MeterFill reads back
 * whatever height a running tween has reached.
 */
#include "game/ButtonRotate.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "game/GameManager.h"

namespace qm {

void ButtonRotate::OnStart() { m_SR = gameObject().GetComponent<eng::SpriteRenderer>(); }

void ButtonRotate::OnClick() {
    if (selected) return;
    GameManager::PlaySfx(SoundName::UseRotate);
    selected = true;
    if (m_SR) {
        eng::Color c = m_SR->color();
        c.a = 0.5f;
        m_SR->SetColor(c);
    }
    GameManager::Instance()->ShowRotateCount();
}

void ButtonRotate::OnDeselect() {
    if (!m_SR) return;
    selected = false;
    eng::Color c = m_SR->color();
    c.a = 1.f;
    m_SR->SetColor(c);
}

void ButtonRotate::UpdateProgress(int p) {
    if (!m_Mask) return;
    eng::Vec3 cur = m_Mask->transform().LocalPosition();
    // Three stars give 3 × 0.2542 + 0.075 = 0.8376, which MeterFill turns back into 0.5.
    eng::Vec3 target{cur.x, p * kMaskPerStar + kMaskEmpty, cur.z};
    eng::GameObject* mask = m_Mask;
    // Cancel skips completion callbacks, so an older move can't snap the mask to its outdated
    // target.
    scene().tweens().Cancel(*mask);
    scene().tweens().MoveLocal(*mask, target, 0.2f).OnComplete([mask, target] { mask->transform().SetLocalPosition(target); });
}

void ButtonRotate::ResetProgress() {
    if (m_On) m_On->SetActive(false);
    if (GameManager* gm = GameManager::Registered())
        if (gm->m_RotateEffect) gm->m_RotateEffect->SetActive(false);
    if (!m_Mask) return;
    // A move still running would otherwise carry the mask away from empty again.
    scene().tweens().Cancel(*m_Mask);
    eng::Vec3 cur = m_Mask->transform().LocalPosition();
    m_Mask->transform().SetLocalPosition({cur.x, kMaskEmpty, cur.z});
}

float ButtonRotate::MeterFill() const {
    if (!m_Mask) return 0;
    float y = m_Mask->transform().LocalPosition().y;
    // Six stars fill the meter; the clamp keeps a higher mask at 1.
    return eng::Clamp((y - kMaskEmpty) / (6 * kMaskPerStar), 0, 1);
}

}  // namespace qm
