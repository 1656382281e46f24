#pragma once
// The player's statistics: running totals over every game, the last games one by one, and the
// day streak; and the figures the statistics popup and the automation interface show.
#include <cstdint>
#include <deque>
#include <vector>

#include "rules/DayStreak.h"
#include "rules/GameRecord.h"

namespace qm {

/// What the statistics popup shows. Means and medians are over the last `kWindow` finished
/// games (fewer when fewer were played); `chart` holds those scores, oldest first.
struct StatsFigures {
    long started = 0, finished = 0;
    int best = 0;
    double mean = 0, median = 0;
    long lines = 0;
    int biggest = 0;
    long stars = 0, rotations = 0, quests = 0;
    int days = 0, currentStreak = 0, longestStreak = 0;
    std::vector<int> chart;
    int chartBest = -1;  ///< index in `chart` of its highest score (the latest of equals); -1 when empty
};

/// Plain value; no clock is read (moments are passed in). History keeps the last `kHistoryLimit`
/// games (twice the figures' window); the totals count every game ever, so dropping the oldest record loses no figure.
class StatsBook {
public:
    static constexpr std::size_t kHistoryLimit = 100;
    static constexpr std::size_t kWindow = 50;

    struct Totals {
        long started = 0, finished = 0, lines = 0, stars = 0, rotations = 0, quests = 0;
        int biggest = 0, best = 0;
    };

    /// A game was begun.
    void Started() { ++totals.started; }
    /// Adds a finished game (its `day` is set by the day rule from `r.at`) and answers it as kept.
    /// A game finished without a start seen (one in progress when statistics began) counts as
    /// started too, so finished never exceeds started.
    const GameRecord& Finish(GameRecord r);
    /// The figures at `now`; `storedBest` is the game's own best score, shown when it is higher
    /// than any finished game's (a best set before the statistics began).
    StatsFigures Figures(const StatsMoment& now, int storedBest) const;

    /// Rebuilds the totals and the streak from the history alone (when their own record was
    /// unreadable): a lower bound for what older games had added.
    void RebuildFromHistory();

    Totals totals;
    std::deque<GameRecord> history;  ///< oldest first, at most kHistoryLimit
    DayStreak streak;
};

}  // namespace qm
