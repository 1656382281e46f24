#pragma once
// One finished game as the statistics keep it, and the moment it was finished. Plain values: no
// engine type, so the figures, the day rule and the stored form are tested on their own.
#include <cstdint>
#include <optional>

namespace qm {

/// A moment on the device's clock: local calendar seconds since 1970-01-01 00:00:00, and the
/// clock's offset from universal time in minutes when the device tells it (east positive).
struct StatsMoment {
    std::int64_t local = 0;
    std::optional<int> zoneMinutes;

    /// The local calendar day (days since 1970-01-01), rounding down before 1970.
    static std::int64_t DayOf(std::int64_t localSeconds) {
        return localSeconds >= 0 ? localSeconds / 86400 : -((-localSeconds + 86399) / 86400);
    }
    std::int64_t Day() const { return DayOf(local); }
};

/// What one game added, counted from its start to its end.
struct GameRecord {
    int score = 0;
    int lines = 0;      ///< rows and columns cleared
    int biggest = 0;    ///< most lines cleared by one placement
    int stars = 0;      ///< stars collected
    int rotations = 0;  ///< rotations used
    int quests = 0;     ///< quests completed
    StatsMoment at;     ///< when it was finished
    std::int64_t day = 0;  ///< the day it counted on (the day rule's, not always at's date)
};

}  // namespace qm
