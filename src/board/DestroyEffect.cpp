/*
 * Activation arms a per-frame countdown; the frame that reaches zero disarms it before putting the
 * object away, so one showing puts it away once.
 */
#include "board/DestroyEffect.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace qm {

void DestroyEffect::OnActivate() {
    m_Counting = true;
    m_CountDown = m_TimeDestroy;
}

void DestroyEffect::OnFrame() {
    if (!m_Counting) return;
    m_CountDown -= scene().clock().DeltaTime();
    if (m_CountDown > 0) return;
    m_Counting = false;
    m_CountDown = m_TimeDestroy;
    if (usePool)
        scene().pool().Return(&gameObject());
    else
        gameObject().SetActive(false);
}

}  // namespace qm
