/*
 * Converts between calendar fields and a count of seconds since 1970-01-01 00:00:00, and writes
 * and reads those fields in two text forms. The seconds path goes through whole days: ToSeconds
 * and FromSeconds split off the time of day and leave the date to a pair of inverse day-number
 * functions. Both parsers work on a local value and return it only after every field, separator
 * and range has passed, so a bad text gives nullopt and never a half-read date. No time zone
 * enters the arithmetic.
 */
#include "rules/LocalDateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace qm::rules {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// FromSeconds keeps its arithmetic well inside int64 and its year inside int: about ±1 million
// years around 1970 is far more than any clock needs.
constexpr std::int64_t kMaxDays = 365'000'000;

// Rounds towards minus infinity where C++ division rounds towards zero, so moments before 1970
// land in the right day: FloorDiv(-1, 86400) is -1, not 0. The divisor must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool IsLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1..12, since it indexes the table directly.
int DaysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

// Days from 1970-01-01 to year-month-day of the proleptic Gregorian calendar. Counts in 400-year
// eras (146097 days each) of years that start on March 1st, so the leap day is the last day of a
// year and needs no special case.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Normalise the month into 1..12 first so any month number gives a defined answer.
    y += FloorDiv(m - 1, 12);
    m = m - 1 - FloorDiv(m - 1, 12) * 12 + 1;
    // January and February count as the end of the previous March-based year.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;                                 // 0..399
    const std::int64_t mp = (m + 9) % 12;                                   // March = 0
    // (153 * mp + 2) / 5 is the number of days before month mp: 31 for April (mp 1), 61 for May
    // (mp 2).
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;                    // day of the year
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;         // day of the era
    return era * 146097 + doe - 719468;                                     // 719468: 0000-03-01 → 1970-01-01
}

// Inverse of DaysFromCivil. Day 0 becomes 719468: era 4, day of the era 135080, year of the era
// 369, day of the year 306, mp 10, which is January 1st, and the January correction turns 1969
// into 1970.
void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;                                   // 0..146096
    // Taking out the leap days first makes the division by 365 exact at the edges: the era's last
    // day, 146096, gives 145999 / 365 = 399 rather than 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // 0..399
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);            // 0..365
    const std::int64_t mp = (5 * doy + 2) / 153;                                 // 0..11, March = 0
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Reads exactly `width` ASCII digits at `pos`; false when any of them is not a digit.
bool ReadFixed(std::string_view text, std::size_t pos, std::size_t width, int& out) {
    if (pos + width > text.size()) return false;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    const char* first = text.data() + pos;
    const auto res = std::from_chars(first, first + width, out);
    return res.ec == std::errc() && res.ptr == first + width;
}

// Reads 1..maxWidth digits at `pos` with no leading zero, advancing `pos`.
bool ReadVariable(std::string_view text, std::size_t& pos, std::size_t maxWidth, int& out) {
    // The scan looks one digit past maxWidth, so "123" with a maximum of 2 is refused instead of
    // being read as 12.
    std::size_t end = pos;
    while (end < text.size() && end - pos < maxWidth + 1 && text[end] >= '0' && text[end] <= '9') ++end;
    const std::size_t width = end - pos;
    if (width == 0 || width > maxWidth) return false;
    if (text[pos] == '0') return false;
    if (!ReadFixed(text, pos, width, out)) return false;
    pos = end;
    return true;
}

// Moves pos only on a match, so a caller may try another text at the same place. pos must not lie
// beyond the end, where substr throws.
bool Expect(std::string_view text, std::size_t& pos, std::string_view what) {
    if (text.substr(pos, what.size()) != what) return false;
    pos += what.size();
    return true;
}

bool InRange(const LocalDateTime& t) {
    if (t.year < 1 || t.year > 9999) return false;
    if (t.month < 1 || t.month > 12) return false;
    // Relies on the month check above, because DaysInMonth indexes by month.
    if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return false;
    if (t.hour < 0 || t.hour > 23) return false;
    if (t.minute < 0 || t.minute > 59) return false;
    if (t.second < 0 || t.second > 59) return false;
    return true;
}

}  // namespace

