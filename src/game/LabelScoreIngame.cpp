/*
 * Counts the label up to the manager's score through timed chains, while ForceSet and Reset write
 * a number at once; all of them share current.
 */
#include "game/LabelScoreIngame.h"

#include <string>

#include "engine/Graphic.h"
#include "game/GameManager.h"

namespace qm {

void LabelScoreIngame::Append() {
    // Each call runs its own chain, so each gets its own name.
    StartSequence("coAppend" + std::to_string(++m_Chains), coAppend());
}

eng::Sequence LabelScoreIngame::coAppend() {
    for (;;) {
        co_await eng::WaitSeconds(0.025f);
        GameManager* gm = GameManager::Registered();
        // Reading the score afresh on each step lets a running chain follow points added
        // meanwhile, and testing before adding keeps parallel chains from overshooting.
        if (!gm || current >= gm->m_Score) co_return;
        current += 1;
        Write();
    }
}

void LabelScoreIngame::ForceSet() {
    GameManager* gm = GameManager::Registered();
    current = gm ? gm->m_Score : 0;
    Write();
}

void LabelScoreIngame::Reset() {
    current = 0;
    Write();
}

void LabelScoreIngame::Write() {
    if (m_Text) m_Text->SetText(std::to_string(current));
}

}  // namespace qm
