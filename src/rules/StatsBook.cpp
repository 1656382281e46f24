/*
 * Keeps the totals, the recent games and the day streak in step by passing each finished game
 * through one method. The displayed figures are computed afresh from that state, with the chart,
 * mean and median taken from the recent games only. Rebuilding replays the kept games through the
 * same method, oldest first.
 */
#include "rules/StatsBook.h"

#include <algorithm>

namespace qm {

const GameRecord& StatsBook::Finish(GameRecord r) {
    r.day = streak.Count(r.at);
    ++totals.finished;
    if (totals.started < totals.finished) totals.started = totals.finished;
    totals.lines += r.lines;
    totals.stars += r.stars;
    totals.rotations += r.rotations;
    totals.quests += r.quests;
    totals.biggest = std::max(totals.biggest, r.biggest);
    totals.best = std::max(totals.best, r.score);
    history.push_back(r);
    while (history.size() > kHistoryLimit) history.pop_front();
    return history.back();
}

StatsFigures StatsBook::Figures(const StatsMoment& now, int storedBest) const {
    StatsFigures f;
    f.started = totals.started;
    f.finished = totals.finished;
    f.best = std::max(totals.best, storedBest);
    f.lines = totals.lines;
    f.biggest = totals.biggest;
    f.stars = totals.stars;
    f.rotations = totals.rotations;
    f.quests = totals.quests;
    f.days = streak.state.days;
    f.longestStreak = streak.state.longest;
    f.currentStreak = streak.Current(now);

    const std::size_t n = std::min(history.size(), kWindow);
    // With 60 games kept and a window of 50, this starts at index 10.
    for (std::size_t i = history.size() - n; i < history.size(); ++i) f.chart.push_back(history[i].score);
    if (!f.chart.empty()) {
        double sum = 0;
        for (std::size_t i = 0; i < f.chart.size(); ++i) {
            sum += f.chart[i];
            if (f.chartBest < 0 || f.chart[i] >= f.chart[static_cast<std::size_t>(f.chartBest)]) f.chartBest = static_cast<int>(i);
        }
        f.mean = sum / static_cast<double>(f.chart.size());
        std::vector<int> sorted = f.chart;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t m = sorted.size() / 2;
        // For 10, 20, 30, 40, m is 2 and the median is (20 + 30) / 2 = 25. Sorting a copy keeps
        // the chart in playing order.
        f.median = sorted.size() % 2 ? sorted[m] : (sorted[m - 1] + static_cast<double>(sorted[m])) / 2;
    }
    return f;
}

void StatsBook::RebuildFromHistory() {
    const long started = totals.started;
    totals = Totals{};
    streak = DayStreak{};
    std::deque<GameRecord> games;
    // Finish appends to history, so the games are moved out before the replay.
    games.swap(history);
    for (GameRecord r : games) Finish(r);
    // Unfinished games leave no record: with 12 started and 10 kept, the replay reaches 10 and
    // this restores 12.
    totals.started = std::max(totals.started, started);
}

}  // namespace qm
