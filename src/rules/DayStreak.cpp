#include "rules/DayStreak.h"

#include <algorithm>

namespace qm {

void DayStreak::Gaps(const StatsMoment& at, std::int64_t& onNow, std::int64_t& onOld) const {
    std::int64_t shift = 0;  // seconds the clock jumped by a change of zone
    if (at.zoneMinutes && state.lastZone) shift = static_cast<std::int64_t>(*at.zoneMinutes - *state.lastZone) * 60;
    // The last counted game read on the clock now, and this moment read on the old clock.
    onNow = at.Day() - StatsMoment::DayOf(state.lastLocal + shift);
    onOld = StatsMoment::DayOf(at.local - shift) - state.lastDay;
}

std::int64_t DayStreak::Count(const StatsMoment& at) {
    State& s = state;
    if (!s.any) {
        s.any = true;
        s.lastDay = at.Day();
        s.lastLocal = at.local;
        s.lastZone = at.zoneMinutes;
        s.run = 1;
        s.days = 1;
        s.longest = std::max(s.longest, 1);
        return s.lastDay;
    }
    std::int64_t onNow = 0, onOld = 0;
    Gaps(at, onNow, onOld);
    if (onNow <= 0 || onOld <= 0) return s.lastDay;  // the same day, or a clock that went back
    s.run = (onNow == 1 || onOld == 1) ? s.run + 1 : 1;
    s.days += 1;
    s.longest = std::max(s.longest, s.run);
    s.lastDay = at.Day();
    s.lastLocal = at.local;
    s.lastZone = at.zoneMinutes;
    return s.lastDay;
}

int DayStreak::Current(const StatsMoment& now) const {
    if (!state.any) return 0;
    std::int64_t onNow = 0, onOld = 0;
    Gaps(now, onNow, onOld);
    return (onNow <= 1 || onOld <= 1) ? state.run : 0;
}

}  // namespace qm
