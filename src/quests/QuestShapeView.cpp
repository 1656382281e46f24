/*
 * Compares the object's world scale with a threshold and sets the sprite only on a change; without
 * m_Small, m_Large stays.
 */
#include "quests/QuestShapeView.h"

#include "engine/GameObject.h"
#include "engine/Graphic.h"

namespace qm {

void QuestShapeView::Choose() {
    auto* img = gameObject().GetComponent<eng::Image>();
    if (!img) return;
    bool small = transform().LossyScale().x < m_SmallBelow;
    const eng::SpriteRef& want = small && m_Small ? m_Small : m_Large;
    if (img->sprite() != want) img->SetSprite(want);
}

}  // namespace qm
