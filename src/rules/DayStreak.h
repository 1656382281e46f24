#pragma once
// Days played and the streak of days, by the local date a game is finished on.
#include <cstdint>
#include <optional>

#include "rules/GameRecord.h"

namespace qm {

/// The day rule. A finished game counts as a new day played when its date is later than the
/// date of the last counted game on both clocks: the clock as it reads now and the clock as it
/// read at that game (they differ only when the time zone changed in between; with a zone
/// unknown there is one clock). The streak goes on when, on either clock, the new date is the
/// next one after the last counted; a skipped date breaks it. So the clock moved back, or a zone
/// moved west, never counts a day twice (the games count on the day already counted), and a zone
/// moved east, even over the date line, never breaks a streak (it may cost a day's count).
class DayStreak {
public:
    struct State {
        bool any = false;                ///< a day has been counted
        std::int64_t lastDay = 0;        ///< the last counted date, on its own clock
        std::int64_t lastLocal = 0;      ///< the moment of the last counted game
        std::optional<int> lastZone;     ///< its zone, when known
        int run = 0;                     ///< days in the streak that ends on lastDay
        int longest = 0;                 ///< the longest streak ever
        int days = 0;                    ///< days played
    };

    /// Counts a game finished at `at`; answers the day it counts on (a new day or the last one).
    std::int64_t Count(const StatsMoment& at);
    /// The streak still alive at `now` (its last day is today or yesterday on either clock), else 0.
    int Current(const StatsMoment& now) const;

    State state;

private:
    // How many dates `at` lies after the last counted game, on the clock now and on the old one.
    void Gaps(const StatsMoment& at, std::int64_t& onNow, std::int64_t& onOld) const;
};

}  // namespace qm
