#pragma once
// One piece of the outline that suggests where a turned shape would fit.
#include "engine/Component.h"
#include "engine/Sequence.h"

namespace eng {
class GameObject;
}

namespace qm {

/// On the "SuggestBorder" pool template: four edge objects under a root. Any may be null; the
/// null ones are looked up among the children by name ("Top", "Down", "Left", "Right", "Root").
class SuggestBorder : public eng::Component {
public:
    /// Edge on the cell's upper side.
    eng::GameObject* m_Top = nullptr;
    /// Edge on the lower side.
    eng::GameObject* m_Down = nullptr;
    /// Edge on the left side.
    eng::GameObject* m_Left = nullptr;
    /// Edge on the right side.
    eng::GameObject* m_Righ = nullptr;
    /// Parent of the edges, blinked as a whole.
    eng::GameObject* m_Root = nullptr;

    /// Fills in null parts from the children.
    void OnSceneStart() override;
    /// Shows the root and all four edges, then blinks the root: hidden 0.2 s, shown 0.1 s,
    /// hidden 0.2 s, then shown for good.
    void ShowAll();

private:
    eng::Sequence coBlink();
};

}  // namespace qm
