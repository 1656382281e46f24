#pragma once
// The running score at the top of the play screen, counting up one point at a time.
#include "engine/Component.h"
#include "engine/Sequence.h"

namespace eng {
class Text;
}

namespace qm {

/// Shows GameManager::m_Score. Append starts a chain that adds one point every 0.025 s until the
/// label reaches the score; chains running together each add one per step.
class LabelScoreIngame : public eng::Component {
public:
    /// The label (scene).
    eng::Text* m_Text = nullptr;

    /// Starts one count-up chain.
    void Append();
    /// Shows the current score at once.
    void ForceSet();
    /// Shows 0 at once.
    void Reset();
    /// The number shown now.
    int Current() const { return current; }

private:
    eng::Sequence coAppend();
    void Write();
    int current = 0;
    long m_Chains = 0;
};

}  // namespace qm
