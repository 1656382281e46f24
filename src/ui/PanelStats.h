#pragma once
// The statistics popup's content: the figures counting up, the chart of the last scores, and a
// friendly word instead of zeros before the first finished game.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "rules/StatsBook.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace qm {

/// Sits on PopupStats's root. Each time the popup opens it reads the figures from the
/// StatsKeeper and counts each readout up from 0 as the result screen counts its score: a cubic
/// ease out over ScoreCountUp::Duration of the largest figure (0.5 s to 1.2 s, unscaled time).
/// The chart shows the last 50 scores as bars, oldest left, the highest marked by a crown and
/// its number; in the colour-blind look the marked bar is striped as well as gold. With no
/// finished game the figures and chart are hidden and the empty state is shown.
class PanelStats : public eng::Component {
public:
    /// The figures in the order of the readouts.
    enum Figure { Started, Finished, Best, Mean, Median, Lines, Biggest, Stars, Rotations, Quests, Days, Current, Longest, kFigureCount };
    /// The name of a figure as the automation interface shows it ("currentStreak").
    static const char* FigureName(int figure);
    /// The figure's exact text when the count is done ("1468.5", "12").
    static std::string FigureText(const StatsFigures& f, int figure);

    // Set by the scene builder.
    std::vector<eng::Text*> m_Values;      ///< one per Figure
    eng::GameObject* m_Figures = nullptr;  ///< everything shown once a game is finished
    eng::GameObject* m_Empty = nullptr;    ///< the empty state
    eng::Text* m_EmptyBest = nullptr;      ///< the empty state's line about an earlier best
    std::vector<eng::Image*> m_Bars;       ///< the chart's bars, left to right
    float m_ChartHeight = 300;             ///< the tallest bar, canvas units
    float m_BarMin = 8;                    ///< the lowest bar, canvas units
    eng::GameObject* m_BestMark = nullptr; ///< the crown over the highest bar
    eng::Text* m_BestMarkText = nullptr;   ///< its number
    eng::SpriteRef m_BarSprite, m_BestSprite, m_BestStripedSprite;

    /// Reads the figures and starts the count (the popup's opening calls it).
    void OnActivate() override;
    void Refresh();
    /// The figures the popup shows now (read when it opened).
    const StatsFigures& Shown() const { return m_Figures_; }
    bool Empty() const { return m_Figures_.finished == 0; }
    /// True while the readouts are counting.
    bool Counting() const { return m_Time < m_Duration; }
    void OnFrame() override;

private:
    // Shows each figure at `part` (0 to 1) of its value; 1 shows the exact text.
    void Write(double part);
    StatsFigures m_Figures_;
    float m_Time = 0, m_Duration = 0;
};

}  // namespace qm
