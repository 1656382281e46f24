/*
 * Replaces the shape shown in the popup with a fresh copy made by the quest panel, which is
 * reached through the registered QuestManager. Without either, the title and id still change but
 * no shape appears.
 */
#include "quests/PanelGetBlock.h"

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "quests/PanelQuest.h"
#include "quests/Quest.h"
#include "quests/QuestManager.h"

namespace qm {

void PanelGetBlock::Setup(const Quest& quest) {
    if (currentObject) currentObject->Destroy();
    currentObject = nullptr;
    if (m_TextName) m_TextName->SetText(quest.name);
    m_ShownId = quest.id;
    QuestManager* qmgr = QuestManager::Registered();
    PanelQuest* panel = qmgr ? qmgr->m_PanelQuest : nullptr;
    eng::GameObject* copy = panel ? panel->MakeShapeCopy(quest.id) : nullptr;
    if (!copy) return;
    eng::Transform* parent = m_Anchor ? m_Anchor->transform().Parent() : &transform();
    if (!parent) parent = &transform();
    copy->transform().SetParent(parent, false);
    copy->transform().SetLocalScale({1, 1, 1});
    // SetLocalPosition expects coordinates relative to the parent, so the anchor's world position
    // is converted first.
    eng::Vec3 at = m_Anchor ? parent->InverseTransformPoint(m_Anchor->transform().Position()) : eng::Vec3{};
    copy->transform().SetLocalPosition(at);
    copy->SetActive(true);
    currentObject = copy;
}

}  // namespace qm
