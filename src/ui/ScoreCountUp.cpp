/*
 * Counts a result's score up on its text and reveals the decorations at the end. OnActivate resets
 * everything, OnFrame advances the count, and Finish writes the full score and pops the reveals
 * in.
 */
#include "ui/ScoreCountUp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "game/GameManager.h"

namespace qm {

namespace {
int Score() {
    GameManager* gm = GameManager::Registered();
    return gm ? std::max(0, gm->m_Score) : 0;
}
}  // namespace

float ScoreCountUp::Duration(int score) {
    if (score <= 0) return 0;
    return std::min(1.2f, 0.5f + 0.001f * static_cast<float>(score));
}

void ScoreCountUp::OnActivate() {
    if (!m_Text) m_Text = gameObject().GetComponent<eng::Text>();
    // Sizes are read only when the list's length changes; reading them on each opening could take
    // a half-grown size for the full one.
    if (m_FullScale.size() != m_Reveal.size()) {
        m_FullScale.clear();
        for (eng::GameObject* o : m_Reveal) m_FullScale.push_back(o ? o->transform().LocalScale() : eng::Vec3{1, 1, 1});
    }
    for (std::size_t i = 0; i < m_Reveal.size(); ++i) {
        eng::GameObject* o = m_Reveal[i];
        if (!o) continue;
        // A pop left running from the last showing would go on changing the scale set next.
        scene().tweens().Cancel(*o);
        o->transform().SetLocalScale(m_FullScale[i]);
        o->SetActive(false);
    }
    m_Time = 0;
    m_Counting = true;
    Show(0);
    if (Duration(Score()) <= 0) Finish();  // nothing to count: crowned at once
}

void ScoreCountUp::OnFrame() {
    // Read afresh each frame, so a score that changes during the count moves both its target and
    // its length.
    const int score = Score();
    if (!m_Counting) {
        Show(score);
        return;
    }
    m_Time += scene().clock().UnscaledDeltaTime();
    const float d = Duration(score);
    if (m_Time >= d) {
        Finish();
        return;
    }
    const float u = 1 - m_Time / d;
    Show(static_cast<int>(std::floor(static_cast<float>(score) * (1 - u * u * u))));
}

void ScoreCountUp::Finish() {
    Show(Score());
    m_Counting = false;
    for (std::size_t i = 0; i < m_Reveal.size(); ++i) {
        eng::GameObject* o = m_Reveal[i];
        if (!o) continue;
        const eng::Vec3 full = m_FullScale[i];
        o->transform().SetLocalScale({full.x * 0.6f, full.y * 0.6f, full.z});
        o->SetActive(true);
        scene().tweens().Scale(*o, full, 0.25f).SetEase(eng::Ease::OutBack).SetIgnoreTimeScale(true).OnComplete([o, full] {
            // Ends on exactly the full size, whatever the tween's last step left.
            o->transform().SetLocalScale(full);
        });
    }
}

void ScoreCountUp::Show(int value) {
    // m_Shown starts at -1, so the first 0 is written; later, an unchanged number leaves the text
    // alone.
    if (value == m_Shown || !m_Text) return;
    m_Shown = value;
    m_Text->SetText(std::to_string(value));
}

}  // namespace qm