std::int64_t LocalDateTime::ToSeconds() const {
    return DaysFromCivil(year, month, day) * kSecondsPerDay + static_cast<std::int64_t>(hour) * 3600 +
           static_cast<std::int64_t>(minute) * 60 + second;
}

// For -1 second the day is -1 and the rest 86399, giving 1969-12-31 23:59:59. Counts beyond the
// day limit saturate at its first or last second.
LocalDateTime LocalDateTime::FromSeconds(std::int64_t seconds) {
    std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    std::int64_t rest = seconds % kSecondsPerDay;  // no multiplication: INT64_MIN must not overflow
    if (rest < 0) rest += kSecondsPerDay;          // 0..86399
    if (days > kMaxDays) {
        days = kMaxDays;
        rest = kSecondsPerDay - 1;
    } else if (days < -kMaxDays) {
        days = -kMaxDays;
        rest = 0;
    }
    LocalDateTime t;
    std::int64_t y = 0;
    CivilFromDays(days, y, t.month, t.day);
    t.year = static_cast<int>(y);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

// The round trip through seconds also normalises overflowing fields: February 30th 2023 comes back
// as March 2nd.
LocalDateTime LocalDateTime::Storable() const {
    static const std::int64_t kFirst = LocalDateTime{1970, 1, 1, 0, 0, 0}.ToSeconds();
    static const std::int64_t kLast = LocalDateTime{9999, 12, 31, 23, 59, 59}.ToSeconds();
    return FromSeconds(std::clamp(ToSeconds(), kFirst, kLast));
}

std::string LocalDateTime::ToIso() const {
    return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}", year, month, day, hour, minute, second);
}

std::optional<LocalDateTime> LocalDateTime::ParseIso(const std::string& text) {
    const std::string_view s(text);
    // The length check comes first, as the fixed positions below are read without further tests.
    if (s.size() != 19) return std::nullopt;
    if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return std::nullopt;
    LocalDateTime t;
    if (!ReadFixed(s, 0, 4, t.year) || !ReadFixed(s, 5, 2, t.month) || !ReadFixed(s, 8, 2, t.day) ||
        !ReadFixed(s, 11, 2, t.hour) || !ReadFixed(s, 14, 2, t.minute) || !ReadFixed(s, 17, 2, t.second)) {
        return std::nullopt;
    }
    if (!InRange(t)) return std::nullopt;
    return t;
}

std::string LocalDateTime::ToLocaleText() const {
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 15 shows as 3 PM.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return fmt::format("{}/{}/{:04d} {}:{:02d}:{:02d} {}", month, day, year, hour12, minute, second,
                       hour < 12 ? "AM" : "PM");
}

std::optional<LocalDateTime> LocalDateTime::ParseLocaleText(const std::string& text) {
    const std::string_view s(text);
    LocalDateTime t;
    std::size_t pos = 0;
    int hour12 = 0;
    if (!ReadVariable(s, pos, 2, t.month) || !Expect(s, pos, "/")) return std::nullopt;
    if (!ReadVariable(s, pos, 2, t.day) || !Expect(s, pos, "/")) return std::nullopt;
    if (!ReadFixed(s, pos, 4, t.year)) return std::nullopt;
    pos += 4;
    if (!Expect(s, pos, " ")) return std::nullopt;
    if (!ReadVariable(s, pos, 2, hour12) || !Expect(s, pos, ":")) return std::nullopt;
    if (!ReadFixed(s, pos, 2, t.minute)) return std::nullopt;
    pos += 2;
    if (!Expect(s, pos, ":") || !ReadFixed(s, pos, 2, t.second)) return std::nullopt;
    pos += 2;
    if (!Expect(s, pos, " ")) return std::nullopt;
    bool pm = false;
    if (Expect(s, pos, "PM")) {
        pm = true;
    } else if (!Expect(s, pos, "AM")) {
        return std::nullopt;
    }
    if (pos != s.size()) return std::nullopt;
    // Must precede the conversion: the modulo would turn 13 into a plausible 1.
    if (hour12 < 1 || hour12 > 12) return std::nullopt;
    // 12 AM becomes 0, 12 PM 12 and 3 PM 15.
    t.hour = hour12 % 12 + (pm ? 12 : 0);
    if (!InRange(t)) return std::nullopt;
    return t;
}

}  // namespace qm::rules
