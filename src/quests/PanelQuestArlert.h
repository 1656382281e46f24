#pragma once
// The completion alert: the quest's title and a small copy of its reward shape, played once.
#include "engine/Component.h"

namespace eng {
class Animator;
class GameObject;
class Text;
}  // namespace eng

namespace qm {

class Quest;

/// Sits on the alert's object; shown by QuestManager when a quest is completed by reporting.
class PanelQuestArlert : public eng::Component {
public:
    eng::Text* m_LabelName = nullptr;     ///< the quest title (scene)
    eng::GameObject* m_Leo = nullptr;     ///< where the shape copy goes (scene)
    eng::GameObject* m_Content = nullptr; ///< parent of the shape copy (scene)
    eng::Animator* m_Anim = nullptr;      ///< plays the alert on its trigger "show" (scene; may be null)

    /// Name of the trigger that plays the alert.
    static constexpr const char* kTriggerShow = "show";

    /// Shows `quest`: its title, a fresh copy of its shape (the last one is destroyed), and
    /// fires "show".
    void Show(const Quest& quest);
    /// The id of the quest shown last (0: none yet).
    int ShownId() const { return m_ShownId; }
    /// The shape copy now shown, if any.
    eng::GameObject* CurrentObject() const { return currentObject; }

private:
    eng::GameObject* currentObject = nullptr;
    int m_ShownId = 0;
};

}  // namespace qm
