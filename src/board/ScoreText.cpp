/*
 * Draws a number as a centred row of digit sprites. SetScore chooses the sprites and places them
 * around the object's position at that moment, while OnFrame keeps their colours equal to the
 * object's own renderer. Without a renderer found in OnStart the colour copying is skipped, but
 * SetScore still works.
 */
#include "board/ScoreText.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

namespace qm {

void ScoreText::OnStart() { m_Renderer = gameObject().GetComponent<eng::SpriteRenderer>(); }

void ScoreText::OnFrame() {
    if (!m_Renderer) return;
    eng::Color c = m_Renderer->color();
    for (eng::SpriteRenderer* r : m_Characters)
        if (r && eng::operator!=(r->color(), c)) r->SetColor(c);
}

void ScoreText::SetScore(int score) {
    if (score < 0) return;
    // Every digit is hidden first, so a shorter number leaves no old digits behind.
    for (eng::SpriteRenderer* r : m_Characters)
        if (r) r->gameObject().SetActive(false);
    std::string digits = std::to_string(score);
    float total = 0;
    std::size_t n = std::min(digits.size(), m_Characters.size());
    for (std::size_t i = 0; i < n; ++i) {
        eng::SpriteRenderer* r = m_Characters[i];
        if (!r) continue;
        std::size_t d = static_cast<std::size_t>(digits[i] - '0');
        r->gameObject().SetActive(true);
        if (d < m_SpriteList.size()) r->SetSprite(m_SpriteList[d]);
        total += r->DrawnSize().x;
    }
    // Three digits of width 1 total 3, so start is -1.5 and the centres land at -1, 0 and 1.
    float start = -total / 2;
    eng::Vec3 origin = transform().Position();
    for (std::size_t i = 0; i < n; ++i) {
        eng::SpriteRenderer* r = m_Characters[i];
        if (!r) continue;
        float w = r->DrawnSize().x;
        r->transform().SetPosition(origin + eng::Vec3{start + w / 2, 0, 0});
        start += w;
    }
    m_Shown = score;
}

void ScoreText::SetLayer(int layer, int order) {
    for (eng::SpriteRenderer* r : m_Characters) {
        if (!r) continue;
        r->sortingLayer = layer;
        r->sortingOrder = order;
    }
}

}  // namespace qm
