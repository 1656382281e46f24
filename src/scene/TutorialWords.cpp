/*
 * Polls the tutorial step every frame and updates the text only when the line to show changes.
 */
#include "scene/TutorialWords.h"

#include "engine/Graphic.h"
#include "engine/Scene.h"
#include "game/GameManager.h"

namespace qm {

void TutorialWords::OnFrame() {
    GameManager* gm = GameManager::Registered();
    if (!m_Text || !gm) return;
    const int step = gm->m_CurrentTutorial;
    const int shown = gm->m_DoingTutorial && step >= 0 && step < static_cast<int>(lines.size()) ? step : -1;
    // The initial -2 matches no result, so the first pass always applies.
    if (shown == m_Shown) return;
    m_Shown = shown;
    if (shown >= 0) m_Text->SetText(lines[static_cast<std::size_t>(shown)]);
    m_Text->enabled = shown >= 0;
    scene().MarkDirty();
}

}  // namespace qm
