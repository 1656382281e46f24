/*
 * Builds the quest list once and afterwards only moves and refreshes its items. Setup makes the
 * items in catalogue order; ReOrderItems then asks DisplayOrder for the order to show and places
 * them down from the anchor. Each activation repeats that reordering, because completion and shape
 * use are read afresh from the preferences. m_QuestItems keeps catalogue order throughout, so
 * progress updates find an item by index wherever it is displayed.
 */
#include "quests/PanelQuest.h"

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/GameManager.h"
#include "rules/KeyString.h"
#include "quests/QuestItem.h"
#include "quests/QuestManager.h"

namespace qm {

namespace {
std::string CountText(int completed, std::size_t total) { return std::to_string(completed) + "/" + std::to_string(total); }
}  // namespace

// Ids start at 1 and the vector at 0, so id 22 takes element 21. An id out of range, or an empty
// prefab, gives null.
eng::GameObject* PanelQuest::MakeShapeCopy(int id) const {
    if (id < 1 || id > static_cast<int>(m_Shapes.size()) || !HasObject()) return nullptr;
    const eng::Prefab& make = m_Shapes[static_cast<std::size_t>(id - 1)];
    return make ? make(scene()) : nullptr;
}

void PanelQuest::Setup() {
    // These early returns leave init false, so a later call can still build the list once the
    // prefab, the content and the manager are there.
    if (init || !m_QuestItemPrefab || !m_Content) return;
    QuestManager* qmgr = QuestManager::Instance();
    if (!qmgr) return;
    const eng::Vec3 a = m_Anchor ? m_Anchor->transform().LocalPosition() : eng::Vec3{};
    int completed = 0;
    for (std::size_t i = 0; i < qmgr->m_ListQuest.size(); ++i) {
        const Quest& quest = qmgr->m_ListQuest[i];
        eng::GameObject* obj = m_QuestItemPrefab(scene());
        QuestItem* item = obj ? obj->GetComponent<QuestItem>() : nullptr;
        if (!item) {
            if (obj) obj->Destroy();
            continue;
        }
        obj->transform().SetParent(&m_Content->transform(), false);
        obj->transform().SetLocalScale({1, 1, 1});
        // With the anchor at y = 0 the third item (i = 2) lands at y = -360; without an anchor the
        // first item sits at the content's origin.
        obj->transform().SetLocalPosition({a.x, a.y - kItemStep * static_cast<float>(i), 0});
        obj->SetActive(true);
        item->m_Panel = this;
        item->Setup(quest);
        m_QuestItems.push_back(item);
        if (quest.Reached(scene().prefs())) ++completed;
    }
    if (m_TextProgress) m_TextProgress->SetText(CountText(completed, qmgr->m_ListQuest.size()));
    init = true;
    ReOrderItems();
}

// Four passes over the catalogue whose conditions exclude each other, so each index appears
// exactly once. For an open goal, an unfinished video quest, a completed shape in use and a
// completed one not in use, at indexes 0 to 3, the order is 1, 3, 0, 2 with 2 completed.
std::vector<int> PanelQuest::DisplayOrder(int* completedOut) const {
    std::vector<int> order;
    int completed = 0;
    QuestManager* qmgr = QuestManager::Registered();
    if (!qmgr || !HasObject()) {
        if (completedOut) *completedOut = 0;
        return order;
    }
    const auto& list = qmgr->m_ListQuest;
    const eng::Prefs& prefs = scene().prefs();
    auto inUse = [&](const Quest& q) { return prefs.GetInt(KeyString::ForQuest(KeyString::KEY_USING_QUEST, q.id), 0) == 1; };
    // Completion is worked out once per quest so that all the passes agree on it.
    std::vector<bool> done;
    for (const Quest& q : list) done.push_back(q.Reached(prefs));
    const int n = static_cast<int>(list.size());
    // 1. Video quests on top.
    for (int i = 0; i < n; ++i)
        if (list[i].type == QuestType::ADS) {
            order.push_back(i);
            if (done[i]) ++completed;
        }
    // 2. Completed, shape not switched on yet.
    for (int i = 0; i < n; ++i)
        if (list[i].type != QuestType::ADS && done[i] && !inUse(list[i])) {
            order.push_back(i);
            ++completed;
        }
    // 3. Open goals.
    for (int i = 0; i < n; ++i)
        if (list[i].type != QuestType::ADS && !done[i]) order.push_back(i);
    // 4. Shapes in use sink to the bottom.
    for (int i = 0; i < n; ++i)
        if (list[i].type != QuestType::ADS && done[i] && inUse(list[i])) {
            order.push_back(i);
            ++completed;
        }
    if (completedOut) *completedOut = completed;
    return order;
}

void PanelQuest::ReOrderItems() {
    int completed = 0;
    m_Order = DisplayOrder(&completed);
    const eng::Vec3 a = m_Anchor ? m_Anchor->transform().LocalPosition() : eng::Vec3{};
    for (std::size_t k = 0; k < m_Order.size(); ++k) {
        int index = m_Order[k];
        if (index < 0 || index >= static_cast<int>(m_QuestItems.size())) continue;
        // k is the place on screen and index the place in the catalogue; only the object moves,
        // not its entry in m_QuestItems.
        m_QuestItems[static_cast<std::size_t>(index)]->transform().SetLocalPosition(
            {a.x, a.y - kItemStep * static_cast<float>(k), 0});
    }
    QuestManager* qmgr = QuestManager::Registered();
    if (m_TextProgress && qmgr) m_TextProgress->SetText(CountText(completed, qmgr->m_ListQuest.size()));
}

void PanelQuest::OnActivate() {
    // Before Setup there are no items to place, but the badges are still hidden and the content
    // scrolled back.
    if (init) ReOrderItems();
    if (GameManager* gm = GameManager::Registered())
        for (eng::GameObject* badge : gm->m_NotiNewQuest)
            if (badge) badge->SetActive(false);
    if (m_Content) {
        eng::Vec3 p = m_Content->transform().LocalPosition();
        m_Content->transform().SetLocalPosition({p.x, 0, p.z});
    }
}

void PanelQuest::UpdateProgress(int index, int progress) {
    if (index < 0 || index >= static_cast<int>(m_QuestItems.size())) return;
    m_QuestItems[static_cast<std::size_t>(index)]->UpdateProgress(progress);
}

// Takes a quest id, not an index as UpdateProgress does: id 3 refreshes element 2.
void PanelQuest::UpdateProgressVideoAds(int id, int progress) {
    if (id < 1 || id > static_cast<int>(m_QuestItems.size())) return;
    m_QuestItems[static_cast<std::size_t>(id - 1)]->UpdateProgressVideoAds(progress);
}

}  // namespace qm
