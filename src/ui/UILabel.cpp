/*
 * Writes the game controller's score or best score into the text beside it. Activation, start and
 * each frame go through UpdateText, which reads the number anew, so nobody has to notify the label
 * of a change.
 */
#include "ui/UILabel.h"

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "game/GameManager.h"

namespace qm {

void UILabel::OnActivate() {
    if (!m_Text) m_Text = gameObject().GetComponent<eng::Text>();
    UpdateText();
}

void UILabel::OnStart() {
    // Set before OnActivate, so that this first update may already use Instance().
    m_Started = true;
    OnActivate();
}

void UILabel::OnFrame() { UpdateText(); }

void UILabel::UpdateText() {
    if (!m_Text || m_LabelName == LabelName::LabelAllGold) return;
    // Before play has begun the game controller may not have registered yet: no bare one then.
    GameManager* gm = m_Started ? GameManager::Instance() : GameManager::Registered();
    if (!gm) return;
    switch (m_LabelName) {
        case LabelName::LabelScore: m_Text->SetText(std::to_string(gm->m_Score)); break;
        case LabelName::LabelHighScore: m_Text->SetText(std::to_string(gm->m_HighScore)); break;
        case LabelName::LabelAllGold: break;
    }
}

void UILabel::SetTextLabel(const std::string& s) {
    m_Text = gameObject().GetComponent<eng::Text>();
    // On a score label the next UpdateText overwrites this; the text stays only with LabelAllGold.
    if (m_Text) m_Text->SetText(s);
}

}  // namespace qm
