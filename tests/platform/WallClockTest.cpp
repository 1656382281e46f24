/*
 * Checks the conversions between calendar fields, seconds since 1970 and two text forms, then the
 * clocks that hand out such calendar times. Expected values come from fixed tables and, for the
 * day count, from a separate walk through the calendar, so an error in one direction cannot hide
 * behind the same error in the other. ExpectSame compares ISO text, so those comparisons lean on
 * ToIso, which is itself held against literal strings. The virtual clock is stepped by hand and
 * must match exactly, while the system clock can only be checked for a plausible result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/WallClock.h"

using plat::LocalDateTime;
using plat::VirtualWallClock;

namespace {

// Stores the fields unchecked, so a caller must pass a real date; nothing here would turn 31 April
// down.
LocalDateTime At(int y, int mo, int d, int h, int mi, int s) {
    LocalDateTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    return t;
}

// Comparing text covers all six fields at once and makes a failure print both moments in readable
// form.
void ExpectSame(const LocalDateTime& a, const LocalDateTime& b) {
    EXPECT_EQ(a.ToIso(), b.ToIso());
}

}  // namespace

// Reference values are Unix times of the same calendar moments (as `date -u` gives them).
TEST(LocalDateTimeTest, SecondsMatchKnownUnixTimes) {
    struct Case {
        LocalDateTime t;
        std::int64_t seconds;
    };
    // The rows sit on the edges. -1 must fall back into 1969 rather than round towards zero. 1
    // March 2000 is day 11017 and follows a leap day, since 2000 divides by 400; 1 March 2100 is
    // day 47541 and follows 28 February.
    const std::vector<Case> cases = {
        {At(1970, 1, 1, 0, 0, 0), 0},
        {At(1969, 12, 31, 23, 59, 59), -1},
        {At(2000, 3, 1, 0, 0, 0), 951868800},
        {At(2024, 2, 29, 23, 59, 59), 1709251199},
        {At(2026, 1, 1, 12, 0, 0), 1767268800},
        {At(2026, 12, 18, 8, 40, 40), 1797583240},
        {At(2100, 3, 1, 0, 0, 0), 4107542400},
        {At(9999, 12, 31, 23, 59, 59), 253402300799},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.ToSeconds(), c.seconds) << c.t.ToIso();
        ExpectSame(LocalDateTime::FromSeconds(c.seconds), c.t);
    }
}

// Walks the calendar a day at a time with a plain month table, 1970 to 9999, and checks both
// directions of the conversion on every day (the way back at the day's last second).
TEST(LocalDateTimeTest, EveryDayFrom1970To9999) {
    auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    LocalDateTime t = At(1970, 1, 1, 0, 0, 0);
    std::int64_t dayNumber = 0;
    // The walk stops after five failures, so a broken conversion does not print a message for each
    // of nearly three million days.
    int failures = 0;
    while (t.year <= 9999 && failures < 5) {
        // 86399 is the last second of a day, where a slip in the division would spill into the
        // next date. Day 0 gives 1970-01-01T23:59:59.
        const LocalDateTime back = LocalDateTime::FromSeconds(dayNumber * 86400 + 86399);
        const bool same = back.year == t.year && back.month == t.month && back.day == t.day &&
                          back.hour == 23 && back.minute == 59 && back.second == 59;
        if (t.ToSeconds() != dayNumber * 86400 || !same) {
            ADD_FAILURE() << "day " << dayNumber << " " << t.ToIso();
            ++failures;
        }
        // February of a leap year gets its extra day here: in 2024, 28 + 1 = 29, so the date moves
        // on to March only after the 29th.
        const int inMonth = monthDays[t.month - 1] + (t.month == 2 && leap(t.year) ? 1 : 0);
        if (++t.day > inMonth) {
            t.day = 1;
            if (++t.month > 12) {
                t.month = 1;
                ++t.year;
            }
        }
        ++dayNumber;
    }
    // Times 86400 this is 253402300800, one second past the last row of the table above. It also
    // fails if the walk stopped early.
    EXPECT_EQ(dayNumber, 2932897);  // days from 1970-01-01 to 10000-01-01
}

TEST(LocalDateTimeTest, FarNegativeAndHugeSecondsStayDefined) {
    // 1969 was no leap year, so 365 days before the epoch is exactly its first day.
    ExpectSame(LocalDateTime::FromSeconds(-86400LL * 365), At(1969, 1, 1, 0, 0, 0));
    // Extreme inputs are clamped rather than overflowing; they only have to give a valid calendar.
    for (const std::int64_t s : {INT64_MIN, INT64_MAX, INT64_MIN + 1, INT64_MAX - 1}) {
        const LocalDateTime t = LocalDateTime::FromSeconds(s);
        EXPECT_GE(t.month, 1);
        EXPECT_LE(t.month, 12);
        EXPECT_GE(t.day, 1);
        EXPECT_LE(t.day, 31);
    }
}

TEST(LocalDateTimeTest, IsoRoundTrips) {
    const std::vector<std::pair<std::string, LocalDateTime>> cases = {
        {"2026-01-01T12:00:00", At(2026, 1, 1, 12, 0, 0)},
        {"2024-02-29T23:59:59", At(2024, 2, 29, 23, 59, 59)},
        {"2000-02-29T00:00:00", At(2000, 2, 29, 0, 0, 0)},
        {"1970-01-01T00:00:00", At(1970, 1, 1, 0, 0, 0)},
        {"9999-12-31T23:59:59", At(9999, 12, 31, 23, 59, 59)},
        {"0001-01-01T00:00:00", At(1, 1, 1, 0, 0, 0)},
        {"2026-04-30T07:05:09", At(2026, 4, 30, 7, 5, 9)},
    };
    for (const auto& [text, t] : cases) {
        EXPECT_EQ(t.ToIso(), text);
        const auto parsed = LocalDateTime::ParseIso(text);
        // Must be an ASSERT, as the optional is dereferenced on the next line.
        ASSERT_TRUE(parsed.has_value()) << text;
        ExpectSame(*parsed, t);
    }
}

TEST(LocalDateTimeTest, IsoRejectsBadTexts) {
    // Several rows have the full 19 characters, so a length check alone would let them through:
    // "2026-01-01T1:00:000" has its colon in the wrong place, and "+026" has a sign that a general
    // number parser would take. The last row is built with an explicit length so that its closing
    // zero byte stays part of the string.
    const std::vector<std::string> bad = {
        "",
        "2026-01-01",
        "2026-01-01T12:00",
        "2026-01-01 12:00:00",    // space instead of T
        "2026-01-01t12:00:00",
        "2026/01/01T12:00:00",
        " 2026-01-01T12:00:00",
        "2026-01-01T12:00:00 ",
        "2026-01-01T12:00:00Z",
        "2026-1-01T12:00:00",
        "2026-01-1T12:00:00",
        "+026-01-01T12:00:00",
        "-026-01-01T12:00:00",
        "2026-+1-01T12:00:00",
        "2026-01-01T1:00:000",
        "2026-01-01T12:00:0x",
        "0000-01-01T00:00:00",
        "2026-00-10T00:00:00",
        "2026-13-01T00:00:00",
        "2026-01-00T00:00:00",
        "2026-01-32T00:00:00",
        "2026-04-31T00:00:00",
        "2026-02-29T00:00:00",  // 2026 is no leap year
        "2100-02-29T00:00:00",  // nor is 2100
        "2024-02-30T00:00:00",
        "2026-01-01T24:00:00",
        "2026-01-01T12:60:00",
        "2026-01-01T12:00:60",
        std::string("2026-01-01T12:00:0\0", 19),
    };
    for (const std::string& text : bad) {
        // The quotes make leading and trailing spaces visible in a failure message.
        EXPECT_FALSE(LocalDateTime::ParseIso(text).has_value()) << "'" << text << "'";
    }
}

TEST(LocalDateTimeTest, LocaleTextRoundTripsIncludingNoonAndMidnight) {
    // Twelve is the odd hour: 12 AM is hour 0 and 12 PM is hour 12, while other PM hours add 12,
    // so 10 PM is 22. Month, day and hour are written without padding, minutes and seconds with
    // two digits.
    const std::vector<std::pair<std::string, LocalDateTime>> cases = {
        {"12/18/2026 8:40:40 AM", At(2026, 12, 18, 8, 40, 40)},
        {"1/5/2027 12:03:09 PM", At(2027, 1, 5, 12, 3, 9)},
        {"1/1/2026 12:00:00 AM", At(2026, 1, 1, 0, 0, 0)},
        {"1/1/2026 12:59:59 AM", At(2026, 1, 1, 0, 59, 59)},
        {"1/1/2026 1:00:00 AM", At(2026, 1, 1, 1, 0, 0)},
        {"6/30/2026 11:59:59 AM", At(2026, 6, 30, 11, 59, 59)},
        {"6/30/2026 12:00:00 PM", At(2026, 6, 30, 12, 0, 0)},
        {"6/30/2026 1:00:00 PM", At(2026, 6, 30, 13, 0, 0)},
        {"12/31/2026 11:59:59 PM", At(2026, 12, 31, 23, 59, 59)},
        {"2/29/2028 10:10:10 PM", At(2028, 2, 29, 22, 10, 10)},
    };
    for (const auto& [text, t] : cases) {
        EXPECT_EQ(t.ToLocaleText(), text);
        const auto parsed = LocalDateTime::ParseLocaleText(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        ExpectSame(*parsed, t);
    }
}

TEST(LocalDateTimeTest, LocaleTextRejectsBadTexts) {
    // The parser takes only the form that ToLocaleText writes. A padded "01/5" or "08:03:09" is
    // refused just like an unpadded "8:3:09", and so are hours 0 and 13, which do not exist on a
    // twelve-hour clock.
    const std::vector<std::string> bad = {
        "",
        "12/18/2026",
        "12/18/2026 8:40:40",
        "12/18/2026 8:40:40 ",
        "12/18/2026 8:40:40 am",
        "12/18/2026 8:40:40 Am",
        "12/18/2026 8:40:40 XM",
        "12/18/2026 8:40:40 AMX",
        "12/18/2026 8:40:40 AM ",
        " 12/18/2026 8:40:40 AM",
        "12/18/2026  8:40:40 AM",
        "12/18/2026 8:40:40  AM",
        "12/18/2026\t8:40:40 AM",
        "12/18/2026 8:40:40 AM\n",
        "12/18/26 8:40:40 AM",
        "12/18/02026 8:40:40 AM",
        "012/18/2026 8:40:40 AM",
        "01/5/2027 12:03:09 PM",
        "1/05/2027 12:03:09 PM",
        "1/5/2027 08:03:09 PM",
        "1/5/2027 8:3:09 PM",
        "1/5/2027 8:03:9 PM",
        "1/5/2027 8:03 PM",
        "+1/5/2027 8:03:09 PM",
        "1/-5/2027 8:03:09 PM",
        "1-5-2027 8:03:09 PM",
        "0/5/2027 8:03:09 PM",
        "13/5/2027 8:03:09 PM",
        "1/0/2027 8:03:09 PM",
        "1/32/2027 8:03:09 PM",
        "4/31/2027 8:03:09 PM",
        "2/29/2027 8:03:09 PM",
        "2/29/2100 8:03:09 PM",
        "1/5/0000 8:03:09 PM",
        "1/5/2027 0:03:09 AM",
        "1/5/2027 13:03:09 PM",
        "1/5/2027 8:60:09 PM",
        "1/5/2027 8:03:60 PM",
        "1/5/2027 8:03:09.5 PM",
        "2027-01-05T20:03:09",
    };
    for (const std::string& text : bad) {
        EXPECT_FALSE(LocalDateTime::ParseLocaleText(text).has_value()) << "'" << text << "'";
    }
}

TEST(VirtualWallClockTest, StartsWhereToldAndSets) {
    const VirtualWallClock defaultClock;
    EXPECT_EQ(defaultClock.Now().ToIso(), "2026-01-01T12:00:00");
    VirtualWallClock clock(At(2026, 12, 18, 8, 40, 40));
    EXPECT_EQ(clock.Now().ToIso(), "2026-12-18T08:40:40");
    // If this fraction outlived the Set, 0.75 + 0.5 = 1.25 would carry a second and the clock
    // would read 12:03:10 below.
    clock.Advance(0.75);
    clock.Set(At(2027, 1, 5, 12, 3, 9));
    clock.Advance(0.5);  // the 0.75 from before the Set is gone
    EXPECT_EQ(clock.Now().ToIso(), "2027-01-05T12:03:09");
}

TEST(VirtualWallClockTest, FractionsAccumulate) {
    VirtualWallClock clock(At(2026, 1, 1, 23, 59, 59));
    // Now shows whole seconds and drops the fraction, but the clock keeps it: 0.4 and 0.8 change
    // nothing, and 1.2 carries one second, here across midnight into the next day.
    clock.Advance(0.4);
    EXPECT_EQ(clock.Now().ToIso(), "2026-01-01T23:59:59");
    clock.Advance(0.4);
    EXPECT_EQ(clock.Now().ToIso(), "2026-01-01T23:59:59");
    clock.Advance(0.4);
    EXPECT_EQ(clock.Now().ToIso(), "2026-01-02T00:00:00");

    // Sixty frames of 1/60 s are one second; an hour of frames is exactly an hour.
    VirtualWallClock frames(At(2026, 1, 1, 12, 0, 0));
    // 1/60 has no exact binary form, so sixty of them may sum to slightly less than 1. The clock
    // must absorb that, or it would still read 12:00:00.
    for (int i = 0; i < 60; ++i) frames.Advance(1.0 / 60.0);
    EXPECT_EQ(frames.Now().ToIso(), "2026-01-01T12:00:01");
    // 60 * 3599 = 215940 frames and the 60 before them make 216000, exactly 3600 s, so the
    // rounding must not build up either.
    for (int i = 0; i < 60 * 3599; ++i) frames.Advance(1.0 / 60.0);
    EXPECT_EQ(frames.Now().ToIso(), "2026-01-01T13:00:00");
}

TEST(VirtualWallClockTest, NegativeAndNonsenseSteps) {
    VirtualWallClock clock(At(1970, 1, 1, 0, 0, 0));
    // Half a second before the epoch must round down to the second before it, not towards zero.
    clock.Advance(-0.5);
    EXPECT_EQ(clock.Now().ToIso(), "1969-12-31T23:59:59");
    clock.Advance(0.5);
    EXPECT_EQ(clock.Now().ToIso(), "1970-01-01T00:00:00");
    clock.Advance(-86400.0 * 2);
    EXPECT_EQ(clock.Now().ToIso(), "1969-12-30T00:00:00");

    VirtualWallClock odd(At(2026, 1, 1, 12, 0, 0));
    // Steps that are not finite leave the clock where it was.
    odd.Advance(std::numeric_limits<double>::quiet_NaN());
    odd.Advance(std::numeric_limits<double>::infinity());
    EXPECT_EQ(odd.Now().ToIso(), "2026-01-01T12:00:00");
    odd.Advance(1e300);   // clamped; must not overflow
    // Two steps down follow the one up, so they cannot merely cancel it and the low end is tried
    // too.
    odd.Advance(-1e300);
    odd.Advance(-1e300);
    const LocalDateTime t = odd.Now();
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
}

TEST(SystemWallClockTest, GivesAValidCalendarTime) {
    const plat::SystemWallClock clock;
    const LocalDateTime now = clock.Now();
    // Assumes that the machine running the tests has its clock set.
    EXPECT_GE(now.year, 2024);
    // ParseIso refuses fields out of range, so it serves as the validity check for a moment that
    // cannot be known beforehand.
    EXPECT_TRUE(LocalDateTime::ParseIso(now.ToIso()).has_value()) << now.ToIso();
}
