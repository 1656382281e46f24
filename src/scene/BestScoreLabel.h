#pragma once
// The best score under the running score, with its crown; gives way to the new-best mark.
#include "engine/Component.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace qm {

/// Shows GameManager::m_HighScore in `m_Text`. While `m_NewBest` is shown (this game beat the
/// best) the best line hides, since the score above it is the best.
class BestScoreLabel : public eng::Component {
public:
    eng::Text* m_Text = nullptr;
    eng::GameObject* m_Crown = nullptr;
    eng::GameObject* m_NewBest = nullptr;
    void OnFrame() override;

private:
    int m_Shown = -1;
    int m_Visible = -1;
};

}  // namespace qm
