#pragma once
// The content of PopupGetBlock: a reward shape presented the first time it is switched on.
#include "engine/Component.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace qm {

class Quest;

/// Sits on PopupGetBlock's object; reached as m_PanelGetBlock of PlayScene.
class PanelGetBlock : public eng::Component {
public:
    eng::Text* m_TextName = nullptr;     ///< the quest title (scene)
    /// Where the shape copy goes; the copy becomes a child of the anchor's parent (scene).
    eng::GameObject* m_Anchor = nullptr;

    /// Fills the panel for `quest` (called right before the popup opens): the last copy is
    /// destroyed, the title written and a full-size copy of the reward shape placed.
    void Setup(const Quest& quest);
    /// The id of the quest shown (0: none yet).
    int ShownId() const { return m_ShownId; }
    /// The shape copy now shown, if any.
    eng::GameObject* CurrentObject() const { return currentObject; }

private:
    eng::GameObject* currentObject = nullptr;
    int m_ShownId = 0;
};

}  // namespace qm
