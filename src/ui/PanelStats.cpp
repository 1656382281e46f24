/*
 * Fills the statistics popup from one snapshot of the figures, taken on opening. Refresh chooses
 * between the figures and the empty state, lays out the chart and starts the count; OnFrame then
 * advances it, and Write turns the share reached into texts. The readouts share one clock and so
 * end together.
 */
#include "ui/PanelStats.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "rules/KeyString.h"
#include "game/StatsKeeper.h"
#include "ui/ScoreCountUp.h"

namespace qm {

namespace {

// Gives each figure as a double, so that counts and averages share the same counting and
// formatting; an unknown index gives 0.
double Value(const StatsFigures& f, int figure) {
    switch (figure) {
        case PanelStats::Started: return static_cast<double>(f.started);
        case PanelStats::Finished: return static_cast<double>(f.finished);
        case PanelStats::Best: return f.best;
        case PanelStats::Mean: return f.mean;
        case PanelStats::Median: return f.median;
        case PanelStats::Lines: return static_cast<double>(f.lines);
        case PanelStats::Biggest: return f.biggest;
        case PanelStats::Stars: return static_cast<double>(f.stars);
        case PanelStats::Rotations: return static_cast<double>(f.rotations);
        case PanelStats::Quests: return static_cast<double>(f.quests);
        case PanelStats::Days: return f.days;
        case PanelStats::Current: return f.currentStreak;
        case PanelStats::Longest: return f.longestStreak;
        default: return 0;
    }
}

// Whole numbers as they are; others with one decimal (a mean of 1468.5).
std::string Number(double v) {
    // Rounding comes before the whole-number test, so 3.96 becomes "4" and not "4.0", while 1468.5
    // keeps its decimal.
    const double r = std::round(v * 10) / 10;
    if (r == std::floor(r)) return fmt::format("{}", static_cast<long long>(r));
    return fmt::format("{:.1f}", r);
}
}  // namespace

// The table must stay in the order of the Figure enum; an index outside it gives an empty string.
const char* PanelStats::FigureName(int figure) {
    static const char* const kNames[kFigureCount] = {"started", "finished", "best",   "mean",   "median",
                                                     "lines",   "biggest",  "stars",  "rotations", "quests",
                                                     "days",    "currentStreak", "longestStreak"};
    return figure >= 0 && figure < kFigureCount ? kNames[figure] : "";
}

std::string PanelStats::FigureText(const StatsFigures& f, int figure) { return Number(Value(f, figure)); }

void PanelStats::OnActivate() { Refresh(); }

void PanelStats::Refresh() {
    StatsKeeper* keeper = StatsKeeper::Registered();
    m_Figures_ = keeper ? keeper->Figures() : StatsFigures{};
    const bool empty = m_Figures_.finished == 0;
    if (m_Figures) m_Figures->SetActive(!empty);
    if (m_Empty) m_Empty->SetActive(empty);
    if (m_EmptyBest) {
        m_EmptyBest->gameObject().SetActive(m_Figures_.best > 0);
        m_EmptyBest->SetText(fmt::format("Your best so far: {}", m_Figures_.best));
    }

    // The chart: heights from the lowest to the highest of the last scores.
    const std::vector<int>& chart = m_Figures_.chart;
    // Stays 0 for an empty chart, where max_element would give an end iterator that must not be
    // read.
    const int top = chart.empty() ? 0 : *std::max_element(chart.begin(), chart.end());
    const bool striped = scene().prefs().GetInt(KeyString::KEY_SETTING_COLORBLIND, 0) == 1;
    for (std::size_t i = 0; i < m_Bars.size(); ++i) {
        eng::Image* bar = m_Bars[i];
        if (!bar) continue;
        if (i >= chart.size()) {
            bar->gameObject().SetActive(false);
            continue;
        }
        // Heights are relative to the highest score: with 300 units for the tallest bar, scores of
        // 100 and 400 give 75 and 300. The minimum keeps a score of 0 visible, and the test on top
        // avoids dividing by zero.
        const float h = top > 0 ? std::max(m_BarMin, m_ChartHeight * static_cast<float>(chart[i]) / static_cast<float>(top)) : m_BarMin;
        bar->gameObject().SetActive(true);
        if (auto* rect = bar->gameObject().GetComponent<eng::UIRect>()) rect->size.y = h;
        eng::Vec3 p = bar->transform().LocalPosition();
        // The position is the bar's centre, so half the height keeps the lower edges of bars of
        // different heights on one line.
        bar->transform().SetLocalPosition({p.x, h / 2, 0});
        const bool best = static_cast<int>(i) == m_Figures_.chartBest;
        // Without a striped sprite the colour-blind look falls back to the plain best one.
        bar->SetSprite(best ? (striped && m_BestStripedSprite ? m_BestStripedSprite : m_BestSprite) : m_BarSprite);
        if (best && m_BestMark) {
            // Placed 40 units above the bar's upper edge: a bar of 300 puts the mark at 340.
            m_BestMark->transform().SetLocalPosition({p.x, h + 40, 0});
            if (m_BestMarkText) m_BestMarkText->SetText(std::to_string(chart[i]));
        }
    }
    if (m_BestMark) m_BestMark->SetActive(m_Figures_.chartBest >= 0);
    scene().MarkDirty();

    // As the result's score: each readout eases up from 0 over the time the largest one takes.
    double largest = 0;
    for (int k = 0; k < kFigureCount; ++k) largest = std::max(largest, Value(m_Figures_, k));
    // The cap keeps the cast within int's range. A largest figure of 300 counts for 0.8 s; from
    // 700 up it is 1.2 s.
    m_Duration = empty ? 0 : ScoreCountUp::Duration(static_cast<int>(std::min(largest, 1e9)));
    m_Time = 0;
    // With no time to count, the exact values are written at once and Counting is false from the
    // start.
    Write(m_Duration > 0 ? 0 : 1);
}

void PanelStats::OnFrame() {
    if (!Counting()) return;
    m_Time += scene().clock().UnscaledDeltaTime();
    if (m_Time >= m_Duration) m_Time = m_Duration;
    // Halfway through, u is 0.5 and the part shown is 0.875, so 1000 reads 875.
    const double u = 1 - m_Time / m_Duration;
    Write(m_Time >= m_Duration ? 1 : 1 - u * u * u);
}

void PanelStats::Write(double part) {
    for (int k = 0; k < kFigureCount && k < static_cast<int>(m_Values.size()); ++k) {
        eng::Text* t = m_Values[static_cast<std::size_t>(k)];
        if (!t) continue;
        const double v = Value(m_Figures_, k);
        // Rounded down while counting, so decimals appear only at the end: 1468.5 at half reads
        // 734, then "1468.5".
        t->SetText(part >= 1 ? Number(v) : Number(std::floor(v * part)));
    }
}

}  // namespace qm
