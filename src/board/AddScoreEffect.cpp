/*
 * Plays the score pop-up: Show() sets the points, picks a praise word, fires the entry animation
 * and starts the timed exit. Word sprites borrow textures that the text service owns, so OnFrame()
 * asks for the visible word again each frame. coHide() ends by switching the whole object off, so
 * the object has to be activated again before the next pop-up.
 */
#include "board/AddScoreEffect.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "board/ScoreText.h"
#include "platform/TextRenderer.h"

namespace qm {

void AddScoreEffect::Show(int score, int type) {
    if (m_Score) m_Score->SetScore(score);
    m_LastWord = -1;
    if (type >= 2) {
        if (type == 2)
            m_LastWord = scene().effectRandom().Range(0, 3);
        else if (type == 3)
            m_LastWord = scene().effectRandom().Range(3, 5);
        else
            m_LastWord = 5;
    }
    if (m_Text) {
        // A word can be chosen that the sprite list is too short to hold; the text object is then
        // switched off, though m_LastWord keeps the index.
        const bool shown = m_LastWord >= 0 && m_LastWord < static_cast<int>(m_TextSprite.size());
        if (shown) {
            RenderWord(static_cast<std::size_t>(m_LastWord));
            m_Text->SetSprite(m_TextSprite[static_cast<std::size_t>(m_LastWord)]);
        }
        m_Text->gameObject().SetActive(shown);
    }
    if (m_Anim) m_Anim->SetTrigger("show");
    StartSequence("coHide", coHide());
}

void AddScoreEffect::RenderWords() {
    for (std::size_t i = 0; i < m_TextSprite.size(); ++i) RenderWord(i);
}

void AddScoreEffect::RenderWord(std::size_t i) {
    if (!m_WordSource || i >= m_TextSprite.size() || i >= m_Words.size() || !m_TextSprite[i]) return;
    const plat::TextTexture tt = m_WordSource->Render(m_Words[i], m_WordPixels);  // a cache hit but the first time
    eng::Sprite& sprite = *m_TextSprite[i];
    sprite.texture = tt.texture;  // owned by the text service
    sprite.width = tt.width;
    sprite.height = tt.height;
}

void AddScoreEffect::OnFrame() {
    // The active check matters because m_LastWord stays set after a word without a sprite was
    // chosen.
    if (m_Text && m_LastWord >= 0 && m_Text->gameObject().ActiveSelf()) RenderWord(static_cast<std::size_t>(m_LastWord));
}

eng::Sequence AddScoreEffect::coHide() {
    co_await eng::WaitSeconds(1.0f);
    if (m_Anim) m_Anim->SetTrigger("hide");
    co_await eng::WaitSeconds(0.5f);
    gameObject().SetActive(false);
}

}  // namespace qm
