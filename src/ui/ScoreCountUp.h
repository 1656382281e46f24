#pragma once
// The result screens' score: counts up from 0 when the screen opens, and what crowns it (the
// crown, "New Best!", the best score's row) appears when the count ends.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace qm {

/// Beside the eng::Text of a result screen's score. Each time its object is shown the text
/// starts at "0" and counts up to GameManager::m_Score with a cubic ease out, in Duration(score)
/// seconds of unscaled time; the objects of `m_Reveal` are hidden meanwhile and pop in (from
/// 0.6 of their size, 0.25 s) when the count reaches the score. A score that changes after the
/// count is shown at once.
class ScoreCountUp : public eng::Component {
public:
    eng::Text* m_Text = nullptr;
    std::vector<eng::GameObject*> m_Reveal;

    /// Seconds the count of `score` takes: 0.5 s, and 1 ms more a point, at most 1.2 s; none for 0.
    static float Duration(int score);
    /// True while counting (the reveals are hidden).
    bool Counting() const { return m_Counting; }

    void OnActivate() override;
    void OnFrame() override;

private:
    void Show(int value);
    void Finish();
    std::vector<eng::Vec3> m_FullScale;  // each reveal's own size
    bool m_Counting = false;
    float m_Time = 0;
    int m_Shown = -1;
};

}  // namespace qm
