#include "board/AddScoreEffect.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "game/ScoreText.h"

namespace qm {

void AddScoreEffect::Show(int score, int type) {
    if (m_Score) m_Score->SetScore(score);
    m_LastWord = -1;
    if (type >= 2) {
        if (type == 2)
            m_LastWord = scene().random().Range(0, 3);
        else if (type == 3)
            m_LastWord = scene().random().Range(3, 5);
        else
            m_LastWord = 5;
    }
    if (m_Text) {
        const bool shown = m_LastWord >= 0 && m_LastWord < static_cast<int>(m_TextSprite.size());
        if (shown) m_Text->SetSprite(m_TextSprite[static_cast<std::size_t>(m_LastWord)]);
        m_Text->gameObject().SetActive(shown);
    }
    if (m_Anim) m_Anim->SetTrigger("show");
    StartSequence("coHide", coHide());
}

eng::Sequence AddScoreEffect::coHide() {
    co_await eng::WaitSeconds(1.0f);
    if (m_Anim) m_Anim->SetTrigger("hide");
    co_await eng::WaitSeconds(0.5f);
    gameObject().SetActive(false);
}

}  // namespace qm
