/*
 * Polls the game manager each frame but touches the text, its visibility and the crown only on a
 * change. Both remembered values start at -1, so the first visibility check always applies.
 */
#include "scene/BestScoreLabel.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "game/GameManager.h"

namespace qm {

void BestScoreLabel::OnFrame() {
    GameManager* gm = GameManager::Registered();
    if (!gm) return;
    if (m_Text && gm->m_HighScore != m_Shown) {
        m_Shown = gm->m_HighScore;
        m_Text->SetText(std::to_string(m_Shown));
    }
    int visible = (m_NewBest && m_NewBest->ActiveSelf()) ? 0 : 1;
    if (visible != m_Visible) {
        m_Visible = visible;
        if (m_Text) m_Text->enabled = visible == 1;
        if (m_Crown) m_Crown->SetActive(visible == 1);
    }
}

}  // namespace qm
