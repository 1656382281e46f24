/*
 * Shows a completed quest as its title plus a shrunken copy of its reward shape, then fires the
 * animator's trigger. The copy is kept in currentObject until the next call destroys and replaces
 * it.
 */
#include "quests/PanelQuestArlert.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "quests/PanelQuest.h"
#include "quests/Quest.h"
#include "quests/QuestManager.h"

namespace qm {

void PanelQuestArlert::Show(const Quest& quest) {
    if (m_LabelName) m_LabelName->SetText(quest.name);
    if (currentObject) currentObject->Destroy();
    currentObject = nullptr;
    m_ShownId = quest.id;
    QuestManager* qmgr = QuestManager::Registered();
    PanelQuest* panel = qmgr ? qmgr->m_PanelQuest : nullptr;
    if (eng::GameObject* copy = panel ? panel->MakeShapeCopy(quest.id) : nullptr) {
        eng::GameObject* parent = m_Content ? m_Content : &gameObject();
        copy->transform().SetParent(&parent->transform(), false);
        copy->transform().SetLocalScale({0.35f, 0.35f, 0.35f});
        // SetLocalPosition works in the parent's space, so the world position of m_Leo is
        // converted first; without m_Leo the copy lands on the parent's origin.
        eng::Vec3 at = m_Leo ? parent->transform().InverseTransformPoint(m_Leo->transform().Position()) : eng::Vec3{};
        copy->transform().SetLocalPosition(at);
        copy->SetActive(true);
        currentObject = copy;
    }
    if (m_Anim) m_Anim->SetTrigger(kTriggerShow);
}

}  // namespace qm
