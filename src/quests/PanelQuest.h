#pragma once
// The content of PopupQuest: one item per quest in display order, and the count of completed ones.
#include <vector>

#include "engine/Component.h"
#include "engine/ObjectPool.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace qm {

class QuestItem;

/// Sits on an object under PopupQuest, so it is activated each time the popup is shown. Items are
/// made once (Setup) and afterwards only refreshed and reordered.
class PanelQuest : public eng::Component {
public:
    /// Distance between two items, in local units of m_Content.
    static constexpr float kItemStep = 180;

    /// Makes one item (an object carrying QuestItem), inactive and without a parent (scene).
    eng::Prefab m_QuestItemPrefab;
    /// The scrolling content that holds the items (scene).
    eng::GameObject* m_Content = nullptr;
    /// Its local position is where the first item goes (scene).
    eng::GameObject* m_Anchor = nullptr;
    /// "completed/total", e.g. "3/22" (scene; may be null).
    eng::Text* m_TextProgress = nullptr;
    /// One item per quest, in catalogue order (index = id − 1); filled by Setup.
    std::vector<QuestItem*> m_QuestItems;
    /// Display copies of the 22 reward shapes, index = id − 1: each makes an inactive object
    /// without a parent (scene).
    std::vector<eng::Prefab> m_Shapes;

    /// Builds the items from the catalogue of QuestManager; once.
    void Setup();
    /// Each showing: reorders the items (once built), hides the new-quest badges of the game
    /// controller and scrolls to the top.
    void OnActivate() override;
    /// Refreshes the item of catalogue index `index` for a counter quest.
    void UpdateProgress(int index, int progress);
    /// Refreshes the item of quest `id` for a video quest.
    void UpdateProgressVideoAds(int id, int progress);

    /// The catalogue indexes in display order: video quests, completed with the shape off, in
    /// progress, completed with the shape on (each run in catalogue order). Also counts the
    /// completed quests into `completed` when given.
    std::vector<int> DisplayOrder(int* completed = nullptr) const;
    /// The order the items were last laid out in (catalogue indexes), empty before Setup.
    const std::vector<int>& LaidOutOrder() const { return m_Order; }
    /// Makes a display copy of quest `id`'s reward shape (inactive, no parent), or null when the
    /// scene has none for it.
    eng::GameObject* MakeShapeCopy(int id) const;
    /// True once Setup has run.
    bool Initialised() const { return init; }

private:
    void ReOrderItems();
    bool init = false;
    std::vector<int> m_Order;
};

}  // namespace qm
